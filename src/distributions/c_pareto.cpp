// The Pareto family (first kind): location k and shape a.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define K DISTR.params[0]
#define A DISTR.params[1]

double pdf(double x, const MORV_DISTR *distr) {
  return x >= K ? (A / K) / std::pow(x / K, A + 1.) : 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  return x >= K ? -A * (A + 1.) / (K * K) * std::pow(x / K, -A - 2.) : 0.0;
}

// 1 - (k/x)^a
double cdf(double x, const MORV_DISTR *distr) {
  return x >= K ? -std::expm1(A * std::log(K / x)) : 0.0;
}

// k (1 - u)^(-1/a)
double invcdf(double u, const MORV_DISTR *distr) {
  return K * std::exp(-std::log1p(-family_clamp_u(u)) / A);
}

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = FAMILY_COUNT(distr, n, 2, 2)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double k = params[0], a = params[1];
  if (!(k > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "k <= 0");
  if (!(a > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "a <= 0");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {k, a}, 2);
  family_domain(distr, k, kInf);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_pareto(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_PARETO,
                                 .name = "pareto",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = set_params,
                                 .mode = family_mode_param0,
                                 .upd_mode = family_mode_param0,
                                 .upd_pdfarea = family_upd_area<family_no_normconst>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
