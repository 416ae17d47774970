/* Regularised incomplete gamma functions: the power series for P where x is
   small or below a, the continued fraction for Q elsewhere; each one calls the
   other outside its own region so that every evaluation converges fast. */
#include <algorithm>
#include <cmath>
#include <limits>

#include "special/special_const.h"
#include "special/special_int.h"

using namespace morv_special;

namespace {

/* The series needs about 9 sqrt(a) terms near x = a. For shapes so large
   that an expansion would need more rounds than this (and for a >= 2^53,
   where a + 1 == a and the series never ends) there is no usable result: the
   prefactor has lost most of its digits long before. */
constexpr long MAXROUNDS = 10000000;
constexpr double NOT_CONVERGED = std::numeric_limits<double>::quiet_NaN();

/* x^a e^-x / Gamma(a), or 0 where it underflows */
double gamma_prefactor(double a, double x) {
  const double ax = a * std::log(x) - x - _morv_special_log_gamma(a);
  if (ax < -MAXLOG) return 0.0;
  return std::exp(ax);
}

/* For a > 0 and x > 0: NaN stays NaN and infinite arguments have their
   limits (an infinite x would otherwise never end the continued fraction).
   Returns true and sets *p_lower to P(a, x) when the case is settled. */
bool nonfinite_case(double a, double x, double *p_lower) {
  if (std::isnan(a) || std::isnan(x)) {
    *p_lower = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (std::isinf(x)) {
    *p_lower = std::isinf(a) ? std::numeric_limits<double>::quiet_NaN() : 1.0;
    return true;
  }
  if (std::isinf(a)) {
    *p_lower = 0.0;
    return true;
  }
  return false;
}

} // namespace

double _morv_special_gamma_p(double a, double x) {
  if (x <= 0.0 || a <= 0.0) return 0.0;
  double lower;
  if (nonfinite_case(a, x, &lower)) return lower;
  if (x > 1.0 && x > a) return 1.0 - _morv_special_gamma_q(a, x);

  const double ax = gamma_prefactor(a, x);
  if (ax == 0.0) return 0.0;

  double r = a, c = 1.0, s = 1.0;
  long rounds = 0;
  do {
    if (++rounds > MAXROUNDS) return NOT_CONVERGED;
    r += 1.0;
    c *= x / r;
    s += c;
  } while (c / s > MACHEP);
  /* rounding of the prefactor can push tiny shapes just above 1 */
  return std::min(s * ax / a, 1.0);
}

double _morv_special_gamma_q(double a, double x) {
  if (x <= 0.0 || a <= 0.0) return 1.0;
  double lower;
  if (nonfinite_case(a, x, &lower)) return 1.0 - lower;
  if (x < 1.0 || x < a) return 1.0 - _morv_special_gamma_p(a, x);

  const double ax = gamma_prefactor(a, x);
  if (ax == 0.0) return 0.0;

  double y = 1.0 - a, z = x + y + 1.0, c = 0.0;
  double pkm2 = 1.0, qkm2 = x, pkm1 = x + 1.0, qkm1 = z * x;
  double ans = pkm1 / qkm1, t;
  long rounds = 0;
  do {
    if (++rounds > MAXROUNDS) return NOT_CONVERGED;
    c += 1.0;
    y += 1.0;
    z += 2.0;
    const double yc = y * c;
    const double pk = pkm1 * z - pkm2 * yc;
    const double qk = qkm1 * z - qkm2 * yc;
    if (qk != 0.0) {
      const double r = pk / qk;
      t = std::fabs((ans - r) / r);
      ans = r;
    } else {
      t = 1.0;
    }
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;
    if (std::fabs(pk) > BIG) {
      pkm2 *= BIGINV;
      pkm1 *= BIGINV;
      qkm2 *= BIGINV;
      qkm1 *= BIGINV;
    }
  } while (t > MACHEP); /* also ends on a NaN */
  return std::min(ans * ax, 1.0);
}
