// The special generators of the poisson family under DSTD: the table
// look-up (theta < 10), PD (variants 0 and 1) and PPRSC (variant 2) for
// theta >= 10. Fits against exact poisson probabilities on both sides of the
// switch, huge means, the table state and clones, the auxiliary normal
// generator and the uniform generator it draws from, the largest int.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "distributions/dstdgen_int.h"
#include "dstd/dstd_test.h"
#include "methods/cstd_int.h"

namespace {

using namespace dstdtest;
using cstdtest::distr_ptr;
using cstdtest::gen_ptr;

distr_ptr poisson(double theta) { return own(morv_distr_poisson(&theta, 1)); }
gen_ptr make_gen(const MORV_DISTR *d, int variant, MORV_URNG *urng) {
  return own(dstd_gen(d, variant, urng));
}

// A uniform generator over a std::mt19937_64 whose state can be copied, so
// that two generators can be run on the same numbers.
struct Engine {
  std::mt19937_64 eng;
  MORV_URNG *urng;
  explicit Engine(unsigned long seed) : eng(seed), urng(morv_urng_new(sample, this)) {}
  ~Engine() { morv_urng_free(urng); }
  Engine(const Engine &) = delete;
  Engine &operator=(const Engine &) = delete;
  static double sample(void *state) {
    auto &e = static_cast<Engine *>(state)->eng;
    return (static_cast<double>(e() >> 11) + 0.5) * 0x1p-53;
  }
};

// exact poisson probability of k, independent of the library's own PMF
double pmf(double theta, int k) {
  return std::exp(k * std::log(theta) - theta - std::lgamma(k + 1.0));
}

// p-value of the chi-square test of n draws against the poisson
// probabilities over [lo, hi], with one class for each side beyond.
double fit(MORV_GEN *gen, double theta, int lo, int hi, int n) {
  std::vector<double> probs(static_cast<size_t>(hi - lo + 3), 0.0);
  std::vector<double> counts(probs.size(), 0.0);
  double inside = 0.0;
  for (int k = lo; k <= hi; ++k)
    inside += probs[static_cast<size_t>(k - lo + 1)] = pmf(theta, k);
  double below = 0.0;
  for (int k = 0; k < lo; ++k)
    below += pmf(theta, k);
  probs.front() = below;
  probs.back() = std::max(0.0, 1.0 - inside - below);
  for (int i = 0; i < n; ++i) {
    const int k = morv_sample_discr(gen);
    if (k < 0) {
      ADD_FAILURE() << "negative variate " << k;
      return 0.0;
    }
    counts[k < lo ? 0 : (k > hi ? counts.size() - 1 : static_cast<size_t>(k - lo + 1))] += 1.0;
  }
  return morvtest::chi2_pvalue(counts, probs);
}

const char *const kTable = "_morv_stdgen_sample_poisson_pdtabl";
const char *const kPd = "_morv_stdgen_sample_poisson_pdac";
const char *const kPprsc = "_morv_stdgen_sample_poisson_pprsc";

struct Case {
  double theta;
  int variant;
  const char *routine;
};

std::ostream &operator<<(std::ostream &os, const Case &c) {
  return os << "theta " << c.theta << " variant " << c.variant;
}

class PoissonFit : public ::testing::TestWithParam<Case> {};

TEST_P(PoissonFit, MatchesExactProbabilities) {
  const Case &c = GetParam();
  auto d = poisson(c.theta);
  ASSERT_TRUE(d);
  Engine e(20261221);
  auto gen = make_gen(d.get(), c.variant, e.urng);
  ASSERT_TRUE(gen);
  EXPECT_EQ(routine_name(gen.get()), c.routine);
  // every class with an expected count of at least a few
  const double sd = std::sqrt(c.theta);
  const int lo = std::max(0, static_cast<int>(c.theta - 5.5 * sd));
  const int hi = static_cast<int>(c.theta + 6.0 * sd + 8);
  EXPECT_GT(fit(gen.get(), c.theta, lo, hi, 400000), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Switch, PoissonFit,
    ::testing::Values(Case{0.01, 0, kTable}, Case{0.5, 0, kTable}, Case{1.0, 1, kTable},
                      Case{5.0, 0, kTable}, Case{9.9, 0, kTable}, Case{9.9, 2, kTable},
                      Case{10.0, 0, kPd}, Case{10.0, 1, kPd}, Case{10.0, 2, kPprsc},
                      Case{13.7, 0, kPd}, Case{13.7, 2, kPprsc}, Case{50.0, 0, kPd},
                      Case{50.0, 2, kPprsc}, Case{1000.0, 0, kPd}, Case{1000.0, 2, kPprsc}),
    [](const auto &info) {
      std::string s = std::to_string(static_cast<int>(info.param.theta * 100)) + "_v" +
                      std::to_string(info.param.variant);
      return s;
    });

// theta = 1e9: the standardised variates binned against the normal law with
// a continuity correction (the skewness, 3e-5, is far below what 200000 draws
// resolve), and the sample mean and variance.
TEST(PoissonHuge, MeanOneBillion) {
  const double theta = 1e9, sd = std::sqrt(theta);
  for (int variant : {0, 2}) {
    SCOPED_TRACE(variant);
    auto d = poisson(theta);
    ASSERT_TRUE(d);
    Engine e(77);
    auto gen = make_gen(d.get(), variant, e.urng);
    ASSERT_TRUE(gen);
    EXPECT_EQ(routine_name(gen.get()), variant == 2 ? kPprsc : kPd);
    const int n = 200000;
    std::vector<double> edges; // in units of sd
    for (double z = -3.0; z <= 3.0 + 1e-9; z += 0.25)
      edges.push_back(z);
    std::vector<double> counts(edges.size() + 1, 0.0), probs(edges.size() + 1, 0.0);
    double sum = 0.0, sum2 = 0.0;
    for (int i = 0; i < n; ++i) {
      const int k = morv_sample_discr(gen.get());
      const double z = (k - theta) / sd;
      sum += z;
      sum2 += z * z;
      counts[static_cast<size_t>(std::upper_bound(edges.begin(), edges.end(), z) -
                                 edges.begin())] += 1.0;
    }
    // P(k < theta + z sd) with the half-integer correction is Phi of the
    // class edge shifted by half a unit: below the resolution of the classes
    const auto Phi = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
    double last = 0.0;
    for (size_t i = 0; i < edges.size(); ++i) {
      const double F = Phi(edges[i] - 0.5 / sd);
      probs[i] = F - last;
      last = F;
    }
    probs.back() = 1.0 - last;
    EXPECT_GT(morvtest::chi2_pvalue(counts, probs), 1e-3);
    // mean 0 and variance 1 in standard units, within 5 standard errors
    const double mean = sum / n, var = sum2 / n - mean * mean;
    EXPECT_NEAR(mean, 0.0, 5.0 / std::sqrt(n));
    EXPECT_NEAR(var, 1.0, 5.0 * std::sqrt(2.0 / n));
  }
}

// Near the largest int the upper tail is returned as 2147483647 (the value
// standing for the unbounded end), never as a negative or wrapped number:
// with theta = 2147480000 that is about 46.9 % of the variates, P(N(0,1) >
// 3647.5 / sqrt(theta)).
TEST(PoissonHuge, UpperTailAtLargestInt) {
  const double theta = 2147480000.0;
  const double expected = 0.5 * std::erfc((3647.5 / std::sqrt(theta)) / std::sqrt(2.0));
  for (int variant : {0, 2}) {
    SCOPED_TRACE(variant);
    auto d = poisson(theta);
    ASSERT_TRUE(d);
    Engine e(5);
    auto gen = make_gen(d.get(), variant, e.urng);
    ASSERT_TRUE(gen);
    const int n = 100000;
    int at_max = 0, below_far = 0;
    for (int i = 0; i < n; ++i) {
      const int k = morv_sample_discr(gen.get());
      ASSERT_GE(k, 0);
      at_max += k == INT_MAX;
      below_far += k < theta - 4.0 * std::sqrt(theta);
    }
    EXPECT_NEAR(at_max / double(n), expected, 5.0 * std::sqrt(0.25 / n));
    EXPECT_LT(below_far, 20); // P = 3.2e-5: the lower tail stays where it is
  }
}

// The table for theta = 9.9 grows only as far as the largest value drawn
// and never beyond 35 entries.
TEST(PoissonTable, GrowsWithTheLargestValueDrawn) {
  auto d = poisson(9.9);
  Engine e(3);
  auto gen = make_gen(d.get(), 0, e.urng);
  ASSERT_TRUE(gen);
  const morv_dstd_gen *G = DSTD_GEN(gen.get());
  ASSERT_GE(G->n_gen_param, 39);
  ASSERT_GE(G->n_gen_iparam, 5);
  const int *entries = &G->gen_iparam[0];
  EXPECT_EQ(*entries, 0);
  int largest = 0;
  for (int i = 0; i < 2000; ++i) {
    largest = std::max(largest, morv_sample_discr(gen.get()));
    ASSERT_EQ(*entries, largest) << "after draw " << i;
  }
  EXPECT_LT(largest, 35);
  // the entries built are the cumulated probabilities
  double F = pmf(9.9, 0);
  for (int k = 1; k <= largest; ++k) {
    F += pmf(9.9, k);
    EXPECT_NEAR(G->gen_param[k - 1], F, 1e-13) << k;
  }
  // uniform numbers beyond the 35th entry are drawn again: the table stops
  // at 35, and the next number gives its value from the table
  Fixed f({1.0 - 1e-15, 0.5});
  morv_chg_urng(gen.get(), f.urng);
  EXPECT_EQ(morv_sample_discr(gen.get()), 10); // F(9) < 0.5 <= F(10) for theta = 9.9
  EXPECT_EQ(*entries, 35);
  EXPECT_EQ(f.drawn, 2); // both numbers used
}

// A clone continues with its source's numbers, with its own copy of the table
// state; both go on independently.
TEST(PoissonClone, ContinuesAsItsSource) {
  for (const double theta : {3.0, 9.9, 10.0, 400.0}) {
    for (int variant : {0, 2}) {
      SCOPED_TRACE(std::to_string(theta) + " " + std::to_string(variant));
      auto d = poisson(theta);
      Engine a(11), b(0);
      auto gen = make_gen(d.get(), variant, a.urng);
      ASSERT_TRUE(gen);
      for (int i = 0; i < 50; ++i)
        morv_sample_discr(gen.get());
      auto clone = own(morv_gen_clone(gen.get()));
      ASSERT_TRUE(clone);
      const morv_dstd_gen *G = DSTD_GEN(gen.get()), *C = DSTD_GEN(clone.get());
      ASSERT_NE(G->gen_param, C->gen_param);
      ASSERT_NE(G->gen_iparam, C->gen_iparam);
      EXPECT_TRUE(std::equal(G->gen_param, G->gen_param + G->n_gen_param, C->gen_param));
      EXPECT_TRUE(std::equal(G->gen_iparam, G->gen_iparam + G->n_gen_iparam, C->gen_iparam));
      b.eng = a.eng;
      morv_chg_urng(clone.get(), b.urng);
      for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(morv_sample_discr(gen.get()), morv_sample_discr(clone.get())) << i;
    }
  }
}

// PD's normal variates come from the generator's uniform generator and
// follow morv_chg_urng; PPRSC and the table have no auxiliary generator.
TEST(PoissonPd, NormalsFollowTheUniformGenerator) {
  auto d = poisson(10.0);
  Engine first(1), second(2), copy(2);
  auto gen = make_gen(d.get(), 0, first.urng);
  ASSERT_TRUE(gen);
  ASSERT_NE(gen->aux_gen, nullptr);
  EXPECT_EQ(gen->aux_gen->urng, first.urng);
  for (int i = 0; i < 10; ++i)
    morv_sample_discr(gen.get());
  morv_chg_urng(gen.get(), second.urng);
  EXPECT_EQ(gen->aux_gen->urng, second.urng);
  auto fresh = make_gen(d.get(), 0, copy.urng);
  ASSERT_TRUE(fresh);
  const std::mt19937_64 untouched = first.eng;
  for (int i = 0; i < 2000; ++i)
    ASSERT_EQ(morv_sample_discr(gen.get()), morv_sample_discr(fresh.get())) << i;
  EXPECT_TRUE(first.eng == untouched);
  EXPECT_TRUE(second.eng == copy.eng);

  for (const double theta : {9.9, 10.0}) {
    auto d2 = poisson(theta);
    auto pprsc = make_gen(d2.get(), 2, nullptr);
    ASSERT_TRUE(pprsc);
    EXPECT_EQ(pprsc->aux_gen, nullptr);
  }
}

// A reinitialisation after a change of theta across the switch picks the
// other generator, resets the table and makes the normal generator PD needs.
TEST(PoissonReinit, AcrossTheSwitch) {
  auto d = poisson(4.0);
  Engine e(9);
  auto gen = make_gen(d.get(), 0, e.urng);
  ASSERT_TRUE(gen);
  for (int i = 0; i < 100; ++i)
    morv_sample_discr(gen.get());
  EXPECT_GT(DSTD_GEN(gen.get())->gen_iparam[0], 0);
  double theta = 60.0;
  ASSERT_EQ(morv_distr_discr_set_pmfparams(gen->distr, &theta, 1), MORV_OK);
  ASSERT_EQ(morv_reinit(gen.get()), MORV_OK);
  EXPECT_EQ(routine_name(gen.get()), kPd);
  ASSERT_NE(gen->aux_gen, nullptr);
  EXPECT_EQ(gen->aux_gen->urng, e.urng);
  EXPECT_GT(fit(gen.get(), 60.0, 25, 110, 200000), 1e-3);
  theta = 2.5;
  ASSERT_EQ(morv_distr_discr_set_pmfparams(gen->distr, &theta, 1), MORV_OK);
  ASSERT_EQ(morv_reinit(gen.get()), MORV_OK);
  EXPECT_EQ(routine_name(gen.get()), kTable);
  EXPECT_EQ(DSTD_GEN(gen.get())->gen_iparam[0], 0);
  EXPECT_GT(fit(gen.get(), 2.5, 0, 14, 200000), 1e-3);
}

class PoissonReports : public morvtest::WithReports {};

// Variants 0, 1 and 2 only: others are refused by the setter (the old
// variant kept) and, reaching the family's set-up with a generator, give a
// warning and a failure.
TEST_F(PoissonReports, UnknownVariants) {
  auto d = poisson(5.0);
  for (int variant : {-1, 3, 4, 99, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(variant);
    MORV_PAR *par = morv_dstd_new(d.get());
    ASSERT_NE(par, nullptr);
    ASSERT_EQ(morv_dstd_set_variant(par, 2), MORV_OK);
    rec.clear();
    EXPECT_EQ(morv_dstd_set_variant(par, variant), MORV_ERR_PAR_VARIANT);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(rec.last().code, MORV_ERR_PAR_VARIANT);
    auto gen = own(morv_init(par));
    ASSERT_TRUE(gen);
    EXPECT_EQ(gen->variant, 2u);
    // the family's set-up with a generator whose variant is unknown
    rec.clear();
    gen->variant = static_cast<unsigned>(variant);
    EXPECT_EQ(_morv_stdgen_poisson_init(nullptr, gen.get()), MORV_FAILURE);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(rec.last().code, MORV_ERR_SHOULD_NOT_HAPPEN);
    EXPECT_EQ(rec.last().objid, gen->genid);
    EXPECT_EQ(rec.last().reason, "");
    // and so does a reinitialisation
    rec.clear();
    EXPECT_EQ(morv_reinit(gen.get()), MORV_ERR_GEN_DATA);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "parameters"));
  }
}

// A reinitialisation ends the switch-off of PD's normal generator too (here
// switched off as a loop without progress does it).
TEST_F(PoissonReports, ReinitRevivesTheNormalGenerator) {
  auto d = poisson(30.0);
  Engine e(4);
  auto gen = make_gen(d.get(), 0, e.urng);
  ASSERT_TRUE(gen);
  _morv_cstd_no_progress(gen->aux_gen);
  rec.clear();
  morv_sample_discr(gen.get());
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_SAMPLING));
  ASSERT_EQ(morv_reinit(gen.get()), MORV_OK);
  rec.clear();
  EXPECT_GT(fit(gen.get(), 30.0, 8, 60, 100000), 1e-3);
  EXPECT_EQ(rec.size(), 0u);
}

// A sampling loop that cannot accept (a uniform generator stuck at a value
// every trial rejects) ends with a report instead of running for ever.
TEST_F(PoissonReports, StuckUniformGeneratorIsReported) {
  struct Stuck {
    double theta;
    int variant;
    std::vector<double> u;
  };
  // table: 1 lies above every entry; PD: 0 gives the normal variate -2,
  // rejected, then no finite exponential variate; PPRSC: the right tail, the
  // same point rejected in every trial
  const Stuck cases[] = {{9.9, 0, {1.0}}, {10.0, 0, {0.0}}, {10.0, 2, {0.9999999999999}}};
  for (const Stuck &c : cases) {
    SCOPED_TRACE(c.theta);
    auto d = poisson(c.theta);
    Fixed f(c.u);
    auto gen = make_gen(d.get(), c.variant, f.urng);
    ASSERT_TRUE(gen);
    rec.clear();
    morv_sample_discr(gen.get());
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_SAMPLING)) << rec.size();
  }
}

} // namespace
