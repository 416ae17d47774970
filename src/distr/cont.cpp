// Continuous univariate distributions.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "distr/distr_int.h"
#include "utils/numerics_int.h"

namespace {
// Describes a continuous distribution of one variable by function pointers, parameters, a domain
// and derived values such as mode and area. Function setters fill empty slots only, and a log
// version also installs a wrapper that gives the plain function by exponentiation. Flags in the
// object's set field tell which derived values are valid; changing a function, a parameter or the
// domain clears them, and the getters of mode and area compute a missing value on demand. An
// object built on a base distribution passes its scalar parameters and domain on to that base.
// Domain and functions should therefore be set before mode and area.
constexpr double kInf = std::numeric_limits<double>::infinity();

#define DISTR distr->data.cont

// common checks of every call: a null object is an error, another kind a warning
#define CHECK_DISTR(distr, rval)                                                                   \
  do {                                                                                             \
    if ((distr) == nullptr) {                                                                      \
      _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");                                             \
      return rval;                                                                                 \
    }                                                                                              \
    if ((distr)->type != MORV_DISTR_CONT) {                                                        \
      _morv_warning((distr)->name, MORV_ERR_DISTR_INVALID, "");                                    \
      return rval;                                                                                 \
    }                                                                                              \
  } while (0)

// For functions that return a status: the code tells a null object from one of another kind. Like
// CHECK_DISTR it returns from the enclosing function, so nothing acquired before it would be
// released.
#define CHECK_DISTR_STATUS(distr)                                                                  \
  do {                                                                                             \
    if ((distr) == nullptr) {                                                                      \
      _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");                                             \
      return MORV_ERR_NULL_POINTER;                                                                \
    }                                                                                              \
    if ((distr)->type != MORV_DISTR_CONT) {                                                        \
      _morv_warning((distr)->name, MORV_ERR_DISTR_INVALID, "");                                    \
      return MORV_ERR_DISTR_INVALID;                                                               \
    }                                                                                              \
  } while (0)

// Only the flags go; the old numbers stay in their fields, so code must test the flag before it
// uses a derived value.
void clear_derived(MORV_DISTR *distr) { distr->set &= ~MORV_DS_MASK_DERIVED; }

/* wrappers that make the density and its derivative from the log-density */
double missing_function(const MORV_DISTR *distr) {
  // A missing function is a warning and the value +infinity, so an evaluation always returns a
  // number and the caller has to look for infinity.
  _morv_warning(distr->name, MORV_ERR_DISTR_DATA_MISSING, "");
  return kInf;
}

// Installed as the density by morv_distr_cont_set_logpdf, so code that knows only the density
// works with a log-density too. A log-density of 0 gives 1, and -infinity gives 0.
double pdf_from_logpdf(double x, const MORV_DISTR *distr) {
  if (DISTR.logpdf == nullptr) return missing_function(distr);
  return std::exp(DISTR.logpdf(x, distr));
}

// By the chain rule f' = f (log f)'. For log f = -x^2/2 at x = 1 this is exp(-0.5) times -1, about
// -0.607. Both functions are tested because the derivative can be set without the log-density.
double dpdf_from_dlogpdf(double x, const MORV_DISTR *distr) {
  if (DISTR.logpdf == nullptr || DISTR.dlogpdf == nullptr) return missing_function(distr);
  return std::exp(DISTR.logpdf(x, distr)) * DISTR.dlogpdf(x, distr);
}

double cdf_from_logcdf(double x, const MORV_DISTR *distr) {
  if (DISTR.logcdf == nullptr) return missing_function(distr);
  return std::exp(DISTR.logcdf(x, distr));
}

/* the numerical mode search, default for upd_mode */
double pdf_for_search(double x, void *data) {
  // The search routine passes the object through as an untyped pointer. Going through the density
  // slot makes the search work for a log-density as well, by way of its wrapper.
  const auto *distr = static_cast<const MORV_DISTR *>(data);
  return DISTR.pdf(x, distr);
}

// Searches the maximum of the density over the domain, with the centre as a hint. It is the
// default of upd_mode, and morv_distr_cont_upd_mode reports the failure when it returns an error.
int find_mode(MORV_DISTR *distr) {
  if (distr->type != MORV_DISTR_CONT) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return MORV_ERR_DISTR_INVALID;
  }
  if (DISTR.pdf == nullptr) {
    _morv_error(distr->name, MORV_ERR_DISTR_GET_FAILED,
                "PDF required for finding mode numerically");
    return MORV_ERR_DISTR_DATA_MISSING;
  }
  const double mode =
      _morv_find_max(pdf_for_search, distr, DISTR.domain[0], DISTR.domain[1], DISTR.center);
  // A search without a finite result leaves the old mode and its flag untouched.
  if (!std::isfinite(mode)) return MORV_ERR_DISTR_DATA_MISSING;
  DISTR.mode = mode;
  // The second flag marks the mode as a numerical result, for code that must allow for its error.
  distr->set |= MORV_DS_MODE | MORV_DS_MODE_APPROX;
  return MORV_OK;
}

void cont_free(MORV_DISTR *distr) {
  if (distr == nullptr) return;
  if (distr->type != MORV_DISTR_CONT) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return;
  }
  // Unused slots are null, which free ignores, so no count of used vectors is needed.
  for (int i = 0; i < MORV_MAX_PARAMS; ++i)
    free(DISTR.param_vec[i]);
  _morv_distr_cont_free_trees(distr);
  _morv_distr_free_header(distr);
}

MORV_DISTR *cont_clone(const MORV_DISTR *distr) {
  CHECK_DISTR(distr, nullptr);
  auto *clone = static_cast<MORV_DISTR *>(_morv_alloc(sizeof(MORV_DISTR)));
  // Function pointers may be shared between the two objects, but owned memory may not. The steps
  // below therefore replace the copied addresses of parameter vectors, name and function trees by
  // the clone's own.
  memcpy(static_cast<void *>(clone), distr, sizeof(MORV_DISTR));
  auto &c = clone->data.cont;
  for (int i = 0; i < MORV_MAX_PARAMS; ++i) {
    // An empty slot is already null in the clone from the byte copy.
    if (DISTR.param_vec[i] == nullptr) continue;
    const size_t bytes = sizeof(double) * static_cast<size_t>(DISTR.param_vec_len[i]);
    c.param_vec[i] = static_cast<double *>(_morv_alloc(bytes));
    memcpy(c.param_vec[i], DISTR.param_vec[i], bytes);
  }
  clone->name_str = nullptr;
  // Until this call the clone still holds the addresses of the original's trees.
  _morv_distr_cont_clone_trees(clone);
  _morv_distr_clone_header(clone, distr);
  return clone;
}

/* shared checks of the function setters; on MORV_OK the caller stores */
int check_fn_setter(MORV_DISTR *distr, MORV_CONT_FN *fn, bool already_set, const char *refusal) {
  // The tests run from the most basic to the most specific, and the first that fails decides the
  // code returned.
  if (distr == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (fn == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return MORV_ERR_DISTR_INVALID;
  }
  // The caller worked this out before the kind was known, so it means something only after the
  // test of the type above.
  if (already_set) {
    _morv_warning(distr->name, MORV_ERR_DISTR_SET_FAILED, refusal);
    return MORV_ERR_DISTR_SET_FAILED;
  }
  // An object with a base takes its functions from there and cannot be given others; this refusal
  // is returned without a report.
  if (distr->base) return MORV_ERR_DISTR_INVALID;
  // A new function may move the mode or change the area, so earlier values no longer count.
  clear_derived(distr);
  return MORV_OK;
}

// Common path of the evaluation functions: an empty slot gives a warning and +infinity instead of
// a call through null.
double eval(MORV_CONT_FN *fn, double x, const MORV_DISTR *distr) {
  if (fn == nullptr) return missing_function(distr);
  return fn(x, distr);
}
} // namespace

extern "C" {

MORV_DISTR *morv_distr_cont_new(void) {
  MORV_DISTR *distr = _morv_distr_generic_new();
  distr->type = MORV_DISTR_CONT;
  distr->id = MORV_DISTR_GENERIC;
  distr->dim = 1;
  distr->destroy = cont_free;
  distr->clone = cont_clone;
  // every function, tree, routine and vector starts null (generic_new zeroes the object)
  DISTR.normconst = 1.0;
  DISTR.n_params = 0;
  // This value and the area of 1 below are placeholders until their flags are set.
  DISTR.mode = kInf;
  DISTR.center = 0.0;
  DISTR.area = 1.0;
  DISTR.domain[0] = DISTR.trunc[0] = -kInf;
  DISTR.domain[1] = DISTR.trunc[1] = kInf;
  // Any distribution with a density can thus find its mode without a routine of its own. The area
  // has no such default, so without an installed routine it must be set by the caller.
  DISTR.upd_mode = find_mode;
  DISTR.upd_pdfarea = nullptr;
  DISTR.set_params = nullptr;
  DISTR.init_special = nullptr;
  return distr;
}

/* ---- functions ----------------------------------------------------------- */

int morv_distr_cont_set_pdf(MORV_DISTR *distr, MORV_CONT_FN *pdf) {
  // Either form counts as taken, so a density cannot be set beside a log-density that might
  // disagree with it. Testing distr first keeps a null object from being read before the check
  // reports it.
  int rc = check_fn_setter(distr, pdf, distr && (DISTR.pdf || DISTR.logpdf),
                           "Overwriting of PDF not allowed");
  if (rc == MORV_OK) DISTR.pdf = pdf;
  return rc;
}

int morv_distr_cont_set_dpdf(MORV_DISTR *distr, MORV_CONT_FN *dpdf) {
  int rc = check_fn_setter(distr, dpdf, distr && (DISTR.dpdf || DISTR.dlogpdf),
                           "Overwriting of dPDF not allowed");
  if (rc == MORV_OK) DISTR.dpdf = dpdf;
  return rc;
}

int morv_distr_cont_set_cdf(MORV_DISTR *distr, MORV_CONT_FN *cdf) {
  int rc = check_fn_setter(distr, cdf, distr && (DISTR.cdf || DISTR.logcdf),
                           "Overwriting of CDF not allowed");
  if (rc == MORV_OK) DISTR.cdf = cdf;
  return rc;
}

int morv_distr_cont_set_hr(MORV_DISTR *distr, MORV_CONT_FN *hr) {
  int rc = check_fn_setter(distr, hr, distr && DISTR.hr, "Overwriting of HR not allowed");
  if (rc == MORV_OK) DISTR.hr = hr;
  return rc;
}

int morv_distr_cont_set_logpdf(MORV_DISTR *distr, MORV_CONT_FN *logpdf) {
  // Refused after morv_distr_cont_set_pdf as well, since the wrapper would overwrite the user's
  // density.
  int rc = check_fn_setter(distr, logpdf, distr && (DISTR.pdf || DISTR.logpdf),
                           "Overwriting of logPDF not allowed");
  if (rc == MORV_OK) {
    DISTR.logpdf = logpdf;
    DISTR.pdf = pdf_from_logpdf;
  }
  return rc;
}

int morv_distr_cont_set_dlogpdf(MORV_DISTR *distr, MORV_CONT_FN *dlogpdf) {
  int rc = check_fn_setter(distr, dlogpdf, distr && (DISTR.dpdf || DISTR.dlogpdf),
                           "Overwriting of dlogPDF not allowed");
  if (rc == MORV_OK) {
    DISTR.dlogpdf = dlogpdf;
    // The wrapper also reads the log-density, which may be set before or after this call but must
    // be there when the derivative is evaluated.
    DISTR.dpdf = dpdf_from_dlogpdf;
  }
  return rc;
}

int morv_distr_cont_set_logcdf(MORV_DISTR *distr, MORV_CONT_FN *logcdf) {
  // A CDF set directly blocks this one, and the other way round, as for the densities.
  int rc = check_fn_setter(distr, logcdf, distr && (DISTR.cdf || DISTR.logcdf),
                           "Overwriting of logCDF not allowed");
  if (rc == MORV_OK) {
    DISTR.logcdf = logcdf;
    DISTR.cdf = cdf_from_logcdf;
  }
  return rc;
}

// Generates a getter and an evaluation function for one slot. The getter returns null for a wrong
// object or an empty slot; the evaluation returns +infinity in these cases.
#define GETTER(fname, field)                                                                       \
  MORV_CONT_FN *morv_distr_cont_get_##fname(const MORV_DISTR *distr) {                             \
    CHECK_DISTR(distr, nullptr);                                                                   \
    return DISTR.field;                                                                            \
  }                                                                                                \
  double morv_distr_cont_eval_##fname(double x, const MORV_DISTR *distr) {                         \
    CHECK_DISTR(distr, kInf);                                                                      \
    return eval(DISTR.field, x, distr);                                                            \
  }
GETTER(pdf, pdf)
GETTER(dpdf, dpdf)
GETTER(logpdf, logpdf)
GETTER(dlogpdf, dlogpdf)
GETTER(cdf, cdf)
GETTER(logcdf, logcdf)
GETTER(hr, hr)
#undef GETTER

/* ---- parameters ------------------------------------------------------------ */

int morv_distr_cont_set_pdfparams(MORV_DISTR *distr, const double *params, int n_params) {
  CHECK_DISTR_STATUS(distr);
  if (n_params > 0 && params == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (n_params < 0 || n_params > MORV_MAX_PARAMS) {
    _morv_error(nullptr, MORV_ERR_DISTR_NUM_PARAMS, "");
    return MORV_ERR_DISTR_NUM_PARAMS;
  }
  // Comes before the parameter routines are called, so that flags such a routine sets for the new
  // parameters survive.
  clear_derived(distr);
  MORV_DISTR *base = distr->base;
  // A parameter routine of the base comes first, then one of the object itself; only without
  // either are the numbers stored directly. A routine may check or complete the parameters, so its
  // status is passed on.
  if (base && base->data.cont.set_params) return base->data.cont.set_params(base, params, n_params);
  if (DISTR.set_params) return DISTR.set_params(distr, params, n_params);
  MORV_DISTR *target = base ? base : distr;
  target->data.cont.n_params = n_params;
  // With n_params = 0 the source may be null, so nothing is copied.
  if (n_params > 0) memcpy(target->data.cont.params, params, sizeof(double) * n_params);
  return MORV_OK;
}

int morv_distr_cont_get_pdfparams(const MORV_DISTR *distr, const double **params) {
  CHECK_DISTR(distr, 0);
  // Reads from the base when there is one, matching where the setter stores.
  const MORV_DISTR *src = distr->base ? distr->base : distr;
  const int n = src->data.cont.n_params;
  *params = n ? src->data.cont.params : nullptr;
  return n;
}

int morv_distr_cont_set_pdfparams_vec(MORV_DISTR *distr, int par, const double *param_vec,
                                      int n_param_vec) {
  // Unlike the scalar parameters, vectors are stored in the object itself even when it has a base.
  // Conditional distributions rely on this to keep their point and direction apart from the base's
  // data.
  CHECK_DISTR_STATUS(distr);
  if (par < 0 || par >= MORV_MAX_PARAMS) {
    _morv_error(nullptr, MORV_ERR_DISTR_NUM_PARAMS, "invalid parameter position");
    return MORV_ERR_DISTR_NUM_PARAMS;
  }
  if (param_vec != nullptr && n_param_vec > 0) {
    const size_t bytes = sizeof(double) * static_cast<size_t>(n_param_vec);
    // An existing vector is resized and may move, so a pointer obtained earlier from
    // morv_distr_cont_get_pdfparams_vec must not be used after a new set.
    DISTR.param_vec[par] = static_cast<double *>(_morv_realloc(DISTR.param_vec[par], bytes));
    memcpy(DISTR.param_vec[par], param_vec, bytes);
    DISTR.param_vec_len[par] = n_param_vec;
  } else {
    // no values (or a null array): the vector is removed
    free(DISTR.param_vec[par]);
    DISTR.param_vec[par] = nullptr;
    DISTR.param_vec_len[par] = 0;
  }
  clear_derived(distr);
  return MORV_OK;
}

int morv_distr_cont_get_pdfparams_vec(const MORV_DISTR *distr, int par, const double **param_vec) {
  // The result is the length, 0 for an empty slot, and the pointer leads into the object, which
  // keeps ownership.
  CHECK_DISTR(distr, 0);
  if (par < 0 || par >= MORV_MAX_PARAMS) {
    _morv_error(nullptr, MORV_ERR_DISTR_NUM_PARAMS, "invalid parameter position");
    *param_vec = nullptr;
    return 0;
  }
  *param_vec = DISTR.param_vec[par];
  return DISTR.param_vec[par] ? DISTR.param_vec_len[par] : 0;
}

/* ---- domain ---------------------------------------------------------------- */

int morv_distr_cont_set_domain(MORV_DISTR *distr, double left, double right) {
  CHECK_DISTR_STATUS(distr);
  // The negated test refuses an empty interval and NaN ends; infinite ends are allowed.
  if (!(left < right)) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "domain, left >= right");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  // Read now because the flag is cleared further down, together with the other derived ones.
  const bool had_mode = distr->set & MORV_DS_MODE;
  // With mode 0 on the whole line, the domain (1, 5) moves the mode to 1, (-5, -2) moves it to -2,
  // and (-1, 1) leaves it at 0.
  if (had_mode && left >= DISTR.domain[0] && right <= DISTR.domain[1]) {
    // a unimodal density restricted to a part of its domain peaks at the nearest end
    if (left > DISTR.mode)
      DISTR.mode = left;
    else if (right < DISTR.mode)
      DISTR.mode = right;
  }
  // The truncated range starts again as the full domain, so an earlier truncation does not outlive
  // a change of domain.
  DISTR.domain[0] = DISTR.trunc[0] = left;
  DISTR.domain[1] = DISTR.trunc[1] = right;
  distr->set |= MORV_DS_DOMAIN;
  distr->set &= ~(MORV_DS_STDDOMAIN | MORV_DS_TRUNCATED | MORV_DS_MASK_DERIVED);
  // Puts back the flag of the mode adjusted above; the area, which depends on the domain, has to
  // be set or computed again.
  if (had_mode) distr->set |= MORV_DS_MODE;
  // The base gets the same domain, but its own derived values are dropped, without an adjustment
  // of its mode.
  if (MORV_DISTR *base = distr->base) {
    base->data.cont.domain[0] = base->data.cont.trunc[0] = left;
    base->data.cont.domain[1] = base->data.cont.trunc[1] = right;
    base->set &= ~(MORV_DS_STDDOMAIN | MORV_DS_TRUNCATED | MORV_DS_MASK_DERIVED);
  }
  return MORV_OK;
}

int morv_distr_cont_get_domain(const MORV_DISTR *distr, double *left, double *right) {
  *left = -kInf;
  *right = kInf;
  // The outputs were filled before this check, so after an error they hold the whole real line
  // instead of being undefined.
  CHECK_DISTR_STATUS(distr);
  *left = DISTR.domain[0];
  *right = DISTR.domain[1];
  return MORV_OK;
}

int morv_distr_cont_get_truncated(const MORV_DISTR *distr, double *left, double *right) {
  *left = -kInf;
  *right = kInf;
  CHECK_DISTR_STATUS(distr);
  // Without a truncation the domain itself is the answer.
  const bool truncated = distr->set & MORV_DS_TRUNCATED;
  *left = truncated ? DISTR.trunc[0] : DISTR.domain[0];
  *right = truncated ? DISTR.trunc[1] : DISTR.domain[1];
  return MORV_OK;
}

/* ---- mode, center, area ------------------------------------------------------ */

int morv_distr_cont_set_mode(MORV_DISTR *distr, double mode) {
  CHECK_DISTR_STATUS(distr);
  // The ends of the domain are allowed, as for a density that falls from its left end. The test
  // uses the current domain, so a new domain should be set before the mode.
  if (!(mode >= DISTR.domain[0] && mode <= DISTR.domain[1])) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "mode not in domain");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  DISTR.mode = mode;
  distr->set |= MORV_DS_MODE;
  return MORV_OK;
}

int morv_distr_cont_upd_mode(MORV_DISTR *distr) {
  CHECK_DISTR_STATUS(distr);
  // Whatever the routine returned, the caller sees a single error code.
  if (DISTR.upd_mode == nullptr || DISTR.upd_mode(distr) != MORV_OK) {
    _morv_error(distr->name, MORV_ERR_DISTR_DATA_MISSING, "");
    return MORV_ERR_DISTR_DATA_MISSING;
  }
  // Set here too, so an installed routine needs to store only the value.
  distr->set |= MORV_DS_MODE;
  return MORV_OK;
}

// Takes a non-const object because a mode found here is stored and flagged, which spares later
// calls the search.
double morv_distr_cont_get_mode(MORV_DISTR *distr) {
  CHECK_DISTR(distr, kInf);
  if (distr->set & MORV_DS_MODE) return DISTR.mode;
  if (DISTR.upd_mode && morv_distr_cont_upd_mode(distr) == MORV_OK) return DISTR.mode;
  // Comes on top of the report from the failed update, so one failed call can give several
  // messages.
  _morv_error(distr->name, MORV_ERR_DISTR_GET_FAILED, "mode");
  return kInf;
}

int morv_distr_cont_set_center(MORV_DISTR *distr, double center) {
  CHECK_DISTR_STATUS(distr);
  DISTR.center = center;
  distr->set |= MORV_DS_CENTER;
  return MORV_OK;
}

double morv_distr_cont_get_center(const MORV_DISTR *distr) {
  CHECK_DISTR(distr, 0.0);
  // Falls back from a centre that was set to the mode, if known, and then to 0. It starts no
  // search, so the object can stay const.
  if (distr->set & MORV_DS_CENTER) return DISTR.center;
  if (distr->set & MORV_DS_MODE) return DISTR.mode;
  return 0.0;
}

int morv_distr_cont_set_pdfarea(MORV_DISTR *distr, double area) {
  CHECK_DISTR_STATUS(distr);
  // Refuses zero, negative values and NaN.
  if (!(area > 0.0)) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "pdf area <= 0");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  DISTR.area = area;
  distr->set |= MORV_DS_PDFAREA;
  return MORV_OK;
}

