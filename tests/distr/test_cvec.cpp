// Continuous multivariate distributions: functions and their rectangular
// domain, covariance and rank correlation with factor and inverse, marginals,
// parameters, mode, center and volume, clone.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "distr/distr_int.h"
#include "support/morvel_test.h"

namespace {

using morvtest::WithReports;
constexpr double kInf = std::numeric_limits<double>::infinity();
// Goes into domains and matrices below, where a test written as "x <= 0" would let it pass,
// because comparisons with NaN are false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// standard normal density (up to its constant) of dimension d, counting calls
long n_calls = 0;
// Adds one to n_calls per evaluation. The domain test compares this counter before and after to
// prove that the density was not called.
double normal_pdf(const double *x, const MORV_DISTR *distr) {
  ++n_calls;
  double s = 0.0;
  for (int i = 0; i < morv_distr_get_dim(distr); ++i)
    s += x[i] * x[i];
  return std::exp(-0.5 * s);
}
double normal_logpdf(const double *x, const MORV_DISTR *distr) {
  ++n_calls;
  double s = 0.0;
  for (int i = 0; i < morv_distr_get_dim(distr); ++i)
    s += x[i] * x[i];
  return -0.5 * s;
}
// Writes the whole gradient into the caller's array, which needs room for dim entries, and reports
// success through the return code.
int normal_dlogpdf(double *grad, const double *x, const MORV_DISTR *distr) {
  ++n_calls;
  for (int i = 0; i < morv_distr_get_dim(distr); ++i)
    grad[i] = -x[i];
  return MORV_OK;
}
// Uses coord as an index without checking it, so the range check has to happen before this
// function is reached.
double normal_pdlogpdf(const double *x, int coord, const MORV_DISTR *) {
  ++n_calls;
  return -x[coord];
}
// Gets the density from normal_pdf, so one gradient adds exactly one to n_calls. The call count in
// the domain test relies on this, and on the same behaviour in normal_pdpdf.
int normal_dpdf(double *grad, const double *x, const MORV_DISTR *distr) {
  const double f = normal_pdf(x, distr);
  for (int i = 0; i < morv_distr_get_dim(distr); ++i)
    grad[i] = -x[i] * f;
  return MORV_OK;
}
double normal_pdpdf(const double *x, int coord, const MORV_DISTR *distr) {
  return -x[coord] * normal_pdf(x, distr);
}

// Installs the plain functions, not the logarithmic ones, so later attempts to set a log function
// on this object are refused. The caller frees the result.
MORV_DISTR *normal(int dim) {
  MORV_DISTR *d = morv_distr_cvec_new(dim);
  morv_distr_cvec_set_pdf(d, normal_pdf);
  morv_distr_cvec_set_dpdf(d, normal_dpdf);
  morv_distr_cvec_set_pdpdf(d, normal_pdpdf);
  return d;
}

unsigned flags(const MORV_DISTR *d) { return d->set; }

class Cvec : public WithReports {};

/* ---- constructor ---------------------------------------------------------------- */

TEST_F(Cvec, NewObjectHasDefaultsAndDimensionBelowOneFails) {
  // The dimension is checked before an object exists, so the report has "(null)" in place of a
  // name.
  EXPECT_EQ(morv_distr_cvec_new(0), nullptr);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "dimension < 1");
  EXPECT_EQ(rec.last().objid, "(null)");
  rec.clear();

  MORV_DISTR *d = morv_distr_cvec_new(3);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(morv_distr_is_cvec(d));
  EXPECT_EQ(morv_distr_get_dim(d), 3);
  EXPECT_STREQ(morv_distr_get_name(d), "unknown");
  const double *center = morv_distr_cvec_get_center(d);
  ASSERT_NE(center, nullptr);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(center[i], 0.0);
  // The origin is handed out as a fallback without being recorded as a center that was set; a mode
  // or mean set later can therefore still take its place.
  EXPECT_FALSE(flags(d) & MORV_DS_CENTER);
  EXPECT_EQ(rec.size(), 0u);
  EXPECT_EQ(morv_distr_cvec_get_mean(d), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_GET_FAILED, "mean"));
  // A number that is not known comes back as infinity, an array as null, each with a report.
  EXPECT_EQ(morv_distr_cvec_get_pdfvol(d), kInf);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_GET_FAILED, "volume"));
  EXPECT_EQ(morv_distr_cvec_get_mode(d), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_GET_FAILED, "mode"));
  morv_distr_free(d);
}

TEST_F(Cvec, CallsOnNullOrOtherKindReport) {
  MORV_DISTR *cont = morv_distr_cont_new();
  const double x[2] = {0.0, 0.0};
  EXPECT_EQ(morv_distr_cvec_eval_pdf(x, nullptr), kInf);
  // The two kinds of misuse are graded differently: a null object is an error, an object of
  // another kind a warning.
  EXPECT_EQ(rec.last().type, "error");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_cvec_eval_pdf(x, cont), kInf);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(morv_distr_cvec_set_mean(cont, x), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(morv_distr_cvec_set_covar(nullptr, x), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_cvec_is_indomain(x, cont), 0);
  EXPECT_EQ(morv_distr_cvec_get_center(cont), nullptr);
  EXPECT_EQ(morv_distr_cvec_get_marginal(nullptr, 1), nullptr);
  // Normally this call takes over its marginals. With a null object it does not, and cont is still
  // used and freed below.
  EXPECT_EQ(morv_distr_cvec_set_marginal_list(nullptr, cont), MORV_ERR_NULL_POINTER);
  MORV_DISTR *clone = morv_distr_clone(cont);
  EXPECT_TRUE(morv_distr_is_cont(clone));
  morv_distr_free(clone);
  morv_distr_free(cont);
}

/* ---- functions ----------------------------------------------------------------------- */

