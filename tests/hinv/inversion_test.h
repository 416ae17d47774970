// Test distributions of the inversion methods: density, derivative and
// distribution function written here in closed form (accurate in both tails),
// the matching distribution objects, and the measurement of the u-error.
#ifndef MORVEL_TESTS_INVERSION_TEST_H
#define MORVEL_TESTS_INVERSION_TEST_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/morvel_test.h"

namespace invtest {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

// standard normal
inline double normal_pdf(double x) { return std::exp(-x * x / 2.) / std::sqrt(2. * kPi); }
inline double normal_dpdf(double x) { return -x * normal_pdf(x); }
inline double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.)); }

// gamma with shape 3: x^2 exp(-x) / 2; the series near 0 avoids the
// cancellation of the closed form
inline double gamma3_pdf(double x) { return x <= 0 ? 0. : x * x * std::exp(-x) / 2.; }
inline double gamma3_dpdf(double x) { return x <= 0 ? 0. : (2. * x - x * x) * std::exp(-x) / 2.; }
inline double gamma3_cdf(double x) {
  if (x <= 0) return 0.;
  if (x < 1.) { // (1/2) sum_k (-1)^k x^(k+3) / (k! (k+3))
    double term = x * x * x, sum = 0.;
    for (int k = 0; k < 30; ++k) {
      sum += term / (k + 3);
      term *= -x / (k + 1);
    }
    return sum / 2.;
  }
  return -std::expm1(-x) - std::exp(-x) * (x + x * x / 2.);
}

// beta(2, 5): 30 x (1-x)^4 on [0, 1]
inline double beta25_pdf(double x) {
  return (x <= 0 || x >= 1) ? 0. : 30. * x * std::pow(1. - x, 4);
}
inline double beta25_dpdf(double x) {
  return (x <= 0 || x >= 1) ? 0. : 30. * std::pow(1. - x, 3) * (1. - 5. * x);
}
inline double beta25_cdf(double x) {
  if (x <= 0) return 0.;
  if (x >= 1) return 1.;
  if (x < 0.5) return x * x * (15. + x * (-40. + x * (45. + x * (-24. + 5. * x))));
  return 1. - std::pow(1. - x, 5) * (1. + 5. * x);
}

// standard Cauchy; the left tail through atan(1/|x|) keeps its accuracy
inline double cauchy_pdf(double x) { return 1. / (kPi * (1. + x * x)); }
inline double cauchy_dpdf(double x) { return -2. * x / (kPi * (1. + x * x) * (1. + x * x)); }
inline double cauchy_cdf(double x) {
  return (x < 0) ? std::atan(-1. / x) / kPi : 0.5 + std::atan(x) / kPi;
}

// standard exponential
inline double expo_pdf(double x) { return x < 0 ? 0. : std::exp(-x); }
inline double expo_dpdf(double x) { return x < 0 ? 0. : -std::exp(-x); }
inline double expo_cdf(double x) { return x <= 0 ? 0. : -std::expm1(-x); }

struct Family {
  const char *name;
  double (*pdf)(double);
  double (*dpdf)(double);
  double (*cdf)(double);
  double left, right; // domain
  double mode;
  MORV_DISTR *(*standard)(); // the library's object of the family (knows its mode)
};

// adaptors from the test functions to the callback shape of the library
template <double (*F)(double)> double cb(double x, const MORV_DISTR *) { return F(x); }

inline MORV_DISTR *std_normal() { return morv_distr_normal(nullptr, 0); }
inline MORV_DISTR *std_gamma3() {
  const double p[] = {3.};
  return morv_distr_gamma(p, 1);
}
inline MORV_DISTR *std_beta25() {
  const double p[] = {2., 5.};
  return morv_distr_beta(p, 2);
}
inline MORV_DISTR *std_cauchy() { return morv_distr_cauchy(nullptr, 0); }
inline MORV_DISTR *std_expo() { return morv_distr_exponential(nullptr, 0); }
// the standard normal truncated to [-1, 2] by its domain
inline MORV_DISTR *std_normal_m1_2() {
  MORV_DISTR *d = morv_distr_normal(nullptr, 0);
  morv_distr_cont_set_domain(d, -1., 2.);
  morv_distr_cont_set_mode(d, 0.);
  return d;
}

inline const std::vector<Family> &families() {
  static const std::vector<Family> list = {
      {"normal", normal_pdf, normal_dpdf, normal_cdf, -kInf, kInf, 0., std_normal},
      {"gamma3", gamma3_pdf, gamma3_dpdf, gamma3_cdf, 0., kInf, 2., std_gamma3},
      {"beta25", beta25_pdf, beta25_dpdf, beta25_cdf, 0., 1., 0.2, std_beta25},
      {"cauchy", cauchy_pdf, cauchy_dpdf, cauchy_cdf, -kInf, kInf, 0., std_cauchy},
      {"expo", expo_pdf, expo_dpdf, expo_cdf, 0., kInf, 0., std_expo},
      {"normal_m1_2", normal_pdf, normal_dpdf, normal_cdf, -1., 2., 0., std_normal_m1_2},
  };
  return list;
}

inline const Family &family(const std::string &name) {
  for (const Family &f : families())
    if (name == f.name) return f;
  throw std::runtime_error("unknown family " + name);
}

