// HINV: setters and their reports, the set-up's nodes and failures, the
// sampler (against the interpolant and in distribution), uniforms at the ends
// of (0, 1], truncation, clone, reinitialisation and the information text.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "hinv/inversion_test.h"
#include "methods/hinv_int.h"

namespace {

using namespace invtest;
using morvtest::ks_pvalue;

// Shared construction steps for the HINV tests. Parameter objects handed to morv_init are not
// freed afterwards, not even where the set-up is expected to fail; those that never reach
// morv_init need morv_par_free. Generators are freed in the test bodies, so they are gone before
// TearDown releases the distributions and the uniform generator they draw from.
class Hinv : public InversionTest {
protected:
  // Attaches the fixture's uniform generator, seeded anew for each test, so the numbers a test
  // draws can be reproduced. A test that wants another source replaces it later through
  // morv_set_urng or morv_chg_urng.
  MORV_PAR *par_for(MORV_DISTR *d) {
    MORV_PAR *par = morv_hinv_new(d);
    morv_set_urng(par, urng);
    return par;
  }
  // The return code of the order setter is dropped here. A refused order leaves the previous one
  // in place, so a distribution without a density would silently be built with order 1 although
  // the default argument asks for 3.
  MORV_GEN *make(MORV_DISTR *d, int order = 3) {
    MORV_PAR *par = par_for(d);
    morv_hinv_set_order(par, order);
    return morv_init(par);
  }
};

// the x of every node of a generator's table
std::vector<double> node_xs(const MORV_GEN *gen) {
  // The table is one flat array of rows, each HINV_ROW(order) doubles long, with u at offset 0 and
  // x at offset 2. The row length depends on the order, so the stride has to come from the
  // generator itself.
  const morv_hinv_gen *G = HINV_GEN(gen);
  std::vector<double> x;
  for (int i = 0; i < G->n_nodes; ++i)
    x.push_back(G->table[i * HINV_ROW(G->order) + 2]);
  return x;
}

/* ---- constructor and setters ---------------------------------------------------------- */

TEST_F(Hinv, ConstructorRefusesWhatItCannotInvert) {
  EXPECT_EQ(morv_hinv_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  EXPECT_EQ(morv_hinv_new(keep(morv_distr_discr_new())), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  // A density alone is not enough for the constructor. The report names the missing function,
  // which is why its reason is just "CDF".
  MORV_DISTR *no_cdf = keep(morv_distr_cont_new());
  morv_distr_cont_set_pdf(no_cdf, cb<normal_pdf>);
  EXPECT_EQ(morv_hinv_new(no_cdf), nullptr);
  EXPECT_TRUE(has("error", MORV_ERR_DISTR_INCOMPLETE, "CDF"));
}

TEST_F(Hinv, OrderDefaultsAndChecks) {
  MORV_DISTR *cdf_only = keep(own_distr(family("normal"), false));
  MORV_PAR *par = par_for(cdf_only);
  EXPECT_EQ(HINV_PAR(par)->order, 1); // no density: linear
  // Refusing the order must also leave the stored value alone, hence the second look at it two
  // lines below. The same holds for order 5 without a derivative further down, where the stored
  // order stays 3.
  EXPECT_EQ(morv_hinv_set_order(par, 3), MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_TRUE(has("warning", MORV_ERR_DISTR_INCOMPLETE, "PDF"));
  EXPECT_EQ(HINV_PAR(par)->order, 1);
  morv_par_free(par);

  MORV_DISTR *no_dpdf = keep(own_distr(family("normal"), false));
  morv_distr_cont_set_pdf(no_dpdf, cb<normal_pdf>);
  par = par_for(no_dpdf);
  EXPECT_EQ(HINV_PAR(par)->order, 3);
  EXPECT_EQ(morv_hinv_set_order(par, 5), MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_TRUE(has("warning", MORV_ERR_DISTR_INCOMPLETE, "dPDF"));
  for (int bad : {0, 2, 4, 7}) {
    EXPECT_EQ(morv_hinv_set_order(par, bad), MORV_ERR_PAR_SET_FAILED);
    EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "order"));
  }
  EXPECT_EQ(HINV_PAR(par)->order, 3);
  // The flag records that the caller chose an order, not which order is in force. After nothing
  // but refused calls it is still clear although the order is 3; the first accepted call sets it.
  EXPECT_EQ(par->set & HINV_FLAG_ORDER, 0u);
  EXPECT_EQ(morv_hinv_set_order(par, 1), MORV_OK);
  EXPECT_NE(par->set & HINV_FLAG_ORDER, 0u);
  morv_par_free(par);
}

TEST_F(Hinv, SettersRefuseBadValuesAndKeepThePrevious) {
  MORV_PAR *par = par_for(keep(std_normal()));
  const morv_hinv_par *P = HINV_PAR(par);

  EXPECT_EQ(morv_hinv_set_u_resolution(par, 0.02), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_hinv_set_u_resolution(par, NAN), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(P->u_resolution, 1e-10);
  // Emptied so that the count of two below covers this one call and not the warnings of the
  // refused values above.
  rec.clear();
  // raised to the smallest resolution, stored, with both warnings
  EXPECT_EQ(morv_hinv_set_u_resolution(par, 1e-16), MORV_OK);
  // The smallest resolution is five times the double epsilon: 5 * 2.220446049250313e-16 =
  // 1.1102230246251565e-15. The call returns MORV_OK although the stored value differs from the
  // requested 1e-16.
  EXPECT_EQ(P->u_resolution, 1.1102230246251565e-15);
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.reports()[0].reason, "u-resolution");
  EXPECT_EQ(rec.reports()[1].reason, "u-resolution so small that problems may occur");

  // The second array fails only because 0 occurs twice; the points have to increase strictly.
  const double increasing[] = {-1., 0., 1.}, flat[] = {0., 0., 1.};
  EXPECT_EQ(morv_hinv_set_cpoints(par, increasing, 0), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_hinv_set_cpoints(par, nullptr, 3), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "number of starting points < 1"));
  EXPECT_EQ(morv_hinv_set_cpoints(par, flat, 3), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED,
                  "starting points not strictly monotonically increasing"));
  EXPECT_EQ(P->cpoints, nullptr);
  EXPECT_EQ(morv_hinv_set_cpoints(par, increasing, 3), MORV_OK);
  // Since only the pointer is stored, the array has to stay alive and unchanged until morv_init
  // has used it.
  EXPECT_EQ(P->cpoints, increasing); // the caller's array itself

  EXPECT_EQ(morv_hinv_set_boundary(par, 1., 1.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "domain"));
  EXPECT_EQ(morv_hinv_set_boundary(par, -kInf, 1.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "domain (+/- INFINITY not allowed)"));
  // Both refused calls leave the defaults -1e20 and 1e20. The second call had one valid end, so
  // this also shows that a half-valid pair is not stored in part.
  EXPECT_EQ(P->boundary[0], -1e20);
  EXPECT_EQ(P->boundary[1], 1e20);

  EXPECT_EQ(morv_hinv_set_guidefactor(par, -0.5), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "guide table size < 0"));
  EXPECT_EQ(P->guide_factor, 4.);
  // 999 is the largest refused value; the limit 1000 itself is accepted and used in
  // TooManyIntervalsFailsTheSetUp.
  EXPECT_EQ(morv_hinv_set_max_intervals(par, 999), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "maximum number of intervals < 1000"));
  EXPECT_EQ(P->max_intervals, 1000000);
  morv_par_free(par);

  // A parameter object of another method has to be told apart from a null pointer, each with its
  // own code.
  MORV_PAR *other = morv_tdr_new(keep(std_normal()));
  rec.clear();
  EXPECT_EQ(morv_hinv_set_order(other, 3), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(morv_hinv_set_guidefactor(nullptr, 1.), MORV_ERR_NULL_POINTER);
  morv_par_free(other);
}

