// The Cauchy family: location theta and scale lambda.
#include "distributions/distributions_int.h"

namespace {

// Evaluates the Cauchy density, its logarithm, their derivatives, the distribution function and
// its inverse. These functions first reduce x to z = (x - theta) / lambda, or, for the inverse,
// scale z back at the end. The density functions that need the area share NC, which normconst
// derives from lambda, so it has to be refreshed after lambda changes and before they are called.
// The constructor passes one constant descriptor, with the parameter rules in kParams, to
// family_new.
#define DISTR distr->data.cont
#define THETA DISTR.params[0]
#define LAMBDA DISTR.params[1]
#define NC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / LAMBDA;
  return 1. / ((1. + z * z) * NC);
}

double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / LAMBDA;
  const double s = 1. + z * z;
  // One factor lambda comes from the inner derivative dz/dx; the other is already contained in NC.
  return -2. * z / (s * s * LAMBDA * NC);
}

double logpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / LAMBDA;
  return -_morv_special_log1p(z * z) - std::log(NC);
}

double dlogpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / LAMBDA;
  return -2. * z / (LAMBDA * (1. + z * z));
}

// atan(z)/pi + 1/2, written so that the far left tail keeps its precision
double cdf(double x, const MORV_DISTR *distr) {
  // At z = -1 this is atan2(1, 1) / pi = 0.25. For very negative z the result is about -1 / (pi
  // z), whereas adding 1/2 to a value near -1/2 would cancel its digits.
  const double z = (x - THETA) / LAMBDA;
  return std::atan2(1.0, -z) / kPi;
}

// tan(pi (u - 1/2)), computed from the nearer end of [0, 1] for precision
double invcdf(double u, const MORV_DISTR *distr) {
  u = family_clamp_u(u);
  if (u <= 0.0) return -kInf;
  if (u >= 1.0) return kInf;
  // For u = 0.25 the first branch gives -1 / tan(pi/4) = -1. The end points have returned above,
  // so neither tangent is taken at zero.
  const double z = u < 0.5 ? -1. / std::tan(kPi * u) : 1. / std::tan(kPi * (1. - u));
  return THETA + LAMBDA * z;
}

// NC is the plain factor lambda pi, not its logarithm, so pdf divides by it and logpdf has to take
// the log.
void normconst(MORV_DISTR *distr) { NC = LAMBDA * kPi; }

constexpr family_params kParams = {.n_min = 0,
                                   .n_max = 2,
                                   .short_count = true,
                                   .defaults = {0, 1},
                                   .cond = {positive(1, "lambda <= 0")},
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_cauchy(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_CAUCHY,
                                 .name = "cauchy",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .logpdf = logpdf,
                                 .dlogpdf = dlogpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = family_mode_param0,
                                 .upd_mode = family_mode_param0,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_cauchy_init};
  return family_new(def, params, n_params);
}
