/* log(1 + x) with the rounding error of forming 1 + x corrected. */
#include <cmath>

#include "special/special_int.h"

double _morv_special_log1p(double x) {
  const double a = 1.0 + x;
  /* the correction is 0/0 at -1 and inf - inf at +infinity: log(a) is exact there */
  if (a == 0.0 || std::isinf(a)) return std::log(a);
  return std::log(a) - ((a - 1.0) - x) / a;
}
