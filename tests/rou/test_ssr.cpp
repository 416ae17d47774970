// SSR: goodness of fit with and without the CDF at the mode (and squeeze) on
// full and truncated domains against exact distribution functions, verify
// mode, the hat's ranges, uniforms of 0, bad input, reinitialisation after a
// change of parameters, clone and information text.
#include <cmath>
#include <string>
#include <vector>

#include "methods/ssr_int.h"
#include "rou/rou_test.h"

namespace {

using namespace routest;

// The values index kConfigNames and are walked as consecutive ints from kPlain to kCdfSqueeze in
// gof_cases, so a further setting needs a name at the same position and no gap in the numbering.
enum Config { kPlain, kCdf, kCdfSqueeze };
const char *kConfigNames[] = {"plain", "cdf", "cdf_squeeze"};

// Turns a law and a setting into a parameter object that draws from urng. L must describe d,
// because its CDF at its own mode is handed over. The test against kPlain gives kCdfSqueeze the
// CDF as well as the squeeze. Callers pass the result to morv_init and do not free it afterwards.
MORV_PAR *ssr_par(const MORV_DISTR *d, const Law &L, Config c, MORV_URNG *urng) {
  MORV_PAR *p = morv_ssr_new(d);
  morv_set_urng(p, urng);
  if (c != kPlain) morv_ssr_set_cdfatmode(p, L.cdf(L.mode));
  if (c == kCdfSqueeze) morv_ssr_set_usesqueeze(p, 1);
  return p;
}

// Holds an index into laws() rather than the law itself, since the index also enters the seed and
// the test name.
struct Case {
  int law;
  Config config;
};

std::vector<Case> gof_cases() {
  std::vector<Case> cases;
  for (int l = 0; l < static_cast<int>(laws().size()); ++l)
    for (int c = kPlain; c <= kCdfSqueeze; ++c)
      cases.push_back({l, static_cast<Config>(c)});
  return cases;
}

// gtest needs a distinct name for each case, made of letters, digits and underscores; a law called
// normal gives normal_cdf_squeeze.
std::string case_name(const testing::TestParamInfo<Case> &info) {
  return std::string(laws()[info.param.law].name) + "_" + kConfigNames[info.param.config];
}

class SsrGof : public testing::TestWithParam<Case> {
protected:
  // As a fixture member it exists before the test body runs, so reports made while the generator
  // is set up are recorded too.
  morvtest::ReportRecorder rec;
};

TEST_P(SsrGof, SampleFollowsTheExactDistributionAndVerifyIsSilent) {
  const Case &c = GetParam();
  const Law &L = laws()[c.law];
  MORV_DISTR *distr = make_distr(L);
  // The setting is below 17, so no two cases share a seed: law 2 with kCdf gets 9000 + 34 + 1 =
  // 9035.
  MORV_URNG *urng = morvtest::mt_urng(9000 + 17 * c.law + c.config);
  MORV_GEN *gen = morv_init(ssr_par(distr, L, c.config, urng));
  ASSERT_NE(gen, nullptr);
  // Checked before any draw, so that a report from the set-up is told apart from one made while
  // sampling.
  EXPECT_EQ(error_reports(rec), 0);
  expect_exact_and_verify_silent(gen, L, rec, morv_ssr_chg_verify);
  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

INSTANTIATE_TEST_SUITE_P(Laws, SsrGof, testing::ValuesIn(gof_cases()), case_name);

class Ssr : public morvtest::WithReports {
protected:
  MORV_URNG *urng = morvtest::mt_urng(2718);
  // Must stay declared before normal: members are initialised in the order of declaration, and
  // normal is built from N.
  const Law &N = law("normal");
  MORV_DISTR *normal = make_distr(N);
  void TearDown() override {
    morv_distr_free(normal);
    morv_urng_free(urng);
  }
};

TEST_F(Ssr, HatRangesFollowTheDomain) {
  // truncated: the hat's range over the domain is a part of the whole hat
  const Law &T = law("normal_m1_2");
  for (Config c : {kPlain, kCdf}) {
    SCOPED_TRACE(kConfigNames[c]);
    MORV_DISTR *d = make_distr(T);
    MORV_GEN *gen = morv_init(ssr_par(d, T, c, urng));
    ASSERT_NE(gen, nullptr);
    const morv_ssr_gen *G = SSR_GEN(gen);
    // The domain (-1, 2) cuts the normal on both sides. A_left is the hat's area left of -1 and
    // A_in the area over the domain; their sum stays below A only if the part right of 2 is left
    // out as well.
    EXPECT_GT(G->A_left, 0.);
    EXPECT_LT(G->A_left + G->A_in, G->A);
    EXPECT_GT(G->A_in, 0.);
    // the ends of the range are the ends of the domain
    for (double x : draw(gen, 100000))
      ASSERT_TRUE(x >= -1. && x <= 2.) << x;
    morv_free(gen);
    morv_distr_free(d);
  }
  // mode at the left end with the CDF there 0: no left part
  const Law &E = law("expo");
  MORV_DISTR *d = make_distr(E);
  MORV_GEN *gen = morv_init(ssr_par(d, E, kCdf, urng));
  ASSERT_NE(gen, nullptr);
  // With nothing to the left of the mode the values are exact, not merely close, hence the
  // comparisons without a tolerance.
  EXPECT_EQ(SSR_GEN(gen)->al, 0.);
  EXPECT_EQ(SSR_GEN(gen)->A_left, 0.);
  EXPECT_EQ(SSR_GEN(gen)->A_in, SSR_GEN(gen)->A);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Ssr, SqueezeAcceptsWithoutEvaluatingTheDensity) {
  // The density is passed as a plain function pointer, which carries no state, so the wrapped
  // function and the counter are static and must be set before the generator is built.
  Counted::inner = N.pdf;
  MORV_DISTR *d = tdrtest::make_distr(Counted::pdf, N.dpdf, -kInf, kInf, 0.);
  // The method cannot do without the area below the density; morv_init fails if it is not set.
  morv_distr_cont_set_pdfarea(d, N.area);
  double per_draw[2];
  for (int squeeze = 0; squeeze < 2; ++squeeze) {
    MORV_GEN *gen = morv_init(ssr_par(d, N, squeeze ? kCdfSqueeze : kCdf, urng));
    ASSERT_NE(gen, nullptr);
    // Reset after morv_init, so that evaluations spent on the set-up do not enter the average per
    // draw.
    Counted::calls = 0;
    draw(gen, 100000);
    per_draw[squeeze] = Counted::calls / 100000.;
    morv_free(gen);
  }
  // rejection constant 2; the squeeze f(mode)/4 over half the constant piece
  // (a quarter of the hat) takes one trial in 16 without an evaluation
  EXPECT_NEAR(per_draw[0], 2., 0.03);
  // The expected value is 1.875. The tolerance of 0.03 is far below the difference of 0.125 from
  // the run without a squeeze, so a squeeze that never accepts would fail here.
  EXPECT_NEAR(per_draw[1], 2. * 15. / 16., 0.03);
  morv_distr_free(d);
}

TEST_F(Ssr, UniformZeroIsNeverDividedBy) {
  for (int c : {kPlain, kCdfSqueeze}) {
    SCOPED_TRACE(kConfigNames[c]);
    // The uniform source u keeps the address of this local object, so u must not be used beyond
    // the loop body.
    ZeroUrng zero{morvtest::mt_urng(77)};
    MORV_URNG *u = morv_urng_new(ZeroUrng::sample, &zero);
    MORV_GEN *gen = morv_init(ssr_par(normal, N, static_cast<Config>(c), u));
    ASSERT_NE(gen, nullptr);
    const std::vector<double> x = draw(gen, 100000);
    // A division by a uniform of 0 would show up as an infinity or a NaN.
    for (double v : x)
      ASSERT_TRUE(std::isfinite(v)) << v;
    // Finite values are not enough: the way zeros are handled must not distort the distribution
    // either. The seed is fixed, so the p-value is the same on each run.
    EXPECT_GT(morvtest::ks_pvalue(x, normal_cdf), 1e-4);
    morv_free(gen);
    morv_urng_free(u);
    morv_urng_free(zero.mt);
  }
}

// The peak raises the density at 0 to 21 but adds only 20 * 0.01 = 0.2 to the base's area, counted
// in units of sqrt(2 pi). A hat scaled by this height and area is too low over the wide base.
double peak_pdf(double x, const MORV_DISTR *) {
  return std::exp(-x * x / 2.) + 20. * std::exp(-x * x / (2. * 0.01 * 0.01));
}

TEST_F(Ssr, VerifyReportsADensityAboveTheHat) {
  // a narrow peak on a wide base (not T-concave), and the normal with too small an area
  MORV_DISTR *peak = tdrtest::make_distr(peak_pdf, tdrtest::normal_dpdf, -kInf, kInf, 0.);
  // The area is the true one, so here only the shape breaks the hat; for the second distribution
  // the shape is fine and the area is wrong.
  morv_distr_cont_set_pdfarea(peak, std::sqrt(2. * M_PI) * (1. + 20. * 0.01));
  MORV_DISTR *small = make_distr(N);
  morv_distr_cont_set_pdfarea(small, 0.3 * N.area);
  for (MORV_DISTR *d : {peak, small})
    for (int c : {kPlain, kCdfSqueeze}) {
      SCOPED_TRACE(std::string(d == peak ? "peak " : "small area ") + kConfigNames[c]);
      // Without this a report from an earlier pass could satisfy the check below.
      rec.clear();
      // N serves for the peak too, because only the CDF at the mode is taken from it, and that is
      // 0.5 for both symmetric densities.
      MORV_PAR *p = ssr_par(d, N, static_cast<Config>(c), urng);
      morv_ssr_set_verify(p, 1);
      MORV_GEN *gen = morv_init(p);
      ASSERT_NE(gen, nullptr);
      draw(gen, 20000);
      EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "PDF(x) > hat(x)"));
      morv_free(gen);
    }
  morv_distr_free(peak);
  morv_distr_free(small);
}

