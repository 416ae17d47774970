// The F family at huge and tiny degrees of freedom, where the direct form of
// the log-density cancels terms far larger than its result: the log-density
// and its derivative against mpmath at 700 digits (the direct formula
// evaluated exactly at the same doubles), against the exact limits nu2 /
// chi-square(nu2) and chi-square(nu1) / nu1 as one of the degrees of freedom
// grows without bound, and the mode.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include <morvel.h>

#include "support/morvel_test.h"

namespace {

using morvtest::ReportRecorder;

MORV_DISTR *F(double nu1, double nu2) {
  const double p[] = {nu1, nu2};
  return morv_distr_F(p, 2);
}

TEST(FLargeDof, LogDensityAndDerivativeMatchReference) {
  struct Case {
    double nu1, nu2, x, logpdf, dlogpdf;
  };
  const Case table[] = {
      {1e+300, 6, 0.3, -2.5814190972518724868, 20.000000000000001974},
      {1e+300, 6, 1e10, -89.500714034617443596, -3.9999999997e-10},
      {1e+300, 1e-20, 1.0, -46.744849040440859045, -1.0},
      {4, 1e+300, 4.0, -5.2274112777602187623, -1.75},
      {1e-20, 1e+300, 10.0, -49.047434133434904729, -0.1},
      {1e10, 5, 0.1, -14.934908164933370586, 214.99999887499997981},
      {1e10, 5, 10.0, -6.3030038660104413908, -0.32499999998875},
      {200, 300, 0.5, -11.708504851108368376, 73.0},
      {200, 300, 2.0, -14.369310084094868679, -21.928571428571428571},
      {1e6, 1e6, 1.001, 5.1697947056031324111, -250.62443803070743134},
      {101, 3, 0.2, -2.4404712915479677756, 21.120689655172410996},
      {1.5, 1e8, 1e-05, 2.4591813585973135212, -25000.750000011247842},
      {1e+300, 1e+300, 1.0, 343.77567823534223458, -1.0},
  };
  ReportRecorder rec;
  for (const Case &c : table) {
    SCOPED_TRACE(testing::Message() << "F(" << c.nu1 << ", " << c.nu2 << ") at " << c.x);
    MORV_DISTR *d = F(c.nu1, c.nu2);
    ASSERT_NE(d, nullptr);
    // absolute on the log scale: a relative error of the density
    EXPECT_NEAR(morv_distr_cont_eval_logpdf(c.x, d), c.logpdf, 2e-14 * (1. + std::fabs(c.logpdf)));
    EXPECT_NEAR(morv_distr_cont_eval_dlogpdf(c.x, d), c.dlogpdf, 1e-14 * std::fabs(c.dlogpdf));
    const double f = morv_distr_cont_eval_pdf(c.x, d);
    EXPECT_NEAR(f, std::exp(c.logpdf), 5e-14 * std::exp(c.logpdf));
    morv_distr_free(d);
  }
  EXPECT_EQ(rec.size(), 0u);
}

// For nu1 = 1e300 the law is nu2 / chi-square(nu2) (an inverse gamma law of
// shape and scale nu2/2), for nu2 = 1e300 it is chi-square(nu1) / nu1 (gamma of
// shape nu1/2 and rate nu1/2), both up to a relative error of about 1e-300.
TEST(FLargeDof, DensityTendsToTheExactLimits) {
  ReportRecorder rec;
  const double largest = 1.7976931348623157e308;
  for (double huge : {1e300, largest}) {
    for (double nu : {0.5, 2.0, 6.0, 30.0}) {
      const double s = 0.5 * nu;
      MORV_DISTR *inv = F(huge, nu), *chi = F(nu, huge);
      ASSERT_NE(inv, nullptr);
      ASSERT_NE(chi, nullptr);
      for (double x : {1e-3, 0.2, 1.0, 3.0, 40.0, 1e6}) {
        SCOPED_TRACE(testing::Message() << "nu " << nu << " x " << x << " huge " << huge);
        const double log_inv = s * std::log(s) - std::lgamma(s) - (s + 1.) * std::log(x) - s / x;
        const double log_chi = s * std::log(s) - std::lgamma(s) + (s - 1.) * std::log(x) - s * x;
        EXPECT_NEAR(morv_distr_cont_eval_logpdf(x, inv), log_inv,
                    1e-13 * (1. + std::fabs(log_inv)));
        if (log_chi > -700.) {
          EXPECT_NEAR(morv_distr_cont_eval_logpdf(x, chi), log_chi,
                      1e-13 * (1. + std::fabs(log_chi)));
        }
        EXPECT_NEAR(morv_distr_cont_eval_dlogpdf(x, inv), -(s + 1.) / x + s / (x * x),
                    1e-13 * ((s + 1.) / x + s / (x * x)));
      }
      morv_distr_free(inv);
      morv_distr_free(chi);
    }
  }
  EXPECT_EQ(rec.size(), 0u);
}

// Beyond 1e35 degrees of freedom the distribution function is that of the
// limit law; closed forms for even degrees of freedom on the other side.
TEST(FLargeDof, DistributionFunctionOfTheLimitLaws) {
  ReportRecorder rec;
  MORV_DISTR *inv = F(1e300, 6), *chi = F(4, 1e300), *one = F(1e300, 1e300);
  for (double x : {0.05, 0.3, 0.75, 3.0, 100.0}) {
    const double t = 3. / x; // P(chi-square(6) >= 6/x)
    const double want_inv = std::exp(-t) * (1. + t + 0.5 * t * t);
    // P(chi-square(4) <= 4x) = 1 - exp(-y)(1 + y) = exp(-y) (y^2/2! + y^3/3! + ...), y = 2x
    const double y = 2. * x;
    double want_chi = 0., term = y;
    for (int k = 2; k < 400; ++k)
      want_chi += (term *= y / k);
    want_chi *= std::exp(-y);
    EXPECT_NEAR(morv_distr_cont_eval_cdf(x, inv), want_inv, 1e-14 * want_inv) << x;
    EXPECT_NEAR(morv_distr_cont_eval_cdf(x, chi), want_chi, 1e-14 * want_chi) << x;
  }
  EXPECT_EQ(morv_distr_cont_eval_cdf(1e300, inv), 1.0);
  EXPECT_EQ(morv_distr_cont_eval_cdf(1e-300, chi), 0.0);
  EXPECT_EQ(morv_distr_cont_eval_cdf(0.999, one), 0.0);
  EXPECT_EQ(morv_distr_cont_eval_cdf(1.001, one), 1.0);
  for (MORV_DISTR *d : {inv, chi, one})
    morv_distr_free(d);
  EXPECT_EQ(rec.size(), 0u);
}

TEST(FLargeDof, ModeAndValuesAtZero) {
  ReportRecorder rec;
  struct Case {
    double nu1, nu2, mode;
  };
  // (1 - 2/nu1) / (1 + 2/nu2)
  const Case table[] = {{1e300, 6, 0.75},          {1.7976931348623157e308, 6, 0.75},
                        {4, 1e300, 0.5},           {1e300, 1e300, 1.0},
                        {1e300, 1e-300, 0.5e-300}, {200, 300, 0.99 / (1. + 2. / 300.)}};
  for (const Case &c : table) {
    MORV_DISTR *d = F(c.nu1, c.nu2);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(morv_distr_cont_get_mode(d), c.mode, 1e-15 * c.mode) << c.nu1 << " " << c.nu2;
    morv_distr_free(d);
  }
  // half of the smallest degrees of freedom is 0: no density, never NaN
  for (const auto &[nu1, nu2] :
       {std::pair{5e-324, 1e300}, {1e300, 5e-324}, {200., 5e-324}, {5e-324, 6.}, {4., 5e-324}}) {
    MORV_DISTR *z = F(nu1, nu2);
    EXPECT_EQ(morv_distr_cont_eval_logpdf(1.0, z), -INFINITY) << nu1 << " " << nu2;
    EXPECT_EQ(morv_distr_cont_eval_pdf(1.0, z), 0.0) << nu1 << " " << nu2;
    EXPECT_FALSE(std::isnan(morv_distr_cont_eval_dlogpdf(1.0, z))) << nu1 << " " << nu2;
    morv_distr_free(z);
  }
  // nu1 = 2: density 1 and log-derivative -(nu2 + 2)/nu2 at 0 for any nu2
  MORV_DISTR *d = F(2, 1e300);
  EXPECT_NEAR(morv_distr_cont_eval_pdf(0, d), 1.0, 1e-15);
  EXPECT_NEAR(morv_distr_cont_eval_logpdf(0, d), 0.0, 1e-15);
  EXPECT_EQ(morv_distr_cont_eval_dlogpdf(0, d), -1.0);
  EXPECT_NEAR(morv_distr_cont_eval_pdf(1e-300, d), 1.0, 1e-15);
  morv_distr_free(d);
  EXPECT_EQ(rec.size(), 0u);
}

} // namespace
