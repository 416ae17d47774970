// ITDR: goodness of fit against exact distribution functions (gamma(0.5),
// gamma(0.2), their mirror images on (-inf, 0], beta(0.5, 1), the gamma family
// through its log-density) with verify mode silent, given split point and
// exponents, verify reports, bad input, setters and getters, reinitialisation
// after a change of parameters, clone and information text.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "methods/itdr_int.h"
#include "rou/rou_test.h"
#include "utdr/same_numbers_test.h"

namespace {

using namespace routest;

// x^(a-1) exp(-x) on (0, inf), the shape a from the parameters (default 0.5);
// infinite at the pole
double shape(const MORV_DISTR *d) { return tdrtest::par(d, 0, 0.5); }
double gamma_pdf(double x, const MORV_DISTR *d) {
  if (x < 0.) return 0.;
  return std::pow(x, shape(d) - 1.) * std::exp(-x);
}
// Product rule: f'(x) = f(x) ((a-1)/x - 1). For a = 0.5 at x = 1 this is exp(-1) * (-1.5), about
// -0.552. At x = 0 it is minus infinity, matching the infinite density there.
double gamma_dpdf(double x, const MORV_DISTR *d) {
  if (x < 0.) return 0.;
  const double a = shape(d);
  return std::pow(x, a - 1.) * std::exp(-x) * ((a - 1.) / x - 1.);
}
// the mirror image on (-inf, 0]
double mgamma_pdf(double x, const MORV_DISTR *d) { return gamma_pdf(-x, d); }
// The chain rule brings the minus sign: the mirrored density rises towards its pole at 0, so its
// derivative is positive for x < 0.
double mgamma_dpdf(double x, const MORV_DISTR *d) { return -gamma_dpdf(-x, d); }
// beta(0.5, 1) unnormalised: x^(-1/2) on (0, 1], CDF sqrt(x)
double beta051_pdf(double x, const MORV_DISTR *) {
  // At x = 0 the division gives infinity, the pole itself; the area over (0, 1] is 2, the value
  // entered in the table of cases.
  return (x < 0. || x > 1.) ? 0. : 1. / std::sqrt(x);
}
double beta051_dpdf(double x, const MORV_DISTR *) {
  return (x < 0. || x > 1.) ? 0. : -0.5 / (x * std::sqrt(x));
}

// regularised lower incomplete gamma function: erf(sqrt(x)) for a = 1/2 in
// closed form, else the series and continued fraction of the test support
double gamma_P(double a, double x) {
  if (x <= 0.) return 0.;
  if (a == 0.5) return std::erf(std::sqrt(x));
  // A gamma(a) variable doubled is chi-square with 2a degrees of freedom, so P(a, x) is one minus
  // its upper tail at 2x. For a = 0.2 and x = 1 the call is chi2_upper(2, 0.4).
  return 1. - morvtest::chi2_upper(2. * x, 2. * a);
}

// One law with what the tests compare against. The area belongs to the density as written, not to
// a normalised one: gamma(0.5) has sqrt(pi), about 1.772. The cdf is normalised and is a plain
// function pointer, so its lambdas can't capture and must repeat the shape as a literal.
struct Case {
  const char *name;
  MORV_CONT_FN *pdf, *dpdf;
  double shape; // of the gamma laws, 0 for beta
  double left, right, mode, area;
  double (*cdf)(double);
  bool family; // the library's gamma family (log-density and its derivative)
};

// Tests pick rows by position: 0 and 1 are the gamma laws of the Itdr fixture, 4 is the bounded
// beta law for the setters, and the suite runs over indices 0 to 5. Append new rows at the end and
// widen that range with them.
const std::vector<Case> &cases() {
  static const std::vector<Case> kCases = {
      {"gamma05", gamma_pdf, gamma_dpdf, 0.5, 0., kInf, 0., std::tgamma(0.5),
       [](double x) { return gamma_P(0.5, x); }, false},
      {"gamma02", gamma_pdf, gamma_dpdf, 0.2, 0., kInf, 0., std::tgamma(0.2),
       [](double x) { return gamma_P(0.2, x); }, false},
      {"mirror_gamma05", mgamma_pdf, mgamma_dpdf, 0.5, -kInf, 0., 0., std::tgamma(0.5),
       [](double x) { return 1. - gamma_P(0.5, -x); }, false},
      {"mirror_gamma02", mgamma_pdf, mgamma_dpdf, 0.2, -kInf, 0., 0., std::tgamma(0.2),
       [](double x) { return 1. - gamma_P(0.2, -x); }, false},
      {"beta05_1", beta051_pdf, beta051_dpdf, 0., 0., 1., 0., 2.,
       [](double x) { return x <= 0.   ? 0.
                             : x >= 1. ? 1.
                                       : std::sqrt(x); }, false},
      {"gamma05_family", nullptr, nullptr, 0.5, 0., kInf, 0., 1.,
       [](double x) { return gamma_P(0.5, x); }, true},
  };
  return kCases;
}

// The family row has no density pointers and is built by the library from its shape alone, so the
// mode and area in the table aren't set on it. The beta row has shape 0 and gets no parameters.
// The caller frees the result.
MORV_DISTR *make(const Case &c) {
  if (c.family) return morv_distr_gamma(&c.shape, 1);
  MORV_DISTR *d = tdrtest::make_distr(c.pdf, c.dpdf, c.left, c.right);
  // the parameters first: setting them clears mode and area
  if (c.shape > 0.) morv_distr_cont_set_pdfparams(d, &c.shape, 1);
  morv_distr_cont_set_mode(d, c.mode);
  morv_distr_cont_set_pdfarea(d, c.area);
  return d;
}

// A refused distribution makes p null; it is returned as it is, without setting a generator of
// uniforms, so callers can test the null result or pass it on to morv_init.
MORV_PAR *itdr_par(const MORV_DISTR *d, MORV_URNG *urng) {
  MORV_PAR *p = morv_itdr_new(d);
  if (p) morv_set_urng(p, urng);
  return p;
}

class ItdrGof : public testing::TestWithParam<int> {
protected:
  morvtest::ReportRecorder rec;
};

TEST_P(ItdrGof, SampleFollowsTheExactDistributionAndVerifyIsSilent) {
  const Case &c = cases()[GetParam()];
  MORV_DISTR *distr = make(c);
  // The seed depends on the row, so the laws don't share one stream of uniforms: row 2 uses 7300 +
  // 26 = 7326.
  MORV_URNG *urng = morvtest::mt_urng(7300 + 13 * GetParam());
  MORV_GEN *gen = morv_init(itdr_par(distr, urng));
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(error_reports(rec), 0);
  const morv_itdr_gen *G = ITDR_GEN(gen);
  // The sign tells on which side of the pole the domain lies: -1 for the mirrored laws, which
  // extend to the left of 0, and 1 for the others.
  EXPECT_EQ(G->sign, c.left == -kInf ? -1. : 1.);
  EXPECT_TRUE(G->cp > -1. && G->cp <= -0.1) << G->cp;
  // the hat covers the density; its pieces add up
  EXPECT_GE(morv_itdr_get_area(gen), c.area);
  // Hat area over density area is the expected number of trials per accepted point, so this bounds
  // the rejection constant below 2.
  EXPECT_LT(morv_itdr_get_area(gen), 2. * c.area);
  EXPECT_DOUBLE_EQ(G->area, G->area_p + G->area_c + G->area_t);
  // The split point is kept as a distance bx from the pole and turned back into a position with
  // the sign: for a pole at 0 and sign -1 it lies at -bx.
  EXPECT_DOUBLE_EQ(morv_itdr_get_xi(gen), G->pole + G->sign * G->bx);
  const Law L{c.name, c.pdf, c.dpdf, c.cdf, c.left, c.right, c.mode, c.area, 1.};
  expect_exact_and_verify_silent(gen, L, rec, morv_itdr_chg_verify);
  // the bulk routine gives what single calls give
  samenumbers::expect_same_numbers(gen, true);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

// The range is half open, so 0 to 6 yields the six rows 0 to 5.
INSTANTIATE_TEST_SUITE_P(Laws, ItdrGof, testing::Range(0, 6),
                         [](const testing::TestParamInfo<int> &info) {
                           return std::string(cases()[info.param].name);
                         });

// One stream of uniforms serves all generators of a test and is freed in TearDown, after the test
// body is done with them. The two references point into the static table and so stay valid.
class Itdr : public morvtest::WithReports {
protected:
  MORV_URNG *urng = morvtest::mt_urng(1732);
  const Case &G05 = cases()[0];
  const Case &G02 = cases()[1];
  void TearDown() override { morv_urng_free(urng); }
};

TEST_F(Itdr, GivenSplitPointAndExponentsSampleTheLaw) {
  // cp = ct = -1/2 take the closed forms of the inversion; other values the
  // general ones; xi away from the computed point
  struct Row {
    const Case *c;
    double xi, cp, ct;
  } rows[] = {
      {&G05, 1., -0.5, -0.5},
      {&G05, 0.2, -0.6, -0.3},
      {&G02, 0.5, -0.9, -0.5},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(std::string(r.c->name) + " xi " + std::to_string(r.xi));
    MORV_DISTR *d = make(*r.c);
    MORV_PAR *p = itdr_par(d, urng);
    ASSERT_EQ(morv_itdr_set_xi(p, r.xi), MORV_OK);
    ASSERT_EQ(morv_itdr_set_cp(p, r.cp), MORV_OK);
    ASSERT_EQ(morv_itdr_set_ct(p, r.ct), MORV_OK);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(morv_itdr_get_cp(gen), r.cp);
    // The rows expect 1, 2 * 0.2 = 0.4 and 2 * 0.5 = 1: the value given to the setter comes back
    // unchanged only when cp is not below -1/2.
    EXPECT_EQ(morv_itdr_get_ct(gen), r.ct);
    // a pole steeper than -1/2 doubles the centre
    EXPECT_DOUBLE_EQ(morv_itdr_get_xi(gen), r.cp < -0.5 ? 2. * r.xi : r.xi);
    EXPECT_GE(morv_itdr_get_area(gen), r.c->area);
    const Law L{r.c->name, r.c->pdf, r.c->dpdf, r.c->cdf, 0., kInf, 0., r.c->area, 1.};
    expect_exact_and_verify_silent(gen, L, rec, morv_itdr_chg_verify);
    morv_free(gen);
    morv_distr_free(d);
  }
}

// On a bounded domain the tail exponent may be -1 or below: the hat of -1 is
// 1/(-tangent), whose area is a logarithm.
TEST_F(Itdr, TailExponentsDownFromMinusOneOnABoundedDomain) {
  const double right = 0.6;
  // Distribution function of gamma(0.5) cut off at 0.6: erf(sqrt(x)) divided by its value at the
  // cut, about 0.727. The clamp gives 0 and 1 outside the domain. The literal 0.6 must agree with
  // right.
  const auto cdf = [](double x) {
    return std::erf(std::sqrt(std::clamp(x, 0., 0.6))) / std::erf(std::sqrt(0.6));
  };
  // A hat with exponent ct decays like x^(1/ct): as 1/x for -1 and as x^(-2/3) for -1.5. Neither
  // has a finite integral up to infinity, which is why the domain is cut first.
  for (double ct : {-1., -1.5}) {
    SCOPED_TRACE(ct);
    MORV_DISTR *d = make(G05);
    morv_distr_cont_set_domain(d, 0., right);
    morv_distr_cont_set_mode(d, 0.);
    // The cut removes mass, so the area set by make() no longer holds: sqrt(pi) * erf(sqrt(0.6))
    // is about 1.288 instead of 1.772.
    morv_distr_cont_set_pdfarea(d, std::sqrt(M_PI) * std::erf(std::sqrt(right)));
    MORV_PAR *p = itdr_par(d, urng);
    ASSERT_EQ(morv_itdr_set_ct(p, ct), MORV_OK);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(morv_itdr_get_ct(gen), ct);
    EXPECT_TRUE(std::isfinite(morv_itdr_get_area(gen)));
    EXPECT_GE(morv_itdr_get_area(gen), std::sqrt(M_PI) * std::erf(std::sqrt(right)));
    EXPECT_GT(ITDR_GEN(gen)->area_t, 0.);
    const Law L{"gamma05_bounded", G05.pdf, G05.dpdf, cdf, 0., right, 0., 1., 1.};
    expect_exact_and_verify_silent(gen, L, rec, morv_itdr_chg_verify);
    morv_free(gen);
    morv_distr_free(d);
  }
}

TEST_F(Itdr, ExponentsThatDoNotFitFailTheSetUp) {
  // near the pole of gamma(0.2) the inverse density is y^(-5/4): T_cp-concave
  // only for cp <= -0.8
  MORV_DISTR *d = make(G02);
  MORV_PAR *p = itdr_par(d, urng);
  // The value lies within the setter's range; the misfit shows up in the set-up. With cp = -0.2
  // the transformed inverse density is -(y^(-5/4))^(-0.2) = -y^(1/4), which is convex.
  morv_itdr_set_cp(p, -0.2);
  EXPECT_EQ(morv_init(p), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_NO_PROPERTY, "inverse pdf not T_cp concave"));
  // the tail of gamma(0.5) is T_ct-concave only for ct <= -1/(2 (1/2 + x)^2)
  // at the split point 1/2: -1/2
  rec.clear();
  MORV_DISTR *d5 = make(G05);
  p = itdr_par(d5, urng);
  // -0.1 is the closed end of the setter's range, but it is larger than the -1/2 that the tail
  // admits at the split point.
  morv_itdr_set_ct(p, -0.1);
  EXPECT_EQ(morv_init(p), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_NO_PROPERTY, "pdf not T_ct concave"));
  morv_distr_free(d);
  morv_distr_free(d5);
}

