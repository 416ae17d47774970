// TDR generators: clone, reinitialisation, truncation, the inverse of the hat
// CDF, getters and change calls, DARS rules, pedantic mode, information text.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tdr/tdr_test.h"

namespace {

using namespace tdrtest;
using morvtest::Report;

// The fixture holds a seeded uniform generator and a normal distribution whose mode is known, and
// the tests build their TDR generators on these, through make() or with a parameter object of
// their own. Draws are compared with exact distribution functions, while reports collected in rec
// show which warnings and errors a call raised. A test calls rec.clear() before the step it wants
// to examine and frees its own generators, because TearDown releases just the two shared objects.
class TdrGen : public morvtest::WithReports {
protected:
  // TEST_F builds a new fixture for each test, so a test starts from the same uniform stream
  // whatever ran before it. The p-value bounds of 1e-4 therefore give the same verdict on each
  // run.
  MORV_URNG *urng = morvtest::mt_urng(777);
  MORV_DISTR *normal = make_distr(normal_pdf, normal_dpdf, -kInf, kInf, 0.);
  void TearDown() override {
    morv_distr_free(normal);
    morv_urng_free(urng);
  }
  // The parameter object is used up by morv_init and is not freed here; the caller has to free the
  // returned generator.
  MORV_GEN *make(MORV_DISTR *d, Variant v, double c = -0.5) {
    MORV_PAR *par = morv_tdr_new(d);
    morv_set_urng(par, urng);
    set_variant(par, v);
    // Only c = 0 is passed on. Any other argument leaves the method's default, which the
    // information text reports as -0.5.
    if (c == 0.) morv_tdr_set_c(par, c);
    return morv_init(par);
  }
  // Type, code and reason must match exactly within one report. The position in the list does not
  // matter, so a stale report from an earlier step would also count unless rec was cleared.
  bool has_report(const char *type, int code, const char *reason) const {
    for (const Report &r : rec.reports())
      if (r.type == type && r.code == code && r.reason == reason) return true;
    return false;
  }
};

// Exact distribution function of the standard normal cut to (-1, 0.5). The mass kept is about
// 0.6915 - 0.1587 = 0.5328, so x = 0 gives (0.5 - 0.1587) / 0.5328, about 0.64.
double trunc_cdf(double x) {
  if (x <= -1) return 0.;
  if (x >= 0.5) return 1.;
  return (Phi(x) - Phi(-1.)) / (Phi(0.5) - Phi(-1.));
}

/* ---- clone --------------------------------------------------------------------- */

TEST_F(TdrGen, CloneSamplesTheSameNumbersFromTheSameUniformState) {
  const double stp[] = {-1.5, 1.5};
  for (Variant v : {GW, PS, IA}) {
    SCOPED_TRACE(variant_name(v));
    // few construction points: both generators keep refining their hats
    MORV_PAR *par = morv_tdr_new(normal);
    morv_set_urng(par, urng);
    set_variant(par, v);
    morv_tdr_set_cpoints(par, 2, stp);
    MORV_GEN *gen = morv_init(par);
    ASSERT_NE(gen, nullptr);
    // These draws may already split intervals, so the clone has to take over the list as it is now
    // and not the two starting points.
    draw(gen, 200);
    MORV_GEN *clone = morv_gen_clone(gen);
    ASSERT_NE(clone, nullptr);
    EXPECT_STRNE(morv_get_genid(clone), morv_get_genid(gen));
    EXPECT_EQ(cpoints(clone), cpoints(gen));
    // Equal points at different addresses show a deep copy. With a shared list a split in one
    // generator would change the other, and freeing the first would leave the clone with dangling
    // pointers.
    EXPECT_NE(TDR_GEN(clone)->intervals, TDR_GEN(gen)->intervals);
    EXPECT_NE(TDR_GEN(clone)->guide, TDR_GEN(gen)->guide);

    // Until here both generators would draw from the same stream, one continuing where the other
    // stopped. Two separate streams with the same seed put them in equal states.
    MORV_URNG *u1 = morvtest::mt_urng(99), *u2 = morvtest::mt_urng(99);
    morv_chg_urng(gen, u1);
    morv_chg_urng(clone, u2);
    // Saved now because gen is freed before the clone's final count is checked.
    const int n_before = TDR_GEN(gen)->n_intervals;
    const std::vector<double> a = draw(gen, 20000);
    morv_free(gen); // the clone owns all it uses
    const std::vector<double> b = draw(clone, 20000);
    // Exact equality is a strong demand: a split changes how later uniforms map to x, so both
    // generators must also make the same splits at the same draws.
    EXPECT_EQ(a, b);
    EXPECT_GT(TDR_GEN(clone)->n_intervals, n_before);
    morv_free(clone);
    morv_urng_free(u1);
    morv_urng_free(u2);
  }
}

/* ---- reinitialisation ------------------------------------------------------------- */

TEST_F(TdrGen, ReinitRebuildsTheHat) {
  for (Variant v : {GW, PS, IA}) {
    SCOPED_TRACE(variant_name(v));
    MORV_GEN *gen = make(normal, v);
    ASSERT_NE(gen, nullptr);
    // Read before any draw, since sampling may split intervals and so lower the hat area.
    const double area = morv_tdr_get_hatarea(gen);
    EXPECT_EQ(morv_reinit(gen), MORV_OK);
    EXPECT_EQ(morv_tdr_get_hatarea(gen), area); // same points, same hat
    EXPECT_GT(morvtest::ks_pvalue(draw(gen, 50000), Phi), 1e-4);
    morv_free(gen);
  }
}

TEST_F(TdrGen, ReinitFromPercentilesOfTheOldHat) {
  const double p[] = {0.25, 0.75};
  MORV_PAR *par = morv_tdr_new(normal);
  morv_set_urng(par, urng);
  // Without this, DARS could insert further points after the reinit, and the exact list of points
  // expected below would not hold.
  morv_tdr_set_usedars(par, 0);
  morv_tdr_set_reinit_percentiles(par, 2, p);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  // Comparing with the whole mask demands both bits; a plain non-zero test would pass with one of
  // them.
  EXPECT_EQ(gen->set & 0x00cu, 0x00cu);
  // Both quantiles must be taken before the reinit, which replaces the hat they belong to.
  const double q1 = morv_tdr_eval_invcdfhat(gen, 0.25, nullptr, nullptr, nullptr);
  const double q2 = morv_tdr_eval_invcdfhat(gen, 0.75, nullptr, nullptr, nullptr);
  // -0.6745 is the lower quartile of the normal distribution itself. The hat lies slightly above
  // the density, so its quartile agrees only roughly.
  EXPECT_NEAR(q1, -0.6745, 0.01);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  // the two hat quantiles, the mode between them, the right end of the domain
  EXPECT_EQ(cpoints(gen), (std::vector<double>{q1, 0., q2, kInf}));
  // Only the two percentile points count as starting points; the mode and the closing record in
  // the list do not.
  EXPECT_EQ(TDR_GEN(gen)->n_starting_cpoints, 2);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 50000), Phi), 1e-4);
  morv_free(gen);
}

