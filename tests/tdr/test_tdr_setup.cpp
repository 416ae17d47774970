// TDR set-up: constructor, setters and their checks, initialisation, edge
// cases of the construction points and degenerate input.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tdr/tdr_test.h"

namespace {

using namespace tdrtest;
using morvtest::Report;

// The base class supplies rec, which gathers the reports, and urng starts from the same seed in
// each test, as the framework builds a new fixture per test. Generators made one after another
// within a test share this stream, so a change in the number of draws changes the points of those
// that follow.
class TdrSetup : public morvtest::WithReports {
protected:
  MORV_URNG *urng = morvtest::mt_urng(4242);
  // Runs after a failed ASSERT too, so the uniform generator is released even when a test stops
  // early.
  void TearDown() override { morv_urng_free(urng); }

  // a generator with the test's uniform generator; null when init failed
  MORV_GEN *init(MORV_PAR *par) {
    morv_set_urng(par, urng);
    // The parameter object is used up here whatever the result: no test frees or reads it after
    // this call, not even when the generator is null.
    return morv_init(par);
  }
  // Looks through all reports since the last clear, where rec.last() sees just the newest one.
  // Type, code and the full text must agree within a single report.
  bool has_report(const char *type, int code, const char *reason) const {
    for (const Report &r : rec.reports())
      if (r.type == type && r.code == code && r.reason == reason) return true;
    return false;
  }
};

/* ---- constructor ----------------------------------------------------------- */

TEST_F(TdrSetup, ConstructorChecksTheDistribution) {
  EXPECT_EQ(morv_tdr_new(nullptr), nullptr);
  EXPECT_EQ(rec.last().objid, "TDR");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);

  // One object is mended defect by defect, first the kind, then the PDF, then the derivative, and
  // asked again after each step. With both functions missing the report names the PDF, so the test
  // also fixes the order of the checks.
  MORV_DISTR *d = morv_distr_cont_new();
  d->type = MORV_DISTR_DISCR; // any other kind
  EXPECT_EQ(morv_tdr_new(d), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().reason, "");
  // Put back, so that the next refusal comes from the missing functions and not from the kind.
  d->type = MORV_DISTR_CONT;

