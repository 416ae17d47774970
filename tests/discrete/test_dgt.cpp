// DGT: constructor and setters, the tables, exact inversion with given
// uniform numbers, and the information text.
#include <algorithm>
#include <cmath>
#include <string>

#include "discrete_test.h"
#include "methods/dgt_int.h"

namespace {

using discrtest::FixedSequence;
using discrtest::pv_distr;
using discrtest::random_pv;
using morvtest::WithReports;

// Sums to 1 over k >= 0, but DGT cannot know that unless the sum is set or the domain is short
// enough to tabulate.
double geometric_pmf(int k, const MORV_DISTR *) { return 0.2 * std::pow(0.8, k); }

// The cast is unchecked, so pass a DGT generator only, and do not use the reference after
// morv_free.
const morv_dgt_gen &record(const MORV_GEN *gen) {
  return *static_cast<const morv_dgt_gen *>(gen->method_gen);
}

class Dgt : public WithReports {
protected:
  // Builds a DGT generator on a fresh distribution, freeing the one before. Variant 0 and a
  // negative factor mean that the setter is not called. The factor needs a negative marker because
  // 0 is a legal value that asks for sequential search.
  MORV_GEN *init(const std::vector<double> &pv, unsigned variant = 0, double factor = -1,
                 int left = 0) {
    morv_distr_free(d);
    d = pv_distr(pv, left);
    MORV_PAR *par = morv_dgt_new(d);
    if (par == nullptr) return nullptr;
    if (variant) morv_dgt_set_variant(par, variant);
    if (factor >= 0) morv_dgt_set_guidefactor(par, factor);
    morv_set_urng(par, seq.urng);
    return morv_init(par);
  }
  void TearDown() override { morv_distr_free(d); }
  MORV_DISTR *d = nullptr;
  // Draws take their uniforms from here, so set() has to come before the first draw.
  FixedSequence seq;
};

TEST_F(Dgt, ConstructorChecks) {
  EXPECT_EQ(morv_dgt_new(nullptr), nullptr);
  EXPECT_EQ(rec.last().objid, "DGT");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);

  MORV_DISTR *c = morv_distr_cont_new();
  EXPECT_EQ(morv_dgt_new(c), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().reason, "");
  morv_distr_free(c);

  // a mass function on a long domain without a known sum cannot be tabulated
  MORV_DISTR *g = morv_distr_discr_new();
  // Neither a PV nor a PMF is present yet.
  EXPECT_EQ(morv_dgt_new(g), nullptr);
  EXPECT_EQ(rec.last().reason, "PV");
  morv_distr_discr_set_pmf(g, geometric_pmf);
  rec.clear();
  EXPECT_EQ(morv_dgt_new(g), nullptr);
  EXPECT_EQ(rec.last().type, "error");
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_EQ(rec.last().reason, "PV");
  // with the sum known it can, with a warning
  morv_distr_discr_set_pmfsum(g, 1.0);
  rec.clear();
  MORV_PAR *par = morv_dgt_new(g);
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().reason, "PV. Try to compute it.");
  EXPECT_EQ(par->method, MORV_METH_DGT);
  EXPECT_EQ(par->variant, 0u);
  EXPECT_EQ(par->set, 0u);
  // No generator was assigned, so the parameter object carries the library's default one.
  EXPECT_EQ(par->urng, morv_get_default_urng());
  EXPECT_EQ(par->urng_aux, nullptr);
  EXPECT_EQ(static_cast<morv_dgt_par *>(par->method_par)->guide_factor, 1.0);
  morv_par_free(par);
  morv_distr_free(g);
}