TEST_F(Cvec, FunctionSettersRefuseOverwriting) {
  struct Case {
    const char *reason;
    // Each lambda captures nothing and so converts to a plain function pointer. This lets setters
    // with different argument types share one table.
    int (*set)(MORV_DISTR *);
  };
  // each refused on an object that already has the named function
  const Case cases[] = {
      {"Overwriting of PDF not allowed",
       [](MORV_DISTR *d) { return morv_distr_cvec_set_pdf(d, normal_pdf); }},
      {"Overwriting of dPDF not allowed",
       [](MORV_DISTR *d) { return morv_distr_cvec_set_dpdf(d, normal_dpdf); }},
      {"Overwriting of pdPDF not allowed",
       [](MORV_DISTR *d) { return morv_distr_cvec_set_pdpdf(d, normal_pdpdf); }},
      {"Overwriting of logPDF not allowed",
       [](MORV_DISTR *d) { return morv_distr_cvec_set_logpdf(d, normal_logpdf); }},
      {"Overwriting of dlogPDF not allowed",
       [](MORV_DISTR *d) { return morv_distr_cvec_set_dlogpdf(d, normal_dlogpdf); }},
      {"Overwriting of pdlogPDF not allowed",
       [](MORV_DISTR *d) { return morv_distr_cvec_set_pdlogpdf(d, normal_pdlogpdf); }},
  };
  // Both directions are covered: plain functions block the log setters, and log functions block
  // the plain ones because they install them. All six setters are therefore refused in both
  // rounds.
  for (bool log_scale : {false, true}) {
    MORV_DISTR *d = morv_distr_cvec_new(2);
    if (log_scale) {
      EXPECT_EQ(morv_distr_cvec_set_logpdf(d, normal_logpdf), MORV_OK);
      EXPECT_EQ(morv_distr_cvec_set_dlogpdf(d, normal_dlogpdf), MORV_OK);
      EXPECT_EQ(morv_distr_cvec_set_pdlogpdf(d, normal_pdlogpdf), MORV_OK);
    } else {
      EXPECT_EQ(morv_distr_cvec_set_pdf(d, normal_pdf), MORV_OK);
      EXPECT_EQ(morv_distr_cvec_set_dpdf(d, normal_dpdf), MORV_OK);
      EXPECT_EQ(morv_distr_cvec_set_pdpdf(d, normal_pdpdf), MORV_OK);
    }
    for (const Case &c : cases) {
      // Cleared for each setter, so that the count of one belongs to this call.
      rec.clear();
      EXPECT_EQ(c.set(d), MORV_ERR_DISTR_SET_FAILED) << c.reason;
      ASSERT_EQ(rec.size(), 1u);
      EXPECT_EQ(rec.last().reason, c.reason);
      EXPECT_EQ(rec.last().type, "warning");
    }
    morv_distr_free(d);
  }
  rec.clear();
  MORV_DISTR *d = morv_distr_cvec_new(2);
  // A null mode means the origin. It is set here just to have a derived flag that can be lost.
  morv_distr_cvec_set_mode(d, nullptr);
  // The null function is refused before anything is changed, so the mode flag survives this call
  // and falls with the next, successful one.
  EXPECT_EQ(morv_distr_cvec_set_pdf(d, nullptr), MORV_ERR_NULL_POINTER);
  EXPECT_TRUE(flags(d) & MORV_DS_MODE);
  EXPECT_EQ(morv_distr_cvec_set_pdf(d, normal_pdf), MORV_OK);
  EXPECT_FALSE(flags(d) & MORV_DS_MODE); // a new function clears the derived part
  morv_distr_free(d);
}

TEST_F(Cvec, LogFunctionsInstallThePlainOnes) {
  MORV_DISTR *d = morv_distr_cvec_new(3);
  morv_distr_cvec_set_logpdf(d, normal_logpdf);
  morv_distr_cvec_set_dlogpdf(d, normal_dlogpdf);
  morv_distr_cvec_set_pdlogpdf(d, normal_pdlogpdf);
  const double x[3] = {0.5, -1.0, 2.0};
  // The squares 0.25, 1 and 4 add up to 5.25, so the log-density is -2.625.
  const double f = std::exp(-0.5 * (0.25 + 1.0 + 4.0));
  EXPECT_DOUBLE_EQ(morv_distr_cvec_eval_pdf(x, d), f);
  EXPECT_DOUBLE_EQ(morv_distr_cvec_eval_logpdf(x, d), -2.625);
  double grad[3];
  EXPECT_EQ(morv_distr_cvec_eval_dpdf(grad, x, d), MORV_OK);
  for (int i = 0; i < 3; ++i)
    EXPECT_DOUBLE_EQ(grad[i], -x[i] * f);
  EXPECT_EQ(morv_distr_cvec_eval_dlogpdf(grad, x, d), MORV_OK);
  EXPECT_EQ(grad[2], -2.0);
  // Coordinate 1 of x is -1, so the factor -x[1] is 1 and the partial derivative equals the
  // density itself.
  EXPECT_DOUBLE_EQ(morv_distr_cvec_eval_pdpdf(x, 1, d), f);
  EXPECT_EQ(morv_distr_cvec_eval_pdlogpdf(x, 2, d), -2.0);
  // The density is a wrapper made by the library, so its address is not compared; the log-density
  // is the caller's own function.
  EXPECT_NE(morv_distr_cvec_get_pdf(d), nullptr);
  EXPECT_EQ(morv_distr_cvec_get_logpdf(d), normal_logpdf);
  EXPECT_EQ(rec.size(), 0u);

  // a coordinate outside 0 .. d-1, through the call and through the wrapper
  for (int coord : {-1, 3}) {
    rec.clear();
    EXPECT_EQ(morv_distr_cvec_eval_pdpdf(x, coord, d), kInf);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_PARAM_DOMAIN, "invalid coordinate"));
    rec.clear();
    // Calls the installed function directly, past the evaluation routine, to show that the wrapper
    // does its own range check.
    EXPECT_EQ(morv_distr_cvec_get_pdpdf(d)(x, coord, d), kInf);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_PARAM_DOMAIN, "invalid coordinate"));
  }
  morv_distr_free(d);

  // functions not set
  rec.clear();
  d = morv_distr_cvec_new(3);
  // The name set here must turn up in the reports, which tells the user which object lacks a
  // function.
  morv_distr_set_name(d, "mine");
  EXPECT_EQ(morv_distr_cvec_eval_pdf(x, d), kInf);
  EXPECT_EQ(morv_distr_cvec_eval_dpdf(grad, x, d), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_EQ(morv_distr_cvec_eval_pdlogpdf(x, 0, d), kInf);
  ASSERT_EQ(rec.size(), 3u);
  for (const auto &r : rec.reports()) {
    EXPECT_EQ(r.objid, "mine");
    EXPECT_EQ(r.code, MORV_ERR_DISTR_DATA_MISSING);
    EXPECT_EQ(r.reason, "");
  }
  morv_distr_free(d);
}

