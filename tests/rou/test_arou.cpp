// AROU: goodness of fit against exact distribution functions (default, DARS,
// given construction points), verify mode, the density evaluations of the
// final envelope, set-up failures, setters, getters, clone and information text.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "methods/arou_int.h"
#include "rou/rou_test.h"

namespace {

using namespace routest;

// Tests the AROU method against laws whose distribution functions are known exactly. The
// parameterised suite runs each law under three ways of set-up, selected by this enum, and leaves
// the statistics to the checks of rou_test.h. The Arou fixture covers the rest with one normal
// distribution and one random stream per test: bad densities, refused settings, cloning and the
// information text. A recorder catches the library's reports, so tests that expect a certain
// report clear it first when earlier steps may have left some. Some tests look into the parameter
// and generator structures directly.
enum Config { kDefault, kDars, kPoints };
const char *config_name(Config c) {
  return c == kDefault ? "default" : c == kDars ? "dars" : "points";
}

// The law is stored as an index into laws(), which also enters the seed of the test.
struct Case {
  int law;
  Config config;
};

// Crosses the laws with the configurations: six laws in three configurations give 18 cases.
std::vector<Case> gof_cases() {
  std::vector<Case> cases;
  for (int l = 0; l < static_cast<int>(laws().size()); ++l)
    for (Config c : {kDefault, kDars, kPoints})
      cases.push_back({l, c});
  return cases;
}

// Joins law and configuration to names such as gamma3_dars, which stay unique because each pair
// occurs once.
std::string case_name(const testing::TestParamInfo<Case> &info) {
  return std::string(laws()[info.param.law].name) + "_" + config_name(info.param.config);
}

class ArouGof : public testing::TestWithParam<Case> {
protected:
  morvtest::ReportRecorder rec;
};

TEST_P(ArouGof, SampleFollowsTheExactDistributionAndVerifyIsSilent) {
  const Case &c = GetParam();
  const Law &L = laws()[c.law];
  // the mode only: AROU needs neither the area nor the distribution function
  MORV_DISTR *distr = tdrtest::make_distr(L.pdf, L.dpdf, L.left, L.right, L.mode);
  // Each case gets a stream of its own: the configuration is below 11, so no two pairs share a
  // seed. For gamma3 (index 2) with DARS (1) it is 5000 + 22 + 1 = 5023.
  MORV_URNG *urng = morvtest::mt_urng(5000 + 11 * c.law + c.config);
  MORV_PAR *par = morv_arou_new(distr);
  morv_set_urng(par, urng);
  const std::vector<double> points = given_points(L);
  if (c.config == kDars) morv_arou_set_usedars(par, 1);
  if (c.config == kPoints)
    morv_arou_set_cpoints(par, static_cast<int>(points.size()), points.data());
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(error_reports(rec), 0);
  // Read before any draw, because sampling may split segments and so change the ratio.
  const double ratio0 = morv_arou_get_sqhratio(gen);

  expect_exact_and_verify_silent(gen, L, rec, morv_arou_chg_verify);
  // the envelope covers the region: its area is at least half the density's
  EXPECT_GE(morv_arou_get_hatarea(gen), 0.5 * L.area * (1 - 1e-12));
  // The region of the ratio-of-uniforms method has half the area below the density, for the normal
  // 2.5066 / 2 = 1.2533. The squeeze must stay within it and the hat must contain it; the factor
  // with 1e-12 leaves room for rounding.
  EXPECT_LE(morv_arou_get_squeezearea(gen), 0.5 * L.area * (1 + 1e-12));
  // refinement at rejected points reaches the target ratio
  EXPECT_GE(morv_arou_get_sqhratio(gen), std::min(0.99, ratio0));

  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

INSTANTIATE_TEST_SUITE_P(Laws, ArouGof, testing::ValuesIn(gof_cases()), case_name);

// The distribution and the stream belong to the fixture and are freed in TearDown, so each test
// frees its own generators before it ends.
class Arou : public morvtest::WithReports {
protected:
  MORV_URNG *urng = morvtest::mt_urng(4242);
  MORV_DISTR *normal = make_distr(law("normal"));
  void TearDown() override {
    morv_distr_free(normal);
    morv_urng_free(urng);
  }
  // The tests do not free a parameter object that went to morv_init; one that is never initialised
  // is released with morv_par_free.
  MORV_PAR *par(const MORV_DISTR *d) {
    MORV_PAR *p = morv_arou_new(d);
    morv_set_urng(p, urng);
    return p;
  }
};

/* ---- exactness properties ------------------------------------------------------- */

TEST_F(Arou, FinalEnvelopeEvaluatesTheDensityOnlyOutsideTheSqueeze) {
  for (const char *name : {"normal", "gamma3", "beta25", "cauchy"}) {
    SCOPED_TRACE(name);
    const Law &L = law(name);
    // Counted keeps the density in a static member, so it must be set before the set-up evaluates
    // the density, and only one law can be counted at a time.
    Counted::inner = L.pdf;
    MORV_DISTR *d = tdrtest::make_distr(Counted::pdf, L.dpdf, L.left, L.right, L.mode);
    MORV_GEN *gen = morv_init(par(d));
    ASSERT_NE(gen, nullptr);
    const morv_arou_gen *G = AROU_GEN(gen);
    // Draws in blocks of 1000, at most 200 times, until the number of segments meets its limit.
    // Only then does refinement stop adding evaluations of its own to the count.
    for (int i = 0; i < 200 && G->n_segments < G->max_segments; ++i)
      draw(gen, 1000);
    ASSERT_EQ(G->n_segments, G->max_segments) << "the envelope is final";
    const double ratio = morv_arou_get_sqhratio(gen);
    // Drops the evaluations spent on set-up and refinement.
    Counted::calls = 0;
    constexpr int n = 1000000;
    draw(gen, n);
    const double per_draw = static_cast<double>(Counted::calls) / n;
    // A point below the squeeze is accepted unseen, so a trial needs the density with probability
    // 1 - ratio. The factor 1.5 allows for rejected trials and chance: at a ratio of 0.99 the
    // limit is 0.015 evaluations per draw, or 15000 in all.
    EXPECT_LT(per_draw, 1.5 * (1. - ratio)) << "ratio " << ratio;
    morv_free(gen);
    morv_distr_free(d);
  }
}

// a narrow peak on a wide base: unimodal, not T-concave
double peak_pdf(double x, const MORV_DISTR *) {
  // The peak has width 0.01: the density is 21 at 0, but at 0.05 the second term has fallen to
  // about 7e-5 and the wide base of nearly 1 remains.
  return std::exp(-x * x / 2.) + 20. * std::exp(-x * x / (2. * 0.01 * 0.01));
}
double peak_dpdf(double x, const MORV_DISTR *) {
  return -x * std::exp(-x * x / 2.) - 20. * x / 1e-4 * std::exp(-x * x / (2. * 0.01 * 0.01));
}

// The defect may show during set-up or only while sampling, so either outcome is accepted as long
// as the condition is reported. Verify mode is on because without it points accepted below the
// squeeze would not be compared with the density.
TEST_F(Arou, DensityThatIsNotTConcaveIsRefusedOrReported) {
  MORV_DISTR *d = tdrtest::make_distr(peak_pdf, peak_dpdf, -kInf, kInf, 0.);
  for (bool dars : {false, true}) {
    SCOPED_TRACE(dars);
    rec.clear();
    MORV_PAR *p = par(d);
    morv_arou_set_usedars(p, dars);
    morv_arou_set_verify(p, 1);
    MORV_GEN *gen = morv_init(p);
    if (gen) draw(gen, 100000);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION));
    morv_free(gen);
  }
  morv_distr_free(d);
}

