// A combined run of the diagnostic tools on a parameter object: timing,
// counts of uniforms and function evaluations, a printed sample and the
// chi-square test.
#include "tests/count_int.h"
#include "tests/tests_int.h"

namespace {
// Describes a parameter object by its distribution type and method, builds a generator from it and
// runs the tools whose bits are set in tests. The two lookups come first and end the run if either
// finds no text. A copy of the parameters is made before the generator is built, because building
// uses up the original while the count of function evaluations still needs a parameter object. The
// other tools share the one generator, so each continues the random stream where the previous one
// stopped.
constexpr const char *kId = "Tests";

// Returns nullptr for types not listed, which morv_run_tests takes as a reason to stop.
const char *type_line(unsigned type) {
  switch (type) {
  case MORV_DISTR_CONT: return "\nTYPE:\t\tcontinuous univariate distribution\n";
  case MORV_DISTR_CEMP: return "\nTYPE:\t\tcontinuous univariate empirical distribution\n";
  case MORV_DISTR_DISCR: return "\nTYPE:\t\tdiscrete univariate distribution\n";
  case MORV_DISTR_CVEC: return "\nTYPE:\t\tcontinuous multivariate distribution\n";
  default: return nullptr;
  }
}

// the kind of distribution that a method without distribution (UNIF) samples
unsigned type_of_method(unsigned method) {
  switch (method & MORV_METH_KIND_MASK) {
  case MORV_METH_KIND_CONT: return MORV_DISTR_CONT;
  case MORV_METH_KIND_CEMP: return MORV_DISTR_CEMP;
  case MORV_METH_KIND_DISCR: return MORV_DISTR_DISCR;
  case MORV_METH_KIND_VEC: return MORV_DISTR_CVEC;
  default: return 0u;
  }
}

struct method_name {
  unsigned method;
  const char *text;
};
// A method needs an entry here to be run by morv_run_tests. The whole identifier is compared, not
// just its kind bits, so a new method of a known kind is still refused until it is added.
constexpr method_name kMethods[] = {
    {MORV_METH_AUTO, "automatic selection (AUTO)"},
    {MORV_METH_DAU, "alias and alias-urn method (DAU)"},
    {MORV_METH_DGT, "indexed search -- guide table (DGT)"},
    {MORV_METH_DSROU, "discrete simple universal ratio-of-uniforms search (DSROU)"},
    {MORV_METH_DSS, "sequential search (DSS)"},
    {MORV_METH_DSTD, "special (DSTD)"},
    {MORV_METH_DEXT, "external generator (DEXT)"},
    {MORV_METH_AROU, "automatic ratio-of-uniforms method (AROU)"},
    {MORV_METH_HINV, "numerical inversion of CDF by Hermite Interpolation (HINV)"},
    {MORV_METH_NINV, "numerical inversion of CDF (NINV)"},
    {MORV_METH_NROU, "naive universal ratio-of-uniforms method (NROU)"},
    {MORV_METH_ITDR, "inverse transformed density rejection (ITDR)"},
    {MORV_METH_SROU, "simple universal ratio-of-uniforms method (SROU)"},
    {MORV_METH_SSR, "simple transformed density rejection with universal bounds (SSR)"},
    {MORV_METH_TABL, "rejection from piecewise constant hat (TABL)"},
    {MORV_METH_TDR, "transformed density rejection (TDR)"},
    {MORV_METH_UNIF, "wrapper for uniform (UNIF)"},
    {MORV_METH_UTDR, "transformed density rejection, 3-point method (UTDR)"},
    {MORV_METH_CSTD, "special (CSTD)"},
    {MORV_METH_CEXT, "external generator (CEXT)"},
    {MORV_METH_EMPK, "empirical distribution with kernel smoothing (EMPK)"},
    {MORV_METH_MVSTD, "special (MVSTD)"},
    {MORV_METH_MVTDR, "multivariate transformed density rejection (MVTDR)"},
    {MORV_METH_VNROU, "vector naive ratio-of-uniforms (VNROU)"},
    {MORV_METH_NORTA, "normal to anything (NORTA)"},
    {MORV_METH_GIBBS, "Markov Chain - GIBBS sampler (GIBBS)"},
    {MORV_METH_HITRO, "hit&run ratio-of-uniforms (HITRO)"},
};

const char *method_line(unsigned method) {
  for (const auto &m : kMethods)
    if (m.method == method) return m.text;
  return nullptr;
}
} // namespace

// Takes ownership of par: it is freed here on the early returns and otherwise handed on to be
// initialised, so the caller must not use it afterwards.
extern "C" void morv_run_tests(MORV_PAR *par, unsigned tests, FILE *out) {
  if (par == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return;
  }
  if (out == nullptr) out = stdout;

  // par->distr may be null, as for UNIF; the kind bits of the method then stand in for the type.
  const char *type = type_line(par->distr ? par->distr->type : type_of_method(par->method));
  if (type == nullptr) {
    _morv_error(kId, MORV_ERR_GENERIC, "type of method unknown!");
    _morv_par_free(par);
    return;
  }
  fputs(type, out);
  const char *method = method_line(par->method);
  if (method == nullptr) {
    _morv_error(kId, MORV_ERR_GENERIC, "method unknown!");
    _morv_par_free(par);
    return;
  }
  fprintf(out, "METHOD:\t\t%s\n", method);

  // Must come before the next call, since morv_init frees the object it is given, also when called
  // through morv_test_timing.
  MORV_PAR *copy = _morv_par_clone(par);
  double time_setup, time_sample;
  // Both branches yield the generator for the tools below. Timing runs 10^5 draws on it first, so
  // a printed sample then starts later in the stream.
  MORV_GEN *gen = (tests & TESTS_TIMING)
                      ? morv_test_timing(par, 5, &time_setup, &time_sample, 1, out)
                      : morv_init(par);
  if (gen) {
    if (tests & TESTS_COUNT_URN) morv_test_count_urn(gen, 100000, 1, out);
    // This tool builds its own generator from a clone of copy, which is why copy is still freed at
    // the end, even when gen is null.
    if (tests & TESTS_COUNT_PDF) morv_test_par_count_pdf(copy, 100000, 1, out);
    if (tests & TESTS_SAMPLE) morv_test_printsample(gen, 10, 10, out);
    if (tests & TESTS_CHI2) morv_test_chi2(gen, 100, 0, 0, 1, out);
    morv_free(gen);
  }
  _morv_par_free(copy);
}
