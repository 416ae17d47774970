// ARS: goodness of fit against exact distribution functions (normal, gamma(3),
// beta(2,5), the exponential, the normal whose logPDF is shifted so that its
// density over- or underflows), verify and pedantic mode, splitting up to
// max_intervals, the log hat area, the inverse of the hat's distribution
// function, reinitialisation with percentiles and its retries, clone, bulk
// sampling, set-up failures, setters and the information text.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "methods/ars_int.h"
#include "rou/rou_test.h"

namespace {

using routest::draw;
using routest::error_reports;
using routest::expect_fit;
using tdrtest::kInf;
using tdrtest::Phi;

// parameter i of the distribution, or dflt
double par(const MORV_DISTR *d, int i, double dflt) { return tdrtest::par(d, i, dflt); }

// normal with (mean, sd) from the parameters; the third parameter is added to
// the logPDF (a shift of the normalising constant by e^shift)
double normal_logpdf(double x, const MORV_DISTR *d) {
  const double z = (x - par(d, 0, 0.)) / par(d, 1, 1.);
  return -z * z / 2. + par(d, 2, 0.);
}
double normal_dlogpdf(double x, const MORV_DISTR *d) {
  const double s = par(d, 1, 1.);
  return -(x - par(d, 0, 0.)) / (s * s);
}

// gamma(3): log(x^2 e^-x / 2)
double gamma3_logpdf(double x, const MORV_DISTR *) {
  return x <= 0 ? -kInf : 2. * std::log(x) - x - M_LN2;
}
double gamma3_dlogpdf(double x, const MORV_DISTR *) { return x <= 0 ? kInf : 2. / x - 1.; }

// beta(2,5): log(30 x (1-x)^4)
double beta25_logpdf(double x, const MORV_DISTR *) {
  return (x <= 0 || x >= 1) ? -kInf : std::log(30.) + std::log(x) + 4. * std::log1p(-x);
}
double beta25_dlogpdf(double x, const MORV_DISTR *) {
  return (x <= 0 || x >= 1) ? kInf : 1. / x - 4. / (1. - x);
}

// exponential: log-linear; on the whole line its logPDF is -inf left of 0
double expo_logpdf(double x, const MORV_DISTR *) { return x < 0 ? -kInf : -x; }
double expo_dlogpdf(double x, const MORV_DISTR *) { return x < 0 ? kInf : -1.; }

struct Law {
  const char *name;
  MORV_CONT_FN *logpdf, *dlogpdf;
  double (*cdf)(double);
  double left, right;
  double shift;   // added to the normal's logPDF
  double logarea; // log of the area below the density
};

const std::vector<Law> &laws() {
  const double l2pi = 0.5 * std::log(2. * M_PI);
  static const std::vector<Law> kLaws = {
      {"normal", normal_logpdf, normal_dlogpdf, Phi, -kInf, kInf, 0., l2pi},
      {"normal_plus1000", normal_logpdf, normal_dlogpdf, Phi, -kInf, kInf, 1000., 1000. + l2pi},
      {"normal_minus1000", normal_logpdf, normal_dlogpdf, Phi, -kInf, kInf, -1000., -1000. + l2pi},
      // finite logPDF at both ends of the domain
      {"normal_m1_2", normal_logpdf, normal_dlogpdf, routest::trunc_cdf, -1., 2., 0.,
       l2pi + std::log(Phi(2.) - Phi(-1.))},
      {"gamma3", gamma3_logpdf, gamma3_dlogpdf, tdrtest::gamma3_cdf, 0., kInf, 0., 0.},
      {"beta25", beta25_logpdf, beta25_dlogpdf, tdrtest::beta25_cdf, 0., 1., 0., 0.},
      {"expo", expo_logpdf, expo_dlogpdf, tdrtest::expo_cdf, 0., kInf, 0., 0.},
      {"expo_whole_line", expo_logpdf, expo_dlogpdf, tdrtest::expo_cdf, -kInf, kInf, 0., 0.},
  };
  return kLaws;
}

const Law &law(const std::string &name) {
  for (const Law &l : laws())
    if (name == l.name) return l;
  throw std::out_of_range(name);
}

MORV_DISTR *make_distr(const Law &l) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_logpdf(d, l.logpdf);
  morv_distr_cont_set_dlogpdf(d, l.dlogpdf);
  if (l.left > -kInf || l.right < kInf) morv_distr_cont_set_domain(d, l.left, l.right);
  if (l.shift != 0.) {
    const double p[] = {0., 1., l.shift};
    morv_distr_cont_set_pdfparams(d, p, 3);
  }
  return d;
}

// construction points inside the domain
std::vector<double> given_points(const Law &l) {
  std::vector<double> p;
  for (double x : {-1.5, 0.1, 0.3, 0.6, 1.5, 4.})
    if (x > l.left && x < l.right) p.push_back(x);
  return p;
}

struct Case {
  int law;
  bool points; // construction points given, else the two default ones
};

std::vector<Case> gof_cases() {
  std::vector<Case> cases;
  for (int l = 0; l < static_cast<int>(laws().size()); ++l)
    for (bool p : {false, true})
      cases.push_back({l, p});
  return cases;
}