// a normal density that turns negative on (1.2, 1.4): no envelope can be split there
double holed_pdf(double x, const MORV_DISTR *d) {
  return (x > 1.2 && x < 1.4) ? -1. : tdrtest::normal_pdf(x, d);
}

// The hole lies between the construction points 1 and 2, so the set-up is expected to succeed and
// the negative density to turn up when sampling tries to split there. Both modes must report it;
// only the pedantic one gives up the generator.
TEST_F(Arou, PedanticModeDisablesTheGeneratorOnAFailedSplit) {
  MORV_DISTR *d = tdrtest::make_distr(holed_pdf, tdrtest::normal_dpdf, -kInf, kInf, 0.);
  const double stp[] = {-2., -1., 1., 2.}; // none in the hole
  for (bool pedantic : {false, true}) {
    SCOPED_TRACE(pedantic);
    rec.clear();
    MORV_PAR *p = par(d);
    morv_arou_set_cpoints(p, 4, stp);
    morv_arou_set_pedantic(p, pedantic);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    // Index of the first variate that is not finite, or -1 if there is none.
    int first_inf = -1;
    bool finite_after = false; // a finite variate after the first infinite one
    for (int i = 0; i < 20000; ++i) {
      if (!std::isfinite(morv_sample_cont(gen))) {
        if (first_inf < 0) first_inf = i;
      } else if (first_inf >= 0)
        finite_after = true;
    }
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "PDF(x) < 0.!"));
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, ""));
    if (pedantic) {
      EXPECT_GE(first_inf, 0);
      EXPECT_FALSE(finite_after); // disabled from then on
      // A disabled generator answers with infinity and sets the error number, and it can no longer
      // be switched to verify mode.
      EXPECT_EQ(morv_sample_cont(gen), kInf);
      EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
      EXPECT_EQ(morv_arou_chg_verify(gen, 1), MORV_FAILURE);
    } else {
      EXPECT_EQ(first_inf, -1); // the failed split is reported, sampling goes on
      EXPECT_EQ(morv_arou_chg_verify(gen, 1), MORV_OK);
    }
    morv_free(gen);
  }
  morv_distr_free(d);
}

