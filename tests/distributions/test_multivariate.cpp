// The multivariate standard families (multinormal, multicauchy, multistudent,
// multiexponential), the copula and the correlation matrix distribution:
// log-densities and gradients against closed forms computed here (with an
// inverse and a determinant of our own), finite differences, the univariate
// families in dimension 1, and numeric integration.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "distr/distr_int.h"
#include "support/morvel_test.h"

namespace {

using morvtest::ReportRecorder;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

using distr_ptr = std::unique_ptr<MORV_DISTR, void (*)(MORV_DISTR *)>;
// Takes ownership of d. A constructor that failed gives an empty pointer, whose deleter is not
// run, so tests can wrap first and check afterwards.
distr_ptr own(MORV_DISTR *d) { return distr_ptr(d, morv_distr_free); }

using morvtest::inverse;

const std::vector<double> kMean3 = {1.0, -2.0, 0.5};
// Row by row, symmetric and positive definite: the leading minors are 4, 8 and 15.12. No
// off-diagonal entry is 0, so each coordinate of the gradient depends on all three of y.
const std::vector<double> kCovar3 = {4.0, 2.0, 0.6, 2.0, 3.0, 0.5, 0.6, 0.5, 2.0};

// Determinant of kCovar3, 15.12, taken from the third argument of inverse(); the inverse itself is
// dropped.
double det3() {
  double det;
  inverse(kCovar3, 3, &det);
  return det;
}

// One elliptical family: constructor, and its log-density and gradient
// factor as functions of q (closed forms).
struct Elliptical {
  const char *name;
  // Arguments are dimension, mean and covariance matrix. Tests pass null for either of the last
  // two to get the centre 0 and the identity matrix.
  std::function<MORV_DISTR *(int, const double *, const double *)> make;
  // log-density from q, dim and log det Sigma
  std::function<double(double q, int dim, double logdet)> logpdf;
  // d logpdf / d q
  std::function<double(double q, int dim)> dq;
};

const double kNu = 4.5;
// The order matters: two tests walk this list beside an array of their own (identifiers,
// univariate families) and match entries by position.
std::vector<Elliptical> families() {
  return {
      {"multinormal", morv_distr_multinormal,
       [](double q, int d, double ld) { return -0.5 * (ld + d * std::log(2 * kPi)) - 0.5 * q; },
       [](double, int) { return -0.5; }},
      {"multicauchy", morv_distr_multicauchy,
       [](double q, int d, double ld) {
         // This is the student form below with nu = 1: lgamma(1/2) = log(pi)/2 turns the factor d
         // of log(pi) into d + 1.
         return std::lgamma(0.5 * (d + 1)) - 0.5 * (ld + (d + 1) * std::log(kPi)) -
                0.5 * (d + 1) * std::log(1 + q);
       },
       [](double q, int d) { return -0.5 * (d + 1) / (1 + q); }},
      {"multistudent",
       [](int d, const double *m, const double *c) {
         // Binds the degrees of freedom, so that the family fits the common three-argument
         // signature.
         return morv_distr_multistudent(d, kNu, m, c);
       },
       [](double q, int d, double ld) {
         return std::lgamma(0.5 * (d + kNu)) - std::lgamma(0.5 * kNu) -
                0.5 * (ld + d * std::log(kNu * kPi)) - 0.5 * (d + kNu) * std::log(1 + q / kNu);
       },
       [](double q, int d) { return -0.5 * (d + kNu) / (kNu + q); }},
  };
}

// For each family and point, q = y' Sigma^-1 y is computed here from y = x - mean and fed to the
// closed forms. The library's log-density, density, gradients and partial derivatives are then
// compared with these, and the gradient once more with a finite difference of the library itself.
TEST(Elliptical, LogDensityGradientAndPartialsMatchClosedForms) {
  ReportRecorder rec;
  double det;
  const std::vector<double> inv = inverse(kCovar3, 3, &det);
  // The first point is the mean, where q = 0 and the gradient must vanish; the others lie off
  // centre.
  const std::vector<std::vector<double>> points = {
      kMean3, {0.0, 0.0, 0.0}, {3.0, 1.0, -2.0}, {-10.0, 4.0, 7.5}};
  for (const Elliptical &f : families()) {
    auto d = own(f.make(3, kMean3.data(), kCovar3.data()));
    ASSERT_TRUE(d) << f.name;
    EXPECT_STREQ(d->name, f.name);
    EXPECT_EQ(d->data.cvec.normconst, morv_distr_cvec_eval_logpdf(kMean3.data(), d.get()))
        << "LNC is the log-density at the mean";
    // At the mean q = 0, so what remains of the closed form is the constant, including -0.5
    // log(15.12).
    EXPECT_NEAR(d->data.cvec.normconst, f.logpdf(0.0, 3, std::log(det)), 1e-13) << f.name;
    for (const auto &x : points) {
      std::vector<double> y(3), siy(3, 0.0);
      for (int i = 0; i < 3; ++i)
        y[i] = x[i] - kMean3[i];
      double q = 0.0;
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
          siy[i] += inv[i * 3 + j] * y[j];
        // Row i of Sigma^-1 y is complete at this point, so q can be summed in the same pass; siy
        // is kept because the gradient needs it.
        q += y[i] * siy[i];
      }
      const double lp = f.logpdf(q, 3, std::log(det));
      EXPECT_NEAR(morv_distr_cvec_eval_logpdf(x.data(), d.get()), lp, 1e-12 * (1 + std::fabs(lp)))
          << f.name;
      EXPECT_NEAR(morv_distr_cvec_eval_pdf(x.data(), d.get()), std::exp(lp), 1e-12 * std::exp(lp));
      std::vector<double> grad(3), dgrad(3);
      ASSERT_EQ(morv_distr_cvec_eval_dlogpdf(grad.data(), x.data(), d.get()), MORV_OK);
      ASSERT_EQ(morv_distr_cvec_eval_dpdf(dgrad.data(), x.data(), d.get()), MORV_OK);
      for (int i = 0; i < 3; ++i) {
        // grad q = 2 Sigma^-1 y
        const double g = f.dq(q, 3) * 2.0 * siy[i];
        EXPECT_NEAR(grad[i], g, 1e-12 * (1 + std::fabs(g))) << f.name << " " << i;
        // Exact equality: a single partial derivative must be the very number that the full
        // gradient holds at that index.
        EXPECT_EQ(morv_distr_cvec_eval_pdlogpdf(x.data(), i, d.get()), grad[i]);
        // The chain rule, grad f = f * grad log f, links this result to the log-gradient above.
        EXPECT_NEAR(dgrad[i], std::exp(lp) * g, 1e-12 * std::exp(lp) * (1 + std::fabs(g)));
        EXPECT_NEAR(morv_distr_cvec_eval_pdpdf(x.data(), i, d.get()), dgrad[i],
                    1e-15 + 1e-12 * std::fabs(dgrad[i]));
        // central difference of the library's own log-density
        std::vector<double> xp = x, xm = x;
        // The truncation error of a central difference shrinks with h squared while rounding grows
        // as 1/h; the tolerance of 1e-6 leaves room for both.
        const double h = 1e-5;
        xp[i] += h;
        xm[i] -= h;
        const double diff = (morv_distr_cvec_eval_logpdf(xp.data(), d.get()) -
                             morv_distr_cvec_eval_logpdf(xm.data(), d.get())) /
                            (2 * h);
        EXPECT_NEAR(grad[i], diff, 1e-6 * (1 + std::fabs(g)));
      }
    }
    // Coordinates count from 0, so in dimension 3 both 3 and -1 are out of range. The calls go
    // straight to the stored function pointers, and the family's own function must answer
    // +infinity and report the coordinate. Clearing first makes sure the report comes from here.
    rec.clear();
    EXPECT_EQ(morv_distr_cvec_get_pdpdf(d.get())(kMean3.data(), 3, d.get()), kInf);
    EXPECT_EQ(d->data.cvec.pdlogpdf(kMean3.data(), -1, d.get()), kInf);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_PARAM_DOMAIN, "invalid coordinate"));
  }
}

