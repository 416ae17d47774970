// Goodness of fit, cloning, reinitialisation and bad vectors, for both table
// methods (DGT in its two variants and with several guide factors, DAU with
// several urn factors).
#include <cmath>
#include <functional>
#include <string>

#include "discrete_test.h"

namespace {

using discrtest::draw_counts;
using discrtest::pooled;
using discrtest::pv_distr;
using discrtest::random_pv;
using morvtest::chi2_pvalue;

// One row of the parameter table: a label plus a factory that turns a distribution into a
// parameter object for one method and one setting. Every Sampling test runs once per row.
struct Method {
  // The prefix carries meaning: BadVectorsGiveNoGenerator looks for "DAU" at the start to choose
  // the reports it expects, and otherwise expects those of DGT. Names must also stay distinct once
  // '.' has become '_'.
  const char *name;
  // Stops before initialisation, so a test can still change settings on the parameter object. The
  // result is null when the constructor refuses the distribution, as with an empty vector.
  std::function<MORV_PAR *(const MORV_DISTR *)> make;
};

// googletest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
std::ostream &operator<<(std::ostream &os, const Method &m) { return os << m.name; }

const Method kMethods[] = {
    {"DGT_default", [](const MORV_DISTR *d) { return morv_dgt_new(d); }},
    {"DGT_div",
     [](const MORV_DISTR *d) {
       MORV_PAR *p = morv_dgt_new(d);
       // A null from the constructor skips the setter and is handed on, because the empty-vector
       // test expects to receive it.
       if (p) morv_dgt_set_variant(p, 1);
       return p;
     }},
    {"DGT_add_f3",
     [](const MORV_DISTR *d) {
       MORV_PAR *p = morv_dgt_new(d);
       // The comma operator keeps both setters under the one null check.
       if (p) morv_dgt_set_variant(p, 2), morv_dgt_set_guidefactor(p, 3.0);
       return p;
     }},
    {"DGT_f0.1",
     [](const MORV_DISTR *d) {
       MORV_PAR *p = morv_dgt_new(d);
       if (p) morv_dgt_set_guidefactor(p, 0.1);
       return p;
     }},
    {"DAU_default", [](const MORV_DISTR *d) { return morv_dau_new(d); }},
    {"DAU_f2.5",
     [](const MORV_DISTR *d) {
       MORV_PAR *p = morv_dau_new(d);
       if (p) morv_dau_set_urnfactor(p, 2.5);
       return p;
     }},
};

// Holds the random stream and the report recorder of one test. googletest builds a new fixture for
// each test and method, so neither draws nor reports carry over.
class Sampling : public ::testing::TestWithParam<Method> {
protected:
  morvtest::ReportRecorder rec;
  // The fixed seed makes the p-values repeatable from run to run. Generators borrow this stream
  // and do not own it, so a test frees its generators in its body, before TearDown releases the
  // stream.
  MORV_URNG *urng = morvtest::mt_urng(20261220);
  void TearDown() override { morv_urng_free(urng); }

  // Full path from distribution to generator, with null handed on from either stage. The caller
  // owns the generator; the parameter object is not used again after morv_init.
  MORV_GEN *make(const MORV_DISTR *d) {
    MORV_PAR *par = GetParam().make(d);
    if (par == nullptr) return nullptr;
    // Has to come before morv_init, which passes the stream on to the generator.
    morv_set_urng(par, urng);
    return morv_init(par);
  }