TEST_F(Itdr, VerifyReportsAHatBelowAndASqueezeAboveTheDensity) {
  // a generator built for one shape that draws from another without a reinit
  struct Row {
    double built, drawn;
    const char *reason;
  } rows[] = {{0.5, 0.2, "PDF(x) > hat(x)"}, {0.2, 0.5, "PDF(x) < squeeze(x)"}};
  // Near the pole the shapes differ strongly: at x = 0.01 the density is about 10 for shape 0.5
  // and about 40 for shape 0.2. Going from 0.5 to 0.2 lifts the density over the hat; the other
  // way it sinks below the squeeze.
  for (const Row &r : rows) {
    SCOPED_TRACE(r.reason);
    rec.clear();
    MORV_DISTR *d = make(G05);
    morv_distr_cont_set_pdfparams(d, &r.built, 1);
    morv_distr_cont_set_mode(d, 0.);
    MORV_PAR *p = itdr_par(d, urng);
    // The generator has to work on d itself; with a private copy the later change of the shape
    // would not reach its density.
    morv_set_use_distr_privatecopy(p, 0);
    morv_itdr_set_verify(p, 1);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    // No reinit follows, so the hat and squeeze keep the constants of the built shape while the
    // density is evaluated with the new one.
    morv_distr_cont_set_pdfparams(d, &r.drawn, 1);
    draw(gen, 20000);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, r.reason));
    morv_free(gen);
    morv_distr_free(d);
  }
}

