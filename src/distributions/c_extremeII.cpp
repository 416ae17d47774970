// The extreme value family of type II (Frechet): shape k, location zeta and
// scale theta.
#include "distributions/distributions_int.h"

namespace {

// Evaluates the Frechet density, its derivative, the distribution function and its inverse for x
// above zeta, with zero at and below it. The forward functions reduce x to z = (x - zeta) / theta
// and work with t = z^(-k). Only pdf takes the scale from LNC, which normconst must refresh when
// theta changes; dpdf divides by theta squared itself.
#define DISTR distr->data.cont
#define K DISTR.params[0]
#define ZETA DISTR.params[1]
#define THETA DISTR.params[2]
#define LNC DISTR.normconst

// k z^(-k-1) exp(-z^(-k)), written with t = z^(-k) so that neither factor
// overflows where the product is still representable
double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  if (!(z > 0.0)) return 0.0;
  const double t = std::pow(z, -K);
  const double e = std::exp(-t - LNC);
  // Close to zeta t can overflow while e is 0, and their product would be NaN, so a vanished
  // exponential returns 0 first.
  return e == 0.0 ? 0.0 : K * t / z * e;
}

// -k exp(-z^(-k)) (z^k + k (z^k - 1)) / (theta^2 z^(2k+2)), in terms of t
double dpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  if (!(z > 0.0)) return 0.0;
  const double t = std::pow(z, -K);
  const double e = std::exp(-t);
  if (e == 0.0) return 0.0;
  return -K * e * ((K + 1.) - K * t) * t / (z * z * THETA * THETA);
}

double cdf(double x, const MORV_DISTR *distr) {
  const double z = (x - ZETA) / THETA;
  return z > 0.0 ? std::exp(-std::pow(z, -K)) : 0.0;
}

double invcdf(double u, const MORV_DISTR *distr) {
  // The power -1/k is taken through logarithms. At u = 1 the inner value is -0.0, which pow would
  // turn into -infinity for k = 1, whereas this form gives +infinity.
  return ZETA + THETA * std::exp(-std::log(-std::log(family_clamp_u(u))) / K);
}

int upd_mode(MORV_DISTR *distr) {
  // Setting (k + 1) - k t to zero in dpdf gives t = (k + 1) / k and hence this z; for k = 1 the
  // mode is zeta + theta / 2.
  return family_set_mode(distr, ZETA + THETA * std::pow(K / (K + 1.), 1. / K));
}

void normconst(MORV_DISTR *distr) { LNC = std::log(THETA); }

// k has to be supplied, as n_min = 1 says; its table entry 0 only holds the place and would fail
// the first condition.
constexpr family_params kParams = {.n_min = 1,
                                   .n_max = 3,
                                   .short_count = true,
                                   .defaults = {0, 0, 1},
                                   .cond = {positive(0, "k <= 0"), positive(2, "theta <= 0")},
                                   .left_index = 1,
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_extremeII(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_EXTREME_II,
                                 .name = "extremeII",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_extremeII_init};
  return family_new(def, params, n_params);
}
