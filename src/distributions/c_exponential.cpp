// The exponential family: scale sigma and location theta.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define SIGMA DISTR.params[0]
#define THETA DISTR.params[1]
#define LNC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / SIGMA;
  return z >= 0.0 ? std::exp(-z - LNC) : 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / SIGMA;
  return z >= 0.0 ? -std::exp(-z - 2. * LNC) : 0.0;
}

double logpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / SIGMA;
  return z >= 0.0 ? -z - LNC : -kInf;
}

double dlogpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / SIGMA;
  return z >= 0.0 ? -1. / SIGMA : 0.0;
}

double cdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / SIGMA;
  return z >= 0.0 ? -std::expm1(-z) : 0.0;
}

double invcdf(double u, const MORV_DISTR *distr) {
  return THETA + SIGMA * -std::log1p(-family_clamp_u(u));
}

int upd_mode(MORV_DISTR *distr) { return family_set_mode(distr, THETA); }

void normconst(MORV_DISTR *distr) { LNC = std::log(SIGMA); }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = FAMILY_COUNT(distr, n, 0, 2)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double sigma = n > 0 ? params[0] : 1.0;
  const double theta = n > 1 ? params[1] : 0.0;
  if (n > 0 && !(sigma > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "sigma <= 0");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {sigma, theta}, n == 0 ? 0 : 2);
  family_domain(distr, theta, kInf);
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_exponential(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_EXPONENTIAL,
                                 .name = "exponential",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .logpdf = logpdf,
                                 .dlogpdf = dlogpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = set_params,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<normconst>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