  EXPECT_EQ(morv_tdr_new(d), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_EQ(rec.last().reason, "PDF");
  morv_distr_cont_set_pdf(d, normal_pdf);
  EXPECT_EQ(morv_tdr_new(d), nullptr);
  EXPECT_EQ(rec.last().reason, "derivative of PDF");
  EXPECT_EQ(rec.last().type, "error");
  EXPECT_EQ(rec.last().objid, "TDR");

  morv_distr_cont_set_dpdf(d, normal_dpdf);
  MORV_PAR *par = morv_tdr_new(d);
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(par->method, MORV_METH_TDR);
  // The same word comes back at the end of SettersCheckTheirValues: PS with center and mode in
  // use, verify and pedantic off. The DARS flag is not in it, although a generator made from the
  // defaults has it; initialisation adds it when no construction points are given.
  EXPECT_EQ(par->variant, 0x0620u);
  EXPECT_EQ(par->set, 0u);
  EXPECT_EQ(par->urng, morv_get_default_urng());
  EXPECT_EQ(par->urng_aux, par->urng);
  const morv_tdr_par *P = TDR_PAR(par);
  EXPECT_EQ(P->guide_factor, 2.);
  EXPECT_EQ(P->n_starting_cpoints, 30);
  EXPECT_EQ(P->n_percentiles, 2);
  EXPECT_EQ(P->retry_ncpoints, 50);
  EXPECT_EQ(P->max_intervals, 100);
  EXPECT_EQ(P->max_sqhratio, 0.99);
  EXPECT_EQ(P->bound_for_adding, 0.5);
  EXPECT_EQ(P->c_T, -0.5);
  EXPECT_EQ(P->darsfactor, 0.99);
  EXPECT_EQ(P->darsrule, 1);
  morv_par_free(par);
  morv_distr_free(d);
}

/* ---- setters ----------------------------------------------------------------- */

struct SetterCase {
  const char *what;
  // Holds one setter call with its arguments bound, so that setters of different signatures run
  // through the same loop.
  std::function<int(MORV_PAR *)> call;
  // Goes together with reason: a refusal has a text, MORV_OK has a null pointer. The loop chooses
  // its checks by reason alone, so a row that mixes the two would be checked wrongly.
  int result;
  const char *reason; // expected warning, or null for none
};

TEST_F(TdrSetup, SettersCheckTheirValues) {
  // A bad array breaks one rule and keeps the others: flat repeats the value 1, pct_bad falls but
  // lies inside the range, pct_out rises but starts too close to 0. The message therefore shows
  // which check answered.
  const double up[] = {1., 2., 3.}, flat[] = {1., 1., 2.};
  const double pct[] = {0.1, 0.5, 0.9}, pct_bad[] = {0.2, 0.1}, pct_out[] = {0.005, 0.5};
  // Rows near a limit pin down where it lies. For the ratio, 1 and the next double above it, 1 +
  // 2^-52, are accepted, while 1 + 2^-51 is refused, so rounding in the last place of a computed 1
  // does no harm. For the reinit points 9 is refused, one below the limit of 10.
  const std::vector<SetterCase> cases = {
      {"cpoints n<0", [&](MORV_PAR *p) { return morv_tdr_set_cpoints(p, -1, up); },
       MORV_ERR_PAR_SET_FAILED, "number of starting points < 0"},
      {"cpoints not increasing", [&](MORV_PAR *p) { return morv_tdr_set_cpoints(p, 3, flat); },
       MORV_ERR_PAR_SET_FAILED, "starting points not strictly monotonically increasing"},
      {"cpoints ok", [&](MORV_PAR *p) { return morv_tdr_set_cpoints(p, 3, up); }, MORV_OK, nullptr},
      {"percentiles not increasing",
       [&](MORV_PAR *p) { return morv_tdr_set_reinit_percentiles(p, 2, pct_bad); },
       MORV_ERR_PAR_SET_FAILED, "percentiles not strictly monotonically increasing"},
      {"percentiles out of range",
       [&](MORV_PAR *p) { return morv_tdr_set_reinit_percentiles(p, 2, pct_out); },
       MORV_ERR_PAR_SET_FAILED, "percentiles out of range"},
      {"percentiles ok", [&](MORV_PAR *p) { return morv_tdr_set_reinit_percentiles(p, 3, pct); },
       MORV_OK, nullptr},
      {"reinit ncpoints", [](MORV_PAR *p) { return morv_tdr_set_reinit_ncpoints(p, 9); },
       MORV_ERR_PAR_SET_FAILED, "number of construction points < 10"},
      {"guide factor", [](MORV_PAR *p) { return morv_tdr_set_guidefactor(p, -0.1); },
       MORV_ERR_PAR_SET_FAILED, "guide table size < 0"},
      {"guide factor NaN", [](MORV_PAR *p) { return morv_tdr_set_guidefactor(p, NAN); },
       MORV_ERR_PAR_SET_FAILED, "guide table size < 0"},
      {"sqhratio < 0", [](MORV_PAR *p) { return morv_tdr_set_max_sqhratio(p, -0.01); },
       MORV_ERR_PAR_SET_FAILED, "ratio A(squeeze)/A(hat) not in [0,1]"},
      {"sqhratio 1", [](MORV_PAR *p) { return morv_tdr_set_max_sqhratio(p, 1.); }, MORV_OK,
       nullptr},
      {"sqhratio 1+eps",
       [](MORV_PAR *p) { return morv_tdr_set_max_sqhratio(p, 1.0000000000000002); }, MORV_OK,
       nullptr},
      {"sqhratio 1+2eps",
       [](MORV_PAR *p) { return morv_tdr_set_max_sqhratio(p, 1.0000000000000004); },
       MORV_ERR_PAR_SET_FAILED, "ratio A(squeeze)/A(hat) not in [0,1]"},
      {"max intervals", [](MORV_PAR *p) { return morv_tdr_set_max_intervals(p, 0); },
       MORV_ERR_PAR_SET_FAILED, "maximum number of intervals < 1"},
      {"dars rule 4", [](MORV_PAR *p) { return morv_tdr_set_usedars(p, 4); },
       MORV_ERR_PAR_SET_FAILED, "invalid rule for DARS"},
      {"dars rule -1", [](MORV_PAR *p) { return morv_tdr_set_usedars(p, -1); },
       MORV_ERR_PAR_SET_FAILED, "invalid rule for DARS"},
      {"dars factor", [](MORV_PAR *p) { return morv_tdr_set_darsfactor(p, -1.); },
       MORV_ERR_PAR_SET_FAILED, "DARS factor < 0"},
      {"c > 0", [](MORV_PAR *p) { return morv_tdr_set_c(p, 0.2); }, MORV_ERR_PAR_SET_FAILED,
       "c > 0"},
      // values that are not numbers are refused with the message of their range
      {"c NaN", [](MORV_PAR *p) { return morv_tdr_set_c(p, NAN); }, MORV_ERR_PAR_SET_FAILED,
       "c > 0"},
      {"sqhratio NaN", [](MORV_PAR *p) { return morv_tdr_set_max_sqhratio(p, NAN); },
       MORV_ERR_PAR_SET_FAILED, "ratio A(squeeze)/A(hat) not in [0,1]"},
      {"dars factor NaN", [](MORV_PAR *p) { return morv_tdr_set_darsfactor(p, NAN); },
       MORV_ERR_PAR_SET_FAILED, "DARS factor < 0"},
  };
  MORV_DISTR *d = make_distr(normal_pdf, normal_dpdf);
  for (const SetterCase &c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each row, so that set starts from 0 and a flag left by an earlier setter
    // cannot hide a missing one. The distribution is not used up by this call and serves all rows.
    MORV_PAR *par = morv_tdr_new(d);
    const morv_tdr_par before = *TDR_PAR(par);
    const unsigned set_before = par->set;
    rec.clear();
    EXPECT_EQ(c.call(par), c.result);
    if (c.reason) {
      ASSERT_EQ(rec.size(), 1u);
      EXPECT_EQ(rec.last().type, "warning");
      EXPECT_EQ(rec.last().objid, "TDR");
      EXPECT_EQ(rec.last().code, MORV_ERR_PAR_SET_FAILED);
      EXPECT_EQ(rec.last().reason, c.reason);
      // a refused value leaves the parameter object as it was
      EXPECT_EQ(memcmp(&before, TDR_PAR(par), sizeof before), 0);
      EXPECT_EQ(par->set, set_before);
    } else {
      EXPECT_EQ(rec.size(), 0u);
      // Holds even where the accepted value equals the default, because the flag records that the
      // setter was called.
      EXPECT_NE(par->set, set_before);
    }
    morv_par_free(par);
  }

  // the settings themselves and their set flags
  MORV_PAR *par = morv_tdr_new(d);
  morv_tdr_set_cpoints(par, 3, up);
  // A comparison of addresses: the parameter object keeps the caller's pointer and makes no copy.
  // The array must therefore live until the generator has been initialised.
  EXPECT_EQ(TDR_PAR(par)->starting_cpoints, up);
  EXPECT_EQ(par->set, 0x003u);
  morv_tdr_set_cpoints(par, 12, nullptr);
  EXPECT_EQ(TDR_PAR(par)->n_starting_cpoints, 12);
  // A null array takes back the flag 0x001 of the points given before and leaves 0x002 for their
  // number.
  EXPECT_EQ(par->set, 0x002u);
  morv_tdr_set_reinit_percentiles(par, 3, pct);
  // Two flags again: 0x004 for the array and 0x008 for the number. PercentileCountsAreClamped
  // shows 0x008 alone when the array is not taken.
  EXPECT_EQ(par->set & 0x00cu, 0x00cu);
  morv_tdr_set_reinit_ncpoints(par, 20);
  morv_tdr_set_guidefactor(par, 0.);
  morv_tdr_set_c(par, 0.);
  morv_tdr_set_max_sqhratio(par, 0.5);
  morv_tdr_set_max_intervals(par, 7);
  morv_tdr_set_usedars(par, 2);
  morv_tdr_set_darsfactor(par, 3.);
  // The ten flags from 0x002 to 0x400 are all set. 0x001 is missing because the last call for the
  // construction points passed a null array.
  EXPECT_EQ(par->set, 0x7feu);
  const morv_tdr_par *P = TDR_PAR(par);
  EXPECT_EQ(P->retry_ncpoints, 20);
  EXPECT_EQ(P->guide_factor, 0.);
  EXPECT_EQ(P->c_T, 0.);
  EXPECT_EQ(P->max_sqhratio, 0.5);
  EXPECT_EQ(P->max_intervals, 7);
  EXPECT_EQ(P->darsrule, 2);
  EXPECT_EQ(P->darsfactor, 3.);
  // One call stores the rule and switches DARS on; the value 0 below clears the flag.
  EXPECT_TRUE(par->variant & MORV_TDR_VARFLAG_USEDARS);
  morv_tdr_set_usedars(par, 0);
  EXPECT_FALSE(par->variant & MORV_TDR_VARFLAG_USEDARS);

  // flags and variants
  morv_tdr_set_usecenter(par, 0);
  morv_tdr_set_usemode(par, 0);
  morv_tdr_set_verify(par, 1);
  morv_tdr_set_pedantic(par, 1);
  morv_tdr_set_variant_gw(par);
  // DARS was switched off just before, so its flag does not show in this word. The variant
  // occupies the bits 0xf0: 0x10 for GW here, 0x30 for IA below, 0x20 for PS.
  EXPECT_EQ(par->variant, 0x0910u);
  morv_tdr_set_variant_ia(par);
  EXPECT_EQ(par->variant & 0xf0u, 0x30u);
  morv_tdr_set_variant_ps(par);
  // A nonzero value other than 1 must set the same single flag; were the 5 stored as it is, the
  // comparison with 0x0620 below would fail.
  morv_tdr_set_usecenter(par, 5);
  morv_tdr_set_usemode(par, 1);
  morv_tdr_set_verify(par, 0);
  morv_tdr_set_pedantic(par, 0);
  EXPECT_EQ(par->variant, 0x0620u);
  morv_par_free(par);
  morv_distr_free(d);
}

TEST_F(TdrSetup, SettersRefuseNullAndForeignObjects) {
  MORV_PAR *unif = morv_unif_new(nullptr);
  // The values are all acceptable ones, so a refusal can come just from the object: first a null
  // pointer, then a parameter object of another method.
  const std::vector<std::function<int(MORV_PAR *)>> calls = {
      [](MORV_PAR *p) { return morv_tdr_set_cpoints(p, 0, nullptr); },
      [](MORV_PAR *p) { return morv_tdr_set_reinit_percentiles(p, 2, nullptr); },
      [](MORV_PAR *p) { return morv_tdr_set_reinit_ncpoints(p, 20); },
      [](MORV_PAR *p) { return morv_tdr_set_guidefactor(p, 1.); },
      [](MORV_PAR *p) { return morv_tdr_set_max_sqhratio(p, 0.5); },
      [](MORV_PAR *p) { return morv_tdr_set_max_intervals(p, 5); },
      [](MORV_PAR *p) { return morv_tdr_set_usecenter(p, 1); },
      [](MORV_PAR *p) { return morv_tdr_set_usemode(p, 1); },
      [](MORV_PAR *p) { return morv_tdr_set_variant_gw(p); },
      [](MORV_PAR *p) { return morv_tdr_set_variant_ps(p); },
      [](MORV_PAR *p) { return morv_tdr_set_variant_ia(p); },
      [](MORV_PAR *p) { return morv_tdr_set_usedars(p, 1); },
      [](MORV_PAR *p) { return morv_tdr_set_darsfactor(p, 1.); },
      [](MORV_PAR *p) { return morv_tdr_set_c(p, 0.); },
      [](MORV_PAR *p) { return morv_tdr_set_verify(p, 1); },
      [](MORV_PAR *p) { return morv_tdr_set_pedantic(p, 1); },
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    rec.clear();
    EXPECT_EQ(calls[i](nullptr), MORV_ERR_NULL_POINTER);
    EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
    EXPECT_EQ(calls[i](unif), MORV_ERR_PAR_INVALID);
    EXPECT_EQ(rec.last().objid, "TDR");
    EXPECT_EQ(rec.last().reason, "");
    EXPECT_EQ(rec.last().type, "error");
  }
  // the initialisation refuses it too, and leaves it to the caller
  rec.clear();
  EXPECT_EQ(_morv_tdr_init(unif), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_PAR_INVALID);
  morv_par_free(unif);
}

// Follows c through its ranges. Between -0.5 and 0 it is replaced by -0.5 with a warning and the
// call succeeds; below -0.5 and above 0 it is refused and the stored value stays.
TEST_F(TdrSetup, TransformationParameter) {
  MORV_DISTR *d = make_distr(normal_pdf, normal_dpdf);
  MORV_PAR *par = morv_tdr_new(d);
  EXPECT_EQ(morv_tdr_set_c(par, -0.3), MORV_OK);
  EXPECT_TRUE(has_report("warning", MORV_ERR_PAR_SET_FAILED,
                         "-0.5 < c < 0 not recommended. using c = -0.5 instead."));
  EXPECT_EQ(TDR_PAR(par)->c_T, -0.5);
  // The flag is set although the value was replaced: the call counts as a successful setting.
  EXPECT_EQ(par->set, 0x040u);
  rec.clear();
  EXPECT_EQ(morv_tdr_set_c(par, -0.7), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has_report("error", MORV_ERR_PAR_SET_FAILED, "c < -0.5 not implemented yet"));
  EXPECT_EQ(morv_tdr_set_c(par, 0.2), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(TDR_PAR(par)->c_T, -0.5);

  // any other value reaching the initialisation is refused there
  TDR_PAR(par)->c_T = -0.25;
  // The field was written directly because the setter would have turned -0.25 into -0.5, and the
  // check in the initialisation would never be reached.
  rec.clear();
  EXPECT_EQ(init(par), nullptr);
  EXPECT_TRUE(
      has_report("error", MORV_ERR_SHOULD_NOT_HAPPEN, "c != 0. and c != -0.5 not implemented!"));

  for (double c : {-0.5, 0.}) {
    par = morv_tdr_new(d);
    morv_tdr_set_c(par, c);
    MORV_GEN *gen = init(par);
    ASSERT_NE(gen, nullptr);
    // Initialisation derives these bits from c_T: 2 stands for the logarithm, 1 for -1/sqrt(f).
    EXPECT_EQ(gen->variant & MORV_TDR_VARMASK_T, c == 0. ? 2u : 1u);
    morv_free(gen);
  }
  morv_distr_free(d);
}

TEST_F(TdrSetup, PercentileCountsAreClamped) {
  MORV_DISTR *d = make_distr(normal_pdf, normal_dpdf);
  MORV_PAR *par = morv_tdr_new(d);
  const double p[] = {0.3, 0.6};
  // A count of 1 is raised to 2, and the array is dropped with it: p is not read as two
  // percentiles even though it has two entries. Hence the null pointer and the lone flag 0x008
  // below.
  EXPECT_EQ(morv_tdr_set_reinit_percentiles(par, 1, p), MORV_OK);
  EXPECT_TRUE(
      has_report("warning", MORV_ERR_PAR_SET_FAILED, "number of percentiles < 2. using defaults"));
  EXPECT_EQ(TDR_PAR(par)->n_percentiles, 2);
  EXPECT_EQ(TDR_PAR(par)->percentiles, nullptr);
  EXPECT_EQ(par->set, 0x008u);
  rec.clear();
  EXPECT_EQ(morv_tdr_set_reinit_percentiles(par, 150, nullptr), MORV_OK);
  EXPECT_TRUE(
      has_report("warning", MORV_ERR_PAR_SET_FAILED, "number of percentiles > 100. using 100"));
  EXPECT_EQ(TDR_PAR(par)->n_percentiles, 100);

  // installed into the generator as its own copy: (i+1)/(n+1)
  MORV_GEN *gen = init(par);
  ASSERT_NE(gen, nullptr);
  const morv_tdr_gen *G = TDR_GEN(gen);
  ASSERT_EQ(G->n_percentiles, 100);
  // With n = 100 the formula gives 1/101 for the first entry and 100/101 for the last, so the ends
  // 0 and 1 are left out.
  EXPECT_EQ(G->percentiles[0], 1. / 101.);
  EXPECT_EQ(G->percentiles[99], 100. / 101.);
  morv_free(gen);

  par = morv_tdr_new(d);
  // Two percentiles without an array are a case of their own: they become the quartiles 0.25 and
  // 0.75, not the 1/3 and 2/3 that (i+1)/(n+1) would give.
  morv_tdr_set_reinit_percentiles(par, 2, nullptr);
  gen = init(par);
  EXPECT_EQ(TDR_GEN(gen)->percentiles[0], 0.25);
  EXPECT_EQ(TDR_GEN(gen)->percentiles[1], 0.75);
  morv_free(gen);
  morv_distr_free(d);
}

/* ---- initialisation ------------------------------------------------------------ */

TEST_F(TdrSetup, InitialisationSettings) {
  MORV_DISTR *d = make_distr(normal_pdf, normal_dpdf, -kInf, kInf, 0.);

  // DARS is on by default, off with given construction points
  MORV_GEN *gen = init(morv_tdr_new(d));
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(gen->variant & MORV_TDR_VARFLAG_USEDARS);
  EXPECT_EQ(gen->init_status, MORV_OK);
  // The requested limit is kept apart from max_intervals, which initialisation may raise or lower;
  // the cases below compare the two.
  EXPECT_EQ(TDR_GEN(gen)->max_intervals_requested, 100);
  morv_free(gen);

  const double stp[] = {-2., -1., 1., 2.};
  MORV_PAR *par = morv_tdr_new(d);
  morv_tdr_set_cpoints(par, 4, stp);
  gen = init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_FALSE(gen->variant & MORV_TDR_VARFLAG_USEDARS);
  // domain ends, the given points and the mode; PS drops the left end
  EXPECT_EQ(cpoints(gen), (std::vector<double>{-2., -1., 0., 1., 2., kInf}));
  // Six records but five intervals: the record at infinity closes the list and has no interval of
  // its own.
  EXPECT_EQ(TDR_GEN(gen)->n_intervals, 5);
  morv_free(gen);

  par = morv_tdr_new(d);
  morv_tdr_set_cpoints(par, 4, stp);
  // An explicit request wins over the rule that given construction points turn DARS off. More than
  // five intervals then show that the hat was refined during set-up.
  morv_tdr_set_usedars(par, 1);
  gen = init(par);
  EXPECT_TRUE(gen->variant & MORV_TDR_VARFLAG_USEDARS);
  EXPECT_GT(TDR_GEN(gen)->n_intervals, 5);
  morv_free(gen);

  // max_intervals is raised to twice the number of construction points
  par = morv_tdr_new(d);
  morv_tdr_set_cpoints(par, 80, nullptr);
  morv_tdr_set_max_intervals(par, 10);
  gen = init(par);
  ASSERT_NE(gen, nullptr);
  // With DARS the final limit depends on the refinement, so only its relation to the number of
  // intervals is checked; the next case gives the exact value.
  EXPECT_GE(TDR_GEN(gen)->max_intervals, TDR_GEN(gen)->n_intervals);
  EXPECT_EQ(TDR_GEN(gen)->max_intervals_requested, 10);
  morv_free(gen);
  par = morv_tdr_new(d);
  morv_tdr_set_cpoints(par, 80, nullptr);
  morv_tdr_set_usedars(par, 0);
  // A target of 1 keeps set-up from counting the hat as good enough, which would lower
  // max_intervals to the number of intervals. With DARS off as well, the raised limit stays
  // visible as 2 * 80 = 160.
  morv_tdr_set_max_sqhratio(par, 1.);
  gen = init(par);
  EXPECT_EQ(TDR_GEN(gen)->max_intervals, 160);
  morv_free(gen);

  // a guide factor of 0 gives a table of one entry
  par = morv_tdr_new(d);
  morv_tdr_set_guidefactor(par, 0.);
  gen = init(par);
  ASSERT_NE(gen, nullptr);
  // With a single entry that points to the head of the list, each search starts at the first
  // interval. That may cost time but must not change the distribution, which the p-value confirms.
  EXPECT_EQ(TDR_GEN(gen)->guide_size, 1);
  EXPECT_EQ(TDR_GEN(gen)->guide[0], TDR_GEN(gen)->intervals);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 20000), Phi), 1e-4);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(TdrSetup, HatFixedOnceTheTargetRatioIsReached) {
  MORV_DISTR *d = make_distr(normal_pdf, normal_dpdf, -kInf, kInf, 0.);
  for (Variant v : {GW, PS, IA}) {
    SCOPED_TRACE(variant_name(v));
    MORV_PAR *par = morv_tdr_new(d);
    set_variant(par, v);
    MORV_GEN *gen = init(par);
    ASSERT_NE(gen, nullptr);
    const morv_tdr_gen *G = TDR_GEN(gen);
    // 0.99 is the default max_sqhratio, and the default DARS set-up reaches it before the first
    // draw.
    EXPECT_GE(G->A_squeeze, 0.99 * G->A_total);
    // The limit has been lowered to the present number of intervals. This is what stops
    // refinement: the 50000 draws below must not add one.
    EXPECT_EQ(G->max_intervals, G->n_intervals);
    const int n = G->n_intervals;
    draw(gen, 50000);
    EXPECT_EQ(G->n_intervals, n);
    morv_free(gen);
  }
  // without DARS the sampling refines the hat until the target is reached
  const double stp[] = {-1., 1.};
  for (Variant v : {GW, PS, IA}) {
    SCOPED_TRACE(variant_name(v));
    MORV_PAR *par = morv_tdr_new(d);
    set_variant(par, v);
    // Given points switch DARS off by default, so the hat starts coarse and stays below the
    // target; the improvement is left to the draws.
    morv_tdr_set_cpoints(par, 2, stp);
    MORV_GEN *gen = init(par);
    ASSERT_NE(gen, nullptr);
    const morv_tdr_gen *G = TDR_GEN(gen);
    const int n = G->n_intervals;
    EXPECT_LT(G->A_squeeze, 0.99 * G->A_total);
    const std::vector<double> x = draw(gen, 100000);
    EXPECT_GT(G->n_intervals, n);
    // 100 is the default max_intervals; doubling the number of points does not raise it here, as
    // there are so few.
    EXPECT_LE(G->n_intervals, 100);
    // Points are added where the random draws happen to fall, so the test asks for 0.95 and not
    // for the full target of 0.99.
    EXPECT_GT(morv_tdr_get_sqhratio(gen), 0.95);
    EXPECT_GT(morvtest::ks_pvalue(x, Phi), 1e-4);
    morv_free(gen);
  }
  morv_distr_free(d);
}

