// The CSTD method: constructor, variants, initialisation with the domain
// check, truncation, reinitialisation, clone, information text and the
// uniform numbers each generator uses.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "cstd/cstd_test.h"
#include "special/special_int.h"

namespace {

using namespace cstdtest;
using morvtest::ReportRecorder;

// Exercises the CSTD method from the constructor to bulk sampling, checking both the numbers drawn
// and the reports made on failure. Most tests build a standard distribution, pass it to cstd_gen
// with a variant and a uniform generator, and then sample, truncate, clone or reinitialise the
// result. A ReportRecorder has to exist before the calls whose reports are read, and it is cleared
// between steps so that an old report cannot satisfy a new check. Uniform generators are declared
// before the generators that draw from them, so they are destroyed after them.
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- constructor and variants -------------------------------------------

TEST(CstdNew, RefusesWhatIsNotAStandardFamilyWithGenerators) {
  ReportRecorder rec;
  EXPECT_EQ(morv_cstd_new(nullptr), nullptr);
  EXPECT_EQ(rec.last().objid, "CSTD");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);

  auto discr = own(morv_distr_discr_new());
  EXPECT_EQ(morv_cstd_new(discr.get()), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().reason, "");

  auto plain = own(morv_distr_cont_new());
  EXPECT_EQ(morv_cstd_new(plain.get()), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  // The code is the same as for the discrete distribution above. Only the reason text tells a
  // continuous distribution outside the standard families from one of the wrong type.
  EXPECT_EQ(rec.last().reason, "standard distribution");

  const double one[] = {1.0}, two[] = {1.0, 2.0};
  // These are standard families, so they pass the check that stopped the plain object, but they
  // come without special generators. The expected code is therefore "incomplete" and not
  // "invalid".
  MORV_DISTR *without[] = {morv_distr_chisquare(one, 1), morv_distr_F(two, 2),
                           morv_distr_lognormal(two, 2), morv_distr_rayleigh(one, 1)};
  for (MORV_DISTR *d : without) {
    rec.clear();
    EXPECT_EQ(morv_cstd_new(d), nullptr) << d->name;
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INCOMPLETE);
    EXPECT_EQ(rec.last().reason, "init() for special generators");
    // The array holds raw pointers, so each distribution is freed here. The checks above are
    // EXPECT and not ASSERT, so a failure still reaches this line.
    morv_distr_free(d);
  }
}

TEST(CstdVariant, UnknownVariantKeepsThePreviousOne) {
  ReportRecorder rec;
  auto normal = own(morv_distr_normal(nullptr, 0));
  MORV_PAR *par = morv_cstd_new(normal.get());
  // A variant other than the default is set first. If a refused number reset the choice to 0 or
  // were stored itself, the routine name checked below would no longer be that of variant 3.
  ASSERT_EQ(morv_cstd_set_variant(par, 3), MORV_OK);
  for (int bad : {8, -2, 100}) {
    rec.clear();
    EXPECT_EQ(morv_cstd_set_variant(par, bad), MORV_ERR_PAR_VARIANT);
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(rec.last().code, MORV_ERR_PAR_VARIANT);
  }
  // morv_init takes over the parameter object, so there is no morv_par_free after it, unlike in
  // tests that stop before the initialisation.
  auto gen = own(morv_init(par));
  ASSERT_TRUE(gen);
  EXPECT_EQ(routine_name(gen.get()), "_morv_stdgen_sample_normal_kr");
  // The refused calls must not clear the mark that a variant was chosen. The mask leaves other
  // bits of the set out of the comparison.
  EXPECT_EQ(gen->set & CSTD_SET_VARIANT, CSTD_SET_VARIANT);
}

TEST(CstdVariant, FamiliesKnowOnlyTheirOwnNumbers) {
  ReportRecorder rec;
  const double g[] = {2.0}, b[] = {2.0, 3.0}, nu[] = {0.5};
  // The numbers accepted depend on the parameters as well as on the family: with 0.5, student
  // loses variant 2 and chi has no variant left. Each row's distribution is freed by hand after
  // its last check.
  struct Row {
    MORV_DISTR *distr;
    std::vector<int> good, bad;
  } rows[] = {
      {morv_distr_gamma(g, 1), {0, 1, 2}, {-1, 3}},
      {morv_distr_beta(b, 2), {0, 1, 2}, {-1, 3}},
      {morv_distr_exponential(nullptr, 0), {0, -1}, {1, 2}},
      {morv_distr_normal(nullptr, 0), {0, 1, 2, 3, 4, 5, 6, 7, 99, -1}, {8, 98}},
      {morv_distr_student(nu, 1), {0, 1}, {2, 3}}, // variant 2 needs nu >= 1
      {morv_distr_chi(nu, 1), {}, {0, 1}},         // nu >= 1 for every variant
      {morv_distr_slash(nullptr, 0), {0, 1}, {-1, 2}},
  };
  for (Row &r : rows) {
    for (int v : r.good) {
      MORV_PAR *par = morv_cstd_new(r.distr);
      EXPECT_EQ(morv_cstd_set_variant(par, v), MORV_OK) << r.distr->name << " " << v;
      morv_par_free(par);
    }
    for (int v : r.bad) {
      // A new parameter object for each number keeps an earlier attempt from influencing the next.
      // It starts at variant 0, which is why 0 is the value that must survive the refusal.
      MORV_PAR *par = morv_cstd_new(r.distr);
      EXPECT_EQ(morv_cstd_set_variant(par, v), MORV_ERR_PAR_VARIANT) << r.distr->name << " " << v;
      EXPECT_EQ(par->variant, 0u);
      morv_par_free(par);
    }
    morv_distr_free(r.distr);
  }
}

