// The Rayleigh family: scale sigma.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define SIGMA DISTR.params[0]
#define LNC DISTR.normconst

// LNC is 2 log(sigma), so subtracting it in the exponent divides by sigma^2. With sigma = 2, x = 2
// gives 2 exp(-0.5)/4, about 0.303.
double pdf(double x, const MORV_DISTR *distr) {
  return x > 0.0 ? x * std::exp(-x * x / (2. * SIGMA * SIGMA) - LNC) : 0.0;
}

// at x = 0 the derivative takes its limit from the right, 1/sigma^2
double dpdf(double x, const MORV_DISTR *distr) {
  // Written as a negation so that NaN returns 0 as well.
  if (!(x >= 0.0)) return 0.0;
  const double s2 = SIGMA * SIGMA;
  // The last factor comes from the product rule and changes sign at x = sigma, the mode.
  return std::exp(-x * x / (2. * s2) - LNC) * (1. - x * x / s2);
}

double cdf(double x, const MORV_DISTR *distr) {
  // For sigma = 1 and x = 1e-9 the result is about 5e-19, which 1 - exp(...) would round to 0.
  return x > 0.0 ? -std::expm1(-x * x / (2. * SIGMA * SIGMA)) : 0.0;
}

// Both pdf and dpdf read this value, so it must follow each change of sigma.
void normconst(MORV_DISTR *distr) { LNC = 2. * std::log(SIGMA); }

constexpr family_params kParams = {.n_min = 1,
                                   .n_max = 1,
                                   .cond = {positive(0, "sigma <= 0.")},
                                   .left = 0.0,
                                   .normconst = normconst};

} // namespace

// The density peaks at x = sigma, so parameter 0 serves directly as the mode.
extern "C" MORV_DISTR *morv_distr_rayleigh(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_RAYLEIGH,
                                 .name = "rayleigh",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = family_mode_param0,
                                 .upd_mode = family_mode_param0,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
