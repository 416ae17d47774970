// Fixed values of the special functions outside their domains, at poles,
// under- and overflow, and the identities between them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "special/special_int.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The largest double below 1. It is the expected result where the true value is less than 1 by an
// amount too small to represent.
constexpr double ONE_MINUS_HALF_EPS = 0.99999999999999988898; // 1 - 2^-53

// One row of a table that mixes functions through the pointer f. The expected value must be met
// exactly, and NaN there asks for any NaN.
struct Exact1 {
  const char *what;
  double (*f)(double);
  double x, expected;
};

// The arguments are passed in the order a, x, so the shape comes first.
struct Exact2 {
  const char *what;
  double (*f)(double, double);
  double a, x, expected;
};

// NaN is unequal to itself, so a plain comparison would fail on a correct NaN and needs its own
// branch. The other branch treats -0.0 and 0.0 as equal, so the sign of a zero has to be tested
// separately.
void expect_same(double got, double expected, const char *what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(got)) << what << ": got " << got;
  } else {
    EXPECT_EQ(got, expected) << what;
  }
}

} // namespace

TEST(SpecialDomain, Polynomials) {
  // Coefficients run from the highest power down, and the last argument of the calls is the
  // degree, not the number of coefficients. At x = 2 the first call gives 8 - 6 + 5 = 7.
  const double c[] = {2.0, -3.0, 5.0};
  EXPECT_EQ(_morv_special_polyval(2.0, c, 2), 7.0);       // 2 x^2 - 3 x + 5
  EXPECT_EQ(_morv_special_polyval(2.0, c, 0), 2.0);       // constant
  // polyval1 takes the leading coefficient as 1 and does not read it from the array, so passing c
  // + 1 with degree 2 uses only -3 and 5: 4 - 6 + 5 = 3.
  EXPECT_EQ(_morv_special_polyval1(2.0, c + 1, 2), 3.0);  // x^2 - 3 x + 5
  EXPECT_EQ(_morv_special_polyval1(-1.5, c + 2, 1), 3.5); // x + 5
}

