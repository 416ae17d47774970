// Random correlation matrices: a matrix distribution without functions.
#include "distr/distr_int.h"

extern "C" {

MORV_DISTR *morv_distr_correlation(int n) {
  MORV_DISTR *distr = morv_distr_matr_new(n, n);
  if (distr == nullptr) return nullptr;
  distr->id = MORV_DISTR_CORRELATION;
  distr->name = "correlation";
  return distr;
}

} // extern "C"
