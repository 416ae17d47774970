// Counts the uniform random numbers that a generator uses: the sampling
// routine of its uniform generator object is replaced by a counting wrapper
// while the count runs.
#include <cstdio>
#include <vector>

#include "tests/count_int.h"

namespace {
constexpr const char *kId = "CountURN";

// plain global state, used only while a count runs
long urng_count = 0;
MORV_URNG_SAMPLE_FN *urng_to_use = nullptr;

double count_sample(void *state) {
  ++urng_count;
  return urng_to_use(state);
}
} // namespace

extern "C" {

int _morv_test_count_draw(MORV_GEN *gen, int samplesize) {
  switch (gen->method & MORV_METH_KIND_MASK) {
  case MORV_METH_KIND_DISCR:
    for (int i = 0; i < samplesize; ++i)
      morv_sample_discr(gen);
    return MORV_OK;
  case MORV_METH_KIND_CONT:
  case MORV_METH_KIND_CEMP:
    for (int i = 0; i < samplesize; ++i)
      morv_sample_cont(gen);
    return MORV_OK;
  case MORV_METH_KIND_VEC:
  case MORV_METH_KIND_CVEMP: {
    const int dim = morv_get_dimension(gen);
    std::vector<double> vec(dim > 0 ? static_cast<size_t>(dim) : 1u);
    for (int i = 0; i < samplesize; ++i)
      morv_sample_vec(gen, vec.data());
    return MORV_OK;
  }
  default: return MORV_ERR_GENERIC;
  }
}

long morv_test_count_urn(MORV_GEN *gen, int samplesize, int verbose, FILE *out) {
  if (gen == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return -1;
  }
  MORV_URNG *urng = gen->urng;
  if (urng == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return -1;
  }
  // A count that runs inside another one (a generator that counts while it
  // samples) keeps the outer wrapper: wrapping it again would call itself.
  const bool wrap = urng->sample != count_sample;
  MORV_URNG_SAMPLE_FN *const saved = urng_to_use;
  if (wrap) {
    urng_count = 0;
    urng_to_use = urng->sample;
    urng->sample = count_sample;
  }
  // every uniform of the generator passes through the one wrapped object
  MORV_URNG *const urng_aux = gen->urng_aux;
  if (urng_aux) gen->urng_aux = urng;

  const long before = urng_count;
  const int status = _morv_test_count_draw(gen, samplesize);
  const long count = urng_count - before;

  if (urng_aux) gen->urng_aux = urng_aux;
  if (wrap) {
    urng->sample = urng_to_use;
    urng_to_use = saved;
  }
  if (status != MORV_OK) {
    _morv_error(kId, MORV_ERR_GENERIC, "method unknown!");
    return -1;
  }
  if (verbose)
    fprintf(out ? out : stdout, "\nCOUNT: %g urng per generated number (total = %ld)\n",
            samplesize > 0 ? static_cast<double>(count) / samplesize : 0.0, count);
  return count;
}

} // extern "C"
