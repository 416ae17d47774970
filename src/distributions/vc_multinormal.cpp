// The multinormal family: log-density, gradient, partial derivatives, mode
// and volume (the special generator is in vc_multinormal_gen).
#include "distributions/vc_elliptical_int.h"
#include "methods/mvstd_int.h"

namespace {

double log_kernel(double q, const MORV_DISTR *) { return -0.5 * q; }
double grad_factor(double, const MORV_DISTR *) { return 0.5; }
double lnc(const MORV_DISTR *distr) {
  return -0.5 * (elliptical_logdet(distr) + distr->dim * std::log(2.0 * kPi));
}
constexpr elliptical_family kFamily = {log_kernel, grad_factor, lnc};

} // namespace

extern "C" {

MORV_DISTR *morv_distr_multinormal(int dim, const double *mean, const double *covar) {
  MORV_DISTR *distr =
      elliptical_new<kFamily>(dim, mean, covar, MORV_DISTR_MULTINORMAL, "multinormal", nullptr);
  if (distr) distr->data.cvec.init_special = _morv_stdgen_multinormal_init;
  return distr;
}

} // extern "C"
