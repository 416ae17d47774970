// Continuous multivariate distributions: density, gradient and partial
// derivatives (plain or on the log scale), rectangular domain, mean,
// covariance and rank correlation with their factors, marginals, parameters,
// mode, center and volume.
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "distr/distr_int.h"
#include "utils/numerics_int.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// relative gap that a domain's upper bound must keep above its lower bound
constexpr double kDomainMargin = 1.0 / (1 << 26);

// The macro works only where the object is called distr. It dereferences that pointer, so an
// expression using it needs its own null guard when it is evaluated before the object has been
// checked.
#define DISTR distr->data.cvec

// Checks the object of a call; reports a null object (error) or another kind
// (warning) and returns false then.
bool check_cvec(const MORV_DISTR *distr) {
  return _morv_distr_check(distr, MORV_DISTR_CVEC) == MORV_OK;
}

// the error code matching a failed check_cvec
int check_code(const MORV_DISTR *distr) {
  return distr == nullptr ? MORV_ERR_NULL_POINTER : MORV_ERR_DISTR_INVALID;
}

// Only flags are cleared; arrays stay allocated and can be refilled later.
void clear_derived(MORV_DISTR *distr) { distr->set &= ~MORV_DS_MASK_DERIVED; }

size_t vec_bytes(const MORV_DISTR *distr) {
  return sizeof(double) * static_cast<size_t>(distr->dim);
}
// The casts come before the multiplications, because dim * dim can exceed an int: dim = 50000
// already gives 2500000000 entries.
size_t mat_bytes(const MORV_DISTR *distr) {
  return sizeof(double) * static_cast<size_t>(distr->dim) * static_cast<size_t>(distr->dim);
}

// an owned copy of bytes at src, or null for null
double *copy_of(const double *src, size_t bytes) {
  // Sizes are passed around in bytes here, while the duplicating routine counts elements.
  return _morv_distr_dup_array(src, bytes / sizeof(double));
}

// the array *field, allocated with the given size on first use
double *room(double *&field, size_t bytes) {
  // An existing array is reused without any look at its size, so a field must be requested with
  // the same size each time. This holds because the sizes depend only on dim, which is set at
  // creation and not changed by the functions here.
  if (field == nullptr) field = static_cast<double *>(_morv_alloc(bytes));
  return field;
}

// Matrices are stored row by row: with dim = 3 the entry in row 1, column 2 (counted from 0) is
// m[5].
void set_identity(int dim, double *m) {
  for (int i = 0; i < dim; ++i)
    for (int j = 0; j < dim; ++j)
      m[i * dim + j] = (i == j) ? 1.0 : 0.0;
}

/* ---- marginals ------------------------------------------------------------ */

// Lists of marginals hold either one shared object or distinct ones; both
// routines also cope with any other pattern: each distinct object is
// destroyed (or cloned) once.
bool seen_before(MORV_DISTR *const *list, int i) {
  // Only the pointers are compared, not the objects, so free_marginals can ask about entries whose
  // objects it has already destroyed. Null entries match each other too; callers test for null
  // first.
  for (int j = 0; j < i; ++j)
    if (list[j] == list[i]) return true;
  return false;
}

void free_marginals(MORV_DISTR **list, int dim) {
  if (list == nullptr) return;
  // For a list {A, A, B} this destroys A at index 0, skips index 1 and destroys B at index 2.
  // Without the test a shared marginal would be destroyed dim times.
  for (int i = 0; i < dim; ++i)
    if (list[i] && !seen_before(list, i)) list[i]->destroy(list[i]);
  free(list);
}

MORV_DISTR **clone_marginals(MORV_DISTR *const *list, int dim) {
  auto **copy = static_cast<MORV_DISTR **>(_morv_alloc(sizeof(MORV_DISTR *) * dim));
  for (int i = 0; i < dim; ++i) {
    copy[i] = nullptr;
    if (list[i] == nullptr) continue;
    // The sharing pattern is carried over: {A, A, B} becomes {A', A', B'}. An earlier copy of the
    // same object is looked for first, and a new clone is made only if there is none.
    for (int j = 0; j < i && copy[i] == nullptr; ++j)
      if (list[j] == list[i]) copy[i] = copy[j];
    if (copy[i] == nullptr) copy[i] = list[i]->clone(list[i]);
  }
  return copy;
}

// stores a new list of marginals, freeing the old one
void replace_marginals(MORV_DISTR *distr, MORV_DISTR **list) {
  // The old list is destroyed here, so a caller must have finished cloning from it before the
  // call. The new list and the objects in it belong to the distribution from now on.
  free_marginals(DISTR.marginals, distr->dim);
  DISTR.marginals = list;
  distr->set |= MORV_DS_MARGINAL;
}

// a marginal must be continuous univariate: warns and returns false otherwise
bool marginal_kind_ok(const MORV_DISTR *marginal) {
  if (marginal->type == MORV_DISTR_CONT) return true;
  _morv_warning(marginal->name, MORV_ERR_DISTR_INVALID, "");
  return false;
}

/* ---- clone and destroy ------------------------------------------------------ */

void cvec_free(MORV_DISTR *distr) {
  if (distr == nullptr) return;
  if (distr->type != MORV_DISTR_CVEC) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return;
  }
  // Unset arrays are null, which free ignores. An array field added to the structure has to be
  // released here and duplicated in cvec_clone as well.
  for (double *a : {DISTR.domainrect, DISTR.mean, DISTR.covar, DISTR.cholesky, DISTR.covar_inv,
                    DISTR.rankcorr, DISTR.rk_cholesky, DISTR.mode, DISTR.center})
    free(a);
  for (double *v : DISTR.param_vec)
    free(v);
  free_marginals(DISTR.marginals, distr->dim);
  // The header goes last, because the steps above still read the arrays and dim from the object.
  _morv_distr_free_header(distr);
}