TEST_F(Cvec, ExpOfLogDensityNotFiniteFailsTheDerivatives) {
  MORV_DISTR *d = morv_distr_cvec_new(2);
  // exp(1000) overflows to infinity, as doubles end near exp(709.8). Multiplying that by the
  // log-derivative gives no usable value, so the derivatives have to fail.
  morv_distr_cvec_set_logpdf(d, [](const double *, const MORV_DISTR *) { return 1000.0; });
  morv_distr_cvec_set_dlogpdf(d, normal_dlogpdf);
  morv_distr_cvec_set_pdlogpdf(d, normal_pdlogpdf);
  const double x[2] = {1.0, 1.0};
  double grad[2];
  EXPECT_EQ(morv_distr_cvec_eval_dpdf(grad, x, d), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_EQ(morv_distr_cvec_eval_pdpdf(x, 0, d), kInf);
  morv_distr_free(d);
}

/* ---- domain ----------------------------------------------------------------------------- */

TEST_F(Cvec, DensityIsNeverCalledOutsideTheRectangle) {
  MORV_DISTR *d = normal(2);
  morv_distr_cvec_set_logpdf(d, normal_logpdf); // refused: a density is set
  // Drops the report of the refused setter above, so that the check for an empty record at the end
  // covers the grid alone.
  rec.clear();
  const double lower[2] = {0.0, 0.0}, upper[2] = {1.0, 1.0};
  ASSERT_EQ(morv_distr_cvec_set_domain_rect(d, lower, upper), MORV_OK);
  EXPECT_TRUE(flags(d) & MORV_DS_DOMAIN);
  EXPECT_TRUE(flags(d) & MORV_DS_DOMAINBOUNDED);
  EXPECT_EQ(_morv_distr_cvec_domain_is_bounded(d), 1);

  // a grid over [-1, 2]^2 in steps of 1/4: boundary points are inside
  long inside = 0;
  // The counter is global and already advanced by earlier tests, so only the difference counts.
  const long before = n_calls;
  for (int i = -4; i <= 8; ++i)
    for (int j = -4; j <= 8; ++j) {
      // Quarters are exact in binary, so points such as 0 and 1 lie precisely on the boundary. Of
      // the 169 grid points, 5 * 5 = 25 are inside.
      const double x[2] = {i / 4.0, j / 4.0};
      const bool in = i >= 0 && i <= 4 && j >= 0 && j <= 4;
      inside += in;
      EXPECT_EQ(morv_distr_cvec_is_indomain(x, d), in ? 1 : 0);
      const double f = morv_distr_cvec_eval_pdf(x, d);
      if (in)
        EXPECT_GT(f, 0.0);
      else
        EXPECT_EQ(f, 0.0);
      // The value 7 would survive if the routine returned MORV_OK without writing the gradient.
      double grad[2] = {7.0, 7.0};
      EXPECT_EQ(morv_distr_cvec_eval_dpdf(grad, x, d), MORV_OK);
      if (!in) {
        EXPECT_EQ(grad[0], 0.0);
        EXPECT_EQ(grad[1], 0.0);
        EXPECT_EQ(morv_distr_cvec_eval_pdpdf(x, 1, d), 0.0);
      } else {
        // Evaluated for the call count alone; the value is not checked here.
        morv_distr_cvec_eval_pdpdf(x, 1, d);
      }
    }
  // three calls (density, gradient, partial derivative) per inside point
  EXPECT_EQ(n_calls - before, 3 * inside);
  EXPECT_EQ(rec.size(), 0u);
  morv_distr_free(d);

  d = morv_distr_cvec_new(2);
  morv_distr_cvec_set_logpdf(d, normal_logpdf);
  morv_distr_cvec_set_domain_rect(d, lower, upper);
  const double out[2] = {2.0, 0.5};
  const long calls = n_calls;
  // Outside the rectangle the log-density is minus infinity, the logarithm of the density 0 on the
  // next line. Neither may reach the caller's function.
  EXPECT_EQ(morv_distr_cvec_eval_logpdf(out, d), -kInf);
  EXPECT_EQ(morv_distr_cvec_eval_pdf(out, d), 0.0);
  EXPECT_EQ(n_calls, calls);
  morv_distr_free(d);
}

// The bounds must differ by more than rounding, measured relative to their size: 1 and 1 + 1e-8
// count as equal, 1 and 1 + 1e-7 do not, while -1e-300 and 1e-300 are accepted. Negative pairs are
// listed beside positive ones because a relative test that forgets the sign would turn them round.
TEST_F(Cvec, RectangleNeedsLowerClearlyBelowUpperForEitherSign) {
  struct Case {
    double lower, upper;
    bool ok;
  };
  const Case cases[] = {
      {0.0, 1.0, true},           {-2.0, -1.0, true},         {-1.0, -1.0, false},
      {1.0, 1.0, false},          {0.0, 0.0, false},          {1.0, 1.00000001, false},
      {-1.00000001, -1.0, false}, {-1.0, -0.99999999, false}, {-0.99999999, -1.0, false},
      {-1.0, -0.9999999, true},   {1.0, 1.0000001, true},     {-1e-300, 1e-300, true},
      {-kInf, kInf, true},        {-kInf, -5.0, true},        {5.0, kInf, true},
      {kInf, kInf, false},        {-kInf, -kInf, false},      {kNaN, 1.0, false},
      {0.0, kNaN, false},         {2.0, 1.0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.lower) + " " + std::to_string(c.upper));
    MORV_DISTR *d = normal(2);
    // A valid rectangle and a mode are in place first, so that a refused call can be seen to have
    // changed neither.
    const double lower0[2] = {-3.0, -3.0}, upper0[2] = {3.0, 3.0};
    ASSERT_EQ(morv_distr_cvec_set_domain_rect(d, lower0, upper0), MORV_OK);
    morv_distr_cvec_set_mode(d, nullptr);
    rec.clear();
    // the case in the second coordinate
    const double lower[2] = {0.0, c.lower}, upper[2] = {1.0, c.upper};
    const int rc = morv_distr_cvec_set_domain_rect(d, lower, upper);
    // The first coordinate 2 lies in [-3, 3] but not in [0, 1], so this point tells which
    // rectangle is in force whatever the bounds of the case are.
    const double probe[2] = {2.0, 0.0}; // inside only the earlier rectangle
    if (c.ok) {
      EXPECT_EQ(rc, MORV_OK);
      EXPECT_EQ(rec.size(), 0u);
      EXPECT_EQ(morv_distr_cvec_is_indomain(probe, d), 0);
      // A new domain may cut off the old mode, so the derived flags are dropped on success.
      EXPECT_FALSE(flags(d) & MORV_DS_MODE);
      // The first coordinate is bounded, so the answer depends on the second: one infinite end
      // makes the whole domain unbounded.
      EXPECT_EQ(_morv_distr_cvec_domain_is_bounded(d),
                std::isfinite(c.lower) && std::isfinite(c.upper) ? 1 : 0);
    } else {
      EXPECT_EQ(rc, MORV_ERR_DISTR_SET_FAILED);
      ASSERT_EQ(rec.size(), 1u);
      EXPECT_EQ(rec.last().reason, "domain, left >= right");
      EXPECT_EQ(rec.last().type, "error");
      // nothing changed
      EXPECT_EQ(morv_distr_cvec_is_indomain(probe, d), 1);
      EXPECT_TRUE(flags(d) & MORV_DS_MODE);
    }
    morv_distr_free(d);
  }
  rec.clear();
  MORV_DISTR *d = normal(2);
  const double v[2] = {0.0, 0.0};
  EXPECT_EQ(morv_distr_cvec_set_domain_rect(d, nullptr, v), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(_morv_distr_cvec_domain_is_bounded(d), 0);
  EXPECT_EQ(morv_distr_cvec_is_indomain(v, d), 1); // no rectangle: everywhere
  morv_distr_free(d);
}

/* ---- matrices ---------------------------------------------------------------------------- */

// largest absolute entry of A B - C, for d x d matrices
double max_residual(int dim, const double *A, const double *B, const double *C, bool transpose_b) {
  double worst = 0.0;
  for (int i = 0; i < dim; ++i)
    for (int j = 0; j < dim; ++j) {
      double s = 0.0;
      for (int k = 0; k < dim; ++k)
        s += A[i * dim + k] * (transpose_b ? B[j * dim + k] : B[k * dim + j]);
      worst = std::max(worst, std::fabs(s - C[i * dim + j]));
    }
  return worst;
}

TEST_F(Cvec, CovarianceGivesCholeskyFactorAndInverse) {
  MORV_DISTR *d = morv_distr_cvec_new(2);
  const double S[4] = {4.0, 2.0, 2.0, 3.0};
  ASSERT_EQ(morv_distr_cvec_set_covar(d, S), MORV_OK);
  EXPECT_TRUE(flags(d) & MORV_DS_COVAR);
  EXPECT_TRUE(flags(d) & MORV_DS_CHOLESKY);
  // The factor is computed together with the covariance, the inverse on the first request. The
  // flag changes when the getter runs, as the later check shows.
  EXPECT_FALSE(flags(d) & MORV_DS_COVAR_INV);
  // Traced by hand: L[0] = sqrt(4) = 2, L[2] = 2 / 2 = 1, L[3] = sqrt(3 - 1 * 1) = sqrt(2).
  const double *L = morv_distr_cvec_get_cholesky(d);
  ASSERT_NE(L, nullptr);
  // closed form: (2, 0; 1, sqrt 2)
  EXPECT_DOUBLE_EQ(L[0], 2.0);
  EXPECT_EQ(L[1], 0.0);
  EXPECT_DOUBLE_EQ(L[2], 1.0);
  EXPECT_DOUBLE_EQ(L[3], std::sqrt(2.0));
  const double *inv = morv_distr_cvec_get_covar_inv(d);
  ASSERT_NE(inv, nullptr);
  // closed form: (3, -2; -2, 4) / 8
  const double expected[4] = {0.375, -0.25, -0.25, 0.5};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(inv[i], expected[i], 1e-15);
  EXPECT_TRUE(flags(d) & MORV_DS_COVAR_INV);
  EXPECT_EQ(morv_distr_cvec_get_covar(d)[1], 2.0);
  EXPECT_EQ(rec.size(), 0u);
  morv_distr_free(d);
}

TEST_F(Cvec, RandomPositiveDefiniteMatricesUpToDimensionTen) {
  // A fixed seed, so a failing matrix turns up again on the next run.
  std::mt19937_64 rng(2024);
  std::normal_distribution<double> z;
  for (int dim = 1; dim <= 10; ++dim) {
    SCOPED_TRACE(dim);
    // S = A A^T + I/2 with normal entries of A
    std::vector<double> A(dim * dim), S(dim * dim), I(dim * dim, 0.0);
    for (double &a : A)
      a = z(rng);
    for (int i = 0; i < dim; ++i) {
      I[i * dim + i] = 1.0;
      for (int j = 0; j <= i; ++j) {
        // A A^T alone has eigenvalues >= 0; one half on the diagonal lifts them to at least about
        // 0.5. The matrices are thus positive definite and not close to singular, whatever A is.
        double s = (i == j) ? 0.5 : 0.0;
        for (int k = 0; k < dim; ++k)
          s += A[i * dim + k] * A[j * dim + k];
        // Both halves get the same value, so the matrix is exactly symmetric and cannot be refused
        // for rounding.
        S[i * dim + j] = S[j * dim + i] = s;
      }
    }
    MORV_DISTR *d = morv_distr_cvec_new(dim);
    ASSERT_EQ(morv_distr_cvec_set_covar(d, S.data()), MORV_OK);
    const double *L = morv_distr_cvec_get_cholesky(d);
    // Rounding errors in L L^T grow with the size of the entries, so the bound is taken relative
    // to the largest one.
    double scale = 0.0;
    for (double s : S)
      scale = std::max(scale, std::fabs(s));
    EXPECT_LE(max_residual(dim, L, L, S.data(), true), 1e-13 * scale);
    // The upper triangle has to hold true zeros, not leftovers of the factorisation, hence the
    // exact comparison.
    for (int i = 0; i < dim; ++i)
      for (int j = i + 1; j < dim; ++j)
        EXPECT_EQ(L[i * dim + j], 0.0);
    const double *inv = morv_distr_cvec_get_covar_inv(d);
    ASSERT_NE(inv, nullptr);
    EXPECT_LE(max_residual(dim, inv, S.data(), I.data(), false), 1e-13);
    morv_distr_free(d);
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Cvec, BadCovarianceIsRefusedAndLeavesFlagsCleared) {
  struct Case {
    double m[4];
    const char *reason;
  };
  // The cases follow the order of the checks: variances, symmetry, definiteness. In the last group
  // the determinants are 1 - 4 = -3 and 1 - 1 = 0, so a singular matrix is refused too. NaN off
  // the diagonal is reported as not positive definite.
  const Case cases[] = {
      {{0.0, 0.0, 0.0, 1.0}, "variance <= 0"},
      {{1.0, 0.0, 0.0, -2.0}, "variance <= 0"},
      {{kNaN, 0.0, 0.0, 1.0}, "variance <= 0"},
      {{1.0, 2.0, 2.0000001, 1.0}, "covariance matrix not symmetric"},
      {{1.0, 2.0, 2.0, 1.0}, "covariance matrix not positive definite"},
      {{1.0, 1.0, 1.0, 1.0}, "covariance matrix not positive definite"},
      {{1.0, kNaN, kNaN, 1.0}, "covariance matrix not positive definite"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reason);
    MORV_DISTR *d = morv_distr_cvec_new(2);
    // Starts from a valid identity with its inverse computed, so there are flags that the refused
    // call has to clear.
    ASSERT_EQ(morv_distr_cvec_set_covar(d, nullptr), MORV_OK);
    ASSERT_NE(morv_distr_cvec_get_covar_inv(d), nullptr);
    rec.clear();
    EXPECT_EQ(morv_distr_cvec_set_covar(d, c.m), MORV_ERR_DISTR_PARAM_DOMAIN);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_PARAM_DOMAIN);
    EXPECT_EQ(rec.last().reason, c.reason);
    // Unlike a refused rectangle, a refused matrix does not bring back the former one: the object
    // then has no covariance at all.
    EXPECT_EQ(flags(d) &
                  (MORV_DS_COVAR | MORV_DS_CHOLESKY | MORV_DS_COVAR_INV | MORV_DS_COVAR_IDENT),
              0u);
    rec.clear();
    EXPECT_EQ(morv_distr_cvec_get_covar(d), nullptr);
    EXPECT_EQ(morv_distr_cvec_get_cholesky(d), nullptr);
    // The inverse cannot be derived without a covariance, so this getter fails instead of
    // returning the inverse stored earlier.
    EXPECT_EQ(morv_distr_cvec_get_covar_inv(d), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_GET_FAILED, "covariance matrix not known"));
    morv_distr_free(d);
  }
}