// a normal density cut to zero ten standard deviations from its mean
double cut_pdf(double x, const MORV_DISTR *d) {
  return std::fabs(x - par(d, 0, 0.)) > 10. ? 0. : normal_pdf(x, d);
}
// The derivative has to vanish on the same region as the density, so the cut is measured from the
// same mean parameter.
double cut_dpdf(double x, const MORV_DISTR *d) {
  return std::fabs(x - par(d, 0, 0.)) > 10. ? 0. : normal_dpdf(x, d);
}

TEST_F(TdrGen, ReinitRetriesWithEquiangularPointsAndCanFail) {
  // No mode is set: a mode at 0 would become false as soon as the mean moves to 25 or 1000.
  MORV_DISTR *d = make_distr(cut_pdf, cut_dpdf);
  // Holds mean and standard deviation in the order in which par() reads them. Only the mean
  // changes during the test.
  double mean[] = {0., 1.};
  morv_distr_cont_set_pdfparams(d, mean, 2);
  const double stp[] = {-1., 0., 1.};
  MORV_PAR *par = morv_tdr_new(d);
  morv_set_urng(par, urng);
  morv_set_use_distr_privatecopy(par, 0); // the generator sees changes of d
  morv_tdr_set_cpoints(par, 3, stp);
  morv_tdr_set_reinit_ncpoints(par, 50);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);

  // moved far away: the given points see no density, the retry does
  mean[0] = 25.;
  // With mean 25 the density is positive from 15 to 35 only, so the points -1, 0 and 1 all give
  // zero and the first attempt cannot build a hat.
  morv_distr_cont_set_pdfparams(d, mean, 2);
  rec.clear();
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  const morv_tdr_gen *G = TDR_GEN(gen);
  // The retry works with points of its own and must leave the caller's three points in place, so
  // that a later reinit starts from them again.
  ASSERT_EQ(G->n_starting_cpoints, 3);
  EXPECT_EQ(std::vector<double>(G->starting_cpoints, G->starting_cpoints + 3),
            std::vector<double>(stp, stp + 3));
  // The cut at ten standard deviations can be ignored here: it removes a mass of about 1.5e-23.
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 50000), [](double x) { return Phi(x - 25.); }), 1e-4);

  // out of reach of the retry as well: the generator is disabled
  mean[0] = 1000.;
  // Now the density is positive only between 990 and 1010.
  morv_distr_cont_set_pdfparams(d, mean, 2);
  rec.clear();
  EXPECT_EQ(morv_reinit(gen), MORV_FAILURE);
  EXPECT_TRUE(has_report("error", MORV_ERR_GEN_DATA, "bad construction points for reinit"));
  // The failed reinit empties the interval list but keeps the generator structure, so G may still
  // be read.
  EXPECT_EQ(G->intervals, nullptr);
  EXPECT_EQ(G->starting_cpoints[1], 0.);
  // The error code is reset before each draw, so each of the three calls has to set it anew and
  // not just the first.
  for (int i = 0; i < 3; ++i) {
    morv_reset_errno();
    EXPECT_EQ(morv_sample_cont(gen), kInf);
    EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
  }
  // A change call must not put a working sampler back on a generator without intervals.
  EXPECT_EQ(morv_tdr_chg_verify(gen, 1), MORV_FAILURE);
  rec.clear();
  EXPECT_EQ(morv_tdr_eval_invcdfhat(gen, 0.5, nullptr, nullptr, nullptr), kInf);
  EXPECT_TRUE(has_report("error", MORV_ERR_GEN_DATA, "empty generator object"));
  // the method's own sampler on the empty generator says so
  _morv_tdr_choose_sampler(gen);
  rec.clear();
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_TRUE(has_report("error", MORV_ERR_GEN_DATA, "empty generator object"));

  // a successful reinitialisation brings the generator back
  mean[0] = 0.;
  morv_distr_cont_set_pdfparams(d, mean, 2);
  // The kept starting points -1, 0 and 1 lie inside the density again, so they suffice for a new
  // hat.
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 50000), Phi), 1e-4);
  // The generator works on d itself and not on a copy, so it has to go first.
  morv_free(gen);
  morv_distr_free(d);
}