/* ---- bad input, setters and getters ---------------------------------------------------- */

TEST_F(Itdr, BadDistributionsGiveNoGenerator) {
  EXPECT_EQ(morv_itdr_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  MORV_DISTR *discr = morv_distr_discr_new();
  EXPECT_EQ(morv_itdr_new(discr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  morv_distr_free(discr);
  struct Row {
    const char *name;
    MORV_CONT_FN *pdf, *dpdf;
    double left, right, mode; // NaN: not set
    int code;
    const char *reason;
  } rows[] = {
      {"no PDF", nullptr, nullptr, 0., kInf, 0., MORV_ERR_DISTR_INCOMPLETE, "PDF"},
      {"no dPDF", gamma_pdf, nullptr, 0., kInf, 0., MORV_ERR_DISTR_INCOMPLETE, "dPDF"},
      {"no mode", gamma_pdf, gamma_dpdf, 0., kInf, NAN, MORV_ERR_DISTR_INCOMPLETE, "mode (pole)"},
      {"mode inside", gamma_pdf, gamma_dpdf, 0., kInf, 0.5, MORV_ERR_DISTR_NO_PROPERTY,
       "pole not on boundary of domain"},
      {"pole inside a real line", gamma_pdf, gamma_dpdf, -kInf, kInf, 0.,
       MORV_ERR_DISTR_NO_PROPERTY, "pole not on boundary of domain"},
  };
  // Each row is refused already by morv_itdr_new, so there is no parameter object to free, just
  // the distribution.
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    rec.clear();
    MORV_DISTR *d = morv_distr_cont_new();
    if (r.pdf) morv_distr_cont_set_pdf(d, r.pdf);
    if (r.dpdf) morv_distr_cont_set_dpdf(d, r.dpdf);
    morv_distr_cont_set_domain(d, r.left, r.right);
    // NaN marks a mode to be left unset; it is tested with isnan because NaN compares unequal even
    // to itself.
    if (!std::isnan(r.mode)) morv_distr_cont_set_mode(d, r.mode);
    EXPECT_EQ(morv_itdr_new(d), nullptr);
    EXPECT_TRUE(rec.has(r.code, r.reason));
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(rec.last().objid, "ITDR");
    morv_distr_free(d);
  }
  // a density that rises at the left end of its domain: no side for the pole
  rec.clear();
  // This one passes morv_itdr_new, since the mode is on the boundary, and fails in morv_init: the
  // normal density increases from -1 to 0, whereas a pole at the left end needs a density falling
  // away from it.
  MORV_DISTR *d = tdrtest::make_distr(tdrtest::normal_pdf, tdrtest::normal_dpdf, -1., kInf, -1.);
  EXPECT_EQ(morv_init(itdr_par(d, urng)), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_NO_PROPERTY, "cannot compute sign of region"));
  morv_distr_free(d);
}

TEST_F(Itdr, SettersCheckTheirValues) {
  MORV_DISTR *d = make(G05);
  MORV_DISTR *bounded = make(cases()[4]);
  MORV_PAR *p = morv_itdr_new(d), *pb = morv_itdr_new(bounded);
  // The calls are wrapped in lambdas so that one loop can check them all. The split point must lie
  // strictly inside the domain: 0 is refused for the half line and 1 for (0, 1). ct = -1.5 is
  // refused here because the domain of p is unbounded.
  struct Row {
    const char *reason;
    std::function<int()> call;
  } rows[] = {
      {"xi out of domain", [&] { return morv_itdr_set_xi(p, 0.); }},
      {"xi out of domain", [&] { return morv_itdr_set_xi(pb, 1.); }},
      {"xi out of domain", [&] { return morv_itdr_set_xi(p, NAN); }},
      {"cp > -0.1 or <= -1", [&] { return morv_itdr_set_cp(p, -0.05); }},
      {"cp > -0.1 or <= -1", [&] { return morv_itdr_set_cp(p, -1.); }},
      {"ct > -0.1 or <= -1", [&] { return morv_itdr_set_ct(p, 0.); }},
      {"ct > -0.1 or <= -1", [&] { return morv_itdr_set_ct(p, -1.5); }},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.reason);
    rec.clear();
    EXPECT_EQ(r.call(), MORV_ERR_PAR_SET_FAILED);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(rec.last().reason, r.reason);
  }
  // Refused values leave no trace: no flag is set, and ct still holds kInf, its value before any
  // setter succeeds.
  EXPECT_EQ(p->set, 0u);
  EXPECT_EQ(ITDR_PAR(p)->ct, kInf);
  // ct <= -1 is allowed on a bounded domain
  EXPECT_EQ(morv_itdr_set_ct(pb, -1.5), MORV_OK);
  EXPECT_EQ(pb->set, ITDR_FLAG_CT);
  EXPECT_EQ(morv_itdr_set_cp(p, -0.5), MORV_OK);
  EXPECT_EQ(morv_itdr_set_xi(p, 2.), MORV_OK);
  EXPECT_EQ(p->set, ITDR_FLAG_CP | ITDR_FLAG_XI);
  // These two were not handed to morv_init, so the test frees them itself.
  morv_par_free(p);
  morv_par_free(pb);
  // null objects and objects of another method
  rec.clear();
  EXPECT_EQ(morv_itdr_set_verify(nullptr, 1), MORV_ERR_NULL_POINTER);
  MORV_DISTR *normal = make_distr(law("normal"));
  MORV_PAR *ssr = morv_ssr_new(normal);
  EXPECT_EQ(morv_itdr_set_cp(ssr, -0.5), MORV_ERR_PAR_INVALID);
  MORV_GEN *other = morv_init(ssr);
  EXPECT_EQ(morv_itdr_chg_verify(other, 1), MORV_ERR_GEN_INVALID);
  // The getters have no error code to return; they answer kInf, both for a generator of another
  // method and for null.
  for (double (*get)(const MORV_GEN *) :
       {morv_itdr_get_xi, morv_itdr_get_cp, morv_itdr_get_ct, morv_itdr_get_area}) {
    EXPECT_EQ(get(other), kInf);
    EXPECT_EQ(get(nullptr), kInf);
  }
  // One report for the null parameter object, one for the foreign one, one for the foreign
  // generator and 4 * 2 from the getters: 1 + 1 + 1 + 8 = 11.
  EXPECT_EQ(rec.size(), 11u);
  morv_free(other);
  morv_distr_free(normal);
  morv_distr_free(d);
  morv_distr_free(bounded);
}

