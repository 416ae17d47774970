// The lognormal family: zeta and sigma of the logarithm, location theta.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define ZETA DISTR.params[0]
#define SIGMA DISTR.params[1]
#define THETA DISTR.params[2]
#define NC DISTR.normconst

constexpr double kSqrt2Pi = 2.5066282746310007;

double pdf(double x, const MORV_DISTR *distr) {
  if (!(x > THETA)) return 0.0;
  const double y = std::log(x - THETA) - ZETA;
  return std::exp(-y * y / (2. * SIGMA * SIGMA)) / ((x - THETA) * NC);
}

double dpdf(double x, const MORV_DISTR *distr) {
  if (!(x > THETA)) return 0.0;
  const double d = x - THETA;
  const double y = std::log(d) - ZETA;
  const double s2 = SIGMA * SIGMA;
  return -std::exp(-y * y / (2. * s2)) * (1. + y / s2) / (d * d * NC);
}

void normconst(MORV_DISTR *distr) { NC = SIGMA * kSqrt2Pi; }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = FAMILY_COUNT(distr, n, 2, 3)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double zeta = params[0], sigma = params[1];
  const double theta = n > 2 ? params[2] : 0.0;
  if (!(sigma > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "sigma <= 0");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {zeta, sigma, theta}, 3);
  family_domain(distr, theta, kInf);
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_lognormal(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_LOGNORMAL,
                                 .name = "lognormal",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .set_params = set_params,
                                 .known = MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
