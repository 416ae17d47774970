// Special generator of the extremeI family: inversion, zeta + theta (-log(-log U)).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  const double x = -std::log(-std::log(U));
  return INV_DISTR.n_params > 0 ? INV_PARAM(0) + INV_PARAM(1) * x : x;
}
} // namespace

MORV_INVERSION_GENERATOR(extremeI, inverse)