/* ---- the set-up -------------------------------------------------------------------------- */

TEST_F(Hinv, NormalAtDefaultResolution) {
  MORV_GEN *gen3 = make(keep(std_normal()), 3);
  MORV_GEN *gen5 = make(keep(std_normal()), 5);
  ASSERT_NE(gen3, nullptr);
  ASSERT_NE(gen5, nullptr);
  // the tails beyond the cut 1e-11 are left out, symmetrically
  const morv_hinv_gen *G = HINV_GEN(gen3);
  // The tolerance equals the target, so this accepts a left tail between 0 and 2e-11. The tighter
  // symmetry check on the next line compares the two tails with each other.
  EXPECT_NEAR(normal_cdf(G->x_left), 1e-11, 1e-11);
  EXPECT_NEAR(normal_cdf(G->x_left), normal_cdf(-G->x_right), 1e-13);
  // The cut is a tenth of the default u-resolution 1e-10, so what is left out on either side stays
  // well below the permitted error.
  EXPECT_DOUBLE_EQ(G->tail_cut_left, 1e-11);
  EXPECT_DOUBLE_EQ(G->tail_cut_right, 1. - 1e-11);
  // quintic pieces need far fewer intervals than cubic ones
  const int n3 = morv_hinv_get_n_intervals(gen3), n5 = morv_hinv_get_n_intervals(gen5);
  EXPECT_GT(n3, 500);
  EXPECT_LT(n3, 2000);
  EXPECT_LT(n5, n3 / 2);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(gen3);
  morv_free(gen5);
}

