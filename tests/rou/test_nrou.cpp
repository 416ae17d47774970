// NROU: goodness of fit with the rectangle computed and given (r = 1 on every
// law, r = 0.5 on the normal, r = 2 on gamma(3)), the rectangle of the normal,
// verify mode, uniforms of 0, bad input, reinitialisation, clone and
// information text.
#include <cmath>
#include <string>
#include <vector>

#include "methods/nrou_int.h"
#include "rou/rou_test.h"

namespace {

using namespace routest;

// Tests the NROU sampler in two ways: by drawing from it and comparing with exact distribution
// functions, and by reading the rectangle, flags and reports it leaves behind. A Case passes
// through nrou_par into morv_init, and the generator then goes to a check shared with the SROU
// tests; the tests on the Nrou fixture build their own objects, mostly around one normal
// distribution. Reports pile up in rec, so tests clear it where an older one could be mistaken for
// the new one. A parameter object is freed by hand only when it never reaches morv_init.
struct Case {
  const char *law;
  double r;
  bool given; // the rectangle given by the test
};

// u(x) = (x - c) f(x)^(r/(r+1)) and v(x) = f(x)^(1/(r+1)) on a fine grid: an
// independent bounding rectangle, widened by 1%
struct Rect {
  double umin, umax, vmax;
};
// Scans the density on 200001 points. For exp(-x^2/2), r = 1 and c = 0, u(x) = x exp(-x^2/4) peaks
// at sqrt(2) with 0.8578 and v(0) = 1, so the result is about (-0.8663, 0.8663, 1.01).
Rect grid_rect(const Law &L, const MORV_DISTR *d, double r, double c) {
  const double lo = std::isfinite(L.left) ? L.left : c - 60.,
               hi = std::isfinite(L.right) ? L.right : c + 60.;
  // Starting from 0 keeps umin <= 0 <= umax, which holds for the true rectangle as well because
  // u(c) = 0.
  Rect R{0., 0., 0.};
  constexpr int n = 200000;
  for (int i = 0; i <= n; ++i) {
    const double x = lo + (hi - lo) * i / n;
    const double f = L.pdf(x, d);
    const double u = (x - c) * std::pow(f, r / (r + 1.)), v = std::pow(f, 1. / (r + 1.));
    R.umin = std::min(R.umin, u);
    R.umax = std::max(R.umax, u);
    R.vmax = std::max(R.vmax, v);
  }
  // The 1% covers extremes between grid points. The extra 1e-12 matters when the center is an end
  // of the domain: one bound is then 0 and scaling would not move it.
  return {R.umin * 1.01 - 1e-12, R.umax * 1.01 + 1e-12, R.vmax * 1.01};
}

MORV_PAR *nrou_par(const MORV_DISTR *d, const Case &c, MORV_URNG *urng) {
  const Law &L = law(c.law);
  MORV_PAR *p = morv_nrou_new(d);
  morv_set_urng(p, urng);
  if (c.r != 1.) morv_nrou_set_r(p, c.r);
  if (c.given) {
    // The rectangle is laid around the mode while no center is set on p, so it fits only as long
    // as NROU takes the mode as its center by default.
    const Rect R = grid_rect(L, d, c.r, L.mode);
    morv_nrou_set_u(p, R.umin, R.umax);
    morv_nrou_set_v(p, R.vmax);
  }
  return p;
}

std::vector<Case> gof_cases() {
  std::vector<Case> cases;
  for (const Law &L : laws())
    for (bool given : {false, true})
      cases.push_back({L.name, 1., given});
  for (bool given : {false, true}) {
    cases.push_back({"normal", 0.5, given});
    cases.push_back({"gamma3", 2., given});
  }
  return cases;
}

std::string case_name(const testing::TestParamInfo<Case> &info) {
  const Case &c = info.param;
  // gtest accepts only letters, digits and underscores here, hence r05. Any value other than 1 and
  // 0.5 is labelled r2, so a further r needs its own label.
  std::string r = c.r == 1. ? "r1" : c.r == 0.5 ? "r05" : "r2";
  return std::string(c.law) + "_" + r + (c.given ? "_given" : "_computed");
}

class NrouGof : public testing::TestWithParam<Case> {
protected:
  morvtest::ReportRecorder rec;
};

TEST_P(NrouGof, SampleFollowsTheExactDistributionAndVerifyIsSilent) {
  const Case &c = GetParam();
  const Law &L = law(c.law);
  MORV_DISTR *distr = make_distr(L);
  // The seed depends on the case but not on the run: gamma3 with mode 2, r = 2 and a computed
  // rectangle gives 20 + 6 + 0, so 11026. Fractions are cut off.
  MORV_URNG *urng =
      morvtest::mt_urng(11000 + static_cast<unsigned long>(L.mode * 10 + c.r * 3 + c.given));
  MORV_GEN *gen = morv_init(nrou_par(distr, c, urng));
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(error_reports(rec), 0);
  expect_exact_and_verify_silent(gen, L, rec, morv_nrou_chg_verify);
  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

INSTANTIATE_TEST_SUITE_P(Laws, NrouGof, testing::ValuesIn(gof_cases()), case_name);

class Nrou : public morvtest::WithReports {
protected:
  MORV_URNG *urng = morvtest::mt_urng(1618);
  const Law &N = law("normal");
  MORV_DISTR *normal = make_distr(N);
  void TearDown() override {
    morv_distr_free(normal);
    morv_urng_free(urng);
  }
};

double phi(double x, const MORV_DISTR *) { return std::exp(-x * x / 2.) / std::sqrt(2. * M_PI); }

TEST_F(Nrou, RectangleOfTheStandardNormal) {
  MORV_DISTR *d = tdrtest::make_distr(phi, tdrtest::normal_dpdf, -kInf, kInf, 0.);
  MORV_GEN *gen = morv_init(morv_nrou_new(d));
  ASSERT_NE(gen, nullptr);
  const morv_nrou_rect *G = NROU_GEN(gen);
  // u(x) = x sqrt(phi(x)) is extreme at -sqrt(2) and sqrt(2): sqrt(2) phi(sqrt(2))^(1/2)
  const double u_ext = std::sqrt(2.) * std::sqrt(phi(std::sqrt(2.), nullptr));
  EXPECT_NEAR(u_ext, 0.5418, 1e-4);
  // The expected values fit a margin of 0.00005 times the width on both sides: here the width is 2
  // u_ext, which makes 1e-4 u_ext.
  EXPECT_NEAR(G->umin, -u_ext * (1. + 1e-4), 1e-7);
  EXPECT_NEAR(G->umax, u_ext * (1. + 1e-4), 1e-7);
  EXPECT_NEAR(G->vmax, 1.0001 * std::sqrt(phi(0., nullptr)), 1e-12);
  EXPECT_NEAR(G->vmax, 0.63166, 1e-4);
  EXPECT_EQ(G->center, 0.);
  morv_free(gen);
  morv_distr_free(d);

  // mode at the end of the domain, center there: umin = u(c) = 0
  const Law &E = law("expo");
  MORV_DISTR *e = make_distr(E);
  gen = morv_init(morv_nrou_new(e));
  ASSERT_NE(gen, nullptr);
  // The width is now umax alone, so the margin is half as large relative to umax as for the
  // normal.
  EXPECT_NEAR(NROU_GEN(gen)->umin, -0.00005 * NROU_GEN(gen)->umax, 1e-8);
  morv_free(gen);
  morv_distr_free(e);
}

TEST_F(Nrou, UniformZeroIsNeverDividedBy) {
  // With u = (x - c) f^(r/(r+1)) and v = f^(1/(r+1)), a point is turned back into x = u / v^r + c,
  // so v = 0 would yield an infinite value or NaN for either r.
  for (double r : {1., 2.}) {
    ZeroUrng zero{morvtest::mt_urng(88)};
    MORV_URNG *u = morv_urng_new(ZeroUrng::sample, &zero);
    MORV_GEN *gen = morv_init(nrou_par(normal, {"normal", r, false}, u));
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

TEST_F(Nrou, VerifyReportsATooSmallRectangle) {
  struct Row {
    // The exact bounds for exp(-x^2/2) are -0.8578 and 0.8578 for u and 1 for v. Each row cuts off
    // one side, first v, then umin, then umax, and leaves the other two just wide enough.
    double umin, umax, vmax;
  } rows[] = {{-0.86, 0.86, 0.8}, {-0.5, 0.86, 1.001}, {-0.86, 0.5, 1.001}};
  for (const Row &r : rows) {
    rec.clear();
    MORV_PAR *p = morv_nrou_new(normal);
    morv_set_urng(p, urng);
    morv_nrou_set_u(p, r.umin, r.umax);
    morv_nrou_set_v(p, r.vmax);
    morv_nrou_set_verify(p, 1);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    draw(gen, 20000);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "PDF(x) > hat(x)"));
    morv_free(gen);
  }
}

// The area below this density on (0, 1) is finite, but v(0) = f(0)^(1/2) is infinite, so no vmax
// can enclose it.
double sqrt_pole_pdf(double x, const MORV_DISTR *) { return x <= 0. ? kInf : 1. / std::sqrt(x); }

TEST_F(Nrou, BadInput) {
  EXPECT_EQ(morv_nrou_new(nullptr), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  MORV_DISTR *discr = morv_distr_discr_new();
  EXPECT_EQ(morv_nrou_new(discr), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  morv_distr_free(discr);
  MORV_DISTR *empty = morv_distr_cont_new();
  EXPECT_EQ(morv_nrou_new(empty), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "PDF"));
  morv_distr_free(empty);

  MORV_PAR *p = morv_nrou_new(normal);
  // The rows share one p. A width of 1e-15 is a real difference in double and must still be
  // refused as empty; NAN must be refused although NAN <= 0 is false.
  struct Row {
    const char *reason;
    std::function<int()> call;
  } rows[] = {
      {"umax <= umin", [&] { return morv_nrou_set_u(p, 1., 1.); }},
      {"umax <= umin", [&] { return morv_nrou_set_u(p, 1., 1. + 1e-15); }},
      {"umax <= umin", [&] { return morv_nrou_set_u(p, 2., 1.); }},
      {"vmax <= 0", [&] { return morv_nrou_set_v(p, 0.); }},
      {"r<=0", [&] { return morv_nrou_set_r(p, 0.); }},
      {"r<=0", [&] { return morv_nrou_set_r(p, NAN); }},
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
  EXPECT_EQ(NROU_PAR(p)->r, 1.);
  EXPECT_EQ(morv_nrou_set_center(p, 0.5), MORV_OK);
  EXPECT_EQ(morv_nrou_set_r(p, 3.), MORV_OK);
  EXPECT_EQ(p->set, NROU_FLAG_CENTER | NROU_FLAG_R);
  morv_par_free(p);
  rec.clear();
  EXPECT_EQ(morv_nrou_set_v(nullptr, 1.), MORV_ERR_NULL_POINTER);
  MORV_PAR *ssr = morv_ssr_new(normal);
  EXPECT_EQ(morv_nrou_set_center(ssr, 1.), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(rec.size(), 2u);
  morv_par_free(ssr);

  // a pole at the mode: no rectangle, no generator
  rec.clear();
  MORV_DISTR *pole = tdrtest::make_distr(sqrt_pole_pdf, tdrtest::normal_dpdf, 0., 1., 0.);
  // The test keeps no pointer to the parameter object, so releasing it falls to morv_init on
  // failure too.
  EXPECT_EQ(morv_init(morv_nrou_new(pole)), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GENERIC, "vmax not finite"));
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "Cannot compute bounding rectangle"));
  morv_distr_free(pole);
}

TEST_F(Nrou, ReinitRecomputesTheRectangle) {
  MORV_DISTR *d = make_distr(N);
  const double p0[] = {0., 1.};
  morv_distr_cont_set_pdfparams(d, p0, 2);
  morv_distr_cont_set_mode(d, 0.);
  MORV_PAR *p = morv_nrou_new(d);
  morv_set_urng(p, urng);
  // Without a private copy the generator reads d itself. That is how the changes below reach
  // morv_reinit, and why d must outlive gen.
  morv_set_use_distr_privatecopy(p, 0);
  morv_nrou_set_u(p, -2., 2.); // given, and loose
  morv_nrou_set_v(p, 2.);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(NROU_GEN(gen)->umax, 2.);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 50000), normal_cdf), 1e-4);

  const double p1[] = {2., 3.};
  morv_distr_cont_set_pdfparams(d, p1, 2);
  morv_distr_cont_set_mode(d, 2.);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  const morv_nrou_rect *G = NROU_GEN(gen);
  EXPECT_EQ(G->center, 2.);
  // The reinit drops the given rectangle. Kept, its bound of 2 would be too narrow for the new
  // law, whose u reaches 2.573.
  EXPECT_EQ(gen->set & (NROU_FLAG_U | NROU_FLAG_V), 0u);
  // u(x) = (x - 2) exp(-(x-2)^2/36) is extreme at 2 +- 3 sqrt(2)
  EXPECT_NEAR(G->umax, 3. * std::sqrt(2.) * std::exp(-0.5) * (1. + 1e-4), 1e-6);
  EXPECT_NEAR(G->vmax, 1.0001, 1e-12);
  expect_fit(
      draw(gen, 1000000), [](double x) { return tdrtest::Phi((x - 2.) / 3.); }, -kInf, kInf);

  // a law whose mode cannot be found: the reinit fails, the error sampler stays
  morv_distr_cont_set_pdfparams(d, p0, 2);
  morv_distr_cont_set_domain(d, 100., 101.); // the density underflows to 0 there
  EXPECT_NE(morv_reinit(gen), MORV_OK);
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  // Changing verify mode selects a sampling routine, so it has to fail here or the error sampler
  // would be replaced.
  EXPECT_EQ(morv_nrou_chg_verify(gen, 1), MORV_FAILURE);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Nrou, CloneContinuesWithItsSourcesNumbers) {
  MORV_GEN *gen = morv_init(nrou_par(normal, {"normal", 0.5, false}, urng));
  ASSERT_NE(gen, nullptr);
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  EXPECT_STRNE(morv_get_genid(clone), morv_get_genid(gen));
  // Two generators with equal seeds: a shared one would give the clone the numbers that follow
  // those already used by gen.
  MORV_URNG *u1 = morvtest::mt_urng(5), *u2 = morvtest::mt_urng(5);
  morv_chg_urng(gen, u1);
  morv_chg_urng(clone, u2);
  const std::vector<double> a = draw(gen, 10000);
  morv_free(gen);
  EXPECT_EQ(draw(clone, 10000), a);
  morv_free(clone);
  morv_urng_free(u1);
  morv_urng_free(u2);
}

