// The generalised inverse Gaussian family: theta, omega and the scale eta.
// The density is not normalised.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define THETA DISTR.params[0]
#define OMEGA DISTR.params[1]
#define ETA DISTR.params[2]

// x^(theta-1) exp(-(omega/2)(x/eta + eta/x)), as one exponential
double pdf(double x, const MORV_DISTR *distr) {
  if (!(x > 0.0)) return 0.0;
  return std::exp((THETA - 1.) * std::log(x) - 0.5 * OMEGA * (x / ETA + ETA / x));
}

double dpdf(double x, const MORV_DISTR *distr) {
  if (!(x > 0.0)) return 0.0;
  return std::exp((THETA - 3.) * std::log(x) - 0.5 * OMEGA * (x / ETA + ETA / x)) *
         (2. * ETA * (THETA - 1.) * x + OMEGA * ETA * ETA - OMEGA * x * x) / (2. * ETA);
}

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = FAMILY_COUNT(distr, n, 2, 3)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double theta = params[0], omega = params[1];
  const double eta = n > 2 ? params[2] : 1.0;
  if (!(omega > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "omega <= 0");
  if (n > 2 && !(eta > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "eta <= 0");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {theta, omega, eta}, 3);
  family_domain(distr, 0.0, kInf);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_gig(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_GIG,
                                 .name = "gig",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .set_params = set_params,
                                 .known = 0u};
  return family_new(def, params, n_params);
}