TEST_F(Hinv, BoundaryInsideTheDomainIsWidenedToTheTailCut) {
  // from the boundary -5 the search steps to -50, where the tail is below the cut
  MORV_PAR *par = par_for(keep(std_normal()));
  morv_hinv_set_boundary(par, -5., 5.);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  // At -6 the normal tail is still about 9.9e-10, a hundred times the cut, so a range that
  // satisfies the cut has to reach beyond it.
  EXPECT_LT(HINV_GEN(gen)->x_left, -6.);
  EXPECT_GT(HINV_GEN(gen)->x_right, 6.);
  EXPECT_LE(normal_cdf(HINV_GEN(gen)->x_left), 1e-11);
  morv_free(gen);

  // a finite boundary inside a bounded domain: the arc-mean walks to its end
  par = par_for(keep(std_beta25()));
  // About 0.114 of the probability lies left of 0.1 and about 5.5e-5 right of 0.9, both far above
  // 1e-11, so both ends have to move outwards.
  morv_hinv_set_boundary(par, 0.1, 0.9);
  gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_LE(beta25_cdf(HINV_GEN(gen)->x_left), 1e-11);
  EXPECT_GE(beta25_cdf(HINV_GEN(gen)->x_right), 1. - 1e-11);
  morv_free(gen);
}

TEST_F(Hinv, ModeAndCpointsBecomeNodes) {
  MORV_DISTR *normal = keep(std_normal());
  morv_distr_cont_set_mode(normal, 0.3); // not the true mode: it must still be a node
  MORV_GEN *gen = make(normal);
  ASSERT_NE(gen, nullptr);
  std::vector<double> x = node_xs(gen);
  // The search compares exactly, so the mode must enter the table unrounded and not merely have a
  // node close by.
  EXPECT_NE(std::find(x.begin(), x.end(), 0.3), x.end());
  morv_free(gen);

  // points outside the computed range are skipped, the others are nodes
  const double cpoints[] = {-1e30, -0.7, 1.1, 1e30};
  // The same distribution object is used again and still carries the mode 0.3. Its absence from
  // the nodes below therefore comes from the starting points and not from a missing mode.
  MORV_PAR *par = par_for(normal);
  morv_hinv_set_cpoints(par, cpoints, 4);
  gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  x = node_xs(gen);
  EXPECT_NE(std::find(x.begin(), x.end(), -0.7), x.end());
  EXPECT_NE(std::find(x.begin(), x.end(), 1.1), x.end());
  EXPECT_EQ(std::find(x.begin(), x.end(), 0.3), x.end()); // cpoints replace the mode
  EXPECT_GT(x.front(), -1e29);
  // The generator does not hold on to the caller's array once the set-up is done.
  EXPECT_EQ(HINV_GEN(gen)->cpoints, nullptr);
  // a table that increases in x and in u
  const morv_hinv_gen *G = HINV_GEN(gen);
  // Neighbouring nodes must differ in x, but they may share a value of u, as happens where the
  // distribution function is flat to double precision.
  for (int i = 1; i < G->n_nodes; ++i) {
    EXPECT_LT(x[i - 1], x[i]);
    EXPECT_LE(G->table[(i - 1) * HINV_ROW(3)], G->table[i * HINV_ROW(3)]);
  }
  // One value follows the last row: an infinite u in the place where the next row would begin. No
  // finite u exceeds it, so a scan upwards through the u column ends there. The allocation must
  // have room for this extra entry.
  EXPECT_EQ(G->table[G->n_nodes * HINV_ROW(3)], kInf);
  morv_free(gen);
}

