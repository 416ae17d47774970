// Special generator of the extremeII family: inversion, zeta + theta (-log U)^(-1/k).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  const double x = std::exp(-std::log(-std::log(U)) / INV_PARAM(0));
  return INV_DISTR.n_params == 3 ? INV_PARAM(1) + INV_PARAM(2) * x : x;
}
} // namespace

MORV_INVERSION_GENERATOR(extremeII, inverse)