std::string case_name(const testing::TestParamInfo<Case> &info) {
  return std::string(laws()[info.param.law].name) + (info.param.points ? "_points" : "_default");
}

class ArsGof : public testing::TestWithParam<Case> {
protected:
  morvtest::ReportRecorder rec;
};

TEST_P(ArsGof, SampleFollowsTheExactDistributionAndVerifyIsSilent) {
  const Case &c = GetParam();
  const Law &L = laws()[c.law];
  MORV_DISTR *distr = make_distr(L);
  MORV_URNG *urng = morvtest::mt_urng(4100 + 7 * c.law + c.points);
  MORV_PAR *par = morv_ars_new(distr);
  ASSERT_NE(par, nullptr);
  const std::vector<double> points = given_points(L);
  if (c.points) morv_ars_set_cpoints(par, static_cast<int>(points.size()), points.data());
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(error_reports(rec), 0);
  const int n_start = ARS_GEN(gen)->n_intervals;
  // the hat covers the density, also where the areas themselves over- or underflow
  EXPECT_GE(morv_ars_get_loghatarea(gen), L.logarea - 1e-12 * (1. + std::fabs(L.logarea)));
  EXPECT_TRUE(std::isfinite(morv_ars_get_loghatarea(gen)));

  routest::Law law{L.name, nullptr, nullptr, L.cdf, L.left, L.right, 0., 1., 1.};
  routest::expect_exact_and_verify_silent(gen, law, rec, morv_ars_chg_verify);
  // the hat grew by splitting at rejected points, within its limit (a
  // log-linear density is its own hat: nothing is rejected but, on the whole
  // line, the points left of 0, which move the end of the hat towards 0)
  const morv_ars_gen *G = ARS_GEN(gen);
  const bool loglinear = L.logpdf == expo_logpdf;
  if (!loglinear) {
    EXPECT_GT(G->n_intervals, n_start);
  }
  EXPECT_LE(G->n_intervals, G->max_intervals);
  EXPECT_EQ(G->max_intervals, std::max(200, n_start));
  const double loghat = morv_ars_get_loghatarea(gen);
  EXPECT_GE(loghat, L.logarea - 1e-12 * (1. + std::fabs(L.logarea)));
  // after 10^6 draws the hat is close to the density
  EXPECT_LT(loghat - L.logarea, (loglinear && L.left == 0.) ? 1e-12 : 0.01);

  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

INSTANTIATE_TEST_SUITE_P(Laws, ArsGof, testing::ValuesIn(gof_cases()), case_name);

class Ars : public morvtest::WithReports {
protected:
  void SetUp() override { urng = morvtest::mt_urng(99); }
  void TearDown() override { morv_urng_free(urng); }
  MORV_GEN *make(MORV_DISTR *d, int n_stp = 0, const double *stp = nullptr) {
    MORV_PAR *par = morv_ars_new(d);
    morv_set_urng(par, urng);
    if (n_stp) morv_ars_set_cpoints(par, n_stp, stp);
    return morv_init(par);
  }
  bool has(const char *type, int code, const char *reason) const {
    for (const auto &r : rec.reports())
      if (r.type == type && r.code == code && r.reason == reason) return true;
    return false;
  }
  MORV_URNG *urng = nullptr;
};

/* ---- the hat ---------------------------------------------------------------------- */

TEST_F(Ars, TwoDefaultPointsStartFromTheEndsAndEquiangularPoints) {
  MORV_DISTR *d = make_distr(law("normal"));
  MORV_GEN *gen = make(d);
  ASSERT_NE(gen, nullptr);
  std::vector<double> x;
  for (const morv_ars_interval *iv = ARS_GEN(gen)->intervals; iv; iv = iv->next)
    x.push_back(iv->x);
  // -inf, tan(-pi/6), tan(pi/6), +inf: the first and last have zero density
  ASSERT_EQ(x.size(), 4u);
  EXPECT_EQ(x[0], -kInf);
  EXPECT_NEAR(x[1], -std::tan(M_PI / 6), 1e-15);
  EXPECT_NEAR(x[2], std::tan(M_PI / 6), 1e-15);
  EXPECT_EQ(x[3], kInf);
  EXPECT_EQ(ARS_GEN(gen)->n_intervals, 3);
  // the hat area of the tangents at the two points and their intersection:
  // twice the area of exp(-a^2/2 - a (t - a)) over t < 0 from a = tan(pi/6)
  const double a = std::tan(M_PI / 6);
  const double expected = 2. * std::exp(-a * a / 2. + a * a) / a;
  EXPECT_NEAR(std::exp(morv_ars_get_loghatarea(gen)), expected, 1e-12 * expected);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Ars, SplittingStopsAtMaxIntervals) {
  MORV_DISTR *d = make_distr(law("gamma3"));
  for (int limit : {1, 7}) {
    SCOPED_TRACE(limit);
    MORV_PAR *par = morv_ars_new(d);
    morv_set_urng(par, urng);
    ASSERT_EQ(morv_ars_set_max_intervals(par, limit), MORV_OK);
    MORV_GEN *gen = morv_init(par);
    ASSERT_NE(gen, nullptr);
    const morv_ars_gen *G = ARS_GEN(gen);
    // raised to twice the construction points and to what set-up made
    const int n0 = G->n_intervals;
    EXPECT_EQ(G->max_intervals, std::max({limit, 4, n0}));
    expect_fit(draw(gen, 200000), tdrtest::gamma3_cdf, 0., kInf);
    EXPECT_EQ(G->n_intervals, G->max_intervals);
    morv_free(gen);
  }
  morv_distr_free(d);
}

TEST_F(Ars, ARejectedPointOfZeroDensitySplitsAtTheArcMean) {
  // the exponential on the whole line: the first interval of the hat reaches
  // from -tan(pi/6), where logPDF is -inf, to tan(pi/6); its points left of 0
  // are rejected and move the interval's left end to the arc-mean of its ends
  MORV_DISTR *d = make_distr(law("expo_whole_line"));
  MORV_GEN *gen = make(d);
  ASSERT_NE(gen, nullptr);
  const morv_ars_gen *G = ARS_GEN(gen);
  ASSERT_EQ(G->n_intervals, 2);
  EXPECT_NEAR(G->intervals->x, -std::tan(M_PI / 6), 1e-15);
  draw(gen, 20000);
  EXPECT_EQ(G->n_intervals, 2); // no new record: the zero end moved
  EXPECT_LE(std::fabs(G->intervals->x), 1e-15);
  EXPECT_EQ(G->intervals->logfx, -kInf);
  EXPECT_NEAR(morv_ars_get_loghatarea(gen), 0., 1e-12);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Ars, UniformsOfZeroGiveNoPointOfZeroDensity) {
  // every third uniform is 0, the first at the height of the first trial: a
  // height of 0 (log -inf) at points where the density is zero (left of 0 on
  // the whole line, where the first hat reaches), and the very ends of the
  // hat's distribution function
  for (const char *name : {"expo_whole_line", "gamma3", "beta25"})
    for (int seed = 0; seed < 10; ++seed) {
      SCOPED_TRACE(name);
      const Law &L = law(name);
      MORV_DISTR *d = make_distr(L);
      routest::ZeroUrng zero{morvtest::mt_urng(31 + seed)};
      zero.n = 2;
      MORV_URNG *u = morv_urng_new(routest::ZeroUrng::sample, &zero);
      MORV_PAR *par = morv_ars_new(d);
      morv_set_urng(par, u);
      MORV_GEN *gen = morv_init(par);
      ASSERT_NE(gen, nullptr);
      for (int i = 0; i < 3000; ++i) {
        const double x = morv_sample_cont(gen);
        ASSERT_TRUE(std::isfinite(x) && L.logpdf(x, d) > -kInf) << x;
      }
      EXPECT_EQ(error_reports(rec), 0);
      morv_free(gen);
      morv_urng_free(u);
      morv_urng_free(zero.mt);
      morv_distr_free(d);
    }
}

TEST_F(Ars, InverseOfTheHatDistributionFunction) {
  MORV_DISTR *d = make_distr(law("beta25")); // beta(2,5) on [0, 1]
  MORV_GEN *gen = make(d);
  ASSERT_NE(gen, nullptr);
  double prev = 0.;
  for (int i = 1; i < 100; ++i) {
    const double x = morv_ars_eval_invcdfhat(gen, i / 100.);
    EXPECT_GE(x, prev);
    EXPECT_LE(x, 1.);
    prev = x;
  }
  EXPECT_TRUE(rec.reports().empty());
  EXPECT_EQ(morv_ars_eval_invcdfhat(gen, 1.), 1.);
  EXPECT_EQ(morv_ars_eval_invcdfhat(gen, 0.), 0.);
  EXPECT_TRUE(rec.reports().empty());
  EXPECT_EQ(morv_ars_eval_invcdfhat(gen, -0.1), 0.);
  EXPECT_TRUE(has("warning", MORV_ERR_ARG_DOMAIN, "argument u not in [0,1]"));
  rec.clear();
  EXPECT_EQ(morv_ars_eval_invcdfhat(gen, 1.5), 1.);
  EXPECT_TRUE(has("warning", MORV_ERR_ARG_DOMAIN, "argument u not in [0,1]"));
  // the hat's distribution function inverted at uniform numbers is the hat's
  // law: where it lies above the density it has more mass, so its median of
  // beta(2,5) (0.2644) moves only a little
  EXPECT_NEAR(morv_ars_eval_invcdfhat(gen, 0.5), 0.2644, 0.1);
  EXPECT_EQ(morv_ars_eval_invcdfhat(nullptr, 0.5), kInf);
  EXPECT_TRUE(has("error", MORV_ERR_NULL_POINTER, ""));
  morv_free(gen);
  morv_distr_free(d);
}

// a logPDF that is -x^2/2 with a dip of depth p[0] at 0.3: not log-concave
double dip_logpdf(double x, const MORV_DISTR *d) {
  const double z = (x - 0.3) / 0.1;
  return -x * x / 2. - par(d, 0, 0.) * std::exp(-z * z);
}
double dip_dlogpdf(double x, const MORV_DISTR *d) {
  const double z = (x - 0.3) / 0.1;
  return -x + par(d, 0, 0.) * 2. * z / 0.1 * std::exp(-z * z);
}

MORV_DISTR *dip_distr(double depth) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_logpdf(d, dip_logpdf);
  morv_distr_cont_set_dlogpdf(d, dip_dlogpdf);
  const double p[] = {depth};
  morv_distr_cont_set_pdfparams(d, p, 1);
  return d;
}

