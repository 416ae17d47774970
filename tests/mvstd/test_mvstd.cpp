// The MVSTD method and the multinormal generator: refused distributions and
// domains, exactness against the default normal generator on an identically
// seeded uniform generator, goodness of fit of the sampled law (Mahalanobis
// distances and projections, with an inverse computed here), a nearly
// singular covariance, reinitialisation, clone, uniform generator changes,
// bulk calls and the information text.
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "methods/mvstd_int.h"
#include "support/morvel_test.h"

namespace {

using morvtest::ReportRecorder;
// Serves both as the open side of a rectangle and as the value expected from a generator whose
// reinit has failed.
constexpr double kInf = std::numeric_limits<double>::infinity();

using distr_ptr = std::unique_ptr<MORV_DISTR, void (*)(MORV_DISTR *)>;
using gen_ptr = std::unique_ptr<MORV_GEN, void (*)(MORV_GEN *)>;
using urng_ptr = std::unique_ptr<MORV_URNG, void (*)(MORV_URNG *)>;
// The overloads choose the free function by pointer type. A null result becomes an empty pointer,
// for which no free function is called. Locals are destroyed in reverse order, so the tests
// declare a uniform generator before the generators that draw from it.
distr_ptr own(MORV_DISTR *d) { return distr_ptr(d, morv_distr_free); }
gen_ptr own(MORV_GEN *g) { return gen_ptr(g, morv_free); }
urng_ptr own(MORV_URNG *u) { return urng_ptr(u, morv_urng_free); }

// an MVSTD generator on urng (null: the default); null when refused
MORV_GEN *mvstd_gen(const MORV_DISTR *distr, MORV_URNG *urng) {
  MORV_PAR *par = morv_mvstd_new(distr);
  // Passes a refusal by the constructor on as null, before a setter could be called on a missing
  // object.
  if (par == nullptr) return nullptr;
  if (urng) morv_set_urng(par, urng);
  return morv_init(par);
}

// the default CSTD standard normal generator on urng
MORV_GEN *normal_gen(MORV_URNG *urng) {
  // Freed when this function returns, so the generator handed back has to work on its own copy of
  // the distribution.
  auto normal = own(morv_distr_normal(nullptr, 0));
  MORV_PAR *par = morv_cstd_new(normal.get());
  morv_set_urng(par, urng);
  return morv_init(par);
}

// Uses erfc(-z / sqrt 2) / 2, which stays accurate far down in the lower tail, where 1 + erf would
// cancel. For z = 0 it gives 0.5.
double normal_cdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// A covariance matrix of dimension d with unequal variances and
// correlations of both signs: B B^T + d I for a fixed B.
std::vector<double> covariance(int d) {
  // Both matrices are stored by rows, with entry (i, j) at i * d + j. c starts at zero because the
  // products are added up in it.
  std::vector<double> b(static_cast<size_t>(d * d)), c(static_cast<size_t>(d * d), 0.0);
  // The sine gives both signs and the factor 1 + i % 3 gives sizes of up to 3, so variances and
  // correlations come out unequal.
  for (int i = 0; i < d * d; ++i)
    b[i] = std::sin(1.7 * i + 0.3) * (1 + i % 3);
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j) {
      for (int k = 0; k < d; ++k)
        c[i * d + j] += b[i * d + k] * b[j * d + k];
      // B B^T alone is only positive semidefinite. Adding d on the diagonal keeps every eigenvalue
      // at d or above, so a Cholesky factor exists for each dimension used.
      if (i == j) c[i * d + j] += d;
    }
  return c;
}

// The components differ, for example 2 at i = 0 and about 0.86 at i = 1, so a mean added to the
// wrong coordinate would be noticed.
std::vector<double> mean(int d) {
  std::vector<double> m(static_cast<size_t>(d));
  for (int i = 0; i < d; ++i)
    m[i] = 3.0 * std::cos(0.9 * i) - 1.0;
  return m;
}

// The helper also returns the determinant through its last argument; the tests here have no use
// for it.
std::vector<double> inverse(const std::vector<double> &a, int n) {
  double det;
  return morvtest::inverse(a, n, &det);
}

// ---- refused distributions ------------------------------------------------