TEST(CstdVariant, NullAndForeignParameterObjects) {
  ReportRecorder rec;
  EXPECT_EQ(morv_cstd_set_variant(nullptr, 1), MORV_ERR_NULL_POINTER);
  MORV_PAR *unif = morv_unif_new(nullptr);
  // This object fails on two counts, a foreign method and no distribution. The expected
  // null-pointer code fixes the order of the checks: the distribution is looked at before the
  // method. The TDR object below has a distribution and so gets as far as the method check.
  EXPECT_EQ(morv_cstd_set_variant(unif, 1), MORV_ERR_NULL_POINTER); // no distribution
  auto normal = own(morv_distr_normal(nullptr, 0));
  MORV_PAR *tdr = morv_tdr_new(normal.get());
  EXPECT_EQ(morv_cstd_set_variant(tdr, 1), MORV_ERR_PAR_INVALID);
  // Neither object was handed to morv_init, so both still belong to the test.
  morv_par_free(unif);
  morv_par_free(tdr);
}

// ---- initialisation -------------------------------------------------------

TEST(CstdInit, FailedFamilyConditions) {
  ReportRecorder rec;
  const double half[] = {0.5}, gig[] = {-1.0, 1.0}, burr[] = {11, 2};
  // All these distributions can be constructed; it is the special generator that cannot serve
  // their parameters. The failure therefore has to come from morv_init, not from the family
  // constructor.
  struct Row {
    MORV_DISTR *distr;
    int variant;
  } rows[] = {{morv_distr_chi(half, 1), 0},
              {morv_distr_powerexponential(half, 1), 0},
              {morv_distr_gig(gig, 2), 0},
              {morv_distr_burr(burr, 2), 0},
              {morv_distr_student(half, 1), 2}};
  for (Row &r : rows) {
    ASSERT_TRUE(r.distr);
    MORV_PAR *par = morv_cstd_new(r.distr);
    // Writing the field goes round morv_cstd_set_variant, which would refuse variant 2 for student
    // with 0.5 and leave the initialisation check untested.
    par->variant = static_cast<unsigned>(r.variant); // as if chosen before a parameter change
    rec.clear();
    EXPECT_EQ(morv_init(par), nullptr) << r.distr->name;
    // Two reports are expected in a fixed order: first the family's condition, made without an
    // object identifier, then the method's own complaint about the variant. ASSERT stops the test
    // before reports()[0] is read from a list that is too short.
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec.reports()[0].code, MORV_ERR_GEN_CONDITION);
    EXPECT_EQ(rec.reports()[0].objid, "(null)");
    EXPECT_EQ(rec.last().code, MORV_ERR_GEN_DATA);
    EXPECT_EQ(rec.last().reason, "variant for special generator");
    morv_distr_free(r.distr);
  }
}

TEST(CstdInit, ChosenDomainNeedsInversion) {
  ReportRecorder rec;
  auto normal = own(morv_distr_normal(nullptr, 0));
  // A rejection generator draws from the law on the whole line and cannot be confined to [0, inf),
  // so the default variant must fail here. Inversion only rescales its uniform number: with F(0) =
  // 0.5, the number 0.5 becomes 0.75 and gives about 0.674.
  morv_distr_cont_set_domain(normal.get(), 0.0, kInf);
  EXPECT_EQ(cstd_gen(normal.get(), 0, nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "domain changed for non inversion method"));

  auto urng = own(morvtest::mt_urng(5));
  auto gen = own(cstd_gen(normal.get(), MORV_STDGEN_INVERSION, urng.get()));
  ASSERT_TRUE(gen);
  for (int i = 0; i < 10000; ++i)
    ASSERT_GE(morv_sample_cont(gen.get()), 0.0);
  EXPECT_GT(morv_test_chi2(gen.get(), 50, 100000, 20, 0, nullptr), 1e-3);
}

