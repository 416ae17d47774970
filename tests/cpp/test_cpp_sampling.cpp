// The C++ interface: sampling through the wrapper, engines of <random> as the
// library's uniform generator, the stream generator driving <random>, and the
// ownership of every object through moves, clones and destruction.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <morvel.hpp>

#include "support/morvel_test.h"

namespace {

double normal_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// the same mapping written out independently: top 53 bits over 2^53, with
// the zero word moved to half a cell
double mt_unit(void *state) {
  std::uint64_t w = (*static_cast<std::mt19937_64 *>(state))() >> 11;
  return w == 0 ? std::ldexp(1.0, -54) : std::ldexp(static_cast<double>(w), -53);
}

// An engine that gives fixed words, for the extremes of the mapping.
struct FixedWords {
  using result_type = std::uint64_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return ~result_type(0); }
  std::vector<result_type> words;
  std::size_t at = 0;
  result_type operator()() { return words[at++ % words.size()]; }
};

TEST(CppUrng, ExtremeWordsStayStrictlyInsideTheUnitInterval) {
  morvel::urng u =
      morvel::urng::from(FixedWords{{0, ~std::uint64_t(0), std::uint64_t(1) << 63}, 0});
  const double lo = u.uniform(), hi = u.uniform(), mid = u.uniform();
  EXPECT_GT(lo, 0.0);
  EXPECT_LT(hi, 1.0);
  EXPECT_EQ(lo, std::ldexp(1.0, -54));
  EXPECT_EQ(hi, 1.0 - std::ldexp(1.0, -53));
  EXPECT_EQ(mid, 0.5);
}

// Engines of 64 bits, 32 bits and a range that is no power of two: all give
// 53-bit numbers inside (0,1) with a uniform histogram.
template <class E> void expect_uniform_histogram(E engine) {
  morvel::urng u = morvel::urng::from(std::move(engine));
  constexpr int kCells = 64, kDraws = 64000;
  std::vector<double> counts(kCells, 0.0), probs(kCells, 1.0);
  std::vector<double> x(kDraws);
  ASSERT_EQ(morv_urng_sample_array(u.get(), x.data(), kDraws), kDraws);
  for (double v : x) {
    ASSERT_GT(v, 0.0);
    ASSERT_LT(v, 1.0);
    counts[static_cast<int>(v * kCells)] += 1.0;
  }
  EXPECT_GT(morvtest::chi2_pvalue(counts, probs), 1e-4);
}

TEST(CppUrng, UniformHistogramForEngineOfEveryRange) {
  expect_uniform_histogram(std::mt19937_64(11));
  expect_uniform_histogram(std::mt19937(12));
  expect_uniform_histogram(std::minstd_rand(13));
}

TEST(CppUrng, ArrayRoutineAndSeedMatchSingleDraws) {
  std::mt19937_64 held(7);
  morvel::urng by_ref = morvel::urng::from(held);
  morvel::urng owned = morvel::urng::from(std::mt19937_64(7));
  std::vector<double> block(100);
  morv_urng_sample_array(by_ref.get(), block.data(), 100);
  for (double v : block)
    EXPECT_EQ(v, owned.uniform());
  // held by reference: the caller's engine moved on
  std::mt19937_64 fresh(7);
  fresh.discard(100);
  EXPECT_EQ(held(), fresh());
  // seeding goes to the engine, and reset repeats the seed
  owned.seed(99);
  std::mt19937_64 ref(99);
  const double first = owned.uniform();
  EXPECT_EQ(first, mt_unit(&ref));
  owned.reset();
  EXPECT_EQ(owned.uniform(), first);
}

// The wrapper on an engine gives bit for bit what the C calls give on a
// hand-written trampoline over the same engine and seed.
TEST(CppSampling, SameVariatesAsTheCCalls) {
  constexpr int kN = 2000;
  std::mt19937_64 c_engine(2024);
  MORV_URNG *cu = morv_urng_new(mt_unit, &c_engine);
  const double p[] = {1.0, 2.0};
  MORV_DISTR *cd = morv_distr_normal(p, 2);
  MORV_PAR *cp = morv_tdr_new(cd);
  morv_tdr_set_variant_ia(cp);
  morv_set_urng(cp, cu);
  MORV_GEN *cg = morv_init(cp);
  ASSERT_NE(cg, nullptr);
  std::vector<double> want(2 * kN);
  for (double &v : want)
    v = morv_sample_cont(cg);

  morvel::urng u = morvel::urng::from(std::mt19937_64(2024));
  morvel::generator g = morvel::tdr(morvel::normal(1.0, 2.0)).variant_ia().use_urng(u).init();
  std::vector<double> got(kN);
  for (double &v : got)
    v = g();
  std::vector<double> bulk = g.sample(kN);
  got.insert(got.end(), bulk.begin(), bulk.end());
  EXPECT_EQ(got, want);

  morv_free(cg);
  morv_distr_free(cd);
  morv_urng_free(cu);
}

