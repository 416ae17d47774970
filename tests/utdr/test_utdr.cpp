// UTDR: goodness of fit against exact distribution functions (normal,
// gamma(3), beta(2,5), the normal on [0.5, inf)) with verify mode silent, the
// hat's pieces, tails of negligible density, verify reports, the failed second
// try of a wrong mode or area, setters, bad input, reinitialisation after a
// change of parameters, clone and information text.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "methods/utdr_int.h"
#include "rou/rou_test.h"
#include "utdr/same_numbers_test.h"

namespace {

using namespace routest;
using tdrtest::Phi;
using tdrtest::Q;

constexpr const char *kHatFailed =
    "; Area below hat too large or zero!! possible reasons: PDF, mode or area below PDF wrong;  "
    "density not T-concave\n";

// the normal on [0.5, inf): its mode is the left end
double half_cdf(double x) { return x <= 0.5 ? 0. : (Q(0.5) - Q(x)) / Q(0.5); }

const std::vector<Law> &utdr_laws() {
  static const std::vector<Law> kLaws = {
      law("normal"),
      law("gamma3"),
      law("beta25"),
      {"normal_half", tdrtest::normal_pdf, tdrtest::normal_dpdf, half_cdf, 0.5, kInf, 0.5,
       std::sqrt(2. * M_PI) * Q(0.5), 1.},
  };
  return kLaws;
}

MORV_PAR *utdr_par(const MORV_DISTR *d, MORV_URNG *urng) {
  MORV_PAR *p = morv_utdr_new(d);
  morv_set_urng(p, urng);
  return p;
}

class UtdrGof : public testing::TestWithParam<int> {
protected:
  morvtest::ReportRecorder rec;
};

TEST_P(UtdrGof, SampleFollowsTheExactDistributionAndVerifyIsSilent) {
  const Law &L = utdr_laws()[GetParam()];
  MORV_DISTR *distr = make_distr(L);
  MORV_URNG *urng = morvtest::mt_urng(5100 + 31 * GetParam());
  MORV_GEN *gen = morv_init(utdr_par(distr, urng));
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(error_reports(rec), 0);
  // the hat covers the density, and by no more than the first try allows
  const morv_utdr_gen *G = UTDR_GEN(gen);
  EXPECT_GE(G->vol_total, L.area);
  EXPECT_LE(G->vol_total, 4. * L.area);
  expect_exact_and_verify_silent(gen, L, rec, morv_utdr_chg_verify);
  // the bulk routine gives what single calls give
  samenumbers::expect_same_numbers(gen, true);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

INSTANTIATE_TEST_SUITE_P(Laws, UtdrGof, testing::Range(0, 4),
                         [](const testing::TestParamInfo<int> &info) {
                           return std::string(utdr_laws()[info.param].name);
                         });

// F with one of its degrees of freedom 1e300 is, to double precision, its
// limit law: F(1e300, 6) is 6 / chi-square(6), F(4, 1e300) is chi-square(4) / 4.
double f_inf_6_cdf(double x) {
  const double t = 3. / x; // P(chi-square(6) >= 6/x)
  return x <= 0. ? 0. : std::exp(-t) * (1. + t + 0.5 * t * t);
}
double f_4_inf_cdf(double x) { return x <= 0. ? 0. : 1. - std::exp(-2. * x) * (1. + 2. * x); }

TEST(UtdrFamilies, FWithHugeDegreesOfFreedomSamplesItsLimitLaw) {
  morvtest::ReportRecorder rec;
  struct Case {
    double nu1, nu2;
    double (*cdf)(double);
  };
  for (const Case &c : {Case{1e300, 6., f_inf_6_cdf}, Case{4., 1e300, f_4_inf_cdf}}) {
    SCOPED_TRACE(testing::Message() << "F(" << c.nu1 << ", " << c.nu2 << ")");
    const double params[] = {c.nu1, c.nu2};
    MORV_DISTR *d = morv_distr_F(params, 2);
    MORV_URNG *urng = morvtest::mt_urng(6310);
    MORV_GEN *gen = morv_init(utdr_par(d, urng));
    ASSERT_NE(gen, nullptr);
    expect_fit(draw(gen, 1000000), c.cdf, 0., kInf);
    EXPECT_EQ(error_reports(rec), 0);
    morv_free(gen);
    morv_distr_free(d);
    morv_urng_free(urng);
  }
}

class Utdr : public morvtest::WithReports {
protected:
  MORV_URNG *urng = morvtest::mt_urng(1414);
  const Law &N = law("normal");
  MORV_DISTR *normal = make_distr(N);
  void TearDown() override {
    morv_distr_free(normal);
    morv_urng_free(urng);
  }
};

TEST_F(Utdr, HatPiecesOfTheNormal) {
  MORV_GEN *gen = morv_init(utdr_par(normal, urng));
  ASSERT_NE(gen, nullptr);
  const morv_utdr_gen *G = UTDR_GEN(gen);
  // design points at 0.664 area / f(mode) = 0.664 sqrt(2 pi) from the mode
  const double d0 = 0.664 * std::sqrt(2. * M_PI);
  EXPECT_DOUBLE_EQ(G->design_l, -d0);
  EXPECT_DOUBLE_EQ(G->design_r, d0);
  // the tangents of -1/sqrt(f) = -exp(x^2/4) there: slopes -+ (d0/2) exp(d0^2/4)
  const double slope = d0 / 2. * std::exp(d0 * d0 / 4.);
  EXPECT_NEAR(G->slope_l, slope, 1e-3 * slope);
  EXPECT_NEAR(G->slope_r, -slope, 1e-3 * slope);
  EXPECT_LT(G->center_l, 0.);
  EXPECT_GT(G->center_r, 0.);
  // the two tails have equal areas by symmetry
  EXPECT_NEAR(G->vol_l, G->vol_total - G->vol_lc, 1e-6);
  EXPECT_GT(G->vol_total, N.area);
  morv_free(gen);

  // on [0.5, inf) there is no left tail: the constant starts at the domain
  const Law &H = utdr_laws()[3];
  MORV_DISTR *half = make_distr(H);
  gen = morv_init(utdr_par(half, urng));
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(UTDR_GEN(gen)->center_l, 0.5);
  EXPECT_EQ(UTDR_GEN(gen)->vol_l, 0.);
  EXPECT_EQ(UTDR_GEN(gen)->slope_l, 0.);
  morv_free(gen);
  morv_distr_free(half);
}

double box_pdf(double x, const MORV_DISTR *) { return std::fabs(x) <= 1. ? 1. : 0.; }

TEST_F(Utdr, ATailOfNegligibleDensityIsDropped) {
  // uniform on [-1, 1] given on the whole line: the design points at 1.328
  // have density 0, so the hat is the constant 1 between them
  MORV_DISTR *box = tdrtest::make_distr(box_pdf, nullptr, -kInf, kInf, 0.);
  morv_distr_cont_set_pdfarea(box, 2.);
  MORV_GEN *gen = morv_init(utdr_par(box, urng));
  ASSERT_NE(gen, nullptr);
  const morv_utdr_gen *G = UTDR_GEN(gen);
  EXPECT_EQ(G->slope_l, 0.);
  EXPECT_EQ(G->slope_r, 0.);
  EXPECT_EQ(G->vol_l, 0.);
  EXPECT_DOUBLE_EQ(G->center_l, -1.328);
  EXPECT_DOUBLE_EQ(G->center_r, 1.328);
  EXPECT_DOUBLE_EQ(G->vol_total, 2. * 1.328);
  const std::vector<double> x = draw(gen, 200000);
  EXPECT_GT(morvtest::ks_pvalue(x, [](double v) { return std::clamp((v + 1.) / 2., 0., 1.); }),
            1e-4);
  morv_free(gen);
  morv_distr_free(box);
}

TEST_F(Utdr, AModeFarFromZeroCutsTheStepOfTheSlope) {
  // at 1e7 the relative steps of the slope exceed a hundredth of the distance
  // to the design points: both sides warn and take that hundredth
  MORV_DISTR *d = make_distr(N);
  const double p[] = {1e7, 1.};
  morv_distr_cont_set_pdfparams(d, p, 2);
  morv_distr_cont_set_mode(d, 1e7);
  morv_distr_cont_set_pdfarea(d, N.area);
  MORV_GEN *gen = morv_init(utdr_par(d, urng));
  ASSERT_NE(gen, nullptr);
  const char *reason =
      "Delta larger than c/100!!, perhaps you can use a mode closer to 0 to remove this problem?";
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, reason));
  EXPECT_TRUE(rec.has(MORV_ERR_ROUNDOFF, reason));
  EXPECT_GE(UTDR_GEN(gen)->vol_total, N.area);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 200000), [](double x) { return Phi(x - 1e7); }), 1e-4);
  morv_free(gen);
  morv_distr_free(d);
}

