// SROU: goodness of fit of every variant (plain, CDF at the mode with and
// without squeeze, mirror, r = 2 and r = 4) against exact distribution
// functions, verify mode, uniforms of 0, bad input, reinitialisation after a
// change of parameters, clone and information text.
#include <cmath>
#include <string>
#include <vector>

#include "methods/srou_int.h"
#include "rou/rou_test.h"

namespace {

using namespace routest;

// Draws from SROU in its variants and checks the samples as well as the constants, flags and
// reports behind them. srou_par turns a Config into setter calls, and the goodness-of-fit grid,
// the tests with zeros, verify mode, reinit and clone and the information text all build on it.
// Config values also serve as loop bounds and as indices into kConfigNames, so their order
// matters. Tests that change a distribution after set-up turn the private copy off, and
// reinitialisation is the step that makes such changes count.
enum Config { kPlain, kCdf, kCdfSqueeze, kMirror, kR2, kR4Cdf };
// One name per Config, in the same order. They become part of gtest names, so they may hold only
// letters, digits and underscores.
const char *kConfigNames[] = {"plain", "cdf", "cdf_squeeze", "mirror", "r2", "r4_cdf"};

// the parameter object of a configuration for the law
MORV_PAR *srou_par(const MORV_DISTR *d, const Law &L, Config c, MORV_URNG *urng) {
  MORV_PAR *p = morv_srou_new(d);
  morv_set_urng(p, urng);
  // The CDF at the mode is the share of the area left of it, 0.5 for the normal, so L has to match
  // the law that d holds.
  if (c == kCdf || c == kCdfSqueeze || c == kR4Cdf) morv_srou_set_cdfatmode(p, L.cdf(L.mode));
  if (c == kCdfSqueeze) morv_srou_set_usesqueeze(p, 1);
  if (c == kMirror) morv_srou_set_usemirror(p, 1);
  if (c == kR2) morv_srou_set_r(p, 2.);
  if (c == kR4Cdf) morv_srou_set_r(p, 4.);
  return p;
}

struct Case {
  int law;
  Config config;
};

// Six configurations per law. A Config added after kR4Cdf would be missed unless the loop bound
// moves with it.
std::vector<Case> gof_cases() {
  std::vector<Case> cases;
  for (int l = 0; l < static_cast<int>(laws().size()); ++l)
    for (int c = kPlain; c <= kR4Cdf; ++c)
      cases.push_back({l, static_cast<Config>(c)});
  return cases;
}

std::string case_name(const testing::TestParamInfo<Case> &info) {
  return std::string(laws()[info.param.law].name) + "_" + kConfigNames[info.param.config];
}

class SrouGof : public testing::TestWithParam<Case> {
protected:
  morvtest::ReportRecorder rec;
};

TEST_P(SrouGof, SampleFollowsTheExactDistributionAndVerifyIsSilent) {
  const Case &c = GetParam();
  const Law &L = laws()[c.law];
  MORV_DISTR *distr = make_distr(L);
  // The step of 13 per law is larger than the number of configurations, so no two cases share a
  // seed: law 2 with kMirror gets 7000 + 26 + 3 = 7029.
  MORV_URNG *urng = morvtest::mt_urng(7000 + 13 * c.law + c.config);
  MORV_GEN *gen = morv_init(srou_par(distr, L, c.config, urng));
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(error_reports(rec), 0);
  expect_exact_and_verify_silent(gen, L, rec, morv_srou_chg_verify);
  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

INSTANTIATE_TEST_SUITE_P(Laws, SrouGof, testing::ValuesIn(gof_cases()), case_name);

class Srou : public morvtest::WithReports {
protected:
  MORV_URNG *urng = morvtest::mt_urng(31337);
  // Members are initialised in the order of declaration, so N has to come before normal, which is
  // built from it.
  const Law &N = law("normal");
  MORV_DISTR *normal = make_distr(N);
  void TearDown() override {
    morv_distr_free(normal);
    morv_urng_free(urng);
  }
};

/* ---- settings -------------------------------------------------------------------- */

TEST_F(Srou, SettersCheckTheirValues) {
  MORV_PAR *p = morv_srou_new(normal);
  const morv_srou_par *P = SROU_PAR(p);
  // NAN has to be refused although NAN < 1 is false. An infinite density gets its own reason,
  // apart from a density of 0.
  struct Row {
    const char *reason;
    std::function<int()> call;
  } rows[] = {
      {"r < 1", [&] { return morv_srou_set_r(p, 0.5); }},
      {"r < 1", [&] { return morv_srou_set_r(p, NAN); }},
      {"CDF(mode)", [&] { return morv_srou_set_cdfatmode(p, 1.5); }},
      {"CDF(mode)", [&] { return morv_srou_set_cdfatmode(p, -0.1); }},
      {"PDF(mode)", [&] { return morv_srou_set_pdfatmode(p, 0.); }},
      {"PDF(mode) overflow", [&] { return morv_srou_set_pdfatmode(p, kInf); }},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.reason);
    rec.clear();
    EXPECT_EQ(r.call(), MORV_ERR_PAR_SET_FAILED);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(rec.last().reason, r.reason);
  }
  EXPECT_EQ(p->set, 0u);
  EXPECT_EQ(P->r, 1.);
  // -1 marks a value as not given; neither a CDF nor a root of a density can take it.
  EXPECT_EQ(P->Fmode, -1.);
  EXPECT_EQ(P->um, -1.);

  // r close to 1 is stored as 1.01; a later r discards the density at the mode
  EXPECT_EQ(morv_srou_set_pdfatmode(p, 4.), MORV_OK);
  // um is the density at the mode to the power 1/(r+1), here sqrt(4) = 2.
  EXPECT_EQ(P->um, 2.);
  EXPECT_EQ(p->set, MORV_SROU_SET_PDFMODE);
  EXPECT_EQ(morv_srou_set_r(p, 1.005), MORV_OK);
  EXPECT_EQ(P->r, 1.01);
  // um depends on r, so the 2 stored for r = 1 would be wrong for 1.01. The density therefore has
  // to be set after r; the 8 below gives 8^(1/2.01), about 2.814.
  EXPECT_EQ(p->set, MORV_SROU_SET_R);
  EXPECT_EQ(morv_srou_set_pdfatmode(p, 8.), MORV_OK);
  EXPECT_DOUBLE_EQ(P->um, std::pow(8., 1. / 2.01));
  EXPECT_EQ(morv_srou_set_r(p, 1.), MORV_OK);
  // r = 1 means the plain method, so the flag for r goes, and the density just stored goes with
  // it.
  EXPECT_EQ(p->set, 0u);
  morv_par_free(p);

  rec.clear();
  EXPECT_EQ(morv_srou_set_verify(nullptr, 1), MORV_ERR_NULL_POINTER);
  MORV_PAR *arou = morv_arou_new(normal);
  EXPECT_EQ(morv_srou_set_usemirror(arou, 1), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(rec.size(), 2u);
  morv_par_free(arou);
}

TEST_F(Srou, SqueezeNeedsTheCdfAtTheModeAndMirrorItsAbsence) {
  struct Row {
    bool cdf;
    double r;
    unsigned variant; // after set-up
  } rows[] = {
      {true, 1., MORV_SROU_VARFLAG_SQUEEZE}, // mirror ignored
      {false, 1., MORV_SROU_VARFLAG_MIRROR}, // squeeze ignored
      {true, 2., 0u},                        // neither in the generalised version
      {false, 2., 0u},
  };
  for (const Row &r : rows) {
    MORV_PAR *p = morv_srou_new(normal);
    morv_set_urng(p, urng);
    if (r.cdf) morv_srou_set_cdfatmode(p, 0.5);
    morv_srou_set_r(p, r.r);
    morv_srou_set_usesqueeze(p, 1);
    morv_srou_set_usemirror(p, 1);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    // The mask keeps the two bits compared here and leaves out the rest of variant.
    EXPECT_EQ(gen->variant & 0x00cu, r.variant);
    EXPECT_GT(morvtest::ks_pvalue(draw(gen, 50000), normal_cdf), 1e-4);
    morv_free(gen);
  }
}

/* ---- exactness ---------------------------------------------------------------------- */

TEST_F(Srou, UniformZeroIsNeverDividedBy) {
  // Zeros are tried with the plain, squeeze, mirror and generalised variants, as a guard against 0
  // in one says nothing about the others.
  for (int c : {kPlain, kCdfSqueeze, kMirror, kR2}) {
    SCOPED_TRACE(kConfigNames[c]);
    // zero is passed by address, so it has to outlive u, and the generator it wraps is freed
    // separately after u.
    ZeroUrng zero{morvtest::mt_urng(55)};
    MORV_URNG *u = morv_urng_new(ZeroUrng::sample, &zero);
    MORV_GEN *gen = morv_init(srou_par(normal, N, static_cast<Config>(c), u));
    ASSERT_NE(gen, nullptr);
    const std::vector<double> x = draw(gen, 100000);
    for (double v : x)
      ASSERT_TRUE(std::isfinite(v)) << v;
    EXPECT_GT(morvtest::ks_pvalue(x, normal_cdf), 1e-4);
    morv_free(gen);
    morv_urng_free(u);
    morv_urng_free(zero.mt);
  }
}

// a narrow peak on a wide base: unimodal, not T-concave (area and mode exact)
double peak_pdf(double x, const MORV_DISTR *) {
  // f(0) = 21, but at x = 0.05 the narrow term is down to about 7e-5 and only the base is left.
  return std::exp(-x * x / 2.) + 20. * std::exp(-x * x / (2. * 0.01 * 0.01));
}

TEST_F(Srou, VerifyReportsADensityOutsideTheRegion) {
  MORV_DISTR *peak = tdrtest::make_distr(peak_pdf, tdrtest::normal_dpdf, -kInf, kInf, 0.);
  // Area and mode are right, so the report comes from the shape alone. The plain variant allows
  // |x| sqrt(f(x)) up to area / sqrt(f(0)) = 3.008 / 4.583 = 0.656, but it reaches 0.858 at
  // sqrt(2).
  morv_distr_cont_set_pdfarea(peak, std::sqrt(2. * M_PI) * (1. + 20. * 0.01));
  // the normal with an area that is too small
  MORV_DISTR *small = make_distr(N);
  // Here the shape is fine and the bound is too small: 0.3 * 2.507 / 1 = 0.752 in the plain
  // variant, again below 0.858.
  morv_distr_cont_set_pdfarea(small, 0.3 * N.area);
  for (MORV_DISTR *d : {peak, small})
    for (int c : {kPlain, kCdfSqueeze, kMirror, kR2}) {
      SCOPED_TRACE(std::string(d == peak ? "peak " : "small area ") + kConfigNames[c]);
      rec.clear();
      // N supplies the CDF at the mode for both densities; 0.5 is right for either, as both are
      // symmetric about 0.
      MORV_PAR *p = srou_par(d, N, static_cast<Config>(c), urng);
      morv_srou_set_verify(p, 1);
      MORV_GEN *gen = morv_init(p);
      ASSERT_NE(gen, nullptr);
      draw(gen, 20000);
      EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "PDF(x) > hat(x)"));
      morv_free(gen);
    }
  morv_distr_free(peak);
  morv_distr_free(small);
}