TEST_F(Arou, ZeroDensityOutsideItsSupportOnTheWholeLine) {
  // the exponential without a domain: zero density on the left half-line
  MORV_DISTR *d = tdrtest::make_distr(tdrtest::expo_pdf, tdrtest::expo_dpdf);
  MORV_GEN *gen = morv_init(par(d));
  ASSERT_NE(gen, nullptr);
  // The left end 0 passed here makes a single negative draw fail, although the distribution object
  // itself allows the whole line.
  expect_fit(draw(gen, 1000000), tdrtest::expo_cdf, 0., kInf);
  EXPECT_EQ(error_reports(rec), 0);
  morv_free(gen);
  morv_distr_free(d);
}

/* ---- set-up failures --------------------------------------------------------------- */

// heavier tails than 1/x^2: the region of the ratio-of-uniforms is unbounded
double heavy_pdf(double x, const MORV_DISTR *) { return std::pow(1. + std::fabs(x), -1.5); }
// At the kink in 0 copysign(1., 0.) is 1, which gives the slope to the right, -1.5.
double heavy_dpdf(double x, const MORV_DISTR *) {
  return -1.5 * std::copysign(1., x) * std::pow(1. + std::fabs(x), -2.5);
}

// The second density has a finite area, but x * sqrt(PDF(x)), one coordinate of the region, grows
// like the fourth root of x: it is about 100 at x = 1e8. No number of splits can enclose it, so
// the set-up has to stop by its own limit.
TEST_F(Arou, EnvelopeThatCannotBeBoundedFailsTheSetUp) {
  struct Row {
    MORV_CONT_FN *pdf, *dpdf;
    int max_segments;
  } rows[] = {
      {tdrtest::normal_pdf, tdrtest::normal_dpdf, 2}, // no room for the splits
      {heavy_pdf, heavy_dpdf, 100000},                // more than 1000 splits
  };
  for (const Row &r : rows) {
    rec.clear();
    MORV_DISTR *d = tdrtest::make_distr(r.pdf, r.dpdf, -kInf, kInf, 0.);
    MORV_PAR *p = par(d);
    // With no starting points given, the envelope has to be bounded by splitting alone, which is
    // the step under test.
    morv_arou_set_cpoints(p, 0, nullptr);
    morv_arou_set_max_segments(p, r.max_segments);
    EXPECT_EQ(morv_init(p), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "cannot create bounded envelope!"));
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "PDF not T-concave"));
    morv_distr_free(d);
  }
}

double flat_pdf(double, const MORV_DISTR *) { return 1.; }
double flat_dpdf(double, const MORV_DISTR *) { return 0.; }

