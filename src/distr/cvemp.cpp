// Continuous empirical multivariate distributions: a sample of vectors.
#include <cstdlib>
#include <cstring>

#include "distr/emp_int.h"

namespace {

// Expands to a member of whatever variable is called distr, so each function using it needs a
// parameter or local of that name.
#define DISTR distr->data.cvemp

int check(const MORV_DISTR *distr) { return _morv_distr_check(distr, MORV_DISTR_CVEMP); }

// Both factors are widened before multiplying: 50000 vectors of dimension 50000 give 2500000000
// values, which would overflow a 32-bit int.
size_t n_values(const MORV_DISTR *distr, int n_sample) {
  return static_cast<size_t>(n_sample) * static_cast<size_t>(distr->dim);
}

void cvemp_free(MORV_DISTR *distr) {
  if (distr == nullptr) return;
  if (distr->type != MORV_DISTR_CVEMP) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return;
  }
  // Released while distr can still be read; nothing here touches distr after the header call.
  free(DISTR.sample);
  _morv_distr_free_header(distr);
}

MORV_DISTR *cvemp_clone(const MORV_DISTR *distr) {
  if (check(distr) != MORV_OK) return nullptr;
  auto *clone = static_cast<MORV_DISTR *>(_morv_alloc(sizeof(MORV_DISTR)));
  // This copies pointers as well, so until the next lines replace them the clone shares the
  // source's sample, and destroying both would free one array twice.
  memcpy(static_cast<void *>(clone), distr, sizeof(MORV_DISTR));
  clone->data.cvemp.sample = _morv_distr_dup_array(DISTR.sample, n_values(distr, DISTR.n_sample));
  clone->name_str = nullptr;
  _morv_distr_clone_header(clone, distr);
  return clone;
}
} // namespace

extern "C" {

MORV_DISTR *morv_distr_cvemp_new(int dim) {
  if (dim < 2) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "dimension < 2");
    return nullptr;
  }
  MORV_DISTR *distr = _morv_distr_generic_new();
  distr->type = MORV_DISTR_CVEMP;
  distr->id = MORV_DISTR_GENERIC;
  distr->dim = dim;
  distr->name = "(empirical)";
  distr->destroy = cvemp_free;
  distr->clone = cvemp_clone;
  // A null sample with count 0 is the empty state, which cvemp_free accepts because free ignores
  // null.
  DISTR.sample = nullptr;
  DISTR.n_sample = 0;
  return distr;
}

int morv_distr_cvemp_set_data(MORV_DISTR *distr, const double *sample, int n_sample) {
  // Null must be caught first, since the arguments below dereference distr.
  if (distr == nullptr) return _morv_distr_check(distr, MORV_DISTR_CVEMP);
  return morv_emp_set_data(distr, MORV_DISTR_CVEMP, DISTR.sample, DISTR.n_sample, sample, n_sample,
                           distr->dim);
}

int morv_distr_cvemp_read_data(MORV_DISTR *distr, const char *filename) {
  if (distr == nullptr) return _morv_distr_check(distr, MORV_DISTR_CVEMP);
  return morv_emp_read_data(distr, MORV_DISTR_CVEMP, DISTR.sample, DISTR.n_sample, filename,
                            distr->dim);
}

int morv_distr_cvemp_get_data(const MORV_DISTR *distr, const double **sample) {
  // The conditionals let a null distr reach the helper without being dereferenced here.
  return morv_emp_get_data(distr, MORV_DISTR_CVEMP, distr ? DISTR.sample : nullptr,
                           distr ? DISTR.n_sample : 0, sample);
}

} // extern "C"
