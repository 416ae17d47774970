// Continuous empirical univariate distributions: a sample of observations or
// a histogram with equal bins or explicit bin boundaries.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "distr/emp_int.h"

namespace {
// Keeps empirical data for one variable in a single object, as a copied sample of observations, a
// histogram, or both. A new object starts empty, and the setters test their arguments before they
// store copies, so the caller keeps its own arrays. Sample calls go to helpers that receive the
// object's sample fields by reference. A histogram given in steps needs its probabilities before
// its bin boundaries, since the number of boundaries is tested against the stored number of bins.
// The release and copy routines are reached through pointers in the object.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Expands to a member of a variable that must be called distr, so each function using it needs a
// parameter or local of that name.
#define DISTR distr->data.cemp

// Callers write "if (const int rc = check(distr))", which works because MORV_OK is zero and any
// error code counts as true.
int check(const MORV_DISTR *distr) { return _morv_distr_check(distr, MORV_DISTR_CEMP); }

// Null is ignored silently, while an object of another kind gives a warning and is left as it is.
void cemp_free(MORV_DISTR *distr) {
  if (distr == nullptr) return;
  if (distr->type != MORV_DISTR_CEMP) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return;
  }
  free(DISTR.sample);
  free(DISTR.hist_prob);
  free(DISTR.hist_bins);
  // The header goes last because the three arrays are reached through the object.
  _morv_distr_free_header(distr);
}

MORV_DISTR *cemp_clone(const MORV_DISTR *distr) {
  if (check(distr) != MORV_OK) return nullptr;
  auto *clone = static_cast<MORV_DISTR *>(_morv_alloc(sizeof(MORV_DISTR)));
  // The byte copy carries over numbers, flags and routine pointers, but also the addresses of the
  // original's arrays. Each array has to be duplicated afterwards, or freeing one object would
  // leave the other with dangling pointers.
  memcpy(static_cast<void *>(clone), distr, sizeof(MORV_DISTR));
  auto &c = clone->data.cemp;
  c.sample = _morv_distr_dup_array(DISTR.sample, static_cast<size_t>(DISTR.n_sample));
  c.hist_prob = _morv_distr_dup_array(DISTR.hist_prob, static_cast<size_t>(DISTR.n_hist));
  // n bins have n + 1 boundaries, so 3 bins copy 4 values.
  c.hist_bins = _morv_distr_dup_array(DISTR.hist_bins, static_cast<size_t>(DISTR.n_hist) + 1);
  // Drops the address copied from the original before the header routine fills in the clone's own
  // header.
  clone->name_str = nullptr;
  _morv_distr_clone_header(clone, distr);
  return clone;
}

// replaces an owned array by a copy of n values
void replace(double *&field, const double *values, int n) {
  free(field);
  field = _morv_distr_dup_array(values, static_cast<size_t>(n));
}
} // namespace