TEST(Elliptical, ModeVolumeFlagsAndIdentifiers) {
  const unsigned ids[] = {MORV_DISTR_MULTINORMAL, MORV_DISTR_MULTICAUCHY, MORV_DISTR_MULTISTUDENT};
  int k = 0;
  for (const Elliptical &f : families()) {
    auto d = own(f.make(3, kMean3.data(), kCovar3.data()));
    // k advances with families(), so ids has to list the families in the same order.
    EXPECT_EQ(d->id, ids[k++]);
    constexpr unsigned kFlags = MORV_DS_STDDOMAIN | MORV_DS_MODE | MORV_DS_PDFVOLUME;
    // Masking first tests that all three flags are set while ignoring other bits.
    EXPECT_EQ(d->set & kFlags, kFlags);
    const double *mode = morv_distr_cvec_get_mode(d.get());
    ASSERT_NE(mode, nullptr);
    // Were the two pointers equal, setting a new mean would move the mode without the update call
    // tested below.
    EXPECT_NE(mode, morv_distr_cvec_get_mean(d.get())) << "the mode is a copy";
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(mode[i], kMean3[i]);
    EXPECT_EQ(morv_distr_cvec_get_pdfvol(d.get()), 1.0);
    // a new mean moves the mode with the update; a new covariance the constant
    const double m2[] = {0.0, 0.0, 7.0};
    morv_distr_cvec_set_mean(d.get(), m2);
    // Setting the mean and refreshing the mode are separate steps; the value is read after the
    // second.
    ASSERT_EQ(morv_distr_cvec_upd_mode(d.get()), MORV_OK);
    EXPECT_EQ(morv_distr_cvec_get_mode(d.get())[2], 7.0);
    const double before = d->data.cvec.normconst;
    // A null matrix means the identity. The log-determinant falls from log(15.12) = 2.716 to 0, so
    // the constant must rise by half of that, 1.358. The comparison is made after the update call.
    morv_distr_cvec_set_covar(d.get(), nullptr);
    ASSERT_EQ(morv_distr_cvec_upd_pdfvol(d.get()), MORV_OK);
    EXPECT_NEAR(d->data.cvec.normconst - before, 0.5 * std::log(det3()), 1e-13) << f.name;
    // a clone evaluates the same
    auto c = own(morv_distr_clone(d.get()));
    const double x[] = {0.3, -0.2, 6.0};
    // By now the object has a changed mean, no covariance matrix and a recomputed constant, and
    // the clone must reproduce all of that bit for bit.
    EXPECT_EQ(morv_distr_cvec_eval_logpdf(x, c.get()), morv_distr_cvec_eval_logpdf(x, d.get()));
  }
}

