/* Shared parts of the standard continuous families: the common constructor,
   the checks of parameter counts and values, domain and mode handling and the
   area update by the distribution function.

   Everything here has internal linkage, so that the reports of each family
   name the family's own source file. */
#ifndef MORVEL_DISTRIBUTIONS_INT_H
#define MORVEL_DISTRIBUTIONS_INT_H

#include <cmath>
#include <limits>

#include "distr/distr_int.h"
#include "distributions/stdgen_int.h"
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
  MORV_INIT_SPECIAL_FN *init_special = nullptr; /* special generators, or null */
};

/* The constructor shared by the families. The family's parameter setter also
   computes the normalisation constant; the mode comes from the family's mode
   routine, whose result is ignored (beta without a mode keeps +infinity). */
inline MORV_DISTR *family_new(const family_def &def, const double *params, int n_params) {
  MORV_DISTR *distr = morv_distr_cont_new();
  distr->id = def.id;
  distr->name = def.name;
  auto &d = distr->data.cont;
  d.init_special = def.init_special;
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
inline int family_count(const MORV_DISTR *distr, int n, int n_min, int n_max) {
  if (n < 0) n = 0;
  if (n < n_min) {
    _morv_error(distr->name, MORV_ERR_DISTR_NUM_PARAMS, "too few");
    return -1;
  }
  if (n > n_max) {
    _morv_warning(distr->name, MORV_ERR_DISTR_NUM_PARAMS, "too many");
    n = n_max;
  }
  return n;
}

/* A parameter outside its domain: the error with the family's reason. */
inline int family_domain_error(const MORV_DISTR *distr, const char *reason) {
  _morv_error(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, reason);
  return MORV_ERR_DISTR_PARAM_DOMAIN;
}

/* Every given parameter must be a finite number: a NaN or an infinity would
   make every function of the family meaningless. The value conditions of the
   families are tested first (they catch NaN with their own reasons). */
inline int family_finite(const MORV_DISTR *distr, const double *params, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(params[i])) return family_domain_error(distr, "parameter not finite");
  return MORV_OK;
}

/* Stores the parameters (defaults included) and the count kept in the object. */
inline void family_store(MORV_DISTR *distr, const double *values, int n_values, int n_stored) {
  for (int i = 0; i < MORV_MAX_PARAMS; ++i)
    distr->data.cont.params[i] = i < n_values ? values[i] : 0.0;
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

/* A condition on the given parameters; tested only when the parameters it
   reads were given. */
struct family_cond {
  enum kind_t {
    NONE,
    POSITIVE,
    LESS,
    UNIT
  } kind = NONE; /* p[i] > 0, p[i] < p[j], 0 <= p[i] <= 1 */
  int i = 0, j = 0;
  const char *reason = nullptr;
};

inline void family_no_normconst(MORV_DISTR *) {}

/* The parameter list of a family. */
struct family_params {
  int n_min = 0, n_max = 0; /* accepted counts */
  /* with exactly n_min parameters only these are stored, else n_max */
  bool short_count = false;
  /* a count inside [n_min, n_max] that is not accepted: an error "too few"
     (odd_is_error) or a warning with an empty reason after which n_min are used */
  int odd_count = -1;
  bool odd_is_error = false;
  double defaults[MORV_MAX_PARAMS] = {};
  family_cond cond[4] = {}; /* in the order of testing */
  /* ends of the domain: the parameter of that index, or the constant */
  int left_index = -1, right_index = -1;
  double left = -kInf, right = kInf;
  void (*normconst)(MORV_DISTR *) = family_no_normconst;
};

/* The parameter setter of the families: counts, conditions, storage with the
   defaults, the family's domain (unless the caller chose one) and the
   normalisation constant, so that the density is right at once. Nothing is
   changed when a check fails. */
template <const family_params &FP>
int family_set_params(MORV_DISTR *distr, const double *params, int n) {
  if (n < 0) n = 0; // a negative count is an empty list
  if (n == FP.odd_count) {
    if (FP.odd_is_error) {
      _morv_error(distr->name, MORV_ERR_DISTR_NUM_PARAMS, "too few");
      return MORV_ERR_DISTR_NUM_PARAMS;
    }
    _morv_warning(distr->name, MORV_ERR_DISTR_NUM_PARAMS, "");
    n = FP.n_min;
  }
  if ((n = family_count(distr, n, FP.n_min, FP.n_max)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  double p[MORV_MAX_PARAMS];
  for (int i = 0; i < MORV_MAX_PARAMS; ++i)
    p[i] = i < n ? params[i] : FP.defaults[i];
  for (const family_cond &c : FP.cond) {
    bool ok = true;
    switch (c.kind) {
    case family_cond::NONE: break;
    case family_cond::POSITIVE: ok = c.i >= n || p[c.i] > 0.0; break;
    case family_cond::LESS: ok = c.j >= n || p[c.i] < p[c.j]; break;
    case family_cond::UNIT: ok = c.i >= n || (p[c.i] >= 0.0 && p[c.i] <= 1.0); break;
    }
    if (!ok) return family_domain_error(distr, c.reason);
  }
  if (int rc = family_finite(distr, params, n)) return rc;
  family_store(distr, p, FP.n_max, FP.short_count && n == FP.n_min ? n : FP.n_max);
  family_domain(distr, FP.left_index >= 0 ? p[FP.left_index] : FP.left,
                FP.right_index >= 0 ? p[FP.right_index] : FP.right);
  FP.normconst(distr);
  return MORV_OK;
}

constexpr family_cond positive(int i, const char *reason) {
  return {family_cond::POSITIVE, i, 0, reason};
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

/* Area update: the normalisation constant of the family, then the area,
   which is 1 on the family's own domain and F(right) - F(left) otherwise. */
template <const family_params &FP> int family_upd_area(MORV_DISTR *distr) {
  FP.normconst(distr);
  auto &d = distr->data.cont;
  if (distr->set & MORV_DS_STDDOMAIN)
    d.area = 1.0;
  else
    d.area = d.cdf(d.domain[1], distr) - d.cdf(d.domain[0], distr);
  return MORV_OK;
}

/* Argument of an inverse distribution function, kept in [0, 1]. */
inline double family_clamp_u(double u) { return u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u); }

} // namespace

#endif