extern "C" {

MORV_DISTR *morv_distr_cemp_new(void) {
  MORV_DISTR *distr = _morv_distr_generic_new();
  distr->type = MORV_DISTR_CEMP;
  distr->id = MORV_DISTR_GENERIC;
  distr->dim = 1;
  distr->name = "(empirical)";
  distr->destroy = cemp_free;
  distr->clone = cemp_clone;
  DISTR.n_sample = 0;
  DISTR.sample = nullptr;
  DISTR.n_hist = 0;
  DISTR.hist_prob = nullptr;
  // An infinite range stands for no histogram domain yet; morv_distr_cemp_set_hist_domain refuses
  // unbounded ends, so a stored domain cannot be mistaken for it.
  DISTR.hist_min = -kInf;
  DISTR.hist_max = kInf;
  DISTR.hist_bins = nullptr;
  return distr;
}

int morv_distr_cemp_set_data(MORV_DISTR *distr, const double *sample, int n_sample) {
  // Must come before the call below, which binds references to fields of the object.
  if (distr == nullptr) return check(distr);
  return morv_emp_set_data(distr, MORV_DISTR_CEMP, DISTR.sample, DISTR.n_sample, sample, n_sample,
                           1);
}

int morv_distr_cemp_read_data(MORV_DISTR *distr, const char *filename) {
  if (distr == nullptr) return check(distr);
  return morv_emp_read_data(distr, MORV_DISTR_CEMP, DISTR.sample, DISTR.n_sample, filename, 1);
}

int morv_distr_cemp_get_data(const MORV_DISTR *distr, const double **sample) {
  // The conditionals keep a null object from being dereferenced while the arguments are formed;
  // the helper still receives the null object itself.
  return morv_emp_get_data(distr, MORV_DISTR_CEMP, distr ? DISTR.sample : nullptr,
                           distr ? DISTR.n_sample : 0, sample);
}

// All refusals come before the first change, so a failed call leaves the old histogram in place.
int morv_distr_cemp_set_hist_prob(MORV_DISTR *distr, const double *prob, int n_prob) {
  if (const int rc = check(distr)) return rc;
  if (prob == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (n_prob <= 0) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "histogram size");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  // boundaries of another number of bins no longer describe the histogram
  if (n_prob != DISTR.n_hist) {
    free(DISTR.hist_bins);
    DISTR.hist_bins = nullptr;
  }
  replace(DISTR.hist_prob, prob, n_prob);
  DISTR.n_hist = n_prob;
  return MORV_OK;
}

int morv_distr_cemp_set_hist_domain(MORV_DISTR *distr, double xmin, double xmax) {
  if (const int rc = check(distr)) return rc;
  // Written as a negation so that a NaN at either end is refused as well.
  if (!(xmin < xmax)) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "histogram, min >= max");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  if (!(xmin > -kInf && xmax < kInf)) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "histogram, unbounded domain");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  DISTR.hist_min = xmin;
  DISTR.hist_max = xmax;
  distr->set |= MORV_DS_DOMAIN;
  return MORV_OK;
}

int morv_distr_cemp_set_hist_bins(MORV_DISTR *distr, const double *bins, int n_bins) {
  if (const int rc = check(distr)) return rc;
  if (bins == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (DISTR.hist_prob == nullptr) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "probabilities of histogram not set");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  // With 3 stored probabilities exactly 4 boundaries are accepted. This also ensures at least two
  // values, so the first and last elements used below exist.
  if (n_bins != DISTR.n_hist + 1) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "histogram size");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  // Equal neighbours are refused, as they would make an empty bin, and so is NaN, for which the
  // comparison is false.
  for (int i = 1; i < n_bins; ++i)
    if (!(bins[i - 1] < bins[i])) {
      _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "bins not strictly increasing");
      return MORV_ERR_DISTR_SET_FAILED;
    }
  // The outer boundaries become the domain. This call refuses infinite ends, and with increasing
  // values finite ends make all inner boundaries finite too. It runs before the boundaries are
  // replaced, so a refusal keeps the old ones.
  if (const int rc = morv_distr_cemp_set_hist_domain(distr, bins[0], bins[n_bins - 1])) return rc;
  replace(DISTR.hist_bins, bins, n_bins);
  distr->set |= MORV_DS_DOMAIN;
  return MORV_OK;
}

int morv_distr_cemp_set_hist(MORV_DISTR *distr, const double *prob, int n_prob, double xmin,
                             double xmax) {
  if (const int rc = morv_distr_cemp_set_hist_domain(distr, xmin, xmax)) return rc;
  if (const int rc = morv_distr_cemp_set_hist_prob(distr, prob, n_prob)) {
    // The domain flag was set by the call above and is cleared when the probabilities are refused.
    distr->set &= ~MORV_DS_DOMAIN;
    return rc;
  }
  // equal bins: earlier boundaries no longer apply
  free(DISTR.hist_bins);
  DISTR.hist_bins = nullptr;
  return MORV_OK;
}

} // extern "C"
