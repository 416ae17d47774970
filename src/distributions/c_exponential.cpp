// The exponential family: scale sigma and location theta.
#include "distributions/distributions_int.h"

namespace {

// Evaluates the shifted exponential law: density, logarithm, derivatives, distribution function
// and inverse, all through z = (x - theta) / sigma. The scale comes first in the parameter array
// and the location second, which the indices in kParams have to match. normconst stores log(sigma)
// in LNC, and it must run after sigma changes because pdf, dpdf and logpdf rely on it.
#define DISTR distr->data.cont
#define SIGMA DISTR.params[0]
#define THETA DISTR.params[1]
#define LNC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / SIGMA;
  return z >= 0.0 ? std::exp(-z - LNC) : 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / SIGMA;
  // Subtracting LNC twice divides by sigma squared, which holds only while LNC is exactly
  // log(sigma). With sigma = 2, theta = 1 and x = 3, z is 1 and the result is -exp(-1) / 4.
  return z >= 0.0 ? -std::exp(-z - 2. * LNC) : 0.0;
}

double logpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / SIGMA;
  return z >= 0.0 ? -z - LNC : -kInf;
}

double dlogpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / SIGMA;
  return z >= 0.0 ? -1. / SIGMA : 0.0;
}

double cdf(double x, const MORV_DISTR *distr) {
  const double z = (x - THETA) / SIGMA;
  // expm1 keeps small probabilities: z = 1e-20 yields 1e-20, where 1 - exp(-z) would round to 0.
  return z >= 0.0 ? -std::expm1(-z) : 0.0;
}

double invcdf(double u, const MORV_DISTR *distr) {
  // log1p(-u) likewise keeps a tiny u, and u = 1 gives infinity.
  return THETA + SIGMA * -std::log1p(-family_clamp_u(u));
}

// The density falls from its left end, so the mode is theta, which is parameter 1 here and not
// parameter 0.
int upd_mode(MORV_DISTR *distr) { return family_set_mode(distr, THETA); }

void normconst(MORV_DISTR *distr) { LNC = std::log(SIGMA); }

// Both the condition and left_index are positions in the array: 0 is sigma, 1 is theta, where the
// support begins.
constexpr family_params kParams = {.n_min = 0,
                                   .n_max = 2,
                                   .short_count = true,
                                   .defaults = {1, 0},
                                   .cond = {positive(0, "sigma <= 0")},
                                   .left_index = 1,
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_exponential(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_EXPONENTIAL,
                                 .name = "exponential",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .logpdf = logpdf,
                                 .dlogpdf = dlogpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_exponential_init};
  return family_new(def, params, n_params);
}
