// The generalised inverse Gaussian family: theta, omega and the scale eta.
// The density is not normalised.
#include "distributions/distributions_int.h"

namespace {

// Supplies an unnormalised density and its derivative on x > 0 and passes both to family_new, with
// neither mode nor area marked as known. omega and eta must be positive, while theta is left free
// here. The special generator adds the condition theta > 0 in _morv_stdgen_gig_init.
#define DISTR distr->data.cont
#define THETA DISTR.params[0]
#define OMEGA DISTR.params[1]
#define ETA DISTR.params[2]

// x^(theta-1) exp(-(omega/2)(x/eta + eta/x)), as one exponential
double pdf(double x, const MORV_DISTR *distr) {
  // The negated test also sends a NaN to 0.
  if (!(x > 0.0)) return 0.0;
  return std::exp((THETA - 1.) * std::log(x) - 0.5 * OMEGA * (x / ETA + ETA / x));
}

double dpdf(double x, const MORV_DISTR *distr) {
  if (!(x > 0.0)) return 0.0;
  // Taking x^-2 out of the slope turns theta - 1 into theta - 3 and leaves this quadratic; theta =
  // omega = eta = x = 1 gives 0 + 1 - 1 = 0, the mode.
  return std::exp((THETA - 3.) * std::log(x) - 0.5 * OMEGA * (x / ETA + ETA / x)) *
         (2. * ETA * (THETA - 1.) * x + OMEGA * ETA * ETA - OMEGA * x * x) / (2. * ETA);
}

constexpr family_params kParams = {.n_min = 2,
                                   .n_max = 3,
                                   .defaults = {0, 0, 1},
                                   .cond = {positive(1, "omega <= 0"), positive(2, "eta <= 0")},
                                   .left = 0.0};

} // namespace

extern "C" MORV_DISTR *morv_distr_gig(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_GIG,
                                 .name = "gig",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .set_params = family_set_params<kParams>,
                                 .known = 0u,
                                 .init_special = _morv_stdgen_gig_init};
  return family_new(def, params, n_params);
}