// A linear piece of length h has a u-error of about |f'| h^2 / 8. Near x = 1, where |f'| is 0.24,
// an error of 1e-10 allows h of about 6e-5, so one unit of x there already needs more than ten
// thousand pieces, far over the limit of 1000.
TEST_F(Hinv, TooManyIntervalsFailsTheSetUp) {
  MORV_PAR *par = par_for(keep(std_normal()));
  morv_hinv_set_order(par, 1);
  morv_hinv_set_u_resolution(par, 1e-10);
  morv_hinv_set_max_intervals(par, 1000);
  EXPECT_EQ(morv_init(par), nullptr);
  EXPECT_TRUE(has("error", MORV_ERR_GEN_CONDITION, "too many intervals"));
}

// distribution functions that no inversion can use
double cdf_nan_at_mode(double x, const MORV_DISTR *) { return x == 0. ? NAN : normal_cdf(x); }
double cdf_decreasing(double x, const MORV_DISTR *) { return 1. - normal_cdf(x); }
double cdf_above_one(double x, const MORV_DISTR *) { return x > 1. ? 1.5 : normal_cdf(x); }
// Drops by 0.01 just after 0.5 and jumps back at 0.7, while both tails stay correct. Comparing the
// ends of the range cannot reveal this; it shows only between neighbouring points inside.
double cdf_wiggles(double x, const MORV_DISTR *) {
  return normal_cdf(x) + (x > 0.5 && x < 0.7 ? -0.01 : 0.);
}
double cdf_nan(double, const MORV_DISTR *) { return NAN; }

TEST_F(Hinv, DistributionFunctionsThatCannotBeInvertedFailTheSetUp) {
  // One refused distribution function. With mode set, 0 is declared as the mode, which makes the
  // set-up evaluate the function at exactly that point.
  struct Bad {
    MORV_CONT_FN *cdf;
    bool mode;
    const char *reason;
  };
  const Bad cases[] = {
      // a NaN at one point must not put NaN rows into the table
      {cdf_nan_at_mode, true, "CDF(x) is NaN"}, {cdf_nan_at_mode, false, "CDF(x) is NaN"},
      {cdf_nan, false, "CDF(x) is NaN"},        {cdf_decreasing, false, "CDF not increasing"},
      {cdf_above_one, false, "CDF(x) > 1."},    {cdf_wiggles, false, "CDF not increasing"},
  };
  for (const Bad &c : cases) {
    SCOPED_TRACE(c.reason);
    // Several cases share a reason, so a report left over from the previous case would otherwise
    // satisfy the check.
    rec.clear();
    MORV_DISTR *d = keep(morv_distr_cont_new());
    morv_distr_cont_set_cdf(d, c.cdf);
    morv_distr_cont_set_pdf(d, cb<normal_pdf>);
    if (c.mode) morv_distr_cont_set_mode(d, 0.);
    EXPECT_EQ(morv_init(par_for(d)), nullptr);
    EXPECT_TRUE(has("error", MORV_ERR_GEN_DATA, c.reason));
  }
  // bounded domain whose distribution function is larger at the left end
  MORV_DISTR *d = keep(morv_distr_cont_new());
  morv_distr_cont_set_cdf(d, cdf_decreasing);
  // Here the ends themselves are in the wrong order: the function is about 0.84 at -1 and about
  // 0.16 at 1.
  morv_distr_cont_set_domain(d, -1., 1.);
  rec.clear();
  EXPECT_EQ(morv_init(par_for(d)), nullptr);
  EXPECT_TRUE(has("error", MORV_ERR_GEN_DATA, "CDF not increasing"));
}

/* ---- sampling ------------------------------------------------------------------------------- */

