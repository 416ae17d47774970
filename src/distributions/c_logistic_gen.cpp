// Special generator of the logistic family: inversion, alpha + beta (-log(1/U - 1)).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  const double x = -std::log(1.0 / U - 1.0);
  return INV_DISTR.n_params > 0 ? INV_PARAM(0) + INV_PARAM(1) * x : x;
}
} // namespace

MORV_INVERSION_GENERATOR(logistic, inverse)
