// Goodness of fit of TDR samples against the exact distribution functions,
// for every variant and both transformations, and the checks of verify mode.
#include <cmath>
#include <string>
#include <vector>

#include "tdr/tdr_test.h"

namespace {

using namespace tdrtest;

// One row of the table: what a distribution is built from and what its samples are checked
// against. The cdf must belong to the density cut to [left, right] and normalised, since the draws
// are compared with it directly. log_concave decides whether the cases with c = 0 are run.
struct Density {
  const char *name;
  MORV_CONT_FN *pdf;
  MORV_CONT_FN *dpdf;
  double (*cdf)(double);
  double left, right;
  double mode; // NaN: not given to the distribution
  bool log_concave;
};

double normal_cdf(double x) { return Phi(x); }
// Dividing by Q(2) renormalises to the part beyond 2: at x = 2 the ratio is 1, so the function
// starts at 0 and joins the first branch without a jump.
double tail2_cdf(double x) { return x <= 2 ? 0. : 1. - Q(x) / Q(2.); }
double trunc_cdf(double x) {
  if (x <= -1) return 0.;
  if (x >= 0.5) return 1.;
  return (Phi(x) - Phi(-1.)) / (Phi(0.5) - Phi(-1.));
}

const Density kDensities[] = {
    {"normal", normal_pdf, normal_dpdf, normal_cdf, -kInf, kInf, 0., true},
    {"normal_nomode", normal_pdf, normal_dpdf, normal_cdf, -kInf, kInf, NAN, true},
    {"normal_tail2", normal_pdf, normal_dpdf, tail2_cdf, 2., kInf, 2., true},
    {"normal_m1_05", normal_pdf, normal_dpdf, trunc_cdf, -1., 0.5, 0., true},
    {"gamma3", gamma3_pdf, gamma3_dpdf, gamma3_cdf, 0., kInf, NAN, true},
    {"gamma3_mode", gamma3_pdf, gamma3_dpdf, gamma3_cdf, 0., kInf, 2., true},
    {"beta25", beta25_pdf, beta25_dpdf, beta25_cdf, 0., 1., 0.2, true},
    {"expo", expo_pdf, expo_dpdf, expo_cdf, 0., kInf, 0., true},
    {"mirrored_expo", mexpo_pdf, mexpo_dpdf, mexpo_cdf, -kInf, 0., 0., true},
    {"cauchy", cauchy_pdf, cauchy_dpdf, cauchy_cdf, -kInf, kInf, 0., false},
};

struct Case {
  int density;
  Variant variant;
  double c;
};

// Ten densities times three variants give 30 cases with c = -0.5; the nine log-concave rows add 27
// with c = 0, so 57 in all.
std::vector<Case> all_cases() {
  std::vector<Case> cases;
  const int n = sizeof kDensities / sizeof kDensities[0];
  for (int d = 0; d < n; ++d)
    for (Variant v : {GW, PS, IA}) {
      cases.push_back({d, v, -0.5});
      if (kDensities[d].log_concave) cases.push_back({d, v, 0.});
    }
  return cases;
}

std::string case_name(const testing::TestParamInfo<Case> &info) {
  const Case &c = info.param;
  return std::string(kDensities[c.density].name) + "_" + variant_name(c.variant) +
         (c.c == 0. ? "_log" : "_sqrt");
}

class TdrGof : public testing::TestWithParam<Case> {
protected:
  morvtest::ReportRecorder rec;
};

constexpr int kSample = 500000;
// A correct sampler fails one p-value check about once in 10000. Three such checks in 57 cases
// make 171 * 1e-4, or about 0.017 expected false alarms for a choice of seeds.
constexpr double kLevel = 1e-4;

TEST_P(TdrGof, SampleFollowsTheExactDistribution) {
  const Case &c = GetParam();
  const Density &D = kDensities[c.density];
  MORV_DISTR *distr = make_distr(D.pdf, D.dpdf, D.left, D.right, D.mode);
  // The seed depends on the case alone, so a failing case repeats when it is run by itself.
  MORV_URNG *urng = morvtest::mt_urng(1000 + 7 * c.density + 3 * c.variant + (c.c == 0.));
  MORV_PAR *par = morv_tdr_new(distr);
  morv_set_urng(par, urng);
  set_variant(par, c.variant);
  morv_tdr_set_c(par, c.c);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  for (const auto &r : rec.reports())
    EXPECT_NE(r.type, "error") << r.reason;

  const std::vector<double> x = draw(gen, kSample);
  // Checked value by value, because the cdf is flat outside the domain and a few stray points
  // would hardly move the p-values.
  for (double v : x)
    ASSERT_TRUE(v >= D.left && v <= D.right) << v;
  EXPECT_GT(morvtest::ks_pvalue(x, D.cdf), kLevel);
  EXPECT_GT(chi2_quantile_bins(x, D.cdf), kLevel);
  // the hat always covers the density: the area below it is at least the density's
  EXPECT_GE(morv_tdr_get_hatarea(gen), morv_tdr_get_squeezearea(gen));
  EXPECT_LE(morv_tdr_get_sqhratio(gen), 1.);
  expect_list_invariants(gen);

  // verify mode finds no violation of hat or squeeze
  rec.clear();
  // Checking is switched on in the running generator, so these draws use the hat that the first
  // sample left behind.
  EXPECT_EQ(morv_tdr_chg_verify(gen, 1), MORV_OK);
  const std::vector<double> y = draw(gen, 20000);
  for (const auto &r : rec.reports())
    EXPECT_NE(r.code, MORV_ERR_GEN_CONDITION) << r.reason;
  EXPECT_FALSE(rec.has(MORV_ERR_SHOULD_NOT_HAPPEN));
  EXPECT_GT(morvtest::ks_pvalue(y, D.cdf), kLevel);

  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

INSTANTIATE_TEST_SUITE_P(Densities, TdrGof, testing::ValuesIn(all_cases()), case_name);

} // namespace
