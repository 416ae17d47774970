// TABL: goodness of fit against exact distribution functions (intervals from
// the mode, slopes and given points; immediate acceptance and
// acceptance/rejection; each split mode; without the equal-area rule and
// DARS; truncated after set-up), verify and pedantic mode, set-up failures,
// setters, getters, clone, bulk sampling and the information text.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "methods/tabl_int.h"
#include "rou/rou_test.h"

namespace {

using namespace routest;
using tdrtest::Phi;

// the two-peaked mixture (N(-2, 1) + N(2, 1)) / 2, unnormalised: its local
// minimum lies at 0
double twopeak_pdf(double x, const MORV_DISTR *) {
  return std::exp(-(x + 2) * (x + 2) / 2) + std::exp(-(x - 2) * (x - 2) / 2);
}
double twopeak_cdf(double x) { return 0.5 * (Phi(x + 2) + Phi(x - 2)); }
// its modes +-m solve m = 2 tanh(2 m) (slightly inside +-2)
double twopeak_mode() {
  double m = 2.;
  for (int i = 0; i < 100; ++i)
    m = 2. * std::tanh(2. * m);
  return m;
}

// the laws of the table and how their intervals are given
struct Source {
  const char *name;
  MORV_CONT_FN *pdf;
  double (*cdf)(double);
  double left, right; // domain
  double area;        // below the (unnormalised) density
  std::vector<double> slopes;
  std::vector<double> points;
  double mode; // NaN: not given
};

const std::vector<Source> &sources() {
  const double nan = std::nan("");
  static const std::vector<Source> kSources = {
      {"normal_mode",
       tdrtest::normal_pdf,
       normal_cdf,
       -kInf,
       kInf,
       std::sqrt(2 * M_PI),
       {},
       {},
       0.},
      {"gamma3_slopes",
       tdrtest::gamma3_pdf,
       tdrtest::gamma3_cdf,
       0.,
       kInf,
       1.,
       {2., 0., 2., 60.},
       {},
       nan},
      {"expo_mode", tdrtest::expo_pdf, tdrtest::expo_cdf, 0., kInf, 1., {}, {}, 0.},
      {"beta25_points",
       tdrtest::beta25_pdf,
       tdrtest::beta25_cdf,
       0.,
       1.,
       1.,
       {},
       {0.05, 0.2, 0.4, 0.7},
       nan},
      {"twopeak_slopes",
       twopeak_pdf,
       twopeak_cdf,
       -kInf,
       kInf,
       2. * std::sqrt(2 * M_PI),
       {-twopeak_mode(), -12., -twopeak_mode(), 0., twopeak_mode(), 0., twopeak_mode(), 12.},
       {},
       nan},
  };
  return kSources;
}

enum Config { kIA, kRH, kSplitPoint, kSplitArc, kPlain };
const char *config_name(Config c) {
  static const char *names[] = {"ia", "rh", "split_point", "split_arc", "no_ear_no_dars"};
  return names[c];
}

struct Case {
  int source;
  Config config;
};

std::vector<Case> gof_cases() {
  std::vector<Case> cases;
  for (int s = 0; s < static_cast<int>(sources().size()); ++s)
    for (Config c : {kIA, kRH, kSplitPoint, kSplitArc, kPlain})
      cases.push_back({s, c});
  return cases;
}

std::string case_name(const testing::TestParamInfo<Case> &info) {
  return std::string(sources()[info.param.source].name) + "_" + config_name(info.param.config);
}

MORV_DISTR *make_distr(const Source &s) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, s.pdf);
  if (s.left > -kInf || s.right < kInf) morv_distr_cont_set_domain(d, s.left, s.right);
  if (!std::isnan(s.mode)) morv_distr_cont_set_mode(d, s.mode);
  morv_distr_cont_set_pdfarea(d, s.area);
  return d;
}

