// The Rayleigh family: scale sigma.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define SIGMA DISTR.params[0]
#define LNC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  return x > 0.0 ? x * std::exp(-x * x / (2. * SIGMA * SIGMA) - LNC) : 0.0;
}

// at x = 0 the derivative takes its limit from the right, 1/sigma^2
double dpdf(double x, const MORV_DISTR *distr) {
  if (!(x >= 0.0)) return 0.0;
  const double s2 = SIGMA * SIGMA;
  return std::exp(-x * x / (2. * s2) - LNC) * (1. - x * x / s2);
}

double cdf(double x, const MORV_DISTR *distr) {
  return x > 0.0 ? -std::expm1(-x * x / (2. * SIGMA * SIGMA)) : 0.0;
}

void normconst(MORV_DISTR *distr) { LNC = 2. * std::log(SIGMA); }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = FAMILY_COUNT(distr, n, 1, 1)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  if (!(params[0] > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "sigma <= 0.");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {params[0]}, 1);
  family_domain(distr, 0.0, kInf);
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_rayleigh(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_RAYLEIGH,
                                 .name = "rayleigh",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .set_params = set_params,
                                 .mode = family_mode_param0,
                                 .upd_mode = family_mode_param0,
                                 .upd_pdfarea = family_upd_area<normconst>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