std::string read_file(FILE *f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f))
    s += buf;
  return s;
}

TEST_F(Utdr, VerifyReportsAHatBelowAndASqueezeAboveTheDensity) {
  // the density at the mode set too small puts the centre below the density;
  // set too large, the chords of the squeeze rise above it
  struct Row {
    double fmode;
    const char *reason;
  } rows[] = {{0.5, "PDF(x) > hat(x)"}, {2., "PDF(x) < squeeze(x)"}};
  FILE *log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  FILE *previous = morv_set_stream(log);
  for (const Row &r : rows) {
    SCOPED_TRACE(r.reason);
    rec.clear();
    MORV_PAR *p = utdr_par(normal, urng);
    morv_utdr_set_pdfatmode(p, r.fmode);
    morv_utdr_set_verify(p, 1);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    draw(gen, 20000);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, r.reason));
    morv_free(gen);
  }
  morv_set_stream(previous ? previous : stderr);
  const std::string text = read_file(log);
  std::fclose(log);
  EXPECT_NE(text.find("x "), std::string::npos);
  EXPECT_NE(text.find(" PDF(x) "), std::string::npos);
  EXPECT_NE(text.find(" squeeze(x) "), std::string::npos) << text.substr(0, 400);
}

/* ---- a wrong mode or area: the second try fails ---------------------------------------- */

