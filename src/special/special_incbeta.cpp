/* Regularised incomplete beta function: a power series where b x is small,
   otherwise one of two continued fractions after reflecting the arguments so
   that x lies below the mean a / (a + b). */
#include <algorithm>
#include <cmath>
#include <limits>

#include "special/special_const.h"
#include "special/special_int.h"

using namespace morv_special;

namespace {

/* Rounds of a continued fraction: 300 serve shapes up to about 10^4; near the
   mean the fraction needs a number of rounds growing like the square root of
   the shapes, so larger shapes get more (a fixed 300 gave I = 0.31 instead of
   0.5 for a = b = 1e8 at x = 1/2). */
int cf_rounds(double a, double b) {
  const double extra = 8.0 * std::sqrt(a + b);
  return 300 + static_cast<int>(std::min(extra, 1.0e7));
}

/* Shared body of the two continued fractions: k[0..7] are the start values,
   dk[0..7] their steps, xx the variable of the expansion. */
double beta_cf(double xx, double k1, double k2, double k3, double k4, double k5, double k6,
               double k7, double k8, double dk2, double dk6, int rounds) {
  constexpr double THRESH = 3.3306690738754696e-16; /* three times 2^-53 */
  double pkm2 = 0.0, qkm2 = 1.0, pkm1 = 1.0, qkm1 = 1.0;
  double ans = 1.0, r = 1.0;
  for (int n = 0; n < rounds; ++n) {
    double xk = -(xx * k1 * k2) / (k3 * k4);
    double pk = pkm1 + pkm2 * xk;
    double qk = qkm1 + qkm2 * xk;
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;

    xk = (xx * k5 * k6) / (k7 * k8);
    pk = pkm1 + pkm2 * xk;
    qk = qkm1 + qkm2 * xk;
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;

    if (qk != 0.0) r = pk / qk;
    double t;
    if (r != 0.0) {
      t = std::fabs((ans - r) / r);
      ans = r;
    } else {
      t = 1.0;
    }
    if (t < THRESH) break;

    k1 += 1.0;
    k2 += dk2;
    k3 += 2.0;
    k4 += 2.0;
    k5 += 1.0;
    k6 += dk6;
    k7 += 2.0;
    k8 += 2.0;

    if (std::fabs(qk) + std::fabs(pk) > BIG) {
      pkm2 *= BIGINV;
      pkm1 *= BIGINV;
      qkm2 *= BIGINV;
      qkm1 *= BIGINV;
    }
    if (std::fabs(qk) < BIGINV || std::fabs(pk) < BIGINV) {
      pkm2 *= BIG;
      pkm1 *= BIG;
      qkm2 *= BIG;
      qkm1 *= BIG;
    }
  }
  return ans;
}

/* Gamma(a + b) / (Gamma(a) Gamma(b)) for a + b below the Stirling limit,
   divided in turn: the product in the denominator overflows for tiny shapes */
double inverse_beta(double a, double b) {
  return _morv_special_gamma(a + b) / _morv_special_gamma(a) / _morv_special_gamma(b);
}

/* 1 - t for the reflected arguments, kept strictly below 1 */
double reflected(double t) { return (t <= MACHEP) ? 1.0 - MACHEP : 1.0 - t; }

} // namespace

double _morv_special_beta_cf1(double a, double b, double x) {
  return beta_cf(x, a, a + b, a, a + 1.0, 1.0, b - 1.0, a + 1.0, a + 2.0, 1.0, -1.0,
                 cf_rounds(a, b));
}

double _morv_special_beta_cf2(double a, double b, double x) {
  const double z = x / (1.0 - x);
  return beta_cf(z, a, b - 1.0, a, a + 1.0, 1.0, a + b, a + 1.0, a + 2.0, -1.0, 1.0,
                 cf_rounds(a, b));
}

double _morv_special_beta_series(double a, double b, double x) {
  const double ai = 1.0 / a;
  double u = (1.0 - b) * x;
  double v = u / (a + 1.0);
  const double t1 = v;
  double t = u;
  double n = 2.0;
  double s = 0.0;
  const double z = MACHEP * ai;
  while (std::fabs(v) > z) {
    u = (n - b) * x / n;
    t *= u;
    v = t / (a + n);
    s += v;
    n += 1.0;
  }
  s += t1;
  s += ai;

  u = a * std::log(x);
  if (a + b < MAXSTIR && std::fabs(u) < MAXLOG) {
    s = s * inverse_beta(a, b) * std::pow(x, a);
  } else {
    t = _morv_special_log_gamma(a + b) - _morv_special_log_gamma(a) - _morv_special_log_gamma(b) +
        u + std::log(s);
    s = (t < MINLOG) ? 0.0 : std::exp(t);
  }
  return s;
}

double _morv_special_beta_inc(double a, double b, double x) {
  if (a <= 0.0 || b <= 0.0) return 0.0;
  if (x <= 0.0 || x >= 1.0) return (x == 1.0) ? 1.0 : 0.0;
  if (std::isnan(a) || std::isnan(b) || std::isnan(x))
    return std::numeric_limits<double>::quiet_NaN();

  if (b * x <= 1.0 && x <= 0.95) return _morv_special_beta_series(a, b, x);

  double w = 1.0 - x;
  double xc;
  bool swapped = false;
  if (x > a / (a + b)) {
    swapped = true;
    const double tmp = a;
    a = b;
    b = tmp;
    xc = x;
    x = w;
    if (b * x <= 1.0 && x <= 0.95) return reflected(_morv_special_beta_series(a, b, x));
  } else {
    xc = w;
  }

  const double y0 = x * (a + b - 2.0) - (a - 1.0);
  if (y0 < 0.0)
    w = _morv_special_beta_cf1(a, b, x);
  else
    w = _morv_special_beta_cf2(a, b, x) / xc;

  double y = a * std::log(x);
  double t = b * std::log(xc);
  if (a + b < MAXSTIR && std::fabs(y) < MAXLOG && std::fabs(t) < MAXLOG) {
    t = std::pow(xc, b);
    t *= std::pow(x, a);
    t /= a;
    t *= w;
    t *= inverse_beta(a, b);
  } else {
    y += t + _morv_special_log_gamma(a + b) - _morv_special_log_gamma(a) -
         _morv_special_log_gamma(b);
    y += std::log(w / a);
    t = (y < MINLOG) ? 0.0 : std::exp(y);
  }

  return swapped ? reflected(t) : t;
}
