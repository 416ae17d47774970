// DAU: constructor and setter, the urn table, sampling with given uniform
// numbers, and the information text.
#include <algorithm>
#include <cmath>
#include <string>

#include "discrete_test.h"
#include "methods/dau_int.h"

namespace {

using discrtest::FixedSequence;
using discrtest::pv_distr;
using discrtest::random_pv;
using morvtest::WithReports;

// Geometric mass function with success probability 0.2, summing to 1 over k >= 0. It stands for a
// distribution that has a PMF but no PV.
double geometric_pmf(int k, const MORV_DISTR *) { return 0.2 * std::pow(0.8, k); }

// Valid only for a generator made by DAU, since the cast is unchecked. The reference dies with the
// generator, so read the tables before morv_free.
const morv_dau_gen &record(const MORV_GEN *gen) {
  return *static_cast<const morv_dau_gen *>(gen->method_gen);
}

// Holds the distribution and the uniform source of a test. Generators are not kept here: a test
// frees what init() returns, while the fixture frees the distribution.
class Dau : public WithReports {
protected:
  // Builds a DAU generator on a fresh distribution that draws its uniforms from seq. The previous
  // distribution is freed first, so a test may call this repeatedly. A factor of 0 means the
  // setter is not called, which keeps the default and its mark in the information text.
  MORV_GEN *init(const std::vector<double> &pv, double factor = 0, int left = 0) {
    morv_distr_free(d);
    d = pv_distr(pv, left);
    MORV_PAR *par = morv_dau_new(d);
    if (par == nullptr) return nullptr;
    if (factor > 0) morv_dau_set_urnfactor(par, factor);
    morv_set_urng(par, seq.urng);
    return morv_init(par);
  }
  void TearDown() override { morv_distr_free(d); }
  MORV_DISTR *d = nullptr;
  // Must be filled with set() before the first draw, because sample() indexes the list and takes a
  // remainder by its length. Tests that only read the tables leave it empty.
  FixedSequence seq;
};

// The mass the urn gives to each index, in units of cells.
std::vector<double> urn_mass(const morv_dau_gen &g) {
  // Sums what each cell hands out: the part below the cut point goes to the cell's own index, the
  // rest to its alias. For (3, 1), cell 0 gives 1 to index 0 and cell 1 gives 0.5 to each index,
  // so the masses are 1.5 and 0.5, which is 2 * 3/4 and 2 * 1/4.
  std::vector<double> mass(g.len, 0.0);
  for (int c = 0; c < g.urn_size; ++c) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_GE(g.qx[c], 0.0);
    EXPECT_LE(g.qx[c], 1.0);
    EXPECT_GE(g.jx[c], 0);
    EXPECT_LT(g.jx[c], g.len);
    // Cells from len on have no index of their own. A cut point above 0 there would be lost from
    // the sum, so the callers also check that it is 0.
    if (c < g.len) mass[c] += g.qx[c];
    mass[g.jx[c]] += 1.0 - g.qx[c];
  }
  return mass;
}

