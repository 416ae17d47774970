// The chi-square test of multivariate and empirical multivariate generators:
// the result recomputed from replayed draws, power against a generator that
// ignores the covariance, and the reports.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests_tools/tools_test.h"

namespace {

using namespace toolstest;
using morvtest::ReportRecorder;

// d times the smallest p-value of the coordinates u_k in n equal classes
double vector_result(const std::vector<std::vector<double>> &u, int n) {
  // Starts at the largest possible p-value, so any coordinate can only lower it.
  double pmin = 1.0;
  for (const auto &coord : u) {
    // The class of v is the integer part of v * n. A value of exactly 1, which Phi can reach by
    // rounding, would give n and is clamped to the last class.
    std::vector<double> counts(static_cast<size_t>(n), 0.0);
    for (double v : coord)
      counts[static_cast<size_t>(std::clamp(static_cast<int>(v * n), 0, n - 1))] += 1;
    pmin =
        std::min(pmin, merged_pvalue(counts, std::vector<double>(static_cast<size_t>(n), 1), 20));
  }
  // Multiplying by the number of tests makes up for picking the smallest of them. The product is
  // not cut at 1: three coordinates with a smallest value of 0.5 give 1.5.
  return static_cast<double>(u.size()) * pmin;
}

TEST(Chi2Vector, CorrelatedNormalAgreesWithIndependentDecorrelation) {
  ReportRecorder rec;
  const double mean[] = {1.0, -2.0};
  const double covar[] = {4.0, 2.0, 2.0, 3.0}; // L = (2, 0; 1, sqrt 2)
  Replay r(14);
  Multinormal mn(2, mean, covar, r.urng);
  constexpr int kSize = 20000, kIntervals = 30;
  // Both passes start at the beginning of the stream, so the vectors below are the ones the test
  // has seen.
  morv_urng_reset(r.urng);
  const double result = morv_test_chi2(mn.gen, kIntervals, kSize, 0, 0, nullptr);

  morv_urng_reset(r.urng);
  std::vector<std::vector<double>> u(2);
  for (int i = 0; i < kSize; ++i) {
    double x[2];
    Multinormal::sample(mn.gen, x);
    // Take off the mean, then solve L z = y from the top. For x = (3, 0) this gives y = (2, 2), z0
    // = 1 and z1 = (2 - 1) / sqrt 2, about 0.71.
    const double y0 = x[0] - 1.0, y1 = x[1] + 2.0;
    // inverse of L = (2, 0; 1, sqrt 2) is (1/2, 0; -1/(2 sqrt 2), 1/sqrt 2)
    const double z0 = y0 / 2.0, z1 = (y1 - y0 / 2.0) / std::sqrt(2.0);
    // If the covariance is right, z is a pair of independent standard normals, and Phi turns each
    // into a uniform number.
    u[0].push_back(Phi(z0));
    u[1].push_back(Phi(z1));
  }
  // Agreement to 1e-8 also fixes the order of decorrelation: starting from the second coordinate
  // would put draws into other classes.
  EXPECT_NEAR(result, vector_result(u, kIntervals), 1e-8);
  EXPECT_GT(result, 1e-4);
  EXPECT_EQ(rec.size(), 0u);
}

// Zeros for intervals and sample size select the defaults. The vector case takes 10000 draws, not
// the square of the intervals as in one dimension, so 200 are expected per class.
TEST(Chi2Vector, StandardNormalOfDimensionThreeGivesThreeTimesTheSmallestPValue) {
  ReportRecorder rec;
  Replay r(33);
  Multinormal mn(3, nullptr, nullptr, r.urng);
  Capture out;
  morv_urng_reset(r.urng);
  const double result = morv_test_chi2(mn.gen, 0, 0, 0, 1, out.file()); // 50 classes, 10000

  morv_urng_reset(r.urng);
  std::vector<std::vector<double>> u(3);
  for (int i = 0; i < 10000; ++i) {
    double x[3];
    Multinormal::sample(mn.gen, x);
    for (int k = 0; k < 3; ++k)
      u[static_cast<size_t>(k)].push_back(Phi(x[k]));
  }
  EXPECT_NEAR(result, vector_result(u, 50), 1e-8);

  const std::string text = out.text();
  for (int k = 0; k < 3; ++k)
    EXPECT_NE(text.find("\nChi^2-Test for marginal distribution [" + std::to_string(k) + "]\n"),
              std::string::npos);
  // The sample size is printed once for each marginal.
  EXPECT_EQ(occurrences(text, "  samplesize = 10000\n"), 3);
  char summary[128];
  // Built from the returned value, so the printed summary and the result have to agree to the
  // digits of %g.
  std::snprintf(summary, sizeof summary,
                "\nSummary:\n  Minimal p-value * number_of_tests = %g:\n\n", result);
  // Compares the tail of the text, so nothing may be printed after the summary.
  EXPECT_EQ(text.substr(text.size() - std::string(summary).size()), summary);
  EXPECT_EQ(rec.size(), 0u);
}

// Both generators carry the same covariance in their distribution and differ in the last argument
// alone, which makes one sample without it. A test that looked only at the plain shape of the
// draws could miss this.
TEST(Chi2Vector, GeneratorThatIgnoresTheCovarianceFails) {
  ReportRecorder rec;
  const double covar[] = {4.0, 2.0, 2.0, 3.0};
  MORV_URNG *u = morvtest::mt_urng(5);
  Multinormal right(2, nullptr, covar, u), wrong(2, nullptr, covar, u, true);
  EXPECT_GT(morv_test_chi2(right.gen, 0, 100000, 0, 0, nullptr), 1e-4);
  EXPECT_LT(morv_test_chi2(wrong.gen, 0, 100000, 0, 0, nullptr), 1e-6);
  morv_urng_free(u);
}

// truncated to a rectangle: the classes follow the marginals on it
TEST(Chi2Vector, BoundedRectangleOfIndependentCoordinates) {
  ReportRecorder rec;
  Replay r(2);
  Multinormal mn(2, nullptr, nullptr, r.urng);
  const double lower[] = {-1.0, 0.0}, upper[] = {1.0, 2.0};
  ASSERT_EQ(morv_distr_cvec_set_domain_rect(mn.distr, lower, upper), MORV_OK);
  // Rejection: draw until the point lies in the rectangle. About 0.683 * 0.477, or a third, of the
  // draws are accepted, so a vector costs about three tries. The lambda captures nothing, as it
  // must to become a function pointer.
  mn.gen->sample.cvec = [](MORV_GEN *g, double *x) -> int {
    do
      Multinormal::sample(g, x);
    while (x[0] < -1.0 || x[0] > 1.0 || x[1] < 0.0 || x[1] > 2.0);
    return MORV_OK;
  };
  EXPECT_GT(morv_test_chi2(mn.gen, 20, 20000, 0, 0, nullptr), 1e-4);
  EXPECT_EQ(rec.size(), 0u); // identity covariance: no warning
  // a correlated distribution on a rectangle gets the warning
  const double covar[] = {1.0, 0.5, 0.5, 1.0};
  // The sampler still draws independent coordinates, so the p-value means nothing now and only the
  // warning is checked. With correlation, cutting to a rectangle changes the marginals, which the
  // class limits do not follow.
  morv_distr_cvec_set_covar(mn.distr, covar);
  morv_test_chi2(mn.gen, 20, 2000, 0, 0, nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GENERIC, "correlated and domain truncated --> test might fail"));
}

