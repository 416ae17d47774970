// The one-dimensional maximiser: bracketing search and Brent's method.
#include <cmath>
#include <limits>

#include "support/morvel_test.h"
#include "utils/numerics_int.h"

namespace {

// Serves both as an open interval end and as the value the maximiser returns when it finds no
// maximum.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Constant factors of the density are left out here and in the functions below, since they do not
// move the mode.
double normal5(double x, void *) { return std::exp(-0.5 * (x - 5.) * (x - 5.)); }
double normal0(double x, void *) { return std::exp(-0.5 * x * x); }
// gamma(3) density shape on (0, inf): mode 2
double gamma3(double x, void *) { return (x > 0.) ? x * x * std::exp(-x) : 0.; }
// beta(2, 100) shape on [0, 1]: mode 1/100, close to the left end
double beta_2_100(double x, void *) {
  // The derivative is (1 - x)^98 (1 - 100 x), which vanishes inside the interval at x = 0.01.
  return (x >= 0. && x <= 1.) ? x * std::pow(1. - x, 99.) : 0.;
}
// mirrored gamma(4) shape on (-inf, 0]: mode -3
double gamma4_left(double x, void *) { return (x < 0.) ? -x * x * x * std::exp(x) : 0.; }
// exponential density: mode at the left end 0
double expo(double x, void *) { return (x >= 0.) ? std::exp(-x) : 0.; }
// triangular density on [40, 42]: zero around the guess 0
double triangle41(double x, void *) { return std::max(0., 1. - std::fabs(x - 41.)); }
// a scale parameter through the data pointer
double scaled_normal(double x, void *data) {
  // The data pointer must refer to a double that lives as long as the search. Dividing by 1e6
  // gives a standard deviation of 1000, so with mu = -2500 the guess 0 lies 2.5 deviations from
  // the mode.
  const double mu = *static_cast<double *>(data);
  return std::exp(-0.5 * (x - mu) * (x - mu) / 1e6);
}
double zero(double, void *) { return 0.; }
// Grows without bound and overflows to infinity near x = 70978, so a search that follows it
// upwards has to end by itself.
double rising(double x, void *) { return std::exp(x / 100.); }
// Negative except at its maximum, which shows that _morv_brent_max does not need positive values
// as a density would give.
double parabola2(double x, void *) { return -(x - 2.) * (x - 2.); }

TEST(FindMax, ModesOfUnimodalDensities) {
  double mu = -2500.;
  // The guesses cover both sides of the mode, the interval ends, points outside the interval and
  // even infinity. In the triangle case the function is positive only between 40 and 42, so a
  // search from 0 first sees nothing but zeros and cannot tell by comparing values which way to
  // go.
  const struct {
    const char *name;
    MORV_FUNCT_GENERIC *f;
    void *data;
    double left, right, guess, mode;
  } cases[] = {
      {"normal(5) from 0", normal5, nullptr, -kInf, kInf, 0., 5.},
      {"normal(5) from infinity", normal5, nullptr, -kInf, kInf, kInf, 5.},
      {"normal(5) from the right", normal5, nullptr, -kInf, kInf, 50., 5.},
      {"normal(5) on [0, 10]", normal5, nullptr, 0., 10., 9., 5.},
      {"gamma(3) from 1", gamma3, nullptr, 0., kInf, 1., 2.},
      {"gamma(3) from the end", gamma3, nullptr, 0., kInf, 0., 2.},
      {"gamma(3) from the right", gamma3, nullptr, 0., kInf, 30., 2.},
      {"gamma(3) guess outside", gamma3, nullptr, 0., kInf, -5., 2.},
      {"beta(2,100)", beta_2_100, nullptr, 0., 1., 0.5, 0.01},
      {"beta(2,100) from the end", beta_2_100, nullptr, 0., 1., 0., 0.01},
      {"left half line from 0", gamma4_left, nullptr, -kInf, 0., 0., -3.},
      {"left half line from -1", gamma4_left, nullptr, -kInf, 0., -1., -3.},
      {"left half line from -40", gamma4_left, nullptr, -kInf, 0., -40., -3.},
      {"left half line guess outside", gamma4_left, nullptr, -kInf, 0., 7., -3.},
      {"triangle far from the guess", triangle41, nullptr, -kInf, kInf, 0., 41.},
      {"wide normal through data", scaled_normal, &mu, -kInf, kInf, 0., -2500.},
  };
  for (const auto &c : cases) {
    const double x = _morv_find_max(c.f, c.data, c.left, c.right, c.guess);
    // The tolerance is relative for modes beyond 1 in magnitude and absolute below: 2.5e-3 for
    // -2500 and 5e-6 for 5, but 1e-6 for 0.01.
    EXPECT_NEAR(x, c.mode, 1e-6 * std::max(1., std::fabs(c.mode))) << c.name;
  }
}

TEST(FindMax, NormalModeToTheRelativeTolerance) {
  const double x = _morv_find_max(normal5, nullptr, -kInf, kInf, 0.);
  // Ten times tighter than the table above: the error for the mode 5 must stay below 5e-7.
  EXPECT_LT(std::fabs(x - 5.) / 5., 1e-7) << x;
}

TEST(FindMax, ModeAtTheOriginAndAtAnEnd) {
  // absolute accuracy where the relative tolerance has nothing to hold on to
  EXPECT_NEAR(_morv_find_max(normal0, nullptr, -kInf, kInf, 0.), 0., 1e-6);
  EXPECT_NEAR(_morv_find_max(normal0, nullptr, -kInf, kInf, 3.), 0., 1e-6);
  // The density jumps from 0 to its largest value at the left end, so the maximum is not a point
  // with zero slope; the search has to close in on the end itself, from a near guess, a far guess
  // and on a bounded interval.
  EXPECT_NEAR(_morv_find_max(expo, nullptr, 0., kInf, 1.), 0., 1e-6);
  EXPECT_NEAR(_morv_find_max(expo, nullptr, 0., kInf, 20.), 0., 1e-6);
  EXPECT_NEAR(_morv_find_max(expo, nullptr, 0., 3., 1.), 0., 1e-6);
}

TEST(FindMax, NoMaximumGivesInfinity) {
  // A function that is zero throughout gives no bracket. The four calls cover the whole line, both
  // half lines and a bounded interval, and each must return infinity and not some arbitrary point.
  EXPECT_EQ(_morv_find_max(zero, nullptr, -kInf, kInf, 0.), kInf);
  EXPECT_EQ(_morv_find_max(zero, nullptr, 0., kInf, 3.), kInf);
  EXPECT_EQ(_morv_find_max(zero, nullptr, -kInf, 0., -3.), kInf);
  EXPECT_EQ(_morv_find_max(zero, nullptr, 0., 1., 0.5), kInf);
  // a function that keeps rising has no maximum: the search must stop
  EXPECT_EQ(_morv_find_max(rising, nullptr, -kInf, kInf, 0.), kInf);
}

class BrentMax : public morvtest::WithReports {};

TEST_F(BrentMax, FindsTheMaximumInTheBracket) {
  // The interior point c comes last, following the argument order of _morv_brent_max, although it
  // lies between a and b. The starting points range from near the maximum at 2 to almost on the
  // end of a wide interval.
  const struct {
    double a, b, c;
  } cases[] = {{0., 5., 1.}, {-10., 3., 2.5}, {1.9, 2.2, 2.}, {-1e3, 1e3, 999.}};
  for (const auto &c : cases)
    EXPECT_NEAR(_morv_brent_max(parabola2, nullptr, c.a, c.b, c.c, 1e-10), 2., 1e-6)
        << c.a << " " << c.c << " " << c.b;
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(BrentMax, InvalidBracketReportsCMAX) {
  // NaN belongs among the invalid points because each ordered comparison with it is false: a check
  // written as c <= a or c >= b would let it through, whereas one that asks for a < c and c < b
  // refuses it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double a, b, c, tol;
  } cases[] = {
      {0., 5., 6., 1e-8},                      // c beyond b
      {0., 5., -1., 1e-8},                     // c below a
      {0., 5., 0., 1e-8},                      // c on an end
      {0., 5., 5., 1e-8},  {5., 0., 2., 1e-8}, // b <= a
      {0., 5., 2., -1.},                       // negative tolerance
      {0., 5., nan, 1e-8},
  };
  for (const auto &c : cases) {
    // Cleared for each case, so that a size of 1 means one report from this call and not a sum
    // over the earlier ones.
    rec.clear();
    EXPECT_EQ(_morv_brent_max(parabola2, nullptr, c.a, c.b, c.c, c.tol), kInf);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().objid, "CMAX");
    EXPECT_EQ(rec.last().file, "src/utils/find_max");
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(rec.last().code, MORV_ERR_SHOULD_NOT_HAPPEN);
    EXPECT_EQ(rec.last().reason, "");
    EXPECT_EQ(morv_get_errno(), MORV_ERR_SHOULD_NOT_HAPPEN);
  }
}

} // namespace