/* ---- generators ---------------------------------------------------------------------------- */

TEST_F(Itdr, ReinitAfterAChangeOfParametersSamplesTheNewLawWithComputedSettings) {
  MORV_DISTR *d = make(G05);
  MORV_PAR *p = itdr_par(d, urng);
  // Without a private copy, changes made to d after the set-up are what morv_reinit sees.
  morv_set_use_distr_privatecopy(p, 0);
  morv_itdr_set_xi(p, 1.);
  morv_itdr_set_cp(p, -0.5);
  morv_itdr_set_ct(p, -0.5);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  morv_distr_cont_set_pdfparams(d, &G02.shape, 1);
  // Setting the parameters cleared the mode, and the method can't locate the pole without it.
  morv_distr_cont_set_mode(d, 0.);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  // the settings are computed anew for the new law
  EXPECT_EQ(gen->set, 0u);
  EXPECT_NE(morv_itdr_get_xi(gen), 1.);
  EXPECT_NE(morv_itdr_get_cp(gen), -0.5);
  EXPECT_NE(morv_itdr_get_ct(gen), -0.5);
  // The old cp = -0.5 would not fit the new law: gamma(0.2) needs cp <= -0.8 near its pole, so a
  // set-up that kept the given exponent would fail.
  EXPECT_LT(morv_itdr_get_cp(gen), -0.5);
  expect_fit(draw(gen, 1000000), G02.cdf, 0., kInf);
  EXPECT_EQ(error_reports(rec), 0);
  // a mode moved inside the domain: the reinit fails, the error sampler stays
  morv_distr_cont_set_mode(d, 1.);
  EXPECT_EQ(morv_reinit(gen), MORV_ERR_DISTR_NO_PROPERTY);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_NO_PROPERTY, "pole not on boundary of domain"));
  // After a failed reinit the generator still exists and must be freed, but it delivers kInf for
  // each draw and refuses a change of verify mode.
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_EQ(morv_itdr_chg_verify(gen, 1), MORV_FAILURE);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Itdr, CloneContinuesWithItsSourcesNumbers) {
  MORV_DISTR *d = make(G02);
  MORV_GEN *gen = morv_init(itdr_par(d, urng));
  ASSERT_NE(gen, nullptr);
  // Drawing first moves the generator away from its starting state, so the comparison begins in
  // the middle of a stream.
  draw(gen, 100);
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  // rfind with position 0 matches at the start of the string only, so this tests for the prefix.
  EXPECT_EQ(std::string(clone->genid).rfind("ITDR", 0), 0u);
  morv_free(clone);
  samenumbers::expect_same_numbers(gen, false);
  morv_distr_free(d);
}