MORV_PAR *make_par(const MORV_DISTR *d, const Source &s) {
  MORV_PAR *par = morv_tabl_new(d);
  if (!s.slopes.empty())
    morv_tabl_set_slopes(par, s.slopes.data(), static_cast<int>(s.slopes.size() / 2));
  if (!s.points.empty())
    morv_tabl_set_cpoints(par, static_cast<int>(s.points.size()), s.points.data());
  return par;
}

void configure(MORV_PAR *par, Config c) {
  if (c != kIA) morv_tabl_set_variant_ia(par, 0);
  if (c == kSplitPoint) morv_tabl_set_variant_splitmode(par, 1);
  if (c == kSplitArc) morv_tabl_set_variant_splitmode(par, 3);
  if (c == kPlain) {
    morv_tabl_set_useear(par, 0);
    morv_tabl_set_usedars(par, 0);
  }
}

class TablGof : public testing::TestWithParam<Case> {
protected:
  morvtest::ReportRecorder rec;
};

TEST_P(TablGof, SampleFollowsTheExactDistributionAndVerifyIsSilent) {
  const Case &c = GetParam();
  const Source &S = sources()[c.source];
  MORV_DISTR *distr = make_distr(S);
  MORV_URNG *urng = morvtest::mt_urng(7000 + 13 * c.source + c.config);
  MORV_PAR *par = make_par(distr, S);
  configure(par, c.config);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(error_reports(rec), 0);

  Law L{S.name, S.pdf, nullptr, S.cdf, S.left, S.right, 0., S.area, 1.};
  expect_exact_and_verify_silent(gen, L, rec, morv_tabl_chg_verify);
  // the hat covers the density (the tails cut by slopes are below 1e-20)
  EXPECT_GE(morv_tabl_get_hatarea(gen), S.area * (1 - 1e-12));
  EXPECT_LE(morv_tabl_get_squeezearea(gen), S.area * (1 + 1e-12));
  // splitting at rejected points reaches the target ratio
  EXPECT_GE(morv_tabl_get_sqhratio(gen), 0.9);

  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

INSTANTIATE_TEST_SUITE_P(Laws, TablGof, testing::ValuesIn(gof_cases()), case_name);

// truncation after set-up: immediate acceptance gives way to
// acceptance/rejection and the hat stays as it is
TEST(TablTruncated, SamplesTheTruncatedLaw) {
  struct TCase {
    int source;
    double left, right;
  };
  for (const TCase &t : {TCase{0, -1., 2.}, TCase{1, 1., 4.}, TCase{4, -0.5, 3.}}) {
    const Source &S = sources()[t.source];
    SCOPED_TRACE(S.name);
    MORV_DISTR *distr = make_distr(S);
    MORV_URNG *urng = morvtest::mt_urng(900 + t.source);
    MORV_PAR *par = make_par(distr, S);
    morv_set_urng(par, urng);
    MORV_GEN *gen = morv_init(par);
    ASSERT_NE(gen, nullptr);
    const int n_before = morv_tabl_get_n_intervals(gen);
    {
      morvtest::ReportRecorder rec;
      ASSERT_EQ(morv_tabl_chg_truncated(gen, t.left, t.right), MORV_OK);
      EXPECT_TRUE(
          rec.has(MORV_ERR_GEN_DATA, "cannot use IA for truncated distribution, switch to RH"));
      const std::string info = morv_gen_info(gen, 0);
      EXPECT_NE(info.find("acceptance/rejection [ia = off]"), std::string::npos);
      EXPECT_NE(info.find("[truncated from"), std::string::npos);
      const double Fl = S.cdf(t.left), Fr = S.cdf(t.right);
      expect_fit(
          draw(gen, 1000000), [&](double x) { return (S.cdf(x) - Fl) / (Fr - Fl); }, t.left,
          t.right);
      EXPECT_EQ(error_reports(rec), 0);
    }
    EXPECT_EQ(morv_tabl_get_n_intervals(gen), n_before); // no splitting any more
    morv_free(gen);
    morv_distr_free(distr);
    morv_urng_free(urng);
  }
}

class Tabl : public morvtest::WithReports {
protected:
  MORV_URNG *urng = morvtest::mt_urng(4242);
  MORV_DISTR *normal = make_distr(sources()[0]);
  void TearDown() override {
    morv_distr_free(normal);
    morv_urng_free(urng);
  }
  MORV_GEN *init(MORV_PAR *par) {
    morv_set_urng(par, urng);
    return morv_init(par);
  }
};

TEST_F(Tabl, ConstructorRefusesWhatItCannotUse) {
  EXPECT_EQ(morv_tabl_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  MORV_DISTR *nopdf = morv_distr_cont_new();
  EXPECT_EQ(morv_tabl_new(nopdf), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "PDF"));
  morv_distr_free(nopdf);
  MORV_DISTR *discr = morv_distr_discr_new();
  EXPECT_EQ(morv_tabl_new(discr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  morv_distr_free(discr);
}

TEST_F(Tabl, SettersRefuseBadValues) {
  const double bad_order[] = {0., -1., -0.5, 1.};   // second piece starts inside the first
  const double unbounded[] = {0., -kInf, 0., 1.};   // first end infinite
  const double unbounded_r[] = {0., -1., 0., kInf}; // last end infinite
  const double decreasing_pts[] = {1., 0.5};
  // the second piece starts 1e-14 (relative) inside the first: beyond rounding
  const double tiny_overlap[] = {0., 1., 1. - 1e-14, 2.};
  struct Row {
    const char *what;
    std::function<int(MORV_PAR *)> call;
    const char *reason;
    const char *type;
  };
  const std::vector<Row> rows = {
      {"darsfactor", [](MORV_PAR *p) { return morv_tabl_set_darsfactor(p, -1.); },
       "DARS factor < 0", "warning"},
      {"splitmode", [](MORV_PAR *p) { return morv_tabl_set_variant_splitmode(p, 4); },
       "invalid variant", "warning"},
      {"sqhratio", [](MORV_PAR *p) { return morv_tabl_set_max_sqhratio(p, 1.5); },
       "ratio A(squeeze)/A(hat) not in [0,1]", "warning"},
      {"sqhratio_nan", [](MORV_PAR *p) { return morv_tabl_set_max_sqhratio(p, std::nan("")); },
       "ratio A(squeeze)/A(hat) not in [0,1]", "warning"},
      {"max_intervals", [](MORV_PAR *p) { return morv_tabl_set_max_intervals(p, 0); },
       "maximum number of intervals < 1", "warning"},
      {"areafraction", [](MORV_PAR *p) { return morv_tabl_set_areafraction(p, 0.); },
       "area factor <= 0", "warning"},
      {"cpoints_n", [](MORV_PAR *p) { return morv_tabl_set_cpoints(p, 0, nullptr); },
       "number of starting points <= 0", "warning"},
      {"cpoints_order", [&](MORV_PAR *p) { return morv_tabl_set_cpoints(p, 2, decreasing_pts); },
       "starting points not strictly monotonically increasing", "warning"},
      {"nstp", [](MORV_PAR *p) { return morv_tabl_set_nstp(p, -1); },
       "number of starting points < 0", "warning"},
      {"slopes_n", [&](MORV_PAR *p) { return morv_tabl_set_slopes(p, bad_order, 0); },
       "number of slopes <= 0", "error"},
      {"slopes_overlap", [&](MORV_PAR *p) { return morv_tabl_set_slopes(p, bad_order, 2); },
       "slopes (overlapping or not in ascending order)", "error"},
      {"slopes_tiny_overlap", [&](MORV_PAR *p) { return morv_tabl_set_slopes(p, tiny_overlap, 2); },
       "slopes (overlapping or not in ascending order)", "error"},
      {"slopes_unbounded", [&](MORV_PAR *p) { return morv_tabl_set_slopes(p, unbounded, 2); },
       "slopes must be bounded", "error"},
      {"slopes_unbounded_right",
       [&](MORV_PAR *p) { return morv_tabl_set_slopes(p, unbounded_r, 2); },
       "slopes must be bounded", "error"},
      {"guidefactor", [](MORV_PAR *p) { return morv_tabl_set_guidefactor(p, -1.); },
       "guide table size < 0", "warning"},
      {"boundary_order", [](MORV_PAR *p) { return morv_tabl_set_boundary(p, 1., 1.); }, "domain",
       "warning"},
      {"boundary_inf", [](MORV_PAR *p) { return morv_tabl_set_boundary(p, -kInf, 1.); },
       "domain (+/- INFINITY not allowed)", "warning"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    MORV_PAR *par = morv_tabl_new(normal);
    rec.clear();
    EXPECT_EQ(r.call(par), MORV_ERR_PAR_SET_FAILED);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().reason, r.reason);
    EXPECT_EQ(rec.last().type, r.type);
    EXPECT_EQ(r.call(nullptr), MORV_ERR_NULL_POINTER);
    morv_par_free(par);
  }
  // pieces that meet within the rounding of one end are accepted
  MORV_PAR *par = morv_tabl_new(normal);
  const double meeting[] = {0., 1., std::nextafter(1., 0.), 2.};
  EXPECT_EQ(morv_tabl_set_slopes(par, meeting, 2), MORV_OK);
  morv_par_free(par);
  // an invalid split mode leaves no split mode set
  par = morv_tabl_new(normal);
  morv_tabl_set_variant_splitmode(par, 7);
  EXPECT_EQ(par->variant & MORV_TABL_VARMASK_SPLIT, 0u);
  EXPECT_EQ(par->variant,
            MORV_TABL_VARFLAG_IA | MORV_TABL_VARFLAG_USEEAR | MORV_TABL_VARFLAG_USEDARS);
  morv_par_free(par);
  // another method's object
  MORV_PAR *arou = morv_arou_new(tdrtest::make_distr(tdrtest::normal_pdf, tdrtest::normal_dpdf));
  rec.clear();
  EXPECT_EQ(morv_tabl_set_max_intervals(arou, 10), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(morv_tabl_set_slopes(arou, bad_order, 1), MORV_ERR_PAR_INVALID);
  const MORV_DISTR *ad = arou->distr;
  morv_par_free(arou);
  morv_distr_free(const_cast<MORV_DISTR *>(ad));
}

TEST_F(Tabl, SetUpFailuresGiveNoGenerator) {
  // neither slopes nor points nor mode
  MORV_DISTR *nomode = morv_distr_cont_new();
  morv_distr_cont_set_pdf(nomode, tdrtest::normal_pdf);
  EXPECT_EQ(init(morv_tabl_new(nomode)), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "Cannot compute slopes"));
  morv_distr_free(nomode);

  // slopes entirely outside the domain
  MORV_DISTR *expo = make_distr(sources()[2]);
  const double outside[] = {-1., -2.};
  MORV_PAR *par = morv_tabl_new(expo);
  morv_tabl_set_slopes(par, outside, 1);
  rec.clear();
  EXPECT_EQ(init(par), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "invalid slopes"));
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "Cannot make hat function"));
  morv_distr_free(expo);

  // a hat below the known area: slopes cover only (-1, 1) of the normal
  MORV_DISTR *std_normal = morv_distr_normal(nullptr, 0);
  const double centre[] = {0., -1., 0., 1.};
  par = morv_tabl_new(std_normal);
  morv_tabl_set_slopes(par, centre, 2);
  morv_tabl_set_usedars(par, 0);
  rec.clear();
  EXPECT_EQ(init(par), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "sum of areas not valid"));
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "cannot create guide table"));
  morv_distr_free(std_normal);

  // an overflowing density at a construction point
  MORV_DISTR *pole = morv_distr_cont_new();
  morv_distr_cont_set_pdf(pole, [](double x, const MORV_DISTR *) { return 1. / std::fabs(x); });
  morv_distr_cont_set_domain(pole, -1., 1.);
  const double zero[] = {0.};
  par = morv_tabl_new(pole);
  morv_tabl_set_cpoints(par, 1, zero);
  rec.clear();
  EXPECT_EQ(init(par), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "PDF(x) overflow"));
  morv_distr_free(pole);

  // a slope given the wrong way round: its hat is the density at the end where
  // it is smallest, and the first split finds the density above it
  MORV_DISTR *falling = make_distr(sources()[2]);
  const double reversed[] = {5., 0.};
  par = morv_tabl_new(falling);
  morv_tabl_set_slopes(par, reversed, 1);
  rec.clear();
  EXPECT_EQ(init(par), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "PDF discontinuous or slope not monotone"));
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "PDF not monotone in slope"));
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "Cannot split intervals"));
  morv_distr_free(falling);
}

