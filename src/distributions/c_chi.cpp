// The chi family: nu degrees of freedom.
#include "distributions/distributions_int.h"

namespace {

// Evaluates the chi density, its derivative and the distribution function on x >= 0, with zero
// below. The density is formed as one exponential of a sum that includes LNC, so normconst must
// have run for the current nu before pdf or dpdf is used. The mode is computed from nu by a
// function that serves both as initial value and as update.
#define DISTR distr->data.cont
#define NU DISTR.params[0]
#define LNC DISTR.normconst

// At x = 0 the density and its derivative take their limits from the right.
double pdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) return std::exp((NU - 1.) * std::log(x) - 0.5 * x * x - LNC);
  // The general formula would compute 0 * log(0), a NaN, at nu = 1, hence the separate case; there
  // the limit is sqrt(2/pi), about 0.798.
  if (x == 0.0) return NU == 1.0 ? std::exp(-LNC) : (NU < 1.0 ? kInf : 0.0);
  return 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) return std::exp((NU - 2.) * std::log(x) - 0.5 * x * x - LNC) * (NU - 1. - x * x);
  if (x == 0.0) {
    if (NU < 1.0) return -kInf;
    if (NU == 1.0) return 0.0;
    // Near 0 the derivative behaves like (nu - 1) x^(nu - 2), which grows without bound for nu
    // between 1 and 2.
    if (NU < 2.0) return kInf;
    return NU == 2.0 ? std::exp(-LNC) : 0.0;
  }
  return 0.0;
}

double cdf(double x, const MORV_DISTR *distr) {
  return x > 0.0 ? _morv_special_gamma_p(0.5 * NU, 0.5 * x * x) : 0.0;
}

int upd_mode(MORV_DISTR *distr) {
  // The factor nu - 1 - x * x in dpdf vanishes here: nu = 5 gives the mode 2. Below nu = 1 the
  // density only falls, so the mode is the left end.
  return family_set_mode(distr, NU >= 1.0 ? std::sqrt(NU - 1.) : 0.0);
}

void normconst(MORV_DISTR *distr) {
  LNC = _morv_special_log_gamma(0.5 * NU) + (0.5 * NU - 1.) * kLn2;
}

constexpr family_params kParams = {
    .n_min = 1, .n_max = 1, .cond = {positive(0, "nu <= 0")}, .left = 0.0, .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_chi(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_CHI,
                                 .name = "chi",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_chi_init};
  return family_new(def, params, n_params);
}