// Both rows describe the same law, because the density without parameters falls back to shape 0.5.
// The first knows its area and has its settings computed; the second has no area, hence the
// approximate constant, and has its settings given, hence no mark behind them.
TEST_F(Itdr, InformationText) {
  MORV_DISTR *known = make(G05);
  MORV_DISTR *unknown = tdrtest::make_distr(gamma_pdf, gamma_dpdf, 0., kInf, 0.);
  struct Row {
    MORV_DISTR *d;
    bool set;
    std::vector<const char *> lines;
  } rows[] = {
      {known,
       false,
       {"   functions = PDF dPDF\n   domain    = (0, inf)\n   pole/mode = 0\n\n",
        "method: ITDR (Inverse Transformed Density Rejection -- 2 point method)\n\n",
        "performance characteristics:\n   area(hat) = ", "   rejection constant = 1.",
        "parameters:\n   cp = ", "   [computed]\n   ct = ", "   [computed]\n   xi = 0.5",
        "   [computed]\n\n"}},
      {unknown,
       true,
       {"  [approx. ]\n\n", "   cp = -0.5  \n   ct = -0.5  \n   xi = 1  \n   verify = on\n\n"}},
  };
  for (const Row &r : rows) {
    MORV_PAR *p = itdr_par(r.d, urng);
    if (r.set) {
      morv_itdr_set_xi(p, 1.);
      morv_itdr_set_cp(p, -0.5);
      morv_itdr_set_ct(p, -0.5);
      morv_itdr_set_verify(p, 1);
    }
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    // The text is copied into a string, so the later call with 0 can't alter what is being
    // searched.
    const std::string text = morv_gen_info(gen, 1);
    EXPECT_EQ(text.rfind("generator ID: ITDR", 0), 0u) << text;
    for (const char *line : r.lines)
      EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    const morv_itdr_gen *G = ITDR_GEN(gen);
    char head[200];
    // The line is rebuilt from the generator's own fields in the same %g format, so the comparison
    // is character by character and needs no tolerance.
    std::snprintf(head, sizeof head, "   area(hat) = %g  [ = %g + %g + %g ]\n", G->area, G->area_p,
                  G->area_c, G->area_t);
    EXPECT_NE(text.find(head), std::string::npos) << head << "\nin\n" << text;
    // With 0 as second argument the text leaves out the parameters section.
    EXPECT_EQ(std::string(morv_gen_info(gen, 0)).find("parameters:"), std::string::npos);
    morv_free(gen);
  }
  morv_distr_free(known);
  morv_distr_free(unknown);
}

} // namespace
