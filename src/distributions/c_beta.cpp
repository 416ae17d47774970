// The beta family: shape parameters p and q, optionally on the interval [a, b].
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define P DISTR.params[0]
#define Q DISTR.params[1]
#define A DISTR.params[2]
#define B DISTR.params[3]
#define LNC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - A) / (B - A);
  if (z > 0.0 && z < 1.0) return std::exp((P - 1.) * std::log(z) + (Q - 1.) * std::log1p(-z) - LNC);
  if (z == 0.0) return P == 1.0 ? std::exp(-LNC) : (P < 1.0 ? kInf : 0.0);
  if (z == 1.0) return Q == 1.0 ? std::exp(-LNC) : (Q < 1.0 ? kInf : 0.0);
  return 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  const double w = B - A;
  const double z = (x - A) / w;
  if (z > 0.0 && z < 1.0)
    return ((P - 1.) * (1. - z) - z * (Q - 1.)) *
           std::exp((P - 2.) * std::log(z) + (Q - 2.) * std::log1p(-z) - LNC) / w;
  if (z == 0.0) {
    if (P == 1.0) return (1. - Q) * std::exp(-LNC) / w;
    if (P == 2.0) return std::exp(-LNC) / w;
    if (P > 1.0 && P < 2.0) return kInf;
    return P < 1.0 ? -kInf : 0.0;
  }
  if (z == 1.0) {
    if (Q == 1.0) return (P - 1.) * std::exp(-LNC) / w;
    if (Q == 2.0) return -std::exp(-LNC) / w;
    if (Q > 1.0 && Q < 2.0) return -kInf;
    return Q < 1.0 ? kInf : 0.0;
  }
  return 0.0;
}

double logpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - A) / (B - A);
  if (z > 0.0 && z < 1.0) return (P - 1.) * std::log(z) + (Q - 1.) * std::log1p(-z) - LNC;
  if (z == 0.0) return P == 1.0 ? -LNC : (P < 1.0 ? kInf : -kInf);
  if (z == 1.0) return Q == 1.0 ? -LNC : (Q < 1.0 ? kInf : -kInf);
  return -kInf;
}

double dlogpdf(double x, const MORV_DISTR *distr) {
  const double w = B - A;
  const double z = (x - A) / w;
  if (z > 0.0 && z < 1.0) return ((P - 1.) / z - (Q - 1.) / (1. - z)) / w;
  if (z == 0.0) return P < 1.0 ? -kInf : (P == 1.0 ? -(Q - 1.) / w : kInf);
  if (z == 1.0) return Q < 1.0 ? kInf : (Q == 1.0 ? (P - 1.) / w : -kInf);
  return 0.0;
}

double cdf(double x, const MORV_DISTR *distr) {
  const double z = (x - A) / (B - A);
  if (z <= 0.0) return 0.0;
  if (z >= 1.0) return 1.0;
  return _morv_special_beta_inc(P, Q, z);
}

// without a mode (p <= 1 and q <= 1) the mode is +infinity and is not clipped
int upd_mode(MORV_DISTR *distr) {
  double m;
  if (P <= 1.0 && Q > 1.0)
    m = 0.0;
  else if (Q <= 1.0 && P > 1.0)
    m = 1.0;
  else if (P > 1.0 && Q > 1.0)
    m = (P - 1.) / (P + Q - 2.);
  else {
    DISTR.mode = kInf;
    return MORV_ERR_DISTR_NO_PROPERTY;
  }
  return family_set_mode(distr, A + (B - A) * m);
}

void normconst(MORV_DISTR *distr) {
  LNC = _morv_special_log_gamma(P) + _morv_special_log_gamma(Q) - _morv_special_log_gamma(P + Q);
  if (DISTR.n_params > 2) LNC += std::log(B - A);
}

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if (n == 3) {
    // a lower bound without an upper one: the interval is dropped
    _morv_warning(distr->name, MORV_ERR_DISTR_NUM_PARAMS, "");
    n = 2;
  }
  if ((n = FAMILY_COUNT(distr, n, 2, 4)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double p = params[0], q = params[1];
  const double a = n > 2 ? params[2] : 0.0, b = n > 2 ? params[3] : 1.0;
  if (!(p > 0.0 && q > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "p <= 0 or q <= 0");
  if (n > 2 && !(a < b)) return FAMILY_DOMAIN_ERROR(distr, "a >= b");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {p, q, a, b}, n);
  family_domain(distr, a, b);
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_beta(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_BETA,
                                 .name = "beta",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .logpdf = logpdf,
                                 .dlogpdf = dlogpdf,
                                 .cdf = cdf,
                                 .set_params = set_params,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<normconst>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
