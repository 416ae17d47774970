// The multivariate Student family: log-density, gradient, partial
// derivatives, mode and volume; nu is its only parameter.
#include "distributions/vc_elliptical_int.h"

namespace {

// Reads the slot that check_nu fills; nu is stored there only after it has passed as positive and
// finite, so the divisions by nu below rest on that check.
inline double nu_of(const MORV_DISTR *distr) { return distr->data.cvec.params[0]; }

double log_kernel(double q, const MORV_DISTR *distr) {
  const double nu = nu_of(distr);
  return -0.5 * (distr->dim + nu) * std::log1p(q / nu);
}
// Minus the derivative of log_kernel in q: the inner 1/nu turns 1 + q/nu into nu + q.
double grad_factor(double q, const MORV_DISTR *distr) {
  const double nu = nu_of(distr);
  return 0.5 * (distr->dim + nu) / (nu + q);
}
// For nu = 1 the second log-gamma is log(pi)/2, and the sum becomes the constant of the Cauchy
// family.
double lnc(const MORV_DISTR *distr) {
  const int dim = distr->dim;
  const double nu = nu_of(distr);
  return _morv_special_log_gamma(0.5 * (dim + nu)) - _morv_special_log_gamma(0.5 * nu) -
         0.5 * (elliptical_logdet(distr) + dim * std::log(nu * kPi));
}
constexpr elliptical_family kFamily = {log_kernel, grad_factor, lnc};

int check_nu(MORV_DISTR *distr, double nu) {
  // Written as a negation so that a NaN is refused here too; plus infinity passes and is caught by
  // the next test.
  if (!(nu > 0.0)) {
    _morv_error(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, "nu <= 0");
    return MORV_ERR_DISTR_PARAM_DOMAIN;
  }
  if (!std::isfinite(nu)) {
    _morv_error(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, "parameter not finite");
    return MORV_ERR_DISTR_PARAM_DOMAIN;
  }
  return morv_distr_cvec_set_pdfparams(distr, &nu, 1);
}

} // namespace

extern "C" {

MORV_DISTR *morv_distr_multistudent(int dim, double nu, const double *mean, const double *covar) {
  return elliptical_new<kFamily>(dim, mean, covar, MORV_DISTR_MULTISTUDENT, "multistudent",
                                 check_nu, nu);
}

} // extern "C"
