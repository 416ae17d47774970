// EMPL and HIST: the laws of the variates against distribution functions
// written here (piecewise linear), uniform numbers 0 and 1 from a caller's
// generator, bulk, clone, information texts and the reports on bad input.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "emp/emp_test.h"

namespace {

using emptest::sample_distr;

// Both fixtures inherit rec, the recorder through which the tests read the library's reports. An
// expected size of 0 means that the calls under test reported nothing at all.
class Empl : public morvtest::WithReports {};
class Hist : public morvtest::WithReports {};

// The distribution function of EMPL: linear through (x_(j), j/(n-1)).
double empl_cdf(const std::vector<double> &sorted, double x) {
  // The sample must be in ascending order and hold at least two values, since the result is
  // divided by n - 1.
  const int n = static_cast<int>(sorted.size());
  if (x <= sorted[0]) return 0.;
  if (x >= sorted[n - 1]) return 1.;
  // The two returns above leave only x strictly between the ends, so j lies in 0..n-2 and j + 1 is
  // a valid index. With ties, j is the last of the equal observations: for {0, 1, 1, 2, 3} and x =
  // 1, j is 2 and the result is 2/4, which already includes the atom at 1.
  const int j =
      static_cast<int>(std::upper_bound(sorted.begin(), sorted.end(), x) - sorted.begin()) - 1;
  const double w = sorted[j + 1] - sorted[j];
  return (j + (w > 0 ? (x - sorted[j]) / w : 1.)) / (n - 1);
}

// The distribution function of a histogram: linear inside each bin.
double hist_cdf(const std::vector<double> &prob, const std::vector<double> &bounds, double x) {
  // The probabilities need not add up to 1, as the result is divided by their sum. With prob {1,
  // 2, 3}, bounds {0, 0.5, 2, 10} and x = 2, two full bins give 3, and 3/6 = 0.5.
  double sum = 0., below = 0.;
  for (double p : prob)
    sum += p;
  for (size_t i = 0; i < prob.size(); ++i) {
    if (x >= bounds[i + 1]) {
      below += prob[i];
      continue;
    }
    // The test against the left bound keeps an x below the whole range at 0. An x at or beyond the
    // last bound never gets here: each bin has been added in full and the result is 1.
    if (x > bounds[i]) below += prob[i] * (x - bounds[i]) / (bounds[i + 1] - bounds[i]);
    break;
  }
  return below / sum;
}

// Owns its three objects, so a failed ASSERT that leaves the test early still releases them. It
// must not be copied, because both copies would free the same pointers.
struct Made {
  MORV_DISTR *distr;
  MORV_GEN *gen;
  MORV_URNG *urng;
  ~Made() {
    // The generator goes first, while the distribution and the uniform generator it was set up
    // with still exist.
    morv_free(gen);
    morv_distr_free(distr);
    morv_urng_free(urng);
  }
};

TEST_F(Empl, FollowsTheInterpolatedDistributionFunction) {
  // a skewed sample with a wide gap
  std::vector<double> x = emptest::gamma_sample(60, 3);
  x.push_back(25.);
  Made m{sample_distr(x), nullptr, morv_urng_rngstream_seed_new("empl", 11)};
  MORV_PAR *par = morv_empl_new(m.distr);
  ASSERT_NE(par, nullptr);
  morv_set_urng(par, m.urng);
  m.gen = morv_init(par);
  ASSERT_NE(m.gen, nullptr);
  // Sorting waits until the generator is set up, so the library gets the sample as it was built,
  // with 25 appended at the end. From here on empl_cdf needs the order, and front and back are the
  // ends of the law.
  std::sort(x.begin(), x.end());
  routest::expect_fit(
      routest::draw(m.gen, 1000000), [&x](double v) { return empl_cdf(x, v); }, x.front(),
      x.back());
  EXPECT_EQ(rec.size(), 0u);
}

// A tied pair of observations is an atom of probability 1/(n-1).
TEST_F(Empl, TiedObservationsAreAnAtom) {
  // Five observations make four intervals of probability 1/4 each: [0,1], the empty one between
  // the two ones, [1,2] and [2,3]. Hence a quarter of the variates equals 1 exactly and another
  // quarter lies below.
  const std::vector<double> x = {0., 1., 1., 2., 3.};
  Made m{sample_distr(x), nullptr, morv_urng_rngstream_seed_new("tie", 2)};
  MORV_PAR *par = morv_empl_new(m.distr);
  morv_set_urng(par, m.urng);
  m.gen = morv_init(par);
  ASSERT_NE(m.gen, nullptr);
  const std::vector<double> y = routest::draw(m.gen, 400000);
  const double ones = std::count(y.begin(), y.end(), 1.);
  // The standard error of this share is about 0.0007, so the tolerance is a little over four of
  // them.
  EXPECT_NEAR(ones / 400000., 0.25, 0.003);
  const double below = std::count_if(y.begin(), y.end(), [](double v) { return v < 1.; });
  EXPECT_NEAR(below / 400000., 0.25, 0.003);
}

TEST_F(Empl, TwoObservationsAndUniformsAtTheEnds) {
  // Given in descending order, so that a uniform of 0 yields -1 only if the set-up orders the
  // sample.
  const std::vector<double> x = {3., -1.};
  MORV_DISTR *d = sample_distr(x);
  for (double u : {0., 1.}) {
    emptest::ConstUrng cu(u);
    MORV_PAR *par = morv_empl_new(d);
    ASSERT_NE(par, nullptr);
    morv_set_urng(par, cu.urng);
    MORV_GEN *gen = morv_init(par);
    ASSERT_NE(gen, nullptr);
    // The comparison is exact: at both ends the interpolation has to return the observation
    // itself. A uniform of 1 corresponds to position n - 1 = 1, the last observation, which has no
    // right neighbour to interpolate towards.
    EXPECT_EQ(morv_sample_cont(gen), u == 0. ? -1. : 3.);
    double bulk[3];
    morv_sample_cont_array(gen, bulk, 3);
    EXPECT_EQ(bulk[2], u == 0. ? -1. : 3.);
    // Freed within the loop body, before cu, whose uniform generator it uses, goes out of scope.
    morv_free(gen);
  }
  morv_distr_free(d);
  EXPECT_EQ(rec.size(), 0u);
}

// Observations of opposite sign near the largest double: their difference
// overflows, the variates stay finite and inside.
TEST_F(Empl, ObservationsNearTheLargestDouble) {
  // The difference would be 3.4e308, while the largest double is about 1.8e308.
  const std::vector<double> x = {-1.7e308, 1.7e308};
  Made m{sample_distr(x), nullptr, morv_urng_rngstream_seed_new("wide", 1)};
  MORV_PAR *par = morv_empl_new(m.distr);
  morv_set_urng(par, m.urng);
  m.gen = morv_init(par);
  ASSERT_NE(m.gen, nullptr);
  int above = 0;
  for (int i = 0; i < 10000; ++i) {
    const double v = morv_sample_cont(m.gen);
    ASSERT_TRUE(std::isfinite(v) && v >= x[0] && v <= x[1]) << v;
    above += v > 0;
  }
  // The law is symmetric about 0, so half the draws are expected above it. The standard deviation
  // of the count is 50, and 300 allows six of them.
  EXPECT_NEAR(above, 5000, 300);
}

TEST_F(Empl, BulkCloneAndInformation) {
  const std::vector<double> x = emptest::gamma_sample(30, 5);
  Made m{sample_distr(x), nullptr, morv_urng_rngstream_seed_new("bulk", 3)};
  MORV_PAR *par = morv_empl_new(m.distr);
  morv_set_urng(par, m.urng);
  m.gen = morv_init(par);
  ASSERT_NE(m.gen, nullptr);
  emptest::expect_bulk_equals_single(m.gen, m.urng, 3000);

  // the clone samples from its own copy of the sorted sample
  emptest::expect_clone_continues(m.gen, m.urng, 500);

  const std::string info = morv_gen_info(m.gen, 1);
  // Searching backwards from position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(info.rfind("generator ID: EMPL.", 0), 0u) << info;
  EXPECT_NE(info.find("\n\ndistribution:\n"), std::string::npos) << info;
  EXPECT_NE(info.find("   functions = DATA  [length=30]\n\nmethod: EMPL"), std::string::npos)
      << info;
  EXPECT_NE(info.find("method: EMPL (EMPirical distribution with Linear interpolation)\n\n"),
            std::string::npos);
  EXPECT_NE(info.find("parameters: none\n"), std::string::npos);
  EXPECT_EQ(std::string(morv_gen_info(m.gen, 0)).find("parameters"), std::string::npos);
  EXPECT_EQ(rec.size(), 0u);
}

// One histogram for the goodness-of-fit test. The weights in prob may have any positive sum, since
// hist_cdf divides by it.
struct HistCase {
  const char *name;
  std::vector<double> prob;
  std::vector<double> bounds; // n + 1
  bool given;                 // boundaries given, else equal bins on [front, back]
};

std::vector<HistCase> hist_cases() {
  std::vector<double> p(100), eq(101);
  // Bins 3, 10, ..., 94 are empty, 14 of the 100.
  for (int i = 0; i < 100; ++i)
    p[i] = (i % 7 == 3) ? 0. : 1. + std::sin(0.3 * i); // empty bins among them
  for (int i = 0; i <= 100; ++i)
    eq[i] = -2. + 0.05 * i;
  // Eight boundaries for seven bins of unequal width. The first and last bins have probability 0,
  // so the mass lies on [-2.5, 4] although the range is [-3, 9].
  std::vector<double> given = {-3., -2.5, -1., 0., 0.1, 0.2, 4., 9.};
  return {
      {"two_bins", {0.25, 0.75}, {0., 1., 2.}, false},
      {"equal_100_with_empty", p, eq, false},
      {"given_with_empty_ends", {0., 1., 3., 0., 0.5, 2., 0.}, given, true},
  };
}

TEST_F(Hist, FollowsThePiecewiseLinearDistributionFunction) {
  for (const HistCase &c : hist_cases()) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.prob.size());
    MORV_DISTR *d = morv_distr_cemp_new();
    if (c.given) {
      morv_distr_cemp_set_hist_prob(d, c.prob.data(), n);
      ASSERT_EQ(morv_distr_cemp_set_hist_bins(d, c.bounds.data(), n + 1), MORV_OK);
    } else {
      ASSERT_EQ(morv_distr_cemp_set_hist(d, c.prob.data(), n, c.bounds.front(), c.bounds.back()),
                MORV_OK);
    }
    // Made takes over d here, and its destructor frees it at the end of each round.
    Made m{d, nullptr, morv_urng_rngstream_seed_new("hist", 21)};
    MORV_PAR *par = morv_hist_new(d);
    ASSERT_NE(par, nullptr);
    morv_set_urng(par, m.urng);
    m.gen = morv_init(par);
    ASSERT_NE(m.gen, nullptr);
    const std::vector<double> x = routest::draw(m.gen, 1000000);
    routest::expect_fit(
        x, [&c](double v) { return hist_cdf(c.prob, c.bounds, v); }, c.bounds.front(),
        c.bounds.back());
    // an empty bin is never drawn (its inside, nor its ends where no
    // neighbour has mass)
    for (double v : x) {
      // Finds the bin with bounds[i] <= v < bounds[i + 1]. A v equal to the last boundary gives i
      // = n, which is why the next step limits it to n - 1.
      const int i = static_cast<int>(std::upper_bound(c.bounds.begin(), c.bounds.end(), v) -
                                     c.bounds.begin()) -
                    1;
      const int bin = std::min(i, n - 1);
      if (c.prob[bin] == 0.) {
        // A boundary value is assigned to the bin on its right, though it may be the upper end of
        // the bin on its left. In the third case v = 0 falls into empty bin 3 and is accepted
        // because bin 2 has mass.
        ASSERT_TRUE(v == c.bounds[bin] && bin > 0 && c.prob[bin - 1] > 0.) << v;
      }
    }
    if (n == 2) {
      const double below = std::count_if(x.begin(), x.end(), [](double v) { return v < 1.; });
      EXPECT_NEAR(below / 1e6, 0.25, 0.002);
    }
    emptest::expect_bulk_equals_single(m.gen, m.urng, 5000);
  }
  EXPECT_EQ(rec.size(), 0u);
}

