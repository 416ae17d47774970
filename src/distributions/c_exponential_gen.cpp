// Special generator of the exponential family: inversion, theta + sigma (-log(1 - U)).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  const double x = _morv_cstd_neg_log1m(U);
  return INV_DISTR.n_params > 0 ? INV_PARAM(1) + INV_PARAM(0) * x : x;
}
} // namespace

MORV_INVERSION_GENERATOR(exponential, inverse)