TEST_F(Dau, UrnReproducesVector) {
  // The weights need not sum to 1. The vector of equal entries is a case where, with factor 1,
  // every index should fill one cell up to round-off.
  std::vector<std::vector<double>> vectors = {{1.0},
                                              {1, 1},
                                              {3, 1},
                                              {0.3, 0.7},
                                              random_pv(10, 21),
                                              random_pv(1000, 22),
                                              random_pv(100000, 23),
                                              std::vector<double>(46, 0.8867347050723186)};
  // One entry holds nearly everything: with factor 1 it is due almost 1000 cells, so it has to
  // serve as alias for practically the whole urn.
  std::vector<double> tiny(1000, 1e-12);
  tiny[321] = 1.0;
  vectors.push_back(tiny);
  // Zero entries at both ends and side by side in the middle.
  std::vector<double> zeros = random_pv(100, 24);
  for (int i : {0, 1, 40, 41, 98, 99})
    zeros[i] = 0.0;
  vectors.push_back(zeros);

  for (const auto &pv : vectors)
    for (double factor : {1.0, 1.5, 3.0}) {
      MORV_GEN *gen = init(pv, factor);
      ASSERT_NE(gen, nullptr);
      const morv_dau_gen &g = record(gen);
      const int n = static_cast<int>(pv.size());
      ASSERT_EQ(g.len, n);
      // The factor is applied by truncation and never shrinks the urn below the vector: length 1
      // with factor 1.5 gives 1 cell, length 2 gives 3.
      ASSERT_EQ(g.urn_size, std::max(n, static_cast<int>(n * factor)));
      double sum = 0;
      for (double p : pv)
        sum += p;
      const std::vector<double> mass = urn_mass(g);
      for (int k = 0; k < n; ++k) {
        // The whole urn holds urn_size cells of mass 1, so an index is due its probability times
        // that number.
        const double expect = g.urn_size * pv[k] / sum;
        // The absolute term is needed for the small entries. A weight of 1e-12 among 1000 cells
        // expects about 1e-9, where a relative bound alone would be near 1e-18, far below the
        // round-off of cells near 1.
        ASSERT_NEAR(mass[k], expect, 1e-9 * expect + 64 * 2.2e-16 * g.urn_size)
            << "n=" << n << " factor=" << factor << " k=" << k;
        // Compared exactly: any positive remainder, however small, would let an index of
        // probability 0 be drawn.
        if (pv[k] == 0.0) {
          ASSERT_EQ(mass[k], 0.0);
        }
      }
      for (int c = n; c < g.urn_size; ++c)
        ASSERT_EQ(g.qx[c], 0.0);
      morv_free(gen);
    }
  EXPECT_EQ(rec.size(), 0u); // no round-off worth a warning
}

// Large urns are paired in four interleaved parts and a last pass over what
// they leave over: vectors whose rich cells all sit in one part, sorted ones,
// constant ones and ones around the size where the parts begin must give the
// same exact urn as any other.
TEST_F(Dau, UrnReproducesVectorInParts) {
  // The constant vector has neither rich nor poor cells with factor 1: 5000 * 0.25 / 1250 is
  // exactly 1.
  std::vector<std::vector<double>> vectors = {random_pv(4095, 31), random_pv(4096, 32),
                                              random_pv(200000, 33),
                                              std::vector<double>(5000, 0.25)};
  // Sorting gathers the rich cells at one end, and the reversed copy gathers them at the other.
  std::vector<double> rising = random_pv(20000, 34);
  std::sort(rising.begin(), rising.end());
  vectors.push_back(rising);
  vectors.emplace_back(rising.rbegin(), rising.rend());
  // The rich entry is due about 8999.9 of 9000 cells with factor 1, so poor cells everywhere else
  // can be filled from nowhere but there.
  std::vector<double> last_part(9000, 1e-9);
  last_part[8500] = 1.0; // the only rich cell, in the last part
  vectors.push_back(last_part);
  // Falls smoothly from 1 to about 3e-7 with a sum near 2000. With factor 1 the first entry is due
  // about 15 cells, and the entries above the mean end near index 5400.
  std::vector<double> decaying(30000);
  for (size_t i = 0; i < decaying.size(); ++i)
    decaying[i] = std::pow(0.9995, static_cast<double>(i));
  vectors.push_back(decaying);
  std::vector<double> zeros = random_pv(12000, 35);
  for (size_t i = 0; i < zeros.size(); i += 7)
    zeros[i] = 0.0;
  vectors.push_back(zeros);

  for (const auto &pv : vectors)
    for (double factor : {1.0, 1.3, 2.0}) {
      MORV_GEN *gen = init(pv, factor);
      ASSERT_NE(gen, nullptr);
      const morv_dau_gen &g = record(gen);
      const int n = static_cast<int>(pv.size());
      ASSERT_EQ(g.urn_size, std::max(n, static_cast<int>(n * factor)));
      double sum = 0;
      for (double p : pv)
        sum += p;
      const std::vector<double> mass = urn_mass(g);
      for (int k = 0; k < n; ++k) {
        const double expect = g.urn_size * pv[k] / sum;
        // Same bound as in the test above; the order in which the parts are paired may change the
        // cells but not the mass of an index.
        ASSERT_NEAR(mass[k], expect, 1e-9 * expect + 64 * 2.2e-16 * g.urn_size)
            << "n=" << n << " factor=" << factor << " k=" << k;
        if (pv[k] == 0.0) {
          ASSERT_EQ(mass[k], 0.0);
        }
      }
      for (int c = n; c < g.urn_size; ++c)
        ASSERT_EQ(g.qx[c], 0.0);
      morv_free(gen);
    }
  EXPECT_EQ(rec.size(), 0u);
}

