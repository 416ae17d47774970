// The geometric family: P(k) = p (1-p)^k, the number of failures before the
// first success.
#include "distributions/dfamily_int.h"

namespace {

// Checks and stores p, then hands the probability, distribution function and mode to the shared
// family code through one static table. The callbacks take p from the distribution object, so it
// must have been stored before they are called.
#define DISTR distr->data.discr
#define P DISTR.params[0]

double pmf(int k, const MORV_DISTR *distr) {
  return k < 0 ? 0.0 : P * std::exp(k * std::log1p(-P));
}

// 1 - (1-p)^(k+1), without the cancellation of the subtraction for small p
double cdf(int k, const MORV_DISTR *distr) {
  return k < 0 ? 0.0 : -std::expm1((k + 1.0) * std::log1p(-P));
}

int upd_mode(MORV_DISTR *distr) { return dfamily_set_mode(distr, 0.0); }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = family_count(distr, n, 1, 1)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
  if (!(params[0] > 0.0 && params[0] < 1.0)) return family_domain_error(distr, "p <= 0 || p >= 1");
  dfamily_store(distr, params, 1);
  dfamily_domain(distr, 0, kIntMax);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_geometric(const double *params, int n_params) {
  static const dfamily_def def = {.id = MORV_DISTR_GEOMETRIC,
                                  .name = "geometric",
                                  .pmf = pmf,
                                  .cdf = cdf,
                                  .set_params = set_params,
                                  .upd_mode = upd_mode,
                                  .upd_pmfsum = dfamily_upd_sum_by_cdf,
                                  .init_special = _morv_stdgen_geometric_init};
  return dfamily_new(def, params, n_params);
}