TEST(MvstdNew, RefusesWhatHasNoSpecialGenerator) {
  ReportRecorder rec;
  EXPECT_EQ(morv_mvstd_new(nullptr), nullptr);
  EXPECT_EQ(rec.last().objid, "MVSTD");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);

  // A univariate distribution is of the wrong type altogether, hence the code for an invalid
  // distribution.
  auto normal = own(morv_distr_normal(nullptr, 0));
  EXPECT_EQ(morv_mvstd_new(normal.get()), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().reason, "");

  // The type is right this time, but a general vector distribution is not one of the standard
  // ones, and the reason text says so.
  auto plain = own(morv_distr_cvec_new(3));
  EXPECT_EQ(morv_mvstd_new(plain.get()), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().reason, "standard distribution");

  const double rc[] = {1.0, 0.5, 0.5, 1.0};
  // Standard vector distributions of the right type that come without an init routine for special
  // generators. They are therefore reported as incomplete rather than invalid.
  MORV_DISTR *without[] = {morv_distr_multicauchy(2, nullptr, nullptr),
                           morv_distr_multistudent(2, 3.0, nullptr, nullptr),
                           morv_distr_multiexponential(2, nullptr, nullptr),
                           morv_distr_copula(2, rc)};
  for (MORV_DISTR *d : without) {
    // Cleared in each round, so the size check that follows counts the reports of one distribution
    // only.
    rec.clear();
    EXPECT_EQ(morv_mvstd_new(d), nullptr) << d->name;
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().objid, "MVSTD");
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INCOMPLETE);
    EXPECT_EQ(rec.last().reason, "init() for special generators");
    morv_distr_free(d);
  }
}

TEST(MvstdInit, RectangularDomainIsRefused) {
  ReportRecorder rec;
  auto d = own(morv_distr_multinormal(2, nullptr, nullptr));
  // Only the first coordinate is bounded, and the second runs over the whole line; one bounded
  // side is enough for the refusal.
  const double lo[] = {-1.0, -kInf}, hi[] = {1.0, kInf};
  ASSERT_EQ(morv_distr_cvec_set_domain_rect(d.get(), lo, hi), MORV_OK);
  // The constructor accepts the truncated distribution; the domain is looked at only in morv_init.
  MORV_PAR *par = morv_mvstd_new(d.get());
  ASSERT_NE(par, nullptr);
  rec.clear();
  EXPECT_EQ(morv_init(par), nullptr);
  // The order of the two reports matters: first the cause found by the special generator, then the
  // failure of the set-up that follows from it.
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.reports()[0].code, MORV_ERR_GEN_CONDITION);
  EXPECT_EQ(rec.reports()[0].reason, "truncated domain not allowed");
  EXPECT_EQ(rec.reports()[0].type, "error");
  EXPECT_EQ(rec.reports()[1].code, MORV_ERR_GEN_DATA);
  EXPECT_EQ(rec.reports()[1].reason, "variant for special generator");
  EXPECT_EQ(rec.reports()[1].objid.rfind("MVSTD", 0), 0u);
}

// ---- exactness ------------------------------------------------------------

// The vector is mu + L z, z the next d variates of the default normal
// generator on the same uniforms, with L the lower Cholesky factor.
TEST(MvstdSample, VectorIsMeanPlusFactorTimesNormals) {
  for (int d : {1, 3, 10}) {
    const std::vector<double> mu = mean(d), sigma = covariance(d);
    auto distr = own(morv_distr_multinormal(d, mu.data(), sigma.data()));
    // Two uniform generators with the same seed give the same stream, so the normals behind each
    // vector can be drawn a second time from u2.
    auto u1 = own(morvtest::mt_urng(2024));
    auto u2 = own(morvtest::mt_urng(2024));
    auto gen = own(mvstd_gen(distr.get(), u1.get()));
    ASSERT_TRUE(gen);
    auto normal = own(normal_gen(u2.get()));
    const double *L = morv_distr_cvec_get_cholesky(distr.get());
    // L is lower triangular with L L^T = Sigma
    for (int i = 0; i < d; ++i)
      for (int j = 0; j < d; ++j) {
        // Entry (i, j) of L L^T, the product of rows i and j of the factor.
        double s = 0.0;
        for (int k = 0; k < d; ++k)
          s += L[i * d + k] * L[j * d + k];
        // The tolerance grows with the entry but keeps a floor for entries near 0: for an entry of
        // 9 it is 1e-11.
        EXPECT_NEAR(s, sigma[i * d + j], 1e-12 * (1 + std::fabs(sigma[i * d + j])));
        // Above the diagonal the zeros have to be exact, not merely small.
        if (j > i) {
          EXPECT_EQ(L[i * d + j], 0.0);
        }
      }
    std::vector<double> x(d), z(d);
    for (int n = 0; n < 500; ++n) {
      ASSERT_EQ(morv_sample_vec(gen.get(), x.data()), MORV_OK);
      // Takes exactly d normals per vector in coordinate order. One more or one fewer on either
      // side would shift all later vectors against each other.
      for (int i = 0; i < d; ++i)
        z[i] = morv_sample_cont(normal.get());
      for (int k = 0; k < d; ++k) {
        // Starts with the diagonal term and goes down to i = 0. For k = 2 this is L22 z2 + L21 z1
        // + L20 z0, with the mean added last. Another order could round differently, and the
        // comparison allows only a few units in the last place.
        double s = L[k * d + k] * z[k];
        for (int i = k - 1; i >= 0; --i)
          s += L[k * d + i] * z[i];
        ASSERT_DOUBLE_EQ(x[k], s + mu[k]) << "dimension " << d << " vector " << n;
      }
    }
  }
}

