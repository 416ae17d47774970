// Floating-point comparison, finiteness tests and the arc-mean of two points.
#include <algorithm>
#include <cmath>

#include "utils/numerics_int.h"

extern "C" {

int _morv_fp_cmp(double a, double b, double eps) {
  if (a == b) return 0;
  // opposite infinities: the tolerance would be infinite too, so compare directly
  if (std::isinf(a) || std::isinf(b)) return (a < b) ? -1 : (a > b) ? 1 : 0;
  const double fmin = std::min(std::fabs(a), std::fabs(b));
  const double diff = a - b;
  if (diff > eps * fmin) return 1;
  if (diff < -eps * fmin) return -1;
  return 0;
}

int _morv_isfinite(double x) { return std::isfinite(x) ? 1 : 0; }

int _morv_isnan(double x) { return std::isnan(x) ? 1 : 0; }

int _morv_isinf(double x) {
  if (!std::isinf(x)) return 0;
  return (x > 0) ? 1 : -1;
}

double _morv_arcmean(double x0, double x1) {
  constexpr double half_pi = 1.5707963267948966;
  const double a = std::min(x0, x1);
  const double b = std::max(x0, x1);
  // far from the origin the arctangent is too flat: use the harmonic mean
  if (b < -1000. || a > 1000.) return 2. / (1. / a + 1. / b);
  const double A = (a <= -INFINITY) ? -half_pi : std::atan(a);
  const double B = (b >= INFINITY) ? half_pi : std::atan(b);
  return std::tan((A + B) / 2.);
}

} // extern "C"
