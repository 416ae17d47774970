// The Zipf family: P(k) proportional to (k + tau)^(-(rho+1)), k >= 1; the
// mass function is not normalised and the sum is not known.
#include "distributions/dfamily_int.h"

namespace {

#define DISTR distr->data.discr
#define RHO DISTR.params[0]
#define TAU DISTR.params[1]

// Adding the double TAU first widens k, so k = kIntMax cannot overflow. With rho = 1 and tau = 0,
// k = 2 gives 2^-2 = 0.25.
double pmf(int k, const MORV_DISTR *distr) { return k < 1 ? 0.0 : std::pow(k + TAU, -(RHO + 1.0)); }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = family_count(distr, n, 1, 2)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  // An omitted tau becomes 0 here, and both values are stored, so the object holds two parameters
  // either way.
  const double v[2] = {params[0], n > 1 ? params[1] : 0.0};
  // Written negated so that NaN fails too; family_finite then has only infinities left to catch.
  if (!(v[0] > 0.0)) return family_domain_error(distr, "rho <= 0");
  if (!(v[1] >= 0.0)) return family_domain_error(distr, "tau < 0");
  if (int rc = family_finite(distr, v, 2)) return rc;
  // Storing after the last check leaves the old parameters intact on failure.
  dfamily_store(distr, v, 2);
  dfamily_domain(distr, 1, kIntMax);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_zipf(const double *params, int n_params) {
  static const dfamily_def def = {.id = MORV_DISTR_ZIPF,
                                  .name = "zipf",
                                  .pmf = pmf,
                                  .set_params = set_params,
                                  .upd_mode = dfamily_mode_one,
                                  .init_special = _morv_stdgen_zipf_init,
                                  .sum_known = false};
  return dfamily_new(def, params, n_params);
}