// Variance 4 has the factor 2, so a normal of -0.5 gives x = 1. Doubling is exact in binary, which
// leaves a single rounding in the sum and allows a comparison by equality.
TEST(MvstdSample, DimensionOneMeanTwoVarianceFour) {
  const double m[] = {2.0}, c[] = {4.0};
  auto distr = own(morv_distr_multinormal(1, m, c));
  auto u1 = own(morvtest::mt_urng(5));
  auto u2 = own(morvtest::mt_urng(5));
  auto gen = own(mvstd_gen(distr.get(), u1.get()));
  auto normal = own(normal_gen(u2.get()));
  for (int n = 0; n < 200; ++n) {
    double x;
    morv_sample_vec(gen.get(), &x);
    EXPECT_EQ(x, 2.0 + 2.0 * morv_sample_cont(normal.get()));
  }
}

// ---- the law --------------------------------------------------------------

// Mahalanobis distances against chi-square(d), and projections on fixed
// directions against their normal laws; the inverse comes from this file.
TEST(MvstdLaw, MahalanobisDistanceAndProjections) {
  for (int d : {3, 10}) {
    const std::vector<double> mu = mean(d), sigma = covariance(d);
    const std::vector<double> inv = inverse(sigma, d);
    auto distr = own(morv_distr_multinormal(d, mu.data(), sigma.data()));
    // The seeds are fixed, 80 for d = 3 and 87 for d = 10, so the p-values are the same in every
    // run.
    auto urng = own(morvtest::mt_urng(77 + d));
    auto gen = own(mvstd_gen(distr.get(), urng.get()));
    // directions: a coordinate axis, the last axis, and a mixed one
    std::vector<std::vector<double>> dirs(3, std::vector<double>(d, 0.0));
    dirs[0][0] = 1.0;
    dirs[1][d - 1] = 1.0;
    // The mixed direction has alternating signs and growing weights: for d = 3 it is 0.5, -2, 1.5.
    // It depends on the covariances, which a single axis does not show.
    for (int i = 0; i < d; ++i)
      dirs[2][i] = (i % 2 ? -1.0 : 0.5) * (i + 1);
    constexpr int kN = 20000;
    std::vector<double> q(kN);
    std::vector<std::vector<double>> proj(3, std::vector<double>(kN));
    std::vector<double> x(d);
    for (int n = 0; n < kN; ++n) {
      morv_sample_vec(gen.get(), x.data());
      // The quadratic form of x - mu with the inverse covariance, which follows chi-square with d
      // degrees of freedom if mean and covariance are both right.
      double s = 0.0;
      for (int i = 0; i < d; ++i)
        for (int j = 0; j < d; ++j)
          s += (x[i] - mu[i]) * inv[i * d + j] * (x[j] - mu[j]);
      q[n] = s;
      for (int k = 0; k < 3; ++k) {
        double p = 0.0;
        for (int i = 0; i < d; ++i)
          p += dirs[k][i] * x[i];
        proj[k][n] = p;
      }
    }
    // The helper gives the upper tail, while the test needs the distribution function, hence the
    // complement.
    EXPECT_GT(morvtest::ks_pvalue(q, [d](double t) { return 1.0 - morvtest::chi2_upper(t, d); }),
              1e-3)
        << "dimension " << d;
    for (int k = 0; k < 3; ++k) {
      // A projection a'x is normal with mean a'mu and variance a'Sigma a. For the first axis these
      // are just mu[0] and sigma[0].
      double m = 0.0, v = 0.0;
      for (int i = 0; i < d; ++i) {
        m += dirs[k][i] * mu[i];
        for (int j = 0; j < d; ++j)
          v += dirs[k][i] * sigma[i * d + j] * dirs[k][j];
      }
      const double sd = std::sqrt(v);
      EXPECT_GT(
          morvtest::ks_pvalue(proj[k], [m, sd](double t) { return normal_cdf((t - m) / sd); }),
          1e-3)
          << "dimension " << d << " direction " << k;
    }
  }
}

