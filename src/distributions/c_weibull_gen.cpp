// Special generator of the weibull family: inversion, zeta + alpha (-log(1 - U))^(1/c).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  const double x = std::pow(_morv_cstd_neg_log1m(U), 1.0 / INV_PARAM(0));
  return INV_DISTR.n_params == 3 ? INV_PARAM(2) + INV_PARAM(1) * x : x;
}
} // namespace

MORV_INVERSION_GENERATOR(weibull, inverse)
