// Samples of the T-concave families drawn by transformed density rejection
// follow each family's own distribution function (seeded Kolmogorov-Smirnov
// test). Each case first checks that its density is T-concave for the chosen
// c on a grid over the domain.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "distr/distr_int.h"
#include "support/morvel_test.h"

namespace {

using Ctor = MORV_DISTR *(*)(const double *, int);

// One row of the table. The label has three jobs: it names the test instance, appears in failure
// output and is hashed into the seed. Renaming a row therefore changes the random numbers it runs
// on.
struct TdrCase {
  const char *label;
  Ctor ctor;
  std::vector<double> params;
  double c;      // -1/2 or 0
  double lo, hi; // grid of the concavity check (clipped to the domain)
};

// The bounds must be finite even where the domain is not, because the concavity check divides hi -
// lo into equal steps.
const std::vector<TdrCase> &tdr_cases() {
  static const std::vector<TdrCase> t = {
      {"beta_2_3", morv_distr_beta, {2, 3}, 0., 0, 1},
      {"beta_1_5_4_on_m1_3", morv_distr_beta, {1.5, 4, -1, 3}, 0., -1, 3},
      {"cauchy_1_2", morv_distr_cauchy, {1, 2}, -0.5, -100, 100},
      {"chi_3", morv_distr_chi, {3}, 0., 0, 8},
      {"chisquare_5", morv_distr_chisquare, {5}, 0., 0, 40},
      {"exponential_2_m1", morv_distr_exponential, {2, -1}, 0., -1, 30},
      {"extremeI_1_2", morv_distr_extremeI, {1, 2}, 0., -10, 30},
      {"extremeII_2_1_2", morv_distr_extremeII, {2, 1, 2}, -0.5, 1, 100},
      {"F_4_6", morv_distr_F, {4, 6}, -0.5, 0, 50},
      {"gamma_1", morv_distr_gamma, {1}, 0., 0, 30},
      {"gamma_3_2_1", morv_distr_gamma, {3, 2, 1}, 0., 1, 60},
      {"laplace_1_0_5", morv_distr_laplace, {1, 0.5}, 0., -10, 10},
      {"logistic_m1_3", morv_distr_logistic, {-1, 3}, 0., -40, 40},
      {"lomax_2_3", morv_distr_lomax, {2, 3}, -0.5, 0, 200},
      {"normal", morv_distr_normal, {}, -0.5, -8, 8},
      {"normal_2_3", morv_distr_normal, {2, 3}, 0., -20, 20},
      {"pareto_1_2", morv_distr_pareto, {1, 2}, -0.5, 1, 200},
      {"powerexponential_2", morv_distr_powerexponential, {2}, 0., -5, 5},
      {"rayleigh_2", morv_distr_rayleigh, {2}, 0., 0, 15},
      {"student_3", morv_distr_student, {3}, -0.5, -50, 50},
      {"triangular_0_3", morv_distr_triangular, {0.3}, 0., 0, 1},
      {"triangular_0", morv_distr_triangular, {0}, 0., 0, 1},
      {"uniform_m1_2", morv_distr_uniform, {-1, 2}, 0., -1, 2},
      {"weibull_1", morv_distr_weibull, {1}, 0., 0, 30},
      {"weibull_2_3_1", morv_distr_weibull, {2, 3, 1}, 0., 1, 15},
  };
  return t;
}

// GoogleTest accepts only letters, digits and underscores here and needs unique names, so labels
// spell -1 as m1 and 0.5 as 0_5.
std::string case_name(const ::testing::TestParamInfo<TdrCase> &info) { return info.param.label; }

class FamilyTdr : public ::testing::TestWithParam<TdrCase> {};

// T(f) = log f for c = 0 and -1/sqrt(f) for c = -1/2
double transform(double f, double c) { return c == 0. ? std::log(f) : -1. / std::sqrt(f); }

TEST_P(FamilyTdr, SampleFollowsTheFamily) {
  const TdrCase &c = GetParam();
  morvtest::ReportRecorder rec;
  // data() of an empty vector need not be null, so a family without parameters gets an explicit
  // null pointer.
  MORV_DISTR *d =
      c.ctor(c.params.empty() ? nullptr : c.params.data(), static_cast<int>(c.params.size()));
  ASSERT_NE(d, nullptr);
  // A reference into d: the domain, density and distribution function read through k stay valid
  // only until d is freed.
  const auto &k = d->data.cont;

  // premise: T(f) is concave on the domain (second differences on a grid)
  const double lo = std::max(c.lo, k.domain[0]), hi = std::min(c.hi, k.domain[1]);
  const int n = 400;
  const double h = (hi - lo) / n;
  for (int i = 1; i < n; ++i) {
    const double x = lo + i * h;
    const double t0 = transform(k.pdf(x - h, d), c.c), t1 = transform(k.pdf(x, d), c.c),
                 t2 = transform(k.pdf(x + h, d), c.c);
    // At the edge of the domain the density can be 0, as for beta_2_3 at x = 0, and T is then
    // -infinity, which says nothing about concavity. The middle value t1 is not excused: a zero
    // between two positive densities makes the difference +infinity and fails.
    if (!std::isfinite(t0) || !std::isfinite(t2)) continue;
    // The slack is relative to T because log f can be exactly linear (exponential) or constant
    // (uniform), where the second difference is pure rounding noise of either sign.
    ASSERT_LE(t0 - 2 * t1 + t2, 1e-9 * (std::fabs(t0) + std::fabs(t2))) << "x = " << x;
  }

  unsigned long seed = 20240601u;
  // Unsigned arithmetic wraps, so long labels are harmless, and each label gives a repeatable
  // seed.
  for (const char *p = c.label; *p; ++p)
    seed = 31 * seed + static_cast<unsigned char>(*p);
  MORV_URNG *urng = morvtest::mt_urng(seed);
  MORV_PAR *par = morv_tdr_new(d);
  ASSERT_NE(par, nullptr);
  morv_set_urng(par, urng);
  morv_tdr_set_c(par, c.c);
  // par is not freed after this call. In these tests morv_par_free is used just for parameter
  // objects that never reach morv_init.
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  for (const auto &r : rec.reports())
    EXPECT_NE(r.type, "error") << r.reason;

  std::vector<double> x(300000);
  for (double &v : x) {
    v = morv_sample_cont(gen);
    // Written as a positive condition so that a NaN variate fails too.
    ASSERT_TRUE(v >= k.domain[0] && v <= k.domain[1]) << v;
  }
  MORV_CONT_FN *cdf = k.cdf;
  // The function under test supplies its own reference: cdf is evaluated on d, the object the
  // generator was built from. With a fixed seed the p-value is reproducible, so the 1e-4 limit
  // does not fail at random from run to run.
  EXPECT_GT(morvtest::ks_pvalue(x, [&](double t) { return cdf(t, d); }), 1e-4);
  // The generator goes before the uniform source it draws from, and d goes last because k and cdf
  // still refer to it above.
  morv_free(gen);
  morv_urng_free(urng);
  morv_distr_free(d);
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyTdr, ::testing::ValuesIn(tdr_cases()), case_name);

} // namespace