// Only the second coordinate is shifted, so the first stays right and rejection has to come from
// the smallest p-value.
int cvemp_sample(MORV_GEN *gen, double *x, double shift) {
  for (int k = 0; k < 2; ++k)
    x[k] = normal_variate(gen) + (k == 1 ? shift : 0.0);
  return MORV_OK;
}

TEST(Chi2Vector, EmpiricalVectorsAreTestedAgainstTheStandardNormal) {
  ReportRecorder rec;
  // A bare distribution object with no data. Type and dimension are set by hand.
  MORV_DISTR *bare = _morv_distr_generic_new();
  bare->type = MORV_DISTR_CVEMP;
  bare->dim = 2;
  Replay r(9);
  MORV_GEN *gen = fake_gen(MORV_METH_VEMPK, bare, r.urng);
  gen->sample.cvec = [](MORV_GEN *g, double *x) { return cvemp_sample(g, x, 0.0); };
  EXPECT_GT(morv_test_chi2(gen, 0, 0, 0, 0, nullptr), 1e-4);
  gen->sample.cvec = [](MORV_GEN *g, double *x) { return cvemp_sample(g, x, 0.1); };
  EXPECT_LT(morv_test_chi2(gen, 0, 100000, 0, 0, nullptr), 1e-6);
  EXPECT_EQ(rec.size(), 0u);

  // The generator refers to this same object, so the change reaches the test. The dimension is
  // checked before any vector is drawn or any marginal tested.
  bare->dim = 0;
  EXPECT_EQ(morv_test_chi2(gen, 0, 100, 0, 0, nullptr), -1.0);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().reason, "distribution dimension < 1 ?");
  morv_free(gen);
  _morv_distr_free_header(bare);
}

