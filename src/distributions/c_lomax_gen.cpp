// Special generator of the lomax family: inversion, C ((1 - U)^(-1/a) - 1).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  return INV_PARAM(1) * std::expm1(-std::log1p(-U) / INV_PARAM(0));
}
} // namespace

MORV_INVERSION_GENERATOR(lomax, inverse)
