// Student's t family: nu degrees of freedom.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define NU DISTR.params[0]
#define NC DISTR.normconst

// NC is the integral of the unscaled density, hence the division. log1p keeps x^2/nu when it is
// tiny, as for large nu.
double pdf(double x, const MORV_DISTR *distr) {
  return std::exp(-0.5 * (NU + 1.) * std::log1p(x * x / NU)) / NC;
}

// Differentiating lowers the power of 1 + x^2/nu by one, which turns nu + 1 into nu + 3 in the
// exponent.
double dpdf(double x, const MORV_DISTR *distr) {
  return -((NU + 1.) / NU) * x * std::exp(-0.5 * (NU + 3.) * std::log1p(x * x / NU)) / NC;
}

// With t = 1/(1 + x^2/nu) the lower tail below -|x| is I_t(nu/2, 1/2)/2;
// where t is near 1 it is taken from the complement 1 - t = x^2/(nu + x^2).
double cdf(double x, const MORV_DISTR *distr) {
  const double x2 = x * x;
  double tail;
  // The switch at x^2 = nu is where t = 1/2, so the argument passed to the beta function never
  // exceeds about one half.
  if (x2 < NU)
    tail = 0.5 * (1. - _morv_special_beta_inc(0.5, 0.5 * NU, x2 / (NU + x2)));
  else
    tail = 0.5 * _morv_special_beta_inc(0.5 * NU, 0.5, NU / (NU + x2));
  // The tail belongs to -|x|, so positive x takes the complement. For nu = 1 and x = 1 the tail is
  // 0.25 and the result 0.75.
  return x > 0.0 ? 1. - tail : tail;
}

// The gamma functions are divided as logarithms because each alone would overflow for large nu.
// For nu = 1 the result is pi.
void normconst(MORV_DISTR *distr) {
  NC = std::sqrt(NU * kPi) *
       std::exp(_morv_special_log_gamma(0.5 * NU) - _morv_special_log_gamma(0.5 * (NU + 1.)));
}

constexpr family_params kParams = {
    .n_min = 1, .n_max = 1, .cond = {positive(0, "nu <= 0.")}, .normconst = normconst};

} // namespace

extern "C" MORV_DISTR *morv_distr_student(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_STUDENT,
                                 .name = "student",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = family_mode_zero,
                                 .upd_mode = family_mode_zero,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_student_init};
  return family_new(def, params, n_params);
}
