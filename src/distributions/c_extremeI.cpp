// The extreme value family of type I (Gumbel): location zeta and scale theta.
#include "distributions/distributions_int.h"

namespace {

// Evaluates the Gumbel density, its derivative, the distribution function and its inverse over the
// whole real line, using z = (x - zeta) / theta and e = exp(-z). normconst keeps log(theta) in LNC
// for pdf, while dpdf divides by theta directly. The mode is parameter 0, since the derivative
// changes sign at z = 0.
#define DISTR distr->data.cont
#define ZETA DISTR.params[0]
#define THETA DISTR.params[1]
#define LNC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  const double e = std::exp(-z);
  // For x = -infinity the exponent would be infinity minus infinity, a NaN; the test returns the
  // limit 0 instead.
  return std::isinf(e) ? 0.0 : std::exp(-z - e - LNC);
}

double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  const double e = std::exp(-z);
  // Once exp(-z) overflows, the product below would be 0 times infinity, so this exit is needed
  // for finite x too.
  if (std::isinf(e)) return 0.0;
  return std::exp(-z - e) * (e - 1.) / (THETA * THETA);
}

double cdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  return std::exp(-std::exp(-z));
}

double invcdf(double u, const MORV_DISTR *distr) {
  // For u = exp(-1) the inner log is -1 and the result is zeta. u = 0 leads to -infinity and u = 1
  // to +infinity without special cases.
  return ZETA + THETA * -std::log(-std::log(family_clamp_u(u)));
}

void normconst(MORV_DISTR *distr) { LNC = std::log(THETA); }

constexpr family_params kParams = {.n_min = 0,
                                   .n_max = 2,
                                   .short_count = true,
                                   .defaults = {0, 1},
                                   .cond = {positive(1, "theta <= 0")},
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_extremeI(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_EXTREME_I,
                                 .name = "extremeI",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = family_mode_param0,
                                 .upd_mode = family_mode_param0,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_extremeI_init};
  return family_new(def, params, n_params);
}
