/* Gamma function and the logarithm of its absolute value: rational
   approximations on [2, 3) after argument reduction, the Stirling formula for
   large arguments and the reflection formula for large negative ones. */
#include <algorithm>
#include <cmath>
#include <limits>

#include "special/special_const.h"
#include "special/special_int.h"

using namespace morv_special;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

constexpr double P[] = {
    1.60119522476751861407E-4, 1.19135147006586384913E-3, 1.04213797561761569935E-2,
    4.76367800457137231464E-2, 2.07448227648435975150E-1, 4.94214826801497100753E-1,
    9.99999999999999996796E-1,
};
constexpr double Q[] = {
    -2.31581873324120129819E-5, 5.39605580493303397842E-4, -4.45641913851797240494E-3,
    1.18139785222060435552E-2,  3.58236398605498653373E-2, -2.34591795718243348568E-1,
    7.14304917030273074085E-2,  1.00000000000000000320E0,
};
constexpr double STIR[] = {
    7.87311395793093628397E-4, -2.29549961613378126380E-4, -2.68132617805781232825E-3,
    3.47222221605458667310E-3, 8.33333333333482257126E-2,
};

constexpr double A[] = {
    8.11614167470508450300E-4,  -5.95061904284301438324E-4, 7.93650340457716943945E-4,
    -2.77777777730099687205E-3, 8.33333333333331927722E-2,
};
constexpr double B[] = {
    -1.37825152569120859100E3, -3.88016315134637840924E4, -3.31612992738871184744E5,
    -1.16237097492762307383E6, -1.72173700820839662146E6, -8.53555664245765465627E5,
};
/* leading coefficient 1 not stored */
constexpr double C[] = {
    -3.51815701436523470549E2, -1.70642106651881159223E4, -2.20528590553854454839E5,
    -1.13933444367982507207E6, -2.53252307177582951285E6, -2.01889141433532773231E6,
};

/* p and q equal within one machine epsilon, relative to the smaller magnitude */
bool same_value(double p, double q) {
  const double tol = DBL_EPS * std::min(std::fabs(p), std::fabs(q));
  const double d = p - q;
  return !(d > tol) && !(d < -tol);
}

} // namespace

double _morv_special_gamma_stirling(double x) {
  double w = 1.0 / x;
  w = 1.0 + w * _morv_special_polyval(w, STIR, 4);
  double y = std::exp(x);
  /* Gamma overflows long before exp(x) does; without this the split power
     below would give infinity / infinity */
  if (std::isinf(y)) return INF;
  if (x > MAXSTIR) {
    const double v = std::pow(x, 0.5 * x - 0.25);
    y = v * (v / y);
  } else {
    y = std::pow(x, x - 0.5) / y;
  }
  return SQRT2PI * y * w;
}

double _morv_special_gamma(double x) {
  if (!std::isfinite(x)) return x;

  double q = std::fabs(x);
  if (q > 33.0) {
    if (x >= 0.0) return _morv_special_gamma_stirling(x);
    const double p = std::floor(q);
    if (same_value(p, q)) return INF;
    const double sign = (std::fmod(p, 2.0) != 0.0) ? 1.0 : -1.0;
    double z = q - p;
    if (z > 0.5) z = q - (p + 1.0);
    z = q * std::sin(PI * z);
    if (z == 0.0) return sign * INF;
    return sign * PI / (std::fabs(z) * _morv_special_gamma_stirling(q));
  }

  /* reduce the argument into [2, 3) */
  double z = 1.0;
  while (x >= 3.0) {
    x -= 1.0;
    z *= x;
  }
  while (x < 0.0) {
    if (x > -1.0e-9) goto small;
    z /= x;
    x += 1.0;
  }
  while (x < 2.0) {
    if (x < 1.0e-9) goto small;
    z /= x;
    x += 1.0;
  }
  if (x == 2.0) return z;
  x -= 2.0;
  return z * _morv_special_polyval(x, P, 6) / _morv_special_polyval(x, Q, 7);

small:
  if (x == 0.0) return INF;
  return z / ((1.0 + EULER * x) * x);
}

double _morv_special_log_gamma(double x) {
  if (!std::isfinite(x)) return INF;

  if (x < -34.0) {
    /* reflection formula */
    const double q = -x;
    const double w = _morv_special_log_gamma(q);
    const double p = std::floor(q);
    if (same_value(p, q)) return INF;
    double z = q - p;
    if (z > 0.5) z = (p + 1.0) - q;
    z = q * std::sin(PI * z);
    if (z == 0.0) return INF;
    return LOGPI - std::log(z) - w;
  }

  if (x < 13.0) {
    double z = 1.0, p = 0.0, u = x;
    while (u >= 3.0) {
      p -= 1.0;
      u = x + p;
      z *= u;
    }
    while (u < 2.0) {
      if (u == 0.0) return INF;
      z /= u;
      p += 1.0;
      u = x + p;
    }
    z = std::fabs(z);
    if (u == 2.0) return std::log(z);
    x = x + p - 2.0;
    return std::log(z) + x * _morv_special_polyval(x, B, 5) / _morv_special_polyval1(x, C, 6);
  }

  if (x > MAXLGAM) return INF;

  const double q = (x - 0.5) * std::log(x) - x + LOGSQRT2PI;
  if (x > 1.0e8) return q;
  const double p = 1.0 / (x * x);
  if (x >= 1000.0)
    return q + ((0.0007936507936507937 * p - 0.002777777777777778) * p + 0.08333333333333333) / x;
  return q + _morv_special_polyval(p, A, 4) / x;
}

double _morv_special_stirling_error(double x) {
  if (!(x > 0.0) || !std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  /* below the series is not accurate enough; the subtraction loses little
     there (an absolute error of a few 1e-15), as all terms are of moderate
     size */
  if (x < 10.0) return _morv_special_log_gamma(x) - (x - 0.5) * std::log(x) + x - LOGSQRT2PI;
  /* asymptotic series B_2k / (2k (2k - 1) x^(2k - 1)), k = 1..8; the next
     term is below 2e-18 at x = 10 */
  constexpr double S[] = {1. / 12.,   -1. / 360.,      1. / 1260., -1. / 1680.,
                          1. / 1188., -691. / 360360., 1. / 156.,  -3617. / 122400.};
  const double w = 1.0 / (x * x);
  double sum = 0.0;
  for (int k = 7; k >= 0; --k)
    sum = sum * w + S[k];
  return sum / x;
}

double _morv_special_deviance(double k, double m, double k_minus_m) {
  if (!(m > 0.0)) return INF;
  /* halves, so that k + m cannot overflow */
  const double hk = 0.5 * k, hm = 0.5 * m;
  if (std::fabs(k_minus_m) < 0.2 * (hk + hm)) {
    /* with v = (k - m)/(k + m): log(k/m) = 2 atanh v, so the deviance is
       (k - m) v + 2 k (v^3/3 + v^5/5 + ...), |v| < 0.1 */
    const double v = 0.5 * k_minus_m / (hk + hm), v2 = v * v;
    double sum = k_minus_m * v;
    double term = 2.0 * k * v;
    for (int j = 1; j < 100; ++j) {
      term *= v2;
      const double next = sum + term / (2 * j + 1);
      if (next == sum) break;
      sum = next;
    }
    return sum;
  }
  const double r = k / m;
  const double log_r = (std::isfinite(r) && r > 0.0) ? std::log(r) : std::log(k) - std::log(m);
  return k * log_r - k_minus_m;
}
