// Mass functions and helpers of the tests of the rejection methods for
// discrete mass functions (DARI, DSROU) and of sequential search (DSS).
#ifndef MORVEL_DISCR_REJ_TEST_H
#define MORVEL_DISCR_REJ_TEST_H

#include <cmath>
#include <string>
#include <vector>

#include "discrete_test.h"

namespace discrrej {

// Poisson with mean params[0], binomial with n = params[0], p = params[1],
// geometric with ratio params[0] (mode 0), and (k + 1)^2 (increasing).
inline double poisson(int k, const MORV_DISTR *d) {
  const double *p;
  morv_distr_discr_get_pmfparams(d, &p);
  return k < 0 ? 0.0 : std::exp(k * std::log(p[0]) - p[0] - std::lgamma(k + 1.0));
}
inline double binomial(int k, const MORV_DISTR *d) {
  const double *p;
  morv_distr_discr_get_pmfparams(d, &p);
  const double n = p[0];
  if (k < 0 || k > n) return 0.0;
  return std::exp(std::lgamma(n + 1) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1) +
                  k * std::log(p[1]) + (n - k) * std::log1p(-p[1]));
}
inline double binomial_cdf(int k, const MORV_DISTR *d) {
  double s = 0.0;
  for (int j = 0; j <= k; ++j)
    s += binomial(j, d);
  return s;
}
inline double geometric(int k, const MORV_DISTR *d) {
  const double *p;
  morv_distr_discr_get_pmfparams(d, &p);
  return k < 0 ? 0.0 : (1.0 - p[0]) * std::pow(p[0], k);
}
inline double increasing(int k, const MORV_DISTR *) { return (k + 1.0) * (k + 1.0); }
// two peaks: Poisson(10) and Poisson(60) mixed half and half
inline double two_peaks(int k, const MORV_DISTR *) {
  auto pois = [k](double mu) { return std::exp(k * std::log(mu) - mu - std::lgamma(k + 1.0)); };
  return k < 0 ? 0.0 : 0.5 * pois(10.0) + 0.5 * pois(60.0);
}

// A discrete distribution with a mass function; mode and sum set when given
// (a negative value leaves them unknown).
inline MORV_DISTR *pmf_distr(MORV_DISCR_FN *pmf, std::vector<double> params, int left, int right,
                             int mode, double sum) {
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pmf(d, pmf);
  if (!params.empty())
    morv_distr_discr_set_pmfparams(d, params.data(), static_cast<int>(params.size()));
  morv_distr_discr_set_domain(d, left, right);
  if (mode >= 0) morv_distr_discr_set_mode(d, mode);
  if (sum > 0) morv_distr_discr_set_pmfsum(d, sum);
  return d;
}

// p-value of n draws against the mass function normalised over [lo, hi]
// (draws outside count as a failure); cells pooled to 5 expected.
inline double gof_pvalue(MORV_GEN *gen, const MORV_DISTR *d, int lo, int hi, int n) {
  const auto counts = discrtest::draw_counts(gen, lo, hi - lo + 1, n);
  std::vector<double> probs(hi - lo + 1);
  for (int k = lo; k <= hi; ++k)
    probs[k - lo] = morv_distr_discr_eval_pmf(k, d);
  return morvtest::chi2_pvalue(counts, probs);
}

// The number after "label" in an information text.
inline double info_number(const char *text, const std::string &label) {
  const std::string s(text);
  const size_t at = s.find(label);
  if (at == std::string::npos) return NAN;
  return std::strtod(s.c_str() + at + label.size(), nullptr);
}

} // namespace discrrej

#endif
