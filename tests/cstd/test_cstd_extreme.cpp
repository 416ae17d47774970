// Shapes whose mass crowds at an end of the doubles (beta and gamma with
// parameters near 0) and the generalised inverse Gaussian, whose family has
// no distribution function: fits with end classes of their own, and the
// share of variates that sit exactly on a domain end against the share of
// the exact law that rounds there.
#include <cmath>
#include <limits>
#include <vector>

#include "cstd/cstd_test.h"
#include "special/special_int.h"

namespace {

using namespace cstdtest;

double lbeta(double p, double q) {
  return _morv_special_log_gamma(p) + _morv_special_log_gamma(q) - _morv_special_log_gamma(p + q);
}

// I_x(p, q) for x so small that the leading term of its series is exact to
// double precision: x^p / (p B(p, q)), from log x
double beta_head(double p, double q, double logx) {
  return std::exp(p * logx - std::log(p) - lbeta(p, q));
}

struct Lumped {
  const char *label;
  double p, q;
  int variant;
  double lo, hi;
};

std::ostream &operator<<(std::ostream &os, const Lumped &c) { return os << c.label; }

// Beta laws with a parameter near 0: most of the mass within 1e-12 of an
// end, where the chi-square test on F(X) cannot resolve the doubles.
const Lumped kLumped[] = {
    {"bc_0p9_0p04", 0.9, 0.04, 0, 1e-6, 1 - 0x1p-40},
    {"bc_0p04_0p9", 0.04, 0.9, 0, 0x1p-40, 1 - 1e-6},
    {"bc_0p02_0p02", 0.02, 0.02, 0, 0x1p-40, 1 - 0x1p-40},
    {"b00_0p04_0p04", 0.04, 0.04, 2, 0x1p-40, 1 - 0x1p-40},
    {"b01_2_0p03", 2, 0.03, 2, 1e-6, 1 - 0x1p-40},
};

class BetaLumped : public ::testing::TestWithParam<Lumped> {};

TEST_P(BetaLumped, FitsWithEndClasses) {
  const Lumped &c = GetParam();
  const double params[] = {c.p, c.q};
  auto distr = own(morv_distr_beta(params, 2));
  auto urng = own(morvtest::mt_urng(4242));
  auto gen = own(cstd_gen(distr.get(), c.variant, urng.get()));
  ASSERT_TRUE(gen);
  const double p = c.p, q = c.q;
  const auto F = [p, q](double x) { return _morv_special_beta_inc(p, q, x); };
  const auto S = [p, q](double x) { return _morv_special_beta_inc(q, p, 1.0 - x); };
  EXPECT_GT(fit_pvalue(gen.get(), F, S, c.lo, c.hi, 60, 400000), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BetaLumped, ::testing::ValuesIn(kLumped),
                         [](const auto &info) { return std::string(info.param.label); });

// Variates exactly at a domain end: their share must be the probability
// that the exact law rounds there (values below half the smallest positive
// double, or above 1 - 2^-54), within sampling error and the rounding of the
// generators' last operation.
struct EndCase {
  const char *label;
  bool beta; // beta (p, q) or gamma (p)
  double p, q;
  int variant;
  double end;   // the domain end counted
  double share; // probability of the exact law to round to it
};

std::ostream &operator<<(std::ostream &os, const EndCase &c) { return os << c.label; }

// log of half the smallest denormal, 2^-1075
const double kTiny = -1075 * std::log(2.0);
// log of 2^-54, below 1 - 2^-54 a value rounds to 1
const double kHalfUlp1 = -54 * std::log(2.0);

// P(a, x) for tiny x, from log x
double gamma_head(double a, double logx) {
  return std::exp(a * logx - _morv_special_log_gamma(a + 1.0));
}

const EndCase kEnds[] = {
    {"bc_0p05_0p9_zero", true, 0.05, 0.9, 0, 0.0, beta_head(0.05, 0.9, kTiny)},
    {"bc_0p01_0p9_zero", true, 0.01, 0.9, 0, 0.0, beta_head(0.01, 0.9, kTiny)},
    {"bc_0p9_0p05_one", true, 0.9, 0.05, 0, 1.0, beta_head(0.05, 0.9, kHalfUlp1)},
    {"bc_0p9_0p01_one", true, 0.9, 0.01, 1, 1.0, beta_head(0.01, 0.9, kHalfUlp1)},
    {"b00_0p04_0p04_one", true, 0.04, 0.04, 2, 1.0, beta_head(0.04, 0.04, kHalfUlp1)},
    {"b00_0p01_0p5_zero", true, 0.01, 0.5, 2, 0.0, beta_head(0.01, 0.5, kTiny)},
    {"b01_0p01_2_zero", true, 0.01, 2, 2, 0.0, beta_head(0.01, 2, kTiny)},
    {"gs_0p01_zero", false, 0.01, 0, 0, 0.0, gamma_head(0.01, kTiny)},
    {"gs_0p04_zero", false, 0.04, 0, 0, 0.0, gamma_head(0.04, kTiny)},
    {"gll_0p01_zero", false, 0.01, 0, 2, 0.0, gamma_head(0.01, kTiny)},
};

class EndShare : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndShare, MatchesRoundedLaw) {
  const EndCase &c = GetParam();
  const double params[] = {c.p, c.q};
  auto distr = own(c.beta ? morv_distr_beta(params, 2) : morv_distr_gamma(params, 1));
  auto urng = own(morvtest::mt_urng(777));
  auto gen = own(cstd_gen(distr.get(), c.variant, urng.get()));
  ASSERT_TRUE(gen);
  constexpr int n = 400000;
  int at_end = 0;
  for (int i = 0; i < n; ++i) {
    const double x = morv_sample_cont(gen.get());
    ASSERT_TRUE(x >= 0.0 && x <= (c.beta ? 1.0 : INFINITY)) << x;
    at_end += x == c.end;
  }
  const double expected = n * c.share;
  EXPECT_NEAR(at_end, expected, 5.0 * std::sqrt(expected + 1.0) + 0.1 * expected)
      << "share " << at_end / double(n) << " expected " << c.share;
}

INSTANTIATE_TEST_SUITE_P(Shapes, EndShare, ::testing::ValuesIn(kEnds),
                         [](const auto &info) { return std::string(info.param.label); });

// The generalised inverse Gaussian: its distribution function by quadrature
// of the density over log x (trapezoids on a fine grid).
class GigCdf {
public:
  GigCdf(double theta, double omega, double eta) : theta_(theta), omega_(omega), eta_(eta) {
    // the integrand over t = log x, scaled by its value at its peak
    double peak = -INFINITY, tpeak = 0;
    for (double t = -40; t <= 40; t += 0.01)
      if (logf(t) > peak) peak = logf(t), tpeak = t;
    double lo = tpeak, hi = tpeak;
    while (logf(lo) - peak > -60)
      lo -= 0.05;
    while (logf(hi) - peak > -60)
      hi += 0.05;
    t0_ = lo;
    h_ = (hi - lo) / kSteps;
    cum_.assign(kSteps + 1, 0.0);
    double prev = std::exp(logf(lo) - peak);
    for (int i = 1; i <= kSteps; ++i) {
      const double cur = std::exp(logf(lo + i * h_) - peak);
      cum_[i] = cum_[i - 1] + 0.5 * h_ * (prev + cur);
      prev = cur;
    }
    for (double &c : cum_)
      c /= cum_.back();
  }
  double operator()(double x) const {
    if (!(x > 0)) return 0.0;
    const double s = (std::log(x) - t0_) / h_;
    if (s <= 0) return 0.0;
    if (s >= kSteps) return 1.0;
    const int i = static_cast<int>(s);
    return cum_[i] + (s - i) * (cum_[i + 1] - cum_[i]);
  }

private:
  static constexpr int kSteps = 400000;
  // log of x f(x) at x = e^t
  double logf(double t) const {
    const double x = std::exp(t);
    return theta_ * t - 0.5 * omega_ * (x / eta_ + eta_ / x);
  }
  double theta_, omega_, eta_;
  double t0_ = 0, h_ = 1;
  std::vector<double> cum_;
};

struct GigCase {
  const char *label;
  double theta, omega, eta;
};

std::ostream &operator<<(std::ostream &os, const GigCase &c) { return os << c.label; }

const GigCase kGig[] = {
    {"plain_0p5_0p5", 0.5, 0.5, 1},   {"plain_1_1", 1, 1, 1},
    {"plain_0p2_0p05", 0.2, 0.05, 2}, {"shift_2_3_scaled", 2, 3, 1.5},
    {"shift_0p1_5", 0.1, 5, 1},       {"shift_5_0p2", 5, 0.2, 1},
    {"shift_1p5_1", 1.5, 1, 0.5},     {"shift_0p5_1p2", 0.5, 1.2, 1},
};

class Gig : public ::testing::TestWithParam<GigCase> {};

TEST_P(Gig, MatchesQuadrature) {
  const GigCase &c = GetParam();
  const double params[] = {c.theta, c.omega, c.eta};
  auto distr = own(morv_distr_gig(params, 3));
  auto urng = own(morvtest::mt_urng(99));
  auto gen = own(cstd_gen(distr.get(), 0, urng.get()));
  ASSERT_TRUE(gen);
  EXPECT_EQ(routine_name(gen.get()), "_morv_stdgen_sample_gig_gigru");
  const GigCdf F(c.theta, c.omega, c.eta);
  const auto S = [&F](double x) { return 1.0 - F(x); };
  // the classes span the mass between the quantiles 1e-4 and 1 - 1e-4
  double lo = 1e-300, hi = 1e300;
  while (F(lo * 2) < 1e-4)
    lo *= 2;
  while (S(hi / 2) < 1e-4)
    hi /= 2;
  EXPECT_GT(fit_pvalue(gen.get(), F, S, lo, hi, 80, 400000), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Parameters, Gig, ::testing::ValuesIn(kGig),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