// A correlation within 1e-9 of 1: the first coordinate is N(0, 4), and the
// part of the second that the first does not explain has the tiny variance
// 9 (1 - r^2).
TEST(MvstdLaw, CorrelationNearOne) {
  const double r = 1.0 - 1e-9;
  // The standard deviations are 2 and 3, so the covariance is 6 r.
  const double c[] = {4.0, 6.0 * r, 6.0 * r, 9.0};
  const double m[] = {1.0, -1.0};
  auto distr = own(morv_distr_multinormal(2, m, c));
  // A covariance this close to singular still has to be accepted when the distribution is made.
  ASSERT_TRUE(distr);
  auto urng = own(morvtest::mt_urng(99));
  auto gen = own(mvstd_gen(distr.get(), urng.get()));
  ASSERT_TRUE(gen);
  constexpr int kN = 20000;
  std::vector<double> first(kN), rest(kN);
  // The product (1 - r)(1 + r) avoids rounding r * r just before a subtraction from 1. It is about
  // 2e-9 here, so the deviation is about 1.3e-4.
  const double rest_sd = 3.0 * std::sqrt((1 - r) * (1 + r));
  for (int n = 0; n < kN; ++n) {
    double x[2];
    morv_sample_vec(gen.get(), x);
    // Standardises x_0 with its mean and deviation 2. The slope 1.5 r in the next step is 6 r / 4,
    // the covariance divided by the variance of x_0.
    first[n] = (x[0] - m[0]) / 2.0;
    // x_1 - mu_1 - 1.5 r (x_0 - mu_0): independent of x_0, N(0, 9 (1 - r^2))
    rest[n] = ((x[1] - m[1]) - 1.5 * r * (x[0] - m[0])) / rest_sd;
  }
  EXPECT_GT(morvtest::ks_pvalue(first, normal_cdf), 1e-3);
  EXPECT_GT(morvtest::ks_pvalue(rest, normal_cdf), 1e-3);
  double cross = 0.0;
  for (int n = 0; n < kN; ++n)
    cross += first[n] * rest[n];
  // The mean of kN products of independent standard normals has the deviation 1 / sqrt(kN), so the
  // bound is four deviations, about 0.028.
  EXPECT_LT(std::fabs(cross / kN), 4.0 / std::sqrt(kN)); // uncorrelated
}

// Vectors stay finite for every finite mean and factor (the factor's entries
// are below 2^512), so what is not finite is refused at set-up; the largest
// mean and variances still give finite vectors.
TEST(MvstdInit, NonFiniteShapeIsRefusedExtremeFiniteOneSampled) {
  ReportRecorder rec;
  const double nan_mean[] = {0.0, std::nan("")}, inf_var[] = {kInf, 0.0, 0.0, 1.0};
  auto d1 = own(morv_distr_multinormal(2, nan_mean, nullptr));
  auto d2 = own(morv_distr_multinormal(2, nullptr, inf_var));
  for (MORV_DISTR *d : {d1.get(), d2.get()}) {
    // Making the distribution succeeds even with NaN or infinity in it; the refusal comes with the
    // set-up of the generator.
    ASSERT_NE(d, nullptr);
    rec.clear();
    EXPECT_EQ(mvstd_gen(d, nullptr), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "mean or covariance not usable"));
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "variant for special generator"));
  }
  const double big = std::numeric_limits<double>::max();
  // The factor's entries are about 1.3e154, while neighbouring doubles near big lie about 2e292
  // apart. The random part is therefore lost when the mean is added, and the sum cannot overflow.
  const double m[] = {big, -big}, c[] = {big, 0.9 * big, 0.9 * big, big};
  auto d3 = own(morv_distr_multinormal(2, m, c));
  auto gen = own(mvstd_gen(d3.get(), nullptr));
  ASSERT_TRUE(gen);
  for (int n = 0; n < 1000; ++n) {
    double x[2];
    ASSERT_EQ(morv_sample_vec(gen.get(), x), MORV_OK);
    ASSERT_TRUE(std::isfinite(x[0]) && std::isfinite(x[1]));
  }
}