TEST(CstdInit, DomainWithoutProbabilityIsRefused) {
  // F(left) and F(right) equal in double precision: 0 (normal far left) or
  // 1 (exponential far right); there the inversion has no numbers to invert
  ReportRecorder rec;
  // In numbers: F(-39) lies far below the smallest positive double and becomes 0, as does F(-inf).
  // The exponential F(50) is 1 - 1.9e-22 and the normal F(9) is 1 - 1.1e-19; both round to 1, the
  // value at their right ends.
  struct Row {
    MORV_DISTR *distr;
    double left, right;
  } rows[] = {{morv_distr_normal(nullptr, 0), -kInf, -39.0},
              {morv_distr_exponential(nullptr, 0), 50.0, 60.0},
              {morv_distr_normal(nullptr, 0), 9.0, kInf}};
  for (Row &r : rows) {
    morv_distr_cont_set_domain(r.distr, r.left, r.right);
    rec.clear();
    EXPECT_EQ(cstd_gen(r.distr, -1, nullptr), nullptr) << r.left << " " << r.right;
    // At set-up the report is an error, since no generator results. morv_cstd_chg_truncated gives
    // the same reason as a warning, because the existing generator stays usable.
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(rec.last().reason, "CDF values at boundary points too close");
    morv_distr_free(r.distr);
  }
}

TEST(CstdInit, DeepTailStillInsideTheDomain) {
  // F(-37.5) is 4.6e-308: a domain with a probability that double
  // precision still holds; every variate stays in it and is finite
  auto normal = own(morv_distr_normal(nullptr, 0));
  // The uniform number is scaled into (0, 4.6e-308). About half of the draws land below 2.2e-308,
  // the smallest normal double, where fewer bits remain, so the quantile has to stay finite and
  // inside the domain even for denormal arguments.
  morv_distr_cont_set_domain(normal.get(), -kInf, -37.5);
  auto urng = own(morvtest::mt_urng(3));
  auto gen = own(cstd_gen(normal.get(), -1, urng.get()));
  ASSERT_TRUE(gen);
  for (int i = 0; i < 10000; ++i) {
    const double x = morv_sample_cont(gen.get());
    ASSERT_TRUE(std::isfinite(x) && x <= -37.5) << x;
  }
}

// ---- truncation -------------------------------------------------------------

TEST(CstdTruncated, Reports) {
  ReportRecorder rec;
  auto normal = own(morv_distr_normal(nullptr, 0));
  auto exponential = own(morv_distr_exponential(nullptr, 0));
  // No variate is drawn in this test, so the default uniform generator will do. The three cover a
  // rejection variant, an inversion variant, and a default variant that is itself an inversion.
  auto acr = own(cstd_gen(normal.get(), 0, nullptr));
  auto inv = own(cstd_gen(normal.get(), -1, nullptr));
  auto expo = own(cstd_gen(exponential.get(), 0, nullptr));

  EXPECT_EQ(morv_cstd_chg_truncated(nullptr, 0, 1), MORV_ERR_NULL_POINTER);
  // This generator is valid but belongs to another method, so the answer is an invalid generator
  // and not a null pointer.
  auto unif = own(morv_init(morv_unif_new(nullptr)));
  EXPECT_EQ(morv_cstd_chg_truncated(unif.get(), 0, 1), MORV_ERR_GEN_INVALID);

  rec.clear();
  EXPECT_EQ(morv_cstd_chg_truncated(acr.get(), 0, kInf), MORV_ERR_GEN_DATA);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().reason, "truncated domain for non inversion method");

  rec.clear();
  // A bound outside the domain is no failure: it is moved to the domain's end, with a warning, and
  // the call still returns MORV_OK. The stored truncation must hold the clipped value 0 and not
  // the -1 passed in.
  EXPECT_EQ(morv_cstd_chg_truncated(expo.get(), -1.0, 2.0), MORV_OK); // left clipped to 0
  EXPECT_EQ(rec.last().reason, "truncated domain too large");
  EXPECT_EQ(expo->distr->data.cont.trunc[0], 0.0);

  rec.clear();
  // An interval of a single point is refused on the bounds alone, before any value of F matters.
  EXPECT_EQ(morv_cstd_chg_truncated(inv.get(), 1.0, 1.0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "domain, left >= right");

  // both ends far in the right tail: F is 1 at both in double precision
  rec.clear();
  EXPECT_EQ(morv_cstd_chg_truncated(inv.get(), 9.0, 10.0), MORV_ERR_DISTR_SET_FAILED);
  // The first report notes that the two values of F are close, the second that they are too close
  // to go on. Both come from the one call.
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.reports()[0].reason, "CDF values very close");
  EXPECT_EQ(rec.last().reason, "CDF values at boundary points too close");
  EXPECT_EQ(rec.last().type, "warning");
  // umin and umax hold F at the two ends of the current range, so 0 and 1 mean the whole line. A
  // refused truncation must leave both as they were, or later draws would come from a range that
  // was never accepted.
  EXPECT_EQ(CSTD_GEN(inv.get())->umin, 0.0); // nothing changed
  EXPECT_EQ(CSTD_GEN(inv.get())->umax, 1.0);
}