// Far from the centre q overflows to +infinity: the log-density is then
// -infinity and the density 0, with and without a covariance matrix.
TEST(Elliptical, FarFromTheCentreTheDensityVanishes) {
  const double covar[] = {2.0, 0.5, 0.5, 1.0};
  // 1e200 squared and 1e160 squared both exceed the largest double, about 1.8e308. In the last
  // point a plain matrix product would also meet 0 * infinity = NaN, and since NaN equals nothing,
  // the comparisons below would fail on it.
  const double far[][2] = {{1e200, 0.0}, {-1e160, 1e160}, {kInf, 0.0}};
  for (const Elliptical &f : families()) {
    // The cast gives both list elements the type const double *; a bare nullptr would leave the
    // list without a common type to deduce.
    for (const double *c : {static_cast<const double *>(nullptr), covar}) {
      auto d = own(f.make(2, nullptr, c));
      ASSERT_TRUE(d) << f.name;
      for (const auto &x : far) {
        EXPECT_EQ(morv_distr_cvec_eval_logpdf(x, d.get()), -kInf) << f.name << " " << x[0];
        EXPECT_EQ(morv_distr_cvec_eval_pdf(x, d.get()), 0.0) << f.name << " " << x[0];
      }
    }
  }
}

// the same in dimension 1 without mean and covariance: the univariate
// families' densities (normal, cauchy, student)
TEST(Elliptical, DimensionOneIsTheUnivariateFamily) {
  // The univariate constructor takes its parameters as an array, the multivariate one takes nu as
  // a plain number.
  const double nu[] = {kNu};
  auto normal = own(morv_distr_normal(nullptr, 0));
  auto cauchy = own(morv_distr_cauchy(nullptr, 0));
  auto student = own(morv_distr_student(nu, 1));
  // Same order as families(), since k picks the partner of each entry.
  MORV_DISTR *uni[] = {normal.get(), cauchy.get(), student.get()};
  int k = 0;
  for (const Elliptical &f : families()) {
    auto d = own(f.make(1, nullptr, nullptr));
    for (double x : {0.0, 0.5, -1.25, 3.0, -8.0, 40.0}) {
      const double ref = std::log(morv_distr_cont_eval_pdf(x, uni[k]));
      // A vector of dimension 1 is a single number, so the address of x serves as the point.
      EXPECT_NEAR(morv_distr_cvec_eval_logpdf(&x, d.get()), ref, 1e-12 * (1 + std::fabs(ref)))
          << f.name << " at " << x;
    }
    ++k;
  }
  // the plain standard normal in closed form
  auto d = own(morv_distr_multinormal(1, nullptr, nullptr));
  for (double x : {0.0, 1.0, -2.5})
    EXPECT_NEAR(morv_distr_cvec_eval_logpdf(&x, d.get()), -0.5 * x * x - 0.5 * std::log(2 * kPi),
                1e-15);
}

