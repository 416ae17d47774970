// The extreme value family of type I (Gumbel): location zeta and scale theta.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define ZETA DISTR.params[0]
#define THETA DISTR.params[1]
#define LNC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  const double e = std::exp(-z);
  return std::isinf(e) ? 0.0 : std::exp(-z - e - LNC);
}

double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  const double e = std::exp(-z);
  if (std::isinf(e)) return 0.0;
  return std::exp(-z - e) * (e - 1.) / (THETA * THETA);
}

double cdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  return std::exp(-std::exp(-z));
}

double invcdf(double u, const MORV_DISTR *distr) {
  return ZETA + THETA * -std::log(-std::log(family_clamp_u(u)));
}

void normconst(MORV_DISTR *distr) { LNC = std::log(THETA); }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = FAMILY_COUNT(distr, n, 0, 2)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double zeta = n > 0 ? params[0] : 0.0;
  const double theta = n > 1 ? params[1] : 1.0;
  if (n > 1 && !(theta > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "theta <= 0");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {zeta, theta}, n == 0 ? 0 : 2);
  family_domain(distr, -kInf, kInf);
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_extremeI(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_EXTREME_I,
                                 .name = "extremeI",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = set_params,
                                 .mode = family_mode_param0,
                                 .upd_mode = family_mode_param0,
                                 .upd_pdfarea = family_upd_area<normconst>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