TEST(CstdTruncated, ReinitRestoresTheDomain) {
  auto normal = own(morv_distr_normal(nullptr, 0));
  auto urng = own(morvtest::mt_urng(11));
  auto gen = own(cstd_gen(normal.get(), -1, urng.get()));
  ASSERT_EQ(morv_cstd_chg_truncated(gen.get(), 0.0, kInf), MORV_OK);
  for (int i = 0; i < 10000; ++i)
    ASSERT_GE(morv_sample_cont(gen.get()), 0.0);
  ASSERT_EQ(morv_reinit(gen.get()), MORV_OK);
  int negative = 0;
  for (int i = 0; i < 1000; ++i)
    negative += morv_sample_cont(gen.get()) < 0.0;
  // About 500 of 1000 standard normal draws are negative, with a standard deviation near 16, so
  // 400 leaves more than six deviations of room. Had the truncation survived the reinitialisation,
  // the count would be 0.
  EXPECT_GT(negative, 400);
}

// ---- inversion for given uniform numbers -----------------------------------

struct Inv {
  const char *label;
  MORV_DISTR *(*family)(const double *, int);
  std::vector<double> params;
  // Infinite bounds mean that the row is not truncated. The test calls morv_cstd_chg_truncated
  // only when at least one of them is finite.
  double left = -kInf, right = kInf;
};

// GoogleTest prints the parameter of a failing case through this operator; the label says more
// than a dump of the struct.
std::ostream &operator<<(std::ostream &os, const Inv &c) { return os << c.label; }

// Rows with an empty parameter list use the family's standard form. For burr the first parameter
// is the type number; type 11 is absent because its initialisation fails, which
// FailedFamilyConditions checks.
const Inv kInv[] = {
    {"normal", morv_distr_normal, {1, 2}},
    {"normal_trunc", morv_distr_normal, {}, -1, 2},
    {"cauchy", morv_distr_cauchy, {1, 2}},
    {"exponential", morv_distr_exponential, {2, 1}},
    {"exponential_trunc", morv_distr_exponential, {2, 1}, 3, 4},
    {"extremeI", morv_distr_extremeI, {1, 2}},
    {"extremeII", morv_distr_extremeII, {2, 1, 3}},
    {"laplace", morv_distr_laplace, {1, 2}},
    {"laplace_trunc", morv_distr_laplace, {}, -0.5, 3},
    {"logistic", morv_distr_logistic, {1, 2}},
    {"lomax", morv_distr_lomax, {2, 3}},
    {"pareto", morv_distr_pareto, {2, 3}},
    {"triangular", morv_distr_triangular, {0.3}},
    {"uniform_trunc", morv_distr_uniform, {-1, 3}, 0, 1},
    {"weibull", morv_distr_weibull, {0.5, 2, 1}},
    {"burr_I", morv_distr_burr, {1, 2}},
    {"burr_II", morv_distr_burr, {2, 3}},
    {"burr_III", morv_distr_burr, {3, 2, 3}},
    {"burr_IV", morv_distr_burr, {4, 2, 3}},
    {"burr_V", morv_distr_burr, {5, 2, 3}},
    {"burr_VI", morv_distr_burr, {6, 2, 3}},
    {"burr_VII", morv_distr_burr, {7, 2}},
    {"burr_VIII", morv_distr_burr, {8, 2}},
    {"burr_IX", morv_distr_burr, {9, 2, 3}},
    {"burr_X", morv_distr_burr, {10, 2}},
    {"burr_XII", morv_distr_burr, {12, 2, 3}},
    {"burr_XII_trunc", morv_distr_burr, {12, 2, 3}, 0, 1},
};

class CstdInversion : public ::testing::TestWithParam<Inv> {};

