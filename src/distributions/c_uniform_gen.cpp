// Special generator of the uniform family: inversion, a + U (b - a).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  return INV_PARAM(0) + U * (INV_PARAM(1) - INV_PARAM(0));
}
} // namespace

MORV_INVERSION_GENERATOR(uniform, inverse)
