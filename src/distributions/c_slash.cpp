// The slash family: a standard normal variate divided by an independent
// uniform one.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define NC DISTR.normconst

constexpr double kInvSqrt2Pi = 0.39894228040143265;

// NC (1 - exp(-x^2/2))/x^2; near 0 by its series, which has NC/2 at x = 0
double pdf(double x, const MORV_DISTR *distr) {
  const double x2 = x * x;
  if (std::fabs(x) < 1e-3) return NC * (0.5 - x2 / 8. + x2 * x2 / 48.);
  return NC * -std::expm1(-0.5 * x2) / x2;
}

// NC (exp(-x^2/2)(x^2 + 2) - 2)/x^3, which cancels badly near 0: there the
// series -x/4 + x^3/12 - x^5/64 + ..., sum over n >= 1 of
// (-1)^n 2n x^(2n-1) / (2^(n+1) (n+1)!), is used instead
double dpdf(double x, const MORV_DISTR *distr) {
  const double x2 = x * x;
  if (std::fabs(x) >= 1.0) return NC * (std::exp(-0.5 * x2) * (x2 + 2.) - 2.) / (x2 * x);
  double sum = 0.0;
  double c = 1. / 8.; // 1/(2^(n+1) (n+1)!)
  double power = x;   // x^(2n-1)
  for (int n = 1; n < 40; ++n) {
    const double term = (n % 2 ? -2. : 2.) * n * power * c;
    sum += term;
    if (std::fabs(term) <= 1e-17 * std::fabs(sum)) break;
    power *= x2;
    c /= 2. * (n + 2);
  }
  return NC * sum;
}

void normconst(MORV_DISTR *distr) { NC = kInvSqrt2Pi; }

constexpr family_params kParams = {.n_min = 0, .n_max = 0, .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_slash(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_SLASH,
                                 .name = "slash",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = family_mode_zero,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_slash_init};
  return family_new(def, params, n_params);
}