TEST_F(Ars, VerifyReportsADensityThatIsNotLogConcave) {
  MORV_DISTR *d = dip_distr(2.);
  MORV_PAR *par = morv_ars_new(d);
  morv_set_urng(par, urng);
  morv_ars_set_verify(par, 1);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  draw(gen, 20000);
  EXPECT_TRUE(has("warning", MORV_ERR_GEN_CONDITION, "PDF < squeeze. Not log-concave!") ||
              has("warning", MORV_ERR_GEN_CONDITION, "PDF > hat. Not log-concave!"));
  // splits in the dip fail: the hat is kept and sampling goes on
  EXPECT_TRUE(has("warning", MORV_ERR_GEN_DATA, "Cannot split interval at given point."));
  EXPECT_TRUE(has("error", MORV_ERR_GEN_CONDITION, ""));
  morv_reset_errno();
  EXPECT_TRUE(std::isfinite(morv_sample_cont(gen)));
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Ars, PedanticModeSwitchesOffOnAFailedSplit) {
  MORV_DISTR *d = dip_distr(2.);
  MORV_PAR *par = morv_ars_new(d);
  morv_set_urng(par, urng);
  morv_ars_set_pedantic(par, 1);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  int n = 0;
  while (n < 100000 && std::isfinite(morv_sample_cont(gen)))
    ++n;
  ASSERT_LT(n, 100000) << "no split in the dip failed";
  EXPECT_TRUE(has("error", MORV_ERR_GEN_CONDITION, "PDF not log-concave"));
  morv_reset_errno();
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
  EXPECT_EQ(morv_ars_chg_verify(gen, 1), MORV_FAILURE);
  morv_free(gen);
  morv_distr_free(d);
}

