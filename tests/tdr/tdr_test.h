// Test densities for TDR (density, derivative and the exact distribution
// function in closed form) and small helpers shared by the TDR tests.
#ifndef MORVEL_TESTS_TDR_TEST_H
#define MORVEL_TESTS_TDR_TEST_H

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "methods/tdr_int.h"
#include "support/morvel_test.h"

namespace tdrtest {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The densities are left unnormalised where that is natural: the method must
// not depend on the area.

// standard normal; its parameter list may hold (mean, sd)
inline double par(const MORV_DISTR *d, int i, double dflt) {
  const double *p = nullptr;
  const int n = morv_distr_cont_get_pdfparams(d, &p);
  return (i < n) ? p[i] : dflt;
}
inline double normal_pdf(double x, const MORV_DISTR *d) {
  const double z = (x - par(d, 0, 0.)) / par(d, 1, 1.);
  return std::exp(-z * z / 2.);
}
inline double normal_dpdf(double x, const MORV_DISTR *d) {
  const double s = par(d, 1, 1.), z = (x - par(d, 0, 0.)) / s;
  return -z / s * std::exp(-z * z / 2.);
}
// standard normal distribution function, and its upper tail for accuracy
inline double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.)); }
inline double Q(double x) { return 0.5 * std::erfc(x / std::sqrt(2.)); }

// gamma with shape 3: x^2 exp(-x) / 2 on (0, inf)
inline double gamma3_pdf(double x, const MORV_DISTR *) {
  return x <= 0 ? 0. : x * x * std::exp(-x) / 2.;
}
inline double gamma3_dpdf(double x, const MORV_DISTR *) {
  return x <= 0 ? 0. : (2. * x - x * x) * std::exp(-x) / 2.;
}
inline double gamma3_cdf(double x) {
  return x <= 0 ? 0. : -std::expm1(-x) - std::exp(-x) * (x + x * x / 2.);
}

// beta(2, 5): 30 x (1-x)^4 on (0, 1); I_x(2,5) = 1 - (1-x)^6 - 6x(1-x)^5
inline double beta25_pdf(double x, const MORV_DISTR *) {
  return (x <= 0 || x >= 1) ? 0. : 30. * x * std::pow(1. - x, 4);
}
inline double beta25_dpdf(double x, const MORV_DISTR *) {
  return (x <= 0 || x >= 1) ? 0. : 30. * (std::pow(1. - x, 4) - 4. * x * std::pow(1. - x, 3));
}
inline double beta25_cdf(double x) {
  if (x <= 0) return 0.;
  if (x >= 1) return 1.;
  return 1. - std::pow(1. - x, 6) - 6. * x * std::pow(1. - x, 5);
}

// exponential, exp(-x) on [0, inf); also used on the whole line (zero left of 0)
inline double expo_pdf(double x, const MORV_DISTR *) { return x < 0 ? 0. : std::exp(-x); }
inline double expo_dpdf(double x, const MORV_DISTR *) { return x < 0 ? 0. : -std::exp(-x); }
inline double expo_cdf(double x) { return x <= 0 ? 0. : -std::expm1(-x); }

// mirrored exponential, exp(x) on (-inf, 0]: the mode is the right end
inline double mexpo_pdf(double x, const MORV_DISTR *) { return x > 0 ? 0. : std::exp(x); }
inline double mexpo_dpdf(double x, const MORV_DISTR *) { return x > 0 ? 0. : std::exp(x); }
inline double mexpo_cdf(double x) { return x >= 0 ? 1. : std::exp(x); }

// Cauchy: T-concave for c = -1/2, not log-concave
inline double cauchy_pdf(double x, const MORV_DISTR *) { return 1. / (1. + x * x); }
inline double cauchy_dpdf(double x, const MORV_DISTR *) {
  return -2. * x / ((1. + x * x) * (1. + x * x));
}
inline double cauchy_cdf(double x) { return 0.5 + std::atan(x) / M_PI; }