// With the mode at the domain end, the first record must get a horizontal tangent. The transformed
// density has slope -0.5 there, since -1/sqrt(exp(-x)) = -exp(x/2), yet the stored slope is 0.
TEST_F(TdrSetup, ModeAtTheLeftEndOfTheDomain) {
  MORV_DISTR *d = make_distr(expo_pdf, expo_dpdf, 0., kInf, 0.);
  MORV_PAR *par = morv_tdr_new(d);
  morv_tdr_set_usedars(par, 0);
  MORV_GEN *gen = init(par);
  ASSERT_NE(gen, nullptr);
  const morv_tdr_interval *first = TDR_GEN(gen)->intervals;
  EXPECT_EQ(first->x, 0.);
  EXPECT_EQ(first->dTfx, 0.);
  EXPECT_EQ(first->ip, 0.);
  // the density is taken as decreasing: every later point is lower
  for (const morv_tdr_interval *iv = first; iv->next; iv = iv->next)
    EXPECT_GE(iv->fx, iv->next->fx);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(TdrSetup, DensityZeroOnPartOfTheLine) {
  // exp(-x) for x >= 0, zero on the whole negative half line, no mode given
  MORV_DISTR *d = make_distr(expo_pdf, expo_dpdf);
  for (Variant v : {GW, PS, IA}) {
    SCOPED_TRACE(variant_name(v));
    MORV_PAR *par = morv_tdr_new(d);
    set_variant(par, v);
    MORV_GEN *gen = init(par);
    ASSERT_NE(gen, nullptr);
    const morv_tdr_interval *first = TDR_GEN(gen)->intervals;
    // The variants keep different lists. GW leaves the zero record in front, while PS and IA start
    // with the first point of positive density, so one expectation cannot serve all three.
    if (v == GW) {
      EXPECT_EQ(first->fx, 0.); // the leading zero points collapsed into one record
      EXPECT_LT(first->x, 0.);
      EXPECT_GT(first->next->fx, 0.);
    } else {
      EXPECT_GT(first->fx, 0.); // that record is dropped: the first interval starts there
      EXPECT_LT(first->ip, 0.);
      EXPECT_EQ(first->fip, 0.);
    }
    // The list reaches into the negative half line in all three variants, so the absence of
    // negative values is a result of sampling and not of the domain, which is the whole line.
    const std::vector<double> x = draw(gen, 100000);
    for (double v : x)
      ASSERT_GE(v, 0.);
    EXPECT_GT(morvtest::ks_pvalue(x, expo_cdf), 1e-4);
    morv_free(gen);
  }
  morv_distr_free(d);
}

// a triangle on [99, 101]: zero on almost all of the line
double triangle_pdf(double x, const MORV_DISTR *) { return std::max(0., 1. - std::fabs(x - 100.)); }
// At the corners one value has to be chosen: 99 and 101 give 0, and the peak at 100 takes the
// right-hand slope -1.
double triangle_dpdf(double x, const MORV_DISTR *) {
  return std::fabs(x - 100.) >= 1. ? 0. : (x < 100. ? 1. : -1.);
}
// The area of the triangle is 1, so no scaling is needed. The left half gives 0.5^2 / 2 = 0.125 at
// 99.5, the right half 1 - 0.125 = 0.875 at 100.5, and both give 0.5 at 100.
double triangle_cdf(double x) {
  if (x <= 99.) return 0.;
  if (x >= 101.) return 1.;
  return x <= 100. ? (x - 99.) * (x - 99.) / 2. : 1. - (101. - x) * (101. - x) / 2.;
}

TEST_F(TdrSetup, DensityZeroOnAlmostAllOfTheLine) {
  // The mode is given because the support is just two units wide and far from 0. Without such a
  // hint the construction points can miss it, as the far-away density in
  // RefusedDensitiesAndTheirReports shows.
  MORV_DISTR *d = make_distr(triangle_pdf, triangle_dpdf, -kInf, kInf, 100.);
  for (Variant v : {GW, PS, IA})
    for (double c : {-0.5, 0.}) {
      SCOPED_TRACE(std::string(variant_name(v)) + (c == 0. ? " log" : " sqrt"));
      MORV_PAR *par = morv_tdr_new(d);
      set_variant(par, v);
      morv_tdr_set_c(par, c);
      MORV_GEN *gen = init(par);
      ASSERT_NE(gen, nullptr);
      const std::vector<double> x = draw(gen, 100000);
      for (double t : x)
        ASSERT_TRUE(t >= 99. && t <= 101.) << t;
      EXPECT_GT(morvtest::ks_pvalue(x, triangle_cdf), 1e-4);
      morv_free(gen);
    }
  morv_distr_free(d);
}

// Two peaks of height about 1 at -2 and 2 with a deep valley: at 0 the value is 2 * exp(-8), about
// 0.0007. The construction points see it fall and rise again, so set-up itself refuses it.
double bimodal_pdf(double x, const MORV_DISTR *) {
  return std::exp(-2. * (x - 2.) * (x - 2.)) + std::exp(-2. * (x + 2.) * (x + 2.));
}
double bimodal_dpdf(double x, const MORV_DISTR *) {
  return -4. * (x - 2.) * std::exp(-2. * (x - 2.) * (x - 2.)) -
         4. * (x + 2.) * std::exp(-2. * (x + 2.) * (x + 2.));
}
// two close peaks, 0.3 apart
double close_pdf(double x, const MORV_DISTR *) {
  // Here the valley is shallow and narrow: at 0.15 the value is 2 * exp(-1.125), about 0.65,
  // against about 1.01 near the peaks. Construction points may step over it, so the defect can
  // remain unnoticed until sampling.
  return std::exp(-50. * (x - 0.3) * (x - 0.3)) + std::exp(-50. * x * x);
}
double close_dpdf(double x, const MORV_DISTR *) {
  return -100. * (x - 0.3) * std::exp(-50. * (x - 0.3) * (x - 0.3)) -
         100. * x * std::exp(-50. * x * x);
}
// Student's t with 1/2 degree of freedom: unimodal but not T-concave for c = -1/2
double t05_pdf(double x, const MORV_DISTR *) { return std::pow(1. + 2. * x * x, -0.75); }
// Far out -1/sqrt(f) = -(1 + 2x^2)^0.375 behaves like -|x|^0.75, which is convex, so the slopes of
// the tangents increase there instead of decreasing.
double t05_dpdf(double x, const MORV_DISTR *) { return -3. * x * std::pow(1. + 2. * x * x, -1.75); }

// a density living on [100, 101]
double far_pdf(double x, const MORV_DISTR *) { return beta25_pdf(x - 100., nullptr); }
double far_dpdf(double x, const MORV_DISTR *) { return beta25_dpdf(x - 100., nullptr); }

// These functions differ from the normal ones at the single value x == 1. An exact comparison is
// met reliably just when 1 is a construction point, so the tests that use them pass 1 explicitly.
double nan_at_one_pdf(double x, const MORV_DISTR *d) { return x == 1. ? NAN : normal_pdf(x, d); }
double inf_at_one_pdf(double x, const MORV_DISTR *d) { return x == 1. ? kInf : normal_pdf(x, d); }
double neg_at_one_pdf(double x, const MORV_DISTR *d) { return x == 1. ? -1. : normal_pdf(x, d); }
double nan_at_one_dpdf(double x, const MORV_DISTR *d) { return x == 1. ? NAN : normal_dpdf(x, d); }

TEST_F(TdrSetup, RefusedDensitiesAndTheirReports) {
  struct Refused {
    const char *what;
    MORV_CONT_FN *pdf, *dpdf;
    // NaN stands for no mode given. The t density has its mode, so that its refusal comes from the
    // tangents and not from the search for the peak.
    double mode;
    bool given_points; // construction points -1, 0, 1, 2
    int code;
    const char *reason;
  };
  const Refused cases[] = {
      {"two peaks", bimodal_pdf, bimodal_dpdf, NAN, false, MORV_ERR_GEN_CONDITION,
       "PDF not unimodal!"},
      // the t density fails the tangent test in its convex tails
      {"t(1/2)", t05_pdf, t05_dpdf, 0., false, MORV_ERR_GEN_CONDITION,
       "dTfx0 < dTfx1 (x0<x1). PDF not T-concave!"},
      // no mode or center given: no construction point sees the density
      {"far away", far_pdf, far_dpdf, NAN, false, MORV_ERR_GEN_DATA, "bad construction points."},
      {"NaN", nan_at_one_pdf, normal_dpdf, NAN, true, MORV_ERR_GEN_DATA, "PDF(x) is NaN"},
      {"infinite", inf_at_one_pdf, normal_dpdf, NAN, true, MORV_ERR_GEN_DATA, "PDF(x) overflow"},
      {"negative", neg_at_one_pdf, normal_dpdf, NAN, true, MORV_ERR_GEN_DATA, "PDF(x) < 0.!"},
  };
  const double stp[] = {-1., 0., 1., 2.};
  for (const Refused &c : cases)
    for (Variant v : {GW, PS, IA}) {
      SCOPED_TRACE(std::string(c.what) + " " + variant_name(v));
      MORV_DISTR *d = make_distr(c.pdf, c.dpdf, -kInf, kInf, c.mode);
      MORV_PAR *par = morv_tdr_new(d);
      set_variant(par, v);
      if (c.given_points) morv_tdr_set_cpoints(par, 4, stp);
      // Cleared for each pair of density and variant, so that a report from an earlier pair cannot
      // satisfy the check below.
      rec.clear();
      EXPECT_EQ(init(par), nullptr);
      // Searched in the whole record, because other reports may precede or follow the one that
      // names the cause.
      EXPECT_TRUE(has_report("error", c.code, c.reason));
      morv_distr_free(d);
    }
}

TEST_F(TdrSetup, DensityNotTConcaveIsNeverSampledSilently) {
  // two peaks close together: refused, or reported while sampling
  MORV_DISTR *d = make_distr(close_pdf, close_dpdf);
  for (Variant v : {GW, PS, IA}) {
    SCOPED_TRACE(variant_name(v));
    rec.clear();
    MORV_PAR *par = morv_tdr_new(d);
    set_variant(par, v);
    morv_tdr_set_verify(par, 1);
    MORV_GEN *gen = init(par);
    // Both outcomes are allowed: a refusal in set-up leaves no generator to draw from, and
    // otherwise verify mode must notice the violation within these draws.
    if (gen) draw(gen, 100000);
    bool reported = false;
    // The code alone decides, as the text depends on whether set-up or sampling found the
    // violation.
    for (const Report &r : rec.reports())
      reported |= (r.code == MORV_ERR_GEN_CONDITION);
    EXPECT_TRUE(reported);
    morv_free(gen);
  }
  morv_distr_free(d);
}

/* ---- degenerate input ------------------------------------------------------------- */

TEST_F(TdrSetup, VeryNarrowAndVeryWideDensities) {
  for (double sd : {1e-8, 1e8}) {
    // The first parameter is the location and the second the scale. Tying both to sd makes t / sd
    // - 3 standard normal, so one check serves scales that lie 16 orders of magnitude apart.
    const double params[] = {3. * sd, sd};
    MORV_DISTR *d = make_distr(normal_pdf, normal_dpdf);
    morv_distr_cont_set_pdfparams(d, params, 2);
    // Tells set-up where the peak is; with sd = 1e-8 it is far too narrow to be found by chance.
    morv_distr_cont_set_mode(d, 3. * sd);
    for (Variant v : {GW, PS, IA}) {
      SCOPED_TRACE(std::string(variant_name(v)) + " sd " + std::to_string(sd));
      MORV_PAR *par = morv_tdr_new(d);
      set_variant(par, v);
      MORV_GEN *gen = init(par);
      ASSERT_NE(gen, nullptr);
      for (const Report &r : rec.reports())
        EXPECT_NE(r.type, "error") << r.reason;
      const std::vector<double> x = draw(gen, 100000);
      EXPECT_GT(morvtest::ks_pvalue(x, [sd](double t) { return Phi(t / sd - 3.); }), 1e-4);
      // sd * sqrt(2 pi) is the area below exp(-z^2/2) at this scale. Dividing by it makes the
      // bound free of sd: the hat may exceed the density by less than 10 percent.
      EXPECT_LT(morv_tdr_get_hatarea(gen) / (sd * std::sqrt(2. * M_PI)), 1.1);
      morv_free(gen);
    }
    morv_distr_free(d);
  }
}

TEST_F(TdrSetup, ConstructionPointsOutsideTheDomainAreIgnored) {
  MORV_DISTR *d = make_distr(gamma3_pdf, gamma3_dpdf, 0., kInf);
  const double stp[] = {-5., -1., 0.5, 1., 4., 8.};
  MORV_PAR *par = morv_tdr_new(d);
  morv_tdr_set_cpoints(par, 6, stp);
  MORV_GEN *gen = init(par);
  ASSERT_NE(gen, nullptr);
  int warnings = 0;
  for (const Report &r : rec.reports())
    warnings += (r.type == "warning" && r.code == MORV_ERR_GEN_DATA &&
                 r.reason == "starting point out of domain");
  // The two are -5 and -1, which lie left of the domain end 0; points outside are reported one by
  // one and skipped.
  EXPECT_EQ(warnings, 2);
  // The left end 0 is missing as the default variant PS drops it, and no mode was given that could
  // appear among the points.
  EXPECT_EQ(cpoints(gen), (std::vector<double>{0.5, 1., 4., 8., kInf}));
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), gamma3_cdf), 1e-4);
  morv_free(gen);

  // points that are infinite or not numbers are outside as well
  const double odd[] = {-kInf, 2., kInf}, nan[] = {1., NAN};
  par = morv_tdr_new(d);
  morv_tdr_set_cpoints(par, 3, odd);
  rec.clear();
  gen = init(par);
  ASSERT_NE(gen, nullptr);
  // One warning for each infinity. The array is strictly increasing, so the setter accepts it and
  // the points are sorted out during initialisation, where 2 remains.
  EXPECT_EQ(rec.size(), 2u);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), gamma3_cdf), 1e-4);
  morv_free(gen);
  par = morv_tdr_new(d);
  morv_tdr_set_cpoints(par, 1, nan);
  TDR_PAR(par)->n_starting_cpoints = 2; // the setter's check cannot see a NaN after a number
  rec.clear();
  gen = init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(has_report("warning", MORV_ERR_GEN_DATA, "starting point out of domain"));
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), gamma3_cdf), 1e-4);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(TdrSetup, SingleOrNoConstructionPoint) {
  MORV_DISTR *with_mode = make_distr(normal_pdf, normal_dpdf, -kInf, kInf, 0.);
  MORV_DISTR *without = make_distr(normal_pdf, normal_dpdf);
  const double one[] = {0.7};
  for (MORV_DISTR *d : {with_mode, without})
    for (int n : {0, 1})
      for (Variant v : {GW, PS, IA}) {
        SCOPED_TRACE(std::string(variant_name(v)) + " n=" + std::to_string(n) +
                     (d == with_mode ? " mode" : ""));
        MORV_PAR *par = morv_tdr_new(d);
        set_variant(par, v);
        morv_tdr_set_cpoints(par, n, n ? one : nullptr);
        // Asked for explicitly, because a given point would switch DARS off and the hat would
        // start from almost nothing.
        morv_tdr_set_usedars(par, 1);
        MORV_GEN *gen = init(par);
        // With a mode and n = 0 the mode itself serves as the one construction point. Without it
        // just the ends at infinity remain, where the density is 0.
        if (d == without && n == 0) {
          // only the domain ends: no density anywhere to build on
          EXPECT_EQ(gen, nullptr);
          // Nothing to release: there is no generator, and init has used up the parameter object.
          continue;
        }
        ASSERT_NE(gen, nullptr);
        EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), Phi), 1e-4);
        morv_free(gen);
      }
  morv_distr_free(with_mode);
  morv_distr_free(without);
}

TEST_F(TdrSetup, DerivativeNotANumberAtAConstructionPoint) {
  const double stp[] = {-1., 0., 1., 2.};
  // a derivative that is not a number makes the tangent vertical: the hat is
  // bounded by more construction points and stays correct
  for (Variant v : {GW, PS, IA}) {
    SCOPED_TRACE(variant_name(v));
    // The PDF is correct at 1 and just its derivative is not, so set-up has to continue, unlike
    // the NaN in the PDF itself, which is refused above.
    MORV_DISTR *d = make_distr(normal_pdf, nan_at_one_dpdf);
    MORV_PAR *par = morv_tdr_new(d);
    set_variant(par, v);
    // 1 must be among the points, or the derivative that is not a number would hardly be asked
    // for.
    morv_tdr_set_cpoints(par, 4, stp);
    MORV_GEN *gen = init(par);
    ASSERT_NE(gen, nullptr);
    EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), Phi), 1e-4);
    morv_free(gen);
    morv_distr_free(d);
  }
}

} // namespace