// The intervals from the mode, the equal-area rule, and the cut at a point of
// zero density.
TEST_F(Tabl, IntervalsFromTheModeAndTheEqualAreaRule) {
  MORV_PAR *par = morv_tabl_new(normal);
  morv_tabl_set_useear(par, 0);
  morv_tabl_set_usedars(par, 0);
  MORV_GEN *gen = init(par);
  ASSERT_NE(gen, nullptr);
  // (-1e20, 0) and (0, 1e20) with the mode's density as hat
  ASSERT_EQ(morv_tabl_get_n_intervals(gen), 2);
  EXPECT_DOUBLE_EQ(morv_tabl_get_hatarea(gen), 2e20);
  morv_tabl_interval *right = TABL_GEN(gen)->intervals->next;
  EXPECT_EQ(right->xmax, 0.);
  EXPECT_EQ(right->xmin, 1e20);
  // a split at a point of zero density cuts the interval there
  EXPECT_EQ(_morv_tabl_split(gen, right, 0., 0., MORV_TABL_VARFLAG_SPLIT_MEAN), MORV_ERR_SILENT);
  EXPECT_EQ(morv_tabl_get_n_intervals(gen), 2);
  EXPECT_EQ(right->xmin, 5e19);
  EXPECT_DOUBLE_EQ(morv_tabl_get_hatarea(gen), 1.5e20);
  morv_free(gen);

  // the decreasing density on [0, inf) with mode 0: one interval from 0
  MORV_DISTR *expo = make_distr(sources()[2]);
  par = morv_tabl_new(expo);
  morv_tabl_set_useear(par, 0);
  morv_tabl_set_usedars(par, 0);
  gen = init(par);
  ASSERT_NE(gen, nullptr);
  ASSERT_EQ(morv_tabl_get_n_intervals(gen), 1);
  EXPECT_EQ(TABL_GEN(gen)->intervals->xmax, 0.);
  EXPECT_EQ(TABL_GEN(gen)->intervals->xmin, 1e20);
  morv_free(gen);

  // with the equal-area rule alone every hat area is at most a tenth of the
  // area below the density
  par = morv_tabl_new(expo);
  morv_tabl_set_usedars(par, 0);
  gen = init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_GT(morv_tabl_get_n_intervals(gen), 10);
  for (const morv_tabl_interval *iv = TABL_GEN(gen)->intervals; iv; iv = iv->next)
    EXPECT_LE(iv->A_hat, 0.1 * (1 + 1e-12));
  morv_free(gen);
  morv_distr_free(expo);
}

