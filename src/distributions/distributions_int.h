/* Shared parts of the standard continuous families: the common constructor,
   the checks of parameter counts and values, domain and mode handling and the
   area update by the distribution function.

   Everything here has internal linkage, so that the reports of each family
   name the family's own source file. */
#ifndef MORVEL_DISTRIBUTIONS_INT_H
#define MORVEL_DISTRIBUTIONS_INT_H

#include <cmath>
#include <initializer_list>
#include <limits>

#include "distr/distr_int.h"
#include "special/special_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

/* What a family installs in a new object. */
struct family_def {
  unsigned id = 0u;
  const char *name = nullptr;
  MORV_CONT_FN *pdf = nullptr;
  MORV_CONT_FN *dpdf = nullptr;
  MORV_CONT_FN *logpdf = nullptr;
  MORV_CONT_FN *dlogpdf = nullptr;
  MORV_CONT_FN *cdf = nullptr;
  MORV_CONT_INVCDF_FN *invcdf = nullptr;
  MORV_DISTR_SET_PARAMS_FN *set_params = nullptr;
  MORV_DISTR_UPD_FN *mode = nullptr;        /* the mode at construction, or null */
  MORV_DISTR_UPD_FN *upd_mode = nullptr;    /* null: the generic mode search stays */
  MORV_DISTR_UPD_FN *upd_pdfarea = nullptr; /* null: no area routine */
  unsigned known = 0u; /* MORV_DS_MODE and MORV_DS_PDFAREA where known from the start */
};

/* The constructor shared by the families. The family's parameter setter also
   computes the normalisation constant; the mode comes from the family's mode
   routine, whose result is ignored (beta without a mode keeps +infinity). */
inline MORV_DISTR *family_new(const family_def &def, const double *params, int n_params) {
  MORV_DISTR *distr = morv_distr_cont_new();
  distr->id = def.id;
  distr->name = def.name;
  auto &d = distr->data.cont;
  d.init_special = nullptr;
  d.pdf = def.pdf;
  d.dpdf = def.dpdf;
  d.logpdf = def.logpdf;
  d.dlogpdf = def.dlogpdf;
  d.cdf = def.cdf;
  d.invcdf = def.invcdf;
  distr->set = MORV_DS_STDDOMAIN | MORV_DS_DOMAIN | def.known;
  if (n_params > 0 && params == nullptr) {
    _morv_error(def.name, MORV_ERR_NULL_POINTER, "");
    morv_distr_free(distr);
    return nullptr;
  }
  if (def.set_params(distr, params, n_params) != MORV_OK) {
    morv_distr_free(distr);
    return nullptr;
  }
  if (def.mode) def.mode(distr);
  d.area = 1.0;
  d.set_params = def.set_params;
  if (def.upd_mode) d.upd_mode = def.upd_mode;
  d.upd_pdfarea = def.upd_pdfarea;
  return distr;
}

/* Count of parameters to use: negative counts are 0; fewer than n_min is the
   error "too few" (result -1), more than n_max the warning "too many" and the
   surplus is ignored. */
inline int family_count(const MORV_DISTR *distr, int n, int n_min, int n_max, int line) {
  if (n < 0) n = 0;
  if (n < n_min) {
    _morv_error_report(distr->name, MORV_SRCPATH, line, "error", MORV_ERR_DISTR_NUM_PARAMS,
                       "too few");
    return -1;
  }
  if (n > n_max) {
    _morv_error_report(distr->name, MORV_SRCPATH, line, "warning", MORV_ERR_DISTR_NUM_PARAMS,
                       "too many");
    n = n_max;
  }
  return n;
}
#define FAMILY_COUNT(distr, n, n_min, n_max) family_count((distr), (n), (n_min), (n_max), __LINE__)

/* A parameter outside its domain: the error with the family's reason. */
inline int family_domain_error(const MORV_DISTR *distr, const char *reason, int line) {
  _morv_error_report(distr->name, MORV_SRCPATH, line, "error", MORV_ERR_DISTR_PARAM_DOMAIN, reason);
  return MORV_ERR_DISTR_PARAM_DOMAIN;
}
#define FAMILY_DOMAIN_ERROR(distr, reason) family_domain_error((distr), (reason), __LINE__)

/* Every given parameter must be a finite number: a NaN or an infinity would
   make every function of the family meaningless. The value conditions of the
   families are tested first (they catch NaN with their own reasons). */
inline int family_finite(const MORV_DISTR *distr, const double *params, int n, int line) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(params[i])) return family_domain_error(distr, "parameter not finite", line);
  return MORV_OK;
}
#define FAMILY_FINITE(distr, params, n) family_finite((distr), (params), (n), __LINE__)

/* Stores the parameters (defaults included) and the count kept in the object. */
inline void family_store(MORV_DISTR *distr, std::initializer_list<double> values, int n_stored) {
  int i = 0;
  for (double v : values)
    distr->data.cont.params[i++] = v;
  for (; i < MORV_MAX_PARAMS; ++i)
    distr->data.cont.params[i] = 0.0;
  distr->data.cont.n_params = n_stored;
}

/* The family's own domain for the current parameters, unless the caller has
   chosen a domain. */
inline void family_domain(MORV_DISTR *distr, double left, double right) {
  if (!(distr->set & MORV_DS_STDDOMAIN)) return;
  auto &d = distr->data.cont;
  d.domain[0] = d.trunc[0] = left;
  d.domain[1] = d.trunc[1] = right;
}

/* Stores a mode, moved into the domain when it lies outside. */
inline int family_set_mode(MORV_DISTR *distr, double mode) {
  auto &d = distr->data.cont;
  if (mode < d.domain[0]) mode = d.domain[0];
  if (mode > d.domain[1]) mode = d.domain[1];
  d.mode = mode;
  return MORV_OK;
}

/* Mode routines shared by several families. */
inline int family_mode_param0(MORV_DISTR *distr) {
  return family_set_mode(distr, distr->data.cont.params[0]);
}
inline int family_mode_zero(MORV_DISTR *distr) { return family_set_mode(distr, 0.0); }

/* Area update: the normalisation constant NC of the family, then the area,
   which is 1 on the family's own domain and F(right) - F(left) otherwise. */
template <void (*NC)(MORV_DISTR *)> int family_upd_area(MORV_DISTR *distr) {
  NC(distr);
  auto &d = distr->data.cont;
  if (distr->set & MORV_DS_STDDOMAIN)
    d.area = 1.0;
  else
    d.area = d.cdf(d.domain[1], distr) - d.cdf(d.domain[0], distr);
  return MORV_OK;
}
inline void family_no_normconst(MORV_DISTR *) {}

/* Argument of an inverse distribution function, kept in [0, 1]. */
inline double family_clamp_u(double u) { return u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u); }

} // namespace

#endif