TEST_F(Hinv, SamplerEvaluatesTheInterpolantAtItsUniform) {
  for (int order : {1, 3, 5}) {
    SCOPED_TRACE(order);
    MORV_GEN *gen = make(keep(std_gamma3()), order);
    ASSERT_NE(gen, nullptr);
    // Two generators with the same seed yield the same sequence. One feeds the sampler and the
    // other lets the test compute the same u, which works only as long as the sampler takes
    // exactly one uniform per variate.
    MORV_URNG *twin = morvtest::mt_urng(77);
    MORV_URNG *replay = morvtest::mt_urng(77);
    morv_chg_urng(gen, twin);
    const morv_hinv_gen *G = HINV_GEN(gen);
    for (int i = 0; i < 20000; ++i) {
      // The comparison below is exact, so this expression has to match the sampler's rounding as
      // well as its formula. Rewriting it in an algebraically equal form could make the test fail.
      const double u = G->u_min + morv_urng_sample(replay) * (G->u_max - G->u_min);
      ASSERT_EQ(morv_sample_cont(gen), morv_hinv_eval_approxinvcdf(gen, u));
    }
    morv_free(gen);
    morv_urng_free(twin);
    morv_urng_free(replay);
  }
}

TEST_F(Hinv, VariatesFollowTheDistribution) {
  for (const char *name : {"normal", "gamma3", "beta25", "cauchy", "expo"}) {
    const Family &f = family(name);
    for (int order : {1, 3, 5}) {
      SCOPED_TRACE(std::string(name) + " order " + std::to_string(order));
      MORV_GEN *gen = make(keep(f.standard()), order);
      ASSERT_NE(gen, nullptr);
      // The seed is fixed, so the p-value is the same in each run. The low threshold rejects only
      // gross disagreement, since a correct sampler also gives small p-values now and then.
      EXPECT_GT(ks_pvalue(draw(gen, 100000), f.cdf), 1e-4);
      morv_free(gen);
    }
  }
  // and the library's chi-square test
  MORV_GEN *gen = make(keep(std_beta25()), 5);
  EXPECT_GT(morv_test_chi2(gen, 100, 100000, 20, 0, nullptr), 1e-4);
  morv_free(gen);
}

TEST_F(Hinv, UniformsAtTheEndsStayInsideTheTable) {
  // a uniform generator may return 1, and u_min + U (u_max - u_min) may round
  // to u_max: neither may index past the guide table or the rows
  FixedUniforms fixed{{0., 1. - 0x1p-53, 1., 0x1p-53}};
  // The generator keeps a pointer to fixed as its state, so fixed has to outlive it.
  MORV_URNG *edge = morv_urng_new(FixedUniforms::sample, &fixed);
  for (const char *name : {"normal", "beta25", "expo", "normal_m1_2"}) {
    const Family &f = family(name);
    for (int order : {1, 3, 5})
      for (double guide : {0., 1., 4.}) {
        SCOPED_TRACE(std::string(name) + " order " + std::to_string(order));
        MORV_PAR *par = par_for(keep(f.standard()));
        morv_hinv_set_order(par, order);
        morv_hinv_set_guidefactor(par, guide);
        // Replaces the fixture's generator that par_for attached.
        morv_set_urng(par, edge);
        MORV_GEN *gen = morv_init(par);
        ASSERT_NE(gen, nullptr);
        const morv_hinv_gen *G = HINV_GEN(gen);
        const auto F = normalised_cdf(f);
        // Ties the four draws to the list: x0 gets 0, x1 the largest double below 1, x2 gets 1 and
        // x3 gets 2^-53. The declarators are evaluated from left to right, so the pairs below keep
        // this order.
        fixed.next = 0;
        const double x0 = morv_sample_cont(gen), x1 = morv_sample_cont(gen);
        const double x2 = morv_sample_cont(gen), x3 = morv_sample_cont(gen);
        EXPECT_EQ(x0, G->x_left);
        for (double x : {x1, x2}) {
          EXPECT_LE(x, G->x_right);
          EXPECT_NEAR(F(x), G->u_max, 2e-10);
        }
        EXPECT_TRUE(std::isfinite(x3) && x3 >= G->x_left && x3 < x1);
        // the approximate inverse next to the ends
        const double top = morv_hinv_eval_approxinvcdf(gen, 1. - 0x1p-53);
        // With a cut tail, 1e-300 lies below the smallest u in the table. The result must still be
        // a point of the computed range, not an extrapolation to the left of it.
        const double bottom = morv_hinv_eval_approxinvcdf(gen, 1e-300);
        EXPECT_TRUE(top <= G->x_right && std::fabs(F(top) - 1.) <= 1e-10) << top;
        EXPECT_TRUE(bottom >= G->x_left && F(bottom) <= 1e-10) << bottom;
        morv_free(gen);
      }
  }
  morv_urng_free(edge);
}