/* ---- bad input ----------------------------------------------------------------------------- */

double zero_at_mode_pdf(double x, const MORV_DISTR *) {
  // Differs from the normal in the single point 0. Set-up meets it because the mode is given as 0
  // below.
  return x == 0. ? 0. : std::exp(-x * x / 2.);
}
double inf_at_mode_pdf(double x, const MORV_DISTR *) {
  return x == 0. ? kInf : std::exp(-x * x / 2.);
}

TEST_F(Srou, BadDistributionsGiveNoGenerator) {
  EXPECT_EQ(morv_srou_new(nullptr), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  MORV_DISTR *empty = morv_distr_cont_new();
  EXPECT_EQ(morv_srou_new(empty), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "PDF"));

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
    EXPECT_EQ(morv_init(morv_srou_new(d)), nullptr);
    EXPECT_TRUE(rec.has(r.code, r.reason));
    morv_distr_free(d);
  }
  morv_distr_free(empty);
}

TEST_F(Srou, ModeFoundNumericallyWhenMissing) {
  const Law &G = law("gamma3");
  MORV_DISTR *d = tdrtest::make_distr(G.pdf, G.dpdf, G.left, G.right);
  // The area is not worked out numerically the way the mode is; without it there would be no
  // generator.
  morv_distr_cont_set_pdfarea(d, 1.);
  MORV_PAR *p = morv_srou_new(d);
  morv_set_urng(p, urng);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "mode: try finding it (numerically)"));
  // The gamma(3) density is proportional to x^2 exp(-x), whose maximum is at 2. The mode found is
  // kept in the generator's distribution.
  EXPECT_NEAR(gen->distr->data.cont.mode, 2., 1e-6);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), G.cdf), 1e-4);
  const std::string text = morv_gen_info(gen, 1);
  EXPECT_NE(text.find("[numeric.]"), std::string::npos) << text;
  EXPECT_NE(text.find("[ Hint: You may provide the \"mode\" ]"), std::string::npos) << text;
  morv_free(gen);
  morv_distr_free(d);
}