// A flat density on a domain so wide that the products of the envelope's
// areas and coordinates overflow is refused; one just below is sampled.
TEST_F(Arou, EnvelopeBeyondTheRangeOfDoublesIsRefused) {
  for (double right : {1e200, 1e300, DBL_MAX}) {
    rec.clear();
    MORV_DISTR *d = tdrtest::make_distr(flat_pdf, flat_dpdf, 0., right, 0.);
    EXPECT_EQ(morv_init(par(d)), nullptr) << right;
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "cannot create bounded envelope!")) << right;
    morv_distr_free(d);
  }
  rec.clear();
  MORV_DISTR *d = tdrtest::make_distr(flat_pdf, flat_dpdf, 0., 1e150, 0.);
  MORV_GEN *gen = morv_init(par(d));
  ASSERT_NE(gen, nullptr);
  int below = 0;
  for (int i = 0; i < 10000; ++i) {
    const double x = morv_sample_cont(gen);
    ASSERT_TRUE(x >= 0. && x <= 1e150) << x;
    below += (x < 0.5e150);
  }
  // Half of the draws should fall into the lower half of the domain. The standard deviation of the
  // count is sqrt(10000 / 4) = 50, so 250 allows five of them.
  EXPECT_NEAR(below, 5000, 250);
  morv_free(gen);
  morv_distr_free(d);
}

// Two peaks near -3 and 3 with height about 1; between them the density falls to about 0.022 at 0.
double bimodal_pdf(double x, const MORV_DISTR *) {
  return std::exp(-(x - 3) * (x - 3) / 2.) + std::exp(-(x + 3) * (x + 3) / 2.);
}
double bimodal_dpdf(double x, const MORV_DISTR *) {
  return -(x - 3) * std::exp(-(x - 3) * (x - 3) / 2.) - (x + 3) * std::exp(-(x + 3) * (x + 3) / 2.);
}
// The bad values begin only beyond 1, so part of the set-up sees a regular normal density.
double negative_pdf(double x, const MORV_DISTR *) { return x > 1 ? -1. : std::exp(-x * x / 2.); }
double nan_pdf(double x, const MORV_DISTR *) { return x > 1 ? NAN : std::exp(-x * x / 2.); }

