// TDR at the edges: far locations and extreme scales, tiny domains, densities
// that vanish in double, absurd construction points, narrow truncations and
// the hat's inverse far in the tail. Each generator is either refused with a
// report or samples correctly (finite, inside, of positive density, and of
// the right law where a test of it is meaningful).
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "tdr/tdr_test.h"

namespace {

using morvtest::ks_pvalue;
using tdrtest::kInf;
using tdrtest::normal_dpdf;
using tdrtest::normal_pdf;
using tdrtest::Phi;

enum Variant { PS, GW, IA };

MORV_PAR *tdr(const MORV_DISTR *d, Variant v, bool verify = false) {
  MORV_PAR *par = morv_tdr_new(d);
  if (par == nullptr) return nullptr;
  if (v == GW) morv_tdr_set_variant_gw(par);
  if (v == IA) morv_tdr_set_variant_ia(par);
  if (verify) morv_tdr_set_verify(par, 1);
  return par;
}

class TdrEdges : public morvtest::WithReports {
protected:
  MORV_URNG *urng = morvtest::mt_urng(424242);
  void TearDown() override { morv_urng_free(urng); }

  MORV_GEN *init(MORV_PAR *par) {
    if (par == nullptr) return nullptr;
    morv_set_urng(par, urng);
    rec.clear();
    MORV_GEN *gen = morv_init(par);
    EXPECT_TRUE(gen != nullptr || rec.size() >= 1u) << "refused without a report";
    return gen;
  }

  // n draws, each finite, inside [lo, hi] and of positive density, unless
  // the draw was reported
  std::vector<double> draws(MORV_GEN *gen, int n, double lo, double hi) {
    std::vector<double> x;
    const MORV_DISTR *d = morv_get_distr(gen);
    for (int i = 0; i < n; ++i) {
      const size_t before = rec.size();
      morv_reset_errno(); // a switched-off generator reports by the error number
      const double v = morv_sample_cont(gen);
      const bool good =
          std::isfinite(v) && v >= lo && v <= hi && morv_distr_cont_eval_pdf(v, d) > 0;
      if (!good && rec.size() == before && morv_get_errno() == MORV_OK) {
        ADD_FAILURE() << "draw " << i << " = " << v << " without a report";
        break;
      }
      x.push_back(v);
    }
    return x;
  }

  // initialises par and, when it is accepted, checks n draws
  void refused_or_good(MORV_PAR *par, double lo, double hi, int n = 2000) {
    MORV_GEN *gen = init(par);
    if (gen == nullptr) return;
    draws(gen, n, lo, hi);
    morv_free(gen);
  }
};

MORV_DISTR *text_density(const char *pdf, double lo, double hi) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdfstr(d, pdf);
  morv_distr_cont_set_domain(d, lo, hi);
  return d;
}

MORV_DISTR *function_density(MORV_CONT_FN *pdf, MORV_CONT_FN *dpdf, double lo, double hi) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, pdf);
  morv_distr_cont_set_dpdf(d, dpdf);
  morv_distr_cont_set_domain(d, lo, hi);
  return d;
}

TEST_F(TdrEdges, DomainOfDenormalWidth) {
  // GW dereferenced a missing successor while sampling
  const double hi = 2e-322;
  for (MORV_DISTR *d :
       {text_density("exp(-x^2/2)", 0, hi), function_density(normal_pdf, normal_dpdf, 0, hi)}) {
    for (const Variant v : {GW, PS, IA})
      for (const bool verify : {false, true}) {
        SCOPED_TRACE(std::to_string(v) + (verify ? " verify" : ""));
        refused_or_good(tdr(d, v, verify), 0, hi);
      }
    morv_distr_free(d);
  }
}

TEST_F(TdrEdges, FarLocationSamplesTheLaw) {
  // GW never returned from its set-up at 1e9; every variant must sample the
  // law as well there as at 0
  for (const double mu : {1e9, -1e12}) {
    const double params[] = {mu, 1.};
    MORV_DISTR *d = morv_distr_normal(params, 2);
    for (const Variant v : {GW, PS, IA}) {
      SCOPED_TRACE(std::to_string(mu) + " variant " + std::to_string(v));
      MORV_GEN *gen = init(tdr(d, v));
      ASSERT_NE(gen, nullptr);
      std::vector<double> x = draws(gen, 20000, -kInf, kInf);
      for (double &t : x)
        t -= mu; // exact: the variates lie within a factor 2 of mu
      EXPECT_GT(ks_pvalue(x, Phi), 1e-4);
      morv_free(gen);
    }
    morv_distr_free(d);
  }
}

double constant_pdf(double, const MORV_DISTR *) { return 1.; }
double constant_dpdf(double, const MORV_DISTR *) { return 0.; }

