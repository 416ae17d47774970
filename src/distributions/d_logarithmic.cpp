// The logarithmic family: P(k) = -theta^k / (k log(1 - theta)), k >= 1.
#include "distributions/dfamily_int.h"

namespace {

// Checks and stores theta, then computes the normalization constant that pmf multiplies by. No
// distribution function is supplied; the sum goes through the constant instead.
#define DISTR distr->data.discr
#define THETA DISTR.params[0]

// For theta = 0.5 this is 1.4427, which makes P(1) = 0.5 * 1.4427 = 0.721.
void normconst(MORV_DISTR *distr) { DISTR.normconst = -1.0 / std::log1p(-THETA); }

double pmf(int k, const MORV_DISTR *distr) {
  // The test on k also keeps k = 0 from reaching the division.
  return k < 1 ? 0.0 : std::pow(THETA, k) / k * DISTR.normconst;
}

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = family_count(distr, n, 1, 1)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  if (!(params[0] > 0.0 && params[0] < 1.0))
    return family_domain_error(distr, "theta <= 0 || theta >= 1");
  dfamily_store(distr, params, 1);
  dfamily_domain(distr, 1, kIntMax);
  // Reads theta from the distribution, so it has to come after the store.
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_logarithmic(const double *params, int n_params) {
  static const dfamily_def def = {.id = MORV_DISTR_LOGARITHMIC,
                                  .name = "logarithmic",
                                  .pmf = pmf,
                                  .set_params = set_params,
                                  .upd_mode = dfamily_mode_one,
                                  .upd_pmfsum = dfamily_upd_sum_by_normconst<normconst>,
                                  .init_special = _morv_stdgen_logarithmic_init};
  return dfamily_new(def, params, n_params);
}
