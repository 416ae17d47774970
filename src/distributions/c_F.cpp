// The F family: nu1 and nu2 degrees of freedom.
#include "distributions/distributions_int.h"

#include "special/special_const.h"
#include "special/special_int.h"

namespace {

#define DISTR distr->data.cont
#define NU1 DISTR.params[0]
#define NU2 DISTR.params[1]
#define LNC DISTR.normconst

// The direct form of the log-density subtracts terms that grow like the
// degrees of freedom (and the log-gamma values inside LNC grow faster still)
// from a result of moderate size, so it loses about log10(nu) digits. Up to
// this many degrees of freedom it keeps nearly all of them; beyond, the
// saddle-point form below is used, whose terms are all of the size of the
// result.
constexpr double kDirectMax = 100.0;

bool direct(const MORV_DISTR *distr) { return NU1 <= kDirectMax && NU2 <= kDirectMax; }

// Saddle-point form. With a = nu1/2, b = nu2/2, n = a + b and
// p = a x / (a x + b), q = 1 - p, Stirling's formula for the beta function
// turns the log-density into
//   -D(a, n p) - D(b, n q) + log(a b / n) / 2 - log(2 pi) / 2 - log x
//   - s(a) - s(b) + s(n),
// with the deviance D and the Stirling correction s of the special functions.
// Everything is formed from a/n and b/n, so that nothing overflows for finite
// degrees of freedom, and a - n p = -(b - n q) = (a b / n)(1 - x) n / (a x + b)
// is passed to D exactly as it is, not as the difference of two huge numbers.
struct saddle_terms {
  double a, b, n, w, v;
  double h; // a b / n, from the factor of w and v that is not small
};

saddle_terms saddle(const MORV_DISTR *distr) {
  saddle_terms t;
  t.a = 0.5 * NU1, t.b = 0.5 * NU2, t.n = t.a + t.b;
  t.w = t.a / t.n, t.v = t.b / t.n;
  t.h = t.w >= t.v ? t.b * t.w : t.a * t.v;
  return t;
}

// log(a b / n)/2 - log(2 pi)/2 - s(a) - s(b) + s(n)
double saddle_const(const saddle_terms &t) {
  return 0.5 * std::log(t.h) - morv_special::LOGSQRT2PI - _morv_special_stirling_error(t.a) -
         _morv_special_stirling_error(t.b) + _morv_special_stirling_error(t.n);
}

double logpdf_saddle(double x, const MORV_DISTR *distr) {
  const saddle_terms t = saddle(distr);
  const double d = t.w * x + t.v; // (a x + b) / n
  const double np = t.a * (x / d), nq = t.b / d;
  const double diff = t.h * ((1. - x) / d); // a - n p
  return -_morv_special_deviance(t.a, np, diff) - _morv_special_deviance(t.b, nq, -diff) +
         saddle_const(t) - std::log(x);
}

// At x = 0 the functions take their limits from the right.
double logpdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) {
    // degrees of freedom whose half underflows to 0 (the smallest denormal):
    // a density below every double; the forms below would give NaN
    if (!(0.5 * NU1 > 0.0 && 0.5 * NU2 > 0.0)) return -kInf;
    if (!direct(distr)) return logpdf_saddle(x, distr);
    return (0.5 * NU1 - 1.) * std::log(x) - 0.5 * (NU1 + NU2) * std::log1p(NU1 * x / NU2) - LNC;
  }
  if (x == 0.0) return NU1 < 2.0 ? kInf : (NU1 == 2.0 ? -LNC : -kInf);
  return -kInf;
}

double pdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) return std::exp(logpdf(x, distr));
  if (x == 0.0) return NU1 < 2.0 ? kInf : (NU1 == 2.0 ? std::exp(-LNC) : 0.0);
  return 0.0;
}

double dlogpdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) {
    // (the second form also where nu2/2 underflows to 0, which the first
    // turns into infinity / infinity)
    if ((direct(distr) || NU1 <= 2.0) && 0.5 * NU2 > 0.0)
      return (0.5 * NU1 - 1.) / x - 0.5 * NU1 * (NU1 + NU2) / NU2 / (1. + NU1 * x / NU2);
    // (a - 1)/x - (a + b)/(x + b/a) with its two large terms cancelled by
    // hand: (g (1 - x) - g/a - x/e) / x with e = x + b/a and g = b/e <= a
    const double a = 0.5 * NU1, b = 0.5 * NU2;
    const double e = x + b / a, g = b / e;
    return (g * (1. - x) - g / a - x / e) / x;
  }
  if (x == 0.0) return NU1 < 2.0 ? -kInf : (NU1 == 2.0 ? -(NU2 + 2.) / NU2 : kInf);
  return 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  if (x > 0.0) return pdf(x, distr) * dlogpdf(x, distr);
  if (x == 0.0) {
    if (NU1 < 2.0) return -kInf;
    if (NU1 == 2.0) return -std::exp(-LNC) * (NU2 + 2.) / NU2;
    if (NU1 < 4.0) return kInf;
    return NU1 == 4.0 ? std::exp(-LNC) : 0.0;
  }
  return 0.0;
}

// Degrees of freedom beyond which chi-square(nu)/nu is 1 to double precision
// (its standard deviation is sqrt(2/nu)): there the law is its limit, whose
// distribution function is an incomplete gamma function, while the incomplete
// beta function of the general case breaks down.
constexpr double kLimitDof = 1e35;

double cdf(double x, const MORV_DISTR *distr) {
  if (x <= 0.0) return 0.0;
  const bool limit1 = NU1 > kLimitDof, limit2 = NU2 > kLimitDof;
  if (limit1 && limit2) return x < 1.0 ? 0.0 : (x == 1.0 ? 0.5 : 1.0); // all mass at 1
  // nu2 / chi-square(nu2) <= x, chi-square(nu1) / nu1 <= x
  if (limit1) return _morv_special_gamma_q(0.5 * NU2, 0.5 * NU2 / x);
  if (limit2) return _morv_special_gamma_p(0.5 * NU1, 0.5 * NU1 * x);
  const double b = NU1 * x;
  if (b > NU2) return 1. - _morv_special_beta_inc(0.5 * NU2, 0.5 * NU1, NU2 / (b + NU2));
  return _morv_special_beta_inc(0.5 * NU1, 0.5 * NU2, b / (b + NU2));
}

int upd_mode(MORV_DISTR *distr) {
  if (NU1 < 2.0) return family_set_mode(distr, 0.0);
  // the second form for huge degrees of freedom, where the products overflow
  return family_set_mode(distr, direct(distr) ? (NU1 - 2.) * NU2 / (NU1 * (NU2 + 2.))
                                              : (1. - 2. / NU1) / (1. + 2. / NU2));
}

void normconst(MORV_DISTR *distr) {
  if (direct(distr)) {
    LNC = _morv_special_log_gamma(0.5 * NU1) + _morv_special_log_gamma(0.5 * NU2) -
          _morv_special_log_gamma(0.5 * (NU1 + NU2)) - 0.5 * NU1 * std::log(NU1 / NU2);
    return;
  }
  // the same by Stirling's formula (see logpdf_saddle): -n log(1 + a/b) -
  // log(a b / n) / 2 + log(2 pi) / 2 + s(a) + s(b) - s(n)
  const saddle_terms t = saddle(distr);
  const double r = t.a / t.b;
  const double log1p_r =
      std::isinf(r) ? std::log(t.a) - std::log(t.b) + std::log1p(t.b / t.a) : std::log1p(r);
  LNC = -t.n * log1p_r - saddle_const(t);
}

constexpr family_params kParams = {.n_min = 2,
                                   .n_max = 2,
                                   .cond = {positive(0, "nu <= 0"), positive(1, "nu <= 0")},
                                   .left = 0.0,
                                   .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_F(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_F,
                                 .name = "F",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .logpdf = logpdf,
                                 .dlogpdf = dlogpdf,
                                 .cdf = cdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = upd_mode,
                                 .upd_mode = upd_mode,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA};
  return family_new(def, params, n_params);
}