TEST_F(TdrEdges, ConstantDensityFarAway) {
  // 98.6 % of the variates lay outside [1e9, 1e9 + 1]
  for (const double lo : {1e8, 1e9, 1e12}) {
    const double hi = lo + 1.;
    const double params[] = {lo, hi};
    MORV_DISTR *fam = morv_distr_uniform(params, 2);
    MORV_DISTR *fn = function_density(constant_pdf, constant_dpdf, lo, hi);
    for (MORV_DISTR *d : {fam, fn})
      for (const Variant v : {GW, PS, IA}) {
        SCOPED_TRACE(std::to_string(lo) + " variant " + std::to_string(v));
        MORV_GEN *gen = init(tdr(d, v));
        ASSERT_NE(gen, nullptr);
        std::vector<double> x = draws(gen, 20000, lo, hi);
        for (double &t : x)
          t -= lo;
        // the variates lie on a grid of ulp(lo): the KS distance allows it
        EXPECT_GT(ks_pvalue(x, [](double t) { return std::clamp(t, 0., 1.); }), 1e-4);
        morv_free(gen);
      }
    morv_distr_free(fam);
    morv_distr_free(fn);
  }
}

TEST_F(TdrEdges, DensityZeroInDoubleEverywhere) {
  // the set-up's trial draws rejected for ever
  const double params[] = {0., 1.};
  MORV_DISTR *d = morv_distr_normal(params, 2);
  morv_distr_cont_set_domain(d, -40., -38.);
  for (const Variant v : {GW, PS, IA})
    refused_or_good(tdr(d, v), -40., -38.);
  morv_distr_free(d);
}

TEST_F(TdrEdges, ConstructionPointsTooCloseToSplit) {
  // beta(2, 1) on (1e-270, 1) with a point at 2e-270: the same point was
  // inserted and dropped for ever
  const double params[] = {2., 1.};
  MORV_DISTR *d = morv_distr_beta(params, 2);
  morv_distr_cont_set_domain(d, 1e-270, 1.);
  const double stp[] = {2e-270};
  for (const Variant v : {GW, PS}) {
    MORV_PAR *par = tdr(d, v);
    morv_tdr_set_cpoints(par, 1, stp);
    refused_or_good(par, 1e-270, 1.);
  }
  morv_distr_free(d);
}

TEST_F(TdrEdges, ExtremeFamilyParameters) {
  // set-ups that never returned
  struct Case {
    const char *what;
    MORV_DISTR *(*make)(const double *, int);
    std::vector<double> params;
  };
  const std::vector<Case> cases = {
      {"beta shape 1e300", morv_distr_beta, {1e300, 2.}},
      {"beta other shape 1e300", morv_distr_beta, {2., 1e300}},
      {"cauchy scale 1e-300", morv_distr_cauchy, {0., 1e-300}},
      {"extremeII scale 1e-300", morv_distr_extremeII, {3., 0., 1e-300}},
      {"F dof 1e-300", morv_distr_F, {1e-300, 4.}},
      {"F other dof 1e-300", morv_distr_F, {4., 1e-300}},
      {"pareto k 1e-300", morv_distr_pareto, {1e-300, 3.}},
      {"pareto a 1e-300", morv_distr_pareto, {1., 1e-300}},
      {"exponential rate DBL_MAX", morv_distr_exponential, {1. / DBL_MAX}},
      {"exponential scale DBL_MAX", morv_distr_exponential, {DBL_MAX}},
  };
  for (const Case &c : cases) {
    MORV_DISTR *d = c.make(c.params.data(), static_cast<int>(c.params.size()));
    ASSERT_NE(d, nullptr) << c.what;
    double lo, hi;
    morv_distr_cont_get_domain(d, &lo, &hi);
    for (const Variant v : {GW, PS, IA}) {
      SCOPED_TRACE(std::string(c.what) + " variant " + std::to_string(v));
      refused_or_good(tdr(d, v), lo, hi);
    }
    morv_distr_free(d);
  }
}

TEST_F(TdrEdges, CauchyScaleTinySamplesTheLaw) {
  const double params[] = {0., 1e-300};
  MORV_DISTR *d = morv_distr_cauchy(params, 2);
  for (const Variant v : {GW, PS, IA}) {
    MORV_GEN *gen = init(tdr(d, v));
    ASSERT_NE(gen, nullptr) << v;
    std::vector<double> x = draws(gen, 20000, -kInf, kInf);
    for (double &t : x)
      t /= 1e-300;
    EXPECT_GT(ks_pvalue(x, tdrtest::cauchy_cdf), 1e-4) << v;
    morv_free(gen);
  }
  morv_distr_free(d);
}