// All rows share the derivative of the bimodal density and name no mode. For the last two it does
// not belong to the density, but the reason they expect concerns the density's values.
TEST_F(Arou, BadDensitiesFailTheSetUp) {
  struct Row {
    const char *name;
    MORV_CONT_FN *pdf;
    int code;
    const char *reason;
  } rows[] = {
      {"bimodal", bimodal_pdf, MORV_ERR_GEN_CONDITION, "PDF not unimodal"},
      {"negative", negative_pdf, MORV_ERR_GEN_DATA, "PDF(x) < 0."},
      {"nan", nan_pdf, MORV_ERR_GEN_DATA, "PDF(x) is NaN"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    rec.clear();
    MORV_DISTR *d = tdrtest::make_distr(r.pdf, bimodal_dpdf, -kInf, kInf);
    EXPECT_EQ(morv_init(par(d)), nullptr);
    EXPECT_TRUE(rec.has(r.code, r.reason));
    morv_distr_free(d);
  }
}

// Goes through the demands one by one: an object, of the continuous kind, with a density, with a
// derivative. Setting the density moves the complaint to the derivative. After a refusal the
// distribution still belongs to the caller, who frees it.
TEST_F(Arou, ConstructorRefusesWhatItCannotUse) {
  EXPECT_EQ(morv_arou_new(nullptr), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  MORV_DISTR *discr = morv_distr_discr_new();
  EXPECT_EQ(morv_arou_new(discr), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  morv_distr_free(discr);
  MORV_DISTR *d = morv_distr_cont_new();
  EXPECT_EQ(morv_arou_new(d), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "PDF"));
  morv_distr_cont_set_pdf(d, tdrtest::normal_pdf);
  EXPECT_EQ(morv_arou_new(d), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "derivative of PDF"));
  EXPECT_EQ(rec.last().objid, "AROU");
  morv_distr_free(d);
}

/* ---- setters ------------------------------------------------------------------------- */

TEST_F(Arou, SettersRefuseBadValuesAndKeepThePrevious) {
  MORV_PAR *p = par(normal);
  // A view of the AROU part of p, valid until p is freed; through it the test sees whether a
  // refused call has touched a value.
  const morv_arou_par *P = AROU_PAR(p);
  const double decreasing[] = {1., 0.};
  struct Row {
    const char *reason;
    std::function<int()> call;
  } rows[] = {
      {"DARS factor < 0", [&] { return morv_arou_set_darsfactor(p, -0.1); }},
      {"number of starting points < 0", [&] { return morv_arou_set_cpoints(p, -1, nullptr); }},
      {"starting points not strictly monotonically increasing",
       [&] { return morv_arou_set_cpoints(p, 2, decreasing); }},
      {"guide table size < 0", [&] { return morv_arou_set_guidefactor(p, -1.); }},
      {"ratio A(squeeze)/A(hat) not in [0,1]", [&] { return morv_arou_set_max_sqhratio(p, -0.1); }},
      {"ratio A(squeeze)/A(hat) not in [0,1]",
       [&] { return morv_arou_set_max_sqhratio(p, 1.0000001); }},
      {"ratio A(squeeze)/A(hat) not in [0,1]", [&] { return morv_arou_set_max_sqhratio(p, NAN); }},
      {"maximum number of segments < 1", [&] { return morv_arou_set_max_segments(p, 0); }},
  };
  // Each refusal must leave exactly one report, a warning. NaN has to be refused like 1.0000001,
  // which a check for x < 0 or x > 1 would miss, as both comparisons are false for NaN.
  for (const Row &r : rows) {
    SCOPED_TRACE(r.reason);
    rec.clear();
    EXPECT_EQ(r.call(), MORV_ERR_PAR_SET_FAILED);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(rec.last().reason, r.reason);
  }
  // Refused calls must neither mark a parameter as set nor alter it, so the defaults are all still
  // there.
  EXPECT_EQ(p->set, 0u);
  EXPECT_EQ(P->darsfactor, 0.99);
  EXPECT_EQ(P->n_starting_cpoints, 30);
  EXPECT_EQ(P->guide_factor, 2.);
  EXPECT_EQ(P->max_sqhratio, 0.99);
  EXPECT_EQ(P->max_segments, 100);

  // A ratio of 1 and a guide factor of 0 lie on the edge of their ranges and must be accepted.
  EXPECT_EQ(morv_arou_set_max_sqhratio(p, 1.), MORV_OK);
  EXPECT_EQ(morv_arou_set_usedars(p, 1), MORV_OK);
  EXPECT_EQ(morv_arou_set_darsfactor(p, 0.5), MORV_OK);
  EXPECT_EQ(morv_arou_set_guidefactor(p, 0.), MORV_OK);
  EXPECT_EQ(morv_arou_set_max_segments(p, 7), MORV_OK);
  EXPECT_EQ(morv_arou_set_cpoints(p, 3, nullptr), MORV_OK);
  EXPECT_EQ(p->set, 0x374u);
  EXPECT_EQ(p->variant, 0x12u);
  EXPECT_EQ(morv_arou_set_usecenter(p, 0), MORV_OK);
  EXPECT_EQ(morv_arou_set_verify(p, 1), MORV_OK);
  EXPECT_EQ(morv_arou_set_pedantic(p, 1), MORV_OK);
  // Compared with 0x12 above, 0x02 is cleared and 0x01 and 0x04 are set, the joint effect of the
  // three calls; the remaining bit must not change.
  EXPECT_EQ(p->variant, 0x15u);
  morv_par_free(p);

  // null and foreign objects
  rec.clear();
  EXPECT_EQ(morv_arou_set_verify(nullptr, 1), MORV_ERR_NULL_POINTER);
  MORV_PAR *tdr = morv_tdr_new(normal);
  // An object of another method is refused by a code of its own, before its data could be taken
  // for those of AROU.
  EXPECT_EQ(morv_arou_set_max_segments(tdr, 5), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(rec.size(), 2u);
  morv_par_free(tdr);
}

// A factor of 0 would give a guide table without entries, so the size has to be raised to one. The
// table only serves the search, and the distribution must stay the same.
TEST_F(Arou, GuideFactorZeroGivesOneEntry) {
  MORV_PAR *p = par(normal);
  morv_arou_set_guidefactor(p, 0.);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(AROU_GEN(gen)->guide_size, 1);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), normal_cdf), 1e-4);
  morv_free(gen);
}

