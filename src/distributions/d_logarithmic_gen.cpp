// Special generator of the logarithmic family: Kemp's LS (chop-down search,
// theta < 0.97) and LK (theta >= 0.97).
#include <cmath>

#include "distributions/dstdgen_int.h"
#include "methods/dstd_int.h"

namespace {

constexpr double kLkFrom = 0.97;

#define THETA (gen->distr->data.discr.params[0])
#define T (DSTD_GEN(gen)->gen_param[0]) /* LS: P(1) = -theta / log(1 - theta) */
#define H (DSTD_GEN(gen)->gen_param[1]) /* LK: log(1 - theta) */

// The chop-down search. The probabilities from k on sum to at most
// q / (1 - theta); a remainder of u above that (an u at 1, or rounding) would
// never be reached: the search starts again with a new number instead.
int ls(MORV_GEN *gen) {
  const double theta = THETA, rest = 1.0 - theta;
  for (long trial = 0; trial < kDstdMaxTrials; ++trial) {
    double u = _morv_dstd_u(gen), q = T;
    int k = 1;
    while (q < u) {
      if (u * rest > q) break;
      ++k;
      u -= q;
      q *= theta * (k - 1) / k;
    }
    if (q >= u) return k;
  }
  return _morv_dstd_no_progress(gen);
}

// LK. r = 1 - exp(v h) and its logarithm through log1p, so that log u / log r
// keeps its sign and size when exp(v h) is tiny; a quotient beyond the ints
// gives the value that stands for the unbounded end.
int lk(MORV_GEN *gen) {
  for (long trial = 0; trial < kDstdMaxTrials; ++trial) {
    const double u = _morv_dstd_u(gen);
    if (u == 0.0) continue; // log u: draw again
    if (u > THETA) return 1;
    const double v = _morv_dstd_u(gen);
    const double e = std::exp(v * H);
    const double r = 1.0 - e;
    if (u <= r * r) return _morv_dstd_to_int(std::log(u) / std::log1p(-e) + 1.0);
    return u <= r ? 2 : 1;
  }
  return _morv_dstd_no_progress(gen);
}

} // namespace

extern "C" {

int _morv_stdgen_sample_logarithmic_lsk(MORV_GEN *gen) {
  return THETA < kLkFrom ? ls(gen) : lk(gen);
}

int _morv_stdgen_logarithmic_init(MORV_PAR *par, MORV_GEN *gen) {
  const int variant = _morv_dstd_variant(par, gen);
  if (variant != 0 && variant != 1) return _morv_dstd_unknown_variant(gen);
  if (gen == nullptr) return MORV_OK;
  DSTD_SET_SAMPLER(gen, _morv_stdgen_sample_logarithmic_lsk, 0);
  _morv_dstd_gen_param(gen, 2);
  const double theta = THETA;
  if (theta < kLkFrom)
    T = -theta / std::log1p(-theta);
  else
    H = std::log1p(-theta);
  return MORV_OK;
}

} // extern "C"
