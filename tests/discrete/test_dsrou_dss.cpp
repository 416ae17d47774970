// DSROU and DSS: goodness of fit against exact mass functions, the
// rectangles and rejection constant, exact inversion at the cumulated sums,
// variant choice and the refusals.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "discr_rej_test.h"

namespace {

using discrrej::gof_pvalue;
using discrrej::info_number;
using discrrej::pmf_distr;

class Dsrou : public morvtest::WithReports {};

MORV_GEN *make_dsrou(const MORV_DISTR *d, MORV_URNG *urng, double cdf_at_mode, int verify) {
  MORV_PAR *par = morv_dsrou_new(d);
  if (cdf_at_mode >= 0) morv_dsrou_set_cdfatmode(par, cdf_at_mode);
  morv_dsrou_set_verify(par, verify);
  morv_set_urng(par, urng);
  return morv_init(par);
}

// Poisson(5) without and with F(mode), and a geometric law with its mode at
// the left end (no left rectangle); verify mode finds nothing; the uniforms
// per variate match the rejection constant.
TEST_F(Dsrou, LawRectanglesAndUniforms) {
  struct Case {
    MORV_DISCR_FN *pmf;
    std::vector<double> params;
    int mode;
    double cdf_at_mode;
    int hi;
  };
  // F(5) of Poisson(5): sum of e^-5 5^k / k! for k = 0..5
  double f5 = 0.0;
  for (int k = 0; k <= 5; ++k)
    f5 += std::exp(k * std::log(5.0) - 5.0 - std::lgamma(k + 1.0));
  const Case cases[] = {{discrrej::poisson, {5.0}, 5, -1.0, 40},
                        {discrrej::poisson, {5.0}, 5, f5, 40},
                        {discrrej::geometric, {0.6}, 0, -1.0, 80}};
  for (const Case &c : cases) {
    MORV_DISTR *d = pmf_distr(c.pmf, c.params, 0, INT_MAX, c.mode, 1.0);
    for (int verify = 0; verify <= 1; ++verify) {
      MORV_URNG *urng = morvtest::mt_urng(11 + verify);
      MORV_GEN *gen = make_dsrou(d, urng, c.cdf_at_mode, verify);
      ASSERT_NE(gen, nullptr);
      rec.clear();
      EXPECT_GT(gof_pvalue(gen, d, 0, c.hi, 200000), 1e-6) << c.mode << " " << c.cdf_at_mode;
      EXPECT_EQ(rec.size(), 0u);
      const std::string text = morv_gen_info(gen, 0);
      const double pm = c.pmf(c.mode, d);
      // area of the hat: 2 sum - PMF(mode) without F(mode), sum with it, and
      // only the right rectangle (area sum) when the mode is the left end
      const double area = (c.mode == 0 || c.cdf_at_mode >= 0) ? 1.0 : 2.0 - pm;
      const double constant = info_number(text.c_str(), "rejection constant = ");
      EXPECT_NEAR(constant, 2.0 * area, 1e-5) << text;
      const int n = 100000;
      // the constant counts trials; a trial takes two uniforms
      EXPECT_NEAR(morv_test_count_urn(gen, n, 0, nullptr) / double(n), 2.0 * constant,
                  0.01 * constant);
      if (c.mode == 0) {
        EXPECT_NE(text.find("(0,0) x (0,0)  [left]"), std::string::npos) << text;
      }
      morv_free(gen);
      morv_urng_free(urng);
    }
    morv_distr_free(d);
  }
}

TEST_F(Dsrou, CdfAtModeChangesAtReinit) {
  MORV_DISTR *d = pmf_distr(discrrej::poisson, {5.0}, 0, INT_MAX, 5, 1.0);
  MORV_PAR *par = morv_dsrou_new(d);
  EXPECT_EQ(morv_dsrou_set_cdfatmode(par, 1.5), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "CDF(mode)"));
  EXPECT_EQ(morv_dsrou_set_cdfatmode(par, NAN), MORV_ERR_PAR_SET_FAILED);
  MORV_GEN *gen = morv_init(par);
  const std::string before = morv_gen_info(gen, 1);
  EXPECT_NE(before.find("   F(mode)   = [unknown]\n"), std::string::npos);
  EXPECT_NE(before.find("   cdfatmode = [not set]\n"), std::string::npos);
  EXPECT_NE(before.find("You can set \"cdfatmode\" to reduce the rejection constant."),
            std::string::npos);
  EXPECT_EQ(morv_dsrou_chg_cdfatmode(gen, 0.6), MORV_OK);
  EXPECT_EQ(info_number(morv_gen_info(gen, 0), "rejection constant = "),
            info_number(before.c_str(), "rejection constant = "));
  EXPECT_EQ(morv_reinit(gen), MORV_OK);
  const std::string after = morv_gen_info(gen, 1);
  EXPECT_NE(after.find("   F(mode)   = 0.6\n"), std::string::npos);
  EXPECT_NEAR(info_number(after.c_str(), "rejection constant = "), 2.0, 1e-12);
  EXPECT_EQ(morv_dsrou_chg_cdfatmode(gen, -0.1), MORV_ERR_PAR_SET_FAILED);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Dsrou, Refusals) {
  EXPECT_EQ(morv_dsrou_new(nullptr), nullptr);
  MORV_DISTR *pv = discrtest::pv_distr({0.5, 0.5});
  EXPECT_EQ(morv_dsrou_new(pv), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "PMF"));
  morv_distr_free(pv);
  // a mode where the mass function is 0, and a NaN at the mode
  MORV_DISTR *zero =
      pmf_distr([](int k, const MORV_DISTR *) { return k == 3 ? 0.0 : 0.1; }, {}, 0, 9, 3, 1.0);
  rec.clear();
  EXPECT_EQ(morv_init(morv_dsrou_new(zero)), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "PMF(mode) <= 0."));
  morv_distr_free(zero);
  MORV_DISTR *nan =
      pmf_distr([](int, const MORV_DISTR *) { return double(NAN); }, {}, 0, 9, 3, 1.0);
  rec.clear();
  EXPECT_EQ(morv_init(morv_dsrou_new(nan)), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA));
  morv_distr_free(nan);
  // a mode outside the domain is clipped with a warning
  MORV_DISTR *d = pmf_distr(discrrej::geometric, {0.5}, 2, INT_MAX, 0, 0.25);
  rec.clear();
  MORV_GEN *gen = morv_init(morv_dsrou_new(d));
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "area and/or CDF at mode"));
  EXPECT_EQ(morv_distr_discr_get_mode(const_cast<MORV_DISTR *>(morv_get_distr(gen))), 2);
  for (int i = 0; i < 1000; ++i)
    ASSERT_GE(morv_sample_discr(gen), 2);
  EXPECT_EQ(morv_dsrou_chg_verify(gen, 1), MORV_OK);
  morv_free(gen);
  morv_distr_free(d);
}