// Pins conventions as well as limits. The poles of Gamma give +inf whatever the sign on either
// side, log_gamma answers inf even for NaN, and the normal quantile ends at -DBL_MAX and DBL_MAX
// rather than at infinities, also for arguments outside [0, 1].
TEST(SpecialDomain, OneArgumentFixedValues) {
  // The overflow rows begin just past the last whole argument that fits: Gamma(172) = 171! is
  // about 1.24e309, while the largest double is about 1.8e308.
  const Exact1 cases[] = {
      {"gamma(0)", _morv_special_gamma, 0.0, INF},
      {"gamma(-0)", _morv_special_gamma, -0.0, INF},
      {"gamma(-1)", _morv_special_gamma, -1.0, INF},
      {"gamma(-5)", _morv_special_gamma, -5.0, INF},
      {"gamma(-33)", _morv_special_gamma, -33.0, INF},
      {"gamma(-34)", _morv_special_gamma, -34.0, INF},
      {"gamma(-1e20)", _morv_special_gamma, -1e20, INF},
      {"gamma(+inf)", _morv_special_gamma, INF, INF},
      {"gamma(-inf)", _morv_special_gamma, -INF, -INF},
      {"gamma(nan)", _morv_special_gamma, NaN, NaN},
      {"gamma(2)", _morv_special_gamma, 2.0, 1.0},
      {"gamma(5)", _morv_special_gamma, 5.0, 24.0},
      {"gamma(172) overflows", _morv_special_gamma, 172.0, INF},
      {"gamma(800) overflows", _morv_special_gamma, 800.0, INF},
      {"gamma(1e300) overflows", _morv_special_gamma, 1e300, INF},
      {"gamma(-200.5) underflows", _morv_special_gamma, -200.5, 0.0},
      {"log_gamma(0)", _morv_special_log_gamma, 0.0, INF},
      {"log_gamma(-1)", _morv_special_log_gamma, -1.0, INF},
      {"log_gamma(-2)", _morv_special_log_gamma, -2.0, INF},
      {"log_gamma(-34)", _morv_special_log_gamma, -34.0, INF},
      {"log_gamma(-35)", _morv_special_log_gamma, -35.0, INF},
      {"log_gamma(-1e10)", _morv_special_log_gamma, -1e10, INF},
      {"log_gamma(+inf)", _morv_special_log_gamma, INF, INF},
      {"log_gamma(-inf)", _morv_special_log_gamma, -INF, INF},
      {"log_gamma(nan)", _morv_special_log_gamma, NaN, INF},
      {"log_gamma(3e305)", _morv_special_log_gamma, 3e305, INF},
      {"log_gamma(1)", _morv_special_log_gamma, 1.0, 0.0},
      {"log_gamma(2)", _morv_special_log_gamma, 2.0, 0.0},
      {"erf(0)", _morv_special_erf, 0.0, 0.0},
      {"erf(+inf)", _morv_special_erf, INF, 1.0},
      {"erf(-inf)", _morv_special_erf, -INF, -1.0},
      {"erfc(26.7)", _morv_special_erfc, 26.7, 0.0},
      {"erfc(-26.7)", _morv_special_erfc, -26.7, 2.0},
      {"erfc(1e10)", _morv_special_erfc, 1e10, 0.0},
      {"erfc(+inf)", _morv_special_erfc, INF, 0.0},
      {"erfc(-inf)", _morv_special_erfc, -INF, 2.0},
      {"normal_cdf(0)", _morv_special_normal_cdf, 0.0, 0.5},
      {"normal_cdf(-40)", _morv_special_normal_cdf, -40.0, 0.0},
      {"normal_cdf(40)", _morv_special_normal_cdf, 40.0, 1.0},
      {"normal_cdf(-inf)", _morv_special_normal_cdf, -INF, 0.0},
      {"normal_cdf(+inf)", _morv_special_normal_cdf, INF, 1.0},
      {"normal_quantile(0.5)", _morv_special_normal_quantile, 0.5, 0.0},
      {"normal_quantile(0)", _morv_special_normal_quantile, 0.0, -DBL_MAX},
      {"normal_quantile(-1)", _morv_special_normal_quantile, -1.0, -DBL_MAX},
      {"normal_quantile(-inf)", _morv_special_normal_quantile, -INF, -DBL_MAX},
      {"normal_quantile(1)", _morv_special_normal_quantile, 1.0, DBL_MAX},
      {"normal_quantile(2)", _morv_special_normal_quantile, 2.0, DBL_MAX},
      {"normal_quantile(+inf)", _morv_special_normal_quantile, INF, DBL_MAX},
      {"normal_quantile(nan)", _morv_special_normal_quantile, NaN, NaN},
      {"log1p(0)", _morv_special_log1p, 0.0, 0.0},
      {"log1p(1e-300)", _morv_special_log1p, 1e-300, 1e-300},
      {"log1p(-1)", _morv_special_log1p, -1.0, -INF},
      {"log1p(+inf)", _morv_special_log1p, INF, INF},
      {"log1p(-2)", _morv_special_log1p, -2.0, NaN},
  };
  for (const Exact1 &c : cases)
    expect_same(c.f(c.x), c.expected, c.what);
  // The table cannot see this, since -0.0 compares equal to 0.0. Gamma changes sign at each pole,
  // negative on (-1, 0) and positive on (-2, -1), so it is negative on (-201, -200) and the
  // underflow must keep that sign.
  EXPECT_TRUE(std::signbit(_morv_special_gamma(-200.5))) << "sign of Gamma on (-201, -200)";
}

