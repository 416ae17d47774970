// The extreme value family of type II (Frechet): shape k, location zeta and
// scale theta.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define K DISTR.params[0]
#define ZETA DISTR.params[1]
#define THETA DISTR.params[2]
#define LNC DISTR.normconst

// k z^(-k-1) exp(-z^(-k)), written with t = z^(-k) so that neither factor
// overflows where the product is still representable
double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  if (!(z > 0.0)) return 0.0;
  const double t = std::pow(z, -K);
  const double e = std::exp(-t - LNC);
  return e == 0.0 ? 0.0 : K * t / z * e;
}

// -k exp(-z^(-k)) (z^k + k (z^k - 1)) / (theta^2 z^(2k+2)), in terms of t
double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  if (!(z > 0.0)) return 0.0;
  const double t = std::pow(z, -K);
  const double e = std::exp(-t);
  if (e == 0.0) return 0.0;
  return -K * e * ((K + 1.) - K * t) * t / (z * z * THETA * THETA);
}

double cdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  return z > 0.0 ? std::exp(-std::pow(z, -K)) : 0.0;
}

double invcdf(double u, const MORV_DISTR *distr) {
  return ZETA + THETA * std::exp(-std::log(-std::log(family_clamp_u(u))) / K);
}

int upd_mode(MORV_DISTR *distr) {
  return family_set_mode(distr, ZETA + THETA * std::pow(K / (K + 1.), 1. / K));
}

void normconst(MORV_DISTR *distr) { LNC = std::log(THETA); }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = FAMILY_COUNT(distr, n, 1, 3)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double k = params[0];
  const double zeta = n > 1 ? params[1] : 0.0;
  const double theta = n > 2 ? params[2] : 1.0;
  if (!(k > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "k <= 0");
  if (n > 2 && !(theta > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "theta <= 0");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {k, zeta, theta}, n == 1 ? 1 : 3);
  family_domain(distr, zeta, kInf);
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_extremeII(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_EXTREME_II,
                                 .name = "extremeII",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = set_params,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<normconst>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