// ---- reinit, clone, uniform generators, bulk ----------------------------------

TEST(MvstdGen, ReinitKeepsTheStreamAndRefusesADomain) {
  ReportRecorder rec;
  const std::vector<double> mu = mean(3), sigma = covariance(3);
  auto distr = own(morv_distr_multinormal(3, mu.data(), sigma.data()));
  auto u1 = own(morvtest::mt_urng(11));
  auto u2 = own(morvtest::mt_urng(11));
  auto gen = own(mvstd_gen(distr.get(), u1.get()));
  auto ref = own(mvstd_gen(distr.get(), u2.get()));
  // Remembered before the reinit, to see that the same object is still in place afterwards.
  MORV_GEN *aux = gen->aux_gen;
  // Must take no uniforms: if it did, gen would run ahead of ref, which is not reinitialised, and
  // the vectors below would differ.
  ASSERT_EQ(morv_reinit(gen.get()), MORV_OK);
  EXPECT_EQ(gen->aux_gen, aux) << "the auxiliary generator is kept";
  double x[3], y[3];
  for (int n = 0; n < 50; ++n) {
    morv_sample_vec(gen.get(), x);
    morv_sample_vec(ref.get(), y);
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(x[i], y[i]);
  }
  // a rectangle set on the generator's own copy of the distribution
  const double lo[] = {-1, -1, -1}, hi[] = {1, 1, 1};
  // The rectangle has to go into the copy held by the generator, because a change to distr would
  // not reach it. morv_get_distr returns a const pointer, hence the cast.
  morv_distr_cvec_set_domain_rect(const_cast<MORV_DISTR *>(morv_get_distr(gen.get())), lo, hi);
  rec.clear();
  EXPECT_EQ(morv_reinit(gen.get()), MORV_ERR_GEN_DATA);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "truncated domain not allowed"));
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "parameters"));
  // Clears the error number left by the failed reinit, so the check below sees the one set by
  // sampling.
  morv_reset_errno();
  morv_sample_vec(gen.get(), x);
  // After the failed reinit the generator no longer samples the normal law; it gives infinity and
  // sets the error number.
  EXPECT_EQ(x[0], kInf);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
}

TEST(MvstdGen, CloneContinuesItsSource) {
  const std::vector<double> mu = mean(4), sigma = covariance(4);
  auto distr = own(morv_distr_multinormal(4, mu.data(), sigma.data()));
  auto u1 = own(morvtest::mt_urng(3));
  auto u2 = own(morvtest::mt_urng(3));
  auto gen = own(mvstd_gen(distr.get(), u1.get()));
  auto ref = own(mvstd_gen(distr.get(), u2.get()));
  double x[4], y[4];
  // Moves both generators away from the start by the same 28 normals, so the clone has to take
  // over a stream already in use.
  for (int n = 0; n < 7; ++n) {
    morv_sample_vec(gen.get(), x);
    morv_sample_vec(ref.get(), y);
  }
  auto clone = own(morv_gen_clone(gen.get()));
  ASSERT_TRUE(clone);
  EXPECT_EQ(std::string(morv_get_genid(clone.get())).rfind("MVSTD", 0), 0u);
  // The clone's normal generator and distribution are separate objects; otherwise they would be
  // gone once the source is freed below.
  EXPECT_NE(clone->aux_gen, gen->aux_gen);
  EXPECT_NE(morv_get_distr(clone.get()), morv_get_distr(gen.get()));
  gen.reset(); // the clone owns its own distribution and normal generator
  // The clone goes on with u1 where its source stopped, so it has to match ref, which runs on
  // without a break.
  for (int n = 0; n < 20; ++n) {
    morv_sample_vec(clone.get(), x);
    morv_sample_vec(ref.get(), y);
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(x[i], y[i]);
  }
}

TEST(MvstdGen, ChangedUniformGeneratorReachesTheNormals) {
  // Without mean and covariance the vector consists of the normals themselves, so the coordinates
  // can be compared by equality.
  auto distr = own(morv_distr_multinormal(2, nullptr, nullptr));
  auto u1 = own(morvtest::mt_urng(1));
  auto u2 = own(morvtest::mt_urng(42));
  auto u3 = own(morvtest::mt_urng(42));
  auto gen = own(mvstd_gen(distr.get(), u1.get()));
  // Changed after the set-up but before the first draw. The normals have to come from seed 42 as
  // in u3; had the auxiliary generator stayed on u1, they would follow seed 1.
  morv_chg_urng(gen.get(), u2.get());
  auto normal = own(normal_gen(u3.get()));
  for (int n = 0; n < 50; ++n) {
    double x[2];
    morv_sample_vec(gen.get(), x);
    EXPECT_EQ(x[0], morv_sample_cont(normal.get()));
    EXPECT_EQ(x[1], morv_sample_cont(normal.get()));
  }
}

