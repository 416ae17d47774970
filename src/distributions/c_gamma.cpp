// The gamma family: shape alpha, scale beta and location gamma.
#include "distributions/distributions_int.h"

namespace {

// Evaluates density, derivatives and distribution function from z = (x - gamma)/beta and hands
// them to family_new in one table. The density functions subtract LNC in the exponent, so
// normconst must have run for the current parameters first; cdf does without it. For alpha = 1 and
// z >= 0 they take a branch of their own, because (alpha - 1) log z would be 0 times -infinity at
// z = 0.
#define DISTR distr->data.cont
#define ALPHA DISTR.params[0]
#define BETA DISTR.params[1]
#define GAMMA DISTR.params[2]
#define LNC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - GAMMA) / BETA;
  if (ALPHA == 1.0 && z >= 0.0) return std::exp(-z - LNC);
  if (z > 0.0) return std::exp((ALPHA - 1.) * std::log(z) - z - LNC);
  // alpha = 1 has returned above, so this is the pole for alpha < 1 and zero for alpha > 1.
  if (z == 0.0) return ALPHA < 1.0 ? kInf : 0.0;
  return 0.0;
}

// At z = 0 the derivative takes its limit from the right.
double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - GAMMA) / BETA;
  if (ALPHA == 1.0 && z >= 0.0) return -std::exp(-z - LNC) / BETA;
  // LNC already carries one factor beta; the division supplies the second, from dz/dx.
  if (z > 0.0) return std::exp((ALPHA - 2.) * std::log(z) - z - LNC) * (ALPHA - 1. - z) / BETA;
  if (z == 0.0) {
    if (ALPHA < 1.0) return -kInf;
    if (ALPHA < 2.0) return kInf;
    if (ALPHA == 2.0) return std::exp(-LNC) / BETA;
  }
  // Reached below gamma, and at z = 0 with alpha > 2, where the slope vanishes.
  return 0.0;
}

double logpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - GAMMA) / BETA;
  if (ALPHA == 1.0 && z >= 0.0) return -z - LNC;
  if (z > 0.0) return (ALPHA - 1.) * std::log(z) - z - LNC;
  if (z == 0.0) return ALPHA < 1.0 ? kInf : -kInf;
  return -kInf;
}

double dlogpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - GAMMA) / BETA;
  if (ALPHA == 1.0 && z >= 0.0) return -1. / BETA;
  if (z > 0.0) return ((ALPHA - 1.) / z - 1.) / BETA;
  if (z == 0.0) return ALPHA > 1.0 ? kInf : -kInf;
  return 0.0;
}

double cdf(double x, const MORV_DISTR *distr) {
  const double z = (x - GAMMA) / BETA;
  return z > 0.0 ? _morv_special_gamma_p(ALPHA, z) : 0.0;
}

int upd_mode(MORV_DISTR *distr) {
  // For alpha < 1 the density has its pole at gamma, so that is the mode; alpha = 3, beta = 2,
  // gamma = 1 gives 2 * 2 + 1 = 5.
  return family_set_mode(distr, (ALPHA >= 1.0 ? ALPHA - 1. : 0.0) * BETA + GAMMA);
}

void normconst(MORV_DISTR *distr) {
  LNC = _morv_special_log_gamma(ALPHA);
  // With alpha alone the term can be left out: beta is then the default 1 and log 1 = 0.
  if (DISTR.n_params > 1) LNC += std::log(BETA);
}

constexpr family_params kParams = {.n_min = 1,
                                   .n_max = 3,
                                   .short_count = true,
                                   .defaults = {0, 1, 0},
                                   .cond = {positive(0, "alpha <= 0."), positive(1, "beta <= 0.")},
                                   .left_index = 2,
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_gamma(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_GAMMA,
                                 .name = "gamma",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .logpdf = logpdf,
                                 .dlogpdf = dlogpdf,
                                 .cdf = cdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_gamma_init};
  return family_new(def, params, n_params);
}