MORV_DISTR *cvec_clone(const MORV_DISTR *distr) {
  if (!check_cvec(distr)) return nullptr;
  auto *clone = static_cast<MORV_DISTR *>(_morv_alloc(sizeof(MORV_DISTR)));
  // The raw copy brings over scalars, function pointers and flags, but also the addresses of the
  // original's arrays. Each of these must be replaced below by an array of the clone's own;
  // otherwise both objects would free the same memory.
  memcpy(static_cast<void *>(clone), distr, sizeof(MORV_DISTR));
  auto &c = clone->data.cvec;
  const size_t vec = vec_bytes(distr), mat = mat_bytes(distr);
  // The rectangle holds two bounds per coordinate, hence twice the size of a vector.
  c.domainrect = copy_of(DISTR.domainrect, 2 * vec);
  c.mean = copy_of(DISTR.mean, vec);
  c.covar = copy_of(DISTR.covar, mat);
  c.cholesky = copy_of(DISTR.cholesky, mat);
  c.covar_inv = copy_of(DISTR.covar_inv, mat);
  c.rankcorr = copy_of(DISTR.rankcorr, mat);
  c.rk_cholesky = copy_of(DISTR.rk_cholesky, mat);
  c.mode = copy_of(DISTR.mode, vec);
  c.center = copy_of(DISTR.center, vec);
  // Every position is treated, whether used or not: an unset one has a null pointer and stays
  // null.
  for (int i = 0; i < MORV_MAX_PARAMS; ++i)
    c.param_vec[i] =
        copy_of(DISTR.param_vec[i], sizeof(double) * static_cast<size_t>(DISTR.param_vec_len[i]));
  // Without marginals the field is already null from the raw copy.
  if (DISTR.marginals) c.marginals = clone_marginals(DISTR.marginals, distr->dim);
  // The copied pointer belongs to the original, so the clone must not carry it into the header
  // routine.
  clone->name_str = nullptr;
  _morv_distr_clone_header(clone, distr);
  return clone;
}

/* ---- functions ----------------------------------------------------------------- */

void missing_function(const MORV_DISTR *distr) {
  _morv_warning(distr->name, MORV_ERR_DISTR_DATA_MISSING, "");
}

// Coordinates count from 0 here, unlike the marginal numbers of morv_distr_cvec_get_marginal,
// which start at 1.
bool coordinate_ok(const MORV_DISTR *distr, int coord) {
  if (coord >= 0 && coord < distr->dim) return true;
  _morv_warning(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, "invalid coordinate");
  return false;
}

// the plain functions made from the log-density and its derivatives
double pdf_from_logpdf(const double *x, const MORV_DISTR *distr) {
  // Infinity is the error value of the functions returning a double. The check is needed although
  // the setter stores both functions together, since the density can also be called directly
  // through its pointer.
  if (DISTR.logpdf == nullptr) {
    missing_function(distr);
    return kInf;
  }
  return std::exp(DISTR.logpdf(x, distr));
}

int dpdf_from_dlogpdf(double *result, const double *x, const MORV_DISTR *distr) {
  // Both functions are needed, because the gradient of exp(g) is exp(g) times the gradient of g.
  // The log-density and its gradient have separate setters, so one can be present without the
  // other.
  if (DISTR.logpdf == nullptr || DISTR.dlogpdf == nullptr) {
    missing_function(distr);
    return MORV_ERR_DISTR_DATA_MISSING;
  }
  const double fx = std::exp(DISTR.logpdf(x, distr));
  // Tested before the gradient is requested, so result is still untouched on this return. An
  // infinite factor would turn zero components into NaN.
  if (!std::isfinite(fx)) return MORV_ERR_DISTR_DATA_MISSING;
  const int status = DISTR.dlogpdf(result, x, distr);
  // The scaling is done in place: a density of 0.5 and a log-gradient of (2, -4) give (1, -2). It
  // runs whatever status was returned, and that status is passed on to the caller.
  for (int i = 0; i < distr->dim; ++i)
    result[i] *= fx;
  return status;
}

double pdpdf_from_pdlogpdf(const double *x, int coord, const MORV_DISTR *distr) {
  if (DISTR.logpdf == nullptr || DISTR.pdlogpdf == nullptr) {
    missing_function(distr);
    return kInf;
  }
  // eval_partial makes this check too, but the function can also be reached through the pointer
  // returned by the getter, without that wrapper.
  if (!coordinate_ok(distr, coord)) return kInf;
  const double fx = std::exp(DISTR.logpdf(x, distr));
  if (!std::isfinite(fx)) return kInf;
  return fx * DISTR.pdlogpdf(x, coord, distr);
}

// shared checks of the function setters; on MORV_OK the caller stores
int check_fn_setter(MORV_DISTR *distr, bool fn_null, bool already_set, const char *refusal) {
  // The order matters: the name used in the later reports can be read only once the object is
  // known not to be null. already_set is computed by the caller before this test runs, which is
  // why the setters guard it with distr &&.
  if (distr == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (fn_null) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (distr->type != MORV_DISTR_CVEC) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return MORV_ERR_DISTR_INVALID;
  }
  if (already_set) {
    _morv_warning(distr->name, MORV_ERR_DISTR_SET_FAILED, refusal);
    return MORV_ERR_DISTR_SET_FAILED;
  }
  // Reached only by an accepted call; a refused one leaves the flags as they were. Values derived
  // from the previous set of functions no longer count as known.
  clear_derived(distr);
  return MORV_OK;
}

// true when x lies outside a rectangular domain that is in force
// (every coordinate is compared, without early exit: a short loop of
// comparisons free of branches; a NaN coordinate is not outside)
inline bool outside_domain(const double *x, const MORV_DISTR *distr) {
  // Both the flag and the array are required: without the flag, stored bounds do not restrict the
  // evaluation.
  if (!(distr->set & MORV_DS_DOMAINBOUNDED) || DISTR.domainrect == nullptr) return false;
  // Bounds lie in pairs, the lower at 2i and the upper at 2i + 1, and both belong to the domain.
  // For [0,1] x [2,5] the array is 0, 1, 2, 5; the point (1, 5) is inside and (1, 6) outside.
  const double *r = DISTR.domainrect;
  bool out = false;
  for (int i = 0; i < distr->dim; ++i)
    out |= (x[i] < r[2 * i]) | (x[i] > r[2 * i + 1]);
  return out;
}

