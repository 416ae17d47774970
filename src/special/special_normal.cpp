/* Standard normal distribution function through erf and erfc, and its
   inverse: a rational approximation in the centre and rational
   approximations in sqrt(-2 log u) in the tails. */
#include <cmath>
#include <limits>

#include "special/special_const.h"
#include "special/special_int.h"

using namespace morv_special;

namespace {

// Serves both as the factor that turns x into the argument of erf and as the branch limit in the
// distribution function, where |xs| < SQRTH means |x| < 1.
constexpr double SQRTH = 0.7071067811865476; /* sqrt(1/2) */
constexpr double EXPM2 = 0.1353352832366127; /* exp(-2) */

// The evaluation degree is passed by hand: 4 for these five coefficients, but 8 for the eight of
// Q0, whose leading 1 is implied. Changing a table's length means changing that argument too.
constexpr double P0[] = {
    -5.99633501014107895267E1, 9.80010754185999661536E1,  -5.66762857469070293439E1,
    1.39312609387279679503E1,  -1.23916583867381258016E0,
};
/* leading coefficient 1 not stored */
constexpr double Q0[] = {
    1.95448858338141759834E0,  4.67627912898881538453E0,  8.63602421390890590575E1,
    -2.25462687854119370527E2, 2.00260212380060660359E2,  -8.20372256168333339912E1,
    1.59056225126211695515E1,  -1.18331621121330003142E0,
};
/* tail for sqrt(-2 log u) between 2 and 8 */
constexpr double P1[] = {
    4.05544892305962419923E0,   3.15251094599893866154E1,   5.71628192246421288162E1,
    4.40805073893200834700E1,   1.46849561928858024014E1,   2.18663306850790267539E0,
    -1.40256079171354495875E-1, -3.50424626827848203418E-2, -8.57456785154685413611E-4,
};
/* leading coefficient 1 not stored */
constexpr double Q1[] = {
    1.57799883256466749731E1,   4.53907635128879210584E1,   4.13172038254672030440E1,
    1.50425385692907503408E1,   2.50464946208309415979E0,   -1.42182922854787788574E-1,
    -3.80806407691578277194E-2, -9.33259480895457427372E-4,
};
/* tail for sqrt(-2 log u) from 8 on */
constexpr double P2[] = {
    3.23774891776946035970E0,  6.91522889068984211695E0,  3.93881025292474443415E0,
    1.33303460815807542389E0,  2.01485389549179081538E-1, 1.23716634817820021358E-2,
    3.01581553508235416007E-4, 2.65806974686737550832E-6, 6.23974539184983293730E-9,
};
/* leading coefficient 1 not stored */
constexpr double Q2[] = {
    6.02427039364742014255E0,  3.67983563856160859403E0,  1.37702099489081330271E0,
    2.16236993594496635890E-1, 1.34204006088543189037E-2, 3.28014464682127739104E-4,
    2.89247864745380683936E-6, 6.79019408009981274425E-9,
};

} // namespace

double _morv_special_normal_cdf(double x) {
  const double xs = x * SQRTH;
  // Near the centre erf is used directly. Further out 0.5 + 0.5 erf would cancel for negative x,
  // so the small tail comes from erfc instead.
  if (std::fabs(xs) < SQRTH) return 0.5 + 0.5 * _morv_special_erf(xs);
  const double y = 0.5 * _morv_special_erfc(std::fabs(xs));
  // y is the tail beyond |x|: about 0.02275 for x = -2, and 1 - y = 0.97725 for x = 2.
  return (xs > 0.0) ? 1.0 - y : y;
}

double _morv_special_normal_quantile(double u) {
  // The two end tests keep log(0) out of the tail branch; a NaN passes both and comes out as NaN.
  if (u <= 0.0) return -std::numeric_limits<double>::max();
  if (u >= 1.0) return std::numeric_limits<double>::max();

  double y = u;
  bool negative = true;
  // Folds the upper tail onto the lower one, so u = 0.975 continues as y = 0.025 with a positive
  // result.
  if (y > 0.8646647167633873) { /* 1 - exp(-2) */
    y = 1.0 - y;
    negative = false;
  }

  // Folded values lie at or below this limit, so the centre needs no sign change; u = 0.5 gives
  // exactly 0.
  if (y > EXPM2) {
    y -= 0.5;
    const double y2 = y * y;
    const double x =
        y + y * (y2 * _morv_special_polyval(y2, P0, 4) / _morv_special_polyval1(y2, Q0, 8));
    return x * SQRT2PI;
  }

  // Here y <= exp(-2), hence x >= 2 and z <= 1/2, which keeps the divisions by x harmless.
  const double x = std::sqrt(-2.0 * std::log(y));
  const double x0 = x - std::log(x) / x;
  const double z = 1.0 / x;
  double x1;
  // x = 8 corresponds to y = exp(-32), about 1.3e-14.
  if (x < 8.0)
    x1 = z * _morv_special_polyval(z, P1, 8) / _morv_special_polyval1(z, Q1, 8);
  else
    x1 = z * _morv_special_polyval(z, P2, 8) / _morv_special_polyval1(z, Q2, 8);
  // For y = 0.025, x is about 2.716, x0 about 2.348 and r about 1.960; u = 0.025 therefore returns
  // -1.960.
  const double r = x0 - x1;
  return negative ? -r : r;
}
