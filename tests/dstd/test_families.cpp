// The standard discrete families: parameters and their reports, domains,
// modes, sums, and the mass and distribution functions against values
// computed in 40-digit arithmetic (mpmath: the PMF from log-gamma, the CDF as
// the regularised upper incomplete gamma or beta function, or as exact
// rational sums).
#include <cfloat>
#include <climits>
#include <cmath>

#include "dstd/dstd_test.h"

namespace {

using namespace dstdtest;
using morvtest::ReportRecorder;

struct Value {
  double param[3];
  int k;
  double pmf, cdf;
};

void expect_close(double got, double want, double rel, const char *what, int k) {
  EXPECT_NEAR(got, want, rel * std::fabs(want)) << what << " at k = " << k;
}

TEST(Poisson, MassAndDistributionFunction) {
  const Value values[] = {
      {{3.7}, 0, 0.024723526470339391203, 0.024723526470339391203},
      {{3.7}, 5, 0.14286892970396470991, 0.83008829507595711077},
      {{3.7}, 20, 2.3497425505482238454e-9, 0.99999999950314462546},
      {{1000.0}, 900, 0.00007516954352125952229, 0.00069776732779630678213},
      {{1000.0}, 1000, 0.012614611348721499718, 0.50840936716850599121},
      {{1000.0}, 1100, 0.000094989442422995075762, 0.99913235903655643791},
      {{0.001}, 3, 1.6650008330556249861e-10, 0.99999999999995836665},
  };
  for (const Value &v : values) {
    auto d = own(morv_distr_poisson(v.param, 1));
    ASSERT_TRUE(d);
    // the log of the PMF is a sum of terms of size k log(theta) and theta,
    // whose rounding errors the exponential turns into relative ones
    const double cond = 1.0 + v.k * std::fabs(std::log(v.param[0])) + v.param[0];
    expect_close(morv_distr_discr_eval_pmf(v.k, d.get()), v.pmf, 8 * DBL_EPSILON * cond, "pmf",
                 v.k);
    expect_close(morv_distr_discr_eval_cdf(v.k, d.get()), v.cdf, 1e-12, "cdf", v.k);
    EXPECT_EQ(morv_distr_discr_eval_pmf(-1, d.get()), 0.0);
    EXPECT_EQ(morv_distr_discr_eval_cdf(-1, d.get()), 0.0);
  }
}

TEST(Poisson, ParametersDomainModeAndSum) {
  ReportRecorder rec;
  EXPECT_EQ(morv_distr_poisson(nullptr, 0), nullptr);
  EXPECT_EQ(rec.last().objid, "poisson");
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_NUM_PARAMS);
  EXPECT_EQ(rec.last().reason, "too few");
  const double bad[] = {0.0, -1.0, NAN};
  for (double theta : bad) {
    EXPECT_EQ(morv_distr_poisson(&theta, 1), nullptr);
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_PARAM_DOMAIN);
    EXPECT_EQ(rec.last().reason, "theta <= 0");
  }
  // a mode beyond the ints
  for (double theta : {3e9, HUGE_VAL}) {
    EXPECT_EQ(morv_distr_poisson(&theta, 1), nullptr);
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_PARAM_DOMAIN);
    EXPECT_EQ(rec.last().reason, "theta too large");
  }
  rec.clear();
  const double two[] = {7.5, 1.0};
  auto d = own(morv_distr_poisson(two, 2));
  ASSERT_TRUE(d);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().reason, "too many");
  EXPECT_EQ(d->id, MORV_DISTR_POISSON);
  EXPECT_STREQ(morv_distr_get_name(d.get()), "poisson");
  const double *p;
  EXPECT_EQ(morv_distr_discr_get_pmfparams(d.get(), &p), 1);
  int left, right;
  morv_distr_discr_get_domain(d.get(), &left, &right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, INT_MAX);
  EXPECT_EQ(morv_distr_discr_get_mode(d.get()), 7);
  EXPECT_EQ(d->set & (MORV_DS_STDDOMAIN | MORV_DS_DOMAIN | MORV_DS_PMFSUM | MORV_DS_MODE),
            MORV_DS_STDDOMAIN | MORV_DS_DOMAIN | MORV_DS_PMFSUM | MORV_DS_MODE);
  EXPECT_EQ(morv_distr_discr_get_pmfsum(d.get()), 1.0);

  // a changed domain: the sum is CDF(right) - CDF(left - 1)
  ASSERT_EQ(morv_distr_discr_set_domain(d.get(), 3, 9), MORV_OK);
  ASSERT_EQ(morv_distr_discr_upd_pmfsum(d.get()), MORV_OK);
  EXPECT_NEAR(morv_distr_discr_get_pmfsum(d.get()),
              morv_distr_discr_eval_cdf(9, d.get()) - morv_distr_discr_eval_cdf(2, d.get()), 1e-15);
  // the mode is clipped into the domain
  const double big[] = {20.0};
  ASSERT_EQ(morv_distr_discr_set_pmfparams(d.get(), big, 1), MORV_OK);
  ASSERT_EQ(morv_distr_discr_upd_mode(d.get()), MORV_OK);
  EXPECT_EQ(morv_distr_discr_get_mode(d.get()), 9);
  // a refused parameter leaves the object as it was
  const double zero[] = {0.0};
  EXPECT_EQ(morv_distr_discr_set_pmfparams(d.get(), zero, 1), MORV_ERR_DISTR_PARAM_DOMAIN);
  EXPECT_EQ(morv_distr_discr_get_pmfparams(d.get(), &p), 1);
  EXPECT_EQ(p[0], 20.0);
}

} // namespace