// X = F^-1(F(l) + U (F(r) - F(l))): F(X) gives back that number.
TEST_P(CstdInversion, ReturnsTheQuantileOfTheUniform) {
  const Inv &c = GetParam();
  auto distr = own(c.family(c.params.data(), static_cast<int>(c.params.size())));
  ASSERT_TRUE(distr);
  // The generator receives this list in order, and the loop below walks the same list. The two
  // stay in step only because set-up draws nothing and each variate uses exactly one number.
  const std::vector<double> us = {0.001, 0.1, 0.3, 0.5, 0.77, 0.95, 0.999};
  Fixed fixed(us);
  auto gen = own(cstd_gen(distr.get(), MORV_STDGEN_INVERSION, fixed.urng));
  ASSERT_TRUE(gen);
  EXPECT_TRUE(CSTD_GEN(gen.get())->is_inversion);
  // This is the distribution function of the full family, taken from the test's own object, which
  // is never truncated. The truncation enters only through fl and fr.
  MORV_CONT_FN *cdf = distr->data.cont.cdf;
  // The values for an infinite end, replaced below only for a finite bound. For normal_trunc on
  // [-1, 2] they become 0.1587 and 0.9772, so u = 0.5 must give an x with F(x) = 0.5680.
  double fl = 0.0, fr = 1.0;
  if (std::isfinite(c.left) || std::isfinite(c.right)) {
    ASSERT_EQ(morv_cstd_chg_truncated(gen.get(), c.left, c.right), MORV_OK);
    if (std::isfinite(c.left)) fl = cdf(c.left, distr.get());
    if (std::isfinite(c.right)) fr = cdf(c.right, distr.get());
  }
  for (double u : us) {
    const long before = fixed.drawn;
    const double x = morv_sample_cont(gen.get());
    // A second number drawn for one variate would shift all later draws against their u, so the
    // count is checked each time.
    EXPECT_EQ(fixed.drawn - before, 1);
    const double target = fl + u * (fr - fl);
    // The tolerance is 1e-12 for targets up to 0.001 and then grows in proportion: a target of 0.5
    // is allowed 5e-10.
    EXPECT_NEAR(cdf(x, distr.get()), target, 1e-12 * std::max(1.0, target / 1e-3)) << "u = " << u;
    EXPECT_TRUE(x >= c.left && x <= c.right) << x;
  }
}

// GoogleTest builds the case names from the labels, so these must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Families, CstdInversion, ::testing::ValuesIn(kInv),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(CstdInversion, UniformNumbersAtTheEndsAreDrawnAgain) {
  // 0 and 1 would give infinite variates: they are skipped
  auto normal = own(morv_distr_normal(nullptr, 0));
  Fixed fixed({0.0, 1.0, 0.25});
  auto gen = own(cstd_gen(normal.get(), -1, fixed.urng));
  EXPECT_DOUBLE_EQ(morv_sample_cont(gen.get()), _morv_special_normal_quantile(0.25));
  // Three numbers drawn for one variate show that 0 and 1 were thrown away, not moved to a value
  // nearby.
  EXPECT_EQ(fixed.drawn, 3);
}

TEST(CstdInversion, StuckUniformGeneratorIsReported) {
  ReportRecorder rec;
  auto exponential = own(morv_distr_exponential(nullptr, 0));
  // A constant 1 is never usable, so redrawing without a limit would hang. The sampler has to give
  // up, return infinity and report it. Variant 0 of the exponential is an inversion, so this is
  // the same redraw as in the test above.
  Fixed fixed({1.0});
  auto gen = own(cstd_gen(exponential.get(), 0, fixed.urng));
  EXPECT_EQ(morv_sample_cont(gen.get()), kInf);
  EXPECT_EQ(rec.last().code, MORV_ERR_GEN_SAMPLING);
}

TEST(CstdRejection, StuckUniformGeneratorIsReported) {
  // every trial of GS rejects this number: the loop ends with a report
  ReportRecorder rec;
  // A shape below 1 selects the GS routine; NewParametersChooseTheirGenerator checks that by name
  // for this same value.
  const double half[] = {0.5};
  auto gamma = own(morv_distr_gamma(half, 1));
  Fixed fixed({0.999999});
  auto gen = own(cstd_gen(gamma.get(), 0, fixed.urng));
  EXPECT_EQ(morv_sample_cont(gen.get()), kInf);
  EXPECT_EQ(rec.last().code, MORV_ERR_GEN_SAMPLING);
}

// ---- uniform numbers per variate, pairs and clones --------------------------

TEST(CstdUniforms, CountsPerVariate) {
  auto normal = own(morv_distr_normal(nullptr, 0));
  auto urng = own(morvtest::mt_urng(1));
  auto sum = own(cstd_gen(normal.get(), 99, urng.get()));
  // Variant 99 uses 12 uniform numbers for each variate, hence 12000 for 1000 draws.
  EXPECT_EQ(morv_test_count_urn(sum.get(), 1000, 0, nullptr), 12000);
  auto inv = own(cstd_gen(normal.get(), -1, urng.get()));
  EXPECT_EQ(morv_test_count_urn(inv.get(), 1000, 0, nullptr), 1000);
  auto bm = own(cstd_gen(normal.get(), 1, urng.get()));
  // Box-Muller turns two uniform numbers into two variates, so an even count of draws costs one
  // number each, as inversion does.
  EXPECT_EQ(morv_test_count_urn(bm.get(), 1000, 0, nullptr), 1000);
  auto acr = own(cstd_gen(normal.get(), 0, urng.get()));
  // Rejection makes the cost random, so only bounds are checked: more than one number per variate,
  // and fewer than one and a half on average.
  const long n_acr = morv_test_count_urn(acr.get(), 100000, 0, nullptr);
  EXPECT_GT(n_acr, 100000);
  EXPECT_LT(n_acr, 150000);
}

