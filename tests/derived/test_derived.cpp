// Derived distributions: order statistics, transformed variables and
// conditionals. Functions against closed forms and finite differences, laws
// of TDR samples against exact distribution functions, and the refusals.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/morvel_test.h"

namespace {

constexpr double kInf = INFINITY;

double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// p-value of n TDR variates of distr against cdf
double tdr_ks(const MORV_DISTR *distr, const std::function<double(double)> &cdf, unsigned seed,
              int n = 20000) {
  MORV_URNG *urng = morvtest::mt_urng(seed);
  MORV_PAR *par = morv_tdr_new(distr);
  if (par == nullptr) return -1.0;
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  if (gen == nullptr) {
    morv_urng_free(urng);
    return -1.0;
  }
  std::vector<double> x(n);
  for (double &v : x)
    v = morv_sample_cont(gen);
  morv_free(gen);
  morv_urng_free(urng);
  return morvtest::ks_pvalue(x, cdf);
}

// central difference of f at x
double slope(const std::function<double(double)> &f, double x, double h = 1e-5) {
  return (f(x + h) - f(x - h)) / (2 * h);
}

class Derived : public morvtest::WithReports {};

TEST_F(Derived, OrderStatisticOfUniformMatchesClosedForm) {
  const double unit[] = {0.0, 1.0};
  MORV_DISTR *u = morv_distr_uniform(unit, 2);
  MORV_DISTR *os = morv_distr_corder_new(u, 3, 2);
  ASSERT_NE(os, nullptr);
  for (double x : {0.05, 0.3, 0.5, 0.77, 0.99}) {
    EXPECT_NEAR(morv_distr_cont_eval_pdf(x, os), 6 * x * (1 - x), 1e-12) << x;
    EXPECT_NEAR(morv_distr_cont_eval_cdf(x, os), 3 * x * x - 2 * x * x * x, 1e-12) << x;
  }
  EXPECT_NEAR(morv_distr_cont_get_pdfarea(os), 1.0, 1e-12);
  EXPECT_GT(tdr_ks(
                os, [](double x) { return 3 * x * x - 2 * x * x * x; }, 1),
            1e-4);
  int n = 0, k = 0;
  EXPECT_EQ(morv_distr_corder_get_rank(os, &n, &k), MORV_OK);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(k, 2);
  // a clone has its own base
  MORV_DISTR *clone = morv_distr_clone(os);
  morv_distr_free(os);
  morv_distr_free(u);
  EXPECT_NEAR(morv_distr_cont_eval_pdf(0.5, clone), 1.5, 1e-12);
  EXPECT_NE(morv_distr_corder_get_distribution(clone), nullptr);
  morv_distr_free(clone);
}

TEST_F(Derived, MaximumOfTenNormals) {
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_DISTR *os = morv_distr_corder_new(normal, 10, 10);
  ASSERT_NE(os, nullptr);
  auto cdf = [](double x) { return std::pow(normal_cdf(x), 10); };
  for (double x : {-1.0, 0.0, 1.5, 3.0})
    EXPECT_NEAR(morv_distr_cont_eval_cdf(x, os), cdf(x), 1e-12);
  // the derivative against a difference quotient of the density
  auto pdf = [os](double x) { return morv_distr_cont_eval_pdf(x, os); };
  for (double x : {-0.5, 0.7, 1.5, 2.5})
    EXPECT_NEAR(morv_distr_cont_eval_dpdf(x, os), slope(pdf, x), 1e-7) << x;
  EXPECT_GT(tdr_ks(os, cdf, 2), 1e-4);
  // a new rank
  EXPECT_EQ(morv_distr_corder_set_rank(os, 10, 5), MORV_OK);
  EXPECT_NEAR(morv_distr_cont_eval_cdf(0.0, os), 1.0 - 0.5 * (1 + 252.0 / 1024.0) + 252.0 / 1024.0,
              1e-12); // median of 10 at 0: P(at least 5 of 10 below) = 1 - P(<= 4)
  morv_distr_free(os);
  morv_distr_free(normal);
}

TEST_F(Derived, OrderStatisticRefusals) {
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  EXPECT_EQ(morv_distr_corder_new(normal, 1, 1), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID, "n < 2 or k < 1 or k > n"));
  EXPECT_EQ(morv_distr_corder_new(normal, 5, 0), nullptr);
  EXPECT_EQ(morv_distr_corder_new(normal, 5, 6), nullptr);
  EXPECT_EQ(morv_distr_corder_new(nullptr, 5, 2), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  MORV_DISTR *discr = morv_distr_discr_new();
  rec.clear();
  EXPECT_EQ(morv_distr_corder_new(discr, 5, 2), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  MORV_DISTR *os = morv_distr_corder_new(normal, 5, 2);
  rec.clear();
  EXPECT_EQ(morv_distr_corder_new(os, 3, 2), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID, "No order statistics of order statistics allowed"));
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(morv_distr_corder_set_rank(os, 3, 4), MORV_ERR_DISTR_SET_FAILED);
  int n, k;
  morv_distr_corder_get_rank(os, &n, &k);
  EXPECT_EQ(n, 5); // unchanged
  EXPECT_EQ(k, 2);
  EXPECT_EQ(morv_distr_corder_set_rank(normal, 3, 2), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(morv_distr_corder_get_distribution(normal), nullptr);
  morv_distr_free(os);
  morv_distr_free(discr);
  morv_distr_free(normal);
}

TEST_F(Derived, TransformedDefaultsAreTheBase) {
  const double params[] = {1.0, 2.0};
  MORV_DISTR *normal = morv_distr_normal(params, 2);
  MORV_DISTR *tr = morv_distr_cxtrans_new(normal);
  ASSERT_NE(tr, nullptr);
  for (double x : {-3.0, 0.0, 1.0, 4.0}) {
    EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(x, tr), morv_distr_cont_eval_pdf(x, normal)) << x;
    EXPECT_DOUBLE_EQ(morv_distr_cont_eval_cdf(x, tr), morv_distr_cont_eval_cdf(x, normal)) << x;
    EXPECT_DOUBLE_EQ(morv_distr_cont_eval_dpdf(x, tr), morv_distr_cont_eval_dpdf(x, normal)) << x;
  }
  double l, r;
  morv_distr_cont_get_domain(tr, &l, &r);
  EXPECT_EQ(l, -kInf);
  EXPECT_EQ(r, kInf);
  EXPECT_EQ(morv_distr_cxtrans_get_alpha(tr), 1.0);
  EXPECT_EQ(morv_distr_cxtrans_get_mu(tr), 0.0);
  EXPECT_EQ(morv_distr_cxtrans_get_sigma(tr), 1.0);
  morv_distr_free(tr);
  morv_distr_free(normal);
}

// alpha = infinity on a normal: the log-normal law.
TEST_F(Derived, ExponentialOfNormalIsLogNormal) {
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_DISTR *tr = morv_distr_cxtrans_new(normal);
  ASSERT_EQ(morv_distr_cxtrans_set_alpha(tr, kInf), MORV_OK);
  auto lognormal_pdf = [](double y) {
    return std::exp(-0.5 * std::log(y) * std::log(y)) / (y * std::sqrt(2 * M_PI));
  };
  for (double y : {0.1, 0.5, 1.0, 3.0}) {
    EXPECT_NEAR(morv_distr_cont_eval_pdf(y, tr), lognormal_pdf(y), 1e-14) << y;
    EXPECT_NEAR(morv_distr_cont_eval_cdf(y, tr), normal_cdf(std::log(y)), 1e-14) << y;
  }
  EXPECT_EQ(morv_distr_cont_eval_pdf(0.0, tr), 0.0);
  EXPECT_EQ(morv_distr_cont_eval_cdf(-1.0, tr), 0.0);
  double l, r;
  morv_distr_cont_get_domain(tr, &l, &r);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(r, kInf);
  EXPECT_GT(tdr_ks(
                tr, [](double y) { return y <= 0 ? 0.0 : normal_cdf(std::log(y)); }, 3),
            1e-4);
  // a left end below 0 cannot be set for the exponential
  EXPECT_EQ(morv_distr_cxtrans_set_domain(tr, -1.0, 2.0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_SET_FAILED, "domain, left < 0"));
  morv_distr_free(tr);
  morv_distr_free(normal);
}

// Derivatives of density and log-density against difference quotients, for
// the logarithm, a root, a power and the exponential of a gamma variable.
TEST_F(Derived, TransformedDerivativesMatchDifferences) {
  const double shape[] = {3.0};
  MORV_DISTR *gamma = morv_distr_gamma(shape, 1);
  for (double alpha : {0.0, 0.5, 2.0, kInf}) {
    MORV_DISTR *tr = morv_distr_cxtrans_new(gamma);
    ASSERT_EQ(morv_distr_cxtrans_set_rescale(tr, -0.5, 2.0), MORV_OK);
    ASSERT_EQ(morv_distr_cxtrans_set_alpha(tr, alpha), MORV_OK) << alpha;
    auto pdf = [tr](double y) { return morv_distr_cont_eval_pdf(y, tr); };
    auto logpdf = [tr](double y) { return morv_distr_cont_eval_logpdf(y, tr); };
    auto cdf = [tr](double y) { return morv_distr_cont_eval_cdf(y, tr); };
    // points inside the domain: phi of standardised points z = (x + 0.5)/2
    auto phi = [alpha](double z) {
      return alpha == 0.0 ? std::log(z) : std::isinf(alpha) ? std::exp(z) : std::pow(z, alpha);
    };
    for (double y : {phi(0.6), phi(1.5), phi(3.0)}) {
      EXPECT_NEAR(morv_distr_cont_eval_dpdf(y, tr), slope(pdf, y), 1e-6) << alpha << " " << y;
      EXPECT_NEAR(morv_distr_cont_eval_dlogpdf(y, tr), slope(logpdf, y), 1e-5) << alpha << " " << y;
      EXPECT_NEAR(pdf(y), slope(cdf, y), 1e-7) << alpha << " " << y;
      EXPECT_NEAR(std::exp(logpdf(y)), pdf(y), 1e-13) << alpha << " " << y;
    }
    morv_distr_free(tr);
  }
  morv_distr_free(gamma);
}

// The domain is computed in the standardised coordinates: a uniform on (0, 1)
// with mu = 0.5, sigma = 0.5 and alpha = 2 lives on (-1, 1).
TEST_F(Derived, TransformedDomainUsesLocationAndScale) {
  const double unit[] = {0.0, 1.0};
  MORV_DISTR *u = morv_distr_uniform(unit, 2);
  MORV_DISTR *tr = morv_distr_cxtrans_new(u);
  ASSERT_EQ(morv_distr_cxtrans_set_rescale(tr, 0.5, 0.5), MORV_OK);
  ASSERT_EQ(morv_distr_cxtrans_set_alpha(tr, 2.0), MORV_OK);
  double l, r;
  morv_distr_cont_get_domain(tr, &l, &r);
  EXPECT_EQ(l, -1.0);
  EXPECT_EQ(r, 1.0);
  // Y = sign(Z) Z^2 with Z uniform on (-1, 1): F(y) = (1 + sign(y) sqrt|y|)/2
  auto cdf = [](double y) { return 0.5 * (1 + (y < 0 ? -1 : 1) * std::sqrt(std::fabs(y))); };
  EXPECT_NEAR(morv_distr_cont_eval_cdf(0.25, tr), cdf(0.25), 1e-14);
  // the logarithm needs a standardised domain above 0: here it reaches -1
  rec.clear();
  EXPECT_EQ(morv_distr_cxtrans_set_alpha(tr, 0.0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_SET_FAILED, "invalid domain"));
  EXPECT_EQ(morv_distr_cxtrans_get_alpha(tr), 2.0);
  // sigma = 0 and alpha < 0 are refused and change nothing
  EXPECT_EQ(morv_distr_cxtrans_set_rescale(tr, 3.0, 0.0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_SET_FAILED, "sigma <= 0"));
  EXPECT_EQ(morv_distr_cxtrans_get_mu(tr), 0.5);
  EXPECT_EQ(morv_distr_cxtrans_get_sigma(tr), 0.5);
  EXPECT_EQ(morv_distr_cxtrans_set_alpha(tr, -1.0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_SET_FAILED, "alpha < 0"));
  // with alpha = 1 the variable is uniform on (-1, 1), and TDR samples it there
  ASSERT_EQ(morv_distr_cxtrans_set_alpha(tr, 1.0), MORV_OK);
  EXPECT_GT(tdr_ks(
                tr, [](double y) { return 0.5 * (y + 1); }, 4),
            1e-4);
  morv_distr_free(tr);
  morv_distr_free(u);
}

// The pole values are stored only: the truncated domain stays the domain.
TEST_F(Derived, PoleValuesDoNotTruncate) {
  const double shape[] = {0.5};
  MORV_DISTR *gamma = morv_distr_gamma(shape, 1);
  MORV_DISTR *tr = morv_distr_cxtrans_new(gamma);
  ASSERT_EQ(morv_distr_cxtrans_set_logpdfpole(tr, 2.0, -3.0), MORV_OK);
  double l, r;
  morv_distr_cont_get_truncated(tr, &l, &r);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(r, kInf);
  // the gamma density has a pole at 0: the pole values answer there
  EXPECT_EQ(morv_distr_cont_eval_logpdf(0.0, tr), 2.0);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(0.0, tr), std::exp(2.0));
  morv_distr_free(tr);
  morv_distr_free(gamma);
}