TEST_F(Hinv, ApproximateInverseAtAndBeyondTheEnds) {
  MORV_GEN *gen = make(keep(std_gamma3()));
  expect_inverse_at_the_ends(gen, morv_hinv_eval_approxinvcdf);
  morv_free(gen);
}

/* ---- truncation --------------------------------------------------------------------------- */

TEST_F(Hinv, TruncatedToANarrowIntervalFollowsTheTruncatedLaw) {
  MORV_GEN *gen = make(keep(std_normal()));
  ASSERT_NE(gen, nullptr);
  ASSERT_EQ(morv_hinv_chg_truncated(gen, 0.5, 0.6), MORV_OK);
  const std::vector<double> x = draw(gen, 50000);
  for (double v : x)
    ASSERT_TRUE(v >= 0.5 && v <= 0.6) << v;
  // The truncated law is the normal one rescaled to the 0.0343 of probability between the ends. At
  // 0.55, for example, it is (0.7088 - 0.6915) / 0.0343, about 0.51.
  const double lo = normal_cdf(0.5), hi = normal_cdf(0.6);
  EXPECT_GT(ks_pvalue(x, [=](double v) { return (normal_cdf(v) - lo) / (hi - lo); }), 1e-4);
  EXPECT_NE(std::string(morv_gen_info(gen, 0)).find("[truncated from (-inf, inf)]"),
            std::string::npos);

  // a reinitialisation gives back the whole domain
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_GT(ks_pvalue(draw(gen, 50000), normal_cdf), 1e-4);
  morv_free(gen);
}

TEST_F(Hinv, TruncationReports) {
  MORV_GEN *gen = make(keep(std_normal()));
  ASSERT_NE(gen, nullptr);
  // The table covers only the computed range, so a boundary of -100 is pulled in to this value.
  // The call still succeeds and reports the change as a warning.
  const double x_left = HINV_GEN(gen)->x_left;
  EXPECT_EQ(morv_hinv_chg_truncated(gen, -100., 0.), MORV_OK);
  EXPECT_TRUE(has("warning", MORV_ERR_DISTR_SET_FAILED, "domain, increase left boundary"));
  double l, r;
  morv_distr_cont_get_truncated(morv_get_distr(gen), &l, &r);
  EXPECT_EQ(l, x_left);
  EXPECT_EQ(morv_hinv_chg_truncated(gen, 0., 100.), MORV_OK);
  EXPECT_TRUE(has("warning", MORV_ERR_DISTR_SET_FAILED, "domain, decrease right boundary"));
  EXPECT_EQ(morv_hinv_chg_truncated(gen, 1., 1.), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_TRUE(has("error", MORV_ERR_DISTR_SET_FAILED, "domain, left >= right"));
  EXPECT_EQ(morv_hinv_chg_truncated(gen, 2., NAN), MORV_ERR_DISTR_SET_FAILED);
  morv_free(gen);

  MORV_DISTR *gap = keep(morv_distr_cont_new());
  morv_distr_cont_set_pdf(gap, gap_pdf);
  morv_distr_cont_set_cdf(gap, gap_cdf);
  morv_distr_cont_set_domain(gap, 0., 3.);
  // Placing nodes at both ends of the flat stretch keeps an interpolation piece from running
  // across its corners.
  const double cpoints[] = {1., 2.};
  MORV_PAR *par = par_for(gap);
  morv_hinv_set_cpoints(par, cpoints, 2);
  gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  rec.clear();
  // flat inside: warned, but a valid (one-point) range
  EXPECT_EQ(morv_hinv_chg_truncated(gen, 1.2, 1.8), MORV_OK);
  EXPECT_TRUE(has("warning", MORV_ERR_DISTR_SET_FAILED, "CDF values very close"));
  const double x = morv_sample_cont(gen);
  EXPECT_TRUE(x >= 1.2 && x <= 1.8);
  morv_free(gen);

  // no probability left at the end of the distribution: refused, nothing changed
  MORV_DISTR *expo7 = keep(std_expo());
  morv_distr_cont_set_domain(expo7, 0., 7.);
  gen = make(expo7);
  ASSERT_NE(gen, nullptr);
  // A successful truncation first, so that there is a state to compare with after the refused one.
  EXPECT_EQ(morv_hinv_chg_truncated(gen, 0.5, 1.5), MORV_OK);
  rec.clear();
  // The interval holds about 1e-12 * exp(-7), or 9e-16, of the probability, only a few rounding
  // steps of a double near 1. It draws the warning and the error, and the earlier limits 0.5 and
  // 1.5 remain.
  EXPECT_EQ(morv_hinv_chg_truncated(gen, 7. - 1e-12, 7.), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_DISTR_SET_FAILED, "CDF values very close"));
  EXPECT_TRUE(has("error", MORV_ERR_DISTR_SET_FAILED, "CDF values at boundary points too close"));
  morv_distr_cont_get_truncated(morv_get_distr(gen), &l, &r);
  EXPECT_EQ(l, 0.5);
  EXPECT_EQ(r, 1.5);
  morv_free(gen);
}