int morv_distr_cont_upd_pdfarea(MORV_DISTR *distr) {
  CHECK_DISTR_STATUS(distr);
  if (DISTR.upd_pdfarea == nullptr) {
    _morv_error(distr->name, MORV_ERR_DISTR_DATA_MISSING, "");
    return MORV_ERR_DISTR_DATA_MISSING;
  }
  // A routine that reports success but leaves an area that is not positive counts as failed too.
  if (DISTR.upd_pdfarea(distr) != MORV_OK || !(DISTR.area > 0.0)) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "upd area <= 0");
    // Returns to the initial placeholder with the flag cleared, so a bad result is not taken for a
    // valid area.
    DISTR.area = 1.0;
    distr->set &= ~MORV_DS_PDFAREA;
    return MORV_ERR_DISTR_SET_FAILED;
  }
  distr->set |= MORV_DS_PDFAREA;
  return MORV_OK;
}

double morv_distr_cont_get_pdfarea(MORV_DISTR *distr) {
  CHECK_DISTR(distr, kInf);
  // A known area is returned without recomputation; otherwise the update stores it for later
  // calls. On failure the result is +infinity, which callers must test before dividing or scaling
  // by it.
  if ((distr->set & MORV_DS_PDFAREA) || morv_distr_cont_upd_pdfarea(distr) == MORV_OK)
    return DISTR.area;
  _morv_error(distr->name, MORV_ERR_DISTR_GET_FAILED, "area");
  return kInf;
}

} // extern "C"
