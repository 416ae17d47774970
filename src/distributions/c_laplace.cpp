// The Laplace family: location theta and scale phi.
#include "distributions/distributions_int.h"

namespace {

// Computes a two-sided exponential and its inverse, split at theta where the halves meet. The
// factor 1/(2 phi) is worked out in each call, so no stored constant has to follow a parameter
// change. family_new receives the functions in one table.
#define DISTR distr->data.cont
#define THETA DISTR.params[0]
#define PHI DISTR.params[1]

double pdf(double x, const MORV_DISTR *distr) {
  return std::exp(-std::fabs(x - THETA) / PHI) / (2. * PHI);
}

double dpdf(double x, const MORV_DISTR *distr) {
  // The density has a kink at theta; the value 0 stands between the slopes of opposite sign.
  if (x == THETA) return 0.0;
  const double f = std::exp(-std::fabs(x - THETA) / PHI) / (2. * PHI * PHI);
  return x < THETA ? f : -f;
}

double logpdf(double x, const MORV_DISTR *distr) {
  return -std::fabs(x - THETA) / PHI - std::log(2. * PHI);
}

double dlogpdf(double x, const MORV_DISTR *distr) { return x < THETA ? 1. / PHI : -1. / PHI; }

double cdf(double x, const MORV_DISTR *distr) {
  // In both halves the exponent is at most 0, so neither overflows; x = theta gives 0.5.
  if (x > THETA) return 1. - 0.5 * std::exp(-(x - THETA) / PHI);
  return 0.5 * std::exp((x - THETA) / PHI);
}

double invcdf(double u, const MORV_DISTR *distr) {
  const double v = 2. * family_clamp_u(u);
  // The halves mirror each other: u = 0.25 gives v = 0.5 and theta - 0.6931 phi, u = 0.75 gives v
  // = 1.5 and theta + 0.6931 phi.
  return THETA + PHI * (v <= 1.0 ? std::log(v) : -std::log(2. - v));
}

// The generator in c_laplace_gen.cpp reads both parameters without testing their count, so it
// relies on these defaults being stored.
constexpr family_params kParams = {
    .n_min = 0, .n_max = 2, .defaults = {0, 1}, .cond = {positive(1, "phi <= 0")}};

} // namespace

extern "C" MORV_DISTR *morv_distr_laplace(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_LAPLACE,
                                 .name = "laplace",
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
                                 .init_special = _morv_stdgen_laplace_init};
  return family_new(def, params, n_params);
}