TEST(Elliptical, RefusedArguments) {
  ReportRecorder rec;
  for (const Elliptical &f : families()) {
    rec.clear();
    EXPECT_EQ(f.make(0, nullptr, nullptr), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_SET_FAILED, "dimension < 1"));
    // Symmetric with a positive diagonal, yet the determinant is 1 - 4 = -3, so checking the
    // diagonal would not be enough to refuse it.
    const double not_pd[] = {1.0, 2.0, 2.0, 1.0};
    rec.clear();
    EXPECT_EQ(f.make(2, nullptr, not_pd), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_PARAM_DOMAIN, "covariance matrix not positive definite"));
  }
  // NaN belongs in this list although NaN <= 0 is false: it must be refused with the same reason
  // as 0 and -1, and with a single report.
  for (double nu : {0.0, -1.0, std::nan("")}) {
    rec.clear();
    EXPECT_EQ(morv_distr_multistudent(2, nu, nullptr, nullptr), nullptr);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().objid, "multistudent");
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_PARAM_DOMAIN);
    EXPECT_EQ(rec.last().reason, "nu <= 0");
  }
  rec.clear();
  // Infinity is greater than 0 and so passes the sign condition; it has to be caught by the
  // finiteness check, which has its own reason text.
  EXPECT_EQ(morv_distr_multistudent(2, kInf, nullptr, nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_PARAM_DOMAIN, "parameter not finite"));
  auto s = own(morv_distr_multistudent(2, 3.0, nullptr, nullptr));
  const double *params;
  // The return value is the number of parameters; the pointer is set to the stored values.
  ASSERT_EQ(morv_distr_cvec_get_pdfparams(s.get(), &params), 1);
  EXPECT_EQ(params[0], 3.0);
}

// ---- multiexponential -------------------------------------------------------