TEST_F(Dgt, Setters) {
  d = pv_distr({1, 2});
  MORV_PAR *par = morv_dgt_new(d);
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(morv_dgt_set_guidefactor(par, -0.5), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().reason, "relative table size < 0");
  EXPECT_EQ(morv_dgt_set_guidefactor(par, std::nan("")), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(par->set, 0u);
  // Zero is the lower end of the accepted range, and setting it counts as an explicit choice in
  // the set bits.
  EXPECT_EQ(morv_dgt_set_guidefactor(par, 0.0), MORV_OK);
  EXPECT_EQ(par->set, DGT_SET_GUIDEFACTOR);
  // A refused variant must leave the field at 0, which stands for a choice by vector length at
  // initialisation.
  EXPECT_EQ(morv_dgt_set_variant(par, 3), MORV_ERR_PAR_VARIANT);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().reason, "");
  EXPECT_EQ(par->variant, 0u);
  EXPECT_EQ(morv_dgt_set_variant(par, 1), MORV_OK);
  EXPECT_EQ(par->set, DGT_SET_GUIDEFACTOR | DGT_SET_VARIANT);
  EXPECT_EQ(par->variant, 1u);

  EXPECT_EQ(morv_dgt_set_variant(nullptr, 1), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);

  // a parameter object of another method
  MORV_PAR *other = morv_dau_new(d);
  rec.clear();
  EXPECT_EQ(morv_dgt_set_guidefactor(other, 2.0), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(rec.last().code, MORV_ERR_PAR_INVALID);
  EXPECT_EQ(morv_dgt_set_variant(other, 1), MORV_ERR_PAR_INVALID);
  // With the routine swapped, morv_init runs the DGT initialisation on a DAU object and so reaches
  // the method check inside it.
  other->init = par->init; // the DGT initialisation refuses it too
  EXPECT_EQ(morv_init(other), nullptr);
  EXPECT_EQ(rec.last().objid, "DGT");
  EXPECT_EQ(rec.last().code, MORV_ERR_PAR_INVALID);
  morv_par_free(other);
  morv_par_free(par);
}

TEST_F(Dgt, DefaultVariantByLength) {
  // Length 1000 is the last one that gets the ADD variant; 1001 below is the first with DIV.
  // Reinitialising must not change the choice.
  MORV_GEN *gen = init(random_pv(1000, 1));
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(gen->variant, DGT_VARIANT_ADD);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_EQ(gen->variant, DGT_VARIANT_ADD);
  morv_free(gen);
  gen = init(random_pv(1001, 1));
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(gen->variant, DGT_VARIANT_DIV);
  morv_free(gen);
}

// The cumulated vector and the guide table satisfy their invariants.
TEST_F(Dgt, TableInvariants) {
  for (unsigned variant : {1u, 2u})
    for (double factor : {0.0, 0.3, 1.0, 4.0}) {
      // Zeros fall on indices 0, 5, ..., 775, so the vector starts with a zero entry, its first
      // positive index is 1, and its last entry, 776, is positive.
      std::vector<double> pv = random_pv(777, 7);
      for (int i = 0; i < 777; i += 5)
        pv[i] = 0.0;
      MORV_GEN *gen = init(pv, variant, factor);
      ASSERT_NE(gen, nullptr);
      const morv_dgt_gen &g = record(gen);
      // Truncated, but at least one slice: factor 0 gives 1, 0.3 gives 233 and 4 gives 3108.
      EXPECT_EQ(g.guide_size, std::max(1, static_cast<int>(777 * factor)));
      // Exact equality matters: a search for u times the sum, with u at most 1, then cannot run
      // past the last entry.
      EXPECT_EQ(g.cumpv[776], g.sum);
      for (int i = 1; i < 777; ++i)
        ASSERT_GE(g.cumpv[i], g.cumpv[i - 1]);
      // the first slice starts at the first positive entry, so that a
      // uniform number of 0 does not return the zero entry in front
      EXPECT_EQ(g.guide_table[0], 1);
      for (int a = 0; a < g.guide_size; ++a) {
        ASSERT_GE(g.guide_table[a], 0);
        ASSERT_LE(g.guide_table[a], 776);
        if (a) {
          ASSERT_GE(g.guide_table[a], g.guide_table[a - 1]);
        }
        // the slice's start lies at or below the entry it points to, and
        // above the entry before it: the search may start there
        const double start = static_cast<double>(a) / g.guide_size * g.sum;
        // The factors of 1e-15 allow for a few units of round-off in the slice start, which is
        // recomputed here.
        EXPECT_GE(g.cumpv[g.guide_table[a]], start * (1 - 1e-15));
        // Slice 0 is left out because its start is 0 and the zero entry before index 1 has a
        // cumulated value of 0, which is not below it.
        if (g.guide_table[a] > 0 && a > 0) {
          EXPECT_LT(g.cumpv[g.guide_table[a] - 1], start * (1 + 1e-15));
        }
      }
      morv_free(gen);
    }
  EXPECT_EQ(rec.size(), 0u);
}

// With given uniform numbers DGT returns exactly the inverse of the
// distribution function: the smallest index whose cumulated probability
// reaches u times the sum. The numbers include every boundary of the
// cumulated vector and of the guide table's slices and their neighbours.
TEST_F(Dgt, ExactInversion) {
  std::vector<std::vector<double>> vectors = {
      {1.0}, {0.3, 0.7}, {1, 2, 3}, random_pv(10, 11), random_pv(1000, 12), random_pv(1001, 13)};
  // The cumulated sums creep up to 1.5e-10, jump by 1 at index 150 and then creep again, so many
  // boundaries lie extremely close together near 0 and near 1.
  std::vector<double> tiny(300, 1e-12);
  tiny[150] = 1.0;
  vectors.push_back(tiny);
  // equal entries: cumulated sums and slice bounds meet within a few ulps
  vectors.push_back(std::vector<double>(539, 0.1));
  vectors.push_back(std::vector<double>(2051, 0.1));
  std::vector<double> zeros = random_pv(100, 14);
  for (int i : {0, 1, 40, 41, 42, 98, 99})
    zeros[i] = 0.0;
  vectors.push_back(zeros);

  for (const auto &pv : vectors)
    for (unsigned variant : {1u, 2u})
      for (double factor : {0.0, 0.5, 1.0, 2.0, 3.0}) {
        const int n = static_cast<int>(pv.size());
        std::vector<double> cum(n);
        double s = 0;
        // Summed from left to right in double. The results are compared exactly at the boundaries,
        // so a reference formed in another order could differ in the last bits and fail.
        for (int i = 0; i < n; ++i)
          cum[i] = s += pv[i];
        const int g = std::max(1, static_cast<int>(n * factor));
        std::vector<double> u;
        // Adds a number with its two neighbouring doubles and drops what is not strictly between 0
        // and 1. For the last boundary, 1 itself is dropped but the double just below it stays.
        const auto add = [&u](double x) {
          for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, 1.0)})
            if (y > 0.0 && y < 1.0) u.push_back(y);
        };
        for (int i = 0; i < n; ++i)
          add(cum[i] / s);
        for (int a = 1; a < g; ++a)
          add(static_cast<double>(a) / g);
        for (double x : random_pv(500, 15))
          add(x);
        seq.set(u);
        // The left end of -2 also checks that the domain's offset is applied; adding 2 to a draw
        // gives back the index in the vector.
        MORV_GEN *gen = init(pv, variant, factor, -2);
        ASSERT_NE(gen, nullptr);
        int previous_k = -1;
        double previous_u = 0.0;
        for (double x : u) {
          // For (1, 2, 3) the cumulated values are 1, 3, 6. A uniform of 0.5 gives 3 and index 1,
          // as equality counts, while the next double above 0.5 gives index 2.
          const int expect =
              static_cast<int>(std::lower_bound(cum.begin(), cum.end(), x * s) - cum.begin());
          const int k = morv_sample_discr(gen) + 2;
          ASSERT_EQ(k, expect) << "n=" << n << " variant=" << variant << " factor=" << factor
                               << " u=" << x;
          // A zero entry repeats the cumulated value before it, and the smallest index wins.
          // Leading zeros cannot be hit either, because u is positive.
          ASSERT_GT(pv[k], 0.0);
          // The list is not sorted, so only a number larger than the one just before it says
          // anything about order.
          if (x > previous_u) { // order of the uniform numbers kept
            ASSERT_GE(k, previous_k);
          }
          previous_k = k;
          previous_u = x;
        }
        morv_free(gen);
      }
}

