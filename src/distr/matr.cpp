// Matrix distributions: only the shape of a random matrix.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "distr/distr_int.h"

namespace {

// Builds, copies and frees objects that hold only the number of rows and columns of a random
// matrix. The constructor stores matr_free and matr_clone in the object, and they are reached
// through its destroy and clone pointers. The kind is tested before a copy, a release or a read of
// the union.
#define DISTR distr->data.matr

int check(const MORV_DISTR *distr) { return _morv_distr_check(distr, MORV_DISTR_MATR); }

void matr_free(MORV_DISTR *distr) {
  if (distr == nullptr) return;
  if (distr->type != MORV_DISTR_MATR) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return;
  }
  _morv_distr_free_header(distr);
}

MORV_DISTR *matr_clone(const MORV_DISTR *distr) {
  if (check(distr) != MORV_OK) return nullptr;
  auto *clone = static_cast<MORV_DISTR *>(_morv_alloc(sizeof(MORV_DISTR)));
  memcpy(static_cast<void *>(clone), distr, sizeof(MORV_DISTR));
  // The byte copy left the source's name pointer here; it is cleared so that the clone does not
  // count as owner of the source's string.
  clone->name_str = nullptr;
  _morv_distr_clone_header(clone, distr);
  return clone;
}
} // namespace

extern "C" {

MORV_DISTR *morv_distr_matr_new(int n_rows, int n_cols) {
  if (n_rows < 1 || n_cols < 1) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "n_rows or n_cols < 1");
    return nullptr;
  }
  // the dimension (entries of the matrix) is an int
  if (static_cast<long long>(n_rows) * n_cols > INT_MAX) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "n_rows x n_cols too large");
    return nullptr;
  }
  MORV_DISTR *distr = _morv_distr_generic_new();
  distr->type = MORV_DISTR_MATR;
  distr->id = MORV_DISTR_GENERIC;
  // The int product cannot overflow after the long long test above: 50000 x 50000 = 2500000000 is
  // already refused there.
  distr->dim = n_rows * n_cols;
  distr->destroy = matr_free;
  distr->clone = matr_clone;
  DISTR.n_rows = n_rows;
  DISTR.n_cols = n_cols;
  DISTR.init_special = nullptr;
  return distr;
}

int morv_distr_matr_get_dim(const MORV_DISTR *distr, int *n_rows, int *n_cols) {
  // On a failed check the result is 0 and the two outputs stay unwritten.
  if (check(distr) != MORV_OK) return 0;
  *n_rows = DISTR.n_rows;
  *n_cols = DISTR.n_cols;
  return DISTR.n_rows * DISTR.n_cols;
}

} // extern "C"
