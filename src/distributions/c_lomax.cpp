// The Lomax family (Pareto of the second kind): shape a and scale C.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define A DISTR.params[0]
#define C DISTR.params[1]
#define NC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  return x >= 0.0 ? NC * std::pow(x + C, -(A + 1.)) : 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  return x >= 0.0 ? -(A + 1.) * NC * std::pow(x + C, -(A + 2.)) : 0.0;
}

// 1 - (C/(x + C))^a
double cdf(double x, const MORV_DISTR *distr) {
  return x >= 0.0 ? -std::expm1(-A * std::log1p(x / C)) : 0.0;
}

// C ((1 - u)^(-1/a) - 1)
double invcdf(double u, const MORV_DISTR *distr) {
  return C * std::expm1(-std::log1p(-family_clamp_u(u)) / A);
}

void normconst(MORV_DISTR *distr) { NC = A * std::pow(C, A); }

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = FAMILY_COUNT(distr, n, 1, 2)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double a = params[0];
  const double c = n > 1 ? params[1] : 1.0;
  if (!(a > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "a <= 0");
  if (n > 1 && !(c > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "C <= 0");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {a, c}, 2);
  family_domain(distr, 0.0, kInf);
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_lomax(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_LOMAX,
                                 .name = "lomax",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = set_params,
                                 .mode = family_mode_zero,
                                 .upd_mode = family_mode_zero,
                                 .upd_pdfarea = family_upd_area<normconst>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