// Uniform numbers 0 and 1 land in the first and last bins of positive
// probability, at their outer ends.
TEST_F(Hist, UniformsAtTheEndsSkipEmptyBins) {
  // The mass lies on [2, 4], so 0 must map to 2 and 1 to 4, not to the ends 0 and 5 of the range.
  const std::vector<double> prob = {0., 0., 2., 1., 0.};
  const std::vector<double> bins = {0., 1., 2., 3., 4., 5.};
  for (bool given : {false, true}) {
    MORV_DISTR *d = morv_distr_cemp_new();
    if (given) {
      morv_distr_cemp_set_hist_prob(d, prob.data(), 5);
      morv_distr_cemp_set_hist_bins(d, bins.data(), 6);
    } else {
      morv_distr_cemp_set_hist(d, prob.data(), 5, 0., 5.);
    }
    for (double u : {0., 1.}) {
      SCOPED_TRACE(std::to_string(given) + " u=" + std::to_string(u));
      emptest::ConstUrng cu(u);
      MORV_PAR *par = morv_hist_new(d);
      morv_set_urng(par, cu.urng);
      MORV_GEN *gen = morv_init(par);
      ASSERT_NE(gen, nullptr);
      const double want = u == 0. ? 2. : 4.;
      EXPECT_NEAR(morv_sample_cont(gen), want, 1e-12);
      double bulk[4];
      morv_sample_cont_array(gen, bulk, 4);
      EXPECT_NEAR(bulk[3], want, 1e-12);
      morv_free(gen);
    }
    // The distribution serves the generators for both uniforms, so it is freed only after the
    // inner loop.
    morv_distr_free(d);
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Hist, CloneAndInformation) {
  const std::vector<double> prob = {1., 2., 3.};
  const std::vector<double> bins = {0., 0.5, 2., 10.};
  MORV_DISTR *d = morv_distr_cemp_new();
  morv_distr_cemp_set_hist_prob(d, prob.data(), 3);
  morv_distr_cemp_set_hist_bins(d, bins.data(), 4);
  Made m{d, nullptr, morv_urng_rngstream_seed_new("clone", 4)};
  MORV_PAR *par = morv_hist_new(d);
  morv_set_urng(par, m.urng);
  m.gen = morv_init(par);
  ASSERT_NE(m.gen, nullptr);
  emptest::expect_clone_continues(m.gen, m.urng, 500);
  const std::string info = morv_gen_info(m.gen, 1);
  // The size counts the three bins, not the four boundaries.
  EXPECT_NE(info.find("   functions = DATA  [histogram of size=3]\n"), std::string::npos) << info;
  EXPECT_NE(info.find("method: HIST (HISTogramm of empirical distribution)\n\n"),
            std::string::npos);
  EXPECT_NE(info.find("parameters: none\n"), std::string::npos);
  EXPECT_EQ(rec.size(), 0u);
}

// A range wider than the largest double: the variates stay finite.
TEST_F(Hist, RangeBeyondTheLargestDouble) {
  // A single bin puts the whole range of 3e308, which overflows as a difference, into the
  // interpolation inside one bin.
  const double prob[] = {1.};
  MORV_DISTR *d = morv_distr_cemp_new();
  morv_distr_cemp_set_hist(d, prob, 1, -1.5e308, 1.5e308);
  Made m{d, nullptr, morv_urng_rngstream_seed_new("wide", 4)};
  MORV_PAR *par = morv_hist_new(d);
  morv_set_urng(par, m.urng);
  m.gen = morv_init(par);
  ASSERT_NE(m.gen, nullptr);
  int above = 0;
  for (int i = 0; i < 10000; ++i) {
    const double v = morv_sample_cont(m.gen);
    ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.5e308) << v;
    above += v > 0;
  }
  EXPECT_NEAR(above, 5000, 300);
}