// TABL, UTDR and ITDR through the wrapper: the numbers of the C calls.
TEST(CppSampling, TablUtdrItdrGiveTheNumbersOfTheCCalls) {
  constexpr int kN = 500;
  using Make = morvel::parameters (*)(const morvel::distribution &);
  struct Case {
    MORV_PAR *(*c_new)(const MORV_DISTR *);
    Make cpp_new;
    double shape; // of a gamma law: a pole at 0 for ITDR
  };
  const Case cases[] = {
      {morv_tabl_new, [](const morvel::distribution &d) { return morvel::tabl(d); }, 3.0},
      {morv_utdr_new, [](const morvel::distribution &d) { return morvel::utdr(d); }, 3.0},
      {morv_itdr_new, [](const morvel::distribution &d) { return morvel::itdr(d); }, 0.5},
  };
  for (const Case &c : cases) {
    std::mt19937_64 c_engine(77);
    MORV_URNG *cu = morv_urng_new(mt_unit, &c_engine);
    MORV_DISTR *cd = morv_distr_gamma(&c.shape, 1);
    MORV_PAR *cp = c.c_new(cd);
    morv_set_urng(cp, cu);
    MORV_GEN *cg = morv_init(cp);
    ASSERT_NE(cg, nullptr);
    std::vector<double> want(kN);
    for (double &v : want)
      v = morv_sample_cont(cg);

    morvel::urng u = morvel::urng::from(std::mt19937_64(77));
    const morvel::distribution d = morvel::gamma(c.shape);
    morvel::generator g = c.cpp_new(d).use_urng(u).init();
    std::vector<double> got(kN);
    for (double &v : got)
      v = g();
    EXPECT_EQ(got, want);
    morv_free(cg);
    morv_distr_free(cd);
    morv_urng_free(cu);
  }
}

TEST(CppSampling, NormalByTdrPassesGoodnessOfFit) {
  morvel::urng u = morvel::urng::from(std::mt19937_64(5));
  morvel::generator g = morvel::tdr(morvel::normal(0.0, 1.0)).use_urng(u).init();
  std::vector<double> x(20000);
  g.fill(x);
  EXPECT_GT(morvtest::ks_pvalue(x, normal_cdf), 1e-3);
}

TEST(CppSampling, DiscreteFillMatchesSingleDrawsAndFits) {
  const std::vector<double> pv = {0.1, 0.2, 0.3, 0.4};
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pv(d, pv.data(), 4);
  morvel::distribution dist(d);
  morvel::urng u1 = morvel::urng::from(std::mt19937_64(8));
  morvel::urng u2 = morvel::urng::from(std::mt19937_64(8));
  morvel::generator g1 = morvel::dgt(dist).use_urng(u1).init();
  morvel::generator g2 = morvel::dgt(dist).use_urng(u2).init();
  std::vector<int> k = g1.sample_discr(40000);
  std::vector<double> counts(4, 0.0);
  for (std::size_t i = 0; i < k.size(); ++i) {
    if (i < 1000) {
      ASSERT_EQ(k[i], g2.sample_discr());
    }
    counts[k[i]] += 1.0;
  }
  EXPECT_GT(morvtest::chi2_pvalue(counts, pv), 1e-4);
}

TEST(CppSampling, DiscreteFamilyBySpecialGenerator) {
  morvel::urng u = morvel::urng::from(std::mt19937_64(9));
  morvel::generator g = morvel::dstd(morvel::binomial(4.0, 0.5)).use_urng(u).init();
  const std::vector<double> exact = {1, 4, 6, 4, 1}; // binomial coefficients of n = 4
  std::vector<double> counts(5, 0.0);
  for (int k : g.sample_discr(40000))
    counts.at(static_cast<std::size_t>(k)) += 1.0;
  EXPECT_GT(morvtest::chi2_pvalue(counts, exact), 1e-4);
  EXPECT_THROW(morvel::dstd(morvel::negativebinomial(0.5, 2.0)), morvel::error);
}

