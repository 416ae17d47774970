// Special generator of the slash family: a normal variate divided by a
// uniform one.
#include "distributions/stdgen_int.h"
#include "methods/cstd_int.h"

extern "C" {

double _morv_stdgen_sample_slash_slash(MORV_GEN *gen) {
  MORV_GEN *normal = gen->aux_gen;
  const double z = normal->sample.cont(normal);
  for (int i = 0; i < kCstdMaxRedraws; ++i) {
    const double u = _morv_cstd_u(gen);
    if (u > 0.0) return _morv_cstd_finite(gen, z / u); // z/0 would be infinite
  }
  return _morv_cstd_no_progress(gen);
}

int _morv_stdgen_slash_init(MORV_PAR *par, MORV_GEN *gen) {
  return CSTD_SINGLE_INIT(par, gen, 1, _morv_stdgen_sample_slash_slash, _morv_cstd_make_normal_aux);
}

} // extern "C"