TEST_F(Cvec, NullCovarianceIsTheIdentity) {
  MORV_DISTR *d = morv_distr_cvec_new(3);
  ASSERT_EQ(morv_distr_cvec_set_covar(d, nullptr), MORV_OK);
  EXPECT_TRUE(flags(d) & MORV_DS_COVAR_IDENT);
  const double *S = morv_distr_cvec_get_covar(d);
  const double *L = morv_distr_cvec_get_cholesky(d);
  for (int i = 0; i < 9; ++i) {
    // In a 3 x 3 matrix stored by rows the diagonal is at 0, 4 and 8, the multiples of 4.
    EXPECT_EQ(S[i], i % 4 == 0 ? 1.0 : 0.0);
    EXPECT_EQ(L[i], i % 4 == 0 ? 1.0 : 0.0);
  }
  const double M[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
  ASSERT_EQ(morv_distr_cvec_set_covar(d, M), MORV_OK);
  // The identity flag must not outlive the identity. A method relying on it would otherwise skip
  // the factor, here sqrt(2) on the diagonal.
  EXPECT_FALSE(flags(d) & MORV_DS_COVAR_IDENT);
  EXPECT_DOUBLE_EQ(morv_distr_cvec_get_cholesky(d)[4], std::sqrt(2.0));
  morv_distr_free(d);
}

TEST_F(Cvec, InverseCovarianceSetter) {
  MORV_DISTR *d = morv_distr_cvec_new(2);
  // Its last diagonal entry is 0, which already violates the bound; the matrix is otherwise
  // symmetric.
  const double bad_diag[4] = {1.0, 0.0, 0.0, 0.0};
  const double asym[4] = {1.0, 0.5, 0.6, 1.0};
  EXPECT_EQ(morv_distr_cvec_set_covar_inv(d, bad_diag), MORV_ERR_DISTR_PARAM_DOMAIN);
  EXPECT_EQ(rec.last().reason, "diagonals <= 0");
  EXPECT_EQ(morv_distr_cvec_set_covar_inv(d, asym), MORV_ERR_DISTR_PARAM_DOMAIN);
  EXPECT_EQ(rec.last().reason, "inverse of covariance matrix not symmetric");
  // Neither refused matrix leaves the object claiming a known inverse.
  EXPECT_FALSE(flags(d) & MORV_DS_COVAR_INV);
  const double good[4] = {2.0, 0.5, 0.5, 1.0};
  EXPECT_EQ(morv_distr_cvec_set_covar_inv(d, good), MORV_OK);
  EXPECT_TRUE(flags(d) & MORV_DS_COVAR_INV);
  EXPECT_EQ(morv_distr_cvec_set_covar_inv(d, nullptr), MORV_OK);
  // Reads the stored array directly and not through the getter, which could compute an inverse by
  // itself. Entry 1 is off the diagonal, entry 3 on it.
  EXPECT_EQ(d->data.cvec.covar_inv[1], 0.0);
  EXPECT_EQ(d->data.cvec.covar_inv[3], 1.0);
  morv_distr_free(d);
}

TEST_F(Cvec, RankCorrelation) {
  struct Case {
    double m[4];
    const char *reason;
  };
  // The diagonal must be 1 almost to the last digit, as an excess of 1e-14 is refused. In the last
  // case the determinant is 1 - 2.25 = -1.25. The reasons are compared literally, so they have to
  // keep the library's spelling.
  const Case cases[] = {
      {{1.0, 0.5, 0.5, 1.0 + 1e-14}, "diagonals != 1"},
      {{2.0, 0.5, 0.5, 1.0}, "diagonals != 1"},
      {{1.0, 0.5, 0.4, 1.0}, "rank-correlation matrix not symmetric"},
      {{1.0, 1.5, 1.5, 1.0}, "rankcorriance matrix not positive definite"},
  };
  MORV_DISTR *d = morv_distr_cvec_new(2);
  for (const Case &c : cases) {
    // A valid matrix goes in before each case, so the flag check shows that the refusal cleared
    // it.
    ASSERT_EQ(morv_distr_cvec_set_rankcorr(d, nullptr), MORV_OK);
    rec.clear();
    EXPECT_EQ(morv_distr_cvec_set_rankcorr(d, c.m), MORV_ERR_DISTR_PARAM_DOMAIN);
    EXPECT_EQ(rec.last().reason, c.reason);
    EXPECT_EQ(flags(d) & (MORV_DS_RANKCORR | MORV_DS_RK_CHOLESKY), 0u);
  }
  rec.clear();
  EXPECT_EQ(morv_distr_cvec_get_rankcorr(d), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_GET_FAILED, "rank-correlation matrix"));
  EXPECT_EQ(morv_distr_cvec_get_rk_cholesky(d), nullptr);
  // The two getters word their reasons differently, with and without the hyphen, and callers may
  // see either.
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_GET_FAILED, "rank correlation matrix"));
  const double R[4] = {1.0, 0.6, 0.6, 1.0};
  ASSERT_EQ(morv_distr_cvec_set_rankcorr(d, R), MORV_OK);
  // For a correlation of 0.6 the second row of the factor is 0.6 and sqrt(1 - 0.36) = 0.8.
  const double *L = morv_distr_cvec_get_rk_cholesky(d);
  EXPECT_EQ(L[0], 1.0);
  EXPECT_DOUBLE_EQ(L[2], 0.6);
  EXPECT_DOUBLE_EQ(L[3], 0.8);
  EXPECT_EQ(morv_distr_cvec_get_rankcorr(d)[1], 0.6);
  morv_distr_free(d);
}