double rising_pdf(double x, const MORV_DISTR *) { return (x < 0. || x > 1.) ? 0. : 2. * x; }
double falling_pdf(double x, const MORV_DISTR *) { return (x < 0. || x > 1.) ? 0. : 2. * (1. - x); }

TEST_F(Utdr, AHatThatFailsBothTriesGivesNoGenerator) {
  // monotone densities on [0, 1] whose mode is claimed inside: the constant
  // f(mode) over the domain has a fifth of the area; the exponential with a
  // tenth of its area: the left design point lies where the density falls,
  // so the tangent there has the wrong sign in both tries
  struct Row {
    const char *name;
    MORV_CONT_FN *pdf;
    double left, right, mode, area;
  } rows[] = {
      {"rising, mode 0.1", rising_pdf, 0., 1., 0.1, 1.},
      {"falling, mode 0.9", falling_pdf, 0., 1., 0.9, 1.},
      {"exponential, area 0.1", tdrtest::expo_pdf, 0., kInf, 2., 0.1},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    rec.clear();
    MORV_DISTR *d = tdrtest::make_distr(r.pdf, nullptr, r.left, r.right, r.mode);
    morv_distr_cont_set_pdfarea(d, r.area);
    EXPECT_EQ(morv_init(utdr_par(d, urng)), nullptr);
    ASSERT_GE(rec.size(), 1u);
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(rec.last().code, MORV_ERR_GEN_DATA);
    EXPECT_EQ(rec.last().reason, kHatFailed);
    morv_distr_free(d);
  }
}

TEST_F(Utdr, AReinitWithAWrongModeFailsAndSwitchesToTheErrorSampler) {
  MORV_DISTR *d = tdrtest::make_distr(rising_pdf, nullptr, 0., 1., 1.);
  morv_distr_cont_set_pdfarea(d, 1.);
  MORV_PAR *p = utdr_par(d, urng);
  morv_set_use_distr_privatecopy(p, 0);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), [](double x) { return x * x; }), 1e-4);
  morv_distr_cont_set_mode(d, 0.1);
  rec.clear();
  EXPECT_EQ(morv_reinit(gen), MORV_ERR_GEN_DATA);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, kHatFailed));
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_EQ(morv_utdr_chg_verify(gen, 1), MORV_FAILURE);
  // the right mode again: the generator works again
  morv_distr_cont_set_mode(d, 1.);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), [](double x) { return x * x; }), 1e-4);
  morv_free(gen);
  morv_distr_free(d);
}