/* ---- reinitialisation, clone, bulk ---------------------------------------------------- */

TEST_F(Ars, ReinitWithPercentilesSamplesTheNewLaw) {
  MORV_DISTR *d = make_distr(law("normal"));
  double p[] = {0., 1.};
  morv_distr_cont_set_pdfparams(d, p, 2);
  const double percentiles[] = {0.1, 0.5, 0.9};
  MORV_PAR *par = morv_ars_new(d);
  morv_set_urng(par, urng);
  morv_set_use_distr_privatecopy(par, 0); // the generator sees changes of d
  ASSERT_EQ(morv_ars_set_reinit_percentiles(par, 3, percentiles), MORV_OK);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  draw(gen, 1000);
  std::vector<double> q;
  for (double u : percentiles)
    q.push_back(morv_ars_eval_invcdfhat(gen, u));

  p[0] = 3.;
  p[1] = 2.;
  morv_distr_cont_set_pdfparams(d, p, 2);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  // the new hat starts from the old hat's percentiles and the domain's ends
  std::vector<double> x;
  for (const morv_ars_interval *iv = ARS_GEN(gen)->intervals; iv; iv = iv->next)
    x.push_back(iv->x);
  EXPECT_EQ(x.front(), -kInf);
  EXPECT_EQ(x.back(), kInf);
  for (double v : q)
    EXPECT_NE(std::find(x.begin(), x.end(), v), x.end()) << v;
  expect_fit(
      draw(gen, 1000000), [](double v) { return Phi((v - 3.) / 2.); }, -kInf, kInf);
  EXPECT_EQ(error_reports(rec), 0);
  morv_free(gen);
  morv_distr_free(d);
}

// the normal at p[0] cut to zero beyond three standard deviations
double cut_logpdf(double x, const MORV_DISTR *d) {
  const double z = x - par(d, 0, 0.);
  return std::fabs(z) > 3. ? -kInf : -z * z / 2.;
}
double cut_dlogpdf(double x, const MORV_DISTR *d) {
  const double z = x - par(d, 0, 0.);
  return std::fabs(z) > 3. ? kInf : -z;
}

TEST_F(Ars, ReinitFindsALawThatMovedAwayFromThePercentiles) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_logpdf(d, cut_logpdf);
  morv_distr_cont_set_dlogpdf(d, cut_dlogpdf);
  double mean[] = {0.};
  morv_distr_cont_set_pdfparams(d, mean, 1);
  MORV_PAR *par = morv_ars_new(d);
  morv_set_urng(par, urng);
  morv_set_use_distr_privatecopy(par, 0);
  morv_ars_set_reinit_percentiles(par, 2, nullptr);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  const double q0 = morv_ars_eval_invcdfhat(gen, 0.25), q1 = morv_ars_eval_invcdfhat(gen, 0.75);

  // moved to 5: the quartiles of the old hat see no density; the hat is
  // bounded by records at the arc-mean of a zero-density end and its
  // neighbour until they reach the density
  mean[0] = 5.;
  morv_distr_cont_set_pdfparams(d, mean, 1);
  rec.clear();
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_EQ(error_reports(rec), 0);
  // the quartiles are the construction points of the next reinitialisation
  const morv_ars_gen *G = ARS_GEN(gen);
  ASSERT_EQ(G->n_starting_cpoints, 2);
  EXPECT_EQ(G->starting_cpoints[0], q0);
  EXPECT_EQ(G->starting_cpoints[1], q1);
  const double F2 = Phi(-3.), F8 = Phi(3.);
  expect_fit(
      draw(gen, 1000000), [&](double x) { return (Phi(x - 5.) - F2) / (F8 - F2); }, 2., 8.);
  morv_free(gen);
  morv_distr_free(d);
}