/* ---- marginals ------------------------------------------------------------------------- */

MORV_DISTR *named_cont(const char *name) {
  MORV_DISTR *m = morv_distr_cont_new();
  morv_distr_set_name(m, name);
  return m;
}

TEST_F(Cvec, OneSharedMarginalIsClonedAndFreedOnce) {
  MORV_DISTR *d = morv_distr_cvec_new(4);
  MORV_DISTR *m = named_cont("shared");
  ASSERT_EQ(morv_distr_cvec_set_marginals(d, m), MORV_OK);
  EXPECT_TRUE(flags(d) & MORV_DS_MARGINAL);
  const MORV_DISTR *first = morv_distr_cvec_get_marginal(d, 1);
  EXPECT_NE(first, m); // a clone; the caller keeps its object
  // Positions run from 1 to the dimension, and all four lead to one shared clone, so the release
  // must free it once and not four times.
  EXPECT_EQ(morv_distr_cvec_get_marginal(d, 4), first);
  EXPECT_STREQ(morv_distr_get_name(first), "shared");
  // the clone shares one clone of the marginal too
  MORV_DISTR *clone = morv_distr_clone(d);
  const MORV_DISTR *cfirst = morv_distr_cvec_get_marginal(clone, 1);
  EXPECT_NE(cfirst, first);
  EXPECT_EQ(morv_distr_cvec_get_marginal(clone, 3), cfirst);
  // a marginal of the object itself may be set again
  ASSERT_EQ(morv_distr_cvec_set_marginals(d, const_cast<MORV_DISTR *>(first)), MORV_OK);
  EXPECT_STREQ(morv_distr_get_name(morv_distr_cvec_get_marginal(d, 2)), "shared");
  // split into separate objects
  EXPECT_EQ(_morv_distr_cvec_duplicate_firstmarginal(d), MORV_OK);
  EXPECT_NE(morv_distr_cvec_get_marginal(d, 1), morv_distr_cvec_get_marginal(d, 2));
  // The split works on a shared marginal. After the first call the entries are separate objects,
  // so a second call is refused and changes nothing.
  EXPECT_EQ(_morv_distr_cvec_duplicate_firstmarginal(d), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_DATA_MISSING, "marginals not equal"));
  morv_distr_free(clone);
  morv_distr_free(d);
  morv_distr_free(m);
}