/* ---- bad input and settings ------------------------------------------------------------- */

TEST_F(Utdr, SettersCheckTheirValues) {
  MORV_PAR *p = morv_utdr_new(normal);
  struct Row {
    const char *reason;
    std::function<int()> call;
  } rows[] = {
      {"PDF(mode)", [&] { return morv_utdr_set_pdfatmode(p, 0.); }},
      {"PDF(mode)", [&] { return morv_utdr_set_pdfatmode(p, NAN); }},
      {"cp-factor <= 0", [&] { return morv_utdr_set_cpfactor(p, -1.); }},
      {"delta <= 0", [&] { return morv_utdr_set_deltafactor(p, 0.); }},
      {"delta must be small", [&] { return morv_utdr_set_deltafactor(p, 0.5); }},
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
  EXPECT_EQ(UTDR_PAR(p)->deltafactor, 0.00001);
  EXPECT_EQ(UTDR_PAR(p)->cpfactor, 0.664);
  // a large factor warns and is stored all the same
  rec.clear();
  EXPECT_EQ(morv_utdr_set_cpfactor(p, 3.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "cp-factor > 2 not recommended. skip"));
  EXPECT_EQ(UTDR_PAR(p)->cpfactor, 3.);
  EXPECT_EQ(morv_utdr_set_pdfatmode(p, 4.), MORV_OK);
  EXPECT_EQ(UTDR_PAR(p)->t_mode, -0.5);
  EXPECT_EQ(morv_utdr_set_deltafactor(p, 0.001), MORV_OK);
  EXPECT_EQ(p->set, UTDR_FLAG_CPFACTOR | UTDR_FLAG_DELTAFACTOR | UTDR_FLAG_PDFATMODE);
  morv_par_free(p);
  rec.clear();
  EXPECT_EQ(morv_utdr_set_verify(nullptr, 1), MORV_ERR_NULL_POINTER);
  MORV_PAR *ssr = morv_ssr_new(normal);
  EXPECT_EQ(morv_utdr_set_cpfactor(ssr, 1.), MORV_ERR_PAR_INVALID);
  MORV_GEN *other = morv_init(ssr);
  EXPECT_EQ(morv_utdr_chg_verify(other, 1), MORV_ERR_GEN_INVALID);
  EXPECT_EQ(morv_utdr_chg_pdfatmode(nullptr, 1.), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.size(), 4u);
  morv_free(other);
}

double zero_at_mode_pdf(double x, const MORV_DISTR *) {
  return x == 0. ? 0. : std::exp(-x * x / 2.);
}

TEST_F(Utdr, BadDistributionsGiveNoGenerator) {
  EXPECT_EQ(morv_utdr_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  MORV_DISTR *empty = morv_distr_cont_new();
  EXPECT_EQ(morv_utdr_new(empty), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "PDF"));
  EXPECT_EQ(rec.last().objid, "UTDR");
  morv_distr_free(empty);
  MORV_DISTR *discr = morv_distr_discr_new();
  EXPECT_EQ(morv_utdr_new(discr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  morv_distr_free(discr);
  struct Row {
    MORV_CONT_FN *pdf;
    bool area;
    int code;
    const char *reason;
  } rows[] = {
      {zero_at_mode_pdf, true, MORV_ERR_GEN_DATA, "PDF(mode) <= 0."},
      {tdrtest::normal_pdf, false, MORV_ERR_DISTR_INCOMPLETE, "area below PDF"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.reason);
    rec.clear();
    MORV_DISTR *d = tdrtest::make_distr(r.pdf, nullptr, -kInf, kInf, 0.);
    if (r.area) morv_distr_cont_set_pdfarea(d, N.area);
    EXPECT_EQ(morv_init(morv_utdr_new(d)), nullptr);
    EXPECT_TRUE(rec.has(r.code, r.reason));
    EXPECT_EQ(rec.last().type, "error");
    morv_distr_free(d);
  }
  // a missing mode is searched with a warning
  rec.clear();
  MORV_DISTR *d = tdrtest::make_distr(tdrtest::normal_pdf, nullptr);
  morv_distr_cont_set_pdfarea(d, N.area);
  MORV_GEN *gen = morv_init(utdr_par(d, urng));
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "mode: try finding it (numerically)"));
  EXPECT_EQ(rec.last().objid, "UTDR");
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), normal_cdf), 1e-4);
  morv_free(gen);
  morv_distr_free(d);
}

