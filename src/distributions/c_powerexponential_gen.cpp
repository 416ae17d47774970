// Special generator of the power-exponential family: rejection from a hat
// that is uniform near 0 and exponential in the tails (tau >= 1).
#include <cmath>

#include "distributions/stdgen_int.h"
#include "methods/cstd_int.h"

namespace {

#define TAU gen->distr->data.cont.params[0]
#define GP CSTD_GEN(gen)->gen_param

int setup(MORV_GEN *gen) {
  double *g = _morv_cstd_gen_param(gen, 2);
  g[0] = 1.0 / TAU;
  g[1] = 1.0 - g[0];
  return MORV_OK;
}

double epd(MORV_GEN *gen) {
  const double tau = TAU, s = GP[0], sm = GP[1];
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double y = 2.0 * _morv_cstd_u(gen) - 1.0;
    double x = std::fabs(y);
    double V = _morv_cstd_u(gen);
    if (x > sm) {
      const double w = tau * (1.0 - x);
      if (w <= 0.0) continue; // the point at infinity
      x = sm - s * std::log(w);
      V *= w;
    }
    if (std::log(V) <= -std::pow(x, tau)) return y > 0.0 ? -x : x;
  }
  return _morv_cstd_no_progress(gen);
}

} // namespace

extern "C" {

double _morv_stdgen_sample_powerexponential_epd(MORV_GEN *gen) {
  return _morv_cstd_finite(gen, epd(gen));
}

int _morv_stdgen_powerexponential_init(MORV_PAR *par, MORV_GEN *gen) {
  const int ok = _morv_cstd_distr(par, gen)->data.cont.params[0] >= 1.0;
  return CSTD_SINGLE_INIT(par, gen, ok, _morv_stdgen_sample_powerexponential_epd, setup);
}

} // extern "C"