/* ---- bad input and settings ------------------------------------------------------------- */

TEST_F(Ssr, SettersCheckTheirValues) {
  MORV_PAR *p = morv_ssr_new(normal);
  struct Row {
    const char *reason;
    std::function<int()> call;
  } rows[] = {
      {"CDF(mode)", [&] { return morv_ssr_set_cdfatmode(p, 1.01); }},
      {"CDF(mode)", [&] { return morv_ssr_set_cdfatmode(p, NAN); }},
      {"PDF(mode)", [&] { return morv_ssr_set_pdfatmode(p, -2.); }},
      {"PDF(mode) overflow", [&] { return morv_ssr_set_pdfatmode(p, kInf); }},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.reason);
    rec.clear();
    EXPECT_EQ(r.call(), MORV_ERR_PAR_SET_FAILED);
    // Each refused value must cause exactly one report.
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().reason, r.reason);
  }
  // Refused values leave no flag behind, so a later morv_init would not take them for set.
  EXPECT_EQ(p->set, 0u);
  EXPECT_EQ(morv_ssr_set_pdfatmode(p, 4.), MORV_OK);
  // The parameter object stores the square root of the density at the mode: 4 becomes 2.
  EXPECT_EQ(SSR_PAR(p)->um, 2.);
  EXPECT_EQ(morv_ssr_set_cdfatmode(p, 0.5), MORV_OK);
  // Two bits, one for each of the two accepted calls.
  EXPECT_EQ(p->set, 0x003u);
  morv_par_free(p);
  rec.clear();
  EXPECT_EQ(morv_ssr_set_usesqueeze(nullptr, 1), MORV_ERR_NULL_POINTER);
  // A parameter object of another method, to show that the setters check which method they are
  // given.
  MORV_PAR *srou = morv_srou_new(normal);
  EXPECT_EQ(morv_ssr_set_verify(srou, 1), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(rec.size(), 2u);
  morv_par_free(srou);
}

