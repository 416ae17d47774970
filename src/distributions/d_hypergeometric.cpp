// The hypergeometric family: n draws without replacement from N items of
// which M are marked; the number of marked items drawn.
#include <algorithm>

#include "distributions/dfamily_int.h"

namespace {

// Rounds and checks the three parameters, stores them, and derives from them the domain, the
// normalization constant and the mode. The stored order is population, marked items, draws; pmf
// relies on the constant that set_params computes last.
#define DISTR distr->data.discr
#define NN DISTR.params[0]
#define M DISTR.params[1]
#define N DISTR.params[2]

double lgam(double x) { return _morv_special_log_gamma(x); }

// The logarithm of all factorials that do not depend on k, so that pmf needs only four log gammas.
void normconst(MORV_DISTR *distr) {
  DISTR.normconst =
      lgam(NN - M + 1.0) + lgam(M + 1.0) + lgam(N + 1.0) + lgam(NN - N + 1.0) - lgam(NN + 1.0);
}

double pmf(int k, const MORV_DISTR *distr) {
  const double x = k;
  // The half unit of slack absorbs rounding at whole-number bounds and keeps the log gamma
  // arguments positive.
  if (x < std::max(0.0, N - NN + M - 0.5) || x > std::min(N, M) + 0.5) return 0.0;
  return std::exp(DISTR.normconst - lgam(x + 1.0) - lgam(M - x + 1.0) - lgam(N - x + 1.0) -
                  lgam(x + NN - M - N + 1.0));
}

int upd_mode(MORV_DISTR *distr) {
  // For 10 items, 4 marked and 3 draws this is floor(4 * 5 / 12) = 1.
  return dfamily_set_mode(distr, std::floor((N + 1.0) * (M + 1.0) / (NN + 2.0)));
}

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if ((n = family_count(distr, n, 3, 3)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  double v[3];
  for (int i = 0; i < 3; ++i)
    v[i] = dfamily_rounded(params[i]);
  // N beyond the ints is refused too: the domain's ends must be ints
  if (!(v[1] > 0.0 && v[0] > 0.0 && v[2] > 0.0 && v[2] < v[0] && v[1] < v[0] && v[0] <= kIntMax))
    return family_domain_error(distr, "M, N, n must be > 0 and n<N M<N");
  // Warns only once the rounded values have passed the domain check; a refused set reports the
  // domain error alone.
  for (int i = 0; i < 3; ++i)
    dfamily_warn_rounded(distr, params[i], v[i]);
  dfamily_store(distr, v, 3);
  // With 10 items, 8 marked and 5 draws, at least 3 drawn items are marked and at most 5, so the
  // domain is 3 to 5.
  dfamily_domain(distr, static_cast<int>(std::max(0.0, v[2] - v[0] + v[1]) + 0.5),
                 static_cast<int>(std::min(v[2], v[1]) + 0.5));
  // Must follow the store, since it reads the stored parameters.
  normconst(distr);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_hypergeometric(const double *params, int n_params) {
  static const dfamily_def def = {.id = MORV_DISTR_HYPERGEOMETRIC,
                                  .name = "hypergeometric",
                                  .pmf = pmf,
                                  .set_params = set_params,
                                  .upd_mode = upd_mode,
                                  .upd_pmfsum = dfamily_upd_sum_by_normconst<normconst>,
                                  .init_special = _morv_stdgen_hypergeometric_init};
  return dfamily_new(def, params, n_params);
}