/* ---- clone, reinitialisation, information ------------------------------------------------------
 */

TEST_F(Hinv, CloneGivesTheSameNumbers) {
  MORV_GEN *gen = make(keep(std_cauchy()), 5);
  ASSERT_NE(gen, nullptr);
  // Truncating before cloning makes the comparison cover the changed range of u as well as the
  // table.
  morv_hinv_chg_truncated(gen, -3., 10.);
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(HINV_GEN(clone)->table, HINV_GEN(gen)->table);
  MORV_URNG *u1 = morvtest::mt_urng(5), *u2 = morvtest::mt_urng(5);
  morv_chg_urng(gen, u1);
  morv_chg_urng(clone, u2);
  const std::vector<double> a = draw(gen, 1000);
  morv_free(gen); // the clone owns its tables
  const std::vector<double> b = draw(clone, 1000);
  EXPECT_EQ(a, b);
  morv_free(clone);
  morv_urng_free(u1);
  morv_urng_free(u2);
}

// A callback sees only x and the distribution object, so the switch between a working and a
// failing function has to be a global. The test sets it back right after the failed
// reinitialisation.
bool g_cdf_broken = false;
double cdf_breakable(double x, const MORV_DISTR *) { return g_cdf_broken ? NAN : normal_cdf(x); }

TEST_F(Hinv, ReinitAfterAParameterChange) {
  const double p[] = {0., 1.};
  MORV_DISTR *normal = keep(morv_distr_normal(p, 2));
  MORV_PAR *par = par_for(normal);
  // Without a private copy the generator works on the caller's object, so the new parameters set
  // through normal reach it at the reinitialisation. That object must then outlive the generator,
  // which keep ensures.
  morv_set_use_distr_privatecopy(par, 0);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  const double q[] = {2., 3.};
  ASSERT_EQ(morv_distr_cont_set_pdfparams(normal, q, 2), MORV_OK);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  // Mean 2 and deviation 3 are removed before the standard function is applied: x = 5 gives
  // normal_cdf(1), about 0.84.
  EXPECT_GT(ks_pvalue(draw(gen, 50000), [](double x) { return normal_cdf((x - 2.) / 3.); }), 1e-4);

  morv_free(gen);

  // a reinitialisation that fails leaves an error sampler and no table
  MORV_DISTR *switchable = keep(morv_distr_cont_new());
  morv_distr_cont_set_cdf(switchable, cdf_breakable);
  morv_distr_cont_set_pdf(switchable, cb<normal_pdf>);
  par = par_for(switchable);
  morv_set_use_distr_privatecopy(par, 0);
  gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  g_cdf_broken = true;
  EXPECT_NE(morv_reinit(gen), MORV_OK);
  g_cdf_broken = false;
  // After the failure the generator object still exists and has to be freed, but each use must
  // answer without a table: a count of 0, infinity for variates and for the inverse, and
  // MORV_ERR_GEN_DATA from the calls that return a code.
  EXPECT_EQ(morv_hinv_get_n_intervals(gen), 0);
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_EQ(morv_hinv_eval_approxinvcdf(gen, 0.5), kInf);
  EXPECT_EQ(morv_hinv_chg_truncated(gen, 0., 1.), MORV_ERR_GEN_DATA);
  double m, e;
  EXPECT_EQ(morv_hinv_estimate_error(gen, 10, &m, &e), MORV_ERR_GEN_DATA);
  // Cloning must cope with the absent table too; the result is only freed, not inspected.
  MORV_GEN *clone = morv_gen_clone(gen);
  morv_free(clone);
  morv_free(gen);
}

