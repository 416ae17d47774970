// The Poisson family: mean theta.
#include "distributions/dfamily_int.h"

namespace {

#define DISTR distr->data.discr
#define THETA DISTR.params[0]

double pmf(int k, const MORV_DISTR *distr) {
  if (k < 0) return 0.0;
  const double x = k;
  return std::exp(x * std::log(THETA) - THETA - _morv_special_log_gamma(x + 1.0));
}

// 1 - P(k + 1, theta), computed as the upper incomplete gamma function so
// that the upper tail keeps its digits
double cdf(int k, const MORV_DISTR *distr) {
  if (k < 0) return 0.0;
  return _morv_special_gamma_q(static_cast<double>(k) + 1.0, THETA);
}

int upd_mode(MORV_DISTR *distr) { return dfamily_set_mode(distr, std::floor(THETA)); }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = family_count(distr, n, 1, 1)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double theta = params[0];
  if (!(theta > 0.0)) return family_domain_error(distr, "theta <= 0");
  // the mode, and the variates around it, must be ints
  if (!(theta <= kIntMax)) return family_domain_error(distr, "theta too large");
  dfamily_store(distr, &theta, 1);
  dfamily_domain(distr, 0, kIntMax);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_poisson(const double *params, int n_params) {
  static const dfamily_def def = {.id = MORV_DISTR_POISSON,
                                  .name = "poisson",
                                  .pmf = pmf,
                                  .cdf = cdf,
                                  .set_params = set_params,
                                  .upd_mode = upd_mode,
                                  .upd_pmfsum = dfamily_upd_sum_by_cdf,
                                  .init_special = _morv_stdgen_poisson_init};
  return dfamily_new(def, params, n_params);
}