TEST_F(Cvec, MarginalArrayAndFailures) {
  MORV_DISTR *d = morv_distr_cvec_new(2);
  EXPECT_EQ(morv_distr_cvec_get_marginal(d, 1), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_GET_FAILED, "marginals"));
  EXPECT_EQ(_morv_distr_cvec_duplicate_firstmarginal(d), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_DATA_MISSING, "marginals"));
  MORV_DISTR *a = named_cont("a"), *b = named_cont("b");
  MORV_DISTR *discr = morv_distr_discr_new();
  // Both bad arrays start with a valid entry, so the setter has to look at every element before it
  // accepts the array.
  MORV_DISTR *good[2] = {a, b}, *with_null[2] = {a, nullptr}, *with_discr[2] = {a, discr};
  rec.clear();
  EXPECT_EQ(morv_distr_cvec_set_marginal_array(d, with_null), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_cvec_set_marginal_array(d, nullptr), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_cvec_set_marginal_array(d, with_discr), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(morv_distr_cvec_set_marginals(d, discr), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(morv_distr_cvec_set_marginals(d, nullptr), MORV_ERR_NULL_POINTER);
  // After five refused calls there is still no marginal flag, not even a partial set from the
  // arrays with one good entry.
  EXPECT_FALSE(flags(d) & MORV_DS_MARGINAL);
  ASSERT_EQ(morv_distr_cvec_set_marginal_array(d, good), MORV_OK);
  EXPECT_STREQ(morv_distr_get_name(morv_distr_cvec_get_marginal(d, 1)), "a");
  EXPECT_STREQ(morv_distr_get_name(morv_distr_cvec_get_marginal(d, 2)), "b");
  rec.clear();
  // Counting starts at 1, so 0 is just as invalid as 3 for two dimensions.
  for (int n : {0, 3}) {
    EXPECT_EQ(morv_distr_cvec_get_marginal(d, n), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_GET_FAILED, "n not in 1 .. dim"));
  }
  MORV_DISTR *clone = morv_distr_clone(d);
  EXPECT_STREQ(morv_distr_get_name(morv_distr_cvec_get_marginal(clone, 2)), "b");
  EXPECT_NE(morv_distr_cvec_get_marginal(clone, 1), morv_distr_cvec_get_marginal(clone, 2));
  morv_distr_free(clone);
  morv_distr_free(d);
  // The array setter cloned its arguments, so the originals still belong to the test.
  for (MORV_DISTR *x : {a, b, discr})
    morv_distr_free(x);
}