class Dss : public morvtest::WithReports {};

// All three variants on a binomial law.
TEST_F(Dss, VariantsFollowTheLaw) {
  const std::vector<double> params = {20.0, 0.4};
  MORV_DISTR *by_pmf = pmf_distr(discrrej::binomial, params, 0, 20, -1, 1.0);
  MORV_DISTR *by_cdf = morv_distr_discr_new();
  morv_distr_discr_set_cdf(by_cdf, discrrej::binomial_cdf);
  morv_distr_discr_set_pmfparams(by_cdf, params.data(), 2);
  morv_distr_discr_set_domain(by_cdf, 0, 20);
  std::vector<double> pv(21);
  for (int k = 0; k <= 20; ++k)
    pv[k] = discrrej::binomial(k, by_pmf);
  MORV_DISTR *by_pv = discrtest::pv_distr(pv);
  morv_distr_discr_set_pmfsum(by_pv, 1.0);
  const std::pair<MORV_DISTR *, const char *> cases[] = {
      {by_pv, "PV  [length=21]"}, {by_pmf, "functions = PMF"}, {by_cdf, "functions = CDF"}};
  for (const auto &[d, label] : cases) {
    MORV_URNG *urng = morvtest::mt_urng(17);
    MORV_PAR *par = morv_dss_new(d);
    morv_set_urng(par, urng);
    MORV_GEN *gen = morv_init(par);
    ASSERT_NE(gen, nullptr);
    EXPECT_NE(std::string(morv_gen_info(gen, 1)).find(label), std::string::npos);
    EXPECT_GT(gof_pvalue(gen, by_pmf, 0, 20, 100000), 1e-6) << label;
    morv_free(gen);
    morv_urng_free(urng);
  }
  EXPECT_EQ(rec.size(), 0u);
  for (MORV_DISTR *d : {by_pv, by_pmf, by_cdf})
    morv_distr_free(d);
}