// the mixture of the normals at -m and m, m = p[0]: log-concave for m <= 1
// (the standard normal for m = 0), two peaks for larger m
double split_logpdf(double x, const MORV_DISTR *d) {
  const double m = par(d, 0, 0.);
  const double a = -(x + m) * (x + m) / 2., b = -(x - m) * (x - m) / 2.;
  const double hi = std::max(a, b);
  return hi + std::log(0.5 * (std::exp(a - hi) + std::exp(b - hi)));
}
double split_dlogpdf(double x, const MORV_DISTR *d) {
  const double m = par(d, 0, 0.);
  const double a = -(x + m) * (x + m) / 2., b = -(x - m) * (x - m) / 2.;
  const double hi = std::max(a, b), ea = std::exp(a - hi), eb = std::exp(b - hi);
  return (-(x + m) * ea - (x - m) * eb) / (ea + eb);
}

TEST_F(Ars, FailedReinitDisablesAndARetryBringsItBack) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_logpdf(d, split_logpdf);
  morv_distr_cont_set_dlogpdf(d, split_dlogpdf);
  const double m0[] = {0.};
  morv_distr_cont_set_pdfparams(d, m0, 1);
  MORV_PAR *par = morv_ars_new(d);
  morv_set_urng(par, urng);
  morv_set_use_distr_privatecopy(par, 0);
  morv_ars_set_reinit_percentiles(par, 2, nullptr);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  const double p0[] = {0.25, 0.75};
  EXPECT_EQ(std::vector<double>(ARS_GEN(gen)->percentiles, ARS_GEN(gen)->percentiles + 2),
            std::vector<double>(p0, p0 + 2));

  // two peaks: every hat fails, three attempts, then the error sampler
  const double m4[] = {4.};
  morv_distr_cont_set_pdfparams(d, m4, 1);
  rec.clear();
  EXPECT_EQ(morv_reinit(gen), MORV_FAILURE);
  EXPECT_TRUE(has("error", MORV_ERR_GEN_DATA, "bad construction points for reinit"));
  EXPECT_EQ(ARS_GEN(gen)->intervals, nullptr);
  morv_reset_errno();
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
  EXPECT_EQ(morv_ars_chg_verify(gen, 1), MORV_FAILURE);
  rec.clear();
  EXPECT_EQ(morv_ars_eval_invcdfhat(gen, 0.5), kInf);
  EXPECT_TRUE(has("error", MORV_ERR_GEN_DATA, "empty generator object"));
  // the method's own sampler on the empty generator says so
  _morv_ars_choose_sampler(gen);
  rec.clear();
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_TRUE(has("error", MORV_ERR_GEN_DATA, "empty generator object"));

  // back to a log-concave density: the percentiles of the empty hat are no
  // points, the retry with equiangular points succeeds
  morv_distr_cont_set_pdfparams(d, m0, 1);
  rec.clear();
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_EQ(ARS_GEN(gen)->n_starting_cpoints, 2);
  expect_fit(draw(gen, 1000000), Phi, -kInf, kInf);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Ars, CloneAndBulkContinueTheSameNumbers) {
  MORV_DISTR *d = make_distr(law("gamma3"));
  MORV_URNG *u1 = morvtest::mt_urng(5), *u2 = morvtest::mt_urng(5);
  MORV_PAR *p1 = morv_ars_new(d), *p2 = morv_ars_new(d);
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
  EXPECT_EQ(ARS_GEN(g1)->n_intervals, ARS_GEN(g2)->n_intervals);
  // a clone goes on with its source's numbers, splits included (u2 is where u1 is)
  MORV_GEN *c = morv_gen_clone(g1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::string(c->genid).rfind("ARS", 0), 0u);
  morv_chg_urng(c, u2);
  for (int i = 0; i < 20000; ++i)
    ASSERT_EQ(morv_sample_cont(c), morv_sample_cont(g1));
  EXPECT_EQ(morv_ars_get_loghatarea(c), morv_ars_get_loghatarea(g1));
  EXPECT_EQ(ARS_GEN(c)->n_intervals, ARS_GEN(g1)->n_intervals);
  morv_free(g2);
  morv_free(c);
  morv_free(g1);
  morv_distr_free(d);
  morv_urng_free(u1);
  morv_urng_free(u2);
}

/* ---- bad input ------------------------------------------------------------------------- */

// not log-concave: the logPDF of the Cauchy density
double cauchy_logpdf(double x, const MORV_DISTR *) { return -std::log1p(x * x); }
double cauchy_dlogpdf(double x, const MORV_DISTR *) { return -2. * x / (1. + x * x); }
// two peaks at -2 and 2
double twopeak_logpdf(double x, const MORV_DISTR *) {
  return std::log(std::exp(-(x + 2) * (x + 2) / 2) + std::exp(-(x - 2) * (x - 2) / 2));
}
double twopeak_dlogpdf(double x, const MORV_DISTR *) {
  const double a = std::exp(-(x + 2) * (x + 2) / 2), b = std::exp(-(x - 2) * (x - 2) / 2);
  return (-(x + 2) * a - (x - 2) * b) / (a + b);
}
double zero_logpdf(double, const MORV_DISTR *) { return -kInf; }
double zero_dlogpdf(double, const MORV_DISTR *) { return 0.; }
double overflow_logpdf(double x, const MORV_DISTR *) { return x > 0.2 ? kInf : -x * x; }
double nan_logpdf(double, const MORV_DISTR *) { return std::nan(""); }

