// The normal family: mean mu and standard deviation sigma.
#include "distributions/distributions_int.h"

namespace {

// Works out the normal curve from z = (x - mu)/sigma and gives family_new a full set of functions.
// normconst has to fill LNC before pdf, dpdf or logpdf is called; the other functions do not read
// it. mu serves as the mode.
#define DISTR distr->data.cont
#define MU DISTR.params[0]
#define SIGMA DISTR.params[1]
#define LNC DISTR.normconst

constexpr double kLogSqrt2Pi = 0.91893853320467278;

double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - MU) / SIGMA;
  return std::exp(LNC - 0.5 * z * z);
}

double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - MU) / SIGMA;
  // LNC covers one factor 1/sigma; the division here is the second, from dz/dx.
  return -z * std::exp(LNC - 0.5 * z * z) / SIGMA;
}

double logpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - MU) / SIGMA;
  // Stays finite where pdf has run down to 0: z = 40 gives an exponent near -800, below what exp
  // can represent in a double.
  return LNC - 0.5 * z * z;
}

double dlogpdf(double x, const MORV_DISTR *distr) { return (MU - x) / (SIGMA * SIGMA); }

double cdf(double x, const MORV_DISTR *distr) { return _morv_special_normal_cdf((x - MU) / SIGMA); }

double invcdf(double u, const MORV_DISTR *distr) {
  u = family_clamp_u(u);
  // The two ends get their infinite limits here, so the quantile function sees u strictly between
  // 0 and 1.
  if (u <= 0.0) return -kInf;
  if (u >= 1.0) return kInf;
  return MU + SIGMA * _morv_special_normal_quantile(u);
}

// stored with this sign and added to the exponent
void normconst(MORV_DISTR *distr) { LNC = -(std::log(SIGMA) + kLogSqrt2Pi); }

// With no parameters given, the generators in c_normal_gen.cpp test the count and return z as it
// is, which agrees with the defaults 0 and 1.
constexpr family_params kParams = {.n_min = 0,
                                   .n_max = 2,
                                   .short_count = true,
                                   .defaults = {0, 1},
                                   .cond = {positive(1, "sigma <= 0")},
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_normal(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_NORMAL,
                                 .name = "normal",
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
                                 .init_special = _morv_stdgen_normal_init};
  return family_new(def, params, n_params);
}