// Exact inversion: a uniform number at a cumulated sum gives its index, one
// ulp above it the next one with positive probability (the zero entry is
// skipped); a uniform above the total gives the last positive value.
TEST_F(Dss, ExactInversionAtCumulatedSums) {
  const std::vector<double> pv = {0.125, 0.375, 0.0, 0.25, 0.25}; // sums exact in binary
  MORV_DISTR *d = discrtest::pv_distr(pv);
  morv_distr_discr_set_pmfsum(d, 1.0);
  discrtest::FixedSequence seq;
  MORV_PAR *par = morv_dss_new(d);
  morv_set_urng(par, seq.urng);
  MORV_GEN *gen = morv_init(par);
  const double cum[] = {0.125, 0.5, 0.75};
  const int at[] = {0, 1, 3}, above[] = {1, 3, 4};
  for (int j = 0; j < 3; ++j) {
    seq.set({cum[j]});
    EXPECT_EQ(morv_sample_discr(gen), at[j]);
    seq.set({std::nextafter(cum[j], 1.0)});
    EXPECT_EQ(morv_sample_discr(gen), above[j]);
  }
  morv_free(gen);
  morv_distr_free(d);

  // a known sum larger than the function's: reported, last positive value
  MORV_DISTR *wrong = pmf_distr(discrrej::binomial, {10.0, 0.5}, 0, 1000, 5, 2.0);
  par = morv_dss_new(wrong);
  morv_set_urng(par, seq.urng);
  gen = morv_init(par);
  seq.set({0.9});
  EXPECT_EQ(morv_sample_discr(gen), 10);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_SAMPLING));
  morv_free(gen);
  morv_distr_free(wrong);
}

// The largest int as the right end: the walk ends there without overflow.
TEST_F(Dss, WalkEndsAtLargestInt) {
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_cdf(d, [](int k, const MORV_DISTR *) { return k < INT_MAX ? 0.0 : 1.0; });
  morv_distr_discr_set_domain(d, INT_MAX - 5, INT_MAX);
  MORV_GEN *gen = morv_init(morv_dss_new(d));
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(morv_sample_discr(gen), INT_MAX);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Dss, VariantChoiceAndRefusals) {
  EXPECT_EQ(morv_dss_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  // a vector without a known sum and a mass function with one: the mass function
  MORV_DISTR *d = discrtest::pv_distr({0.5, 0.5});
  morv_distr_discr_set_pmf(d, [](int, const MORV_DISTR *) { return 0.5; });
  morv_distr_discr_set_domain(d, 0, 1);
  morv_distr_discr_set_pmfsum(d, 1.0);
  MORV_GEN *gen = morv_init(morv_dss_new(d));
  EXPECT_NE(std::string(morv_gen_info(gen, 0)).find("functions = PMF"), std::string::npos);
  morv_free(gen);
  morv_distr_free(d);
  // neither a sum nor a distribution function
  MORV_DISTR *bare = morv_distr_discr_new();
  morv_distr_discr_set_pmf(bare, discrrej::increasing);
  rec.clear();
  EXPECT_EQ(morv_dss_new(bare), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "PV+sum, PMF+sum, or CDF"));
  morv_distr_free(bare);
}

} // namespace