// On an evenly spaced grid of uniform numbers the urn gives every index its
// share of the grid up to the grid's resolution, with no randomness at all.
TEST_F(Dau, GridOfUniformNumbers) {
  // The entries sum to 1, so they can be compared with relative counts directly.
  const std::vector<double> pv = {0.05, 0.4, 0.0, 0.15, 0.25, 0.0, 0.15};
  for (double factor : {1.0, 2.0, 3.7}) {
    constexpr int kGrid = 100000;
    std::vector<double> u(kGrid);
    // Midpoints keep the numbers strictly inside (0, 1). The number of draws equals the length of
    // the list, so with one uniform per draw the grid is swept exactly once.
    for (int j = 0; j < kGrid; ++j)
      u[j] = (j + 0.5) / kGrid;
    seq.set(u);
    MORV_GEN *gen = init(pv, factor, 3);
    ASSERT_NE(gen, nullptr);
    const auto counts = discrtest::draw_counts(gen, 3, 7, kGrid);
    // A cell splits into at most two pieces, and counting grid points in an interval is off by
    // less than one, hence at most 2 * urn_size points. With factor 3.7 the urn has 25 cells and
    // the bound is 0.0005.
    for (int k = 0; k < 7; ++k)
      EXPECT_NEAR(counts[k] / kGrid, pv[k], 2.0 * record(gen).urn_size / kGrid) << k;
    EXPECT_EQ(counts[2], 0.0);
    EXPECT_EQ(counts[5], 0.0);
    morv_free(gen);
  }
}

TEST_F(Dau, SmallUrns) {
  // (1, 1): two cells with cut point 1; each number returns its own cell
  MORV_GEN *gen = init({1, 1});
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(record(gen).qx[0], 1.0);
  EXPECT_EQ(record(gen).qx[1], 1.0);
  // Times two cells these are 0.4, 1.4, 0.98 and 1.02, so the last two test both sides of the
  // border between the cells.
  seq.set({0.2, 0.7, 0.49, 0.51});
  EXPECT_EQ(morv_sample_discr(gen), 0);
  EXPECT_EQ(morv_sample_discr(gen), 1);
  EXPECT_EQ(morv_sample_discr(gen), 0);
  EXPECT_EQ(morv_sample_discr(gen), 1);
  morv_free(gen);

  // (3, 1): cell 1 is poor with cut point 0.5 and alias 0; cell 0 keeps 1
  gen = init({3, 1});
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(record(gen).qx[0], 1.0);
  EXPECT_EQ(record(gen).jx[0], 0);
  EXPECT_EQ(record(gen).qx[1], 0.5);
  EXPECT_EQ(record(gen).jx[1], 0);
  // Scaled by 2: 0.6 falls in cell 0; 1.2 is 0.2 into cell 1, below its cut point; 1.6 is 0.6 into
  // cell 1, above it, and gives the alias.
  seq.set({0.3, 0.6, 0.8});
  EXPECT_EQ(morv_sample_discr(gen), 0);
  EXPECT_EQ(morv_sample_discr(gen), 1);
  EXPECT_EQ(morv_sample_discr(gen), 0);
  morv_free(gen);

  // urn factor 2 on a vector of length 3: six cells, the last three give aliases
  gen = init({1, 2, 3}, 2.0);
  ASSERT_NE(gen, nullptr);
  ASSERT_EQ(record(gen).urn_size, 6);
  for (int c = 3; c < 6; ++c)
    EXPECT_EQ(record(gen).qx[c], 0.0);
  // The midpoints of cells 3, 4 and 5, which own no index.
  seq.set({3.5 / 6, 4.5 / 6, 5.5 / 6});
  for (int c = 3; c < 6; ++c)
    EXPECT_EQ(morv_sample_discr(gen), record(gen).jx[c]);
  morv_free(gen);
}

