// The copula: uniform marginals on (0, 1) joined by a rank correlation.
#include "distr/distr_int.h"

extern "C" {

MORV_DISTR *morv_distr_copula(int dim, const double *rankcorr) {
  MORV_DISTR *distr = morv_distr_cvec_new(dim);
  if (distr == nullptr) return nullptr;
  distr->id = MORV_DISTR_COPULA;
  distr->name = "copula";
  if (morv_distr_cvec_set_rankcorr(distr, rankcorr) != MORV_OK) {
    morv_distr_free(distr);
    return nullptr;
  }
  MORV_DISTR *uniform = morv_distr_uniform(nullptr, 0);
  morv_distr_cvec_set_marginals(distr, uniform);
  morv_distr_free(uniform);
  return distr;
}

} // extern "C"