TEST_F(Hinv, EstimateErrorChecksItsArguments) {
  MORV_GEN *gen = make(keep(std_normal()));
  double m = -1, e = -1;
  EXPECT_EQ(morv_hinv_estimate_error(gen, 0, &m, &e), MORV_ERR_ARG_DOMAIN);
  // A refused call leaves the outputs as they were, so the caller must look at the return code
  // before using them.
  EXPECT_EQ(m, -1);
  EXPECT_EQ(morv_hinv_estimate_error(gen, 10, nullptr, &e), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_hinv_estimate_error(nullptr, 10, &m, &e), MORV_ERR_NULL_POINTER);
  MORV_GEN *tdr = morv_init(morv_tdr_new(keep(std_normal())));
  EXPECT_EQ(morv_hinv_estimate_error(tdr, 10, &m, &e), MORV_ERR_GEN_INVALID);
  // A generator of another method also yields 0, the same as a failed HINV table, so the count
  // alone does not tell the two apart.
  EXPECT_EQ(morv_hinv_get_n_intervals(tdr), 0);
  EXPECT_EQ(morv_hinv_chg_truncated(tdr, 0., 1.), MORV_ERR_GEN_INVALID);
  morv_free(tdr);
  morv_free(gen);
}

TEST_F(Hinv, InformationText) {
  MORV_GEN *gen = morv_init(par_for(keep(std_normal())));
  ASSERT_NE(gen, nullptr);
  const std::string plain = morv_gen_info(gen, 0);
  const std::string help = morv_gen_info(gen, 1);
  for (const char *line :
       {"generator ID: HINV", "   functions = CDF PDF\n", "   domain    = (-inf, inf)\n",
        "   mode      = 0\n", "method: HINV (Hermite approximation of INVerse CDF)\n",
        "   order of polynomial = 3\n", "   Prob(X<domain)   = 1e-11\n",
        "   u-error         <= "}) {
    EXPECT_NE(plain.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(plain.find("parameters:"), std::string::npos);
  // the estimate of the error runs on fixed points: the same text at every
  // call, and the caller's uniforms untouched
  EXPECT_EQ(morv_gen_info(gen, 0), plain);
  MORV_URNG *twin = morvtest::mt_urng(4321); // the fixture's, not drawn from yet
  // Equal first numbers show that neither the set-up nor the text calls above took anything from
  // the fixture's generator.
  EXPECT_EQ(morv_urng_sample(urng), morv_urng_sample(twin));
  morv_urng_free(twin);
  const int n = morv_hinv_get_n_intervals(gen);
  // The text prints one less than the function returns; a returned 1000 would appear as 999.
  EXPECT_NE(plain.find("   # intervals      = " + std::to_string(n - 1) + "\n"), std::string::npos);
  for (const char *line :
       {"parameters:\n", "   order = 3  [default]\n", "   u_resolution = 1e-10  [default]\n",
        "  [computed]\n", "[ Hint: You can set \"order=5\" to decrease #intervals ]\n",
        "[ Hint: You can decrease the u-error by decreasing \"u_resolution\"."
        "\n\t(it is bounded by the machine epsilon, however.) ]\n"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  morv_free(gen);

  // quintic, without a mode, with the parameters set
  MORV_PAR *par = par_for(keep(own_distr(family("normal"))));
  morv_hinv_set_order(par, 5);
  morv_hinv_set_u_resolution(par, 1e-9);
  morv_hinv_set_max_intervals(par, 5000);
  gen = morv_init(par);
  const std::string set = morv_gen_info(gen, 1);
  for (const char *line :
       {"   functions = CDF PDF dPDF\n",
        "[ Hint: You may set the \"mode\" of the distribution in case of a high "
        "peak ]\n",
        "   order = 5  \n", "   u_resolution = 1e-09  \n", "   max_intervals = 5000\n"}) {
    EXPECT_NE(set.find(line), std::string::npos) << line;
  }
  // Hints depend on what the caller has already set: the advice on the order disappears at order
  // 5, and the advice on the resolution disappears once a resolution was given.
  EXPECT_EQ(set.find("order=5"), std::string::npos);
  EXPECT_EQ(set.find("decreasing \"u_resolution\""), std::string::npos);
  morv_free(gen);
}

} // namespace
