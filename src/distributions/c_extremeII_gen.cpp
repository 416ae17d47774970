// Special generator of the extremeII family: inversion, zeta + theta (-log U)^(-1/k).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  const double x = std::exp(-std::log(-std::log(U)) / INV_PARAM(0));
  return INV_DISTR.n_params == 3 ? INV_PARAM(1) + INV_PARAM(2) * x : x;
}
} // namespace

extern "C" double _morv_stdgen_sample_extremeII_inv(MORV_GEN *gen) {
  return inversion_sample<inverse>(gen);
}

// A shape k so small that the law lies mostly below the smallest or above
// the largest double (F(DBL_MIN) and F(DBL_MAX) of the standard law almost
// equal) is refused.
extern "C" int _morv_stdgen_extremeII_init(MORV_PAR *par, MORV_GEN *gen) {
  const double k = _morv_cstd_distr(par, gen)->data.cont.params[0];
  const double inside = std::exp(-std::exp(-k * 709.78)) - std::exp(-std::exp(k * 708.39));
  if (!(inside >= 0.99)) return _morv_cstd_condition_failed();
  return inversion_init(par, gen, _morv_stdgen_sample_extremeII_inv,
                        "_morv_stdgen_sample_extremeII_inv", inversion_array<inverse>);
}