// the common case of an evaluation: an object of this kind with the function
inline bool usable(const MORV_DISTR *distr, bool has_fn) {
  // has_fn is computed before this function can test distr, so the caller has to guard that
  // expression against a null object itself.
  return distr != nullptr && distr->type == MORV_DISTR_CVEC && has_fn;
}

// the reports of an evaluation that cannot be made, out of line so that the
// common case needs no stack frame
[[gnu::noinline]] double eval_refused(const MORV_DISTR *distr) {
  // check_cvec reports a null object or a wrong kind. If it passes, the function must be what is
  // missing, so each refusal gets one fitting report.
  if (check_cvec(distr)) missing_function(distr);
  return kInf;
}

// a missing function of an evaluation call: warns and returns true
template <typename Fn> bool missing(Fn *fn, const MORV_DISTR *distr) {
  // A template, because the density, gradient and partial-derivative functions have different
  // pointer types.
  if (fn != nullptr) return false;
  missing_function(distr);
  return true;
}

// the gradients: the zero vector outside the domain
int eval_gradient(MORV_CVEC_GRAD_FN *fn, double *result, const double *x, const MORV_DISTR *distr) {
  // The function is looked for before the domain, so a missing one is an error even at a point
  // outside. result is not written then.
  if (missing(fn, distr)) return MORV_ERR_DISTR_DATA_MISSING;
  if (outside_domain(x, distr)) {
    // This also serves the gradient of the log-density: it is zero outside, although the
    // log-density itself is minus infinity there.
    for (int i = 0; i < distr->dim; ++i)
      result[i] = 0.0;
    return MORV_OK;
  }
  return fn(result, x, distr);
}

// the partial derivatives: 0 outside the domain
double eval_partial(MORV_CVEC_PDERIV_FN *fn, const double *x, int coord, const MORV_DISTR *distr) {
  // The coordinate is checked only if the function exists, so a call with both faults is reported
  // once.
  if (missing(fn, distr) || !coordinate_ok(distr, coord)) return kInf;
  if (outside_domain(x, distr)) return 0.0;
  return fn(x, coord, distr);
}

// each coordinate's bounds in order, with the upper one clearly above the
// lower one: the gap is relative to the upper bound's magnitude, so that it
// holds for bounds of either sign; infinite bounds compare directly
bool bounds_ok(double lower, double upper) {
  // An infinite upper bound would make the subtraction below inf - inf, a NaN, and every half-open
  // domain would be refused. The direct comparison accepts (0, inf) and still refuses two equal
  // infinities.
  if (std::isinf(upper)) return lower < upper;
  // The margin is 2^-26, about 1.5e-8. With an upper bound of 1 a lower bound of 1 - 1e-9 is
  // refused and 0.999 accepted; with an upper bound of 0 any negative lower bound will do. A NaN
  // bound fails the comparison and is refused.
  return lower < upper - std::fabs(upper) * kDomainMargin;
}

int set_rect(MORV_DISTR *distr, const double *lower, const double *upper) {
  // All coordinates are tested before the first one is stored, so a refused rectangle leaves the
  // previous domain and its flags as they were.
  for (int i = 0; i < distr->dim; ++i)
    if (!bounds_ok(lower[i], upper[i])) {
      _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "domain, left >= right");
      return MORV_ERR_DISTR_SET_FAILED;
    }
  double *r = room(DISTR.domainrect, 2 * vec_bytes(distr));
  for (int i = 0; i < distr->dim; ++i) {
    r[2 * i] = lower[i];
    r[2 * i + 1] = upper[i];
  }
  // Values derived for the old domain lose their flags. The bounded flag means that a rectangle is
  // in force, not that its bounds are finite.
  distr->set &= ~(MORV_DS_STDDOMAIN | MORV_DS_MASK_DERIVED);
  distr->set |= MORV_DS_DOMAIN | MORV_DS_DOMAINBOUNDED;
  return MORV_OK;
}

/* ---- matrices ------------------------------------------------------------------- */

// Symmetry of a matrix within one machine epsilon (relative); reports with
// the given reason and returns false otherwise.
bool symmetric(const MORV_DISTR *distr, const double *m, const char *reason) {
  const int dim = distr->dim;
  // Each pair is compared once, above the diagonal against below, and the first mismatch ends the
  // search with a single report.
  for (int i = 0; i < dim; ++i)
    for (int j = i + 1; j < dim; ++j)
      if (!_morv_FP_same(m[i * dim + j], m[j * dim + i])) {
        _morv_error(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, reason);
        return false;
      }
  return true;
}

bool positive_diagonal(const MORV_DISTR *distr, const double *m, const char *reason) {
  const int dim = distr->dim;
  // Written as a negation so that a NaN on the diagonal is refused as well.
  for (int i = 0; i < dim; ++i)
    if (!(m[i * dim + i] > 0.0)) {
      _morv_error(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, reason);
      return false;
    }
  return true;
}