TEST(CstdUniforms, PairMembersAndClones) {
  auto normal = own(morv_distr_normal(nullptr, 0));
  for (int variant : {1, 2}) {
    Fixed fixed({0.3, 0.6, 0.8, 0.1, 0.45, 0.2, 0.7, 0.9});
    auto gen = own(cstd_gen(normal.get(), variant, fixed.urng));
    const double first = morv_sample_cont(gen.get());
    const long after_first = fixed.drawn;
    // The clone is made while the second member of the pair is still waiting. It must copy that
    // stored value, or it would begin a new pair and differ from the original.
    auto clone = own(morv_gen_clone(gen.get()));
    const double second = morv_sample_cont(gen.get());
    EXPECT_EQ(fixed.drawn, after_first); // the second member costs nothing
    EXPECT_EQ(morv_sample_cont(clone.get()), second);
    EXPECT_NE(first, second);
    const double third = morv_sample_cont(gen.get());
    // A new pair takes at least two numbers. Variant 2 may need more than one trial, so no exact
    // count is asked for.
    EXPECT_GE(fixed.drawn - after_first, 2);
    EXPECT_NE(third, second);
    if (variant == 1) { // Box-Muller: r cos, r sin of one pair of uniforms
      // With 0.3 and 0.6, r is about 1.5518 and the angle about 3.7699, which gives -1.2554 for
      // the first variate and -0.9121 for the second.
      const double r = std::sqrt(-2.0 * std::log(0.3)), a = 2.0 * M_PI * 0.6;
      EXPECT_DOUBLE_EQ(first, r * std::cos(a));
      EXPECT_DOUBLE_EQ(second, r * std::sin(a));
    }
  }
}

TEST(CstdClone, OwnsItsConstantsAndAuxiliaryGenerator) {
  const double b[] = {2.0, 3.0}, g[] = {3.0};
  auto beta = own(morv_distr_beta(b, 2));
  auto gamma = own(morv_distr_gamma(g, 1));
  auto urng = own(morvtest::mt_urng(8));
  // The beta case checks the array of constants; the gamma case, with a shape above 1, brings an
  // auxiliary generator as well.
  for (auto [distr, variant] : {std::pair{beta.get(), 2}, std::pair{gamma.get(), 0}}) {
    MORV_GEN *gen = cstd_gen(distr, variant, urng.get());
    auto clone = own(morv_gen_clone(gen));
    // Equal pointers would mean shared constants, which freeing the original would take away from
    // the clone.
    EXPECT_NE(CSTD_GEN(clone.get())->gen_param, CSTD_GEN(gen)->gen_param);
    EXPECT_EQ(routine_name(clone.get()), routine_name(gen));
    // The original goes first on purpose: the clone is sampled afterwards and must not depend on
    // anything the original owned. This is why gen is a raw pointer here.
    morv_free(gen);
    EXPECT_GT(morv_test_chi2(clone.get(), 50, 50000, 20, 0, nullptr), 1e-3);
  }
}

TEST(CstdUrng, ChangeReachesTheAuxiliaryNormalGenerator) {
  const double g[] = {4.0};
  auto gamma = own(morv_distr_gamma(g, 1));
  // b and c share a seed, a has another. After the switch to b, gen can match ref, which has used
  // c from the start, only if both the main and the auxiliary generator have left a.
  auto a = own(morvtest::mt_urng(1)), b = own(morvtest::mt_urng(2)), c = own(morvtest::mt_urng(2));
  auto gen = own(cstd_gen(gamma.get(), 0, a.get()));
  auto ref = own(cstd_gen(gamma.get(), 0, c.get()));
  // Without an auxiliary generator the comparison below would pass and show nothing about passing
  // the change on.
  ASSERT_TRUE(gen->aux_gen);
  morv_chg_urng(gen.get(), b.get());
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(morv_sample_cont(gen.get()), morv_sample_cont(ref.get()));
}

// ---- reinitialisation --------------------------------------------------------

TEST(CstdReinit, NewParametersChooseTheirGenerator) {
  const double half[] = {0.5}, two[] = {2.0, 1.5, 1.0};
  auto gamma = own(morv_distr_gamma(half, 1));
  auto urng = own(morvtest::mt_urng(21));
  auto gen = own(cstd_gen(gamma.get(), 0, urng.get()));
  EXPECT_EQ(routine_name(gen.get()), "_morv_stdgen_sample_gamma_gs");
  EXPECT_EQ(gen->aux_gen, nullptr);
  // The parameters are changed on the distribution the generator itself holds, which the library
  // hands out as const. Changing the caller's gamma object is not what is tested here.
  auto *own_distr = const_cast<MORV_DISTR *>(morv_get_distr(gen.get()));
  ASSERT_EQ(morv_distr_cont_set_pdfparams(own_distr, two, 3), MORV_OK);
  // The shape goes from 0.5 to 2, so the reinitialisation must replace the routine and also create
  // the auxiliary generator that GS did without.
  ASSERT_EQ(morv_reinit(gen.get()), MORV_OK);
  EXPECT_EQ(routine_name(gen.get()), "_morv_stdgen_sample_gamma_gd");
  EXPECT_NE(gen->aux_gen, nullptr);
  EXPECT_GT(morv_test_chi2(gen.get(), 50, 100000, 20, 0, nullptr), 1e-3);
}

