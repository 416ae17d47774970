// The power-exponential family (symmetric, exponent tau).
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define TAU DISTR.params[0]
#define LNC DISTR.normconst

// LNC is a logarithm, so it is subtracted in the exponent. For tau = 1 it is log 2, and the
// density at 0 is 0.5.
double pdf(double x, const MORV_DISTR *distr) {
  return std::exp(-std::pow(std::fabs(x), TAU) - LNC);
}

double dpdf(double x, const MORV_DISTR *distr) {
  // For tau <= 1 the density has no derivative at 0; the result there is 0 for every tau, which
  // also keeps log(0) out of the next steps.
  if (x == 0.0) return 0.0;
  const double ax = std::fabs(x);
  // The power and the exponential share one exponent. Computed apart, the first could overflow
  // while the second underflows, and their product would be NaN.
  const double d = TAU * std::exp((TAU - 1.) * std::log(ax) - std::pow(ax, TAU) - LNC);
  return x > 0.0 ? -d : d;
}

double logpdf(double x, const MORV_DISTR *distr) { return -std::pow(std::fabs(x), TAU) - LNC; }

double dlogpdf(double x, const MORV_DISTR *distr) {
  if (x == 0.0) return 0.0;
  const double d = TAU * std::pow(std::fabs(x), TAU - 1.);
  return x > 0.0 ? -d : d;
}

// (1 -+ P(1/tau, |x|^tau))/2; the left half is taken as Q/2 for precision
double cdf(double x, const MORV_DISTR *distr) {
  // For tau = 1, x = -1 gives Q(1, 1)/2 = exp(-1)/2, about 0.184. x = 0 takes the second return
  // and gives 0.5.
  const double y = std::pow(std::fabs(x), TAU);
  if (x < 0.0) return 0.5 * _morv_special_gamma_q(1. / TAU, y);
  return 0.5 * (1. + _morv_special_gamma_p(1. / TAU, y));
}

// The integral of exp(-|x|^tau) over the real line is 2 Gamma(1 + 1/tau). Its logarithm depends on
// tau, so it must be renewed whenever tau changes.
void normconst(MORV_DISTR *distr) { LNC = _morv_special_log_gamma(1. / TAU + 1.) + kLn2; }

constexpr family_params kParams = {
    .n_min = 1, .n_max = 1, .cond = {positive(0, "tau <= 0")}, .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_powerexponential(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_POWEREXPONENTIAL,
                                 .name = "powerexponential",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .logpdf = logpdf,
                                 .dlogpdf = dlogpdf,
                                 .cdf = cdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = family_mode_zero,
                                 .upd_mode = family_mode_zero,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_powerexponential_init};
  return family_new(def, params, n_params);
}