TEST_F(Cvec, MarginalListTakesOwnershipOfEachDistinctArgumentOnce) {
  MORV_DISTR *d = morv_distr_cvec_new(3);
  // one object given three times: destroyed once (the sanitizer build sees
  // a second free), and every entry gets its own clone
  MORV_DISTR *m = named_cont("m");
  // The call destroys m, so it is not freed here and must not be used again. To free it just once,
  // the setter has to recognise repeated pointers.
  ASSERT_EQ(morv_distr_cvec_set_marginal_list(d, m, m, m), MORV_OK);
  const MORV_DISTR *e1 = morv_distr_cvec_get_marginal(d, 1);
  EXPECT_STREQ(morv_distr_get_name(e1), "m");
  EXPECT_NE(morv_distr_cvec_get_marginal(d, 2), e1);
  EXPECT_NE(morv_distr_cvec_get_marginal(d, 3), e1);
  // Objects made inside the argument list need no variables, because the call takes them over.
  ASSERT_EQ(morv_distr_cvec_set_marginal_list(d, named_cont("x"), named_cont("y"), named_cont("z")),
            MORV_OK);
  EXPECT_STREQ(morv_distr_get_name(morv_distr_cvec_get_marginal(d, 3)), "z");
  EXPECT_EQ(rec.size(), 0u);

  // failures keep the old marginals and still consume the arguments
  EXPECT_EQ(morv_distr_cvec_set_marginal_list(d, named_cont("p"), nullptr, named_cont("q")),
            MORV_ERR_DISTR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_SET_FAILED, "marginals == NULL"));
  rec.clear();
  MORV_DISTR *discr = morv_distr_discr_new();
  // discr appears twice and is consumed once. The marginals "x", "y" and "z" of the successful
  // call remain in place.
  EXPECT_EQ(morv_distr_cvec_set_marginal_list(d, named_cont("p"), discr, discr),
            MORV_ERR_DISTR_INVALID);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  EXPECT_STREQ(morv_distr_get_name(morv_distr_cvec_get_marginal(d, 1)), "x");
  morv_distr_free(d);
}

/* ---- parameters, mode, center, volume --------------------------------------------------- */

TEST_F(Cvec, ParametersAndParameterVectors) {
  MORV_DISTR *d = morv_distr_cvec_new(2);
  const double p[3] = {1.0, 2.0, 3.0};
  const double *got = nullptr;
  morv_distr_cvec_set_mode(d, nullptr);
  ASSERT_EQ(morv_distr_cvec_set_pdfparams(d, p, 3), MORV_OK);
  // New parameters change the density, so a mode set earlier no longer counts as known.
  EXPECT_FALSE(flags(d) & MORV_DS_MODE);
  EXPECT_EQ(morv_distr_cvec_get_pdfparams(d, &got), 3);
  EXPECT_EQ(got[2], 3.0);
  // The count may run from 0 to 5; one value on either side of the range is tried.
  for (int n : {-1, 6}) {
    rec.clear();
    EXPECT_EQ(morv_distr_cvec_set_pdfparams(d, p, n), MORV_ERR_DISTR_NUM_PARAMS);
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_NUM_PARAMS);
  }
  EXPECT_EQ(morv_distr_cvec_set_pdfparams(d, nullptr, 1), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().objid, "(null)");
  // The refused calls left the three parameters stored before.
  EXPECT_EQ(morv_distr_cvec_get_pdfparams(d, &got), 3);

  const double v[4] = {4.0, 5.0, 6.0, 7.0};
  // 4 is the last valid position for a parameter vector, 5 the first invalid one.
  ASSERT_EQ(morv_distr_cvec_set_pdfparams_vec(d, 4, v, 4), MORV_OK);
  EXPECT_EQ(morv_distr_cvec_get_pdfparams_vec(d, 4, &got), 4);
  EXPECT_EQ(got[3], 7.0);
  rec.clear();
  EXPECT_EQ(morv_distr_cvec_set_pdfparams_vec(d, 5, v, 4), MORV_ERR_DISTR_NUM_PARAMS);
  EXPECT_EQ(rec.last().reason, "");
  EXPECT_EQ(morv_distr_cvec_get_pdfparams_vec(d, -1, &got), 0);
  EXPECT_EQ(got, nullptr);
  // Taken while the vector is present. Removing it from the source afterwards must leave the
  // clone's copy of four values intact.
  MORV_DISTR *clone = morv_distr_clone(d);
  ASSERT_EQ(morv_distr_cvec_set_pdfparams_vec(d, 4, nullptr, 0), MORV_OK);
  EXPECT_EQ(morv_distr_cvec_get_pdfparams_vec(d, 4, &got), 0);
  EXPECT_EQ(morv_distr_cvec_get_pdfparams_vec(clone, 4, &got), 4);
  EXPECT_EQ(got[0], 4.0);
  morv_distr_free(clone);
  morv_distr_free(d);
}

