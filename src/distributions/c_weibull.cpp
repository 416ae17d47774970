// The Weibull family: shape c, scale alpha and location zeta.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define C DISTR.params[0]
#define ALPHA DISTR.params[1]
#define ZETA DISTR.params[2]
#define NC DISTR.normconst

// At z = 0 the density and its derivative take their limits from the right.
double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / ALPHA;
  // Power and exponential share one exponent, so a huge power times a vanished exponential cannot
  // become NaN. With c = 2, alpha = 1 and zeta = 0, x = 1 gives 2 exp(-1), about 0.736.
  if (z > 0.0) return NC * std::exp((C - 1.) * std::log(z) - std::pow(z, C));
  if (z == 0.0) return C == 1.0 ? NC : (C < 1.0 ? kInf : 0.0);
  return 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / ALPHA;
  if (z > 0.0) {
    const double zc = std::pow(z, C);
    // The bracket vanishes at z^c = (c - 1)/c, the point upd_mode computes. The division by alpha
    // is the inner derivative of z.
    return NC * std::exp((C - 2.) * std::log(z) - zc) * ((C - 1.) - C * zc) / ALPHA;
  }
  // Near 0 the slope behaves like (c - 1) z^(c - 2), so its limit depends on c: infinite below 2,
  // finite at 2 and zero above. For c = 1 that term vanishes and the exponential alone sets the
  // slope.
  if (z == 0.0) {
    if (C < 1.0) return -kInf;
    if (C == 1.0) return -NC / ALPHA;
    if (C < 2.0) return kInf;
    return C == 2.0 ? NC / ALPHA : 0.0;
  }
  return 0.0;
}

double cdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / ALPHA;
  return z > 0.0 ? -std::expm1(-std::pow(z, C)) : 0.0;
}

// (-log(1 - u))^(1/c)
double invcdf(double u, const MORV_DISTR *distr) {
  // With c = 2, alpha = 1 and zeta = 0, u = 1 - exp(-4) gives sqrt(4) = 2.
  return ZETA + ALPHA * std::pow(-std::log1p(-family_clamp_u(u)), 1. / C);
}

int upd_mode(MORV_DISTR *distr) {
  // For c <= 1 the density only falls, so the mode is the left end. The formula below needs c > 1
  // to have a positive base; c = 2 gives zeta + 0.707 alpha.
  if (C <= 1.0) return family_set_mode(distr, ZETA);
  return family_set_mode(distr, ZETA + ALPHA * std::pow((C - 1.) / C, 1. / C));
}

void normconst(MORV_DISTR *distr) { NC = C / ALPHA; }

// Only c must be given; alpha and zeta default to 1 and 0. The domain starts at parameter 2, zeta.
constexpr family_params kParams = {.n_min = 1,
                                   .n_max = 3,
                                   .short_count = true,
                                   .defaults = {0, 1, 0},
                                   .cond = {positive(0, "c <= 0"), positive(1, "alpha <= 0")},
                                   .left_index = 2,
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_weibull(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_WEIBULL,
                                 .name = "weibull",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_weibull_init};
  return family_new(def, params, n_params);
}