// A distribution object built from the test's own functions, without mode.
// The functions are chosen at compile time per family through the table below.
struct Callbacks {
  MORV_CONT_FN *pdf, *dpdf, *cdf;
};
inline Callbacks callbacks(const Family &f) {
  if (f.cdf == normal_cdf) return {cb<normal_pdf>, cb<normal_dpdf>, cb<normal_cdf>};
  if (f.cdf == gamma3_cdf) return {cb<gamma3_pdf>, cb<gamma3_dpdf>, cb<gamma3_cdf>};
  if (f.cdf == beta25_cdf) return {cb<beta25_pdf>, cb<beta25_dpdf>, cb<beta25_cdf>};
  if (f.cdf == cauchy_cdf) return {cb<cauchy_pdf>, cb<cauchy_dpdf>, cb<cauchy_cdf>};
  return {cb<expo_pdf>, cb<expo_dpdf>, cb<expo_cdf>};
}
inline MORV_DISTR *own_distr(const Family &f, bool with_pdf = true) {
  const Callbacks c = callbacks(f);
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_cdf(d, c.cdf);
  if (with_pdf) {
    morv_distr_cont_set_pdf(d, c.pdf);
    morv_distr_cont_set_dpdf(d, c.dpdf);
  }
  if (f.left > -kInf || f.right < kInf) morv_distr_cont_set_domain(d, f.left, f.right);
  return d;
}

// the family's distribution function normalised to its domain
inline std::function<double(double)> normalised_cdf(const Family &f) {
  const double lo = (f.left > -kInf) ? f.cdf(f.left) : 0.;
  const double hi = (f.right < kInf) ? f.cdf(f.right) : 1.;
  return [&f, lo, hi](double x) { return (f.cdf(x) - lo) / (hi - lo); };
}

// n stratified points of (0, 1), one uniform in each of n equal cells, and
// points at the given distances from both ends
inline std::vector<double> stratified_u(int n, unsigned long seed,
                                        std::vector<double> tails = {1e-300, 1e-17, 1e-14, 1e-12}) {
  std::mt19937_64 eng(seed);
  std::uniform_real_distribution<double> U(0., 1.);
  std::vector<double> u(n);
  for (int i = 0; i < n; ++i)
    u[i] = (i + U(eng)) / n;
  for (double t : tails) {
    u.insert(u.begin(), t);
    u.push_back(1. - t);
  }
  std::sort(u.begin(), u.end());
  return u;
}

inline std::vector<double> draw(MORV_GEN *gen, int n) {
  std::vector<double> x(n);
  for (double &v : x)
    v = morv_sample_cont(gen);
  return x;
}

// a uniform generator that returns the numbers of a fixed list, cyclically
struct FixedUniforms {
  std::vector<double> values;
  size_t next = 0;
  static double sample(void *state) {
    auto *s = static_cast<FixedUniforms *>(state);
    const double v = s->values[s->next];
    s->next = (s->next + 1) % s->values.size();
    return v;
  }
};

// two uniform pieces, on [0, 1] and [2, 3]: the distribution function is
// flat between them
inline double gap_pdf(double x, const MORV_DISTR *) {
  return ((x >= 0 && x <= 1) || (x >= 2 && x <= 3)) ? 0.5 : 0.;
}
inline double gap_cdf(double x, const MORV_DISTR *) {
  if (x <= 0) return 0.;
  if (x <= 1) return x / 2.;
  if (x <= 2) return 0.5;
  return std::min(0.5 + (x - 2.) / 2., 1.);
}

// Fixture of the inversion tests: recorded reports, a seeded uniform
// generator, distributions freed at the end.
class InversionTest : public morvtest::WithReports {
protected:
  void SetUp() override { urng = morvtest::mt_urng(4321); }
  void TearDown() override {
    for (MORV_DISTR *d : distrs)
      morv_distr_free(d);
    morv_urng_free(urng);
  }
  MORV_DISTR *keep(MORV_DISTR *d) {
    distrs.push_back(d);
    return d;
  }
  bool has(const char *type, int code, const char *reason) const {
    for (const auto &r : rec.reports())
      if (r.type == type && r.code == code && r.reason == reason) return true;
    return false;
  }
  // the approximate inverse of a generator of the standard gamma(3) family at
  // and beyond 0 and 1: the ends of the domain, warned outside [0, 1]
  void expect_inverse_at_the_ends(MORV_GEN *gen, double (*eval)(const MORV_GEN *, double)) {
    ASSERT_NE(gen, nullptr);
    rec.clear();
    EXPECT_EQ(eval(gen, 0.), 0.);
    EXPECT_EQ(eval(gen, 1.), kInf);
    EXPECT_EQ(rec.size(), 0u);
    EXPECT_EQ(eval(gen, 1.5), kInf);
    EXPECT_TRUE(has("warning", MORV_ERR_ARG_DOMAIN, "argument u not in [0,1]"));
    EXPECT_EQ(eval(gen, -0.5), 0.);
    EXPECT_EQ(eval(gen, NAN), kInf);
    rec.clear();
    EXPECT_EQ(eval(nullptr, 0.5), kInf);
    EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  }
  MORV_URNG *urng = nullptr;
  std::vector<MORV_DISTR *> distrs;
};

} // namespace invtest

#endif