TEST_F(Nrou, InformationText) {
  MORV_DISTR *d = tdrtest::make_distr(phi, tdrtest::normal_dpdf, -kInf, kInf, 0.);
  morv_distr_cont_set_pdfarea(d, 1.);
  MORV_PAR *p = morv_nrou_new(d);
  morv_set_urng(p, urng);
  morv_nrou_set_verify(p, 1);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  // The constant is the rectangle over the region inside it: 2 * 0.5418 * 0.6317 = 0.6845 over
  // area / (r + 1) = 0.5 gives 1.369, and the expected line holds its first digits.
  std::string text = morv_gen_info(gen, 1);
  for (const char *line :
       {"generator ID: NROU.", "   functions = PDF\n", "   center    = 0  [= mode]\n",
        "method: NROU (Naive Ratio-Of-Uniforms)\n   r = 1\n\n", "   bounding rectangle = (",
        "   rejection constant = 1.36", "   r = 1  [default]\n", "   center = 0  [default]\n",
        "  [numeric.]\n", "   verify = on\n",
        "[ Hint: You can set \"v\" to avoid numerical estimate. ]\n",
        "[ Hint: You can set \"u\" to avoid slow (and inexact) numerical estimates. ]\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
  morv_free(gen);

  // without the area: the constant from counted uniforms; r = 2 with the region's area area/3
  MORV_DISTR *e = tdrtest::make_distr(phi, tdrtest::normal_dpdf, -kInf, kInf);
  p = morv_nrou_new(e);
  morv_set_urng(p, urng);
  morv_nrou_set_r(p, 2.);
  gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  text = morv_gen_info(gen, 1);
  const std::string rc = "   rejection constant = ";
  ASSERT_NE(text.find(rc), std::string::npos) << text;
  EXPECT_NE(text.find(" [approx.]\n"), std::string::npos) << text;
  const double counted = std::stod(text.substr(text.find(rc) + rc.size()));
  const morv_nrou_rect *G = NROU_GEN(gen);
  // With the center at 0 this is 3 * 0.805 * 0.736, about 1.78. The counted value scatters, hence
  // the wide tolerance.
  EXPECT_NEAR(counted, 3. * (G->umax - G->umin) * G->vmax, 0.1);
  EXPECT_NE(
      text.find("\n[ Hint: You may provide the \"mode\" or at least\n\tthe \"center\" (a point "
                "near the mode). ]\n"),
      std::string::npos)
      << text;
  morv_free(gen);
  morv_distr_free(d);
  morv_distr_free(e);
}

// Points in this rectangle have x = u / v >= 100 / 0.001 = 1e5, where exp(-x^2/2) is 0 in double,
// so sampling can end only through its limit on trials.
TEST_F(Nrou, DrawWithoutProgressSwitchesTheGeneratorOff) {
  // a rectangle far from the density: no trial is ever accepted
  MORV_PAR *p = morv_nrou_new(normal);
  morv_set_urng(p, urng);
  morv_nrou_set_u(p, 100., 101.);
  morv_nrou_set_v(p, 1e-3);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  rec.clear();
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_SAMPLING, "too many trials: hat or density wrong"));
  rec.clear();
  EXPECT_EQ(morv_sample_cont(gen), kInf); // at once, with a report
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "generator switched off"));
  EXPECT_EQ(morv_nrou_chg_verify(gen, 1), MORV_FAILURE);
  // the reinit computes a rectangle that works
  EXPECT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 20000), normal_cdf), 1e-4);
  morv_free(gen);
}

} // namespace
