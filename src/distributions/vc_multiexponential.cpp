// The multiexponential family, the joint law of ordered exponential spacings:
// with d_0 = x_0 - theta_0 and d_i = (x_i - x_(i-1)) - (theta_i - theta_(i-1)),
// the d_i are independent exponential variates with means sigma_i/(dim - i).
#include <cmath>
#include <limits>
#include <vector>

#include "distr/distr_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr const char *kName = "multiexponential";
// smallest scale accepted: below it the rates overflow the exponent's digits
constexpr double kSigmaMin = 2.220446049250313e-14;

// parameter vector k, or null when it is missing or shorter than the
// dimension (the caller may replace the vectors): then sigma 1, theta 0
const double *vector_of(const MORV_DISTR *distr, int k) {
  const auto &D = distr->data.cvec;
  return D.param_vec_len[k] >= distr->dim ? D.param_vec[k] : nullptr;
}
const double *sigma_of(const MORV_DISTR *distr) { return vector_of(distr, 0); }
const double *theta_of(const MORV_DISTR *distr) { return vector_of(distr, 1); }

// the spacing d_i of x
inline double spacing(const double *x, const double *theta, int i) {
  const double d = i == 0 ? x[0] : x[i] - x[i - 1];
  if (theta == nullptr) return d;
  return d - (i == 0 ? theta[0] : theta[i] - theta[i - 1]);
}

// the rate (dim - i)/sigma_i of spacing i
inline double rate(const MORV_DISTR *distr, int i) {
  const double *sigma = sigma_of(distr);
  return (distr->dim - i) / (sigma ? sigma[i] : 1.0);
}

double logpdf(const double *x, const MORV_DISTR *distr) {
  const double *theta = theta_of(distr);
  double s = 0.0;
  for (int i = 0; i < distr->dim; ++i) {
    const double d = spacing(x, theta, i);
    if (d < 0.0) return -kInf;
    s += rate(distr, i) * d;
  }
  return distr->data.cvec.normconst - s;
}

// Inside the support the log-density is linear: coordinate k enters d_k with
// +1 and d_(k+1) with -1. Outside it the density is 0 and so its gradient.
bool in_support(const double *x, const MORV_DISTR *distr) {
  const double *theta = theta_of(distr);
  for (int i = 0; i < distr->dim; ++i)
    if (spacing(x, theta, i) < 0.0) return false;
  return true;
}

double partial(const MORV_DISTR *distr, int k) {
  const double next = k + 1 < distr->dim ? rate(distr, k + 1) : 0.0;
  return next - rate(distr, k);
}

int dlogpdf(double *result, const double *x, const MORV_DISTR *distr) {
  const bool inside = in_support(x, distr);
  for (int k = 0; k < distr->dim; ++k)
    result[k] = inside ? partial(distr, k) : 0.0;
  return MORV_OK;
}

double pdlogpdf(const double *x, int coord, const MORV_DISTR *distr) {
  if (coord < 0 || coord >= distr->dim) {
    _morv_warning(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, "invalid coordinate");
    return kInf;
  }
  return in_support(x, distr) ? partial(distr, coord) : 0.0;
}

// the density's maximum, at d = 0: x = theta
int upd_mode(MORV_DISTR *distr) { return morv_distr_cvec_set_mode(distr, theta_of(distr)); }

// the normalising constant, sum of log((dim - i)/sigma_i)
int upd_volume(MORV_DISTR *distr) {
  double lnc = 0.0;
  for (int i = 0; i < distr->dim; ++i)
    lnc += std::log(rate(distr, i));
  distr->data.cvec.normconst = lnc;
  distr->data.cvec.volume = 1.0;
  return std::isfinite(lnc) ? MORV_OK : MORV_ERR_DISTR_PARAM_DOMAIN;
}

int check_vectors(const MORV_DISTR *distr, const double *sigma, const double *theta) {
  for (int i = 0; sigma && i < distr->dim; ++i)
    if (!(sigma[i] > kSigmaMin)) {
      _morv_error(kName, MORV_ERR_DISTR_PARAM_DOMAIN, "sigma is too low");
      return MORV_ERR_DISTR_PARAM_DOMAIN;
    }
  for (int i = 0; i < distr->dim; ++i)
    if ((sigma && !std::isfinite(sigma[i])) || (theta && !std::isfinite(theta[i]))) {
      _morv_error(kName, MORV_ERR_DISTR_PARAM_DOMAIN, "parameter not finite");
      return MORV_ERR_DISTR_PARAM_DOMAIN;
    }
  return MORV_OK;
}

// In dimension 1 the law is the exponential one with scale sigma_0 and
// location theta_0. Beyond, coordinate k > 0 is a sum of exponential
// spacings of different rates, which no standard family describes, so no
// marginals are attached.
void set_marginals(MORV_DISTR *distr) {
  if (distr->dim != 1) return;
  const double params[] = {sigma_of(distr)[0], theta_of(distr)[0]};
  MORV_DISTR *marginal = morv_distr_exponential(params, 2);
  if (marginal == nullptr) return;
  morv_distr_cvec_set_marginals(distr, marginal);
  morv_distr_free(marginal);
}

} // namespace

extern "C" {

MORV_DISTR *morv_distr_multiexponential(int dim, const double *sigma, const double *theta) {
  MORV_DISTR *distr = morv_distr_cvec_new(dim);
  if (distr == nullptr) return nullptr;
  distr->id = MORV_DISTR_MULTIEXPONENTIAL;
  distr->name = kName;
  if (check_vectors(distr, sigma, theta) != MORV_OK) {
    morv_distr_free(distr);
    return nullptr;
  }
  // both vectors are stored, with their defaults when not given
  std::vector<double> ones(static_cast<size_t>(dim), 1.0), zeros(static_cast<size_t>(dim), 0.0);
  morv_distr_cvec_set_pdfparams_vec(distr, 0, sigma ? sigma : ones.data(), dim);
  morv_distr_cvec_set_pdfparams_vec(distr, 1, theta ? theta : zeros.data(), dim);
  morv_distr_cvec_set_logpdf(distr, logpdf);
  morv_distr_cvec_set_dlogpdf(distr, dlogpdf);
  morv_distr_cvec_set_pdlogpdf(distr, pdlogpdf);
  auto &D = distr->data.cvec;
  D.upd_mode = upd_mode;
  D.upd_volume = upd_volume;
  upd_mode(distr);
  upd_volume(distr);
  set_marginals(distr);
  distr->set |= MORV_DS_STDDOMAIN | MORV_DS_MODE | MORV_DS_PDFVOLUME;
  return distr;
}

} // extern "C"