// Makes the probability between any two bounds 0.
double constant_cdf(double, const MORV_DISTR *) { return 0.5; }
double flat_pdf(double, const MORV_DISTR *) { return 1.0; }

// The same generator is refused three times while its distribution is completed step by step, so
// each stage gets past the check before it. The recorder is cleared in between, to count one
// report per stage.
TEST(Chi2Vector, Reports) {
  ReportRecorder rec;
  // without marginals
  MORV_DISTR *plain = morv_distr_cvec_new(2);
  // The first report identifies the distribution by this name, whereas the last one carries the
  // identifier of the generator.
  morv_distr_set_name(plain, "plain");
  MORV_GEN *gen = fake_gen(MORV_METH_VNROU, plain, morv_get_default_urng());
  gen->sample.cvec = Multinormal::sample_plain;
  EXPECT_EQ(morv_test_chi2(gen, 0, 100, 0, 0, nullptr), -2.0);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, "plain");
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_EQ(rec.last().reason, "marginals");

  // a marginal without distribution function
  rec.clear();
  MORV_DISTR *nocdf = morv_distr_cont_new();
  morv_distr_cont_set_pdf(nocdf, flat_pdf);
  morv_distr_cvec_set_marginals(plain, nocdf);
  EXPECT_LT(morv_test_chi2(gen, 0, 100, 0, 0, nullptr), 0.0);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_EQ(rec.last().reason, "CDF of continuous standardized marginal");

  // a rectangle on which a marginal's distribution function does not grow
  rec.clear();
  // The marginals are set again after the change, so that plain has the new distribution function
  // whether or not it holds its own copy.
  morv_distr_cont_set_cdf(nocdf, constant_cdf);
  morv_distr_cvec_set_marginals(plain, nocdf);
  const double lower[] = {0.0, 0.0}, upper[] = {1.0, 1.0};
  morv_distr_cvec_set_domain_rect(plain, lower, upper);
  // Without correlation the warning about truncated correlated domains stays away, and the report
  // about Fdelta is the only one.
  morv_distr_cvec_set_covar(plain, nullptr);
  EXPECT_LT(morv_test_chi2(gen, 0, 100, 0, 0, nullptr), 0.0);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, gen->genid);
  EXPECT_EQ(rec.last().reason, "Fdelta <= 0.");
  morv_free(gen);
  morv_distr_free(nocdf);
  morv_distr_free(plain);
}

} // namespace