TEST_F(Ars, ConstructorRefusesWhatItCannotUse) {
  EXPECT_EQ(morv_ars_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  EXPECT_EQ(rec.last().objid, "ARS");

  MORV_DISTR *discr = morv_distr_discr_new();
  rec.clear();
  EXPECT_EQ(morv_ars_new(discr), nullptr);
  EXPECT_TRUE(has("error", MORV_ERR_DISTR_INVALID, ""));
  morv_distr_free(discr);

  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, tdrtest::normal_pdf);
  morv_distr_cont_set_dpdf(d, tdrtest::normal_dpdf);
  rec.clear();
  EXPECT_EQ(morv_ars_new(d), nullptr);
  EXPECT_TRUE(has("error", MORV_ERR_DISTR_INCOMPLETE, "logPDF"));
  morv_distr_free(d);

  d = morv_distr_cont_new();
  morv_distr_cont_set_logpdf(d, normal_logpdf);
  rec.clear();
  EXPECT_EQ(morv_ars_new(d), nullptr);
  EXPECT_TRUE(has("error", MORV_ERR_DISTR_INCOMPLETE, "derivative of logPDF"));
  morv_distr_free(d);
}

TEST_F(Ars, InitRefusesDensitiesItCannotSample) {
  struct Bad {
    const char *name;
    MORV_CONT_FN *logpdf, *dlogpdf;
    int code;
    const char *reason;
  };
  const Bad bad[] = {
      {"two_peaks", twopeak_logpdf, twopeak_dlogpdf, MORV_ERR_GEN_CONDITION, nullptr},
      {"zero", zero_logpdf, zero_dlogpdf, MORV_ERR_GEN_CONDITION, "cannot create bounded hat!"},
      {"overflow", overflow_logpdf, normal_dlogpdf, MORV_ERR_GEN_DATA, "logPDF(x) overflow"},
      {"nan", nan_logpdf, normal_dlogpdf, MORV_ERR_GEN_DATA, "logPDF(x) overflow"},
  };
  for (const Bad &b : bad) {
    SCOPED_TRACE(b.name);
    MORV_DISTR *d = morv_distr_cont_new();
    morv_distr_cont_set_logpdf(d, b.logpdf);
    morv_distr_cont_set_dlogpdf(d, b.dlogpdf);
    rec.clear();
    EXPECT_EQ(make(d), nullptr);
    bool found = false;
    for (const auto &r : rec.reports())
      found |= r.type == "error" && r.code == b.code && (!b.reason || r.reason == b.reason);
    EXPECT_TRUE(found);
    morv_distr_free(d);
  }
  // the heavy tails of the Cauchy density among given points
  MORV_DISTR *c = morv_distr_cont_new();
  morv_distr_cont_set_logpdf(c, cauchy_logpdf);
  morv_distr_cont_set_dlogpdf(c, cauchy_dlogpdf);
  const double wide[] = {-3., 0., 3.};
  rec.clear();
  EXPECT_EQ(make(c, 3, wide), nullptr);
  EXPECT_TRUE(has("error", MORV_ERR_GEN_CONDITION, "Squeeze too steep/flat. PDF not T-concave!"));
  morv_distr_free(c);
  // several peaks among given points
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_logpdf(d, twopeak_logpdf);
  morv_distr_cont_set_dlogpdf(d, twopeak_dlogpdf);
  const double stp[] = {-2., 0., 2.};
  rec.clear();
  EXPECT_EQ(make(d, 3, stp), nullptr);
  EXPECT_TRUE(has("error", MORV_ERR_GEN_CONDITION, "PDF not unimodal!"));
  morv_distr_free(d);
}

