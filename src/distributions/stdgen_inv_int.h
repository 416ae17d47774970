/* The shape shared by the inversion generators of the continuous families:
   a uniform number in [F(left), F(right)], the family's inverse distribution
   function, the variate kept in the domain. */
#ifndef MORVEL_STDGEN_INV_INT_H
#define MORVEL_STDGEN_INV_INT_H

#include <cmath>

#include "distributions/stdgen_int.h"
#include "methods/cstd_int.h"

namespace {

#define INV_DISTR gen->distr->data.cont
#define INV_PARAM(i) gen->distr->data.cont.params[i]

/* X = F^-1(U) of the family, for U in (0, 1) */
using inverse_fn = double(const MORV_GEN *gen, double U);

template <inverse_fn F> inline double inversion_sample(MORV_GEN *gen) {
  const double U = _morv_cstd_inversion_u(gen);
  if (U < 0.0) return _morv_cstd_no_progress(gen);
  return _morv_cstd_in_domain(gen, F(gen, U));
}

/* The families whose generators are inversion only: variants 0 and -1. */
inline int inversion_init(MORV_PAR *par, MORV_GEN *gen, double (*sample)(MORV_GEN *),
                          const char *name) {
  switch (_morv_cstd_variant(par, gen)) {
  case MORV_STDGEN_DEFAULT:
  case MORV_STDGEN_INVERSION:
    if (gen) _morv_cstd_set_sampler(gen, sample, name, 1);
    return MORV_OK;
  default: return _morv_cstd_unknown_variant(gen);
  }
}

} // namespace

/* Defines the family's sampling routine _morv_stdgen_sample_<family>_inv over
   the inverse F and its init_special routine. */
#define MORV_INVERSION_GENERATOR(family, F)                                                        \
  extern "C" double _morv_stdgen_sample_##family##_inv(MORV_GEN *gen) {                            \
    return inversion_sample<F>(gen);                                                               \
  }                                                                                                \
  extern "C" int _morv_stdgen_##family##_init(MORV_PAR *par, MORV_GEN *gen) {                      \
    return inversion_init(par, gen, _morv_stdgen_sample_##family##_inv,                            \
                          "_morv_stdgen_sample_" #family "_inv");                                  \
  }

#endif
