// The special generator of the multinormal family: independent standard
// normal variates transformed by the Cholesky factor of the covariance.
#include <cmath>

#include "methods/cstd_int.h"
#include "methods/mvstd_int.h"

namespace {

// The mean and the factor must be there and finite. Then every vector is
// finite: an entry of L is at most the square root of a variance, below
// 2^512, so L z stays far below the spacing of doubles near the largest
// mean, and the sampler needs no test of its own.
bool shape_usable(const MORV_DISTR *distr) {
  constexpr unsigned kNeeded = MORV_DS_MEAN | MORV_DS_COVAR | MORV_DS_CHOLESKY;
  const auto &D = distr->data.cvec;
  if ((distr->set & kNeeded) != kNeeded || D.mean == nullptr || D.cholesky == nullptr) return false;
  const int dim = distr->dim;
  for (int i = 0; i < dim; ++i)
    if (!std::isfinite(D.mean[i])) return false;
  for (int i = 0; i < dim * dim; ++i)
    if (!std::isfinite(D.cholesky[i])) return false;
  return true;
}

} // namespace

extern "C" {

int _morv_stdgen_sample_multinormal_cholesky(MORV_GEN *gen, double *X) {
  const MORV_DISTR *distr = gen->distr;
  const int dim = distr->dim;
  const double *L = distr->data.cvec.cholesky;
  const double *mu = distr->data.cvec.mean;
  MORV_GEN *normal = gen->aux_gen;
  for (int i = 0; i < dim; ++i)
    X[i] = normal->sample.cont(normal);
  // downwards, so that the untransformed x_i (i < k) are still there
  for (int k = dim - 1; k >= 0; --k) {
    const double *row = L + k * dim;
    double s = row[k] * X[k];
    for (int i = k - 1; i >= 0; --i)
      s += row[i] * X[i];
    X[k] = s + mu[k];
  }
  return MORV_OK;
}

int _morv_stdgen_multinormal_init(MORV_PAR *, MORV_GEN *gen) {
  if (gen == nullptr) return MORV_FAILURE;
  if (gen->distr->set & MORV_DS_DOMAINBOUNDED) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "truncated domain not allowed");
    return MORV_FAILURE;
  }
  if (!shape_usable(gen->distr)) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "mean or covariance not usable");
    return MORV_ERR_GEN_CONDITION;
  }
  _morv_gen_set_sampler_vec(gen, _morv_stdgen_sample_multinormal_cholesky, nullptr);
  MVSTD_GEN(gen)->sample_routine_name = "_morv_stdgen_sample_multinormal_cholesky";
  if (gen->aux_gen == nullptr) return _morv_cstd_make_normal_aux(gen);
  return MORV_OK;
}

} // extern "C"
