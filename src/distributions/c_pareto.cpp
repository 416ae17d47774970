// The Pareto family (first kind): location k and shape a.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define K DISTR.params[0]
#define A DISTR.params[1]

// Setting the parameters rejects k <= 0 and a <= 0, so the divisions by K are defined. With k = 2
// and a = 3, x = 4 gives 1.5 / 2^4 = 0.09375.
double pdf(double x, const MORV_DISTR *distr) {
  return x >= K ? (A / K) / std::pow(x / K, A + 1.) : 0.0;
}

double dpdf(double x, const MORV_DISTR *distr) {
  return x >= K ? -A * (A + 1.) / (K * K) * std::pow(x / K, -A - 2.) : 0.0;
}

// 1 - (k/x)^a
double cdf(double x, const MORV_DISTR *distr) {
  // Near x = k the power (k/x)^a is close to 1; expm1 keeps the digits that a plain subtraction
  // from 1 would lose.
  return x >= K ? -std::expm1(A * std::log(K / x)) : 0.0;
}

// k (1 - u)^(-1/a)
double invcdf(double u, const MORV_DISTR *distr) {
  // Undoes cdf: with k = 2 and a = 3, u = 0.875 gives 2 exp(log(8)/3) = 4.
  return K * std::exp(-std::log1p(-family_clamp_u(u)) / A);
}

// There are no defaults, so both parameters must be given. The domain starts at parameter 0, which
// is k.
constexpr family_params kParams = {.n_min = 2,
                                   .n_max = 2,
                                   .cond = {positive(0, "k <= 0"), positive(1, "a <= 0")},
                                   .left_index = 0};

} // namespace

// The density falls from k onwards, so parameter 0 is also the mode.
extern "C" MORV_DISTR *morv_distr_pareto(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_PARETO,
                                 .name = "pareto",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = family_mode_param0,
                                 .upd_mode = family_mode_param0,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_pareto_init};
  return family_new(def, params, n_params);
}