TEST_F(Cvec, CenterFallsBackToModeThenMeanThenOrigin) {
  MORV_DISTR *d = morv_distr_cvec_new(2);
  const double mean[2] = {1.0, 2.0}, mode[2] = {3.0, 4.0}, center[2] = {5.0, 6.0};
  // The values are set from the weakest source to the strongest, and each has its own second
  // entry: 2 for the mean, 4 for the mode, 6 for the center. The number returned thus names its
  // source.
  morv_distr_cvec_set_mean(d, mean);
  EXPECT_EQ(morv_distr_cvec_get_center(d)[1], 2.0);
  morv_distr_cvec_set_mode(d, mode);
  EXPECT_EQ(morv_distr_cvec_get_center(d)[1], 4.0);
  EXPECT_EQ(morv_distr_cvec_get_mode(d)[0], 3.0);
  morv_distr_cvec_set_center(d, center);
  EXPECT_EQ(morv_distr_cvec_get_center(d)[1], 6.0);
  // The fallback only picks a source; the mean itself is not overwritten by mode or center.
  EXPECT_EQ(morv_distr_cvec_get_mean(d)[0], 1.0);
  // As with the mode, null stands for the origin.
  morv_distr_cvec_set_mean(d, nullptr);
  EXPECT_EQ(morv_distr_cvec_get_mean(d)[0], 0.0);
  EXPECT_EQ(rec.size(), 0u);
  morv_distr_free(d);
}

// Writes the volume and leaves the flag to the caller, which raises it after checking the value.
int volume_two(MORV_DISTR *d) {
  d->data.cvec.volume = 2.0;
  return MORV_OK;
}
// Returns MORV_OK with a negative volume, so the caller cannot rely on the return code alone.
int volume_fails(MORV_DISTR *d) {
  d->data.cvec.volume = -3.0;
  return MORV_OK;
}
// Goes through the public setter, which stores the vector and raises the mode flag in one step.
int mode_origin(MORV_DISTR *d) { return morv_distr_cvec_set_mode(d, nullptr); }

TEST_F(Cvec, VolumeAndModeUpdates) {
  MORV_DISTR *d = morv_distr_cvec_new(2);
  EXPECT_EQ(morv_distr_cvec_set_pdfvol(d, 0.0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "PDF volume <= 0");
  // Without an update routine there is nothing to compute the volume from; the mode on the next
  // line fails for the same reason.
  EXPECT_EQ(morv_distr_cvec_upd_pdfvol(d), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_EQ(morv_distr_cvec_upd_mode(d), MORV_ERR_DISTR_DATA_MISSING);
  ASSERT_EQ(morv_distr_cvec_set_pdfvol(d, 5.0), MORV_OK);
  EXPECT_EQ(morv_distr_cvec_get_pdfvol(d), 5.0);
  rec.clear();

  d->data.cvec.upd_volume = volume_fails;
  d->data.cvec.upd_mode = mode_origin;
  // The volume 5 set above would be returned as it is. Clearing its flag makes the getter run the
  // update routine.
  d->set &= ~MORV_DS_PDFVOLUME;
  // A rejected update puts the volume back to 1 and reports it. The getter returns that 1, not
  // infinity as it does without a routine, and the flag stays off, so the next request tries
  // again.
  EXPECT_EQ(morv_distr_cvec_get_pdfvol(d), 1.0);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_SET_FAILED, "upd volume <= 0"));
  EXPECT_FALSE(flags(d) & MORV_DS_PDFVOLUME);
  d->data.cvec.upd_volume = volume_two;
  EXPECT_EQ(morv_distr_cvec_get_pdfvol(d), 2.0);
  EXPECT_TRUE(flags(d) & MORV_DS_PDFVOLUME);
  // No mode is set, so the getter runs mode_origin and returns the stored vector.
  const double *mode = morv_distr_cvec_get_mode(d);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode[1], 0.0);
  morv_distr_free(d);
}

TEST_F(Cvec, CloneIsDeep) {
  MORV_DISTR *d = normal(2);
  morv_distr_set_name(d, "deep");
  const double lower[2] = {-1.0, -2.0}, upper[2] = {1.0, 2.0};
  const double S[4] = {4.0, 2.0, 2.0, 3.0}, R[4] = {1.0, 0.5, 0.5, 1.0}, v[2] = {0.5, 0.25};
  morv_distr_cvec_set_domain_rect(d, lower, upper);
  morv_distr_cvec_set_covar(d, S);
  // Called for its effect: the inverse is computed on request, and without this line the clone
  // would have none to copy.
  morv_distr_cvec_get_covar_inv(d);
  morv_distr_cvec_set_rankcorr(d, R);
  morv_distr_cvec_set_mean(d, v);
  morv_distr_cvec_set_mode(d, v);
  morv_distr_cvec_set_center(d, v);
  MORV_DISTR *c = morv_distr_clone(d);
  ASSERT_NE(c, nullptr);
  const auto &a = d->data.cvec, &b = c->data.cvec;
  // The three lists run in parallel, so pa, pb and len must keep the same order and length. The
  // rectangle has 4 numbers, a lower and an upper bound for each of 2 coordinates.
  const double *pa[] = {a.domainrect, a.mean,        a.covar, a.cholesky, a.covar_inv,
                        a.rankcorr,   a.rk_cholesky, a.mode,  a.center};
  const double *pb[] = {b.domainrect, b.mean,        b.covar, b.cholesky, b.covar_inv,
                        b.rankcorr,   b.rk_cholesky, b.mode,  b.center};
  const int len[] = {4, 2, 4, 4, 4, 4, 4, 2, 2};
  for (int k = 0; k < 9; ++k) {
    ASSERT_NE(pb[k], nullptr);
    // Equal contents at different addresses: a shared array would be freed twice, or be gone once
    // the source is released.
    EXPECT_NE(pb[k], pa[k]);
    for (int i = 0; i < len[k]; ++i)
      EXPECT_EQ(pb[k][i], pa[k][i]);
  }
  EXPECT_EQ(flags(c), flags(d));
  morv_distr_free(d); // the clone lives on by itself
  EXPECT_STREQ(morv_distr_get_name(c), "deep");
  const double out[2] = {1.5, 0.0};
  // 1.5 lies beyond the upper bound 1, so the zero shows that the clone's own rectangle is in use
  // after the source was freed.
  EXPECT_EQ(morv_distr_cvec_eval_pdf(out, c), 0.0);
  EXPECT_DOUBLE_EQ(morv_distr_cvec_get_covar_inv(c)[0], 0.375);
  morv_distr_free(c);
  EXPECT_EQ(rec.size(), 0u);
}

} // namespace