TEST_F(Ars, SettersCheckTheirValues) {
  MORV_DISTR *d = make_distr(law("normal"));
  MORV_PAR *par = morv_ars_new(d);
  const morv_ars_par *P = ARS_PAR(par);
  EXPECT_EQ(morv_ars_set_max_intervals(par, 0), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "maximum number of intervals < 1"));
  EXPECT_EQ(P->max_intervals, 200);
  EXPECT_EQ(morv_ars_set_max_intervals(par, 50), MORV_OK);
  EXPECT_EQ(par->set, MORV_ARS_SET_MAX_IVS);

  rec.clear();
  const double pts[] = {1., 0.5};
  EXPECT_EQ(morv_ars_set_cpoints(par, 2, pts), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED,
                  "starting points not strictly monotonically increasing"));
  EXPECT_EQ(morv_ars_set_cpoints(par, 1, pts), MORV_OK);
  EXPECT_TRUE(
      has("warning", MORV_ERR_PAR_SET_FAILED, "number of starting points < 2. using defaults"));
  EXPECT_EQ(P->n_starting_cpoints, 2);
  EXPECT_EQ(P->starting_cpoints, nullptr);
  EXPECT_EQ(par->set & 0x003u, MORV_ARS_SET_N_CPOINTS);

  rec.clear();
  const double bad_p[] = {0.5, 0.995};
  EXPECT_EQ(morv_ars_set_reinit_percentiles(par, 2, bad_p), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "percentiles out of range"));
  EXPECT_EQ(morv_ars_set_reinit_percentiles(par, 1, bad_p), MORV_OK);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "number of percentiles < 2. using defaults"));
  EXPECT_EQ(P->percentiles, nullptr);
  EXPECT_EQ(par->set & 0x00cu, MORV_ARS_SET_N_PERCENTILES);

  rec.clear();
  EXPECT_EQ(morv_ars_set_reinit_ncpoints(par, 9), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "number of construction points < 10"));
  EXPECT_EQ(morv_ars_set_reinit_ncpoints(par, 12), MORV_OK);
  EXPECT_EQ(P->retry_ncpoints, 12);
  EXPECT_EQ(morv_ars_set_verify(par, 1), MORV_OK);
  EXPECT_EQ(morv_ars_set_pedantic(par, 1), MORV_OK);
  EXPECT_EQ(par->variant, 0x900u);

  // another method's object, or none
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_PAR *tdr = morv_tdr_new(normal);
  rec.clear();
  EXPECT_EQ(morv_ars_set_verify(tdr, 1), MORV_ERR_PAR_INVALID);
  EXPECT_TRUE(has("error", MORV_ERR_PAR_INVALID, ""));
  EXPECT_EQ(morv_ars_set_max_intervals(nullptr, 5), MORV_ERR_NULL_POINTER);
  morv_par_free(tdr);
  morv_distr_free(normal);

  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(ARS_GEN(gen)->max_intervals, 50);
  EXPECT_EQ(ARS_GEN(gen)->retry_ncpoints, 12);
  rec.clear();
  EXPECT_EQ(morv_ars_chg_reinit_ncpoints(gen, 3), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_ars_chg_reinit_percentiles(gen, 150, nullptr), MORV_OK);
  EXPECT_TRUE(has("warning", MORV_ERR_PAR_SET_FAILED, "number of percentiles > 100. using 100"));
  EXPECT_EQ(ARS_GEN(gen)->n_percentiles, 100);
  EXPECT_DOUBLE_EQ(ARS_GEN(gen)->percentiles[0], 1. / 101.);
  EXPECT_EQ(morv_ars_get_loghatarea(nullptr), kInf);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Ars, EqualLogDensitiesAtANegativeLevelAreNoSecondPeak) {
  // Once the density decreases, a rise beyond round-off of the log-density's
  // magnitude means a second peak; a repeated point (as percentiles of a hat
  // may give) at a negative level is none: its empty interval is dropped.
  MORV_DISTR *d = make_distr(law("normal"));
  MORV_GEN *gen = make(d);
  ASSERT_NE(gen, nullptr);
  morv_ars_gen *G = ARS_GEN(gen);
  G->starting_cpoints =
      static_cast<double *>(std::realloc(G->starting_cpoints, 3 * sizeof(double)));
  G->starting_cpoints[0] = 1.;
  G->starting_cpoints[1] = G->starting_cpoints[2] = 2.;
  G->n_starting_cpoints = 3;
  rec.clear();
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  EXPECT_EQ(error_reports(rec), 0);
  std::vector<double> x;
  for (const morv_ars_interval *iv = G->intervals; iv; iv = iv->next)
    x.push_back(iv->x);
  EXPECT_EQ(std::count(x.begin(), x.end(), 2.), 1);
  EXPECT_EQ(std::count(x.begin(), x.end(), 1.), 1);
  expect_fit(draw(gen, 200000), Phi, -kInf, kInf);
  morv_free(gen);
  morv_distr_free(d);
}

// The exponential with a log-density bent upwards by 1e-10 x^2 / 2: its slopes
// rise by less than the square root of the machine epsilon, which the log
// scale takes for round-off (the tangents meet at the midpoint) instead of a
// density that is not log-concave.
double bent_expo_logpdf(double x, const MORV_DISTR *) { return -x + 0.5e-10 * x * x; }
double bent_expo_dlogpdf(double x, const MORV_DISTR *) { return -1. + 1e-10 * x; }

TEST_F(Ars, SlopesThatRiseWithinRoundOffAreNoFault) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_logpdf(d, bent_expo_logpdf);
  morv_distr_cont_set_dlogpdf(d, bent_expo_dlogpdf);
  morv_distr_cont_set_domain(d, 0., 10.);
  MORV_GEN *gen = make(d);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(error_reports(rec), 0);
  const double F10 = -std::expm1(-10.);
  expect_fit(
      draw(gen, 1000000), [F10](double x) { return -std::expm1(-x) / F10; }, 0., 10.);
  EXPECT_EQ(error_reports(rec), 0);
  EXPECT_NEAR(morv_ars_get_loghatarea(gen), std::log(F10), 1e-6);
  morv_free(gen);
  morv_distr_free(d);
}

