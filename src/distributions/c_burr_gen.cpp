// Special generator of the Burr family: inversion of the distribution
// function of each type (type XI has no closed-form inverse).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) { return INV_DISTR.invcdf(U, gen->distr); }

constexpr unsigned kTypeXI = MORV_DISTR_BURR_XI;
} // namespace

extern "C" double _morv_stdgen_sample_burr_inv(MORV_GEN *gen) {
  return inversion_sample<inverse>(gen);
}

extern "C" int _morv_stdgen_burr_init(MORV_PAR *par, MORV_GEN *gen) {
  if (_morv_cstd_distr(par, gen)->id == kTypeXI) return _morv_cstd_condition_failed();
  return inversion_init(par, gen, _morv_stdgen_sample_burr_inv, "_morv_stdgen_sample_burr_inv",
                        inversion_array<inverse>);
}
