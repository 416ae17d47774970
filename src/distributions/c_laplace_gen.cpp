// Special generator of the laplace family: inversion, theta + phi log(2U) or theta - phi log(2 -
// 2U).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  const double v = 2.0 * U;
  const double x = v <= 1.0 ? std::log(v) : -std::log(2.0 - v);
  return INV_PARAM(0) + INV_PARAM(1) * x;
}
} // namespace

MORV_INVERSION_GENERATOR(laplace, inverse)
