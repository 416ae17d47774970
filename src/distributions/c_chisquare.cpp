// The chi-square family: nu degrees of freedom.
#include "distributions/distributions_int.h"

namespace {

// Evaluates the chi-square density, its derivative and the distribution function for x >= 0, with
// zero below. As in a gamma law, the density is one exponential whose constant LNC comes from
// normconst, so LNC must match the current nu. The mode follows from nu alone, and the constructor
// gives family_new a constant descriptor that names no special generator.
#define DISTR distr->data.cont
#define NU DISTR.params[0]
#define LNC DISTR.normconst

// At x = 0 the density and its derivative take their limits from the right.
double pdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) {
    // At nu = 2 the power of x drops out, which leaves a pure exponential and needs no logarithm.
    if (NU == 2.0) return std::exp(-0.5 * x - LNC);
    return std::exp((0.5 * NU - 1.) * std::log(x) - 0.5 * x - LNC);
  }
  if (x == 0.0) return NU == 2.0 ? std::exp(-LNC) : (NU < 2.0 ? kInf : 0.0);
  return 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) {
    if (NU == 2.0) return -0.5 * std::exp(-0.5 * x - LNC);
    return 0.5 * std::exp((0.5 * NU - 2.) * std::log(x) - 0.5 * x - LNC) * (NU - 2. - x);
  }
  if (x == 0.0) {
    if (NU < 2.0) return -kInf;
    if (NU == 2.0) return -0.5 * std::exp(-LNC);
    // The derivative behaves like x^(nu/2 - 2) near 0, so it is unbounded up to nu = 4. At nu = 4
    // the power is gone and the limit is exp(-LNC) = 1/4.
    if (NU < 4.0) return kInf;
    return NU == 4.0 ? std::exp(-LNC) : 0.0;
  }
  return 0.0;
}

double cdf(double x, const MORV_DISTR *distr) {
  return x > 0.0 ? _morv_special_gamma_p(0.5 * NU, 0.5 * x) : 0.0;
}

// This is the zero of nu - 2 - x in dpdf: nu = 5 gives 3. For nu < 2 the density falls from a pole
// at 0, so the left end is used.
int upd_mode(MORV_DISTR *distr) { return family_set_mode(distr, NU >= 2.0 ? NU - 2. : 0.0); }

void normconst(MORV_DISTR *distr) { LNC = _morv_special_log_gamma(0.5 * NU) + 0.5 * NU * kLn2; }

constexpr family_params kParams = {
    .n_min = 1, .n_max = 1, .cond = {positive(0, "nu <= 0")}, .left = 0.0, .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_chisquare(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_CHISQUARE,
                                 .name = "chisquare",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