TEST_F(TdrEdges, HatOfAbsurdAreaEnds) {
  // construction points 1e-100 apart gave a hat of area 6e99 and a sampler
  // that never returned
  // (the family knows its area, the text density does not)
  MORV_DISTR *fam = morv_distr_cauchy(nullptr, 0);
  MORV_DISTR *text = text_density("1/(1+x^2)", -kInf, kInf);
  const double stp[] = {-1e-100, 0., 1e-100};
  for (MORV_DISTR *d : {fam, text})
    for (const Variant v : {PS, GW, IA}) {
      MORV_PAR *par = tdr(d, v);
      morv_tdr_set_c(par, -0.5);
      morv_tdr_set_cpoints(par, 3, stp);
      MORV_GEN *gen = init(par);
      if (gen == nullptr) continue;
      const std::vector<double> x = draws(gen, 5000, -kInf, kInf);
      const bool finite =
          std::all_of(x.begin(), x.end(), [](double t) { return std::isfinite(t); });
      EXPECT_TRUE(!finite || ks_pvalue(x, tdrtest::cauchy_cdf) > 1e-4) << v;
      morv_free(gen);
    }
  morv_distr_free(fam);
  morv_distr_free(text);
}

TEST_F(TdrEdges, TruncationToNothingIsRefusedAndChangesNothing) {
  // a warning, then MORV_OK, and every variate outside [0, 5e-324]
  const double params[] = {0., 1.};
  MORV_DISTR *d = morv_distr_normal(params, 2);
  for (const bool verify : {false, true})
    for (const Variant v : {PS, GW, IA}) {
      MORV_GEN *gen = init(tdr(d, v, verify));
      ASSERT_NE(gen, nullptr);
      const std::string before = morv_gen_info(gen, 1);
      rec.clear();
      EXPECT_NE(morv_tdr_chg_truncated(gen, 0., 5e-324), MORV_OK);
      EXPECT_TRUE(rec.has(MORV_ERR_DISTR_SET_FAILED, "CDF values very close"));
      EXPECT_EQ(morv_gen_info(gen, 1), before);
      draws(gen, 1000, -kInf, kInf);
      morv_free(gen);
    }
  morv_distr_free(d);
}

TEST_F(TdrEdges, NarrowTruncationSamplesInside) {
  const double params[] = {0., 1.};
  MORV_DISTR *d = morv_distr_normal(params, 2);
  for (const Variant v : {PS, GW}) {
    MORV_GEN *gen = init(tdr(d, v));
    ASSERT_NE(gen, nullptr);
    ASSERT_EQ(morv_tdr_chg_truncated(gen, 1., 1. + 1e-9), MORV_OK);
    std::vector<double> x = draws(gen, 20000, 1., 1. + 1e-9);
    // nearly flat there: the density falls by a factor exp(-1e-9)
    for (double &t : x)
      t = (t - 1.) / 1e-9;
    EXPECT_GT(ks_pvalue(x, [](double t) { return std::clamp(t, 0., 1.); }), 1e-4);
    morv_free(gen);
  }
  morv_distr_free(d);
}

TEST_F(TdrEdges, InverseOfTheHatFarInTheTail) {
  // +4.6e8 was returned for u = 1e-300
  const double params[] = {0., 1.};
  MORV_DISTR *d = morv_distr_normal(params, 2);
  for (const Variant v : {PS, GW, IA}) {
    MORV_GEN *gen = init(tdr(d, v));
    ASSERT_NE(gen, nullptr);
    double previous = -kInf;
    for (const double u : {1e-300, 1e-200, 1e-100, 1e-20, 1e-5, 0.5, 1 - 1e-5, 1 - 1e-16}) {
      const double x = morv_tdr_eval_invcdfhat(gen, u, nullptr, nullptr, nullptr);
      EXPECT_GE(x, previous) << "u = " << u << " variant " << v;
      previous = x;
    }
    EXPECT_LT(morv_tdr_eval_invcdfhat(gen, 1e-300, nullptr, nullptr, nullptr), -10.) << v;
    morv_free(gen);
  }
  morv_distr_free(d);
}

} // namespace

namespace {

TEST_F(TdrEdges, HugeCountsOfConstructionPointsAreRefused) {
  // INT_MAX equiangular points would be built as records at set-up
  MORV_DISTR *d = morv_distr_normal(nullptr, 0);
  MORV_PAR *par = morv_tdr_new(d);
  rec.clear();
  EXPECT_EQ(morv_tdr_set_cpoints(par, INT_MAX, nullptr), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_tdr_set_reinit_ncpoints(par, INT_MAX), MORV_ERR_PAR_SET_FAILED);
  // DARS would split towards an unreachable ratio up to the limit
  EXPECT_EQ(morv_tdr_set_max_intervals(par, INT_MAX), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(rec.size(), 3u);
  EXPECT_EQ(morv_tdr_set_cpoints(par, 1000, nullptr), MORV_OK);
  MORV_GEN *gen = init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(morv_tdr_chg_reinit_ncpoints(gen, INT_MAX), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_tdr_chg_reinit_ncpoints(gen, 1000000), MORV_OK);
  draws(gen, 1000, -kInf, kInf);
  morv_free(gen);
  morv_distr_free(d);
}

} // namespace