TEST_F(Dau, EmptyCellNeverGivesItsOwnIndex) {
  // u m lands exactly on the start of the cell of a zero entry
  seq.set({0.5, 0.75});
  MORV_GEN *gen = init({1, 0});
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(morv_sample_discr(gen), 0);
  EXPECT_EQ(morv_sample_discr(gen), 0);
  morv_free(gen);
  // a uniform number of 1 (outside a generator's contract) stays in range
  seq.set({1.0});
  gen = init({0.5, 0.5, 0.0}, 1.0, 10);
  ASSERT_NE(gen, nullptr);
  const int k = morv_sample_discr(gen);
  EXPECT_TRUE(k == 10 || k == 11) << k;
  morv_free(gen);
}

TEST_F(Dau, ConstructorAndSetter) {
  EXPECT_EQ(morv_dau_new(nullptr), nullptr);
  EXPECT_EQ(rec.last().objid, "DAU");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  MORV_DISTR *c = morv_distr_cont_new();
  EXPECT_EQ(morv_dau_new(c), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  morv_distr_free(c);
  MORV_DISTR *g = morv_distr_discr_new();
  morv_distr_discr_set_pmf(g, geometric_pmf);
  EXPECT_EQ(morv_dau_new(g), nullptr);
  EXPECT_EQ(rec.last().reason, "PV");
  morv_distr_free(g);

  // Built by hand rather than with init(), because the test needs the parameter object before it
  // is initialised. TearDown frees the distribution.
  d = pv_distr({1, 2, 3});
  MORV_PAR *par = morv_dau_new(d);
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(par->method, MORV_METH_DAU);
  EXPECT_EQ(par->variant, 0u);
  EXPECT_EQ(par->urng_aux, nullptr);
  rec.clear();
  EXPECT_EQ(morv_dau_set_urnfactor(par, 0.5), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().code, MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "relative urn size < 1.");
  // NaN compares false with everything, so a plain test for a factor below 1 would let it through.
  EXPECT_EQ(morv_dau_set_urnfactor(par, std::nan("")), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(par->set, 0u);
  EXPECT_EQ(static_cast<morv_dau_par *>(par->method_par)->urn_factor, 1.0);

  MORV_PAR *other = morv_dgt_new(d);
  EXPECT_EQ(morv_dau_set_urnfactor(other, 2.0), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(rec.last().code, MORV_ERR_PAR_INVALID);
  // Gives a DGT parameter object the DAU initialisation routine, so that morv_init reaches that
  // routine's own method check. The object is still the test's to free after the refusal.
  other->init = par->init;
  EXPECT_EQ(morv_init(other), nullptr);
  EXPECT_EQ(rec.last().objid, "DAU");
  morv_par_free(other);
  EXPECT_EQ(morv_dau_set_urnfactor(nullptr, 2.0), MORV_ERR_NULL_POINTER);

  // the refused factor left the default in place
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(record(gen).urn_size, 3);
  morv_free(gen);
}

TEST_F(Dau, InformationText) {
  MORV_GEN *gen = init({2, 2, 1, 5}, 0, -1);
  ASSERT_NE(gen, nullptr);
  const std::string id = morv_get_genid(gen);
  EXPECT_EQ(morv_gen_info(gen, 1), "generator ID: " + id +
                                       "\n\n"
                                       "distribution:\n"
                                       "   name      = unknown\n"
                                       "   type      = discrete univariate distribution\n"
                                       "   functions = PV  [length=4]\n"
                                       "   domain    = (-1, 2)\n"
                                       "\n"
                                       "method: DAU (Alias-Urn)\n"
                                       "\n"
                                       "performance characteristics:\n"
                                       "   E [#look-ups] = 2\n"
                                       "\n"
                                       "parameters:\n"
                                       "   urnfactor = 1  [default]\n"
                                       "\n");
  morv_free(gen);
  // The expected look-ups fit 1 + 1/factor: 2 for the default factor 1 above, 1.5 here. Since the
  // factor was set explicitly, the default mark must be gone.
  gen = init({2, 2, 1, 5}, 2.0);
  ASSERT_NE(gen, nullptr);
  const std::string text = morv_gen_info(gen, 1);
  EXPECT_NE(text.find("   E [#look-ups] = 1.5\n\nparameters:\n   urnfactor = 2  \n\n"),
            std::string::npos)
      << text;
  morv_free(gen);
}

} // namespace
