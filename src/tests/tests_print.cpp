// Printing of the diagnostic tools to the caller's stream, and draws by the
// kind of generator.
#include <cstdarg>

#include "tests/tests_int.h"

// Gives the diagnostic tools a shared way to print and to draw. Output goes to the given stream or
// stdout, and the kind bits of gen->method decide how a generator is classed and sampled.
extern "C" void _morv_test_print(FILE *out, const char *format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(out ? out : stdout, format, args);
  va_end(args);
}

extern "C" int _morv_test_is_univariate(const MORV_GEN *gen) {
  switch (gen->method & MORV_METH_KIND_MASK) {
  case MORV_METH_KIND_DISCR:
  case MORV_METH_KIND_CONT:
  case MORV_METH_KIND_CEMP: return 1;
  default: return 0;
  }
}

extern "C" int _morv_test_is_vector(const MORV_GEN *gen) {
  const unsigned kind = gen->method & MORV_METH_KIND_MASK;
  return kind == MORV_METH_KIND_VEC || kind == MORV_METH_KIND_CVEMP;
}

extern "C" double _morv_test_draw_univariate(MORV_GEN *gen) {
  // Every other kind goes to morv_sample_cont, so callers check _morv_test_is_univariate first.
  if ((gen->method & MORV_METH_KIND_MASK) == MORV_METH_KIND_DISCR) return morv_sample_discr(gen);
  return morv_sample_cont(gen);
}