// Ordinary everywhere but at the mode, so a failure can only come from the evaluation there.
double zero_at_mode_pdf(double x, const MORV_DISTR *) {
  return x == 0. ? 0. : std::exp(-x * x / 2.);
}
double inf_at_mode_pdf(double x, const MORV_DISTR *) {
  return x == 0. ? kInf : std::exp(-x * x / 2.);
}

TEST_F(Ssr, BadDistributionsGiveNoGenerator) {
  EXPECT_EQ(morv_ssr_new(nullptr), nullptr);
  MORV_DISTR *empty = morv_distr_cont_new();
  EXPECT_EQ(morv_ssr_new(empty), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "PDF"));
  EXPECT_EQ(rec.last().objid, "SSR");
  morv_distr_free(empty);
  struct Row {
    MORV_CONT_FN *pdf;
    bool area;
    int code;
    const char *reason;
  } rows[] = {
      {zero_at_mode_pdf, true, MORV_ERR_GEN_DATA, "PDF(mode) <= 0."},
      {inf_at_mode_pdf, true, MORV_ERR_PAR_SET_FAILED, "PDF(mode) overflow"},
      {tdrtest::normal_pdf, false, MORV_ERR_DISTR_INCOMPLETE, "area below PDF"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.reason);
    rec.clear();
    MORV_DISTR *d = tdrtest::make_distr(r.pdf, tdrtest::normal_dpdf, -kInf, kInf, 0.);
    if (r.area) morv_distr_cont_set_pdfarea(d, N.area);
    EXPECT_EQ(morv_init(morv_ssr_new(d)), nullptr);
    EXPECT_TRUE(rec.has(r.code, r.reason));
    morv_distr_free(d);
  }
}

/* ---- generators ---------------------------------------------------------------------------- */