TEST(CstdReinit, ParametersTheVariantCannotTakeLeaveTheErrorSampler) {
  ReportRecorder rec;
  const double two[] = {2.0}, half[] = {0.5};
  auto chi = own(morv_distr_chi(two, 1));
  auto gen = own(cstd_gen(chi.get(), 0, nullptr));
  auto *own_distr = const_cast<MORV_DISTR *>(morv_get_distr(gen.get()));
  ASSERT_EQ(morv_distr_cont_set_pdfparams(own_distr, half, 1), MORV_OK);
  rec.clear();
  EXPECT_EQ(morv_reinit(gen.get()), MORV_ERR_GEN_DATA);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION));
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "parameters"));
  // The failed reinitialisation has already set the error number. Clearing it makes sure that the
  // code read below comes from the sampling call.
  morv_reset_errno();
  EXPECT_EQ(morv_sample_cont(gen.get()), kInf);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
}

// ---- information text --------------------------------------------------------

TEST(CstdInfo, TextWithAndWithoutHelp) {
  const double params[] = {2.0, 3.0};
  auto normal = own(morv_distr_normal(params, 2));
  auto urng = own(morvtest::mt_urng(2));
  auto gen = own(cstd_gen(normal.get(), -1, urng.get()));
  // Generator identifiers count up, so the expected text takes the identifier from the generator
  // and does not fix it.
  const std::string id = morv_get_genid(gen.get());
  const std::string body = "generator ID: " + id +
                           "\n\n"
                           "distribution:\n"
                           "   name      = normal (2,3)  [MORVEL standard distribution]\n"
                           "   type      = continuous univariate distribution\n"
                           "   domain    = (-inf, inf)\n"
                           "\n"
                           "method: CSTD (special generator for Continuous STandarD distribution)\n"
                           "   variant = -1  [implements inversion method]\n"
                           "\n"
                           "performance characteristics:\n"
                           "   E [#urn] = 1.00  [approx.]\n"
                           "\n";
  EXPECT_EQ(morv_gen_info(gen.get(), 0), body);
  // The help flag may only append the parameter block; the part before it must stay the same to
  // the character.
  EXPECT_EQ(morv_gen_info(gen.get(), 1), body + "parameters:\n   variant = -1  \n\n");

  auto plain = own(cstd_gen(normal.get(), 0, urng.get()));
  const std::string text = morv_gen_info(plain.get(), 1);
  EXPECT_NE(text.find("   variant = 0  \n"), std::string::npos);
  EXPECT_NE(text.find("   variant = 0  [default]\n"), std::string::npos);
  // acceptance-complement ratio: one uniform number for about half of the
  // variates, two for most of the others
  const size_t at = text.find("   E [#urn] = 1.");
  ASSERT_NE(at, std::string::npos);
  // The offset 14 skips the three blanks and "E [#urn] = ", so the text starts at the digit 1;
  // std::stod then stops at the first character that is not part of the number.
  const double urn = std::stod(text.substr(at + 14));
  EXPECT_GT(urn, 1.3);
  EXPECT_LT(urn, 1.7);
}

} // namespace

namespace {

// ---- parameters beyond double precision -----------------------------------

TEST(CstdRange, ParametersTheDoublesCannotResolveAreRefused) {
  ReportRecorder rec;
  // The family constructors accept all these parameters, and the set-up must refuse them. In the
  // first row, for instance, neighbouring doubles near 1e300 are about 1.5e284 apart, so adding a
  // variate of ordinary size to the location changes nothing.
  struct Row {
    const char *label;
    MORV_DISTR *(*family)(const double *, int);
    std::vector<double> params;
    int variant;
  } rows[] = {
      {"location absorbs the scale", morv_distr_gamma, {2, 1, 1e300}, 0},
      {"scale below the normal doubles", morv_distr_weibull, {2, 5e-324, 0}, 0},
      {"scale overflows ordinary variates", morv_distr_cauchy, {0, 1e300}, 0},
      {"beta mode density lost", morv_distr_beta, {2, 1e300}, 0},
      {"beta mode at an end", morv_distr_beta, {1e300, 3}, 2},
      {"lomax constant underflows", morv_distr_lomax, {2, 1e-300}, 0},
      {"gig density zero everywhere", morv_distr_gig, {1.5, 1e9}, 0},
      {"extremeII mass beyond the doubles", morv_distr_extremeII, {1e-20}, 0},
      {"gamma GLL shape below the doubles", morv_distr_gamma, {5e-324}, 2},
  };
  for (const Row &r : rows) {
    auto d = own(r.family(r.params.data(), static_cast<int>(r.params.size())));
    ASSERT_TRUE(d) << r.label;
    rec.clear();
    EXPECT_EQ(cstd_gen(d.get(), r.variant, nullptr), nullptr) << r.label;
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION)) << r.label;
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "variant for special generator")) << r.label;
  }
}

