// Special generator of the pareto family: inversion, k (1 - U)^(-1/a).
#include "distributions/stdgen_inv_int.h"

namespace {
double inverse(const MORV_GEN *gen, double U) {
  return INV_PARAM(0) * std::exp(_morv_cstd_neg_log1m(U) / INV_PARAM(1));
}
} // namespace

MORV_INVERSION_GENERATOR(pareto, inverse)