TEST_F(Arou, ConstructionPointsOutOfDomainAreSkipped) {
  const Law &L = law("beta25");
  MORV_DISTR *d = make_distr(L);
  // The domain is (0, 1), so -1 and 2 are dropped with a report and the envelope starts from 0.1
  // and 0.3.
  const double stp[] = {-1., 0.1, 0.3, 2.};
  MORV_PAR *p = par(d);
  morv_arou_set_cpoints(p, 4, stp);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "starting point out of domain"));
  expect_fit(draw(gen, 1000000), L.cdf, L.left, L.right);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Arou, DarsReachesTheTargetDuringSetUp) {
  MORV_PAR *p = par(normal);
  morv_arou_set_usedars(p, 1);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  EXPECT_GE(morv_arou_get_sqhratio(gen), 0.99);
  EXPECT_EQ(AROU_GEN(gen)->max_segments, AROU_GEN(gen)->n_segments); // fixed
  morv_free(gen);

  // a target it cannot reach within the limit: warned, still a generator
  rec.clear();
  p = par(normal);
  morv_arou_set_usedars(p, 1);
  // A squeeze of finitely many straight pieces cannot fill the curved region of the normal, so a
  // ratio of 1 is out of reach and DARS runs until the limit of 40 segments stops it.
  morv_arou_set_max_sqhratio(p, 1.);
  morv_arou_set_max_segments(p, 40);
  gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GENERIC, "hat/squeeze ratio too small."));
  EXPECT_EQ(AROU_GEN(gen)->n_segments, 40);
  morv_free(gen);
}

/* ---- generators ------------------------------------------------------------------------ */

TEST_F(Arou, GettersAndChangeCallsCheckTheirGenerator) {
  rec.clear();
  // Infinity stands for an error here, as the ratio of a real generator lies between 0 and 1.
  EXPECT_EQ(morv_arou_get_sqhratio(nullptr), kInf);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  MORV_PAR *tp = morv_tdr_new(normal);
  MORV_GEN *tdr = morv_init(tp);
  ASSERT_NE(tdr, nullptr);
  rec.clear();
  EXPECT_EQ(morv_arou_get_hatarea(tdr), kInf);
  EXPECT_EQ(morv_arou_get_squeezearea(tdr), kInf);
  EXPECT_EQ(morv_arou_chg_verify(tdr, 1), MORV_ERR_GEN_INVALID);
  // Three calls on a generator of another method, three reports: no call may stay silent or report
  // twice.
  EXPECT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec.last().code, MORV_ERR_GEN_INVALID);
  morv_free(tdr);

  MORV_GEN *gen = morv_init(par(normal));
  ASSERT_NE(gen, nullptr);
  EXPECT_DOUBLE_EQ(morv_arou_get_sqhratio(gen),
                   morv_arou_get_squeezearea(gen) / morv_arou_get_hatarea(gen));
  EXPECT_EQ(morv_reinit(gen), MORV_ERR_GEN_NO_REINIT); // the method has none
  morv_free(gen);
}

TEST_F(Arou, CloneContinuesWithItsSourcesNumbers) {
  MORV_PAR *p = par(normal);
  const double stp[] = {-1.5, 1.5};
  morv_arou_set_cpoints(p, 2, stp); // few points: both keep refining
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  draw(gen, 100);
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  EXPECT_STRNE(morv_get_genid(clone), morv_get_genid(gen));
  EXPECT_NE(AROU_GEN(clone)->segments, AROU_GEN(gen)->segments);
  EXPECT_EQ(morv_arou_get_hatarea(clone), morv_arou_get_hatarea(gen));
  // Two streams with the same seed, because on one common stream the second generator would go on
  // where the first had stopped, and the samples could not be compared.
  MORV_URNG *u1 = morvtest::mt_urng(99), *u2 = morvtest::mt_urng(99);
  morv_chg_urng(gen, u1);
  morv_chg_urng(clone, u2);
  const int before = AROU_GEN(gen)->n_segments;
  const std::vector<double> a = draw(gen, 50000);
  // The source is freed before the clone draws, so a segment or table still shared between them
  // would be used after its release.
  morv_free(gen); // the clone owns what it uses
  const std::vector<double> b = draw(clone, 50000);
  // Equality holds to the last bit only if both also split the same segments at the same draws.
  EXPECT_EQ(a, b);
  EXPECT_GT(AROU_GEN(clone)->n_segments, before);
  morv_free(clone);
  morv_urng_free(u1);
  morv_urng_free(u2);
}

