// The Lomax family (Pareto of the second kind): shape a and scale C.
#include "distributions/distributions_int.h"

namespace {

// Models a power-law tail that falls from its peak at x = 0. pdf and dpdf share the factor NC,
// which normconst must set first, whereas cdf and invcdf use a and C directly and undo each other.
// Both go through log1p and expm1, which keep small probabilities accurate where 1 minus a power
// would lose digits.
#define DISTR distr->data.cont
#define A DISTR.params[0]
#define C DISTR.params[1]
#define NC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  return x >= 0.0 ? NC * std::pow(x + C, -(A + 1.)) : 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  return x >= 0.0 ? -(A + 1.) * NC * std::pow(x + C, -(A + 2.)) : 0.0;
}

// 1 - (C/(x + C))^a
double cdf(double x, const MORV_DISTR *distr) {
  // a = 2, C = 3, x = 3 gives 1 - (1/2)^2 = 0.75.
  return x >= 0.0 ? -std::expm1(-A * std::log1p(x / C)) : 0.0;
}

// C ((1 - u)^(-1/a) - 1)
double invcdf(double u, const MORV_DISTR *distr) {
  // Going back with u = 0.75, a = 2, C = 3: 3 * (0.25^(-1/2) - 1) = 3.
  return C * std::expm1(-std::log1p(-family_clamp_u(u)) / A);
}

// a = 2, C = 3 gives NC = 18 and pdf(0) = 18/27 = a/C. The power can leave the range of a double
// for extreme C, which is why _morv_stdgen_lomax_init tests pdf(0).
void normconst(MORV_DISTR *distr) { NC = A * std::pow(C, A); }

constexpr family_params kParams = {.n_min = 1,
                                   .n_max = 2,
                                   .defaults = {0, 1},
                                   .cond = {positive(0, "a <= 0"), positive(1, "C <= 0")},
                                   .left = 0.0,
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_lomax(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_LOMAX,
                                 .name = "lomax",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = family_mode_zero,
                                 .upd_mode = family_mode_zero,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_lomax_init};
  return family_new(def, params, n_params);
}