TEST_F(Dgt, GuideFactorZeroIsSequentialSearch) {
  // Times the sum of 10 these reach the cumulated values 1, 5 and 9 exactly, and so give indices
  // 0, 4 and 8 rather than the ones after.
  seq.set({0.1, 0.5, 0.9});
  MORV_GEN *gen = init({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0.0);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(record(gen).guide_size, 1);
  EXPECT_EQ(record(gen).guide_table[0], 0);
  EXPECT_EQ(morv_sample_discr(gen), 0);
  EXPECT_EQ(morv_sample_discr(gen), 4);
  EXPECT_EQ(morv_sample_discr(gen), 8);
  const std::string info = morv_gen_info(gen, 0);
  // The figure follows 1 + 1/factor, which is infinite for 0 although the search itself ends
  // within the vector.
  EXPECT_NE(info.find("   E [#look-ups] = inf\n"), std::string::npos) << info;
  morv_free(gen);
}

TEST_F(Dgt, InformationText) {
  MORV_GEN *gen = init({1, 2, 3}, 0, -1, 4);
  ASSERT_NE(gen, nullptr);
  const std::string id = morv_get_genid(gen);
  const std::string head = "generator ID: " + id +
                           "\n\n"
                           "distribution:\n"
                           "   name      = unknown\n"
                           "   type      = discrete univariate distribution\n"
                           "   functions = PV  [length=3]\n"
                           "   domain    = (4, 6)\n"
                           "\n"
                           "method: DGT (Guide Table)\n"
                           "\n"
                           "performance characteristics:\n"
                           "   E [#look-ups] = 2\n"
                           "\n";
  EXPECT_EQ(morv_gen_info(gen, 0), head);
  // A second argument of 1 appends the parameters. The variant is missing from them because it was
  // chosen by length and not set.
  EXPECT_EQ(morv_gen_info(gen, 1), head + "parameters:\n"
                                          "   guidefactor = 1  [default]\n"
                                          "\n");
  morv_free(gen);

  gen = init({1, 2, 3}, 1, 4.0);
  ASSERT_NE(gen, nullptr);
  const std::string text = morv_gen_info(gen, 1);
  // A factor of 4 gives 1 + 1/4 look-ups, and the variant is listed now that it was set.
  EXPECT_NE(text.find("   E [#look-ups] = 1.25\n\nparameters:\n"
                      "   guidefactor = 4  \n"
                      "   variant = 1\n"
                      "\n"),
            std::string::npos)
      << text;
  morv_free(gen);

  // a vector made from a mass function says so
  MORV_DISTR *g = morv_distr_discr_new();
  morv_distr_discr_set_pmf(g, geometric_pmf);
  // Ten points are short enough to tabulate without a known sum. The values add up to about 0.89,
  // which is no obstacle as the vector need not be normalised.
  morv_distr_discr_set_domain(g, 0, 9);
  gen = morv_init(morv_dgt_new(g));
  ASSERT_NE(gen, nullptr);
  EXPECT_NE(std::string(morv_gen_info(gen, 0))
                .find("   functions = PV  [length=10, created from PMF]\n   domain    = (0, 9)\n"),
            std::string::npos);
  morv_free(gen);
  morv_distr_free(g);
}

TEST_F(Dgt, UniformNumberOneStaysInRange) {
  // outside the contract of a uniform generator, but must not read past the table
  seq.set({1.0});
  // Both last cumulated values equal the sum, so the search for u = 1 must stop at index 1 and not
  // at the zero entry behind it.
  MORV_GEN *gen = init({0.5, 0.5, 0.0}, 1, 1.0);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(morv_sample_discr(gen), 1);
  morv_free(gen);
}

} // namespace