TEST(CstdRange, VariatesBeyondTheDoublesAreReported) {
  // pareto with a = 0.002: about a quarter of the law lies above DBL_MAX
  ReportRecorder rec;
  // The probability above DBL_MAX is (1.8e308)^-0.002, about 0.242, so some 480 of the 2000 draws
  // are expected there. The bound of 300 below leaves ample room.
  const double params[] = {1.0, 0.002};
  auto pareto = own(morv_distr_pareto(params, 2));
  auto urng = own(morvtest::mt_urng(6));
  auto gen = own(cstd_gen(pareto.get(), 0, urng.get()));
  ASSERT_TRUE(gen);
  int at_max = 0;
  for (int i = 0; i < 2000; ++i) {
    const double x = morv_sample_cont(gen.get());
    ASSERT_TRUE(std::isfinite(x) && x >= 1.0);
    at_max += x == std::numeric_limits<double>::max();
  }
  EXPECT_GT(at_max, 300);
  // Each variate set to DBL_MAX makes exactly one report, and the ordinary ones make none.
  EXPECT_EQ(static_cast<int>(rec.size()), at_max);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_SAMPLING, "variate beyond the range of doubles"));
}

} // namespace

namespace {

TEST(CstdBulk, ArraysGiveTheSingleDraws) {
  const double params[] = {0.7, 1.3};
  auto beta = own(morv_distr_beta(params, 2));
  auto normal = own(morv_distr_normal(nullptr, 0));
  for (auto [distr, variant] :
       {std::pair{beta.get(), 2}, std::pair{normal.get(), 1}, std::pair{normal.get(), -1}}) {
    auto a = own(morvtest::mt_urng(12)), b = own(morvtest::mt_urng(12));
    auto single = own(cstd_gen(distr, variant, a.get()));
    auto bulk = own(cstd_gen(distr, variant, b.get()));
    std::vector<double> x(1001);
    // This leaves the second Box-Muller member waiting, so the array must begin with it. Its other
    // 1000 values are 500 whole pairs. The single generator takes the same first step to stay
    // level.
    morv_sample_cont(bulk.get()); // starts inside a pair of Box-Muller
    morv_sample_cont(single.get());
    ASSERT_EQ(morv_sample_cont_array(bulk.get(), x.data(), 1001), MORV_OK);
    for (double v : x)
      ASSERT_EQ(v, morv_sample_cont(single.get()));
  }
}

TEST(CstdBulk, InversionLoopOnTheStreamGenerator) {
  // the inversion generators have a loop of their own, which steps the
  // stream generator inline: the same numbers as single draws, truncated too
  auto exponential = own(morv_distr_exponential(nullptr, 0));
  // The same name and seed give two streams with identical numbers, so any difference comes from
  // the way they are stepped.
  auto a = own(morv_urng_rngstream_seed_new("bulk", 42)),
       b = own(morv_urng_rngstream_seed_new("bulk", 42));
  auto single = own(cstd_gen(exponential.get(), 0, a.get()));
  auto bulk = own(cstd_gen(exponential.get(), 0, b.get()));
  // Both are truncated alike: F(0.5) = 0.3935 and F(3) = 0.9502, so a uniform number 0.5 becomes
  // 0.6718 and gives about 1.114.
  ASSERT_EQ(morv_cstd_chg_truncated(single.get(), 0.5, 3.0), MORV_OK);
  ASSERT_EQ(morv_cstd_chg_truncated(bulk.get(), 0.5, 3.0), MORV_OK);
  // Without this check the comparison could pass even if the generator had no array routine of its
  // own.
  EXPECT_NE(bulk->sample_array.cont, nullptr);
  std::vector<double> x(777);
  ASSERT_EQ(morv_sample_cont_array(bulk.get(), x.data(), x.size()), MORV_OK);
  for (double v : x) {
    ASSERT_EQ(v, morv_sample_cont(single.get()));
    ASSERT_TRUE(v >= 0.5 && v <= 3.0);
  }
  // One more draw from each shows that the loop used exactly 777 numbers and left the stream's
  // state where single draws would have left it.
  EXPECT_EQ(morv_sample_cont(bulk.get()), morv_sample_cont(single.get()));
}

} // namespace