// The limit of the number of intervals ends the equal-area rule and DARS with
// their reports; the hat then stays as it is and still gives the exact law.
TEST_F(Tabl, TheIntervalLimitEndsEachSplitPhase) {
  const Source &S = sources()[3]; // beta(2,5) from four points: five intervals
  MORV_DISTR *beta = make_distr(S);
  struct Row {
    const char *phase;
    bool ear;
    std::vector<std::pair<int, const char *>> warnings;
  } rows[] = {
      {"equal-area rule",
       true,
       {{MORV_ERR_GEN_DATA, "split A stopped, maximal number of intervals reached."}}},
      {"DARS",
       false,
       {{MORV_ERR_GENERIC, "DARS aborted: maximum number of intervals exceeded."},
        {MORV_ERR_GENERIC, "hat/squeeze ratio too small."}}},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.phase);
    MORV_PAR *par = make_par(beta, S);
    morv_tabl_set_max_intervals(par, 8);
    morv_tabl_set_useear(par, r.ear);
    morv_tabl_set_usedars(par, !r.ear);
    rec.clear();
    MORV_GEN *gen = init(par);
    ASSERT_NE(gen, nullptr);
    for (const auto &[code, reason] : r.warnings)
      EXPECT_TRUE(rec.has(code, reason)) << reason;
    EXPECT_EQ(morv_tabl_get_n_intervals(gen), 8);
    EXPECT_LT(morv_tabl_get_sqhratio(gen), 0.9);
    EXPECT_GE(morv_tabl_get_hatarea(gen), S.area * (1 - 1e-12));
    rec.clear();
    expect_fit(draw(gen, 1000000), S.cdf, S.left, S.right);
    EXPECT_EQ(error_reports(rec), 0);
    EXPECT_EQ(morv_tabl_get_n_intervals(gen), 8); // no split beyond the limit
    morv_free(gen);
  }
  morv_distr_free(beta);
}

