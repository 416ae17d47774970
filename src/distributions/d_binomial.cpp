// The binomial family: number of trials n and probability of success p.
#include "distributions/dfamily_int.h"

namespace {

#define DISTR distr->data.discr
#define N DISTR.params[0]
#define P DISTR.params[1]

// The factors are summed as logarithms, since the factorials would overflow for large n. N is a
// double holding a whole number, hence the margin of one half.
double pmf(int k, const MORV_DISTR *distr) {
  if (k < 0 || k > N + 0.5) return 0.0;
  const double x = k;
  return std::exp(_morv_special_log_gamma(N + 1.0) + x * std::log(P) + (N - x) * std::log1p(-P) -
                  _morv_special_log_gamma(x + 1.0) - _morv_special_log_gamma(N - x + 1.0));
}

double cdf(int k, const MORV_DISTR *distr) {
  if (k < 0) return 0.0;
  if (k == 0) return std::exp(N * std::log1p(-P));
  // From k = n on the result is 1; this also keeps the first beta argument, n - k, positive. With
  // n = 2 and p = 0.5, k = 1 gives 0.75.
  if (k > N - 0.5) return 1.0;
  return _morv_special_beta_inc(N - k, k + 1.0, 1.0 - P);
}

// If (n + 1) p is whole, two neighbours tie and the upper one is taken: n = 3, p = 0.5 gives 2.
int upd_mode(MORV_DISTR *distr) { return dfamily_set_mode(distr, std::floor((N + 1.0) * P)); }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = family_count(distr, n, 2, 2)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double v[2] = {dfamily_rounded(params[0]), params[1]};
  // All checks come before the store, so a refused call leaves the old parameters in place.
  // Excluding p = 0 and p = 1 keeps both logarithms in pmf finite.
  if (!(v[1] > 0.0 && v[1] < 1.0 && v[0] > 0.0))
    return family_domain_error(distr, "p <= 0 || p >= 1 || n <= 0");
  // the right end of the domain, and the mode, must be ints
  if (!(v[0] <= kIntMax)) return family_domain_error(distr, "n too large");
  dfamily_warn_rounded(distr, params[0], v[0]);
  dfamily_store(distr, v, 2);
  dfamily_domain(distr, 0, static_cast<int>(v[0]));
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_binomial(const double *params, int n_params) {
  static const dfamily_def def = {.id = MORV_DISTR_BINOMIAL,
                                  .name = "binomial",
                                  .pmf = pmf,
                                  .cdf = cdf,
                                  .set_params = set_params,
                                  .upd_mode = upd_mode,
                                  .upd_pmfsum = dfamily_upd_sum_by_cdf,
                                  .init_special = _morv_stdgen_binomial_init};
  return dfamily_new(def, params, n_params);
}