TEST_F(Derived, TransformedRefusals) {
  EXPECT_EQ(morv_distr_cxtrans_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  MORV_DISTR *discr = morv_distr_discr_new();
  EXPECT_EQ(morv_distr_cxtrans_new(discr), nullptr);
  EXPECT_EQ(morv_distr_cxtrans_set_alpha(discr, 2.0), MORV_ERR_DISTR_INVALID);
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  EXPECT_EQ(morv_distr_cxtrans_set_alpha(normal, 2.0), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(morv_distr_cxtrans_get_alpha(normal), -kInf);
  EXPECT_EQ(morv_distr_cxtrans_get_distribution(normal), nullptr);
  morv_distr_free(normal);
  morv_distr_free(discr);
}

// A bivariate normal with correlation rho, given by its log-density and its
// gradient (the object derives density and gradient of the density).
constexpr double kRho = 0.6;
double binormal_logpdf(const double *x, const MORV_DISTR *) {
  const double q = (x[0] * x[0] - 2 * kRho * x[0] * x[1] + x[1] * x[1]) / (1 - kRho * kRho);
  return -0.5 * q - std::log(2 * M_PI * std::sqrt(1 - kRho * kRho));
}
int binormal_dlogpdf(double *g, const double *x, const MORV_DISTR *) {
  g[0] = -(x[0] - kRho * x[1]) / (1 - kRho * kRho);
  g[1] = -(x[1] - kRho * x[0]) / (1 - kRho * kRho);
  return MORV_OK;
}
MORV_DISTR *binormal() {
  MORV_DISTR *d = morv_distr_cvec_new(2);
  morv_distr_cvec_set_logpdf(d, binormal_logpdf);
  morv_distr_cvec_set_dlogpdf(d, binormal_dlogpdf);
  return d;
}

// Along a coordinate: normal with mean rho x0 and variance 1 - rho^2; along
// the diagonal through the origin: normal with variance 1 + rho.
TEST_F(Derived, ConditionalsOfCorrelatedNormal) {
  MORV_DISTR *base = binormal();
  const double p[] = {1.5, 0.0};
  MORV_DISTR *c = morv_distr_condi_new(base, p, nullptr, 1);
  ASSERT_NE(c, nullptr);
  const double sd = std::sqrt(1 - kRho * kRho), mean = kRho * 1.5;
  EXPECT_GT(tdr_ks(
                c, [&](double t) { return normal_cdf((t - mean) / sd); }, 5),
            1e-4);
  auto logpdf = [c](double t) { return morv_distr_cont_eval_logpdf(t, c); };
  auto pdf = [c](double t) { return morv_distr_cont_eval_pdf(t, c); };
  for (double t : {-1.0, 0.4, 2.0}) {
    EXPECT_NEAR(morv_distr_cont_eval_dlogpdf(t, c), slope(logpdf, t), 1e-7);
    EXPECT_NEAR(morv_distr_cont_eval_dpdf(t, c), slope(pdf, t), 1e-8);
  }

  const double origin[] = {0.0, 0.0}, diag[] = {M_SQRT1_2, M_SQRT1_2};
  ASSERT_EQ(morv_distr_condi_set_condition(c, origin, diag, 0), MORV_OK);
  const double s = std::sqrt(1 + kRho);
  EXPECT_GT(tdr_ks(
                c, [&](double t) { return normal_cdf(t / s); }, 6),
            1e-4);
  for (double t : {-1.0, 0.4, 2.0})
    EXPECT_NEAR(morv_distr_cont_eval_dlogpdf(t, c), slope(logpdf, t), 1e-7);
  const double *pos, *dir;
  int k;
  EXPECT_EQ(morv_distr_condi_get_condition(c, &pos, &dir, &k), MORV_OK);
  EXPECT_EQ(dir[1], M_SQRT1_2);
  EXPECT_EQ(pos[0], 0.0);
  morv_distr_free(c);
  morv_distr_free(base);
}

// A rectangular domain of the base: the coordinate's bounds without a
// direction, the whole line with one; the base's density is never called
// outside its rectangle.
TEST_F(Derived, ConditionalHonoursTheRectangle) {
  MORV_DISTR *base = binormal();
  const double ll[] = {-1.0, 0.0}, ur[] = {1.0, 2.0};
  ASSERT_EQ(morv_distr_cvec_set_domain_rect(base, ll, ur), MORV_OK);
  const double p[] = {0.5, 0.5};
  MORV_DISTR *c = morv_distr_condi_new(base, p, nullptr, 1);
  double l, r;
  morv_distr_cont_get_domain(c, &l, &r);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(r, 2.0);
  EXPECT_EQ(morv_distr_cont_eval_pdf(-0.5, c), 0.0);
  const double dir[] = {1.0, 0.0};
  ASSERT_EQ(morv_distr_condi_set_condition(c, p, dir, 0), MORV_OK);
  morv_distr_cont_get_domain(c, &l, &r);
  EXPECT_EQ(l, -kInf);
  EXPECT_EQ(r, kInf);
  EXPECT_EQ(morv_distr_cont_eval_pdf(0.6, c), 0.0); // x = 1.1 lies outside
  EXPECT_GT(morv_distr_cont_eval_pdf(0.4, c), 0.0);
  // a clone's base is its own
  MORV_DISTR *clone = morv_distr_clone(c);
  morv_distr_free(c);
  EXPECT_GT(morv_distr_cont_eval_pdf(0.4, clone), 0.0);
  morv_distr_free(clone);
  morv_distr_free(base);
}

TEST_F(Derived, ConditionalRefusals) {
  MORV_DISTR *base = binormal();
  const double p[] = {0.0, 0.0};
  EXPECT_EQ(morv_distr_condi_new(base, p, nullptr, 2), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID, "k < 0 or k >= dim"));
  EXPECT_EQ(morv_distr_condi_new(base, p, nullptr, -1), nullptr);
  EXPECT_EQ(morv_distr_condi_new(base, nullptr, nullptr, 0), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  rec.clear();
  EXPECT_EQ(morv_distr_condi_new(normal, p, nullptr, 0), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  EXPECT_EQ(morv_distr_condi_set_condition(normal, p, nullptr, 0), MORV_ERR_DISTR_INVALID);
  MORV_DISTR *c = morv_distr_condi_new(base, p, nullptr, 0);
  EXPECT_EQ(morv_distr_condi_set_condition(c, p, nullptr, 5), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(morv_distr_condi_set_condition(c, nullptr, nullptr, 0), MORV_ERR_NULL_POINTER);
  int k = -1;
  morv_distr_condi_get_condition(c, nullptr, nullptr, &k);
  EXPECT_EQ(k, 0); // unchanged
  morv_distr_free(c);
  morv_distr_free(normal);
  morv_distr_free(base);
}

} // namespace
