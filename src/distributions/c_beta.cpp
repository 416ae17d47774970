// The beta family: shape parameters p and q, optionally on the interval [a, b].
#include "distributions/distributions_int.h"

namespace {

// Evaluates the beta law by mapping x to z = (x - A)/(B - A) and working on the unit interval.
// normconst stores the log of the normalizing constant in LNC, including log(B - A) for more than
// two parameters, so it has to run before pdf, dpdf or logpdf is used. The derivatives divide by
// the width once more, for dz/dx. kParams holds the parameter rules, and the family definition
// joins them with these functions for family_new.
#define DISTR distr->data.cont
#define P DISTR.params[0]
#define Q DISTR.params[1]
#define A DISTR.params[2]
#define B DISTR.params[3]
#define LNC DISTR.normconst

double pdf(double x, const MORV_DISTR *distr) {
  const double z = (x - A) / (B - A);
  if (z > 0.0 && z < 1.0) return std::exp((P - 1.) * std::log(z) + (Q - 1.) * std::log1p(-z) - LNC);
  // The ends are handled apart because the formula would give 0 times -infinity, a NaN, for an
  // exponent of 0. With p = 1, q = 3 the value at z = 0 is exp(-LNC) = 3.
  if (z == 0.0) return P == 1.0 ? std::exp(-LNC) : (P < 1.0 ? kInf : 0.0);
  if (z == 1.0) return Q == 1.0 ? std::exp(-LNC) : (Q < 1.0 ? kInf : 0.0);
  return 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  const double w = B - A;
  const double z = (x - A) / w;
  // The powers z^(p-2) and (1-z)^(q-2) are factored out, leaving a bracket that changes sign at
  // the mode.
  if (z > 0.0 && z < 1.0)
    return ((P - 1.) * (1. - z) - z * (Q - 1.)) *
           std::exp((P - 2.) * std::log(z) + (Q - 2.) * std::log1p(-z) - LNC) / w;
  if (z == 0.0) {
    // For p = 1, q = 3 on [0, 1] the density is 3 (1 - z)^2, and this gives (1 - 3) * 3 = -6, its
    // slope at 0.
    if (P == 1.0) return (1. - Q) * std::exp(-LNC) / w;
    if (P == 2.0) return std::exp(-LNC) / w;
    // Here the density starts at 0 with a vertical tangent; above p = 2 it starts flat.
    if (P > 1.0 && P < 2.0) return kInf;
    return P < 1.0 ? -kInf : 0.0;
  }
  if (z == 1.0) {
    if (Q == 1.0) return (P - 1.) * std::exp(-LNC) / w;
    if (Q == 2.0) return -std::exp(-LNC) / w;
    if (Q > 1.0 && Q < 2.0) return -kInf;
    return Q < 1.0 ? kInf : 0.0;
  }
  return 0.0;
}

double logpdf(double x, const MORV_DISTR *distr) {
  const double z = (x - A) / (B - A);
  if (z > 0.0 && z < 1.0) return (P - 1.) * std::log(z) + (Q - 1.) * std::log1p(-z) - LNC;
  if (z == 0.0) return P == 1.0 ? -LNC : (P < 1.0 ? kInf : -kInf);
  if (z == 1.0) return Q == 1.0 ? -LNC : (Q < 1.0 ? kInf : -kInf);
  return -kInf;
}

double dlogpdf(double x, const MORV_DISTR *distr) {
  const double w = B - A;
  const double z = (x - A) / w;
  // LNC drops out of the logarithmic derivative, so this function does not depend on normconst.
  if (z > 0.0 && z < 1.0) return ((P - 1.) / z - (Q - 1.) / (1. - z)) / w;
  if (z == 0.0) return P < 1.0 ? -kInf : (P == 1.0 ? -(Q - 1.) / w : kInf);
  if (z == 1.0) return Q < 1.0 ? kInf : (Q == 1.0 ? (P - 1.) / w : -kInf);
  return 0.0;
}

double cdf(double x, const MORV_DISTR *distr) {
  const double z = (x - A) / (B - A);
  if (z <= 0.0) return 0.0;
  if (z >= 1.0) return 1.0;
  return _morv_special_beta_inc(P, Q, z);
}

// without a mode (p <= 1 and q <= 1) the mode is +infinity and is not clipped
int upd_mode(MORV_DISTR *distr) {
  // m is the mode on [0, 1] and is mapped to [A, B] at the end: p = 3, q = 2 give m = 2/3, which
  // on [1, 4] becomes 3. The uniform case p = q = 1 ends in the last branch.
  double m;
  if (P <= 1.0 && Q > 1.0)
    m = 0.0;
  else if (Q <= 1.0 && P > 1.0)
    m = 1.0;
  else if (P > 1.0 && Q > 1.0)
    m = (P - 1.) / (P + Q - 2.);
  else {
    DISTR.mode = kInf;
    return MORV_ERR_DISTR_NO_PROPERTY;
  }
  return family_set_mode(distr, A + (B - A) * m);
}

void normconst(MORV_DISTR *distr) {
  LNC = _morv_special_log_gamma(P) + _morv_special_log_gamma(Q) - _morv_special_log_gamma(P + Q);
  // A density in x is the density in z divided by the width, hence the added log. Without it the
  // density on [a, b] would integrate to b - a.
  if (DISTR.n_params > 2) LNC += std::log(B - A);
}

// The condition a < b keeps the width B - A, a divisor in the functions above, greater than zero;
// positive p and q keep the log-gamma arguments in range.
constexpr family_params kParams = {.n_min = 2,
                                   .n_max = 4,
                                   .short_count = true,
                                   .odd_count = 3,
                                   .defaults = {0, 0, 0, 1},
                                   .cond = {positive(0, "p <= 0 or q <= 0"),
                                            positive(1, "p <= 0 or q <= 0"),
                                            {family_cond::LESS, 2, 3, "a >= b"}},
                                   .left_index = 2,
                                   .right_index = 3,
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_beta(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_BETA,
                                 .name = "beta",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .logpdf = logpdf,
                                 .dlogpdf = dlogpdf,
                                 .cdf = cdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_beta_init};
  return family_new(def, params, n_params);
}