TEST(SpecialDomain, IncompleteGammaFixedValues) {
  // A shape of 0 or below decides the result before x is looked at, so P(-1, nan) is 0, while NaN
  // with a valid shape stays NaN. For the underflow rows, P(1000, 1) has a prefactor of about
  // exp(-1 - log Gamma(1000)), near exp(-5906), whereas doubles end near exp(-745).
  const Exact2 cases[] = {
      {"P(2, 0)", _morv_special_gamma_p, 2.0, 0.0, 0.0},
      {"P(2, -1)", _morv_special_gamma_p, 2.0, -1.0, 0.0},
      {"P(0, 1)", _morv_special_gamma_p, 0.0, 1.0, 0.0},
      {"P(-1, 1)", _morv_special_gamma_p, -1.0, 1.0, 0.0},
      {"P(-1, nan)", _morv_special_gamma_p, -1.0, NaN, 0.0},
      {"Q(2, 0)", _morv_special_gamma_q, 2.0, 0.0, 1.0},
      {"Q(2, -1)", _morv_special_gamma_q, 2.0, -1.0, 1.0},
      {"Q(0, 1)", _morv_special_gamma_q, 0.0, 1.0, 1.0},
      {"Q(-1, 1)", _morv_special_gamma_q, -1.0, 1.0, 1.0},
      // prefactor below the smallest exponent: 0, and the complement 1
      {"P(1000, 1)", _morv_special_gamma_p, 1000.0, 1.0, 0.0},
      {"Q(1000, 1)", _morv_special_gamma_q, 1000.0, 1.0, 1.0},
      {"Q(100, 2005)", _morv_special_gamma_q, 100.0, 2005.0, 0.0},
      {"P(100, 2005)", _morv_special_gamma_p, 100.0, 2005.0, 1.0},
      // limits at infinity; NaN stays NaN
      {"P(3, +inf)", _morv_special_gamma_p, 3.0, INF, 1.0},
      {"Q(3, +inf)", _morv_special_gamma_q, 3.0, INF, 0.0},
      {"P(+inf, 3)", _morv_special_gamma_p, INF, 3.0, 0.0},
      {"Q(+inf, 3)", _morv_special_gamma_q, INF, 3.0, 1.0},
      {"P(nan, 3)", _morv_special_gamma_p, NaN, 3.0, NaN},
      {"Q(3, nan)", _morv_special_gamma_q, 3.0, NaN, NaN},
      {"Q(+inf, +inf)", _morv_special_gamma_q, INF, INF, NaN},
      // rounding of the prefactor must not push a probability above 1
      {"P(1e-300, 1e-300)", _morv_special_gamma_p, 1e-300, 1e-300, 1.0},
      {"Q(1e-300, 1e-300)", _morv_special_gamma_q, 1e-300, 1e-300, 0.0},
      // a + 1 == a: the series cannot progress, no result rather than a hang
      {"P(1e17, 1e17)", _morv_special_gamma_p, 1e17, 1e17, NaN},
  };
  for (const Exact2 &c : cases)
    expect_same(c.f(c.a, c.x), c.expected, c.what);
}

TEST(SpecialDomain, IncompleteGammaComplements) {
  // each one uses its own expansion only where it converges fast and the other
  // as 1 - it elsewhere: the two always add up to 1
  const double shapes[] = {1e-3, 0.3, 1.0, 4.5, 20.0, 250.0, 5e4};
  // Ratios of x to a, chosen on both sides of 1 so that each shape is tested below, at and above x
  // = a. The added 0.01 keeps x off 0 for the smallest shapes; a = 20 with ratio 0.9 gives x =
  // 18.01.
  const double ratios[] = {1e-3, 0.2, 0.9, 1.0, 1.1, 3.0, 30.0};
  for (double a : shapes)
    for (double r : ratios) {
      const double x = a * r + 0.01;
      const double p = _morv_special_gamma_p(a, x), q = _morv_special_gamma_q(a, x);
      // Less than two steps of 2.2e-16, the spacing of doubles just above 1, so there is room for
      // rounding only.
      EXPECT_NEAR(p + q, 1.0, 4e-16) << "a=" << a << " x=" << x;
      // Checked apart from the sum, which would still be 1 if one value were slightly negative and
      // the other slightly above 1.
      EXPECT_GE(p, 0.0);
      EXPECT_GE(q, 0.0);
    }
}