// Without a known area below the density the equal-area rule works with the
// default area 1, after a warning (here the area is 2).
TEST_F(Tabl, AnUnknownAreaIsReportedAndTheDefaultUsed) {
  const Source &S = sources()[3];
  MORV_DISTR *beta = morv_distr_cont_new();
  morv_distr_cont_set_pdf(
      beta, [](double x, const MORV_DISTR *d) { return 2. * tdrtest::beta25_pdf(x, d); });
  morv_distr_cont_set_domain(beta, S.left, S.right);
  MORV_PAR *par = make_par(beta, S);
  rec.clear();
  MORV_GEN *gen = init(par);
  ASSERT_NE(gen, nullptr);
  bool reported = false;
  for (const auto &r : rec.reports())
    reported |= r.type == "warning" && r.code == MORV_ERR_DISTR_INCOMPLETE &&
                r.reason == "area below PDF, use default instead" && r.objid == "TABL";
  EXPECT_TRUE(reported);
  for (const morv_tabl_interval *iv = TABL_GEN(gen)->intervals; iv; iv = iv->next)
    EXPECT_LE(iv->A_hat, 0.1 * (1 + 1e-12));
  expect_fit(draw(gen, 1000000), S.cdf, S.left, S.right);
  morv_free(gen);
  morv_distr_free(beta);
}