// Stores a symmetric positive definite matrix (the identity for null) and its
// Cholesky factor. The flags are set by the caller on MORV_OK.
int set_factored(MORV_DISTR *distr, const double *m, double *&matrix, double *&factor,
                 bool unit_diagonal, const char *diag_reason, const char *sym_reason,
                 const char *pd_reason) {
  const int dim = distr->dim;
  // Storage is obtained before the checks, so a refused matrix can leave allocated arrays without
  // usable contents. This is why the flags, and not the pointers, tell whether a matrix is known.
  double *mat = room(matrix, mat_bytes(distr));
  double *fac = room(factor, mat_bytes(distr));
  if (m == nullptr) {
    // The identity is its own Cholesky factor, so no decomposition is needed.
    set_identity(dim, mat);
    set_identity(dim, fac);
    return MORV_OK;
  }
  for (int i = 0; i < dim; ++i) {
    const double d = m[i * dim + i];
    // A correlation matrix needs ones on its diagonal, up to the tolerance of the comparison; a
    // covariance matrix needs positive variances. The negated test refuses NaN too.
    if (unit_diagonal ? !_morv_FP_same(d, 1.0) : !(d > 0.0)) {
      _morv_error(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, diag_reason);
      return MORV_ERR_DISTR_PARAM_DOMAIN;
    }
  }
  if (!symmetric(distr, m, sym_reason)) return MORV_ERR_DISTR_PARAM_DOMAIN;
  // From here on the former matrix is lost, even if the decomposition then fails. The callers
  // therefore clear the flags before the call, not after it.
  memcpy(mat, m, mat_bytes(distr));
  // Passing the earlier checks is not enough: {1, 2, 2, 1} is symmetric with a positive diagonal,
  // but its determinant is -3, so it has no Cholesky factor.
  if (_morv_matrix_cholesky(dim, mat, fac) != MORV_OK) {
    _morv_error(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, pd_reason);
    return MORV_ERR_DISTR_PARAM_DOMAIN;
  }
  return MORV_OK;
}

// a vector of the distribution (zeros for null) into *field, allocated on first use
void set_vector(MORV_DISTR *distr, double *&field, const double *values) {
  double *v = room(field, vec_bytes(distr));
  if (values)
    memcpy(v, values, vec_bytes(distr));
  else
    for (int i = 0; i < distr->dim; ++i)
      v[i] = 0.0;
}

// the matrix behind a flag, or null after a warning with the given reason
const double *flagged(const MORV_DISTR *distr, unsigned flag, const double *m, const char *reason) {
  // m is evaluated before this check, so callers pass distr ? field : nullptr. The flag decides,
  // because after a refused setter the array exists while its contents do not count.
  if (!check_cvec(distr)) return nullptr;
  if (distr->set & flag) return m;
  _morv_warning(distr->name, MORV_ERR_DISTR_GET_FAILED, reason);
  return nullptr;
}

bool param_position_ok(const MORV_DISTR *distr, int par) {
  if (par >= 0 && par < MORV_MAX_PARAMS) return true;
  _morv_error(distr->name, MORV_ERR_DISTR_NUM_PARAMS, "");
  return false;
}
} // namespace

extern "C" {

MORV_DISTR *morv_distr_cvec_new(int dim) {
  if (dim < 1) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "dimension < 1");
    return nullptr;
  }
  MORV_DISTR *distr = _morv_distr_generic_new();
  distr->type = MORV_DISTR_CVEC;
  distr->id = MORV_DISTR_GENERIC;
  distr->dim = dim;
  // Generic code destroys and clones an object through these two pointers, as the marginal
  // routines here do with their entries.
  distr->destroy = cvec_free;
  distr->clone = cvec_clone;
  // functions, arrays and routines start null (generic_new zeroes the object)
  DISTR.n_params = 0;
  DISTR.normconst = 1.0;
  // The volume counts as unknown until its flag is set; infinity is also what the getter returns
  // on failure.
  DISTR.volume = kInf;
  return distr;
}

/* ---- functions ----------------------------------------------------------------- */

int morv_distr_cvec_set_pdf(MORV_DISTR *distr, MORV_CVEC_FN *pdf) {
  // A density can be set only once, in either form: a log-density occupies the same place, because
  // its setter installs a plain density as well. The guard distr && is needed as the argument is
  // evaluated before the null check.
  const int rc = check_fn_setter(distr, pdf == nullptr, distr && (DISTR.pdf || DISTR.logpdf),
                                 "Overwriting of PDF not allowed");
  if (rc == MORV_OK) DISTR.pdf = pdf;
  return rc;
}

// Independent of the density: the gradient may be set before or after it, but plain and log form
// exclude each other.
int morv_distr_cvec_set_dpdf(MORV_DISTR *distr, MORV_CVEC_GRAD_FN *dpdf) {
  const int rc = check_fn_setter(distr, dpdf == nullptr, distr && (DISTR.dpdf || DISTR.dlogpdf),
                                 "Overwriting of dPDF not allowed");
  if (rc == MORV_OK) DISTR.dpdf = dpdf;
  return rc;
}

int morv_distr_cvec_set_pdpdf(MORV_DISTR *distr, MORV_CVEC_PDERIV_FN *pdpdf) {
  const int rc = check_fn_setter(distr, pdpdf == nullptr, distr && (DISTR.pdpdf || DISTR.pdlogpdf),
                                 "Overwriting of pdPDF not allowed");
  if (rc == MORV_OK) DISTR.pdpdf = pdpdf;
  return rc;
}

int morv_distr_cvec_set_logpdf(MORV_DISTR *distr, MORV_CVEC_FN *logpdf) {
  const int rc = check_fn_setter(distr, logpdf == nullptr, distr && (DISTR.pdf || DISTR.logpdf),
                                 "Overwriting of logPDF not allowed");
  if (rc == MORV_OK) {
    // The plain density becomes the exponential of the new function, so callers of either form are
    // served. The reverse does not hold: after morv_distr_cvec_set_pdf the log-density stays
    // unset.
    DISTR.logpdf = logpdf;
    DISTR.pdf = pdf_from_logpdf;
  }
  return rc;
}

int morv_distr_cvec_set_dlogpdf(MORV_DISTR *distr, MORV_CVEC_GRAD_FN *dlogpdf) {
  const int rc = check_fn_setter(distr, dlogpdf == nullptr, distr && (DISTR.dpdf || DISTR.dlogpdf),
                                 "Overwriting of dlogPDF not allowed");
  if (rc == MORV_OK) {
    // The installed plain gradient multiplies by the exponential of the log-density, so it reports
    // missing data until a log-density is set as well. The two setters may be called in either
    // order.
    DISTR.dlogpdf = dlogpdf;
    DISTR.dpdf = dpdf_from_dlogpdf;
  }
  return rc;
}

