/* The sampling loops shared by the binomial and hypergeometric generators:
   sequential inversion with a bound, and the ratio-of-uniforms trial with
   its tests on the log scale. */
#ifndef MORVEL_DSTDGEN_LOOPS_INT_H
#define MORVEL_DSTDGEN_LOOPS_INT_H

#include <cmath>

#include "methods/dstd_int.h"

namespace {

/* The bound of the sequential search below is the mean plus 10 standard
   deviations, but never below this: for means near 0 those 10 standard
   deviations do not reach 1, and a bound of 0 would never let a value other
   than 0 out (probability up to 1 % of the law). The searches run for means
   below about 5, where the mass beyond 40 is below 1e-22. */
constexpr double kChopDownMinBound = 40.0;

/* Sequential search from 0 with the probabilities f(0) = f0 and f(k) = f(k-1)
   ratio(k): a search that passes the bound b starts again with a new
   uniform number. -1 when no search ended inside the bound (after a report,
   the generator is switched off). */
template <class Ratio> inline int dstd_chop_down(MORV_GEN *gen, double f0, int b, Ratio ratio) {
  for (long trial = 0; trial < kDstdMaxTrials; ++trial) {
    double u = _morv_dstd_u(gen), f = f0;
    int k = 0;
    while (f < u) {
      if (++k > b) break;
      u -= f;
      f *= ratio(k);
    }
    if (k <= b) return k;
  }
  _morv_dstd_no_progress(gen);
  return -1;
}

/* The candidate of a ratio-of-uniforms trial: x = a + h (v - 1/2)/u, drawn
   from u and then v; false when it lies outside [0, b + 1), compared in
   double before the conversion (u near 0 gives any size, u = 0 even NaN). */
inline bool dstd_ru_candidate(MORV_GEN *gen, double a, double h, int b, double *u, int *k) {
  *u = _morv_dstd_u(gen);
  const double v = _morv_dstd_u(gen);
  const double x = a + h * (v - 0.5) / *u;
  if (!(x >= 0.0 && x < b + 1.0)) return false;
  *k = static_cast<int>(x);
  return true;
}

/* The acceptance test of a candidate k near the mode m by the product of the
   ratios f(i)/f(i-1) of the mass function between them. */
template <class Ratio> inline bool dstd_ru_product_accept(double u, int m, int k, Ratio ratio) {
  double f = 1.0;
  if (m < k) {
    for (int i = m + 1; i <= k; ++i)
      f *= ratio(i);
    return u * u <= f;
  }
  for (int i = k + 1; i <= m; ++i)
    f *= ratio(i);
  return u * u * f <= 1.0;
}

/* The acceptance test on the log scale of the ratio-of-uniforms generators,
   with its two squeezes of log u: lf is the log of the ratio of the mass
   function at the candidate to that at the mode. */
inline bool dstd_ru_log_accept(double u, double lf) {
  if (u * (4.0 - u) - 3.0 <= lf) return true;
  if (u * (u - lf) > 1.0) return false;
  return 2.0 * std::log(u) <= lf;
}

} // namespace

#endif
