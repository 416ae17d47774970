// The continuous uniform family on [a, b].
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define A DISTR.params[0]
#define B DISTR.params[1]

// Both ends belong to the support. With a = 2 and b = 6 the density is 0.25 at 2, at 6 and between
// them.
double pdf(double x, const MORV_DISTR *distr) { return x >= A && x <= B ? 1. / (B - A) : 0.0; }

// The jumps at a and b are ignored: the slope is 0 everywhere, the ends included.
double dpdf(double, const MORV_DISTR *) { return 0.0; }

// Outside [a, b] the result is minus infinity, the logarithm of the zero density.
double logpdf(double x, const MORV_DISTR *distr) {
  return x >= A && x <= B ? -std::log(B - A) : -kInf;
}

double dlogpdf(double, const MORV_DISTR *) { return 0.0; }

double cdf(double x, const MORV_DISTR *distr) {
  // The ends are settled first, so the quotient is formed only strictly inside the interval. With
  // a = 2 and b = 6, x = 3 gives 0.25, which invcdf maps back to 3.
  if (x <= A) return 0.0;
  if (x >= B) return 1.0;
  return (x - A) / (B - A);
}

double invcdf(double u, const MORV_DISTR *distr) { return A + family_clamp_u(u) * (B - A); }

// Every point of the interval is a mode; the midpoint is the one stored, 4 for [2, 6].
int upd_mode(MORV_DISTR *distr) { return family_set_mode(distr, 0.5 * (A + B)); }

// Zero parameters give [0, 1] and two give [a, b]; a count of one is marked as an error. The
// condition a < b keeps the divisor b - a positive, and the domain ends are the parameters
// themselves.
constexpr family_params kParams = {.n_min = 0,
                                   .n_max = 2,
                                   .odd_count = 1,
                                   .odd_is_error = true,
                                   .defaults = {0, 1},
                                   .cond = {{family_cond::LESS, 0, 1, "a >= b"}},
                                   .left_index = 0,
                                   .right_index = 1};

} // namespace

extern "C" MORV_DISTR *morv_distr_uniform(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_UNIFORM,
                                 .name = "uniform",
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
                                 .init_special = _morv_stdgen_uniform_init};
  return family_new(def, params, n_params);
}
