// NINV: setters and change calls, starting points and the table, failures of
// the set-up and of the searches, variates in distribution (also truncated),
// clone, reinitialisation and the information text.
#include <cmath>
#include <string>
#include <vector>

#include "hinv/inversion_test.h"
#include "methods/ninv_int.h"

namespace {

using namespace invtest;
using morvtest::ks_pvalue;

// The tests free parameter objects and generators themselves, while distributions passed through
// keep are not freed by them.
class Ninv : public InversionTest {
protected:
  // Without further arguments this gives regula falsi and no table. A table size of 0 means that
  // the table setter is not called at all.
  MORV_PAR *par_for(const MORV_DISTR *d, bool newton = false, int table = 0) {
    MORV_PAR *par = morv_ninv_new(d);
    morv_set_urng(par, urng);
    if (newton) morv_ninv_set_usenewton(par);
    if (table) morv_ninv_set_table(par, table);
    return par;
  }
  MORV_GEN *make(const MORV_DISTR *d, bool newton = false, int table = 0) {
    return morv_init(par_for(d, newton, table));
  }
};

/* ---- constructor, setters, change calls --------------------------------------------------- */

TEST_F(Ninv, ConstructorNeedsADistributionFunction) {
  EXPECT_EQ(morv_ninv_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  EXPECT_EQ(morv_ninv_new(keep(morv_distr_discr_new())), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  MORV_DISTR *no_cdf = keep(morv_distr_cont_new());
  // A density alone is not enough: the method inverts the distribution function, and the
  // constructor already asks for it.
  morv_distr_cont_set_pdf(no_cdf, cb<normal_pdf>);
  EXPECT_EQ(morv_ninv_new(no_cdf), nullptr);
  EXPECT_TRUE(has("error", MORV_ERR_DISTR_INCOMPLETE, "CDF"));

  // Made without par_for, so the fields show the defaults before any setter has touched them.
  MORV_PAR *par = morv_ninv_new(keep(std_normal()));
  const morv_ninv_par *P = NINV_PAR(par);
  EXPECT_EQ(par->variant, NINV_VARIANT_REGULA);
  EXPECT_EQ(par->set, 0u);
  EXPECT_EQ(P->max_iter, 40);
  EXPECT_EQ(P->x_resolution, 1e-8);
  EXPECT_EQ(P->use_table, 0);
  morv_par_free(par);
}

TEST_F(Ninv, SettersCheckTheirValues) {
  MORV_PAR *par = par_for(keep(std_normal()));
  const morv_ninv_par *P = NINV_PAR(par);
  // tables have at least 10 entries
  for (auto [n, size] : {std::pair{3, 10}, {9, 10}, {10, 10}, {100, 100}}) {
    // Sizes below 10 are raised without a refusal: 3 and 9 both become 10, while 10 and 100 are
    // taken as given.
    EXPECT_EQ(morv_ninv_set_table(par, n), MORV_OK);
    EXPECT_EQ(P->table_size, size);
    EXPECT_EQ(P->use_table, 1);
  }
  // below the machine epsilon, or so large that any point would do
  for (double bad : {1e-17, 0.02, 1., std::nan("")}) {
    // A refused value leaves the resolution as it was. 1e-17 lies below the double epsilon of
    // about 2.2e-16, and NaN has to be caught as well.
    EXPECT_EQ(morv_ninv_set_x_resolution(par, bad), MORV_ERR_PAR_SET_FAILED);
    EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "x resolution"));
    EXPECT_EQ(P->x_resolution, 1e-8);
  }
  // a table of more than 100000 entries only costs set-up time
  EXPECT_EQ(morv_ninv_set_table(par, 2147483647), MORV_OK);
  // Unlike the refusals around it, this call succeeds: it warns, and works with the cut value.
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "table size > 100000, using 100000"));
  EXPECT_EQ(P->table_size, 100000);
  // starting points must be points
  EXPECT_EQ(morv_ninv_set_start(par, -kInf, 1.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_ninv_set_start(par, 0., NAN), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "starting points not finite"));
  // Both calls above had one finite and one infinite or NaN point. A bad point rejects the pair,
  // so the good one is not stored either.
  EXPECT_EQ(P->start[0], 0.);
  EXPECT_EQ(morv_ninv_set_max_iter(par, 0), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "maximal iterations"));
  EXPECT_EQ(P->max_iter, 40);
  // The accepted table calls have not set a flag either; the table is marked by use_table instead.
  EXPECT_EQ(par->set, 0u);
  // The points may come in any order and are stored ascending, here as -1 and 3.
  EXPECT_EQ(morv_ninv_set_start(par, 3., -1.), MORV_OK);
  EXPECT_EQ(P->start[0], -1.);
  EXPECT_EQ(P->start[1], 3.);
  EXPECT_EQ(par->set, NINV_FLAG_START);
  EXPECT_EQ(morv_ninv_set_usenewton(par), MORV_OK);
  EXPECT_EQ(par->variant, NINV_VARIANT_NEWTON);
  EXPECT_EQ(morv_ninv_set_useregula(par), MORV_OK);
  EXPECT_EQ(par->variant, NINV_VARIANT_REGULA);
  morv_par_free(par);

  // Newton's method needs the density
  MORV_DISTR *cdf_only = keep(own_distr(family("normal"), false));
  par = par_for(cdf_only);
  // Refused without the density, and the variant stays at regula falsi, so the parameter object
  // remains usable.
  EXPECT_EQ(morv_ninv_set_usenewton(par), MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_TRUE(has("warning", MORV_ERR_DISTR_INCOMPLETE, "PDF"));
  EXPECT_EQ(par->variant, NINV_VARIANT_REGULA);
  morv_par_free(par);

  MORV_PAR *other = morv_tdr_new(keep(std_normal()));
  // The method of the object is checked first; a foreign object and a null pointer give different
  // codes.
  EXPECT_EQ(morv_ninv_set_table(other, 20), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(morv_ninv_set_useregula(nullptr), MORV_ERR_NULL_POINTER);
  morv_par_free(other);
}

TEST_F(Ninv, ChangeCallsOnAGenerator) {
  MORV_GEN *gen = make(keep(std_normal()));
  ASSERT_NE(gen, nullptr);
  const morv_ninv_gen *G = NINV_GEN(gen);
  EXPECT_EQ(morv_ninv_chg_max_iter(gen, -3), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_ninv_chg_x_resolution(gen, 0.), MORV_ERR_PAR_SET_FAILED);
  // The refused calls must leave no trace in the flags, which would otherwise mark values that
  // were not set.
  EXPECT_EQ(gen->set, 0u);
  EXPECT_EQ(morv_ninv_chg_start(gen, kInf, 0.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(gen->set, 0u);
  EXPECT_EQ(morv_ninv_chg_max_iter(gen, 60), MORV_OK);
  EXPECT_EQ(morv_ninv_chg_x_resolution(gen, 1e-12), MORV_OK);
  EXPECT_EQ(G->max_iter, 60);
  EXPECT_EQ(G->x_resolution, 1e-12);
  EXPECT_EQ(gen->set, NINV_FLAG_MAXITER | NINV_FLAG_XRES);

  // The lower limit of 10 entries holds for the change call too, and the call switches the table
  // on in a generator made without one.
  ASSERT_EQ(morv_ninv_chg_table(gen, 5), MORV_OK);
  EXPECT_EQ(G->table_size, 10);
  EXPECT_EQ(G->use_table, 1);
  // Asking for another size replaces the table that is already there.
  ASSERT_EQ(morv_ninv_chg_table(gen, 50), MORV_OK);
  EXPECT_EQ(G->table_size, 50);
  // the table is switched off, but stays
  ASSERT_EQ(morv_ninv_chg_start(gen, 1., -2.), MORV_OK);
  EXPECT_EQ(G->use_table, 0);
  EXPECT_NE(G->x_table, nullptr);
  EXPECT_EQ(G->start[0], -2.);
  // The distribution function at the starting points is stored along with them and has to be
  // updated too. After sorting, the point 1 is at index 1.
  EXPECT_DOUBLE_EQ(G->start_cdf[1], normal_cdf(1.));
  // Tests a single bit, because the flags for iterations and resolution are still set from above.
  EXPECT_NE(gen->set & NINV_FLAG_START, 0u);
  // equal values give back the default bracket, the quartiles
  ASSERT_EQ(morv_ninv_chg_start(gen, 0., 0.), MORV_OK);
  EXPECT_NEAR(G->start[0], -0.6744897501960817, 1e-9);
  EXPECT_NEAR(G->start[1], 0.6744897501960817, 1e-9);
  // The sample still runs with the resolution of 1e-12 and the 60 iterations set above.
  EXPECT_GT(ks_pvalue(draw(gen, 20000), normal_cdf), 1e-4);

  MORV_GEN *tdr = morv_init(morv_tdr_new(keep(std_normal())));
  rec.clear();
  EXPECT_EQ(morv_ninv_chg_table(tdr, 20), MORV_ERR_GEN_INVALID);
  EXPECT_EQ(morv_ninv_chg_start(nullptr, 0., 1.), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_ninv_chg_truncated(tdr, 0., 1.), MORV_ERR_GEN_INVALID);
  // This function returns a number and not a code, so it signals a generator of another method by
  // infinity.
  EXPECT_EQ(morv_ninv_eval_approxinvcdf(tdr, 0.5), kInf);
  morv_free(tdr);
  morv_free(gen);
}

/* ---- starting points and table ----------------------------------------------------------- */

TEST_F(Ninv, DefaultStartingPoints) {
  MORV_DISTR *normal = keep(std_normal());
  MORV_GEN *newton = make(normal, true), *regula = make(normal);
  ASSERT_NE(newton, nullptr);
  ASSERT_NE(regula, nullptr);
  // Newton's method starts from a single point, whereas regula falsi needs two that bracket the
  // root: the points where the distribution function is 0.25 and 0.75.
  EXPECT_NEAR(NINV_GEN(newton)->start[0], 0., 1e-8); // the median
  EXPECT_NEAR(NINV_GEN(regula)->start[0], -0.6744897501960817, 1e-8);
  EXPECT_NEAR(NINV_GEN(regula)->start[1], 0.6744897501960817, 1e-8);
  EXPECT_NEAR(NINV_GEN(regula)->start_cdf[0], 0.25, 1e-8);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(newton);
  morv_free(regula);
}

// A global counter, because the callback is a plain function without a state of its own.
int g_infinite_cdf_calls = 0;
double cdf_counting_infinite(double x, const MORV_DISTR *) {
  if (!std::isfinite(x)) ++g_infinite_cdf_calls;
  return normal_cdf(x);
}

TEST_F(Ninv, TableOverAnInfiniteDomain) {
  MORV_DISTR *d = keep(morv_distr_cont_new());
  morv_distr_cont_set_cdf(d, cdf_counting_infinite);
  // Reset before the set-up, so the first check counts the set-up alone and the last one includes
  // the look-ups.
  g_infinite_cdf_calls = 0;
  // With 11 entries the probabilities are i / 10, and the first and last entries are the infinite
  // ends of the domain.
  MORV_GEN *gen = make(d, false, 11);
  ASSERT_NE(gen, nullptr);
  const morv_ninv_gen *G = NINV_GEN(gen);
  EXPECT_EQ(g_infinite_cdf_calls, 0); // the ends of the line need no evaluation
  EXPECT_EQ(G->u_min, 0.);
  EXPECT_EQ(G->u_max, 1.);
  ASSERT_EQ(G->table_size, 11);
  EXPECT_EQ(G->x_table[0], -kInf);
  EXPECT_EQ(G->x_table[10], kInf);
  for (int i = 1; i < 10; ++i) { // quantiles at i/10, the middle one included
    // The search meets i / 10 only within its resolution. The table then stores the distribution
    // function at the point found and not the target, hence the exact comparison that follows.
    EXPECT_NEAR(G->cdf_table[i], i / 10., 1e-8);
    EXPECT_EQ(G->cdf_table[i], normal_cdf(G->x_table[i]));
  }
  // look-ups in the first and last cells extrapolate from the inner entries
  for (double u : {1e-6, 0.05, 0.95, 1 - 1e-6}) {
    const double x = morv_ninv_eval_approxinvcdf(gen, u);
    // The resolution is absolute near 0 and relative further out: for u = 1e-6 the point is about
    // -4.75 and the tolerance 4.75e-8. As the normal density is below 0.4, an error in x gives a
    // smaller one in u.
    EXPECT_NEAR(normal_cdf(x), u, 1e-8 * std::max(1., std::fabs(x)));
  }
  EXPECT_EQ(g_infinite_cdf_calls, 0);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(gen);
}

/* ---- failures ------------------------------------------------------------------------------- */

double cdf_decreasing(double x, const MORV_DISTR *) { return 1. - normal_cdf(x); }
double cdf_nan(double, const MORV_DISTR *) { return NAN; }
// Exceeds 1 for positive x; at the right end x = 1 of its test it is about 1.68.
double cdf_above_one(double x, const MORV_DISTR *) { return 2. * normal_cdf(x); }
// Constant, so the difference to a given u keeps one sign everywhere and cannot be bracketed.
double cdf_half(double, const MORV_DISTR *) { return 0.5; }

TEST_F(Ninv, BadDistributionFunctionsFailTheSetUp) {
  struct Bad {
    MORV_CONT_FN *cdf;
    double left, right;
    int table;
    const char *reason;
  };
  // With infinite ends the function is not evaluated there, so a NaN has to be found in the search
  // for starting points or in the table. With the ends -1 and 1 it can be met at the boundary.
  const Bad cases[] = {
      {cdf_decreasing, -1., 1., 0, "CDF not increasing"},
      {cdf_nan, -kInf, kInf, 0, "CDF(x) is NaN"},
      {cdf_nan, -kInf, kInf, 20, "CDF(x) is NaN"},
      {cdf_nan, -1., 1., 0, "CDF(x) is NaN"},
      {cdf_above_one, -1., 1., 0, "CDF(x) > 1."},
  };
  for (const Bad &c : cases) {
    SCOPED_TRACE(c.reason);
    rec.clear();
    MORV_DISTR *d = keep(morv_distr_cont_new());
    morv_distr_cont_set_cdf(d, c.cdf);
    // An infinite left end marks the cases that keep the whole line as their domain.
    if (std::isfinite(c.left)) morv_distr_cont_set_domain(d, c.left, c.right);
    EXPECT_EQ(make(d, false, c.table), nullptr);
    EXPECT_TRUE(has("error", MORV_ERR_GEN_DATA, c.reason));
  }
}

TEST_F(Ninv, FailedSearchesReportAndReturnAPoint) {
  // a constant distribution function: no bracket has a sign change
  MORV_DISTR *flat = keep(morv_distr_cont_new());
  morv_distr_cont_set_cdf(flat, cdf_half);
  // The search for the default starting points already fails and reports, yet a generator is still
  // returned.
  MORV_GEN *gen = make(flat);
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(
      has("error", MORV_ERR_GEN_SAMPLING, "Regula Falsi can't find interval with sign change"));
  // Drops the report of the set-up, so the next check sees only the one made by sampling.
  rec.clear();
  EXPECT_TRUE(std::isfinite(morv_sample_cont(gen)));
  EXPECT_TRUE(
      has("error", MORV_ERR_GEN_SAMPLING, "Regula Falsi can't find interval with sign change"));
  morv_free(gen);

  // too few iterations
  MORV_PAR *par = par_for(keep(std_cauchy()));
  morv_ninv_set_max_iter(par, 1);
  morv_ninv_set_x_resolution(par, 1e-14);
  gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  // The set-up searches under the same limit and may report too, so its reports are cleared before
  // the draw.
  rec.clear();
  const double x = morv_sample_cont(gen);
  EXPECT_TRUE(std::isfinite(x));
  EXPECT_TRUE(has("warning", MORV_ERR_GEN_SAMPLING, "max number of iterations exceeded"));
  morv_free(gen);

  par = par_for(keep(std_cauchy()), true);
  morv_ninv_set_max_iter(par, 1);
  gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  rec.clear();
  // Only the warning matters here, so the variate is ignored.
  morv_sample_cont(gen);
  EXPECT_TRUE(has("warning", MORV_ERR_GEN_SAMPLING, "max number of iterations exceeded"));
  morv_free(gen);
}

TEST_F(Ninv, ApproximateInverseAtAndBeyondTheEnds) {
  // Uses Newton's method on a domain with one finite and one infinite end. The checks themselves
  // are shared and receive the evaluation function as an argument.
  MORV_GEN *gen = make(keep(std_gamma3()), true);
  expect_inverse_at_the_ends(gen, morv_ninv_eval_approxinvcdf);
  morv_free(gen);
}

/* ---- variates ------------------------------------------------------------------------------- */

TEST_F(Ninv, VariatesFollowTheDistribution) {
  // Six distributions with both methods, each with and without a table, make 24 generators. They
  // include bounded, half-open and unbounded domains.
  for (const char *name : {"normal", "gamma3", "beta25", "cauchy", "expo", "normal_m1_2"}) {
    const Family &f = family(name);
    for (bool newton : {false, true})
      for (int table : {0, 100}) {
        SCOPED_TRACE(std::string(name) + (newton ? " newton" : " regula") +
                     (table ? " table" : ""));
        MORV_GEN *gen = make(keep(f.standard()), newton, table);
        ASSERT_NE(gen, nullptr);
        const std::vector<double> x = draw(gen, 20000);
        // Checked one by one, since a few variates outside the domain would hardly change the
        // p-value below.
        for (double v : x)
          ASSERT_TRUE(v >= f.left && v <= f.right);
        EXPECT_GT(ks_pvalue(x, normalised_cdf(f)), 1e-4);
        morv_free(gen);
      }
  }
  // No search may have failed in any of the combinations; the reports are not cleared between
  // them.
  EXPECT_FALSE(rec.has(MORV_ERR_GEN_SAMPLING));
}

TEST_F(Ninv, NewtonLeavesAFlatRegion) {
  // the default Newton start, the median, lies where the density is 0
  MORV_DISTR *gap = keep(morv_distr_cont_new());
  morv_distr_cont_set_pdf(gap, gap_pdf);
  morv_distr_cont_set_cdf(gap, gap_cdf);
  // A Newton step divides by the density, which is 0 at this start, so the search has to find its
  // way out of the gap before it can converge.
  MORV_GEN *gen = make(gap, true);
  ASSERT_NE(gen, nullptr);
  const std::vector<double> x = draw(gen, 20000);
  // The range from 1 to 2 has no mass, so a variate inside it would mean that a search stopped in
  // the flat part.
  for (double v : x)
    ASSERT_TRUE((v >= 0. && v <= 1.) || (v >= 2. && v <= 3.)) << v;
  EXPECT_GT(ks_pvalue(x, [](double v) { return gap_cdf(v, nullptr); }), 1e-4);
  EXPECT_FALSE(rec.has(MORV_ERR_GEN_SAMPLING));
  morv_free(gen);
}

TEST_F(Ninv, TruncatedToANarrowInterval) {
  for (bool newton : {false, true})
    for (int table : {0, 100}) {
      SCOPED_TRACE(std::string(newton ? "newton" : "regula") + (table ? " table" : ""));
      MORV_GEN *gen = make(keep(std_normal()), newton, table);
      ASSERT_NE(gen, nullptr);
      // Only the truncation changes; starting points and table still belong to the whole line.
      // With 100 entries, and so steps of 1/99, the whole interval falls into the last cell, whose
      // right end is infinite.
      ASSERT_EQ(morv_ninv_chg_truncated(gen, 2.5, 2.6), MORV_OK);
      const std::vector<double> x = draw(gen, 20000);
      for (double v : x)
        ASSERT_TRUE(v >= 2.5 && v <= 2.6) << v;
      // The interval covers probabilities from about 0.9938 to 0.9953. The normal law is rescaled
      // to this slice so that it runs from 0 to 1.
      const double lo = normal_cdf(2.5), hi = normal_cdf(2.6);
      EXPECT_GT(ks_pvalue(x, [=](double v) { return (normal_cdf(v) - lo) / (hi - lo); }), 1e-4);
      EXPECT_NE(std::string(morv_gen_info(gen, 0)).find("   [truncated from (-inf, inf)]"),
                std::string::npos);
      // a reinitialisation gives back the whole domain
      ASSERT_EQ(morv_reinit(gen), MORV_OK);
      // Drawn over the whole line again: any truncation left over would make this p-value vanish.
      EXPECT_GT(ks_pvalue(draw(gen, 20000), normal_cdf), 1e-4);
      morv_free(gen);
    }
  EXPECT_FALSE(rec.has(MORV_ERR_GEN_SAMPLING));
}

TEST_F(Ninv, TruncationReports) {
  MORV_GEN *gen = make(keep(std_expo()));
  ASSERT_NE(gen, nullptr);
  // An empty interval is refused with an error code, unlike the one below that is merely too wide.
  EXPECT_EQ(morv_ninv_chg_truncated(gen, 1., 1.), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_DISTR_SET_FAILED, "domain, left >= right"));
  // The left end -1 lies outside the domain, which starts at 0. It is moved to 0 with a warning,
  // and the call still succeeds.
  EXPECT_EQ(morv_ninv_chg_truncated(gen, -1., 2.), MORV_OK);
  EXPECT_TRUE(has("warning", MORV_ERR_DISTR_SET_FAILED, "truncated domain too large"));
  double l, r;
  morv_distr_cont_get_truncated(morv_get_distr(gen), &l, &r);
  EXPECT_EQ(l, 0.);
  EXPECT_EQ(r, 2.);
  morv_free(gen);

  MORV_DISTR *gap = keep(morv_distr_cont_new());
  morv_distr_cont_set_cdf(gap, gap_cdf);
  gen = make(gap);
  ASSERT_NE(gen, nullptr);
  rec.clear();
  // flat inside the distribution: warned, kept
  EXPECT_EQ(morv_ninv_chg_truncated(gen, 1.2, 1.8), MORV_OK);
  // Both ends have the same value of the distribution function, strictly between 0 and 1, so the
  // interval is kept although it has no probability.
  EXPECT_TRUE(has("warning", MORV_ERR_DISTR_SET_FAILED, "CDF values very close"));
  const double x = morv_sample_cont(gen);
  EXPECT_TRUE(x >= 1.2 && x <= 1.8) << x;
  // flat where the distribution function is 0 or 1: refused, nothing changed
  for (auto [left, right] : {std::pair{-3., -1.}, {3.5, 9.}}) {
    rec.clear();
    // To the left of the mass the distribution function is 0 at both ends, and to the right of it
    // 1. The second warning tells this refusal from the mere notice above.
    EXPECT_EQ(morv_ninv_chg_truncated(gen, left, right), MORV_ERR_DISTR_SET_FAILED);
    EXPECT_TRUE(has("warning", MORV_ERR_DISTR_SET_FAILED, "CDF values very close"));
    EXPECT_TRUE(
        has("warning", MORV_ERR_DISTR_SET_FAILED, "CDF values at boundary points too close"));
    // The truncation from 1.2 to 1.8 set earlier has to survive both refusals.
    morv_distr_cont_get_truncated(morv_get_distr(gen), &l, &r);
    EXPECT_EQ(l, 1.2);
    EXPECT_EQ(r, 1.8);
  }
  morv_free(gen);
}

/* ---- clone, reinitialisation, information --------------------------------------------------- */

TEST_F(Ninv, CloneGivesTheSameNumbers) {
  for (int table : {0, 30}) {
    MORV_GEN *gen = make(keep(std_gamma3()), false, table);
    ASSERT_NE(gen, nullptr);
    // Truncated before cloning, so the clone has to take over the changed limits and not those of
    // the set-up.
    morv_ninv_chg_truncated(gen, 1., 4.);
    MORV_GEN *clone = morv_gen_clone(gen);
    ASSERT_NE(clone, nullptr);
    if (table) {
      EXPECT_NE(NINV_GEN(clone)->x_table, NINV_GEN(gen)->x_table);
    }
    // A clone shares the uniform generator of its source, so each gets one of its own with the
    // same seed; otherwise they would take turns on a single stream.
    MORV_URNG *u1 = morvtest::mt_urng(9), *u2 = morvtest::mt_urng(9);
    morv_chg_urng(gen, u1);
    morv_chg_urng(clone, u2);
    const std::vector<double> a = draw(gen, 2000);
    morv_free(gen); // the clone owns its tables
    // Compared number by number without a tolerance, so the clone must also use the same starting
    // points or table entries.
    EXPECT_EQ(draw(clone, 2000), a);
    morv_free(clone);
    morv_urng_free(u1);
    morv_urng_free(u2);
  }
}

TEST_F(Ninv, ReinitAfterAParameterChange) {
  for (int table : {0, 40}) {
    const double p[] = {0., 1.};
    MORV_DISTR *normal = keep(morv_distr_normal(p, 2));
    MORV_PAR *par = par_for(normal, true, table);
    // Without a private copy the generator works on the caller's object, so the new parameters set
    // below reach it.
    morv_set_use_distr_privatecopy(par, 0);
    MORV_GEN *gen = morv_init(par);
    ASSERT_NE(gen, nullptr);
    const double q[] = {5., 0.5};
    ASSERT_EQ(morv_distr_cont_set_pdfparams(normal, q, 2), MORV_OK);
    // Starting points or table were computed for mean 0 and deviation 1 and have to be computed
    // again for mean 5 and deviation 0.5.
    ASSERT_EQ(morv_reinit(gen), MORV_OK);
    EXPECT_EQ(NINV_GEN(gen)->use_table, table ? 1 : 0);
    EXPECT_GT(ks_pvalue(draw(gen, 20000), [](double x) { return normal_cdf((x - 5.) / 0.5); }),
              1e-4);
    morv_free(gen);
  }
}

TEST_F(Ninv, InformationText) {
  MORV_GEN *gen = make(keep(std_normal()));
  ASSERT_NE(gen, nullptr);
  const std::string plain = morv_gen_info(gen, 0);
  for (const char *line :
       {"generator ID: NINV", "   functions = CDF\n", "   domain    = (-inf, inf)\n",
        "method: NINV (Numerical INVersion)\n   Regula falsi\n",
        "   starting points = -0.67449, 0.67449  (CDF = 0.25, 0.75)   [default]\n"}) {
    EXPECT_NE(plain.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(plain.find("parameters:"), std::string::npos);
  // the same text at every call, and the caller's uniforms untouched
  EXPECT_EQ(morv_gen_info(gen, 0), plain);
  // Same seed as the fixture's generator. If the count of iterations had been made with the
  // caller's uniforms, the first numbers of the two would differ.
  MORV_URNG *twin = morvtest::mt_urng(4321); // the fixture's, not drawn from yet
  EXPECT_EQ(morv_urng_sample(urng), morv_urng_sample(twin));
  morv_urng_free(twin);
  // about five and a half evaluations per variate for the bracket of quartiles
  const size_t at = plain.find("   average number of iterations = ");
  ASSERT_NE(at, std::string::npos);
  // 34 is the length of the text searched for, so the conversion begins at the number behind it.
  const double iterations = std::stod(plain.substr(at + 34));
  EXPECT_GT(iterations, 3.);
  EXPECT_LT(iterations, 8.);
  const std::string help = morv_gen_info(gen, 1);
  for (const char *line :
       {"parameters:\n   useregula  [default]\n", "   x_resolution = 1e-08  [default]\n",
        "   max_iter = 40  [default]\n",
        "[ Hint: You can increase accuracy by decreasing \"x_resolution\". ]\n",
        "[ Hint: You can increase \"max_iter\" if you encounter problems with accuracy. ]\n"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  morv_free(gen);

  // Changes every setting from its default, so the lines for these settings have to appear without
  // the default mark.
  MORV_PAR *par = par_for(keep(std_normal()), true, 50);
  morv_ninv_set_x_resolution(par, 1e-10);
  morv_ninv_set_max_iter(par, 50);
  gen = morv_init(par);
  const std::string newton = morv_gen_info(gen, 1);
  for (const char *line :
       {"   functions = CDF PDF\n", "   Newton method\n", "   starting points = table of size 50\n",
        "   usenewton\n", "   x_resolution = 1e-10  \n", "   max_iter = 50  \n"}) {
    EXPECT_NE(newton.find(line), std::string::npos) << line;
  }
  // The hints belong to defaults; with resolution and iterations both set by the caller, neither
  // is printed.
  EXPECT_EQ(newton.find("[ Hint"), std::string::npos);
  morv_free(gen);
}

} // namespace
