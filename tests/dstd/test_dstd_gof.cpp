// Goodness of fit of every DSTD generator of the binomial, geometric,
// hypergeometric, logarithmic and zipf families against the exact
// probabilities (the families' mass functions, checked against 40-digit
// values in test_families.cpp), on both sides of each switch between
// algorithms, for mirrored and for huge parameters.
#include <climits>
#include <cmath>
#include <string>

#include "dstd/dstd_test.h"

namespace {

using namespace dstdtest;

constexpr double kMinP = 1e-4;

struct Case {
  const char *family;
  std::vector<double> params;
  int variant;
  const char *routine;
  int hi; // single-value cells on [left end, hi], the rest in one
  int n = 200000;
};

MORV_DISTR *make(const char *family, const std::vector<double> &p) {
  const std::string f = family;
  const int n = static_cast<int>(p.size());
  if (f == "binomial") return morv_distr_binomial(p.data(), n);
  if (f == "geometric") return morv_distr_geometric(p.data(), n);
  if (f == "hypergeometric") return morv_distr_hypergeometric(p.data(), n);
  if (f == "logarithmic") return morv_distr_logarithmic(p.data(), n);
  if (f == "zipf") return morv_distr_zipf(p.data(), n);
  return nullptr;
}

// Sum of the zipf mass function over [1, 2147483647], where the generator
// samples: the first terms one by one, the rest by the midpoint rule, whose
// error is far below what the tests resolve.
double zipf_total(double rho, double tau) {
  constexpr int K = 1000000;
  double s = 0.0;
  for (int k = K; k >= 1; --k)
    s += std::pow(k + tau, -(rho + 1.0));
  return s + (std::pow(K + 0.5 + tau, -rho) - std::pow(INT_MAX + 0.5 + tau, -rho)) / rho;
}

std::string label(const Case &c) {
  std::string s = c.family;
  for (double p : c.params)
    s.append(" ").append(std::to_string(p));
  return s.append(" variant ").append(std::to_string(c.variant));
}

// The generator of the case on a uniform generator with the seed: its
// routine, and the chi-square test of c.n draws against the exact law.
void expect_fit(const Case &c, unsigned long seed) {
  SCOPED_TRACE(label(c));
  auto distr = own(make(c.family, c.params));
  ASSERT_TRUE(distr);
  auto urng = own(morvtest::mt_urng(seed));
  auto gen = own(dstd_gen(distr.get(), c.variant, urng.get()));
  ASSERT_TRUE(gen);
  std::string routine = "_morv_stdgen_sample_";
  routine.append(c.family).append("_").append(c.routine);
  EXPECT_EQ(routine_name(gen.get()), routine);
  int left, right;
  morv_distr_discr_get_domain(distr.get(), &left, &right);
  const bool zipf = std::string(c.family) == "zipf";
  const double total =
      zipf ? zipf_total(c.params[0], c.params.size() > 1 ? c.params[1] : 0.0) : 1.0;
  const Cells cells = unit_cells(distr.get(), left, std::min(c.hi, right), total);
  EXPECT_GT(gof_pvalue(gen.get(), cells, c.n), kMinP);
}

TEST(DstdGof, SmallAndMediumParameters) {
  const Case cases[] = {
      // binomial: inversion below n min(p, 1-p) = 5, ratio-of-uniforms from
      // there; p > 1/2 mirrored; n = 50 reaches the log-factorial test near
      // both ends, n = 1000 the tables
      {"binomial", {20, 0.3}, 0, "bruec", 20},
      {"binomial", {20, 0.9}, 1, "bruec", 20},
      {"binomial", {50, 0.0999}, 0, "bruec", 20},
      {"binomial", {50, 0.1}, 0, "bruec", 25},
      {"binomial", {50, 0.9}, 0, "bruec", 50},
      {"binomial", {50, 0.5}, 0, "bruec", 50},
      {"binomial", {1000, 0.5}, 0, "bruec", 1000},
      {"binomial", {1000, 0.7}, 1, "bruec", 1000},
      {"binomial", {3, 0.5}, 0, "bruec", 3},
      // geometric
      {"geometric", {0.3}, 0, "inv", 40},
      {"geometric", {0.5}, -1, "inv", 30},
      {"geometric", {0.001}, 0, "inv", 200},
      {"geometric", {0.999}, 0, "inv", 5},
      // hypergeometric: inversion below mode 5; M or n above N/2 mirrored;
      // mode 60 reaches the log-scale test
      {"hypergeometric", {100, 20, 22}, 0, "hruec", 22},
      {"hypergeometric", {100, 20, 24}, 0, "hruec", 24},
      {"hypergeometric", {100, 80, 24}, 1, "hruec", 24},
      {"hypergeometric", {100, 20, 76}, 0, "hruec", 20},
      {"hypergeometric", {100, 80, 76}, 0, "hruec", 76},
      {"hypergeometric", {1000, 300, 200}, 0, "hruec", 200},
      {"hypergeometric", {1000, 700, 800}, 0, "hruec", 700},
      {"hypergeometric", {10, 4, 8}, 0, "hruec", 4},
      // the inversion branch (mode 4) under the other two mappings back
      {"hypergeometric", {100, 80, 22}, 0, "hruec", 22},
      {"hypergeometric", {100, 80, 78}, 1, "hruec", 78},
      // logarithmic: LS below 0.97, LK from there
      {"logarithmic", {0.5}, 0, "lsk", 20},
      {"logarithmic", {0.9}, 1, "lsk", 60},
      {"logarithmic", {0.969}, 0, "lsk", 100},
      {"logarithmic", {0.97}, 0, "lsk", 100},
      {"logarithmic", {0.98}, 0, "lsk", 100},
      {"logarithmic", {0.999999}, 0, "lsk", 200},
      // zipf: rho > tau and tau > rho, heavy tails with rho < 1
      {"zipf", {1.5}, 0, "zet", 100},
      {"zipf", {2.0, 3.0}, 1, "zet", 60},
      {"zipf", {0.5}, 0, "zet", 200},
      {"zipf", {0.2, 0.1}, 0, "zet", 200},
      // most of the hat beyond the ints: u drawn where candidates fit
      {"zipf", {0.001, 2.0}, 0, "zet", 200},
  };
  unsigned long seed = 1;
  for (const Case &c : cases)
    expect_fit(c, seed++);
}

// The sequential inversion of the binomial and hypergeometric generators
// starts again beyond a bound; for a mean of 0.01 or less, 10 standard
// deviations above the mean lie below 1, and a bound made of them alone would
// never let a variate other than the mode out (up to 1 % of the law for
// binomial (10, 0.0009), 0.5 % for hypergeometric (1000, 5, 1)). Mirrored
// cases included; a million draws also see the values of probability 4.5e-5.
TEST(DstdGof, InversionReachesTheTailOfTinyMeans) {
  const Case cases[] = {
      {"binomial", {10, 0.0009}, 0, "bruec", 3, 1000000},
      {"binomial", {10, 0.9991}, 0, "bruec", 10, 1000000},
      {"binomial", {10, 0.001}, 1, "bruec", 3, 1000000},
      {"binomial", {1000000, 1e-8}, 0, "bruec", 3, 1000000},
      {"hypergeometric", {1000, 5, 1}, 0, "hruec", 1, 1000000},
      {"hypergeometric", {1000, 995, 1}, 0, "hruec", 1, 1000000},
      {"hypergeometric", {1000, 1, 995}, 1, "hruec", 1, 1000000},
      {"hypergeometric", {100000, 10, 100}, 0, "hruec", 3, 1000000},
  };
  unsigned long seed = 50;
  for (const Case &c : cases)
    expect_fit(c, seed++);
}

// The probability of a range of a binomial distribution, by the family's
// distribution function.
double binomial_range(const MORV_DISTR *d, long long a, long long b) {
  return morv_distr_discr_eval_cdf(static_cast<int>(b), d) -
         (a > 0 ? morv_distr_discr_eval_cdf(static_cast<int>(a - 1), d) : 0.0);
}

TEST(DstdGof, HugeParameters) {
  // binomial n near the largest int, both sides of p = 1/2, and the
  // inversion branch with a tiny p; cells of about a tenth of the standard
  // deviation from the distribution function
  struct B {
    double n, p;
  } binomials[] = {{2147483646, 0.3}, {2147483600, 0.8}, {2147483647, 1e-9}};
  unsigned long seed = 100;
  for (const B &b : binomials) {
    SCOPED_TRACE(std::to_string(b.n) + " " + std::to_string(b.p));
    const double params[] = {b.n, b.p};
    auto distr = own(morv_distr_binomial(params, 2));
    ASSERT_TRUE(distr);
    auto urng = own(morvtest::mt_urng(seed++));
    auto gen = own(dstd_gen(distr.get(), 0, urng.get()));
    ASSERT_TRUE(gen);
    const double mean = b.n * b.p, sd = std::sqrt(mean * (1.0 - b.p));
    const long long lo = std::max(0LL, static_cast<long long>(mean - 4 * sd));
    const long long hi = static_cast<long long>(mean + 4 * sd);
    const long long width = std::max(1LL, static_cast<long long>(sd / 10));
    Cells c{lo, hi, width, {}};
    const MORV_DISTR *d = distr.get();
    c.prob.push_back(lo > 0 ? binomial_range(d, 0, lo - 1) : 0.0);
    for (long long a = lo; a <= hi; a += width)
      c.prob.push_back(binomial_range(d, a, std::min(hi, a + width - 1)));
    c.prob.push_back(1.0 - morv_distr_discr_eval_cdf(static_cast<int>(hi), d));
    EXPECT_GT(gof_pvalue(gen.get(), c, 200000), kMinP);
  }

  // hypergeometric with N near 1e9, plain and mirrored; the mass function
  // summed over cells of a tenth of the standard deviation
  const double hypers[][3] = {{1e9, 4e8, 3e8}, {999999999, 7e8, 6e8}};
  for (const auto &h : hypers) {
    SCOPED_TRACE(std::to_string(h[1]) + " " + std::to_string(h[2]));
    auto distr = own(morv_distr_hypergeometric(h, 3));
    ASSERT_TRUE(distr);
    auto urng = own(morvtest::mt_urng(seed++));
    auto gen = own(dstd_gen(distr.get(), 0, urng.get()));
    ASSERT_TRUE(gen);
    const double A = h[1] / h[0];
    const double mean = h[2] * A, sd = std::sqrt(mean * (1 - A) * (h[0] - h[2]) / (h[0] - 1));
    const long long lo = static_cast<long long>(mean - 4.5 * sd);
    const long long hi = static_cast<long long>(mean + 4.5 * sd);
    const MORV_DISTR *d = distr.get();
    const auto pmf = [d](long long k) { return morv_distr_discr_eval_pmf(static_cast<int>(k), d); };
    // the tails beyond 4.5 standard deviations, summed out to 7
    double below = 0.0, above = 0.0;
    for (long long k = static_cast<long long>(mean - 7 * sd); k < lo; ++k)
      below += pmf(k);
    for (long long k = hi + 1; k <= static_cast<long long>(mean + 7 * sd); ++k)
      above += pmf(k);
    const Cells c = pmf_cells(pmf, lo, hi, static_cast<long long>(sd / 10), below, above);
    EXPECT_GT(gof_pvalue(gen.get(), c, 200000), kMinP);
  }
}

TEST(DstdGof, GeometricBeyondTheIntsIsTheUnboundedEnd) {
  // p = 1e-10: about 81 % of the law lies from the largest int on, and the
  // generator returns 2147483647 for all of it (the law of min(X, 2147483647))
  const double p = 1e-10;
  auto distr = own(morv_distr_geometric(&p, 1));
  auto urng = own(morvtest::mt_urng(77));
  auto gen = own(dstd_gen(distr.get(), 0, urng.get()));
  ASSERT_TRUE(gen);
  const auto F = [&](long long k) {
    return k < 0 ? 0.0 : morv_distr_discr_eval_cdf(static_cast<int>(k), distr.get());
  };
  constexpr long long kWidth = 200000000;
  Cells c{0, INT_MAX - 1LL, kWidth, {0.0}};
  for (long long a = 0; a <= c.hi; a += kWidth)
    c.prob.push_back(F(std::min(c.hi, a + kWidth - 1)) - F(a - 1));
  c.prob.push_back(1.0 - F(c.hi));
  EXPECT_NEAR(c.prob.back(), std::exp(INT_MAX * std::log1p(-p)), 1e-12);
  EXPECT_GT(gof_pvalue(gen.get(), c, 200000), kMinP);
}

} // namespace
