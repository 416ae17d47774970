// Special generator of the triangular family: inversion of the two ramps around H.
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  const double h = INV_PARAM(0);
  return U <= h ? std::sqrt(U * h) : 1.0 - std::sqrt((1.0 - U) * (1.0 - h));
}
} // namespace

MORV_INVERSION_GENERATOR(triangular, inverse)
