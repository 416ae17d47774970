// Special generator of the zipf family: rejection from a Pareto-type hat
// (ZET).
#include <climits>
#include <cmath>

#include "distributions/dstdgen_int.h"
#include "methods/dstd_int.h"

#define RHO (gen->distr->data.discr.params[0])
#define TAU (gen->distr->data.discr.params[1])
#define C (DSTD_GEN(gen)->gen_param[0])
#define D (DSTD_GEN(gen)->gen_param[1])
/* lower end of u: 0, or for a small rho the u below which x would pass the
   largest int */
#define UMIN (DSTD_GEN(gen)->gen_param[2])

namespace {
// For a small rho most of the hat lies beyond the ints (for rho = 1e-6 all
// but 2e-5 of it) and nearly every trial would be rejected there: from this
// share on u is drawn from [UMIN, 1) instead, the same hat restricted to
// where candidates can be accepted.
constexpr double kRestrictFrom = 0.01;
} // namespace

extern "C" {

int _morv_stdgen_sample_zipf_zet(MORV_GEN *gen) {
  const double rho = RHO, tau = TAU, c = C, d = D, umin = UMIN;
  for (long trial = 0; trial < kDstdMaxTrials; ++trial) {
    double u = _morv_dstd_u(gen);
    if (umin > 0.0) u = umin + (1.0 - umin) * u;
    const double v = _morv_dstd_u(gen);
    const double x = (c + 0.5) * std::exp(-std::log(u) / rho) - c;
    // also rejects the NaN of u = 0 and the infinities of tiny u
    if (!(x > 0.5 && x < static_cast<double>(INT_MAX))) continue;
    const int k = static_cast<int>(x + 0.5);
    if ((rho + 1.0) * std::log((k + tau) / (c + x)) - d <= -std::log(v)) return k;
  }
  return _morv_dstd_no_progress(gen);
}

int _morv_stdgen_zipf_init(MORV_PAR *par, MORV_GEN *gen) {
  const int variant = _morv_dstd_variant(par, gen);
  if (variant != 0 && variant != 1) return _morv_dstd_unknown_variant(gen);
  if (gen == nullptr) return MORV_OK;
  DSTD_SET_SAMPLER(gen, _morv_stdgen_sample_zipf_zet, 0);
  _morv_dstd_gen_param(gen, 3);
  const double rho = RHO, tau = TAU;
  if (tau > rho) {
    C = tau - 0.5;
    D = 0.0;
  } else {
    C = rho - 0.5;
    D = (rho + 1.0) * std::log((tau + 1.0) / (rho + 1.0));
  }
  // x(u) = INT_MAX at u = ((c + 0.5)/(INT_MAX + c))^rho
  const double u_end = std::exp(rho * std::log((C + 0.5) / (INT_MAX + C)));
  UMIN = u_end >= kRestrictFrom ? u_end : 0.0;
  return MORV_OK;
}

} // extern "C"