/* ---- truncation ------------------------------------------------------------------------ */

TEST_F(TdrGen, TruncatedDomain) {
  for (Variant v : {GW, PS, IA})
    for (double c : {-0.5, 0.}) {
      SCOPED_TRACE(std::string(variant_name(v)) + (c == 0. ? " log" : " sqrt"));
      MORV_GEN *gen = make(normal, v, c);
      ASSERT_NE(gen, nullptr);
      rec.clear();
      ASSERT_EQ(morv_tdr_chg_truncated(gen, -1., 0.5), MORV_OK);
      // For IA the call changes the variant stored in the generator itself, and it samples as PS
      // from here on. GW and PS must pass without any report.
      if (v == IA) {
        EXPECT_TRUE(has_report("warning", MORV_ERR_GEN_DATA,
                               "cannot use IA for truncated distribution, switch to PS"));
        EXPECT_EQ(gen->variant & MORV_TDR_VARMASK_VARIANT, MORV_TDR_VARIANT_PS);
      } else
        EXPECT_EQ(rec.size(), 0u);
      const MORV_DISTR *d = morv_get_distr(gen);
      EXPECT_TRUE(d->set & MORV_DS_TRUNCATED);
      double l, r;
      morv_distr_cont_get_truncated(d, &l, &r);
      EXPECT_EQ(l, -1.);
      EXPECT_EQ(r, 0.5);
      std::vector<double> x = draw(gen, 100000);
      // The small margin allows for rounding when a uniform close to the end of its range is
      // inverted.
      for (double t : x)
        ASSERT_TRUE(t >= -1. - 1e-12 && t <= 0.5 + 1e-12) << t;
      EXPECT_GT(morvtest::ks_pvalue(x, trunc_cdf), 1e-4);

      // a rebuilt hat keeps to the truncated domain
      ASSERT_EQ(morv_reinit(gen), MORV_OK);
      x = draw(gen, 100000);
      EXPECT_GT(morvtest::ks_pvalue(x, trunc_cdf), 1e-4);
      morv_free(gen);
    }
}

