// The F family: nu1 and nu2 degrees of freedom.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define NU1 DISTR.params[0]
#define NU2 DISTR.params[1]
#define LNC DISTR.normconst

// At x = 0 the functions take their limits from the right.
double logpdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0)
    return (0.5 * NU1 - 1.) * std::log(x) - 0.5 * (NU1 + NU2) * std::log1p(NU1 * x / NU2) - LNC;
  if (x == 0.0) return NU1 < 2.0 ? kInf : (NU1 == 2.0 ? -LNC : -kInf);
  return -kInf;
}

double pdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) return std::exp(logpdf(x, distr));
  if (x == 0.0) return NU1 < 2.0 ? kInf : (NU1 == 2.0 ? std::exp(-LNC) : 0.0);
  return 0.0;
}

double dlogpdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) return (0.5 * NU1 - 1.) / x - 0.5 * NU1 * (NU1 + NU2) / NU2 / (1. + NU1 * x / NU2);
  if (x == 0.0) return NU1 < 2.0 ? -kInf : (NU1 == 2.0 ? -(NU2 + 2.) / NU2 : kInf);
  return 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) return pdf(x, distr) * dlogpdf(x, distr);
  if (x == 0.0) {
    if (NU1 < 2.0) return -kInf;
    if (NU1 == 2.0) return -std::exp(-LNC) * (NU2 + 2.) / NU2;
    if (NU1 < 4.0) return kInf;
    return NU1 == 4.0 ? std::exp(-LNC) : 0.0;
  }
  return 0.0;
}

double cdf(double x, const MORV_DISTR *distr) {
  if (x <= 0.0) return 0.0;
  const double b = NU1 * x;
  if (b > NU2) return 1. - _morv_special_beta_inc(0.5 * NU2, 0.5 * NU1, NU2 / (b + NU2));
  return _morv_special_beta_inc(0.5 * NU1, 0.5 * NU2, b / (b + NU2));
}

int upd_mode(MORV_DISTR *distr) {
  return family_set_mode(distr, NU1 >= 2.0 ? (NU1 - 2.) * NU2 / (NU1 * (NU2 + 2.)) : 0.0);
}

void normconst(MORV_DISTR *distr) {
  LNC = _morv_special_log_gamma(0.5 * NU1) + _morv_special_log_gamma(0.5 * NU2) -
        _morv_special_log_gamma(0.5 * (NU1 + NU2)) - 0.5 * NU1 * std::log(NU1 / NU2);
}

constexpr family_params kParams = {.n_min = 2,
                                   .n_max = 2,
                                   .cond = {positive(0, "nu <= 0"), positive(1, "nu <= 0")},
                                   .left = 0.0,
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_F(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_F,
                                 .name = "F",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .logpdf = logpdf,
                                 .dlogpdf = dlogpdf,
                                 .cdf = cdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
