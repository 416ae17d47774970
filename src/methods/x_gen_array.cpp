// Bulk sampling: arrays of variates in one call. The generic calls check
// once, run the method's bulk routine where it has one, and go on with single
// calls where it has none or where it stopped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "methods/x_gen_int.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What the three calls differ in.
struct ContKind {
  using value = double;
  static constexpr double bad = kNaN;
  static constexpr const char *reason = "not a generator for a univariate continuous distribution";
  static bool fits(unsigned kind) {
    return kind == MORV_METH_KIND_CONT || kind == MORV_METH_KIND_CEMP;
  }
  static size_t width(const MORV_GEN *) { return 1; }
  static bool failed(const MORV_GEN *gen) { return gen->sample.cont == _morv_sample_cont_error; }
  static MORV_SAMPLE_CONT_ARRAY_FN *bulk(const MORV_GEN *gen) {
    return gen->sample_array_of.cont == gen->sample.cont ? gen->sample_array.cont : nullptr;
  }
  static int single(MORV_GEN *gen, double *x) {
    *x = gen->sample.cont(gen);
    return MORV_OK;
  }
};

struct DiscrKind {
  using value = int;
  static constexpr int bad = 0;
  static constexpr const char *reason = "not a generator for a discrete distribution";
  static bool fits(unsigned kind) { return kind == MORV_METH_KIND_DISCR; }
  static size_t width(const MORV_GEN *) { return 1; }
  static bool failed(const MORV_GEN *gen) { return gen->sample.discr == _morv_sample_discr_error; }
  static MORV_SAMPLE_DISCR_ARRAY_FN *bulk(const MORV_GEN *gen) {
    return gen->sample_array_of.discr == gen->sample.discr ? gen->sample_array.discr : nullptr;
  }
  static int single(MORV_GEN *gen, int *k) {
    *k = gen->sample.discr(gen);
    return MORV_OK;
  }
};

struct VecKind {
  using value = double;
  static constexpr double bad = kNaN;
  static constexpr const char *reason =
      "not a generator for a multivariate continuous distribution";
  static bool fits(unsigned kind) {
    return kind == MORV_METH_KIND_VEC || kind == MORV_METH_KIND_CVEMP;
  }
  static size_t width(const MORV_GEN *gen) {
    const int dim = morv_get_dimension(gen);
    return dim > 0 ? static_cast<size_t>(dim) : 0;
  }
  static bool failed(const MORV_GEN *gen) { return gen->sample.cvec == _morv_sample_cvec_error; }
  static MORV_SAMPLE_VEC_ARRAY_FN *bulk(const MORV_GEN *gen) {
    return gen->sample_array_of.cvec == gen->sample.cvec ? gen->sample_array.cvec : nullptr;
  }
  static int single(MORV_GEN *gen, double *x) { return gen->sample.cvec(gen, x); }
};

template <typename K> void fill_bad(typename K::value *x, size_t count) {
  if (x) std::fill(x, x + count, K::bad);
}

// The generic bulk call. Its result is MORV_OK when nothing was reported
// while sampling (the error number is then left as it was), else the code of
// the last report, which stays the error number.
template <typename K> int sample_array(MORV_GEN *gen, typename K::value *x, size_t n) {
  if (gen == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    // without a generator the width of a vector is unknown: one entry each
    fill_bad<K>(x, n);
    return MORV_ERR_NULL_POINTER;
  }
  if (x == nullptr && n > 0) {
    _morv_error(gen->genid, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  const unsigned kind = gen->method & MORV_METH_KIND_MASK;
  const size_t width = K::fits(kind) ? K::width(gen) : 1;
  if (width > 0 && n > std::numeric_limits<size_t>::max() / width) {
    _morv_error(gen->genid, MORV_ERR_ARG_DOMAIN, "array too long");
    return MORV_ERR_ARG_DOMAIN;
  }
  if (!K::fits(kind)) {
    _morv_error(gen->genid, MORV_ERR_GEN_INVALID, K::reason);
    fill_bad<K>(x, n);
    return MORV_ERR_GEN_INVALID;
  }

  const int saved_errno = _morv_errno;
  _morv_errno = MORV_OK;
  int status = MORV_OK; // the first failure a vector sampler returned
  size_t done = 0;
  if (n > 0 && !K::failed(gen))
    if (auto *bulk = K::bulk(gen)) done = std::min(bulk(gen, x, n), n);
  for (; done < n; ++done) {
    if (K::failed(gen)) {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "generator has failed");
      fill_bad<K>(x + done * width, (n - done) * width);
      return MORV_ERR_GEN_CONDITION;
    }
    const int s = K::single(gen, x + done * width);
    if (s != MORV_OK && status == MORV_OK) status = s;
  }
  if (_morv_errno != MORV_OK) return _morv_errno;
  _morv_errno = saved_errno;
  return status;
}

} // namespace

extern "C" {

int morv_sample_cont_array(MORV_GEN *gen, double *x, size_t n) {
  return sample_array<ContKind>(gen, x, n);
}

int morv_sample_discr_array(MORV_GEN *gen, int *k, size_t n) {
  return sample_array<DiscrKind>(gen, k, n);
}

int morv_sample_vec_array(MORV_GEN *gen, double *x, size_t n) {
  return sample_array<VecKind>(gen, x, n);
}

} // extern "C"