TEST_F(Arou, InformationText) {
  MORV_PAR *p = par(normal);
  // A limit of 20 segments, below the default of 100, is meant to keep the target ratio out of
  // reach, so that the hint to raise max_segments appears.
  morv_arou_set_max_segments(p, 20);
  morv_arou_set_verify(p, 1);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  const std::string text = morv_gen_info(gen, 1);
  for (const char *line :
       {"generator ID: AROU.", "   functions = PDF dPDF\n", "   domain    = (-inf, inf)\n",
        "   center    = 0  [= mode]\n", "method: AROU (Automatic Ratio-Of-Uniforms)\n\n",
        "performance characteristics:\n", "   rejection constant = ", "   # segments = ",
        "   max_sqhratio = 0.99  [default]\n", "   max_segments = 20  \n", "   verify = on\n",
        "[ Hint: You can set \"max_sqhratio\" closer to 1 to decrease rejection constant. ]\n",
        "[ Hint: You should increase \"max_segments\" to obtain the desired rejection "
        "constant. ]\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  // the rejection constant against half the area below the density
  const std::string rc = "   rejection constant = ";
  // stod reads the number after the label and stops at the first character that does not belong to
  // it. The tolerance of 1e-4 allows for the digits cut off in the text.
  const double value = std::stod(text.substr(text.find(rc) + rc.size()));
  EXPECT_NEAR(value, morv_arou_get_hatarea(gen) / (0.5 * std::sqrt(2. * M_PI)), 1e-4);
  EXPECT_EQ(std::string(morv_gen_info(gen, 0)).find("parameters:"), std::string::npos);
  morv_free(gen);
}

} // namespace

namespace {

// extreme inputs (the bad-input sweep cannot take AROU: it draws again after
// a reinitialisation, which AROU does not have): every generator made gives
// finite variates of positive density inside the domain, or reports
TEST(ArouExtremes, SetUpEndsAndDrawsAreSoundOrReported) {
  morvtest::ReportRecorder rec;
  MORV_URNG *urng = morvtest::mt_urng(606);
  const double big = 1e300, tiny = 1e-300;
  std::vector<std::pair<std::string, MORV_DISTR *>> laws;
  for (double shape : {tiny, 1e-20, 0.5, 1e20, big}) {
    const double p[] = {shape, 1.};
    laws.emplace_back("weibull " + std::to_string(shape), morv_distr_weibull(p, 2));
    laws.emplace_back("gamma " + std::to_string(shape), morv_distr_gamma(p, 2));
    laws.emplace_back("lomax " + std::to_string(shape), morv_distr_lomax(p, 2));
  }
  for (auto &[name, d] : laws) {
    // A constructor may refuse an extreme shape; then there is no distribution to test.
    if (d == nullptr) continue;
    for (bool dars : {false, true}) {
      SCOPED_TRACE(name + (dars ? " dars" : ""));
      rec.clear();
      MORV_PAR *p = morv_arou_new(d);
      morv_set_urng(p, urng);
      morv_arou_set_usedars(p, dars);
      MORV_GEN *gen = morv_init(p);
      if (gen == nullptr) {
        // A failed set-up is fine, but not a silent one.
        EXPECT_GT(rec.size(), 0u);
        continue;
      }
      double left, right;
      morv_distr_cont_get_domain(d, &left, &right);
      for (int i = 0; i < 2000; ++i) {
        const size_t before = rec.size();
        const double x = morv_sample_cont(gen);
        // A NaN density counts as unsound too, since NaN > 0 is false.
        const bool sound =
            std::isfinite(x) && x >= left && x <= right && morv_distr_cont_eval_pdf(x, d) > 0.;
        if (!sound) {
          EXPECT_GT(rec.size(), before) << "draw " << i << " = " << x;
          // One unsound draw with its report settles the case; further draws would only repeat it.
          break;
        }
      }
      morv_free(gen);
    }
    // Freed only after both runs, with and without DARS, which share the distribution.
    morv_distr_free(d);
  }
  morv_urng_free(urng);
}

} // namespace
