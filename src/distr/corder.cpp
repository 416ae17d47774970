// Order statistics: the distribution of the k-th smallest of n independent
// variates of a continuous distribution, as a continuous distribution of its
// own whose functions evaluate the base.
#include <cmath>

#include <morvel.h>

#include "distr/distr_int.h"
#include "special/special_int.h"

namespace {
constexpr const char *kName = "order statistics";
constexpr double kInf = INFINITY;

// The base of an order statistic; null after a warning when the object or
// its base is of another kind.
const MORV_DISTR *base_of(const MORV_DISTR *os) {
  if (os == nullptr || os->type != MORV_DISTR_CONT || os->id != MORV_DISTR_CORDER ||
      os->base == nullptr || os->base->type != MORV_DISTR_CONT) {
    _morv_warning(os ? os->name : nullptr, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  return os->base;
}

// Both ranks are held as doubles because they come from the double parameter array and go straight
// into floating-point formulas. lb is cached in normconst by corder_area, so the density functions
// need no gamma functions. For n = 5, k = 2 it is log(1! * 3! / 5!) = log(1/20), and the density
// then carries the factor 20.
struct Rank {
  double n, k, lb; // lb = log B(k, n - k + 1)
};
Rank rank_of(const MORV_DISTR *os) {
  const struct morv_distr_cont &D = os->data.cont;
  return {D.params[0], D.params[1], D.normconst};
}

double corder_cdf(double x, const MORV_DISTR *os) {
  // The k-th smallest value is at most x exactly when at least k of the n variates are, and the
  // incomplete beta function of F with parameters k and n - k + 1 gives that probability. With n =
  // k = 2 it reduces to F * F, so F = 0.5 gives 0.25.
  const MORV_DISTR *base = base_of(os);
  if (base == nullptr) return kInf;
  const Rank r = rank_of(os);
  const double F = morv_distr_cont_eval_cdf(x, base);
  return _morv_special_beta_inc(r.k, r.n - r.k + 1.0, F);
}

double corder_pdf(double x, const MORV_DISTR *os) {
  const MORV_DISTR *base = base_of(os);
  if (base == nullptr) return kInf;
  const Rank r = rank_of(os);
  const double F = morv_distr_cont_eval_cdf(x, base);
  const double f = morv_distr_cont_eval_pdf(x, base);
  // The negated comparisons also catch NaN. F = 0 or F = 1 must not reach the logarithms: with k =
  // 1 the product 0 * log(0) would be NaN.
  if (!(f > 0.0) || !(F > 0.0) || !(F < 1.0)) return 0.0;
  // Summing logarithms keeps large powers and the binomial factor from overflowing or underflowing
  // separately, and log1p keeps precision for small F. With n = 2, k = 1, f = 1 and F = 0.25 the
  // result is 2 * 0.75 = 1.5.
  return std::exp((r.n - r.k) * std::log1p(-F) + std::log(f) + (r.k - 1.0) * std::log(F) - r.lb);
}

double corder_dpdf(double x, const MORV_DISTR *os) {
  const MORV_DISTR *base = base_of(os);
  if (base == nullptr) return kInf;
  const Rank r = rank_of(os);
  const double F = morv_distr_cont_eval_cdf(x, base);
  const double f = morv_distr_cont_eval_pdf(x, base);
  const double df = morv_distr_cont_eval_dpdf(x, base);
  if (!(f > 0.0) || !(F > 0.0) || !(F < 1.0)) return 0.0;
  const double lF = std::log(F), l1F = std::log1p(-F);
  // Product rule: the first term differentiates f, the second the powers of F and 1 - F. df and
  // the last bracket stay outside the exponentials because they can be zero or negative. With n =
  // 2, k = 1, f = 1, df = 0 and F = 0.25 the second term is 2 * 4 * (-0.25) = -2.
  return std::exp((r.n - r.k) * l1F + (r.k - 1.0) * lF - r.lb) * df +
         std::exp(2.0 * std::log(f) + (r.k - 2.0) * lF + (r.n - r.k - 1.0) * l1F - r.lb) *
             ((r.k - 1.0) * (1.0 - F) - (r.n - r.k) * F);
}

int corder_area(MORV_DISTR *os) {
  struct morv_distr_cont &D = os->data.cont;
  const double n = D.params[0], k = D.params[1];
  // The log beta value is renewed before any return, since the density functions read it whatever
  // happens to the area.
  D.normconst = _morv_special_log_gamma(k) + _morv_special_log_gamma(n - k + 1.0) -
                _morv_special_log_gamma(n + 1.0);
  if (!(os->set & MORV_DS_STDDOMAIN)) {
    if (os->base == nullptr || os->base->data.cont.cdf == nullptr) return MORV_ERR_DISTR_INCOMPLETE;
    // An infinite bound uses the limit 1 or 0 without evaluating the base. If the base's
    // distribution function is 0 and 0.5 at finite bounds, n = k = 2 gives the area 0.25.
    const double right = std::isfinite(D.domain[1]) ? corder_cdf(D.domain[1], os) : 1.0;
    const double left = std::isfinite(D.domain[0]) ? corder_cdf(D.domain[0], os) : 0.0;
    D.area = right - left;
  }
  return D.area > 0.0 ? MORV_OK : MORV_ERR_DISTR_DATA_MISSING;
}

bool rank_ok(int n, int k) { return n > 1 && k > 0 && n >= k; }

bool is_corder(const MORV_DISTR *distr) {
  if (distr == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return false;
  }
  if (distr->type != MORV_DISTR_CONT || distr->id != MORV_DISTR_CORDER) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return false;
  }
  return true;
}

} // namespace

extern "C" {

MORV_DISTR *morv_distr_corder_new(const MORV_DISTR *distr, int n, int k) {
  if (distr == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  if (distr->id == MORV_DISTR_CORDER) {
    _morv_warning(kName, MORV_ERR_DISTR_INVALID, "No order statistics of order statistics allowed");
    return nullptr;
  }
  if (!rank_ok(n, k)) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "n < 2 or k < 1 or k > n");
    return nullptr;
  }
  MORV_DISTR *os = morv_distr_cont_new();
  os->id = MORV_DISTR_CORDER;
  os->name = kName;
  // The order statistic works on its own clone, so the caller keeps distr.
  os->base = distr->clone(distr);
  struct morv_distr_cont &D = os->data.cont;
  const struct morv_distr_cont &B = distr->data.cont;
  D.params[0] = n;
  D.params[1] = k;
  D.n_params = 2;
  D.area = B.area;
  D.domain[0] = B.domain[0];
  D.domain[1] = B.domain[1];
  D.trunc[0] = B.trunc[0];
  D.trunc[1] = B.trunc[1];
  // Each function is installed only if the base has those it is computed from: the density needs F
  // and f, its derivative also f'.
  if (B.cdf) {
    D.cdf = corder_cdf;
    if (B.pdf) {
      D.pdf = corder_pdf;
      if (B.dpdf) D.dpdf = corder_dpdf;
    }
  }
  D.upd_pdfarea = corder_area;
  // The base's mode is not that of the order statistic, so its flags are dropped. The remaining
  // flags must be in place before corder_area, which tests the standard-domain bit.
  os->set = distr->set & ~(MORV_DS_MODE | MORV_DS_MODE_APPROX);
  if (corder_area(os) == MORV_OK) os->set |= MORV_DS_PDFAREA;
  return os;
}

int morv_distr_corder_set_rank(MORV_DISTR *os, int n, int k) {
  if (!is_corder(os)) return MORV_ERR_DISTR_INVALID;
  if (!rank_ok(n, k)) {
    _morv_warning(os->name, MORV_ERR_DISTR_SET_FAILED, "n < 2 or k < 1 or k > n");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  // The mode moves with the rank, so a known one no longer holds.
  os->set &= ~(MORV_DS_MODE | MORV_DS_MODE_APPROX);
  os->data.cont.params[0] = n;
  os->data.cont.params[1] = k;
  // Needed after each change of n or k: with the old log beta value the densities would be wrongly
  // scaled.
  corder_area(os);
  return MORV_OK;
}

// The ranks are stored as doubles; adding 0.5 before the truncating cast rounds to the nearest
// integer, so 2.9999 would give 3.
int morv_distr_corder_get_rank(const MORV_DISTR *os, int *n, int *k) {
  if (!is_corder(os)) return MORV_ERR_DISTR_INVALID;
  if (n == nullptr || k == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  *n = static_cast<int>(os->data.cont.params[0] + 0.5);
  *k = static_cast<int>(os->data.cont.params[1] + 0.5);
  return MORV_OK;
}

const MORV_DISTR *morv_distr_corder_get_distribution(const MORV_DISTR *os) {
  return is_corder(os) ? os->base : nullptr;
}

} // extern "C"
