// Special generator of the chi family: ratio-of-uniforms (nu >= 1).
#include <cmath>

#include "distributions/stdgen_int.h"
#include "methods/cstd_int.h"

namespace {

// Draws chi variates by rejection: a ratio of two uniforms proposes an offset z from the mode b,
// and b + z is returned once accepted. setup must run first and again whenever nu changes, because
// chru reads its constants from the generator's parameter array. Initialization passes on the
// condition nu >= 1, without which b would be the root of a negative number.
#define NU gen->distr->data.cont.params[0]
#define GP CSTD_GEN(gen)->gen_param

enum { B, VM, VP, VD };

int setup(MORV_GEN *gen) {
  double *g = _morv_cstd_gen_param(gen, 4);
  // chru uses no constants for nu = 1, but it still loads g[B], so the array is requested before
  // this return.
  if (NU == 1.0) return MORV_OK;
  const double b = std::sqrt(NU - 1.0);
  double vm = -0.6065306597 * (1.0 - 0.25 / (b * b + 1.0));
  // A v below -b gives z < -b for any u up to 1, which chru rejects, so that strip is cut off.
  if (vm < -b) vm = -b;
  const double vp = (b + 0.7071067812) * 0.6065306597 / (b + 0.5);
  g[B] = b;
  g[VM] = vm;
  g[VP] = vp;
  g[VD] = vp - vm;
  return MORV_OK;
}

double chru(MORV_GEN *gen) {
  const double *g = GP;
  const bool one = NU == 1.0;
  const double b = g[B];
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double u = _morv_cstd_u(gen);
    const double v = _morv_cstd_u(gen);
    if (u <= 0.0) continue; // no finite point
    if (one) {
      const double z = 0.857763884960707 * v / u;
      const double s = z * z;
      if (u < 0.3894003915 * (2.5 - s)) return z;
      if (s > 1.036961043 / u + 1.4) continue;
      if (2.0 * std::log(u) < -0.5 * s) return z;
      continue;
    }
    const double z = (v * g[VD] + g[VM]) / u;
    if (z < -b) continue;
    const double s = z * z;
    double r = 2.5 - s;
    if (z < 0.0) r += z * s / (3.0 * (z + b));
    if (u < 0.3894003915 * r) return b + z;
    if (s > 1.036961043 / u + 1.4) continue;
    // The left side is the log of the density at b + z relative to the mode. The two tests before
    // it settle many points without a logarithm.
    if (b * b * std::log1p(z / b) - 0.5 * s - z * b > 2.0 * std::log(u)) return b + z;
  }
  return _morv_cstd_no_progress(gen);
}

} // namespace

extern "C" {

double _morv_stdgen_sample_chi_chru(MORV_GEN *gen) { return _morv_cstd_finite(gen, chru(gen)); }

int _morv_stdgen_chi_init(MORV_PAR *par, MORV_GEN *gen) {
  const int ok = _morv_cstd_distr(par, gen)->data.cont.params[0] >= 1.0;
  return CSTD_SINGLE_INIT(par, gen, ok, _morv_stdgen_sample_chi_chru, setup);
}

} // extern "C"
