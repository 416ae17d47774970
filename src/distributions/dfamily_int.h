/* Shared parts of the standard discrete families: the common constructor,
   the checks of parameter counts and values, rounding of integer parameters,
   the family's domain, the mode clipped into the domain and the sum update by
   the distribution function.

   Everything here has internal linkage, so that the reports of each family
   name the family's own source file. */
#ifndef MORVEL_DFAMILY_INT_H
#define MORVEL_DFAMILY_INT_H

#include <climits>
#include <cmath>

#include "distr/distr_int.h"
#include "distributions/distributions_int.h"
#include "distributions/dstdgen_int.h"
#include "special/special_int.h"

namespace {

constexpr int kIntMax = INT_MAX;

/* What a family installs in a new object. */
struct dfamily_def {
  unsigned id = 0u;
  const char *name = nullptr;
  MORV_DISCR_FN *pmf = nullptr;
  MORV_DISCR_FN *cdf = nullptr;
  MORV_DISTR_SET_PARAMS_FN *set_params = nullptr;
  MORV_DISTR_UPD_FN *upd_mode = nullptr;
  MORV_DISTR_UPD_FN *upd_pmfsum = nullptr;
  MORV_INIT_SPECIAL_FN *init_special = nullptr;
  bool sum_known = true; /* MORV_DS_PMFSUM from the start */
};

/* The constructor shared by the families: the parameter setter stores the
   parameters, the domain and the normalisation constant; then the mode. */
inline MORV_DISTR *dfamily_new(const dfamily_def &def, const double *params, int n_params) {
  if (n_params > 0 && params == nullptr) {
    _morv_error(def.name, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  MORV_DISTR *distr = morv_distr_discr_new();
  distr->id = def.id;
  distr->name = def.name;
  auto &d = distr->data.discr;
  d.init_special = def.init_special;
  d.pmf = def.pmf;
  d.cdf = def.cdf;
  distr->set = MORV_DS_STDDOMAIN | MORV_DS_DOMAIN | MORV_DS_MODE;
  if (def.sum_known) distr->set |= MORV_DS_PMFSUM;
  if (def.set_params(distr, params, n_params) != MORV_OK) {
    morv_distr_free(distr);
    return nullptr;
  }
  def.upd_mode(distr);
  d.sum = 1.0;
  d.set_params = def.set_params;
  d.upd_mode = def.upd_mode;
  d.upd_pmfsum = def.upd_pmfsum;
  return distr;
}

/* The nearest integer of a parameter that must be one (value + 0.5,
   truncated); values beyond the range of long long stay as they are, the
   family's range checks refuse them. */
inline double dfamily_rounded(double v) {
  if (!(std::fabs(v) < 0x1p62)) return v;
  return static_cast<double>(static_cast<long long>(v + 0.5));
}

/* The warning for a parameter that rounding moved by more than 0.001. */
inline void dfamily_warn_rounded(const MORV_DISTR *distr, double given, double rounded) {
  if (std::fabs(given - rounded) > 0.001)
    _morv_warning(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN,
                  "n was rounded to the closest integer value");
}

/* Stores the parameters and the count kept in the object. */
inline void dfamily_store(MORV_DISTR *distr, const double *values, int n_stored) {
  auto &d = distr->data.discr;
  for (int i = 0; i < MORV_MAX_PARAMS; ++i)
    d.params[i] = i < n_stored ? values[i] : 0.0;
  d.n_params = n_stored;
}

/* The family's own domain for the current parameters, unless the caller has
   chosen a domain. */
inline void dfamily_domain(MORV_DISTR *distr, int left, int right) {
  if (!(distr->set & MORV_DS_STDDOMAIN)) return;
  auto &d = distr->data.discr;
  d.domain[0] = d.trunc[0] = left;
  d.domain[1] = d.trunc[1] = right;
}

/* Stores a mode, given in double so that a value beyond the ints cannot
   overflow, clipped into the domain. */
inline int dfamily_set_mode(MORV_DISTR *distr, double mode) {
  auto &d = distr->data.discr;
  int m;
  if (!(mode > d.domain[0]))
    m = d.domain[0];
  else if (!(mode < d.domain[1]))
    m = d.domain[1];
  else
    m = static_cast<int>(mode);
  d.mode = m;
  return MORV_OK;
}

/* Sum update by the distribution function: 1 on the family's own domain,
   else CDF(right) - CDF(left - 1). */
inline int dfamily_upd_sum_by_cdf(MORV_DISTR *distr) {
  auto &d = distr->data.discr;
  if (distr->set & MORV_DS_STDDOMAIN) {
    d.sum = 1.0;
    return MORV_OK;
  }
  const double below = d.domain[0] == INT_MIN ? 0.0 : d.cdf(d.domain[0] - 1, distr);
  d.sum = d.cdf(d.domain[1], distr) - below;
  return MORV_OK;
}

/* Sum update by the normalisation constant: recomputed by the family's
   routine; the sum is known (1) only on the family's own domain. */
template <void (*Normconst)(MORV_DISTR *)> int dfamily_upd_sum_by_normconst(MORV_DISTR *distr) {
  Normconst(distr);
  if (!(distr->set & MORV_DS_STDDOMAIN)) return MORV_ERR_DISTR_INCOMPLETE;
  distr->data.discr.sum = 1.0;
  return MORV_OK;
}

/* Mode 1, clipped into the domain (logarithmic, zipf). */
inline int dfamily_mode_one(MORV_DISTR *distr) { return dfamily_set_mode(distr, 1.0); }

} // namespace

#endif