/* ---- generators ---------------------------------------------------------------------------- */

TEST_F(Utdr, ReinitAfterAChangeOfParametersSamplesTheNewLaw) {
  MORV_DISTR *d = make_distr(N);
  const double p0[] = {0., 1.};
  morv_distr_cont_set_pdfparams(d, p0, 2);
  morv_distr_cont_set_mode(d, 0.);
  morv_distr_cont_set_pdfarea(d, N.area);
  MORV_PAR *p = utdr_par(d, urng);
  morv_set_use_distr_privatecopy(p, 0);
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  // a new law, with its mode and area set again
  const double p1[] = {3., 0.25};
  morv_distr_cont_set_pdfparams(d, p1, 2);
  morv_distr_cont_set_mode(d, 3.);
  morv_distr_cont_set_pdfarea(d, 0.25 * N.area);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  const auto cdf = [](double x) { return Phi((x - 3.) / 0.25); };
  expect_fit(draw(gen, 1000000), cdf, -kInf, kInf);
  EXPECT_EQ(error_reports(rec), 0);

  // the density at the mode given by a change call counts from the next reinit
  rec.clear();
  EXPECT_EQ(morv_utdr_chg_pdfatmode(gen, -1.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(rec.size(), 1u);
  EXPECT_EQ(morv_utdr_chg_pdfatmode(gen, 1.), MORV_OK);
  EXPECT_EQ(UTDR_GEN(gen)->t_mode, -1.);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_EQ(UTDR_GEN(gen)->pdfatmode, 1.);
  EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), cdf), 1e-4);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Utdr, CloneContinuesWithItsSourcesNumbers) {
  MORV_GEN *gen = morv_init(utdr_par(normal, urng));
  ASSERT_NE(gen, nullptr);
  draw(gen, 100);
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(std::string(clone->genid).rfind("UTDR", 0), 0u);
  morv_free(clone);
  samenumbers::expect_same_numbers(gen, false);
}

TEST_F(Utdr, InformationText) {
  struct Row {
    bool set;
    std::vector<const char *> lines;
    std::vector<const char *> absent;
  } rows[] = {
      {false,
       {"   functions = PDF\n   domain    = (-inf, inf)\n   mode      = 0   \n",
        "\nmethod: UTDR (Universal Transformed Density Rejection -- 3 point method)\n\n",
        "performance characteristics:\n   rejection constant = ",
        "  [approx]\n\nparameters:\n   deltafactor = 1e-05  [default]\n\n"},
       {"pdfatmode", "cpfactor", "verify"}},
      {true,
       {"   deltafactor = 0.001  \n   pdfatmode = 1\n   cpfactor = 1\n   verify = on\n\n"},
       {"[default]"}},
  };
  for (const Row &r : rows) {
    MORV_PAR *p = utdr_par(normal, urng);
    if (r.set) {
      morv_utdr_set_deltafactor(p, 0.001);
      morv_utdr_set_pdfatmode(p, 1.);
      morv_utdr_set_cpfactor(p, 1.);
      morv_utdr_set_verify(p, 1);
    }
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    const std::string text = morv_gen_info(gen, 1);
    EXPECT_EQ(text.rfind("generator ID: UTDR", 0), 0u) << text;
    for (const char *line : r.lines)
      EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    for (const char *word : r.absent)
      EXPECT_EQ(text.find(word), std::string::npos) << word << "\nin\n" << text;
    // the rejection constant counted: near area(hat)/area
    const size_t at = text.find("rejection constant = ");
    ASSERT_NE(at, std::string::npos);
    const double rc = std::stod(text.substr(at + 21));
    EXPECT_NEAR(rc, UTDR_GEN(gen)->vol_total / N.area, 0.1);
    EXPECT_EQ(std::string(morv_gen_info(gen, 0)).find("parameters:"), std::string::npos);
    morv_free(gen);
  }
}

} // namespace