// A multivariate generator fills vectors; its first coordinate of the
// multinormal (mean 1, variance 4) fits the normal law.
TEST(CppSampling, MultinormalVectorsBySpecialGenerator) {
  const double mean[] = {1., -2.}, covar[] = {4., 1., 1., 2.};
  morvel::urng u = morvel::urng::from(std::mt19937_64(21));
  morvel::generator g = morvel::mvstd(morvel::distribution(morv_distr_multinormal(2, mean, covar)))
                            .use_urng(u)
                            .init();
  EXPECT_EQ(g.dimension(), 2);
  std::vector<double> v, first(20000);
  for (double &x : first) {
    g(v);
    ASSERT_EQ(v.size(), 2u);
    x = v[0];
  }
  EXPECT_GT(morvtest::ks_pvalue(
                first, [](double x) { return 0.5 * std::erfc(-(x - 1.) / std::sqrt(8.)); }),
            1e-4);
  EXPECT_THROW(morvel::mvstd(morvel::distribution(morv_distr_multicauchy(2, mean, covar))),
               morvel::error);
}

// Sampling from data: EMPL interpolates the empirical distribution function
// of the sample linearly between its order statistics.
TEST(CppSampling, EmpiricalSampleByLinearInterpolation) {
  MORV_DISTR *d = morv_distr_cemp_new();
  const double data[] = {3., 0., 1., 2.};
  ASSERT_EQ(morv_distr_cemp_set_data(d, data, 4), MORV_OK);
  morvel::urng u = morvel::urng::from(std::mt19937_64(22));
  morvel::generator g = morvel::empl(morvel::distribution(d)).use_urng(u).init();
  std::vector<double> x = g.sample(20000);
  // the uniform law on [0, 3]: every segment carries the mass 1/3
  EXPECT_GT(morvtest::ks_pvalue(x, [](double t) { return std::clamp(t / 3., 0., 1.); }), 1e-4);
}

// The stream generator as a uniform random bit generator: drives
// std::normal_distribution, and its streams, substreams and reset repeat.
TEST(CppStream, DrivesStdDistributionsAndRepeats) {
  morvel::stream s(42);
  std::normal_distribution<double> nd(0.0, 1.0);
  std::vector<double> x(20000);
  for (double &v : x)
    v = nd(s);
  EXPECT_GT(morvtest::ks_pvalue(x, normal_cdf), 1e-3);

  s.reset();
  const auto a = s(), b = s();
  s.reset();
  EXPECT_EQ(s(), a);
  EXPECT_EQ(s(), b);
  s.next_substream();
  const auto c = s();
  EXPECT_NE(c, a);
  s.reset_substream();
  EXPECT_EQ(s(), c);

  // the same stream drives the library's generators
  morvel::stream t(42);
  morvel::generator g = morvel::tdr(morvel::normal()).use_urng(t).init();
  EXPECT_TRUE(std::isfinite(g()));
}

TEST(CppOwnership, MovesClonesAndDestructionInEveryOrder) {
  morvel::urng u = morvel::urng::from(std::mt19937_64(3));
  morvel::generator a = morvel::tdr(morvel::normal()).use_urng(u).init();
  // a clone continues from the same state and with the same uniform generator
  {
    morvel::generator b = a.clone();
    morvel::generator c = b.clone();
    u.seed(3);
    const double from_b = b();
    u.seed(3);
    EXPECT_EQ(c(), from_b);
    a = std::move(b); // frees the old a
    EXPECT_FALSE(b);
  } // c freed, then b (empty)
  EXPECT_TRUE(std::isfinite(a()));
  morvel::generator d;
  d = a.clone();
  a = morvel::generator(); // original freed before its clone
  EXPECT_TRUE(std::isfinite(d()));

  // a distribution taken over by the parameter object outlives the caller's
  // scope, also for a generator without a private copy
  morvel::generator shared = [] {
    return morvel::tdr(morvel::normal(3.0, 1.0)).private_copy(false).init();
  }();
  morvel::generator shared_clone = shared.clone();
  shared = morvel::generator();
  EXPECT_TRUE(std::isfinite(shared_clone()));

  // distributions: clone, move, release
  morvel::distribution n = morvel::normal(0.0, 2.0);
  morvel::distribution n2 = n.clone();
  morvel::distribution n3 = std::move(n);
  EXPECT_FALSE(n);
  EXPECT_EQ(n2.name(), n3.name());
  morv_distr_free(n3.release());

  // a parameter object never initialised, or moved, is freed once
  auto p1 = morvel::tdr(n2);
  auto p2 = std::move(p1);
  auto p3 = morvel::tdr(n2);
  p3 = std::move(p2);
  auto p4 = morvel::arou(n2);
  // a failing set-up consumes the parameter object
  EXPECT_THROW(morvel::tdr(morvel::cauchy()).c(0.0).init(), morvel::error);
}

} // namespace