// composite Simpson rule of f on [a, b] with n (even) steps
double simpson(const std::function<double(double)> &f, double a, double b, int n) {
  const double h = (b - a) / n;
  double s = f(a) + f(b);
  for (int i = 1; i < n; ++i)
    s += (i % 2 ? 4.0 : 2.0) * f(a + i * h);
  return s * h / 3.0;
}

// The law is checked through its spacings: spacing i is the step from coordinate i - 1 to i, less
// the same step in theta, and has rate (3 - i)/sigma_i with i from 0. All scales and shifts
// differ, so a mixed-up index shows in the result.
TEST(Multiexponential, LogDensityIsTheSpacingsLaw) {
  const double sigma[] = {2.0, 0.5, 1.5}, theta[] = {1.0, -1.0, 0.25};
  auto d = own(morv_distr_multiexponential(3, sigma, theta));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->id, MORV_DISTR_MULTIEXPONENTIAL);
  EXPECT_STREQ(d->name, "multiexponential");
  // the spacings' rates (3 - i)/sigma_i and the normalising constant
  const double rates[] = {3 / 2.0, 2 / 0.5, 1 / 1.5};
  const double lnc = std::log(rates[0]) + std::log(rates[1]) + std::log(rates[2]);
  EXPECT_NEAR(d->data.cvec.normconst, lnc, 1e-15);
  const double x[] = {2.0, 0.5, 2.0}; // spacings 1, 0.5, 0.25
  const double sp[] = {x[0] - theta[0], (x[1] - x[0]) - (theta[1] - theta[0]),
                       (x[2] - x[1]) - (theta[2] - theta[1])};
  // With rates 1.5, 4 and 2/3 the constant is log 4 = 1.386, and the spacings take off 1.5, 2 and
  // 0.167, which leaves -2.280.
  const double lp = lnc - rates[0] * sp[0] - rates[1] * sp[1] - rates[2] * sp[2];
  EXPECT_NEAR(morv_distr_cvec_eval_logpdf(x, d.get()), lp, 1e-14);
  EXPECT_NEAR(morv_distr_cvec_eval_pdf(x, d.get()), std::exp(lp), 1e-14);
  // the gradient: coordinate k enters spacing k and, negatively, spacing k + 1
  double grad[3];
  ASSERT_EQ(morv_distr_cvec_eval_dlogpdf(grad, x, d.get()), MORV_OK);
  // In numbers 2.5, -3.333 and -0.667. The last coordinate has no following spacing, hence a
  // single term.
  const double ref[] = {-rates[0] + rates[1], -rates[1] + rates[2], -rates[2]};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(grad[k], ref[k], 1e-14);
    EXPECT_EQ(morv_distr_cvec_eval_pdlogpdf(x, k, d.get()), grad[k]);
    double xp[3] = {x[0], x[1], x[2]};
    // A one-sided step is enough because the log-density is linear inside the cone, so there is no
    // truncation error. The step of 1e-6 is far below the smallest spacing, 0.25, and the point
    // stays inside.
    xp[k] += 1e-6;
    EXPECT_NEAR((morv_distr_cvec_eval_logpdf(xp, d.get()) - lp) / 1e-6, ref[k], 1e-7);
  }
  // the mode is theta, where every spacing is 0
  const double *mode = morv_distr_cvec_get_mode(d.get());
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(mode[k], theta[k]);
  // All rates are positive, so any spacing above 0 lowers the density and the constant is its
  // maximum.
  EXPECT_NEAR(morv_distr_cvec_eval_logpdf(mode, d.get()), lnc, 1e-15);
  EXPECT_EQ(morv_distr_cvec_get_pdfvol(d.get()), 1.0);
}