TEST_F(Ssr, ReinitAfterAChangeOfParametersSamplesTheNewLaw) {
  MORV_DISTR *d = make_distr(N);
  const double p0[] = {0., 1.};
  morv_distr_cont_set_pdfparams(d, p0, 2);
  morv_distr_cont_set_mode(d, 0.);
  morv_distr_cont_set_pdfarea(d, N.area);
  MORV_PAR *p = ssr_par(d, N, kCdfSqueeze, urng);
  // Without a private copy the generator reads d itself, which is how the changes made to d below
  // reach it at the reinit.
  morv_set_use_distr_privatecopy(p, 0);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  const double p1[] = {-1., 0.5};
  morv_distr_cont_set_pdfparams(d, p1, 2);
  morv_distr_cont_set_mode(d, -1.);
  // The density is unnormalised, so halving the standard deviation halves its area. The CDF at the
  // mode set above remains right, as the new law is also symmetric about its mode.
  morv_distr_cont_set_pdfarea(d, 0.5 * N.area);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  expect_fit(
      draw(gen, 1000000), [](double x) { return tdrtest::Phi((x + 1.) / 0.5); }, -kInf, kInf);

  // change calls: the values count from the next reinit
  rec.clear();
  EXPECT_EQ(morv_ssr_chg_cdfatmode(gen, -1.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_ssr_chg_pdfatmode(gen, 0.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(rec.size(), 2u);
  EXPECT_EQ(morv_ssr_chg_pdfatmode(gen, 1.), MORV_OK); // the density there, unnormalised
  // The change call stores the value at once, but um, its square root, is only worked out by the
  // reinit that follows.
  EXPECT_EQ(SSR_GEN(gen)->fm, 1.);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_EQ(SSR_GEN(gen)->um, 1.);
  EXPECT_GT(
      morvtest::ks_pvalue(draw(gen, 100000), [](double x) { return tdrtest::Phi((x + 1.) / 0.5); }),
      1e-4);

  // a law without a known area: the reinit fails, the error sampler stays
  morv_distr_cont_set_pdfparams(d, p0, 2);
  // Only the parameters were set this time; after the earlier change the area was supplied again
  // by hand.
  EXPECT_EQ(morv_reinit(gen), MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  // Refused in this state, so that switching verify mode cannot put a working sampling routine in
  // place of the error one.
  EXPECT_EQ(morv_ssr_chg_verify(gen, 1), MORV_FAILURE);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Ssr, CloneContinuesWithItsSourcesNumbers) {
  MORV_GEN *gen = morv_init(ssr_par(normal, N, kCdfSqueeze, urng));
  ASSERT_NE(gen, nullptr);
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  // Equal seeds in two separate sources give both generators the same uniforms. With one shared
  // source the second run would start where the first stopped.
  MORV_URNG *u1 = morvtest::mt_urng(4), *u2 = morvtest::mt_urng(4);
  morv_chg_urng(gen, u1);
  morv_chg_urng(clone, u2);
  const std::vector<double> a = draw(gen, 10000);
  // Freed before the clone draws, so the clone must not depend on memory owned by its source.
  morv_free(gen);
  EXPECT_EQ(draw(clone, 10000), a);
  morv_free(clone);
  morv_urng_free(u1);
  morv_urng_free(u2);
}

TEST_F(Ssr, InformationText) {
  const Law &T = law("normal_m1_2");
  MORV_DISTR *trunc = make_distr(T);
  struct Row {
    const MORV_DISTR *d;
    Config config;
    std::vector<const char *> lines;
  } rows[] = {
      {normal,
       kPlain,
       {"method: SSR (Simple Ratio-Of-Uniforms)\n\n", "   F(mode)   = [unknown]\n",
        "   rejection constant = 4\n", "   cdfatmode = [not set]\n",
        "[ Hint: You can set \"cdfatmode\" to reduce the rejection constant. ]\n"}},
      {normal,
       kCdfSqueeze,
       {"   use CDF at mode\n   use squeeze\n\n", "   rejection constant = 2\n",
        "   cdfatmode = 0.5\n   usesqueeze\n   verify = on\n"}},
      {trunc, kCdf, {"   domain    = (-1, 2)\n", "   rejection constant <= 2  [approx. = "}},
  };
  for (const Row &r : rows) {
    MORV_PAR *p = ssr_par(r.d, r.d == trunc ? T : N, r.config, urng);
    // Switched on for each row, which is why the text of the second one ends with verify = on.
    morv_ssr_set_verify(p, 1);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    const std::string text = morv_gen_info(gen, 1);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(text.rfind("generator ID: SSR.", 0), 0u) << text;
    for (const char *line : r.lines)
      EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    morv_free(gen);
  }
  morv_distr_free(trunc);
}

} // namespace