// Slopes given the wrong way round contradict the density: verify reports
// it, a failed split disables the generator, pedantic mode returns infinity
// from the failing call.
TEST_F(Tabl, WrongSlopesAreReportedAndDisableTheGenerator) {
  const double wrong[] = {2., -3.}; // the density peaks inside at 0
  for (int pedantic : {0, 1}) {
    SCOPED_TRACE(pedantic);
    MORV_PAR *par = morv_tabl_new(normal);
    morv_tabl_set_slopes(par, wrong, 1);
    morv_tabl_set_useear(par, 0);
    morv_tabl_set_usedars(par, 0);
    morv_tabl_set_variant_ia(par, 0);
    morv_tabl_set_pedantic(par, pedantic);
    MORV_GEN *gen = init(par);
    ASSERT_NE(gen, nullptr);
    rec.clear();
    int draws = 0;
    double x = 0.;
    while (!rec.has(MORV_ERR_GEN_DATA, "PDF not monotone in slope") && draws < 10000) {
      x = morv_sample_cont(gen);
      ++draws;
    }
    ASSERT_LT(draws, 10000);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION));
    if (pedantic)
      EXPECT_EQ(x, kInf);
    else
      EXPECT_TRUE(std::isfinite(x));
    EXPECT_EQ(morv_sample_cont(gen), kInf); // disabled
    EXPECT_EQ(morv_tabl_chg_verify(gen, 1), MORV_FAILURE);
    morv_free(gen);
  }
  // verify mode sees the density above the hat
  MORV_PAR *par = morv_tabl_new(normal);
  morv_tabl_set_slopes(par, wrong, 1);
  morv_tabl_set_max_intervals(par, 1); // no splitting
  morv_tabl_set_useear(par, 0);
  morv_tabl_set_usedars(par, 0);
  morv_tabl_set_verify(par, 1);
  MORV_GEN *gen = init(par);
  ASSERT_NE(gen, nullptr);
  rec.clear();
  for (int i = 0; i < 1000; ++i)
    morv_sample_cont(gen);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "PDF > hat. PDF not monotone in interval"));
  morv_free(gen);
}

