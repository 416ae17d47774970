/* The shape shared by the inversion generators of the continuous families:
   a uniform number in [F(left), F(right)], the family's inverse distribution
   function, the variate kept in the domain. */
#ifndef MORVEL_STDGEN_INV_INT_H
#define MORVEL_STDGEN_INV_INT_H

#include <cmath>

#include "distributions/stdgen_int.h"
#include "methods/cstd_int.h"
#include "methods/x_gen_bulk_int.h"

namespace {

#define INV_DISTR gen->distr->data.cont
#define INV_PARAM(i) gen->distr->data.cont.params[i]

/* X = F^-1(U) of the family, for U in (0, 1) */
using inverse_fn = double(const MORV_GEN *gen, double U);

// one variate from the uniform numbers of src (redrawn at 0 and 1, where the
// inverses are infinite)
template <inverse_fn F, typename Src> inline double inversion_draw(MORV_GEN *gen, Src &src) {
  const morv_cstd_gen *G = CSTD_GEN(gen);
  for (int i = 0; i < kCstdMaxRedraws; ++i) {
    const double U = G->umin + src() * (G->umax - G->umin);
    if (U > 0.0 && U < 1.0) return _morv_cstd_in_domain(gen, F(gen, U));
  }
  return _morv_cstd_no_progress(gen);
}

template <inverse_fn F> inline double inversion_sample(MORV_GEN *gen) {
  UrngCall src{gen->urng};
  return inversion_draw<F>(gen, src);
}

// the bulk loop: the variates of single draws, from the fastest source of
// uniform numbers; it stops when a loop without progress switched the
// generator off
template <inverse_fn F> size_t inversion_array(MORV_GEN *gen, double *x, size_t n) {
  MORV_SAMPLE_CONT_FN *const self = gen->sample.cont;
  return with_urng_sources(gen, [&](auto &main, auto &) -> size_t {
    for (size_t i = 0; i < n; ++i) {
      main.ahead(numbers_after(i, n, 1));
      x[i] = inversion_draw<F>(gen, main);
      if (gen->sample.cont != self) return i + 1;
    }
    return n;
  });
}

/* The families whose generators are inversion only: variants 0 and -1. */
inline int inversion_init(MORV_PAR *par, MORV_GEN *gen, double (*sample)(MORV_GEN *),
                          const char *name, MORV_SAMPLE_CONT_ARRAY_FN *sample_array) {
  switch (_morv_cstd_variant(par, gen)) {
  case MORV_STDGEN_DEFAULT:
  case MORV_STDGEN_INVERSION:
    if (gen) _morv_cstd_set_sampler(gen, sample, name, 1, sample_array);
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
                          "_morv_stdgen_sample_" #family "_inv", inversion_array<F>);              \
  }

#endif