int morv_distr_cvec_set_pdlogpdf(MORV_DISTR *distr, MORV_CVEC_PDERIV_FN *pdlogpdf) {
  const int rc =
      check_fn_setter(distr, pdlogpdf == nullptr, distr && (DISTR.pdpdf || DISTR.pdlogpdf),
                      "Overwriting of pdlogPDF not allowed");
  if (rc == MORV_OK) {
    // As with the gradient, the plain partial derivative made here also depends on the
    // log-density.
    DISTR.pdlogpdf = pdlogpdf;
    DISTR.pdpdf = pdpdf_from_pdlogpdf;
  }
  return rc;
}

// A null result has two meanings: the object was refused, which is reported, or the function is
// not set, which is silent. After a log setter the plain getter returns the internal wrapper.
#define GETTER(type, fname)                                                                        \
  type *morv_distr_cvec_get_##fname(const MORV_DISTR *distr) {                                     \
    if (!check_cvec(distr)) return nullptr;                                                        \
    return DISTR.fname;                                                                            \
  }
GETTER(MORV_CVEC_FN, pdf)
GETTER(MORV_CVEC_GRAD_FN, dpdf)
GETTER(MORV_CVEC_PDERIV_FN, pdpdf)
GETTER(MORV_CVEC_FN, logpdf)
GETTER(MORV_CVEC_GRAD_FN, dlogpdf)
GETTER(MORV_CVEC_PDERIV_FN, pdlogpdf)
#undef GETTER

// The density and log-density are the calls of the inner loops of the
// multivariate methods: the common case comes first and ends in a tail call.
double morv_distr_cvec_eval_pdf(const double *x, const MORV_DISTR *distr) {
  // The domain is consulted only after the object and the function have passed, so a missing
  // density yields infinity and a report even for a point outside.
  if (usable(distr, distr && DISTR.pdf)) [[likely]] {
    if (outside_domain(x, distr)) return 0.0;
    return DISTR.pdf(x, distr);
  }
  return eval_refused(distr);
}

double morv_distr_cvec_eval_logpdf(const double *x, const MORV_DISTR *distr) {
  if (usable(distr, distr && DISTR.logpdf)) [[likely]] {
    // The logarithm of the zero density that the plain evaluation returns outside the domain.
    if (outside_domain(x, distr)) return -kInf;
    return DISTR.logpdf(x, distr);
  }
  return eval_refused(distr);
}

int morv_distr_cvec_eval_dpdf(double *result, const double *x, const MORV_DISTR *distr) {
  // check_cvec has already made the report; check_code only turns the failure into the matching
  // return value.
  if (!check_cvec(distr)) return check_code(distr);
  return eval_gradient(DISTR.dpdf, result, x, distr);
}

int morv_distr_cvec_eval_dlogpdf(double *result, const double *x, const MORV_DISTR *distr) {
  if (!check_cvec(distr)) return check_code(distr);
  return eval_gradient(DISTR.dlogpdf, result, x, distr);
}

double morv_distr_cvec_eval_pdpdf(const double *x, int coord, const MORV_DISTR *distr) {
  // Infinity marks an error, while 0 is a regular result for a point outside the domain.
  if (!check_cvec(distr)) return kInf;
  return eval_partial(DISTR.pdpdf, x, coord, distr);
}

double morv_distr_cvec_eval_pdlogpdf(const double *x, int coord, const MORV_DISTR *distr) {
  if (!check_cvec(distr)) return kInf;
  return eval_partial(DISTR.pdlogpdf, x, coord, distr);
}

/* ---- domain ---------------------------------------------------------------------- */

