// Special generator of the geometric family: inversion,
// k = integer part of log u / log(1 - p).
#include <cmath>

#include "distributions/dstdgen_int.h"
#include "methods/dstd_int.h"

#define LOG_Q (DSTD_GEN(gen)->gen_param[0]) /* log(1 - p) */

extern "C" {

int _morv_stdgen_sample_geometric_inv(MORV_GEN *gen) {
  for (long trial = 0; trial < kDstdMaxTrials; ++trial) {
    const double u = _morv_dstd_u(gen);
    if (u == 0.0) continue; // the unbounded end: draw again
    // the quotient may pass the largest int (about 80 % of the variates for
    // p = 1e-10): those stand for the unbounded end
    return _morv_dstd_to_int(std::log(u) / LOG_Q);
  }
  return _morv_dstd_no_progress(gen);
}

int _morv_stdgen_geometric_init(MORV_PAR *par, MORV_GEN *gen) {
  const int variant = _morv_dstd_variant(par, gen);
  if (variant != 0 && variant != -1) return _morv_dstd_unknown_variant(gen);
  if (gen == nullptr) return MORV_OK;
  DSTD_SET_SAMPLER(gen, _morv_stdgen_sample_geometric_inv, 1);
  _morv_dstd_gen_param(gen, 1);
  LOG_Q = std::log1p(-gen->distr->data.discr.params[0]);
  return MORV_OK;
}

} // extern "C"
