// The lognormal family: zeta and sigma of the logarithm, location theta.
#include "distributions/distributions_int.h"

namespace {

// Evaluates a normal density in log(x - theta), with the factor 1/(x - theta) from the change of
// variable. Both functions divide by NC, so normconst must have set it for the current sigma. The
// table for family_new marks the area as known but offers no mode, distribution function or
// special generator.
#define DISTR distr->data.cont
#define ZETA DISTR.params[0]
#define SIGMA DISTR.params[1]
#define THETA DISTR.params[2]
#define NC DISTR.normconst

constexpr double kSqrt2Pi = 2.5066282746310007;

double pdf(double x, const MORV_DISTR *distr) {
  // Keeps the logarithm to positive arguments; a NaN also ends here.
  if (!(x > THETA)) return 0.0;
  const double y = std::log(x - THETA) - ZETA;
  return std::exp(-y * y / (2. * SIGMA * SIGMA)) / ((x - THETA) * NC);
}

double dpdf(double x, const MORV_DISTR *distr) {
  if (!(x > THETA)) return 0.0;
  const double d = x - THETA;
  const double y = std::log(d) - ZETA;
  const double s2 = SIGMA * SIGMA;
  // The slope is 0 where y = -sigma^2: zeta = 0, sigma = 1 puts the peak at theta + exp(-1) =
  // theta + 0.3679.
  return -std::exp(-y * y / (2. * s2)) * (1. + y / s2) / (d * d * NC);
}

void normconst(MORV_DISTR *distr) { NC = SIGMA * kSqrt2Pi; }

constexpr family_params kParams = {.n_min = 2,
                                   .n_max = 3,
                                   .cond = {positive(1, "sigma <= 0")},
                                   .left_index = 2,
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_lognormal(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_LOGNORMAL,
                                 .name = "lognormal",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .set_params = family_set_params<kParams>,
                                 .known = MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
