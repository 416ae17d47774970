// Special generators of the poisson family.
#include "distributions/dstdgen_int.h"
#include "methods/dstd_int.h"

extern "C" int _morv_stdgen_poisson_init(MORV_PAR *par, MORV_GEN *gen) {
  const int variant = _morv_dstd_variant(par, gen);
  if (variant < 0 || variant > 2) return _morv_dstd_unknown_variant(gen);
  if (gen == nullptr) return MORV_OK;
  return MORV_FAILURE;
}
