// Special generator of the lomax family: inversion, C ((1 - U)^(-1/a) - 1).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  return INV_PARAM(1) * std::expm1(_morv_cstd_neg_log1m(U) / INV_PARAM(0));
}
} // namespace

extern "C" double _morv_stdgen_sample_lomax_inv(MORV_GEN *gen) {
  return inversion_sample<inverse>(gen);
}

// The density a C^a (x + C)^-(a+1) must be positive at its mode 0: a scale C
// whose power a C^a over- or underflows is refused.
extern "C" int _morv_stdgen_lomax_init(MORV_PAR *par, MORV_GEN *gen) {
  const MORV_DISTR *d = _morv_cstd_distr(par, gen);
  const double f = d->data.cont.pdf(0.0, d);
  if (!(f > 0.0 && f < INFINITY)) return _morv_cstd_condition_failed();
  return inversion_init(par, gen, _morv_stdgen_sample_lomax_inv, "_morv_stdgen_sample_lomax_inv",
                        inversion_array<inverse>);
}