TEST(SpecialDomain, IncompleteBetaFixedValues) {
  // An x outside [0, 1] gives 0 on both sides, so x = 1.5 does not yield 1 although x = 1 does. In
  // the row near 1 the complement is about 4 * (1e-10)^3 = 4e-30, far below 2^-53, and the result
  // must still stay one step under 1.
  struct Case {
    const char *what;
    double a, b, x, expected;
  } cases[] = {
      {"x = 0", 2.0, 3.0, 0.0, 0.0},
      {"x = 1", 2.0, 3.0, 1.0, 1.0},
      {"x < 0", 2.0, 3.0, -0.1, 0.0},
      {"x > 1", 2.0, 3.0, 1.5, 0.0},
      {"x = +inf", 2.0, 3.0, INF, 0.0},
      {"a = 0", 0.0, 3.0, 0.5, 0.0},
      {"a < 0", -1.0, 3.0, 0.5, 0.0},
      {"b = 0", 2.0, 0.0, 0.5, 0.0},
      {"b < 0", 2.0, -2.0, 0.5, 0.0},
      {"x nan", 2.0, 3.0, NaN, NaN},
      {"a nan", NaN, 3.0, 0.5, NaN},
      // swapped power series, complement below 2^-53: never 1
      {"swapped series near 1", 2.0, 3.0, 1.0 - 1e-10, ONE_MINUS_HALF_EPS},
      // swapped continued fraction, complement below 2^-53
      {"swapped fraction near 1", 500.0, 500.0, 0.9, ONE_MINUS_HALF_EPS},
      // result below the smallest exponent
      {"underflow", 1000.0, 1000.0, 0.01, 0.0},
      // I_x(1, 1) = x and I_x(a, 1) = x^a
      {"uniform", 1.0, 1.0, 0.375, 0.375},
      {"power", 2.0, 1.0, 0.5, 0.25},
  };
  for (const Case &c : cases)
    expect_same(_morv_special_beta_inc(c.a, c.b, c.x), c.expected, c.what);
  // tiny shapes: Gamma(a) Gamma(b) alone would overflow; I_(1/2)(a, a) = 1/2
  EXPECT_NEAR(_morv_special_beta_inc(1e-300, 1e-300, 0.5), 0.5, 2e-16);
}

TEST(SpecialDomain, IncompleteBetaSymmetry) {
  // I_x(a, b) + I_(1-x)(b, a) = 1 through every branch. With a + b above the
  // Stirling limit the prefactor is exp of a sum of log-gamma terms, whose
  // rounding sets the attainable accuracy.
  const double shapes[] = {0.05, 0.7, 1.0, 3.0, 12.0, 80.0, 400.0};
  const double xs[] = {0.001, 0.1, 0.3, 0.5, 0.75, 0.96};
  for (double a : shapes)
    for (double b : shapes)
      for (double x : xs) {
        const double s = _morv_special_beta_inc(a, b, x) + _morv_special_beta_inc(b, a, 1.0 - x);
        const double logterms =
            std::fabs(std::lgamma(a + b)) + std::fabs(std::lgamma(a)) + std::fabs(std::lgamma(b));
        // The tolerance grows with the log-gamma terms. For a = b = 1 they are all 0 and 1e-14
        // remains; for a = b = 400 they add up to about 8534, which gives about 7.6e-12.
        const double tol = 1e-14 + 4 * 2.220446049250313e-16 * logterms;
        EXPECT_NEAR(s, 1.0, tol) << "a=" << a << " b=" << b << " x=" << x;
      }
}

TEST(SpecialDomain, IncompleteBetaHugeShapes) {
  // I_(1/2)(a, a) = 1/2 exactly; the continued fraction needs rounds growing
  // like sqrt(a) here, and the log-gamma prefactor limits the accuracy
  for (double a : {1e4, 1e5, 1e6, 1e7, 1e8}) {
    // Three times log Gamma(a) serves as the size of the log-gamma terms. At a = 1e4 it allows an
    // error of about 2.2e-10, at a = 1e8 about 4.6e-6.
    const double tol = 1e-14 + 4 * 2.220446049250313e-16 * 3 * std::fabs(std::lgamma(a));
    EXPECT_NEAR(_morv_special_beta_inc(a, a, 0.5), 0.5, tol) << "a=" << a;
  }
}

TEST(SpecialDomain, NormalQuantileInvertsDistributionFunction) {
  // symmetric about 1/2, and the distribution function undoes it
  const double us[] = {1e-300, 1e-20, 1e-5, 0.01, 0.1353352832366127, 0.3, 0.5, 0.77, 0.95};
  for (double u : us) {
    const double x = _morv_special_normal_quantile(u);
    // The quotient makes this a relative check. A plain difference would say nothing for u =
    // 1e-300, where any tiny result would pass.
    EXPECT_NEAR(_morv_special_normal_cdf(x) / u, 1.0, 1e-12) << "u=" << u;
    // For smaller u the subtraction 1 - u loses digits of u: 1 - 1e-20 rounds to 1, whose quantile
    // is DBL_MAX and not the mirror image of x.
    if (u >= 0.01) {
      // The 1 in the tolerance matters at u = 0.5, where x is 0 and a purely relative bound would
      // shrink to nothing.
      EXPECT_NEAR(_morv_special_normal_quantile(1.0 - u), -x, 1e-14 * (1 + std::fabs(x)));
    }
  }
}
