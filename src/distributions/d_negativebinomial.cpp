// The negative binomial family: P(k) = Gamma(k + r) / (Gamma(r) k!) p^r
// (1-p)^k, k >= 0. It has no special generator.
#include "distributions/dfamily_int.h"

namespace {

#define DISTR distr->data.discr
#define P DISTR.params[0]
#define R DISTR.params[1]

void normconst(MORV_DISTR *distr) {
  DISTR.normconst = _morv_special_log_gamma(R) - R * std::log(P);
}

double pmf(int k, const MORV_DISTR *distr) {
  if (k < 0) return 0.0;
  const double x = k;
  return std::exp(_morv_special_log_gamma(x + R) + x * std::log1p(-P) -
                  _morv_special_log_gamma(x + 1.0) - DISTR.normconst);
}

// The value in double is clipped into the domain before it becomes an int:
// for a small p it lies far beyond the ints.
int upd_mode(MORV_DISTR *distr) {
  const double mode = R > 1.0 ? std::floor((R - 1.0) * 1.0000000000000222 * (1.0 - P) / P) : 0.0;
  return dfamily_set_mode(distr, mode);
}

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = family_count(distr, n, 2, 2)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  if (!(params[0] > 0.0 && params[0] < 1.0 && params[1] > 0.0))
    return family_domain_error(distr, "p <= 0 || p >= 1 || r <= 0");
  if (int rc = family_finite(distr, params, 2)) return rc;
  dfamily_store(distr, params, 2);
  dfamily_domain(distr, 0, kIntMax);
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_negativebinomial(const double *params, int n_params) {
  static const dfamily_def def = {.id = MORV_DISTR_NEGATIVEBINOMIAL,
                                  .name = "negativebinomial",
                                  .pmf = pmf,
                                  .set_params = set_params,
                                  .upd_mode = upd_mode,
                                  .upd_pmfsum = dfamily_upd_sum_by_normconst<normconst>};
  return dfamily_new(def, params, n_params);
}