TEST(Multiexponential, OutsideTheOrderedConeTheDensityIsZero) {
  auto d = own(morv_distr_multiexponential(2, nullptr, nullptr));
  // Each point breaks one condition: the first has second spacing 0.5 - 1 = -0.5, the second has
  // first spacing -0.1.
  const double swapped[] = {1.0, 0.5}, negative[] = {-0.1, 2.0};
  for (const double *x : {swapped, negative}) {
    EXPECT_EQ(morv_distr_cvec_eval_pdf(x, d.get()), 0.0);
    EXPECT_EQ(morv_distr_cvec_eval_logpdf(x, d.get()), -kInf);
    double grad[2];
    // A point outside the support is not an error: the call succeeds and the gradient is 0 in both
    // coordinates.
    EXPECT_EQ(morv_distr_cvec_eval_dpdf(grad, x, d.get()), MORV_OK);
    EXPECT_EQ(grad[0], 0.0);
    EXPECT_EQ(grad[1], 0.0);
  }
  // Both spacings are exactly 0. The boundary belongs to the support, so the density is the full
  // product 2 * 1.
  const double edge[] = {0.0, 0.0};
  EXPECT_NEAR(morv_distr_cvec_eval_pdf(edge, d.get()), 2.0, 1e-15); // rates 2 and 1
}

// In dimension 2 the density integrates to 1, and integrating out x_1 leaves
// the exponential law of x_0 with mean sigma_0 / 2.
TEST(Multiexponential, DensityIntegratesToOneAndFirstMarginalIsExponential) {
  const double sigma[] = {2.0, 0.5}, theta[] = {1.0, -1.0};
  auto d = own(morv_distr_multiexponential(2, sigma, theta));
  // Integrates x_1 out for a fixed x_0. Starting exactly at the lower end matters, because the
  // density jumps there and Simpson's rule is accurate only on the smooth part.
  const auto inner = [&](double x0) {
    // x_1 from its lower end x_0 + theta_1 - theta_0 over 40 means of spacing 1
    const double lo = x0 + theta[1] - theta[0];
    // Spacing 1 has mean sigma_1 = 0.5, so the range is 20 long with steps of 0.01; the tail cut
    // off is of order exp(-40).
    return simpson(
        [&](double x1) {
          const double x[] = {x0, x1};
          return morv_distr_cvec_eval_pdf(x, d.get());
        },
        lo, lo + 40 * sigma[1], 2000);
  };
  // The outer range is 40 means of x_0, each sigma_0 / 2 = 1, from 1 to 41. Each outer node runs a
  // full inner integral, about four million density calls in all.
  EXPECT_NEAR(simpson(inner, theta[0], theta[0] + 40 * sigma[0] / 2, 2000), 1.0, 1e-7);
  // Here the mean is 1 and the shift 1, so x0 = 3 must give exp(-2) = 0.1353. The first value is
  // the lower end itself.
  for (double x0 : {1.0, 1.5, 3.0, 6.0})
    EXPECT_NEAR(inner(x0), std::exp(-(x0 - theta[0]) / (sigma[0] / 2)) / (sigma[0] / 2), 1e-8);
}

TEST(Multiexponential, MarginalsOnlyWhereTheyAreStandard) {
  ReportRecorder rec;
  const double sigma[] = {3.0}, theta[] = {-2.0};
  auto one = own(morv_distr_multiexponential(1, sigma, theta));
  // Marginals are counted from 1, unlike the coordinates of the partial derivatives, which start
  // at 0.
  const MORV_DISTR *m = morv_distr_cvec_get_marginal(one.get(), 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->id, MORV_DISTR_EXPONENTIAL);
  // The first value is theta itself, the edge of the support, where both densities must be 1/3.
  for (double x : {-2.0, 0.0, 5.0})
    EXPECT_NEAR(morv_distr_cont_eval_pdf(x, m), morv_distr_cvec_eval_pdf(&x, one.get()), 1e-15);
  auto three = own(morv_distr_multiexponential(3, nullptr, nullptr));
  rec.clear();
  // From dimension 3 no marginal is handed out, not even the first: the request gives null and a
  // report.
  EXPECT_EQ(morv_distr_cvec_get_marginal(three.get(), 1), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_GET_FAILED, "marginals"));
}

