// Student's t family: nu degrees of freedom.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define NU DISTR.params[0]
#define NC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  return std::exp(-0.5 * (NU + 1.) * std::log1p(x * x / NU)) / NC;
}

double dpdf(double x, const MORV_DISTR *distr) {
  return -((NU + 1.) / NU) * x * std::exp(-0.5 * (NU + 3.) * std::log1p(x * x / NU)) / NC;
}

// With t = 1/(1 + x^2/nu) the lower tail below -|x| is I_t(nu/2, 1/2)/2;
// where t is near 1 it is taken from the complement 1 - t = x^2/(nu + x^2).
double cdf(double x, const MORV_DISTR *distr) {
  const double x2 = x * x;
  double tail;
  if (x2 < NU)
    tail = 0.5 * (1. - _morv_special_beta_inc(0.5, 0.5 * NU, x2 / (NU + x2)));
  else
    tail = 0.5 * _morv_special_beta_inc(0.5 * NU, 0.5, NU / (NU + x2));
  return x > 0.0 ? 1. - tail : tail;
}

void normconst(MORV_DISTR *distr) {
  NC = std::sqrt(NU * kPi) *
       std::exp(_morv_special_log_gamma(0.5 * NU) - _morv_special_log_gamma(0.5 * (NU + 1.)));
}

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = FAMILY_COUNT(distr, n, 1, 1)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  if (!(params[0] > 0.0)) return FAMILY_DOMAIN_ERROR(distr, "nu <= 0.");
  if (int rc = FAMILY_FINITE(distr, params, n)) return rc;
  family_store(distr, {params[0]}, 1);
  family_domain(distr, -kInf, kInf);
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_student(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_STUDENT,
                                 .name = "student",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .set_params = set_params,
                                 .mode = family_mode_zero,
                                 .upd_mode = family_mode_zero,
                                 .upd_pdfarea = family_upd_area<normconst>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