TEST_F(Tabl, GettersAndChangeCallsCheckTheirGenerator) {
  EXPECT_EQ(morv_tabl_get_hatarea(nullptr), kInf);
  EXPECT_EQ(morv_tabl_get_n_intervals(nullptr), 0);
  EXPECT_EQ(morv_tabl_chg_verify(nullptr, 1), MORV_ERR_NULL_POINTER);
  MORV_DISTR *ad = tdrtest::make_distr(tdrtest::normal_pdf, tdrtest::normal_dpdf, -kInf, kInf, 0.);
  MORV_GEN *other = morv_init(morv_arou_new(ad));
  ASSERT_NE(other, nullptr);
  rec.clear();
  EXPECT_EQ(morv_tabl_get_sqhratio(other), kInf);
  EXPECT_EQ(morv_tabl_get_squeezearea(other), kInf);
  EXPECT_EQ(morv_tabl_get_n_intervals(other), 0);
  EXPECT_EQ(morv_tabl_chg_truncated(other, 0., 1.), MORV_ERR_GEN_INVALID);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_INVALID));
  morv_free(other);
  morv_distr_free(ad);

  MORV_GEN *gen = init(morv_tabl_new(normal));
  ASSERT_NE(gen, nullptr);
  EXPECT_GT(morv_tabl_get_hatarea(gen), std::sqrt(2 * M_PI));
  EXPECT_NEAR(morv_tabl_get_sqhratio(gen),
              morv_tabl_get_squeezearea(gen) / morv_tabl_get_hatarea(gen), 1e-15);
  // a refused truncation leaves the generator as it was
  rec.clear();
  EXPECT_EQ(morv_tabl_chg_truncated(gen, 1., 1.), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_TRUE(gen->variant & MORV_TABL_VARFLAG_IA);
  morv_free(gen);
}

TEST_F(Tabl, CloneAndBulkContinueTheSameNumbers) {
  MORV_URNG *u1 = morvtest::mt_urng(77), *u2 = morvtest::mt_urng(77);
  for (int ia : {1, 0}) {
    SCOPED_TRACE(ia);
    morv_urng_reset(u1);
    morv_urng_reset(u2);
    MORV_PAR *p1 = morv_tabl_new(normal), *p2 = morv_tabl_new(normal);
    morv_tabl_set_variant_ia(p1, ia);
    morv_tabl_set_variant_ia(p2, ia);
    morv_set_urng(p1, u1);
    morv_set_urng(p2, u2);
    MORV_GEN *g1 = morv_init(p1), *g2 = morv_init(p2);
    ASSERT_NE(g1, nullptr);
    ASSERT_NE(g2, nullptr);
    // bulk and single calls give the same numbers, splits included
    std::vector<double> bulk(5000);
    ASSERT_EQ(morv_sample_cont_array(g1, bulk.data(), bulk.size()), MORV_OK);
    for (double b : bulk)
      ASSERT_EQ(b, morv_sample_cont(g2));
    EXPECT_EQ(morv_tabl_get_n_intervals(g1), morv_tabl_get_n_intervals(g2));
    // a clone goes on with its source's numbers
    MORV_GEN *c = morv_gen_clone(g1);
    ASSERT_NE(c, nullptr);
    morv_chg_urng(c, u2);
    for (int i = 0; i < 1000; ++i)
      ASSERT_EQ(morv_sample_cont(c), morv_sample_cont(g1));
    EXPECT_EQ(morv_tabl_get_hatarea(c), morv_tabl_get_hatarea(g1));
    morv_free(c);
    morv_free(g1);
    morv_free(g2);
  }
  morv_urng_free(u1);
  morv_urng_free(u2);
}

