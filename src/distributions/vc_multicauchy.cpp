// The multivariate Cauchy family: log-density, gradient, partial
// derivatives, mode and volume.
#include "distributions/vc_elliptical_int.h"

namespace {

// The quadratic form q enters through log1p, which stays accurate for q near 0.
double log_kernel(double q, const MORV_DISTR *distr) {
  return -0.5 * (distr->dim + 1) * std::log1p(q);
}
// Minus the derivative of log_kernel with respect to q, so the two must be changed together. With
// dim = 1 and q = 3 it is 0.25, while log_kernel is -log 4.
double grad_factor(double q, const MORV_DISTR *distr) { return 0.5 * (distr->dim + 1) / (1.0 + q); }
double lnc(const MORV_DISTR *distr) {
  const int dim = distr->dim;
  return _morv_special_log_gamma(0.5 * (dim + 1)) -
         0.5 * (elliptical_logdet(distr) + (dim + 1) * std::log(kPi));
}
constexpr elliptical_family kFamily = {log_kernel, grad_factor, lnc};

} // namespace

extern "C" {

MORV_DISTR *morv_distr_multicauchy(int dim, const double *mean, const double *covar) {
  return elliptical_new<kFamily>(dim, mean, covar, MORV_DISTR_MULTICAUCHY, "multicauchy", nullptr);
}

} // extern "C"