int morv_distr_cvec_set_domain_rect(MORV_DISTR *distr, const double *lowerleft,
                                    const double *upperright) {
  if (!check_cvec(distr)) return check_code(distr);
  if (lowerleft == nullptr || upperright == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  const int rc = set_rect(distr, lowerleft, upperright);
  if (rc != MORV_OK) return rc;
  // A distribution built on another passes its domain on. The flags of the base are cleared
  // whatever its kind, but the rectangle is copied only to a multivariate base of the same
  // dimension, since set_rect reads dim bounds from each array.
  if (MORV_DISTR *base = distr->base) {
    base->set &= ~(MORV_DS_STDDOMAIN | MORV_DS_MASK_DERIVED);
    if (base->type == MORV_DISTR_CVEC && base->dim == distr->dim &&
        set_rect(base, lowerleft, upperright) != MORV_OK)
      return MORV_ERR_DISTR_SET_FAILED;
  }
  return MORV_OK;
}

int morv_distr_cvec_is_indomain(const double *x, const MORV_DISTR *distr) {
  if (!check_cvec(distr)) return 0;
  const double *r = DISTR.domainrect;
  // Without a rectangle the whole space is the domain. Only the array is looked at here, not the
  // bounded flag that the evaluations also require. The bounds themselves count as inside, and a
  // NaN coordinate passes because both comparisons are false.
  if (r == nullptr) return 1;
  for (int i = 0; i < distr->dim; ++i)
    if (x[i] < r[2 * i] || x[i] > r[2 * i + 1]) return 0;
  return 1;
}

int _morv_distr_cvec_domain_is_bounded(const MORV_DISTR *distr) {
  if (!check_cvec(distr)) return 0;
  // The flag alone is not sufficient, because set_rect sets it for infinite bounds too. Each of
  // the 2 * dim bounds has to be finite: [0,1] x [0,inf) gives 0.
  if (!(distr->set & MORV_DS_DOMAINBOUNDED) || DISTR.domainrect == nullptr) return 0;
  for (int i = 0; i < 2 * distr->dim; ++i)
    if (!std::isfinite(DISTR.domainrect[i])) return 0;
  return 1;
}

/* ---- mean and matrices ------------------------------------------------------------ */

int morv_distr_cvec_set_mean(MORV_DISTR *distr, const double *mean) {
  if (!check_cvec(distr)) return check_code(distr);
  set_vector(distr, DISTR.mean, mean);
  distr->set |= MORV_DS_MEAN;
  return MORV_OK;
}

const double *morv_distr_cvec_get_mean(const MORV_DISTR *distr) {
  return flagged(distr, MORV_DS_MEAN, distr ? DISTR.mean : nullptr, "mean");
}

int morv_distr_cvec_set_covar(MORV_DISTR *distr, const double *covar) {
  if (!check_cvec(distr)) return check_code(distr);
  // All four flags go before the attempt, since set_factored writes into the stored arrays and may
  // fail midway. The inverse belongs to the old matrix and would be wrong for the new one.
  distr->set &= ~(MORV_DS_COVAR | MORV_DS_COVAR_INV | MORV_DS_CHOLESKY | MORV_DS_COVAR_IDENT);
  const int rc =
      set_factored(distr, covar, DISTR.covar, DISTR.cholesky, false, "variance <= 0",
                   "covariance matrix not symmetric", "covariance matrix not positive definite");
  if (rc != MORV_OK) return rc;
  distr->set |= MORV_DS_COVAR | MORV_DS_CHOLESKY;
  // Set only for a null argument; an identity matrix passed explicitly is stored like any other
  // and does not get this flag.
  if (covar == nullptr) distr->set |= MORV_DS_COVAR_IDENT;
  return MORV_OK;
}

const double *morv_distr_cvec_get_covar(const MORV_DISTR *distr) {
  return flagged(distr, MORV_DS_COVAR, distr ? DISTR.covar : nullptr, "covariance matrix");
}

const double *morv_distr_cvec_get_cholesky(const MORV_DISTR *distr) {
  return flagged(distr, MORV_DS_CHOLESKY, distr ? DISTR.cholesky : nullptr, "covariance matrix");
}

int morv_distr_cvec_set_covar_inv(MORV_DISTR *distr, const double *covar_inv) {
  if (!check_cvec(distr)) return check_code(distr);
  // A refused matrix leaves the flag off. The new inverse is not compared with a stored covariance
  // matrix, so keeping the two consistent is up to the caller.
  distr->set &= ~MORV_DS_COVAR_INV;
  double *inv = room(DISTR.covar_inv, mat_bytes(distr));
  if (covar_inv == nullptr) {
    set_identity(distr->dim, inv);
  } else {
    if (!positive_diagonal(distr, covar_inv, "diagonals <= 0") ||
        !symmetric(distr, covar_inv, "inverse of covariance matrix not symmetric"))
      return MORV_ERR_DISTR_PARAM_DOMAIN;
    memcpy(inv, covar_inv, mat_bytes(distr));
  }
  distr->set |= MORV_DS_COVAR_INV;
  return MORV_OK;
}

const double *morv_distr_cvec_get_covar_inv(MORV_DISTR *distr) {
  if (!check_cvec(distr)) return nullptr;
  // The covariance matrix must be known, even if an inverse was stored directly by its setter.
  if (!(distr->set & MORV_DS_COVAR)) {
    _morv_warning(distr->name, MORV_ERR_DISTR_GET_FAILED, "covariance matrix not known");
    return nullptr;
  }
  double *inv = room(DISTR.covar_inv, mat_bytes(distr));
  // A stored or previously computed inverse is returned at once; the inversion runs only on the
  // first request after a change of the covariance matrix. For {2, 0, 0, 4} it gives {0.5, 0, 0,
  // 0.25}.
  if (distr->set & MORV_DS_COVAR_INV) return inv;
  double det;
  bool ok = _morv_matrix_invert(distr->dim, DISTR.covar, inv, &det) == MORV_OK;
  // a singular matrix leaves non-finite entries
  for (int i = 0; ok && i < distr->dim * distr->dim; ++i)
    ok = std::isfinite(inv[i]);
  // The flag stays off after a failure, so the array contents do not count and the next call tries
  // again.
  if (!ok) {
    _morv_error(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, "cannot compute inverse of covariance");
    return nullptr;
  }
  distr->set |= MORV_DS_COVAR_INV;
  return inv;
}

int morv_distr_cvec_set_rankcorr(MORV_DISTR *distr, const double *rankcorr) {
  if (!check_cvec(distr)) return check_code(distr);
  // Cleared first for the same reason as in the covariance setter: a refused matrix may already
  // have overwritten the stored one.
  distr->set &= ~(MORV_DS_RANKCORR | MORV_DS_RK_CHOLESKY);
  const int rc = set_factored(distr, rankcorr, DISTR.rankcorr, DISTR.rk_cholesky, true,
                              "diagonals != 1", "rank-correlation matrix not symmetric",
                              "rankcorriance matrix not positive definite");
  if (rc != MORV_OK) return rc;
  distr->set |= MORV_DS_RANKCORR | MORV_DS_RK_CHOLESKY;
  return MORV_OK;
}

const double *morv_distr_cvec_get_rankcorr(const MORV_DISTR *distr) {
  return flagged(distr, MORV_DS_RANKCORR, distr ? DISTR.rankcorr : nullptr,
                 "rank-correlation matrix");
}

const double *morv_distr_cvec_get_rk_cholesky(const MORV_DISTR *distr) {
  return flagged(distr, MORV_DS_RK_CHOLESKY, distr ? DISTR.rk_cholesky : nullptr,
                 "rank correlation matrix");
}

/* ---- marginals --------------------------------------------------------------------- */

int morv_distr_cvec_set_marginals(MORV_DISTR *distr, MORV_DISTR *marginal) {
  if (!check_cvec(distr)) return check_code(distr);
  if (marginal == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (!marginal_kind_ok(marginal)) return MORV_ERR_DISTR_INVALID;
  // clone before freeing: the marginal may be one of the object's own
  MORV_DISTR *shared = marginal->clone(marginal);
  auto **list = static_cast<MORV_DISTR **>(_morv_alloc(sizeof(MORV_DISTR *) * distr->dim));
  // All entries point to the one clone, so memory does not grow with dim beyond the list itself.
  // The release code recognises the repeated pointer and destroys it once. The caller keeps the
  // object passed in.
  for (int i = 0; i < distr->dim; ++i)
    list[i] = shared;
  replace_marginals(distr, list);
  return MORV_OK;
}

int morv_distr_cvec_set_marginal_array(MORV_DISTR *distr, MORV_DISTR **marginals) {
  if (!check_cvec(distr)) return check_code(distr);
  if (marginals == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  // The whole array is checked before anything is cloned, so a refused call leaves the former
  // marginals in place.
  for (int i = 0; i < distr->dim; ++i) {
    if (marginals[i] == nullptr) {
      _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
      return MORV_ERR_NULL_POINTER;
    }
    if (!marginal_kind_ok(marginals[i])) return MORV_ERR_DISTR_INVALID;
  }
  auto **list = static_cast<MORV_DISTR **>(_morv_alloc(sizeof(MORV_DISTR *) * distr->dim));
  // Each entry gets a clone of its own, and all are made before the old list is freed, because the
  // array may contain the distribution's present marginals.
  for (int i = 0; i < distr->dim; ++i)
    list[i] = marginals[i]->clone(marginals[i]);
  replace_marginals(distr, list);
  return MORV_OK;
}

int morv_distr_cvec_set_marginal_list(MORV_DISTR *distr, ...) {
  // without a valid object the number of arguments is unknown: none is read
  if (!check_cvec(distr)) return check_code(distr);
  // The caller must pass exactly dim pointers: the loop below reads that many and cannot detect a
  // shorter list. None of them may already be a marginal of this distribution, since the old list
  // is destroyed as well as the arguments.
  const int dim = distr->dim;
  // All arguments are collected before the first check, because a refused call also has to destroy
  // every one of them.
  std::vector<MORV_DISTR *> args(static_cast<size_t>(dim));
  va_list ap;
  va_start(ap, distr);
  for (int i = 0; i < dim; ++i)
    args[i] = va_arg(ap, MORV_DISTR *);
  va_end(ap);

  int rc = MORV_OK;
  for (int i = 0; i < dim && rc == MORV_OK; ++i)
    if (args[i] == nullptr) {
      _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "marginals == NULL");
      rc = MORV_ERR_DISTR_SET_FAILED;
    }
  // A separate pass after the null checks, since the kind can only be read from an existing
  // object. Both loops stop at the first failure, so one report is made.
  for (int i = 0; i < dim && rc == MORV_OK; ++i)
    if (!marginal_kind_ok(args[i])) rc = MORV_ERR_DISTR_INVALID;
  if (rc == MORV_OK) {
    // every entry gets its own clone, also where an object was given twice
    auto **list = static_cast<MORV_DISTR **>(_morv_alloc(sizeof(MORV_DISTR *) * dim));
    for (int i = 0; i < dim; ++i)
      list[i] = args[i]->clone(args[i]);
    replace_marginals(distr, list);
  }
  // the call owns its arguments: each distinct one is destroyed once
  for (int i = 0; i < dim; ++i)
    if (args[i] && !seen_before(args.data(), i)) args[i]->destroy(args[i]);
  return rc;
}

const MORV_DISTR *morv_distr_cvec_get_marginal(const MORV_DISTR *distr, int n) {
  if (!check_cvec(distr)) return nullptr;
  // Marginals are numbered from 1, so n = 1 returns entry 0. The object returned remains the
  // property of the distribution.
  if (n < 1 || n > distr->dim) {
    _morv_error(distr->name, MORV_ERR_DISTR_GET_FAILED, "n not in 1 .. dim");
    return nullptr;
  }
  if (!(distr->set & MORV_DS_MARGINAL)) {
    _morv_warning(distr->name, MORV_ERR_DISTR_GET_FAILED, "marginals");
    return nullptr;
  }
  if (DISTR.marginals == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  return DISTR.marginals[n - 1];
}

int _morv_distr_cvec_duplicate_firstmarginal(MORV_DISTR *distr) {
  if (!check_cvec(distr)) return check_code(distr);
  MORV_DISTR **list = DISTR.marginals;
  if (!(distr->set & MORV_DS_MARGINAL) || list == nullptr || list[0] == nullptr) {
    _morv_warning(distr->name, MORV_ERR_DISTR_DATA_MISSING, "marginals");
    return MORV_ERR_DISTR_DATA_MISSING;
  }
  // The test compares pointers, not contents: it accepts the shared clone stored by
  // morv_distr_cvec_set_marginals but refuses separately cloned marginals, even equal ones. For
  // dim > 1 a second call is therefore refused too.
  for (int i = 1; i < distr->dim; ++i)
    if (list[i] != list[0]) {
      _morv_warning(distr->name, MORV_ERR_DISTR_DATA_MISSING, "marginals not equal");
      return MORV_ERR_DISTR_DATA_MISSING;
    }
  // Entry 0 keeps the shared object and the others get clones: {A, A, A} becomes {A, A1, A2}.
  // Nothing has to be freed, because A is still held by the first entry. With dim = 1 the loop
  // does nothing and the call succeeds.
  for (int i = 1; i < distr->dim; ++i)
    list[i] = list[0]->clone(list[0]);
  return MORV_OK;
}

/* ---- parameters ---------------------------------------------------------------------- */

int morv_distr_cvec_set_pdfparams(MORV_DISTR *distr, const double *params, int n_params) {
  // A null array is an error even when n_params is 0.
  if (distr == nullptr || params == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (!check_cvec(distr)) return check_code(distr);
  // The cast folds both limits into one comparison: -1 becomes a very large unsigned number and is
  // refused together with counts above the maximum.
  if (static_cast<unsigned>(n_params) > MORV_MAX_PARAMS) {
    _morv_error(distr->name, MORV_ERR_DISTR_NUM_PARAMS, "");
    return MORV_ERR_DISTR_NUM_PARAMS;
  }
  clear_derived(distr);
  DISTR.n_params = n_params;
  if (n_params > 0) memcpy(DISTR.params, params, sizeof(double) * n_params);
  return MORV_OK;
}

int morv_distr_cvec_get_pdfparams(const MORV_DISTR *distr, const double **params) {
  *params = nullptr;
  // The output is set to null before this check, so it is defined on every return. Otherwise it
  // points into the object, not to a copy, and a later setter call changes what the caller sees.
  if (!check_cvec(distr)) return 0;
  if (DISTR.n_params) *params = DISTR.params;
  return DISTR.n_params;
}

int morv_distr_cvec_set_pdfparams_vec(MORV_DISTR *distr, int par, const double *param_vec,
                                      int n_param_vec) {
  if (!check_cvec(distr)) return check_code(distr);
  if (!param_position_ok(distr, par)) return MORV_ERR_DISTR_NUM_PARAMS;
  free(DISTR.param_vec[par]);
  DISTR.param_vec[par] = nullptr;
  DISTR.param_vec_len[par] = 0;
  // A null vector or a length below 1 simply removes the stored vector. The length is kept with
  // the copy, because cvec_clone and the getter need it.
  if (param_vec != nullptr && n_param_vec > 0) {
    DISTR.param_vec[par] = copy_of(param_vec, sizeof(double) * static_cast<size_t>(n_param_vec));
    DISTR.param_vec_len[par] = n_param_vec;
  }
  clear_derived(distr);
  return MORV_OK;
}

int morv_distr_cvec_get_pdfparams_vec(const MORV_DISTR *distr, int par, const double **param_vecs) {
  *param_vecs = nullptr;
  if (!check_cvec(distr) || !param_position_ok(distr, par)) return 0;
  *param_vecs = DISTR.param_vec[par];
  // An unset position yields a null pointer and length 0 without a report; only an invalid object
  // or position is reported.
  return DISTR.param_vec[par] ? DISTR.param_vec_len[par] : 0;
}

/* ---- mode, center, volume ----------------------------------------------------------- */

int morv_distr_cvec_set_mode(MORV_DISTR *distr, const double *mode) {
  if (!check_cvec(distr)) return check_code(distr);
  set_vector(distr, DISTR.mode, mode);
  distr->set |= MORV_DS_MODE;
  return MORV_OK;
}

int morv_distr_cvec_upd_mode(MORV_DISTR *distr) {
  if (!check_cvec(distr)) return check_code(distr);
  // The routine is expected to store its result in the object; here only the flag follows. No
  // routine and a failing routine give the same error.
  if (DISTR.upd_mode == nullptr || DISTR.upd_mode(distr) != MORV_OK) {
    _morv_error(distr->name, MORV_ERR_DISTR_DATA_MISSING, "");
    return MORV_ERR_DISTR_DATA_MISSING;
  }
  distr->set |= MORV_DS_MODE;
  return MORV_OK;
}

const double *morv_distr_cvec_get_mode(MORV_DISTR *distr) {
  if (!check_cvec(distr)) return nullptr;
  if (distr->set & MORV_DS_MODE) return DISTR.mode;
  // The routine's presence is tested first, so that an unknown mode without a routine is reported
  // once, by the line below. When the routine fails, the update reports as well.
  if (DISTR.upd_mode && morv_distr_cvec_upd_mode(distr) == MORV_OK) return DISTR.mode;
  _morv_error(distr->name, MORV_ERR_DISTR_GET_FAILED, "mode");
  return nullptr;
}

int morv_distr_cvec_set_center(MORV_DISTR *distr, const double *center) {
  if (!check_cvec(distr)) return check_code(distr);
  set_vector(distr, DISTR.center, center);
  distr->set |= MORV_DS_CENTER;
  return MORV_OK;
}

const double *morv_distr_cvec_get_center(MORV_DISTR *distr) {
  if (!check_cvec(distr)) return nullptr;
  // Falls back in a fixed order: center, mode, mean, then the origin. With a mode or mean the
  // pointer leads to that very array, not to a copy. As no flag is set for a fallback, a mode set
  // later takes over from the origin.
  if (distr->set & MORV_DS_CENTER) return DISTR.center;
  if (distr->set & MORV_DS_MODE) return DISTR.mode;
  if (distr->set & MORV_DS_MEAN) return DISTR.mean;
  // the origin, without claiming that the center is known
  set_vector(distr, DISTR.center, nullptr);
  return DISTR.center;
}

int morv_distr_cvec_set_pdfvol(MORV_DISTR *distr, double volume) {
  if (!check_cvec(distr)) return check_code(distr);
  // Zero, negative values and NaN are refused; infinity passes this test.
  if (!(volume > 0.0)) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "PDF volume <= 0");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  DISTR.volume = volume;
  distr->set |= MORV_DS_PDFVOLUME;
  return MORV_OK;
}

int morv_distr_cvec_upd_pdfvol(MORV_DISTR *distr) {
  if (!check_cvec(distr)) return check_code(distr);
  if (DISTR.upd_volume == nullptr) {
    _morv_error(distr->name, MORV_ERR_DISTR_DATA_MISSING, "");
    return MORV_ERR_DISTR_DATA_MISSING;
  }
  // The volume is examined only after the routine has succeeded, as it is the routine that writes
  // it. A result that is not positive, NaN included, counts as a failure.
  if (DISTR.upd_volume(distr) != MORV_OK || !(DISTR.volume > 0.0)) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "upd volume <= 0");
    // After a failure the field holds 1 in place of the rejected value, with the flag off, so the
    // volume still counts as unknown.
    DISTR.volume = 1.0;
    distr->set &= ~MORV_DS_PDFVOLUME;
    return MORV_ERR_DISTR_SET_FAILED;
  }
  distr->set |= MORV_DS_PDFVOLUME;
  return MORV_OK;
}

double morv_distr_cvec_get_pdfvol(MORV_DISTR *distr) {
  if (!check_cvec(distr)) return kInf;
  if (distr->set & MORV_DS_PDFVOLUME) return DISTR.volume;
  if (DISTR.upd_volume) {
    // The status is not passed on: after a failed update the caller receives the 1 stored there,
    // and the failure shows only in the error report. The flag remains off, so the next request
    // runs the routine again.
    morv_distr_cvec_upd_pdfvol(distr);
    return DISTR.volume;
  }
  _morv_error(distr->name, MORV_ERR_DISTR_GET_FAILED, "volume");
  return kInf;
}

} // extern "C"