/* ---- reinitialisation and change calls ----------------------------------------------------- */

TEST_F(Srou, ReinitAfterAChangeOfParametersSamplesTheNewLaw) {
  MORV_DISTR *d = make_distr(N);
  for (int c : {kCdfSqueeze, kMirror, kR4Cdf}) {
    SCOPED_TRACE(kConfigNames[c]);
    const double p0[] = {0., 1.};
    // From the second pass on, d still carries the parameters (2, 3). Parameters come first,
    // because setting them discards the mode and the area.
    morv_distr_cont_set_pdfparams(d, p0, 2);
    morv_distr_cont_set_mode(d, 0.);
    morv_distr_cont_set_pdfarea(d, N.area);
    MORV_PAR *p = srou_par(d, N, static_cast<Config>(c), urng);
    morv_set_use_distr_privatecopy(p, 0);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    EXPECT_GT(morvtest::ks_pvalue(draw(gen, 50000), normal_cdf), 1e-4);

    const double p1[] = {2., 3.};
    morv_distr_cont_set_pdfparams(d, p1, 2);
    morv_distr_cont_set_mode(d, 2.);
    // The density peaks at 1 whatever its scale, so the area grows with the standard deviation to
    // 3 * 2.507 = 7.52. The CDF at the mode needs no change: it remains 0.5.
    morv_distr_cont_set_pdfarea(d, 3. * N.area);
    ASSERT_EQ(morv_reinit(gen), MORV_OK);
    const auto cdf = [](double x) { return tdrtest::Phi((x - 2.) / 3.); };
    expect_fit(draw(gen, 1000000), cdf, -kInf, kInf);
    morv_free(gen);
  }
  morv_distr_free(d);
}