// Rising with slope 1 up to 0, flat on [0, 0.01], falling with slope -10
// after it, on (-inf, 100]: a construction point at 80 has a density of
// e^-800, which underflows on the scale of the areas, while its tangent
// carries the hat from 0.01 on, a tenth of the area.
double cliff_logpdf(double x, const MORV_DISTR *) {
  return x < 0. ? x : (x <= 0.01 ? 0. : -10. * (x - 0.01));
}
double cliff_dlogpdf(double x, const MORV_DISTR *) { return x < 0. ? 1. : (x < 0.01 ? 0. : -10.); }
double cliff_cdf(double x) {
  const double Z = 1.01 + 0.1 * (1. - std::exp(-10. * 99.99));
  if (x < 0.) return std::exp(x) / Z;
  if (x <= 0.01) return (1. + x) / Z;
  return std::min(1., (1.01 + 0.1 * (1. - std::exp(-10. * (x - 0.01)))) / Z);
}

TEST_F(Ars, AHatPieceFromAPointWhoseDensityUnderflowsIsSampled) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_logpdf(d, cliff_logpdf);
  morv_distr_cont_set_dlogpdf(d, cliff_dlogpdf);
  morv_distr_cont_set_domain(d, -kInf, 100.);
  // no splitting: the points 0 and 80, and the one set-up adds at -1 to bound
  // the hat, make as many intervals as allowed
  const double stp[] = {0., 80.};
  MORV_PAR *par = morv_ars_new(d);
  morv_set_urng(par, urng);
  morv_ars_set_cpoints(par, 2, stp);
  morv_ars_set_max_intervals(par, 1);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  ASSERT_EQ(ARS_GEN(gen)->n_intervals, ARS_GEN(gen)->max_intervals);
  // verify mode too: the hat there is the tangent at 80, the difference of
  // two terms of about 800, and equals the density up to their round-off
  const routest::Law law{"cliff", nullptr, nullptr, cliff_cdf, -kInf, 100., 0., 1., 1.};
  routest::expect_exact_and_verify_silent(gen, law, rec, morv_ars_chg_verify);
  // the inverse of the hat's distribution function there too
  const double x = morv_ars_eval_invcdfhat(gen, 0.95);
  EXPECT_TRUE(std::isfinite(x) && x > 0.01) << x;
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Ars, AGivenPointOutsideTheDomainIsSkipped) {
  MORV_DISTR *d = make_distr(law("beta25"));
  const double stp[] = {-1., 0.2, 0.5};
  MORV_GEN *gen = make(d, 3, stp);
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(has("warning", MORV_ERR_GEN_DATA, "starting point out of domain"));
  expect_fit(draw(gen, 200000), tdrtest::beta25_cdf, 0., 1.);
  morv_free(gen);
  morv_distr_free(d);
}

/* ---- information text -------------------------------------------------------------------- */

TEST_F(Ars, InformationText) {
  MORV_DISTR *d = make_distr(law("normal_minus1000")); // underflows: area(hat) is 0, its log is not
  MORV_PAR *par = morv_ars_new(d);
  morv_set_urng(par, urng);
  morv_ars_set_verify(par, 1);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  const int n = ARS_GEN(gen)->n_intervals;
  const std::string info = morv_gen_info(gen, 1);
  EXPECT_EQ(info.rfind("generator ID: ARS", 0), 0u) << info;
  for (const char *line : {"   functions = logPDF dlogPDF\n", "   domain    = (-inf, inf)\n",
                           "method: ARS (Transformed Density Rejection -- Gilks&Wild variant)\n",
                           "   T_c(x) = log(x)  ... c = 0\n", "performance characteristics:\n",
                           "   area(hat) = 0  [ log = ", "  [approx.]\n", "parameters:\n",
                           "   cpoints = 2  [default]\n", "   verify = on\n"})
    EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
  EXPECT_EQ(info.find("pedantic"), std::string::npos);
  // the count splits nothing
  EXPECT_EQ(ARS_GEN(gen)->n_intervals, n);
  EXPECT_NE(info.find("   # intervals = " + std::to_string(n) + "\n"), std::string::npos);
  // the estimate: uniforms per draw over two, about the rejection constant
  const size_t at = info.find("   rejection constant = ");
  ASSERT_NE(at, std::string::npos);
  const double rc = std::stod(info.substr(at + 24));
  const double exact = std::exp(morv_ars_get_loghatarea(gen) - law("normal_minus1000").logarea);
  EXPECT_NEAR(rc, exact, 0.05);
  morv_free(gen);

  // with the area known, the rejection constant is exact
  const double p[] = {0., 1., 0.};
  morv_distr_cont_set_pdfparams(d, p, 3);
  morv_distr_cont_set_pdfarea(d, std::sqrt(2. * M_PI));
  const double stp[] = {-1., 1.};
  gen = make(d, 2, stp);
  ASSERT_NE(gen, nullptr);
  const std::string info2 = morv_gen_info(gen, 1);
  char expect[100];
  std::snprintf(expect, sizeof expect, "   rejection constant = %g\n",
                std::exp(morv_ars_get_loghatarea(gen) - law("normal").logarea));
  EXPECT_NE(info2.find(expect), std::string::npos) << info2;
  EXPECT_NE(info2.find("   cpoints = 2  \n"), std::string::npos) << info2;
  morv_free(gen);
  morv_distr_free(d);
}

} // namespace