// Acceptance/rejection takes its first trial from the main generator and the
// later ones from the auxiliary one, in single calls and in bulk alike.
TEST_F(Tabl, RejectedTrialsTakeTheAuxiliaryGenerator) {
  MORV_URNG *m1 = morvtest::mt_urng(5), *m2 = morvtest::mt_urng(5);
  MORV_URNG *a1 = morvtest::mt_urng(6), *a2 = morvtest::mt_urng(6);
  MORV_PAR *p1 = morv_tabl_new(normal), *p2 = morv_tabl_new(normal);
  for (MORV_PAR *p : {p1, p2}) {
    morv_tabl_set_variant_ia(p, 0);
    morv_tabl_set_usedars(p, 0); // no draws during set-up
  }
  morv_set_urng(p1, m1);
  morv_set_urng_aux(p1, a1);
  morv_set_urng(p2, m2);
  morv_set_urng_aux(p2, a2);
  MORV_GEN *g1 = morv_init(p1), *g2 = morv_init(p2);
  ASSERT_NE(g1, nullptr);
  ASSERT_NE(g2, nullptr);
  std::vector<double> bulk(20000);
  ASSERT_EQ(morv_sample_cont_array(g1, bulk.data(), bulk.size()), MORV_OK);
  for (double b : bulk)
    ASSERT_EQ(b, morv_sample_cont(g2));
  // the auxiliary generators were used (rejections happen), and alike
  EXPECT_EQ(morv_urng_sample(a1), morv_urng_sample(a2));
  MORV_URNG *fresh = morvtest::mt_urng(6);
  EXPECT_NE(morv_urng_sample(a1), morv_urng_sample(fresh));
  morv_urng_free(fresh);
  morv_free(g1);
  morv_free(g2);
  for (MORV_URNG *u : {m1, m2, a1, a2})
    morv_urng_free(u);
}

TEST_F(Tabl, InformationText) {
  MORV_PAR *par = morv_tabl_new(normal);
  morv_tabl_set_max_sqhratio(par, 0.95);
  morv_tabl_set_pedantic(par, 1);
  MORV_GEN *gen = init(par);
  ASSERT_NE(gen, nullptr);
  const std::string info = morv_gen_info(gen, 1);
  const std::string n = std::to_string(morv_tabl_get_n_intervals(gen));
  for (const std::string &line :
       {std::string("generator ID: TABL"), std::string("   functions = PDF\n"),
        std::string("   domain    = (-1e+20, 1e+20)\n"), std::string("   mode      = 0   \n"),
        std::string("   area(PDF) = [not set: use 1.0]\n"),
        std::string("method: TABL (Ahrens' TABLe Method)\n"),
        std::string("   variant   = immediate acceptance [ia = on]\n"),
        std::string("   # intervals = " + n + "\n"), std::string("   variant_ia = on  [default]\n"),
        std::string("   max_sqhratio = 0.95  \n"),
        std::string("   max_intervals = 1000  [default]\n"), std::string("   pedantic = on\n")})
    EXPECT_NE(info.find(line), std::string::npos) << line << "\nin\n" << info;
  EXPECT_EQ(info.find("verify = on"), std::string::npos);
  morv_free(gen);
}

} // namespace