// a continuous distribution object with density, derivative, domain and
// (when finite) mode
inline MORV_DISTR *make_distr(MORV_CONT_FN *pdf, MORV_CONT_FN *dpdf, double left = -kInf,
                              double right = kInf, double mode = std::nan("")) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, pdf);
  morv_distr_cont_set_dpdf(d, dpdf);
  if (left > -kInf || right < kInf) morv_distr_cont_set_domain(d, left, right);
  if (!std::isnan(mode)) morv_distr_cont_set_mode(d, mode);
  return d;
}

enum Variant { GW, PS, IA };
inline const char *variant_name(Variant v) { return v == GW ? "GW" : v == PS ? "PS" : "IA"; }
inline void set_variant(MORV_PAR *par, Variant v) {
  if (v == GW) morv_tdr_set_variant_gw(par);
  if (v == PS) morv_tdr_set_variant_ps(par);
  if (v == IA) morv_tdr_set_variant_ia(par);
}

inline std::vector<double> draw(MORV_GEN *gen, int n) {
  std::vector<double> x(n);
  for (double &v : x)
    v = morv_sample_cont(gen);
  return x;
}

// p-value of a chi-square test of the probability integral transform of the
// sample on equally probable cells (quantile bins of the exact distribution)
inline double chi2_quantile_bins(const std::vector<double> &x,
                                 const std::function<double(double)> &cdf, int cells = 100) {
  std::vector<double> counts(cells, 0.), probs(cells, 1.);
  for (double v : x) {
    int k = static_cast<int>(cdf(v) * cells);
    counts[std::min(std::max(k, 0), cells - 1)] += 1.;
  }
  return morvtest::chi2_pvalue(counts, probs);
}

// the construction points of a generator, in list order
inline std::vector<double> cpoints(const MORV_GEN *gen) {
  std::vector<double> x;
  for (const morv_tdr_interval *iv = TDR_GEN(gen)->intervals; iv; iv = iv->next)
    x.push_back(iv->x);
  return x;
}

// the invariants of the interval list after a successful build or split
inline void expect_list_invariants(const MORV_GEN *gen) {
  const morv_tdr_gen *G = TDR_GEN(gen);
  const bool gw = (gen->variant & MORV_TDR_VARMASK_VARIANT) == MORV_TDR_VARIANT_GW;
  int records = 0;
  double sum = 0., sum_sq = 0.;
  const morv_tdr_interval *last = nullptr;
  for (const morv_tdr_interval *iv = G->intervals; iv; iv = iv->next) {
    ++records;
    if (iv->prev) {
      EXPECT_EQ(iv->prev->next, iv);
    }
    if (iv->next) {
      EXPECT_LE(iv->x, iv->next->x);
      EXPECT_GE(iv->A_hat, 0.);
      EXPECT_GE(iv->A_hat_right, 0.);
      EXPECT_LE(iv->A_hat_right, iv->A_hat * (1 + 1e-12));
      EXPECT_LE(iv->A_squeeze, iv->A_hat * (1 + 1e-8));
      if (gw) {
        EXPECT_TRUE(iv->x <= iv->ip && iv->ip <= iv->next->x) << iv->x << " " << iv->ip;
      } else {
        EXPECT_TRUE(iv->ip <= iv->x && iv->x <= iv->next->ip) << iv->x << " " << iv->ip;
        EXPECT_TRUE(iv->sq >= 0. && iv->sq <= 1.);
      }
    }
    sum += iv->A_hat;
    sum_sq += iv->A_squeeze;
    EXPECT_DOUBLE_EQ(iv->A_cum, sum);
    last = iv;
  }
  ASSERT_NE(last, nullptr);
  // the closing record carries no interval
  EXPECT_EQ(last->A_hat, 0.);
  EXPECT_EQ(last->A_hat_right, 0.);
  EXPECT_EQ(last->A_squeeze, 0.);
  EXPECT_EQ(last->sq, 0.);
  EXPECT_EQ(G->n_intervals, records - 1);
  EXPECT_LE(G->n_intervals, G->max_intervals);
  EXPECT_EQ(G->A_total, last->A_cum);
  EXPECT_NEAR(G->A_squeeze, sum_sq, 1e-12 * G->A_total);
}

} // namespace tdrtest

#endif