TEST(MvstdGen, BulkGivesTheSingleDraws) {
  const std::vector<double> mu = mean(3), sigma = covariance(3);
  auto distr = own(morv_distr_multinormal(3, mu.data(), sigma.data()));
  auto u1 = own(morvtest::mt_urng(8));
  auto u2 = own(morvtest::mt_urng(8));
  auto gen = own(mvstd_gen(distr.get(), u1.get()));
  auto ref = own(mvstd_gen(distr.get(), u2.get()));
  // The vectors lie one after another in the array, so vector n starts at 3 n: vector 2 takes the
  // elements 6 to 8.
  std::vector<double> bulk(3 * 100);
  ASSERT_EQ(morv_sample_vec_array(gen.get(), bulk.data(), 100), MORV_OK);
  for (int n = 0; n < 100; ++n) {
    double y[3];
    morv_sample_vec(ref.get(), y);
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(bulk[3 * n + i], y[i]);
  }
}

// ---- information text ----------------------------------------------------------

TEST(MvstdInfo, DimensionThree) {
  const std::vector<double> mu = mean(3), sigma = covariance(3);
  auto distr = own(morv_distr_multinormal(3, mu.data(), sigma.data()));
  auto gen = own(mvstd_gen(distr.get(), nullptr));
  ASSERT_TRUE(gen);
  EXPECT_EQ(std::string(MVSTD_GEN(gen.get())->sample_routine_name),
            "_morv_stdgen_sample_multinormal_cholesky");
  // Copied into a string, since the information text is asked for again further down.
  const std::string text = morv_gen_info(gen.get(), 1);
  const std::string id = morv_get_genid(gen.get());
  // Searching backwards from position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(text.rfind("generator ID: " + id + "\n\ndistribution:\n", 0), 0u) << text;
  EXPECT_NE(text.find("   name      = multinormal  [MORVEL standard distribution]\n"),
            std::string::npos)
      << text;
  // the domain line ends with its own line end, then come two more
  EXPECT_NE(text.find("   dimension = 3\n   domain    = (-inf,inf)^3  [unbounded]\n\n\n"
                      "method: MVSTD (special generator for MultiVariate continuous STandarD "
                      "distribution)\n\nperformance characteristics:\n   E [#urn] = "),
            std::string::npos)
      << text;
  const size_t at = text.find("E [#urn] = ");
  double per_coord = 0, per_vector = 0;
  int factor = 0;
  // The result has to be 3, one for each number read; a change in the wording of the line would
  // stop the scan early.
  ASSERT_EQ(std::sscanf(text.c_str() + at, "E [#urn] = %lf x %d = %lf  [approx.]", &per_coord,
                        &factor, &per_vector),
            3)
      << text;
  EXPECT_EQ(factor, 3);
  // The tolerance 0.015 is three times 0.005, half a unit in the second decimal of the figure per
  // coordinate. The 1e-9 allows for binary rounding.
  EXPECT_NEAR(per_vector, 3 * per_coord, 0.015 + 1e-9);
  // the default normal generator takes one uniform most of the time, a few
  // more now and then
  EXPECT_GT(per_coord, 1.0);
  EXPECT_LT(per_coord, 2.0);
  EXPECT_NE(text.find("[approx.]\n\nparameters: none\n\n"), std::string::npos) << text;
  const std::string short_text = morv_gen_info(gen.get(), 0);
  EXPECT_EQ(short_text.find("parameters:"), std::string::npos);
}

// Calls the destroy routine directly with a foreign method in the generator. It has to warn and
// leave the object alone, because the method is then put back and the generator properly freed.
TEST(MvstdGen, FreeOfAnotherMethodWarns) {
  ReportRecorder rec;
  auto distr = own(morv_distr_multinormal(2, nullptr, nullptr));
  MORV_GEN *gen = mvstd_gen(distr.get(), nullptr);
  ASSERT_NE(gen, nullptr);
  const unsigned method = gen->method;
  gen->method = MORV_METH_CSTD;
  gen->destroy(gen);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_INVALID));
  gen->method = method;
  morv_free(gen);
}

} // namespace
