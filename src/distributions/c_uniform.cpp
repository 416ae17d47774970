// The continuous uniform family on [a, b].
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define A DISTR.params[0]
#define B DISTR.params[1]

double pdf(double x, const MORV_DISTR *distr) { return x >= A && x <= B ? 1. / (B - A) : 0.0; }

double dpdf(double, const MORV_DISTR *) { return 0.0; }

double logpdf(double x, const MORV_DISTR *distr) {
  return x >= A && x <= B ? -std::log(B - A) : -kInf;
}

double dlogpdf(double, const MORV_DISTR *) { return 0.0; }

double cdf(double x, const MORV_DISTR *distr) {
  if (x <= A) return 0.0;
  if (x >= B) return 1.0;
  return (x - A) / (B - A);
}

double invcdf(double u, const MORV_DISTR *distr) { return A + family_clamp_u(u) * (B - A); }

int upd_mode(MORV_DISTR *distr) { return family_set_mode(distr, 0.5 * (A + B)); }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if (n == 1) {
    // a lower end alone is not enough
    _morv_error(distr->name, MORV_ERR_DISTR_NUM_PARAMS, "too few");
    return MORV_ERR_DISTR_NUM_PARAMS;
  }
  if ((n = FAMILY_COUNT(distr, n, 0, 2)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double a = n > 0 ? params[0] : 0.0;
  const double b = n > 0 ? params[1] : 1.0;
  if (n > 0 && !(a < b)) return FAMILY_DOMAIN_ERROR(distr, "a >= b");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {a, b}, 2);
  family_domain(distr, a, b);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_uniform(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_UNIFORM,
                                 .name = "uniform",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .logpdf = logpdf,
                                 .dlogpdf = dlogpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = set_params,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<family_no_normconst>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