TEST_F(Srou, ChangeCallsTakeEffectAtReinit) {
  MORV_PAR *p = morv_srou_new(normal);
  morv_set_urng(p, urng);
  morv_srou_set_usemirror(p, 1);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  const double vr = SROU_GEN(gen)->vr;

  rec.clear();
  EXPECT_EQ(morv_srou_chg_cdfatmode(gen, 2.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_srou_chg_pdfatmode(gen, -1.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_srou_chg_pdfatmode(gen, kInf), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec.last().objid, "SROU");
  EXPECT_EQ(SROU_GEN(gen)->vr, vr);

  // the exact density at the mode and the CDF there: the mirror gives way
  EXPECT_EQ(morv_srou_chg_pdfatmode(gen, 1.), MORV_OK);
  EXPECT_EQ(morv_srou_chg_cdfatmode(gen, 0.5), MORV_OK);
  EXPECT_EQ(SROU_GEN(gen)->vr, vr); // not before reinit
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_EQ(SROU_GEN(gen)->um, 1.);
  // With F(mode) = 0.5 half the area lies right of the mode, which gives 0.5 * 2.507 / um = 1.253
  // for um = 1.
  EXPECT_DOUBLE_EQ(SROU_GEN(gen)->vr, 0.5 * N.area);
  EXPECT_EQ(gen->variant & MORV_SROU_VARFLAG_MIRROR, 0u);
  expect_fit(draw(gen, 1000000), normal_cdf, -kInf, kInf);

  morv_free(gen);
}

TEST_F(Srou, FailedReinitLeavesTheErrorSampler) {
  MORV_DISTR *d = make_distr(N);
  MORV_PAR *p = morv_srou_new(d);
  morv_set_use_distr_privatecopy(p, 0);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  const double p1[] = {1., 2.};
  morv_distr_cont_set_pdfparams(d, p1, 2); // mode and area are no longer known
  rec.clear();
  EXPECT_EQ(morv_reinit(gen), MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "area below PDF"));
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
  // Must fail, or a sampler running on the constants of a failed set-up could come back.
  EXPECT_EQ(morv_srou_chg_verify(gen, 1), MORV_FAILURE);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Srou, CloneContinuesWithItsSourcesNumbers) {
  MORV_GEN *gen = morv_init(srou_par(normal, N, kR2, urng));
  ASSERT_NE(gen, nullptr);
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  EXPECT_STRNE(morv_get_genid(clone), morv_get_genid(gen));
  MORV_URNG *u1 = morvtest::mt_urng(3), *u2 = morvtest::mt_urng(3);
  morv_chg_urng(gen, u1);
  morv_chg_urng(clone, u2);
  const std::vector<double> a = draw(gen, 10000);
  morv_free(gen);
  EXPECT_EQ(draw(clone, 10000), a);
  morv_free(clone);
  morv_urng_free(u1);
  morv_urng_free(u2);
}

TEST_F(Srou, InformationText) {
  // With the CDF unknown the rectangle measures 2 A for an area A below the density, over a region
  // of A / 2, hence 4. Knowing the CDF halves the width and gives 2; the mirror variant lies
  // between them at 2.829, about 2 sqrt(2).
  struct Row {
    Config config;
    std::vector<const char *> lines;
  } rows[] = {
      {kPlain,
       {"method: SROU (Simple Ratio-Of-Uniforms)\n   r = 1  \n\n", "   F(mode)   = [unknown]\n",
        "   bounding rectangle = (", "   rejection constant = 4\n", "     r = 1  [default]\n",
        "   cdfatmode = [not set]\n",
        "[ Hint: You can set \"cdfatmode\" to reduce the rejection constant. ]\n"}},
      {kCdfSqueeze,
       {"   use CDF at mode\n   use squeeze\n\n", "   F(mode)   = 0.5\n",
        "   rejection constant = 2\n", "   cdfatmode = 0.5\n   usesqueeze\n"}},
      {kMirror,
       {"   use mirror principle\n\n", "   rejection constant = 2.829\n", "   usemirror\n"}},
      {kR2,
       {"   r = 2  [generalized version]\n", "   enveloping rectangle = (",
        "   rejection constant = ", "  [approx.]\n", "     r = 2  \n"}},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(kConfigNames[r.config]);
    MORV_PAR *p = srou_par(normal, N, r.config, urng);
    morv_srou_set_verify(p, 1);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    const std::string text = morv_gen_info(gen, 1);
    EXPECT_EQ(text.rfind("generator ID: SROU.", 0), 0u) << text;
    EXPECT_NE(text.find("   area(PDF) = 2.50663\n"), std::string::npos) << text;
    EXPECT_NE(text.find("   verify = on\n"), std::string::npos) << text;
    for (const char *line : r.lines)
      EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    if (r.config == kR2) {
      // trials per variate (counted): above 1, and about 4.7 for the normal with r = 2
      const std::string rc = "   rejection constant = ";
      // std::stod reads the number and stops at the text behind it; the bounds are loose because a
      // counted value scatters.
      const double value = std::stod(text.substr(text.find(rc) + rc.size()));
      EXPECT_GT(value, 1.);
      EXPECT_LT(value, 6.);
    }
    morv_free(gen);
  }
}

} // namespace