TEST_F(Empl, BadInputIsRefused) {
  EXPECT_EQ(morv_empl_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  rec.clear();
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  EXPECT_EQ(morv_empl_new(normal), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  morv_distr_free(normal);
  MORV_DISTR *d = morv_distr_cemp_new();
  // Clearing before each attempt ensures that has() finds a report of this attempt and not an
  // earlier one. The same d is then refilled from step to step.
  rec.clear();
  EXPECT_EQ(morv_empl_new(d), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "observed sample"));
  const double one = 1.;
  // One observation leaves n - 1 = 0 intervals, so there is nothing to interpolate.
  morv_distr_cemp_set_data(d, &one, 1);
  rec.clear();
  EXPECT_EQ(morv_empl_new(d), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "number of observed sample"));
  // an observation that is not a number fails the set-up
  const double bad[] = {1., NAN, 2.};
  morv_distr_cemp_set_data(d, bad, 3);
  rec.clear();
  EXPECT_EQ(morv_init(morv_empl_new(d)), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "observation not finite"));
  morv_distr_free(d);
}

TEST_F(Hist, BadInputIsRefused) {
  MORV_DISTR *d = morv_distr_cemp_new();
  const double x[] = {1., 2.};
  morv_distr_cemp_set_data(d, x, 2);
  EXPECT_EQ(morv_hist_new(d), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "histogram"));
  // probabilities without a range are no histogram either
  const double p[] = {1., 2.};
  morv_distr_cemp_set_hist_prob(d, p, 2);
  rec.clear();
  EXPECT_EQ(morv_hist_new(d), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "histogram"));
  rec.clear();
  EXPECT_EQ(morv_hist_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));

  struct Bad {
    std::vector<double> prob;
    const char *reason;
  };
  // Each row breaks one condition. In the fourth both values are finite, but their sum of 2e308
  // overflows; in the last there is no mass to divide by.
  const std::vector<Bad> bad = {
      {{0.5, -0.1, 1.}, "probability < 0"},
      {{0.5, NAN, 1.}, "probability not finite"},
      {{0.5, INFINITY}, "probability not finite"},
      {{1e308, 1e308}, "sum of probabilities not finite"},
      {{0., 0., 0.}, "sum of probabilities = 0"},
  };
  for (const Bad &b : bad) {
    SCOPED_TRACE(b.reason);
    morv_distr_cemp_set_hist(d, b.prob.data(), static_cast<int>(b.prob.size()), 0., 1.);
    MORV_PAR *par = morv_hist_new(d);
    ASSERT_NE(par, nullptr);
    // The constructor accepts these histograms and the set-up rejects them, so the recorder is
    // cleared between the two and the report must come from morv_init.
    rec.clear();
    EXPECT_EQ(morv_init(par), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, b.reason));
  }
  morv_distr_free(d);
}

} // namespace