TEST(Multiexponential, RefusedScalesAndDefaults) {
  ReportRecorder rec;
  // Being positive is not enough for a scale: 2.2e-14 is refused. One bad entry in either position
  // spoils the whole vector, and NaN must fall under the same reason.
  const double low[] = {1.0, 2.220446049250313e-14}, nan[] = {std::nan(""), 1.0};
  for (const double *sigma : {low, nan}) {
    rec.clear();
    EXPECT_EQ(morv_distr_multiexponential(2, sigma, nullptr), nullptr);
    EXPECT_EQ(rec.last().objid, "multiexponential");
    EXPECT_EQ(rec.last().reason, "sigma is too low");
  }
  // A single infinite entry, in the last place, must be enough for a refusal.
  const double inf_theta[] = {0.0, kInf};
  rec.clear();
  EXPECT_EQ(morv_distr_multiexponential(2, nullptr, inf_theta), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_PARAM_DOMAIN, "parameter not finite"));
  auto d = own(morv_distr_multiexponential(2, nullptr, nullptr));
  const double *v;
  // Vector 0 holds sigma and vector 1 theta. Null arguments are stored as filled-in defaults,
  // scales 1 and shifts 0, and the return value is the length.
  ASSERT_EQ(morv_distr_cvec_get_pdfparams_vec(d.get(), 0, &v), 2);
  EXPECT_EQ(v[0], 1.0);
  ASSERT_EQ(morv_distr_cvec_get_pdfparams_vec(d.get(), 1, &v), 2);
  EXPECT_EQ(v[1], 0.0);
}

// ---- copula and correlation -------------------------------------------------

TEST(Copula, UniformMarginalsAndTheRankCorrelation) {
  ReportRecorder rec;
  const double rc[] = {1.0, 0.3, 0.3, 1.0};
  auto d = own(morv_distr_copula(2, rc));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->id, MORV_DISTR_COPULA);
  EXPECT_STREQ(d->name, "copula");
  // A copula object is described by its marginals and rank correlation alone; it offers no
  // density.
  EXPECT_EQ(morv_distr_cvec_get_pdf(d.get()), nullptr);
  const double *r = morv_distr_cvec_get_rankcorr(d.get());
  ASSERT_NE(r, nullptr);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(r[i], rc[i]);
  const MORV_DISTR *m1 = morv_distr_cvec_get_marginal(d.get(), 1);
  ASSERT_NE(m1, nullptr);
  // Both coordinates share one marginal object, which is compared by address.
  EXPECT_EQ(m1, morv_distr_cvec_get_marginal(d.get(), 2));
  EXPECT_EQ(m1->id, MORV_DISTR_UNIFORM);
  double l, rr;
  morv_distr_cont_get_domain(m1, &l, &rr);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(rr, 1.0);
  // Only the last diagonal entry is wrong, so the check has to reach the end of the matrix.
  const double bad[] = {1.0, 0.3, 0.3, 1.5};
  rec.clear();
  EXPECT_EQ(morv_distr_copula(2, bad), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_PARAM_DOMAIN, "diagonals != 1"));
}

TEST(Correlation, MatrixDistributionOfNTimesN) {
  ReportRecorder rec;
  auto d = own(morv_distr_correlation(4));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->type, MORV_DISTR_MATR);
  EXPECT_EQ(d->id, MORV_DISTR_CORRELATION);
  EXPECT_STREQ(d->name, "correlation");
  int rows, cols;
  // The return value is the number of entries, 4 * 4, while rows and columns come back through the
  // pointers.
  EXPECT_EQ(morv_distr_matr_get_dim(d.get(), &rows, &cols), 16);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(cols, 4);
  // The smallest refused size; as with the vector families the constructor gives null and reports
  // that setting the dimension failed.
  EXPECT_EQ(morv_distr_correlation(0), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_SET_FAILED);
}

} // namespace
