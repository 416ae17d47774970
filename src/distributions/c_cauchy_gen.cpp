// Special generator of the cauchy family: inversion, theta + lambda tan(pi (U - 1/2)).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  const double x = std::tan(3.14159265358979323846 * (U - 0.5));
  return INV_DISTR.n_params > 0 ? INV_PARAM(0) + INV_PARAM(1) * x : x;
}
} // namespace

MORV_INVERSION_GENERATOR(cauchy, inverse)
