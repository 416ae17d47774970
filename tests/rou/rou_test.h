// Laws with exact distribution functions and the goodness-of-fit checks shared
// by the tests of the ratio-of-uniforms methods (AROU, SROU, SSR, NROU).
#ifndef MORVEL_TESTS_ROU_TEST_H
#define MORVEL_TESTS_ROU_TEST_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/morvel_test.h"
#include "tdr/tdr_test.h"

namespace routest {

using tdrtest::kInf;

// A density with its derivative, its exact distribution function, its domain,
// mode and the area below it (the densities are left unnormalised where that
// is natural).
struct Law {
  const char *name;
  MORV_CONT_FN *pdf;
  MORV_CONT_FN *dpdf;
  double (*cdf)(double);
  double left, right;
  double mode;
  double area;
  double spacing; // of construction points given by a test
};

inline double normal_cdf(double x) { return tdrtest::Phi(x); }
// the normal truncated to (-1, 2)
inline double trunc_cdf(double x) {
  using tdrtest::Phi;
  if (x <= -1) return 0.;
  if (x >= 2) return 1.;
  return (Phi(x) - Phi(-1.)) / (Phi(2.) - Phi(-1.));
}

inline const std::vector<Law> &laws() {
  using namespace tdrtest;
  const double s2pi = std::sqrt(2. * M_PI);
  static const std::vector<Law> kLaws = {
      {"normal", normal_pdf, normal_dpdf, normal_cdf, -kInf, kInf, 0., s2pi, 1.},
      {"normal_m1_2", normal_pdf, normal_dpdf, trunc_cdf, -1., 2., 0., s2pi * (Phi(2.) - Phi(-1.)),
       0.5},
      {"gamma3", gamma3_pdf, gamma3_dpdf, gamma3_cdf, 0., kInf, 2., 1., 1.},
      {"beta25", beta25_pdf, beta25_dpdf, beta25_cdf, 0., 1., 0.2, 1., 0.1},
      {"expo", expo_pdf, expo_dpdf, expo_cdf, 0., kInf, 0., 1., 1.},
      {"cauchy", cauchy_pdf, cauchy_dpdf, cauchy_cdf, -kInf, kInf, 0., M_PI, 2.},
  };
  return kLaws;
}

inline const Law &law(const char *name) {
  for (const Law &l : laws())
    if (std::string(l.name) == name) return l;
  throw std::out_of_range(name);
}

// a distribution object of the law; with_props: mode and area are given too
inline MORV_DISTR *make_distr(const Law &l, bool with_props = true) {
  MORV_DISTR *d = tdrtest::make_distr(l.pdf, l.dpdf, l.left, l.right);
  if (with_props) {
    morv_distr_cont_set_mode(d, l.mode);
    morv_distr_cont_set_pdfarea(d, l.area);
  }
  return d;
}

// construction points around the mode, inside the open domain
inline std::vector<double> given_points(const Law &l) {
  std::vector<double> p;
  for (int k = -4; k <= 4; ++k) {
    const double x = l.mode + k * l.spacing;
    if (x > l.left && x < l.right) p.push_back(x);
  }
  return p;
}

inline std::vector<double> draw(MORV_GEN *gen, int n) { return tdrtest::draw(gen, n); }

// Goodness of fit of a sample against the exact distribution function: the
// Kolmogorov-Smirnov test, a chi-square test on 100 equally probable bins,
// the largest deviation of a bin in standard deviations, and the counts in
// the two 0.1% tails. A hat that misses 0.1% of the mass moves a bin or a tail
// by ten standard deviations at 10^6 draws.
inline void expect_fit(const std::vector<double> &x, const std::function<double(double)> &cdf,
                       double left, double right) {
  const double n = static_cast<double>(x.size());
  constexpr int kBins = 100;
  std::vector<double> counts(kBins, 0.), probs(kBins, 1.);
  double low = 0., high = 0.;
  for (double v : x) {
    ASSERT_TRUE(std::isfinite(v) && v >= left && v <= right) << v;
    const double F = cdf(v);
    counts[std::clamp(static_cast<int>(F * kBins), 0, kBins - 1)] += 1.;
    low += (F < 0.001);
    high += (F > 0.999);
  }
  constexpr double kLevel = 1e-4;
  EXPECT_GT(morvtest::ks_pvalue(x, cdf), kLevel);
  EXPECT_GT(morvtest::chi2_pvalue(counts, probs), kLevel);
  const double e = n / kBins, sd = std::sqrt(e * (1. - 1. / kBins));
  double worst = 0.;
  for (double c : counts)
    worst = std::max(worst, std::fabs(c - e) / sd);
  EXPECT_LT(worst, 5.) << "largest deviation of a bin, in standard deviations";
  const double te = n * 0.001, tsd = std::sqrt(te * 0.999);
  EXPECT_LT(std::fabs(low - te), 5. * tsd) << "lower tail " << low;
  EXPECT_LT(std::fabs(high - te), 5. * tsd) << "upper tail " << high;
}

// every report that says the density contradicts hat or squeeze
inline int condition_reports(const morvtest::ReportRecorder &rec) {
  int n = 0;
  for (const auto &r : rec.reports())
    n += (r.code == MORV_ERR_GEN_CONDITION);
  return n;
}

inline int error_reports(const morvtest::ReportRecorder &rec) {
  int n = 0;
  for (const auto &r : rec.reports())
    n += (r.type == "error");
  return n;
}

// The goodness-of-fit checks on 10^6 draws, then verify mode switched on by
// chg_verify for 2 10^5 more draws, which must report nothing.
inline void expect_exact_and_verify_silent(MORV_GEN *gen, const Law &L,
                                           morvtest::ReportRecorder &rec,
                                           int (*chg_verify)(MORV_GEN *, int)) {
  expect_fit(draw(gen, 1000000), L.cdf, L.left, L.right);
  EXPECT_EQ(error_reports(rec), 0);
  rec.clear();
  ASSERT_EQ(chg_verify(gen, 1), MORV_OK);
  const std::vector<double> y = draw(gen, 200000);
  EXPECT_EQ(condition_reports(rec), 0);
  EXPECT_EQ(error_reports(rec), 0);
  EXPECT_GT(morvtest::ks_pvalue(y, L.cdf), 1e-4);
  ASSERT_EQ(chg_verify(gen, 0), MORV_OK);
}

// a density that counts its evaluations (the law's density underneath)
struct Counted {
  static inline long calls = 0;
  static inline MORV_CONT_FN *inner = nullptr;
  static double pdf(double x, const MORV_DISTR *d) {
    ++calls;
    return inner(x, d);
  }
};

// uniform generator that returns 0 every third number (the rest from a seeded
// engine): every position in a trial of two or three uniforms meets a 0
struct ZeroUrng {
  MORV_URNG *mt;
  long n = 0;
  static double sample(void *state) {
    auto *z = static_cast<ZeroUrng *>(state);
    return (z->n++ % 3 == 0) ? 0. : morv_urng_sample(z->mt);
  }
};

} // namespace routest

#endif
