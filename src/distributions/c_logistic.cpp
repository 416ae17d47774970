// The logistic family: location alpha and scale beta.
#include "distributions/distributions_int.h"

namespace {

// Evaluates the logistic curve around alpha, which by symmetry is also the mode. pdf and dpdf
// multiply by NC, so normconst has to set it to 1/beta before they are called; cdf and invcdf work
// from alpha and beta directly. All four reach the library through the table given to family_new.
#define DISTR distr->data.cont
#define ALPHA DISTR.params[0]
#define BETA DISTR.params[1]
#define NC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  // The absolute value keeps e at 1 or below; without it a far left x would give infinity over
  // infinity, a NaN.
  const double e = std::exp(-std::fabs((x - ALPHA) / BETA));
  return NC * e / ((1. + e) * (1. + e));
}

double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ALPHA) / BETA;
  const double e = std::exp(-std::fabs(z));
  const double s = z >= 0.0 ? 1. / BETA : -1. / BETA;
  const double d = 1. + e;
  // NC holds one factor 1/beta, s the second with the sign of z. As e - 1 is at most 0, the slope
  // falls right of alpha, rises left of it and is 0 at alpha, where e = 1.
  return NC * e * (e - 1.) * s / (d * d * d);
}

// Far left the exponential may become infinite, and its reciprocal then gives the limit 0.
double cdf(double x, const MORV_DISTR *distr) { return 1. / (1. + std::exp(-(x - ALPHA) / BETA)); }

// -log(1/u - 1), as log(u) - log(1 - u) for precision near both ends
double invcdf(double u, const MORV_DISTR *distr) {
  u = family_clamp_u(u);
  // u = 0.75 gives log 0.75 - log 0.25 = 1.0986, hence alpha + 1.0986 beta.
  return ALPHA + BETA * (std::log(u) - std::log1p(-u));
}

void normconst(MORV_DISTR *distr) { NC = 1. / BETA; }

constexpr family_params kParams = {.n_min = 0,
                                   .n_max = 2,
                                   .short_count = true,
                                   .defaults = {0, 1},
                                   .cond = {positive(1, "beta <= 0")},
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_logistic(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_LOGISTIC,
                                 .name = "logistic",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = family_mode_param0,
                                 .upd_mode = family_mode_param0,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_logistic_init};
  return family_new(def, params, n_params);
}