  // draws n variates from a generator for the PV and tests them against it
  double pvalue_of_pv(const std::vector<double> &pv, int n, size_t pool = 1) {
    // The left bound -3 makes a method that forgets to add the offset land in the wrong cells.
    MORV_DISTR *d = pv_distr(pv, -3);
    MORV_GEN *gen = make(d);
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
    // and the 0.0 below also fails the caller's bound.
    EXPECT_NE(gen, nullptr);
    if (gen == nullptr) return 0.0;
    const auto counts = draw_counts(gen, -3, static_cast<int>(pv.size()), n);
    morv_free(gen);
    morv_distr_free(d);
    if (pool == 1) return chi2_pvalue(counts, pv);
    // grouped by blocks of consecutive indices and, across the whole range,
    // by the index modulo the block count
    const double p_block = chi2_pvalue(pooled(counts, pool), pooled(pv, pool));
    const size_t groups = pv.size() / pool;
    std::vector<double> c_mod(groups, 0.0), p_mod(groups, 0.0);
    for (size_t i = 0; i < pv.size(); ++i) {
      // With a million entries and pool 1000, index 123456 counts in block 123 and in residue 456.
      // Mass moved between neighbours mostly stays inside a block but changes the residue, so the
      // two groupings cover each other.
      c_mod[i % groups] += counts[i];
      p_mod[i % groups] += pv[i];
    }
    // The smaller value lets either grouping reject on its own.
    return std::min(p_block, chi2_pvalue(c_mod, p_mod));
  }
};

TEST_P(Sampling, LengthOneGivesLeftBound) {
  MORV_DISTR *d = pv_distr({0.25}, -7);
  MORV_GEN *gen = make(d);
  ASSERT_NE(gen, nullptr);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(morv_sample_discr(gen), -7);
  morv_free(gen);
  morv_distr_free(d);
}

// A correct sampler falls below 1e-4 about once in ten thousand streams, and the fixed seed keeps
// the outcome the same on every run.
TEST_P(Sampling, ChiSquareShortVectors) {
  EXPECT_GT(pvalue_of_pv({0.3, 0.7}, 100000), 1e-4);
  // Expected shares are 1/6, 1/3 and 1/2, about 16667, 33333 and 50000 of the draws.
  EXPECT_GT(pvalue_of_pv({1, 2, 3}, 100000), 1e-4); // need not sum to 1
  EXPECT_GT(pvalue_of_pv(random_pv(10, 1), 200000), 1e-4);
}

TEST_P(Sampling, ChiSquareLength1000) {
  EXPECT_GT(pvalue_of_pv(random_pv(1000, 2), 1000000), 1e-4);
}

TEST_P(Sampling, ChiSquareLengthMillionGrouped) {
  // Two draws per entry are too few for a chi-square test; groups of 1000 entries get about 2000
  // draws each.
  EXPECT_GT(pvalue_of_pv(random_pv(1000000, 3), 2000000, 1000), 1e-4);
}

TEST_P(Sampling, ZeroEntriesNeverDrawn) {
  std::vector<double> pv = random_pv(200, 4);
  // Zeros sit in a run at both ends, as a pair in the middle and alone, so that table borders and
  // skipped neighbours are both exercised.
  for (int i : {0, 1, 2, 50, 51, 120, 197, 198, 199})
    pv[i] = 0.0;
  MORV_DISTR *d = pv_distr(pv);
  MORV_GEN *gen = make(d);
  ASSERT_NE(gen, nullptr);
  const auto counts = draw_counts(gen, 0, 200, 400000);
  for (int i : {0, 1, 2, 50, 51, 120, 197, 198, 199})
    EXPECT_EQ(counts[i], 0.0) << i;
  EXPECT_GT(chi2_pvalue(counts, pv), 1e-4);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_P(Sampling, DominantEntryAmongTinyOnes) {
  // entry 700 carries all but 1e-9 of the mass; the tiny ones stay possible
  std::vector<double> pv(1001, 1e-12);
  pv[700] = 1.0;
  MORV_DISTR *d = pv_distr(pv);
  MORV_GEN *gen = make(d);
  ASSERT_NE(gen, nullptr);
  int others = 0;
  // The tiny entries together have mass 1e-9, so 200000 draws are expected to hit them 0.0002
  // times; a single hit points to a wrong table.
  for (int i = 0; i < 200000; ++i)
    others += morv_sample_discr(gen) != 700;
  EXPECT_EQ(others, 0);
  morv_free(gen);
  morv_distr_free(d);

  // the reverse: many equal entries and one tiny among them
  std::vector<double> pv2(500, 1.0);
  // The tiny entry expects about 1e-9 hits in 500000 draws, each of the others about 1002.
  pv2[17] = 1e-12;
  EXPECT_GT(pvalue_of_pv(pv2, 500000), 1e-4);
}

// binomial(20, 0.3) and geometric(0.2), written out here
double binomial_pmf(int k, const MORV_DISTR *) {
  if (k < 0 || k > 20) return 0.0;
  return std::exp(std::lgamma(21.0) - std::lgamma(k + 1.0) - std::lgamma(21.0 - k) +
                  k * std::log(0.3) + (20 - k) * std::log(0.7));
}
// Meant for k >= 0, where the terms add up to 0.2 / (1 - 0.8) = 1, the sum given to the object
// below.
double geometric_pmf(int k, const MORV_DISTR *) { return 0.2 * std::pow(0.8, k); }

TEST_P(Sampling, VectorMadeFromMassFunction) {
  // bounded domain
  MORV_DISTR *b = morv_distr_discr_new();
  morv_distr_discr_set_pmf(b, binomial_pmf);
  morv_distr_discr_set_domain(b, 0, 20);
  // Leaves just the reports of the constructor and the initialisation for the count below.
  rec.clear();
  MORV_GEN *gen = make(b);
  ASSERT_NE(gen, nullptr);
  // A missing vector is a warning here, not a failure: it is computed from the mass function and
  // the generator is still made.
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_EQ(rec.last().reason, "PV. Try to compute it.");
  std::vector<double> probs(21);
  for (int k = 0; k <= 20; ++k)
    probs[k] = binomial_pmf(k, b);
  EXPECT_GT(chi2_pvalue(draw_counts(gen, 0, 21, 300000), probs), 1e-4);
  morv_free(gen);
  morv_distr_free(b);

  // unbounded domain with a known sum: the tail beyond 1 - 1e-8 is cut off
  MORV_DISTR *g = morv_distr_discr_new();
  morv_distr_discr_set_pmf(g, geometric_pmf);
  // With the sum known, the method can tell how much mass is still outside the vector. After n
  // terms the tail is 0.8^n: 1.13e-8 for n = 82 and 9.0e-9 for n = 83, hence a length of 83.
  morv_distr_discr_set_pmfsum(g, 1.0);
  gen = make(g);
  ASSERT_NE(gen, nullptr);
  probs.assign(83, 0.0);
  for (int k = 0; k < 83; ++k)
    probs[k] = geometric_pmf(k, g);
  EXPECT_GT(chi2_pvalue(draw_counts(gen, 0, 83, 300000), probs), 1e-4);
  // the caller's object is untouched; the generator's copy holds the vector
  EXPECT_EQ(morv_distr_discr_get_pv(g, nullptr), 0);
  EXPECT_EQ(morv_distr_discr_get_pv(morv_get_distr(gen), nullptr), 83);
  morv_free(gen);
  morv_distr_free(g);
}

TEST_P(Sampling, CloneSamplesLikeSource) {
  MORV_DISTR *d = pv_distr(random_pv(300, 5), 10);
  MORV_GEN *gen = make(d);
  ASSERT_NE(gen, nullptr);
  // Moves the source past its fresh state before it is cloned.
  for (int i = 0; i < 100; ++i)
    morv_sample_discr(gen);
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  // The std::string makes this a comparison of the text, not of two pointers.
  EXPECT_NE(std::string(morv_get_genid(clone)), morv_get_genid(gen));
  EXPECT_EQ(morv_get_urng(clone), urng);
  // Two streams with equal seeds, one per generator. On a single shared stream the second run
  // would go on where the first stopped and the sequences could not match.
  MORV_URNG *twin = morvtest::mt_urng(99);
  MORV_URNG *twin2 = morvtest::mt_urng(99);
  morv_chg_urng(gen, twin);
  morv_chg_urng(clone, twin2);
  std::vector<int> a, b;
  for (int i = 0; i < 2000; ++i)
    a.push_back(morv_sample_discr(gen));
  morv_free(gen); // the clone owns its tables
  morv_distr_free(d);
  for (int i = 0; i < 2000; ++i)
    b.push_back(morv_sample_discr(clone));
  EXPECT_EQ(a, b);
  morv_free(clone);
  morv_urng_free(twin);
  morv_urng_free(twin2);
}

TEST_P(Sampling, ReinitFollowsCallersVector) {
  MORV_DISTR *d = pv_distr({1, 1});
  MORV_PAR *par = GetParam().make(d);
  ASSERT_NE(par, nullptr);
  // Makes the generator hold d itself, so a vector set on d later is what morv_reinit reads. It
  // must be set before morv_init.
  morv_set_use_distr_privatecopy(par, 0);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(morv_get_distr(gen), d);

  // a longer vector on the same object
  const std::vector<double> pv = random_pv(40, 6);
  morv_distr_discr_set_pv(d, pv.data(), 40);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_GT(chi2_pvalue(draw_counts(gen, 0, 40, 200000), pv), 1e-4);

  // a bad vector makes the generator return the error value
  const double bad[3] = {1, -1, 1};
  morv_distr_discr_set_pv(d, bad, 3);
  rec.clear();
  // A failed reinitialisation leaves the generator object alive: it can still be called,
  // reinitialised and freed.
  EXPECT_EQ(morv_reinit(gen), MORV_ERR_GEN_DATA);
  EXPECT_EQ(rec.last().reason, "probability < 0");
  // Clears the code left by the failed reinitialisation, so the one checked below comes from the
  // sampling call.
  morv_reset_errno();
  // 0 is also a valid index, so the return value alone does not reveal the error; the error code
  // does.
  EXPECT_EQ(morv_sample_discr(gen), 0);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);

  // and a good one repairs it
  const double good[3] = {0, 0, 1};
  // With all the mass on entry 2, each draw is fixed and can be compared exactly.
  morv_distr_discr_set_pv(d, good, 3);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(morv_sample_discr(gen), 2);
  MORV_GEN *clone = morv_gen_clone(gen);
  EXPECT_EQ(morv_sample_discr(clone), 2);
  morv_free(clone);
  // The generator still points to d, so it goes first.
  morv_free(gen);
  morv_distr_free(d);
}

// A generator's first tables live in its own block: a longer vector moves
// them out on reinitialisation, a shorter one back in, and clones copy them
// from either place.
TEST_P(Sampling, ReinitMovesTablesInAndOut) {
  MORV_DISTR *d = pv_distr(random_pv(50, 7));
  MORV_PAR *par = GetParam().make(d);
  ASSERT_NE(par, nullptr);
  morv_set_use_distr_privatecopy(par, 0);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  // Starting from 50 entries: out at 700, back in at 20, the original size at 50, out again at
  // 3000 and in at 10.
  for (int n : {700, 20, 50, 3000, 10}) {
    const std::vector<double> pv = random_pv(n, 8 + n);
    morv_distr_discr_set_pv(d, pv.data(), n);
    ASSERT_EQ(morv_reinit(gen), MORV_OK) << n;
    EXPECT_GT(chi2_pvalue(draw_counts(gen, 0, n, 100000), pv), 1e-4) << n;
    MORV_GEN *clone = morv_gen_clone(gen);
    ASSERT_NE(clone, nullptr);
    // The clone shares the source's stream, so these are fresh draws and not a repeat of the
    // sample above.
    EXPECT_GT(chi2_pvalue(draw_counts(clone, 0, n, 100000), pv), 1e-4) << n;
    morv_free(clone);
  }
  morv_free(gen);
  morv_distr_free(d);
}

struct BadVector {
  const char *what;
  std::vector<double> pv;
  int code;           // of the failure
  const char *reason; // of the failure
};

TEST_P(Sampling, BadVectorsGiveNoGenerator) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  const bool dau = std::string(GetParam().name).rfind("DAU", 0) == 0;
  const double inf = std::numeric_limits<double>::infinity();
  // In the overflow case each entry is finite, but 2e308 is beyond the largest double, so only a
  // check of the sum can catch it. For the all-zero vector the two methods report different codes.
  const std::vector<BadVector> cases = {
      {"negative", {0.5, -0.1, 0.6}, MORV_ERR_GEN_DATA, "probability < 0"},
      {"NaN", {0.5, std::nan(""), 0.6}, MORV_ERR_GEN_DATA, "probability not finite"},
      {"infinity", {0.5, inf, 0.6}, MORV_ERR_GEN_DATA, "probability not finite"},
      {"overflowing sum", {1e308, 1e308}, MORV_ERR_GEN_DATA, "sum of probabilities not finite"},
      {"all zero",
       {0, 0, 0},
       dau ? MORV_ERR_SHOULD_NOT_HAPPEN : MORV_ERR_GEN_DATA,
       dau ? "" : "sum of probabilities = 0"},
  };
  for (const auto &c : cases) {
    MORV_DISTR *d = pv_distr(c.pv);
    rec.clear();
    MORV_PAR *par = GetParam().make(d);
    // The constructor accepts these vectors; their values are checked in morv_init.
    ASSERT_NE(par, nullptr);
    EXPECT_EQ(morv_init(par), nullptr) << c.what;
    ASSERT_GE(rec.size(), 1u) << c.what;
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(rec.last().code, c.code) << c.what;
    EXPECT_EQ(rec.last().reason, c.reason) << c.what;
    // At this stage the report carries a generator id, the method name followed by a dot and more.
    // The constructor's report further down has the bare method name.
    EXPECT_EQ(rec.last().objid.substr(0, 4), dau ? "DAU." : "DGT.");
    EXPECT_EQ(rec.last().file, dau ? "src/methods/dau" : "src/methods/dgt");
    morv_distr_free(d);
  }

  // an empty vector: there is no vector at all
  MORV_DISTR *e = morv_distr_discr_new();
  // Null with length 0 is accepted and leaves the object without a vector, so the refusal comes
  // later, from the method's constructor.
  ASSERT_EQ(morv_distr_discr_set_pv(e, nullptr, 0), MORV_OK);
  rec.clear();
  EXPECT_EQ(GetParam().make(e), nullptr);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, dau ? "DAU" : "DGT");
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_EQ(rec.last().reason, "PV");
  morv_distr_free(e);
}

INSTANTIATE_TEST_SUITE_P(TableMethods, Sampling, ::testing::ValuesIn(kMethods),
                         [](const auto &info) {
                           // googletest allows letters, digits and underscores in these names, so
                           // "DGT_f0.1" is run as "DGT_f0_1".
                           std::string s = info.param.name;
                           for (char &ch : s)
                             if (ch == '.') ch = '_';
                           return s;
                         });

} // namespace