TEST_F(TdrGen, TruncationChecks) {
  MORV_GEN *gen = make(normal, PS);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(morv_tdr_chg_truncated(gen, 1., 1.), MORV_ERR_DISTR_SET_FAILED);
  // rec.last() looks at the latest report, so these three checks have to come before the next
  // failing call.
  EXPECT_EQ(rec.last().reason, "domain, left >= right");
  EXPECT_EQ(rec.last().objid, "(null)");
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(morv_tdr_chg_truncated(nullptr, 0., 1.), MORV_ERR_NULL_POINTER);
  // A valid generator of another method, to show that the type of the object is checked as well as
  // the null pointer.
  MORV_GEN *unif = morv_init(morv_unif_new(nullptr));
  EXPECT_EQ(morv_tdr_chg_truncated(unif, 0., 1.), MORV_ERR_GEN_INVALID);
  morv_free(gen);

  // a hat whose distribution function is 1 (or 0) on the whole region
  gen = make(normal, PS, 0.);
  rec.clear();
  // With c = 0 the hat has exponential tails, so its distribution function rounds to practically
  // the same value at 45 and at 50, and no range of U would remain. The 1/x^2 tails of c = -1/2
  // would still keep the two apart.
  EXPECT_EQ(morv_tdr_chg_truncated(gen, 45., 50.), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_TRUE(has_report("warning", MORV_ERR_DISTR_SET_FAILED, "CDF values very close"));
  EXPECT_TRUE(
      has_report("warning", MORV_ERR_DISTR_SET_FAILED, "CDF values at boundary points too close"));
  EXPECT_EQ(morv_tdr_chg_truncated(gen, -50., -45.), MORV_ERR_DISTR_SET_FAILED);
  // A refused call must leave no trace: the distribution may not be marked as truncated after
  // either attempt.
  EXPECT_FALSE(morv_get_distr(gen)->set & MORV_DS_TRUNCATED);
  morv_free(gen);

  // beyond the domain: clamped to it; a hat still growing is frozen
  MORV_DISTR *g3 = make_distr(gamma3_pdf, gamma3_dpdf, 0., kInf);
  const double stp[] = {1., 3.};
  MORV_PAR *par = morv_tdr_new(g3);
  morv_set_urng(par, urng);
  morv_tdr_set_cpoints(par, 2, stp);
  gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  rec.clear();
  EXPECT_EQ(morv_tdr_chg_truncated(gen, -5., 4.), MORV_OK);
  EXPECT_TRUE(has_report("warning", MORV_ERR_GEN_DATA,
                         "adaptive rejection sampling disabled for truncated distribution"));
  EXPECT_TRUE(
      has_report("warning", MORV_ERR_DISTR_SET_FAILED, "truncated domain not subset of domain"));
  // Freezing works by lowering the limit to the current number of intervals, so that no further
  // split is allowed.
  EXPECT_EQ(TDR_GEN(gen)->max_intervals, TDR_GEN(gen)->n_intervals);
  // The bound -5 is clamped to the left end of the domain, 0, where the hat distribution function
  // is 0.
  EXPECT_EQ(TDR_GEN(gen)->U_min, 0.);
  const int n = TDR_GEN(gen)->n_intervals;
  const std::vector<double> x = draw(gen, 100000);
  EXPECT_EQ(TDR_GEN(gen)->n_intervals, n);
  // The exact function is rescaled by the mass on (0, 4), which is 1 - 13 exp(-4), about 0.762.
  EXPECT_GT(morvtest::ks_pvalue(x, [](double t) { return gamma3_cdf(t) / gamma3_cdf(4.); }), 1e-4);
  morv_free(gen);
  morv_free(unif);
  morv_distr_free(g3);
}

/* ---- inverse of the hat CDF -------------------------------------------------------------- */

TEST_F(TdrGen, InverseOfTheHatCdf) {
  MORV_DISTR *g3 = make_distr(gamma3_pdf, gamma3_dpdf, 0., kInf, 2.);
  for (Variant v : {GW, PS, IA})
    for (double c : {-0.5, 0.}) {
      SCOPED_TRACE(std::string(variant_name(v)) + (c == 0. ? " log" : " sqrt"));
      MORV_GEN *gen = make(g3, v, c);
      ASSERT_NE(gen, nullptr);
      rec.clear();
      // Hat, density and squeeze cannot be negative here, so -1 marks an output that was never
      // written.
      double hx = -1, fx = -1, sqx = -1;
      EXPECT_EQ(morv_tdr_eval_invcdfhat(gen, -0.1, &hx, &fx, &sqx), 0.);
      EXPECT_TRUE(has_report("warning", MORV_ERR_ARG_DOMAIN, "argument u not in [0,1]"));
      EXPECT_EQ(hx, -1.); // not written
      rec.clear();
      // The end points 0 and 1 are valid arguments and give the ends of the domain without a
      // report. Only values outside, such as 1.5, are clamped with a warning.
      EXPECT_EQ(morv_tdr_eval_invcdfhat(gen, 1., &hx, &fx, &sqx), kInf);
      EXPECT_EQ(morv_tdr_eval_invcdfhat(gen, 0., nullptr, nullptr, nullptr), 0.);
      EXPECT_EQ(rec.size(), 0u);
      EXPECT_EQ(morv_tdr_eval_invcdfhat(gen, 1.5, nullptr, nullptr, nullptr), kInf);
      EXPECT_EQ(rec.size(), 1u);

      double prev = 0.;
      for (int i = 1; i < 100; ++i) {
        const double u = i / 100.;
        const double x = morv_tdr_eval_invcdfhat(gen, u, &hx, &fx, &sqx);
        // The quantiles must rise strictly. Starting prev at 0 works because the domain begins
        // there.
        EXPECT_GT(x, prev);
        prev = x;
        // The way back through the hat distribution function must return u, which ties the
        // inversion to the interval areas.
        EXPECT_NEAR(_morv_tdr_eval_cdfhat(gen, x), u, 1e-9);
        EXPECT_NEAR(fx, gamma3_pdf(x, nullptr), 1e-15);
        // Squeeze <= density <= hat is what makes rejection exact. The relative margin is for
        // points close to a construction point, where the three values meet.
        EXPECT_GE(hx * (1 + 1e-12), fx);
        EXPECT_LE(sqx, fx * (1 + 1e-12));
        EXPECT_GE(sqx, 0.);
        // the hat is close to the density: its quantiles are close to the exact ones
        EXPECT_NEAR(gamma3_cdf(x), u, 0.01);
      }
      morv_free(gen);
    }
  morv_distr_free(g3);
}

/* ---- getters and change calls --------------------------------------------------------------- */

TEST_F(TdrGen, GettersAndChangeCallsCheckTheirObject) {
  MORV_GEN *unif = morv_init(morv_unif_new(nullptr));
  for (MORV_GEN *bad : {static_cast<MORV_GEN *>(nullptr), unif}) {
    const int code = bad ? MORV_ERR_GEN_INVALID : MORV_ERR_NULL_POINTER;
    rec.clear();
    EXPECT_EQ(morv_tdr_get_sqhratio(bad), kInf);
    EXPECT_EQ(morv_tdr_get_hatarea(bad), kInf);
    EXPECT_EQ(morv_tdr_get_squeezearea(bad), kInf);
    EXPECT_EQ(morv_tdr_eval_invcdfhat(bad, 0.5, nullptr, nullptr, nullptr), kInf);
    EXPECT_EQ(morv_tdr_chg_verify(bad, 1), code);
    // The object is checked before the arguments: the null array with a count of 2 adds no report
    // of its own, as the total of seven for seven calls shows.
    EXPECT_EQ(morv_tdr_chg_reinit_percentiles(bad, 2, nullptr), code);
    EXPECT_EQ(morv_tdr_chg_reinit_ncpoints(bad, 20), code);
    ASSERT_EQ(rec.size(), 7u);
    for (const Report &r : rec.reports()) {
      EXPECT_EQ(r.code, code);
      EXPECT_EQ(r.objid, "TDR");
      EXPECT_EQ(r.type, "error");
    }
  }
  morv_free(unif);

  MORV_GEN *gen = make(normal, IA);
  ASSERT_NE(gen, nullptr);
  const morv_tdr_gen *G = TDR_GEN(gen);
  EXPECT_EQ(morv_tdr_get_hatarea(gen), G->A_total);
  EXPECT_EQ(morv_tdr_get_squeezearea(gen), G->A_squeeze);
  EXPECT_EQ(morv_tdr_get_sqhratio(gen), G->A_squeeze / G->A_total);
  // The test density is not normalised; its area is sqrt(2 pi), about 2.507. The hat area may
  // differ from it by one percent at most.
  EXPECT_NEAR(G->A_total / std::sqrt(2. * M_PI), 1., 0.01);
  rec.clear();
  EXPECT_EQ(morv_tdr_chg_reinit_ncpoints(gen, 9), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has_report("warning", MORV_ERR_PAR_SET_FAILED, "number of construction points < 10"));
  EXPECT_EQ(morv_tdr_chg_reinit_ncpoints(gen, 12), MORV_OK);
  EXPECT_EQ(G->retry_ncpoints, 12);
  EXPECT_TRUE(gen->set & 0x010u);
  // Percentiles have to increase, so 0.5 followed by 0.4 is refused.
  const double bad_p[] = {0.5, 0.4};
  EXPECT_EQ(morv_tdr_chg_reinit_percentiles(gen, 2, bad_p), MORV_ERR_PAR_SET_FAILED);
  const double p[] = {0.1, 0.5, 0.9};
  EXPECT_EQ(morv_tdr_chg_reinit_percentiles(gen, 3, p), MORV_OK);
  EXPECT_EQ(std::vector<double>(G->percentiles, G->percentiles + 3), std::vector<double>(p, p + 3));
  EXPECT_EQ(gen->set & 0x00cu, 0x00cu);

  EXPECT_EQ(morv_tdr_chg_verify(gen, 1), MORV_OK);
  EXPECT_TRUE(gen->variant & MORV_TDR_VARFLAG_VERIFY);
  // Verify mode is switched by exchanging the sampling routine, so the pointer has to differ once
  // the mode is off again.
  const auto checking = gen->sample.cont;
  EXPECT_EQ(morv_tdr_chg_verify(gen, 0), MORV_OK);
  EXPECT_NE(gen->sample.cont, checking);
  morv_free(gen);
}

/* ---- DARS rules -------------------------------------------------------------------------------
 */

TEST_F(TdrGen, DarsRules) {
  const double stp[] = {-1., 1.};
  for (int rule : {1, 2, 3})
    for (Variant v : {GW, PS, IA}) {
      SCOPED_TRACE(std::string(variant_name(v)) + " rule " + std::to_string(rule));
      MORV_PAR *par = morv_tdr_new(normal);
      morv_set_urng(par, urng);
      set_variant(par, v);
      morv_tdr_set_cpoints(par, 2, stp);
      morv_tdr_set_usedars(par, rule);
      rec.clear();
      MORV_GEN *gen = morv_init(par);
      ASSERT_NE(gen, nullptr);
      if (rule < 3) {
        // the mean of hat - squeeze, or the arc-mean: the target is reached
        EXPECT_EQ(rec.size(), 0u);
        EXPECT_GE(morv_tdr_get_sqhratio(gen), 0.99);
        // On reaching the target the limit is set to the current count, so sampling adds no more
        // intervals.
        EXPECT_EQ(TDR_GEN(gen)->max_intervals, TDR_GEN(gen)->n_intervals);
      } else {
        // midpoints only: the unbounded tails cannot be split by DARS
        EXPECT_TRUE(has_report("warning", MORV_ERR_GENERIC,
                               "DARS aborted: no intervals could be splitted."));
        EXPECT_TRUE(has_report("warning", MORV_ERR_GENERIC, "hat/squeeze ratio too small."));
      }
      // A poor squeeze ratio costs more rejections but does not bend the distribution, so rule 3
      // has to pass this test too.
      EXPECT_GT(morvtest::ks_pvalue(draw(gen, 50000), Phi), 1e-4);
      morv_free(gen);
    }

  // an infinite DARS factor switches the refinement off (only the few draws
  // of the set-up refine the hat); a small interval limit stops it with its
  // warnings
  MORV_PAR *par = morv_tdr_new(normal);
  morv_set_urng(par, urng);
  morv_tdr_set_cpoints(par, 2, stp);
  morv_tdr_set_usedars(par, 1);
  morv_tdr_set_darsfactor(par, kInf);
  rec.clear();
  MORV_GEN *gen = morv_init(par);
  EXPECT_EQ(rec.size(), 0u);
  EXPECT_LT(morv_tdr_get_sqhratio(gen), 0.99);
  // The 3 is the starting count: the points -1 and 1 with the mode 0 between them make three
  // intervals, the closing record not counted.
  EXPECT_LE(TDR_GEN(gen)->n_intervals, 3 + 15);
  morv_free(gen);
  par = morv_tdr_new(normal);
  morv_set_urng(par, urng);
  morv_tdr_set_cpoints(par, 2, stp);
  morv_tdr_set_usedars(par, 1);
  morv_tdr_set_max_intervals(par, 6);
  rec.clear();
  gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  // DARS may use the limit in full but not pass it: the hat grows from three intervals to exactly
  // six.
  EXPECT_EQ(TDR_GEN(gen)->n_intervals, 6);
  EXPECT_TRUE(has_report("warning", MORV_ERR_GENERIC,
                         "DARS aborted: maximum number of intervals exceeded."));
  EXPECT_TRUE(has_report("warning", MORV_ERR_GENERIC, "hat/squeeze ratio too small."));
  morv_free(gen);
}

// a uniform generator that returns one fixed number and counts the calls
struct Fixed {
  // The test changes both fields between draws, so the object must outlive the uniform generator
  // that points to it.
  double u;
  int calls;
};
// The state pointer given to morv_urng_new comes back here on each call.
double fixed_sample(void *state) {
  auto *f = static_cast<Fixed *>(state);
  ++f->calls;
  return f->u;
}

TEST_F(TdrGen, ImmediateAcceptanceOnlyInsideTheSqueeze) {
  MORV_GEN *gen = make(normal, IA);
  ASSERT_NE(gen, nullptr);
  const morv_tdr_gen *G = TDR_GEN(gen);
  const morv_tdr_interval *tail = G->intervals; // unbounded on the left: no squeeze
  ASSERT_EQ(tail->sq, 0.);
  const morv_tdr_interval *mid = tail;
  // The walk ends at the closing record at the latest, since its x is the right end of the domain,
  // here infinity.
  while (mid->x < 0.)
    mid = mid->next;
  ASSERT_GT(mid->sq, 0.5);

  Fixed main{0., 0}, aux{0.5, 0};
  MORV_URNG *u_main = morv_urng_new(fixed_sample, &main);
  MORV_URNG *u_aux = morv_urng_new(fixed_sample, &aux);
  morv_chg_urng(gen, u_main);
  morv_chg_urng_aux(gen, u_aux);
  // U deep inside the middle interval's squeeze part: one uniform, no other
  main.u = (mid->A_cum - 0.5 * mid->sq * mid->A_hat) / G->A_total;
  // A_cum includes the interval's own area, so U * A_total lies half the squeeze area below its
  // upper end. With A_cum = 2, A_hat = 1 and sq = 0.8 that is 1.6, within the interval's range
  // from 1 to 2.
  const double x = morv_sample_cont(gen);
  EXPECT_EQ(main.calls, 1);
  EXPECT_EQ(aux.calls, 0);
  // In PS and IA the borders of an interval are its own ip and that of the next record; x lies
  // between them.
  EXPECT_TRUE(x >= mid->ip && x <= mid->next->ip) << x;
  // U in the tail interval: tested against the density with a second uniform
  // (from the auxiliary generator; a tiny one accepts)
  main.calls = 0;
  // For the first interval A_cum equals its own hat area, so half of it falls in the middle of
  // that interval's range.
  main.u = 0.5 * tail->A_cum / G->A_total;
  aux.u = 1e-300;
  const double y = morv_sample_cont(gen);
  EXPECT_EQ(main.calls, 1);
  EXPECT_EQ(aux.calls, 1);
  EXPECT_LT(y, tail->next->ip);
  morv_free(gen);
  morv_urng_free(u_main);
  morv_urng_free(u_aux);
}

/* ---- pedantic mode -------------------------------------------------------------------------- */

// a normal density that is (wrongly) negative in its right tail, where the
// hat has no squeeze
double holed_pdf(double x, const MORV_DISTR *d) { return (x > 3.) ? -1. : normal_pdf(x, d); }

// A point drawn beyond 3 has density -1 and cannot become a construction point, so its split
// fails. In pedantic mode this replaces the sampler by one that only returns infinity; otherwise
// sampling goes on with the hat as it was.
TEST_F(TdrGen, PedanticModeDisablesTheGeneratorOnAFailedSplit) {
  MORV_DISTR *d = make_distr(holed_pdf, normal_dpdf, -kInf, kInf, 0.);
  const double stp[] = {-1., 1.};
  for (bool pedantic : {true, false})
    for (Variant v : {GW, PS, IA}) {
      SCOPED_TRACE(std::string(variant_name(v)) + (pedantic ? " pedantic" : ""));
      MORV_PAR *par = morv_tdr_new(d);
      morv_set_urng(par, urng);
      set_variant(par, v);
      morv_tdr_set_cpoints(par, 2, stp);
      morv_tdr_set_pedantic(par, pedantic);
      MORV_GEN *gen = morv_init(par);
      ASSERT_NE(gen, nullptr);
      rec.clear();
      int infinite = 0;
      for (int i = 0; i < 20000; ++i)
        infinite += std::isinf(morv_sample_cont(gen));
      EXPECT_TRUE(has_report("error", MORV_ERR_GEN_DATA, "PDF(x) < 0.!"));
      EXPECT_TRUE(has_report("error", MORV_ERR_GEN_CONDITION, ""));
      if (pedantic) {
        // More than 19000 infinite values out of 20000 mean that the bad tail was hit within the
        // first 1000 draws and that the generator never recovered.
        EXPECT_GT(infinite, 19000);
        EXPECT_EQ(gen->sample.cont, _morv_sample_cont_error);
        // Switching to verify mode must not revive a disabled generator.
        EXPECT_EQ(morv_tdr_chg_verify(gen, 1), MORV_FAILURE);
      } else
        EXPECT_EQ(infinite, 0);
      morv_free(gen);
    }
  morv_distr_free(d);
}

/* ---- information text ---------------------------------------------------------------------- */

std::string fmt(const char *format, double v) {
  // The longest label takes 29 characters and %g at most 13, so 64 leaves room.
  char buf[64];
  snprintf(buf, sizeof buf, format, v);
  return buf;
}

TEST_F(TdrGen, InformationText) {
  MORV_GEN *gen = make(normal, PS);
  ASSERT_NE(gen, nullptr);
  // The areas come from the getters, so the text follows the hat actually built and no area is
  // written into the test.
  const double A = morv_tdr_get_hatarea(gen), S = morv_tdr_get_squeezearea(gen);
  const std::string text = std::string("generator ID: ") + morv_get_genid(gen) +
                           "\n\n"
                           "distribution:\n"
                           "   name      = unknown\n"
                           "   type      = continuous univariate distribution\n"
                           "   functions = PDF dPDF\n"
                           "   domain    = (-inf, inf)\n"
                           "   center    = 0  [= mode]\n"
                           "\n"
                           "method: TDR (Transformed Density Rejection)\n"
                           "   variant   = PS (proportional squeeze)\n"
                           "   T_c(x)    = -1/sqrt(x)  ... c = -1/2\n"
                           "\n"
                           "performance characteristics:\n" +
                           fmt("   area(hat) = %g\n", A) +
                           fmt("   rejection constant <= %g\n", A / S) +
                           fmt("   area ratio squeeze/hat = %g\n", S / A) +
                           "   # intervals = " + std::to_string(TDR_GEN(gen)->n_intervals) + "\n\n";
  EXPECT_EQ(morv_gen_info(gen, 0), text);
  // The second argument selects the detail: 1 repeats the text for 0 and adds the parameters and
  // hints.
  EXPECT_EQ(morv_gen_info(gen, 1),
            text + "parameters:\n"
                   "   variant_ps = on  [default]\n"
                   "   c = -0.5  [default]\n"
                   "   max_sqhratio = 0.99  [default]\n"
                   "   max_intervals = 100  [default]\n"
                   "\n"
                   "[ Hint: You may use \"variant_ia\" for faster generation times. ]\n"
                   "[ Hint: You can set \"max_sqhratio\" closer to 1 to decrease rejection "
                   "constant. ]\n"
                   "\n");
  morv_free(gen);

  // settings made by the caller, an explicit center, a known area, truncation
  MORV_DISTR *d = make_distr(normal_pdf, normal_dpdf);
  morv_distr_cont_set_center(d, 0.5);
  // A known area turns the bound A / S into an exact rejection constant, so the line below reads
  // "=" in place of "<=".
  morv_distr_cont_set_pdfarea(d, std::sqrt(2. * M_PI));
  MORV_PAR *par = morv_tdr_new(d);
  morv_set_urng(par, urng);
  morv_tdr_set_variant_gw(par);
  morv_tdr_set_c(par, 0.);
  morv_tdr_set_max_sqhratio(par, 0.999);
  // Eight intervals are too few for a ratio of 0.999, which is needed for the hint about
  // max_intervals to appear.
  morv_tdr_set_max_intervals(par, 8);
  const double stp[] = {-1., 1.}; // kept by the parameter object until morv_init
  morv_tdr_set_cpoints(par, 2, stp);
  morv_tdr_set_verify(par, 1);
  morv_tdr_set_pedantic(par, 1);
  gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  morv_tdr_chg_truncated(gen, -3., kInf);
  // Read after the truncation, so that the numbers belong to the same state as the text.
  const double A2 = morv_tdr_get_hatarea(gen), S2 = morv_tdr_get_squeezearea(gen);
  // States the precondition of the expected text: with the target reached, the closing hint would
  // not fit.
  ASSERT_LT(S2 / A2, 0.999);
  const std::string text2 = std::string("generator ID: ") + morv_get_genid(gen) +
                            "\n\n"
                            "distribution:\n"
                            "   name      = unknown\n"
                            "   type      = continuous univariate distribution\n"
                            "   functions = PDF dPDF\n"
                            "   domain    = (-3, inf)   [truncated from (-inf, inf)]\n"
                            "   center    = 0.5\n"
                            "method: TDR (Transformed Density Rejection)\n"
                            "   variant   = GW (original Gilks & Wild)\n"
                            "   T_c(x)    = log(x)  ... c = 0\n"
                            "\n"
                            "performance characteristics:\n" +
                            fmt("   area(hat) = %g\n", A2) +
                            fmt("   rejection constant = %g\n", A2 / std::sqrt(2. * M_PI)) +
                            fmt("   area ratio squeeze/hat = %g\n", S2 / A2) +
                            "   # intervals = " + std::to_string(TDR_GEN(gen)->n_intervals) +
                            "\n\n"
                            "parameters:\n"
                            "   variant_gw = on\n"
                            "   c = 0  \n"
                            "   max_sqhratio = 0.999  \n"
                            "   max_intervals = 8  \n"
                            "   verify = on\n"
                            "   pedantic = on\n"
                            "\n"
                            "[ Hint: You may use \"variant_ia\" for faster generation times. ]\n"
                            "[ Hint: You should increase \"max_intervals\" to obtain the desired "
                            "rejection constant. ]\n"
                            "\n";
  EXPECT_EQ(morv_gen_info(gen, 1), text2);
  morv_free(gen);

  // neither center nor mode: the default center with its hint
  morv_distr_free(d);
  d = make_distr(normal_pdf, normal_dpdf);
  gen = make(d, IA);
  const std::string info = morv_gen_info(gen, 1);
  EXPECT_NE(info.find("   center    = 0  [default]\n\n[ Hint: You may provide a point near the "
                      "mode as \"center\". ]\n\nmethod: TDR"),
            std::string::npos);
  // The line break right after "on" shows that a variant chosen explicitly carries no default
  // mark.
  EXPECT_NE(info.find("   variant_ia = on\n"), std::string::npos);
  // A generator that already uses IA must not advise switching to it.
  EXPECT_EQ(info.find("variant_ia\" for faster"), std::string::npos);
  morv_free(gen);
  morv_distr_free(d);
}

} // namespace
