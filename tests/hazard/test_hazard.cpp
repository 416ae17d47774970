// Hazard-rate methods HRB, HRD and HRI: goodness of fit against exact
// distribution functions (with verify mode silent), verify reports on hazard
// rates of the wrong shape, the domain step, bad input, the bound on the
// iterations, uniforms of 1, reinitialisation, clone and information texts.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "methods/hr_int.h"
#include "rou/rou_test.h"

namespace {

using namespace routest;

/* ---- hazard rates and their distribution functions ------------------------------ */

// HR(x) = the first parameter (2 by default): the exponential distribution
double hr_const(double, const MORV_DISTR *d) {
  const double *p;
  return morv_distr_cont_get_pdfparams(d, &p) > 0 ? p[0] : 2.;
}
// HR(x) = 1 + 1/(1+x), decreasing from 2 to 1: F(x) = 1 - exp(-x)/(1+x)
double hr_dec(double x, const MORV_DISTR *) { return 1. + 1. / (1. + x); }
// Weibull of shape 2: HR(x) = 2x, F(x) = 1 - exp(-x^2)
double hr_weib2(double x, const MORV_DISTR *) { return 2. * x; }
// Weibull of shape 0.5: HR(x) = 0.5/sqrt(x), F(x) = 1 - exp(-sqrt(x))
double hr_weib05(double x, const MORV_DISTR *) { return 0.5 / std::sqrt(x); }

double cdf_expo2(double x) { return x <= 0. ? 0. : -std::expm1(-2. * x); }
double cdf_dec(double x) { return x <= 0. ? 0. : 1. - std::exp(-x) / (1. + x); }
double cdf_weib2(double x) { return x <= 0. ? 0. : -std::expm1(-x * x); }
// conditioned on X > 0.2 and X > 0.5: the cumulated hazard from the left end
double cdf_weib05_from02(double x) {
  return x <= 0.2 ? 0. : -std::expm1(-(std::sqrt(x) - std::sqrt(0.2)));
}
double cdf_weib2_from05(double x) { return x <= 0.5 ? 0. : -std::expm1(-(x * x - 0.25)); }

const double kWeib2Median = std::sqrt(std::log(2.));

MORV_DISTR *hazard_distr(MORV_CONT_FN *hr, double left = -kInf, double right = kInf) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_hr(d, hr);
  if (left > -kInf || right < kInf) morv_distr_cont_set_domain(d, left, right);
  return d;
}

using ChgVerify = int (*)(MORV_GEN *, int);

struct Method {
  const char *name;
  MORV_PAR *(*make)(const MORV_DISTR *);
  int (*set_verify)(MORV_PAR *, int);
  ChgVerify chg_verify;
};
const Method kHrb{"HRB", morv_hrb_new, morv_hrb_set_verify, morv_hrb_chg_verify};
const Method kHrd{"HRD", morv_hrd_new, morv_hrd_set_verify, morv_hrd_chg_verify};
const Method kHri{"HRI", morv_hri_new, morv_hri_set_verify, morv_hri_chg_verify};
const Method *const kMethods[] = {&kHrb, &kHrd, &kHri};

// a parameter object on the given uniform generator; setting: HRB's bound or
// HRI's p0 (NaN: none)
MORV_PAR *hr_par(const Method &m, const MORV_DISTR *d, MORV_URNG *urng, double setting = NAN) {
  MORV_PAR *p = m.make(d);
  morv_set_urng(p, urng);
  if (!std::isnan(setting)) {
    if (&m == &kHrb) morv_hrb_set_upperbound(p, setting);
    if (&m == &kHri) morv_hri_set_p0(p, setting);
  }
  return p;
}

/* ---- goodness of fit ---------------------------------------------------------------- */

struct Case {
  const char *name;
  const Method *method;
  MORV_CONT_FN *hr;
  double left, right; // domain of the caller's distribution
  double setting;     // bound of HRB, p0 of HRI (NaN: default)
  double (*cdf)(double);
  double law_left; // left end of the law
};

const Case kCases[] = {
    {"HRB_expo2_default_bound", &kHrb, hr_const, -kInf, kInf, NAN, cdf_expo2, 0.},
    {"HRD_expo2", &kHrd, hr_const, -kInf, kInf, NAN, cdf_expo2, 0.},
    {"HRB_decreasing_bound2", &kHrb, hr_dec, 0., kInf, 2., cdf_dec, 0.},
    {"HRB_decreasing_bound5", &kHrb, hr_dec, 0., kInf, 5., cdf_dec, 0.},
    // the domain (-5, 10) becomes (0, infinity)
    {"HRB_decreasing_domain_m5_10", &kHrb, hr_dec, -5., 10., 2., cdf_dec, 0.},
    {"HRD_decreasing", &kHrd, hr_dec, 0., kInf, NAN, cdf_dec, 0.},
    {"HRD_weibull05_from_02", &kHrd, hr_weib05, 0.2, kInf, NAN, cdf_weib05_from02, 0.2},
    {"HRI_weibull2_default_p0", &kHri, hr_weib2, 0., kInf, NAN, cdf_weib2, 0.},
    {"HRI_weibull2_p0_median", &kHri, hr_weib2, 0., kInf, kWeib2Median, cdf_weib2, 0.},
    {"HRI_weibull2_p0_small", &kHri, hr_weib2, 0., kInf, 0.2, cdf_weib2, 0.},
    {"HRI_weibull2_p0_large", &kHri, hr_weib2, 0., kInf, 2.5, cdf_weib2, 0.},
    {"HRI_weibull2_from_05", &kHri, hr_weib2, 0.5, kInf, NAN, cdf_weib2_from05, 0.5},
};

class HazardGof : public testing::TestWithParam<Case> {
protected:
  morvtest::ReportRecorder rec;
};

TEST_P(HazardGof, SampleFollowsTheExactDistributionAndVerifyIsSilent) {
  const Case &c = GetParam();
  MORV_DISTR *d = hazard_distr(c.hr, c.left, c.right);
  MORV_URNG *urng = morvtest::mt_urng(4100 + std::hash<std::string>{}(c.name) % 1000);
  MORV_GEN *gen = morv_init(hr_par(*c.method, d, urng, c.setting));
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(rec.size(), 0u);
  const Law L{c.name, nullptr, nullptr, c.cdf, c.law_left, kInf, c.law_left, 1., 1.};
  expect_exact_and_verify_silent(gen, L, rec, c.method->chg_verify);
  // the generator samples on [left border, infinity) and its distribution says so
  double left, right;
  morv_distr_cont_get_domain(morv_get_distr(gen), &left, &right);
  EXPECT_EQ(left, c.law_left);
  EXPECT_EQ(right, kInf);
  morv_distr_cont_get_domain(d, &left, &right); // the caller's is left alone
  EXPECT_EQ(left, c.left);
  EXPECT_EQ(right, c.right);
  morv_free(gen);
  morv_distr_free(d);
  morv_urng_free(urng);
}

INSTANTIATE_TEST_SUITE_P(Laws, HazardGof, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) {
                           return std::string(info.param.name);
                         });

class Hazard : public morvtest::WithReports {
protected:
  MORV_URNG *urng = morvtest::mt_urng(1913);
  void TearDown() override { morv_urng_free(urng); }

  int reports_with(const char *reason) const {
    int n = 0;
    for (const auto &r : rec.reports())
      n += (r.code == MORV_ERR_GEN_CONDITION && r.reason == reason);
    return n;
  }
};

TEST_F(Hazard, ConstantRateAcceptsEveryPoint) {
  // the exponential with rate 2: the bound of HRB and the first rate of HRD
  // are the hazard rate, so each variate takes one spacing and one uniform
  MORV_DISTR *d = hazard_distr(hr_const);
  for (const Method *m : {&kHrb, &kHrd}) {
    SCOPED_TRACE(m->name);
    MORV_GEN *gen = morv_init(hr_par(*m, d, urng));
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(m == &kHrb ? HRB_GEN(gen)->upper_bound : HRD_GEN(gen)->hr_bound, 2.);
    EXPECT_EQ(morv_test_count_urn(gen, 10000, 0, nullptr), 20000);
    morv_free(gen);
  }
  // a bound of 4 accepts half the points: four uniforms per variate
  MORV_GEN *gen = morv_init(hr_par(kHrb, d, urng, 4.));
  ASSERT_NE(gen, nullptr);
  EXPECT_NEAR(morv_test_count_urn(gen, 100000, 0, nullptr) / 100000., 4., 0.05);
  morv_free(gen);
  morv_distr_free(d);
}

// 1 up to HRI's default p0 = 1 and never below 1 beyond, so the first phase
// sees nothing wrong; but 4 on (1.5, 2.5) and 2 elsewhere: only the second
// phase meets the rate that falls (above or below its value at X1)
double hr_fall_above_p0(double x, const MORV_DISTR *) {
  return x <= 1. ? 1. : (x > 1.5 && x < 2.5) ? 4. : 2.;
}

TEST_F(Hazard, VerifyReportsAHazardRateOfTheWrongShape) {
  MORV_DISTR *dec = hazard_distr(hr_dec, 0., kInf);
  MORV_DISTR *fall = hazard_distr(hr_fall_above_p0, 0., kInf);
  MORV_DISTR *weib = hazard_distr(hr_weib2, 0.5, kInf); // HR(0) = 0 fails HRD's set-up
  const struct Row {
    const char *name;
    const Method *method;
    const MORV_DISTR *d;
    double setting;
    const char *reason;
  } rows[] = {
      {"HRB bound below the rate", &kHrb, dec, 1.5, "upper bound not valid"},
      {"HRD increasing rate", &kHrd, weib, NAN, "HR not decreasing"},
      {"HRI decreasing rate", &kHri, dec, NAN, "HR not increasing"},
      {"HRI rate falling above p0", &kHri, fall, NAN, "HR not increasing"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    rec.clear();
    MORV_PAR *p = hr_par(*r.method, r.d, urng, r.setting);
    r.method->set_verify(p, 1);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    const std::vector<double> x = draw(gen, 10000);
    EXPECT_GT(reports_with(r.reason), 0);
    // sampling goes on: the variates are finite, on the domain
    for (double v : x)
      ASSERT_TRUE(std::isfinite(v) && v >= 0.) << v;
    // and without verify mode the same generator is silent
    rec.clear();
    ASSERT_EQ(r.method->chg_verify(gen, 0), MORV_OK);
    draw(gen, 10000);
    EXPECT_EQ(rec.size(), 0u);
    morv_free(gen);
  }
  morv_distr_free(dec);
  morv_distr_free(weib);
  morv_distr_free(fall);
}

TEST_F(Hazard, HazardRateGivenAsText) {
  MORV_DISTR *d = morv_distr_cont_new();
  ASSERT_EQ(morv_distr_cont_set_hrstr(d, "1 + 1/(1+x)"), MORV_OK);
  morv_distr_cont_set_domain(d, 0., kInf);
  for (const Method *m : {&kHrb, &kHrd}) {
    SCOPED_TRACE(m->name);
    MORV_GEN *gen = morv_init(hr_par(*m, d, urng));
    ASSERT_NE(gen, nullptr);
    EXPECT_GT(morvtest::ks_pvalue(draw(gen, 100000), cdf_dec), 1e-4);
    morv_free(gen);
  }
  morv_distr_free(d);
}

/* ---- bad input ------------------------------------------------------------------------- */

double hr_zero_then(double x, const MORV_DISTR *) { return x < 1.5 ? 0. : x - 1.5; }
double hr_nan(double, const MORV_DISTR *) { return NAN; }
double hr_inf_at_1(double x, const MORV_DISTR *) { return x == 1. ? kInf : 1.; }

TEST_F(Hazard, ConstructorsNeedAContinuousDistributionWithAHazardRate) {
  MORV_DISTR *no_hr = morv_distr_cont_new();
  morv_distr_cont_set_pdf(no_hr, tdrtest::expo_pdf);
  MORV_DISTR *discr = morv_distr_discr_new();
  for (const Method *m : kMethods) {
    SCOPED_TRACE(m->name);
    rec.clear();
    EXPECT_EQ(m->make(nullptr), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER, ""));
    EXPECT_EQ(m->make(discr), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID, ""));
    EXPECT_EQ(m->make(no_hr), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "HR"));
    EXPECT_EQ(rec.last().objid, m->name);
    EXPECT_EQ(rec.size(), 3u);
  }
  morv_distr_free(no_hr);
  morv_distr_free(discr);
}

TEST_F(Hazard, RatesThatCannotStartTheProcessGiveNoGenerator) {
  MORV_DISTR *zero_at_0 = hazard_distr(hr_weib2, 0., kInf);      // HR(0) = 0
  MORV_DISTR *inf_at_0 = hazard_distr(hr_weib05, 0., kInf);      // HR(0) = infinity
  MORV_DISTR *zero_at_p0 = hazard_distr(hr_zero_then, 0., kInf); // HR(1) = 0
  MORV_DISTR *nan = hazard_distr(hr_nan, 0., kInf);
  MORV_DISTR *inf_at_1 = hazard_distr(hr_inf_at_1, 0., kInf);
  const char *kBound = "no valid upper bound for HR at left boundary";
  const char *kP0 = "design point p0 not valid";
  const struct Row {
    const char *name;
    const Method *method;
    const MORV_DISTR *d;
    double setting;
    const char *reason; // null: a generator
  } rows[] = {
      {"HRB zero", &kHrb, zero_at_0, NAN, kBound},
      {"HRB infinite", &kHrb, inf_at_0, NAN, kBound},
      {"HRB NaN", &kHrb, nan, NAN, kBound},
      {"HRB zero with a bound", &kHrb, zero_at_0, 4., nullptr},
      {"HRD zero", &kHrd, zero_at_0, NAN, kBound},
      {"HRD infinite", &kHrd, inf_at_0, NAN, kBound},
      {"HRD NaN", &kHrd, nan, NAN, kBound},
      {"HRI zero at the default p0", &kHri, zero_at_p0, NAN, kP0},
      {"HRI infinite at the default p0", &kHri, inf_at_1, NAN, kP0},
      {"HRI p0 near an infinite HR(0)", &kHri, inf_at_0, 1e-300, nullptr},
      {"HRI NaN", &kHri, nan, NAN, kP0},
      {"HRI p0 where HR > 0", &kHri, zero_at_p0, 2., nullptr},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    rec.clear();
    MORV_GEN *gen = morv_init(hr_par(*r.method, r.d, urng, r.setting));
    if (r.reason) {
      EXPECT_EQ(gen, nullptr);
      EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, r.reason));
    } else {
      EXPECT_NE(gen, nullptr);
    }
    morv_free(gen);
  }
  morv_distr_free(zero_at_0);
  morv_distr_free(inf_at_0);
  morv_distr_free(zero_at_p0);
  morv_distr_free(nan);
  morv_distr_free(inf_at_1);
}

TEST_F(Hazard, SettersRefuseBadValuesAndKeepTheDefault) {
  MORV_DISTR *d = hazard_distr(hr_weib2, 0., kInf);
  MORV_PAR *hrb = morv_hrb_new(d);
  for (double v : {0., -1., kInf, std::nan("")}) {
    rec.clear();
    EXPECT_EQ(morv_hrb_set_upperbound(hrb, v), MORV_ERR_PAR_SET_FAILED);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(rec.last().reason, "bound for hazard rate");
  }
  EXPECT_EQ(hrb->set, 0u);
  EXPECT_EQ(HRB_PAR(hrb)->upper_bound, kInf);
  EXPECT_EQ(morv_hrb_set_upperbound(hrb, 3.), MORV_OK);
  EXPECT_EQ(hrb->set, MORV_HRB_SET_UPPERBOUND);

  MORV_PAR *hri = morv_hri_new(d);
  for (double v : {0., -1., -kInf, std::nan("")}) {
    rec.clear();
    EXPECT_EQ(morv_hri_set_p0(hri, v), MORV_ERR_PAR_SET_FAILED);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().reason, "p0 <= left boundary");
  }
  EXPECT_EQ(hri->set, 0u);
  EXPECT_EQ(HRI_PAR(hri)->p0, 1.);

  // null objects and other methods' objects
  rec.clear();
  EXPECT_EQ(morv_hrb_set_upperbound(nullptr, 1.), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_hri_set_p0(hrb, 1.), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(morv_hrb_set_upperbound(hri, 1.), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(morv_hrd_set_verify(hri, 1), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(morv_hri_set_verify(nullptr, 1), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.size(), 5u);
  morv_par_free(hrb);

  // a p0 accepted by the setter but at or below the left border after the
  // domain step: the default left border + 1 at set-up
  MORV_DISTR *wide = hazard_distr(hr_weib2, -5., 10.);
  MORV_PAR *p = hr_par(kHri, wide, urng, -1.);
  EXPECT_EQ(p->set, MORV_HRI_SET_P0);
  rec.clear();
  MORV_GEN *gen = morv_init(p);
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "p0 <= left boundary"));
  EXPECT_EQ(HRI_GEN(gen)->p0, 1.);
  EXPECT_EQ(HRI_GEN(gen)->hr_p0, 2.);
  // a generator of another method
  rec.clear();
  EXPECT_EQ(morv_hrb_chg_verify(gen, 1), MORV_ERR_GEN_INVALID);
  EXPECT_EQ(morv_hri_chg_verify(nullptr, 1), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.size(), 2u);
  morv_free(gen);
  morv_par_free(hri);
  morv_distr_free(wide);
  morv_distr_free(d);
}

/* ---- draws that cannot finish ------------------------------------------------------------- */

// HR(x) = 1 - x on [0, 1], 0 beyond: the process may run past 1, where no
// mass is left (a defective law)
double hr_ends(double x, const MORV_DISTR *) { return x < 1. ? 1. - x : 0.; }

TEST_F(Hazard, HrdReportsAHazardRateThatReachesZero) {
  MORV_DISTR *d = hazard_distr(hr_ends, 0., kInf);
  MORV_GEN *gen = morv_init(hr_par(kHrd, d, urng));
  ASSERT_NE(gen, nullptr);
  int at_inf = 0;
  for (double x : draw(gen, 10000)) {
    if (x == kInf)
      ++at_inf;
    else
      ASSERT_TRUE(x >= 0. && x < 1.) << x;
  }
  // the mass beyond 1 is exp(-1/2)
  EXPECT_NEAR(at_inf / 10000., std::exp(-0.5), 0.02);
  EXPECT_EQ(reports_with("HR not valid"), at_inf);
  morv_free(gen);
  morv_distr_free(d);
}

// HR = 1 up to 2, infinite beyond: no bound for HRI's second phase there
double hr_wall(double x, const MORV_DISTR *) { return x < 2. ? 1. : kInf; }

TEST_F(Hazard, HriReportsAnInfiniteRateAboveP0) {
  MORV_DISTR *d = hazard_distr(hr_wall, 0., kInf);
  MORV_GEN *gen = morv_init(hr_par(kHri, d, urng));
  ASSERT_NE(gen, nullptr);
  int at_inf = 0;
  for (double x : draw(gen, 10000)) {
    if (x == kInf)
      ++at_inf;
    else
      ASSERT_TRUE(x >= 0. && x < 2.) << x;
  }
  // the first point of the process beyond 2 has probability exp(-2)
  EXPECT_NEAR(at_inf / 10000., std::exp(-2.), 0.015);
  EXPECT_EQ(reports_with("HR not valid"), at_inf);
  morv_free(gen);
  morv_distr_free(d);
}

// the hazard rate of HRI's p0 = 1 is 0.5; it rises to 3 on (1.5, 1.6) only
double hr_bump(double x, const MORV_DISTR *) { return (x > 1.5 && x < 1.6) ? 3. : 0.5; }

TEST_F(Hazard, HriSecondPhaseEndsAtTheFirstPoint) {
  // a first-phase point on the bump starts a second process that would never
  // accept beyond it; it stops there, so every draw finishes in a few steps
  MORV_DISTR *d = hazard_distr(hr_bump, 0., kInf);
  MORV_GEN *gen = morv_init(hr_par(kHri, d, urng));
  ASSERT_NE(gen, nullptr);
  const long urn = morv_test_count_urn(gen, 100000, 0, nullptr);
  EXPECT_LT(urn, 100000 * 20);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Hazard, ADrawWithoutProgressSwitchesTheGeneratorOff) {
  // a hazard rate that is NaN beyond the left end: no point is ever accepted
  MORV_DISTR *d = hazard_distr(hr_nan, 0., kInf);
  MORV_GEN *gen = morv_init(hr_par(kHrb, d, urng, 1.));
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_SAMPLING, "too many iterations: rate or hazard rate wrong"));
  rec.clear();
  morv_reset_errno();
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "generator switched off"));
  EXPECT_EQ(morv_hrb_chg_verify(gen, 1), MORV_FAILURE);
  morv_free(gen);
  morv_distr_free(d);

  // a bound so small that the first spacing overflows
  MORV_DISTR *e = hazard_distr(hr_const);
  gen = morv_init(hr_par(kHrb, e, urng, 5e-324));
  ASSERT_NE(gen, nullptr);
  rec.clear();
  EXPECT_EQ(morv_sample_cont(gen), kInf);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_SAMPLING, "point at infinity: rate too small"));
  morv_free(gen);
  morv_distr_free(e);
}

// every 1001st number is 1 (the others from a seeded engine): rare enough to
// leave the law as it is, and met by spacings and acceptance tests alike
struct OneUrng {
  MORV_URNG *mt;
  long n = 0;
  static double sample(void *state) {
    auto *z = static_cast<OneUrng *>(state);
    return (z->n++ % 1001 == 0) ? 1. : morv_urng_sample(z->mt);
  }
};

TEST_F(Hazard, UniformOneIsDrawnAgain) {
  MORV_DISTR *dec = hazard_distr(hr_dec, 0., kInf);
  MORV_DISTR *weib = hazard_distr(hr_weib2, 0., kInf);
  for (const Method *m : kMethods) {
    SCOPED_TRACE(m->name);
    OneUrng one{morvtest::mt_urng(31)};
    MORV_URNG *u = morv_urng_new(OneUrng::sample, &one);
    MORV_GEN *gen = morv_init(hr_par(*m, m == &kHri ? weib : dec, u, m == &kHrb ? 2. : NAN));
    ASSERT_NE(gen, nullptr);
    const std::vector<double> x = draw(gen, 100000);
    for (double v : x)
      ASSERT_TRUE(std::isfinite(v)) << v;
    EXPECT_GT(morvtest::ks_pvalue(x, m == &kHri ? cdf_weib2 : cdf_dec), 1e-4);
    EXPECT_EQ(rec.size(), 0u);
    morv_free(gen);
    morv_urng_free(u);
    morv_urng_free(one.mt);
  }
  morv_distr_free(dec);
  morv_distr_free(weib);
}

/* ---- generators ---------------------------------------------------------------------------- */

TEST_F(Hazard, ReinitFollowsTheDistributionAndAFailureLeavesTheErrorSampler) {
  for (const Method *m : kMethods) {
    SCOPED_TRACE(m->name);
    MORV_DISTR *d = hazard_distr(hr_const, 0., kInf);
    const double rate1 = 1.;
    morv_distr_cont_set_pdfparams(d, &rate1, 1);
    MORV_PAR *p = hr_par(*m, d, urng);
    morv_set_use_distr_privatecopy(p, 0);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    // a new rate: HRB's default bound and HRI's HR(p0) follow it
    const double rate3 = 3.;
    morv_distr_cont_set_pdfparams(d, &rate3, 1);
    ASSERT_EQ(morv_reinit(gen), MORV_OK);
    expect_fit(
        draw(gen, 200000), [](double x) { return x <= 0. ? 0. : -std::expm1(-3. * x); }, 0., kInf);
    // a rate of 0: the set-up check fails, the error sampler stays
    const double rate0 = 0.;
    morv_distr_cont_set_pdfparams(d, &rate0, 1);
    rec.clear();
    EXPECT_EQ(morv_reinit(gen), MORV_ERR_GEN_CONDITION);
    EXPECT_EQ(rec.size(), 1u);
    morv_reset_errno();
    EXPECT_EQ(morv_sample_cont(gen), kInf);
    EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
    EXPECT_EQ(m->chg_verify(gen, 1), MORV_FAILURE);
    EXPECT_EQ(gen->variant, 0u);
    // and a good rate again
    morv_distr_cont_set_pdfparams(d, &rate3, 1);
    ASSERT_EQ(morv_reinit(gen), MORV_OK);
    EXPECT_TRUE(std::isfinite(morv_sample_cont(gen)));
    EXPECT_EQ(m->chg_verify(gen, 1), MORV_OK);
    morv_free(gen);
    morv_distr_free(d);
  }
}

TEST_F(Hazard, CloneContinuesWithItsSourcesNumbers) {
  MORV_DISTR *weib = hazard_distr(hr_weib2, 0., kInf);
  MORV_DISTR *dec = hazard_distr(hr_dec, 0., kInf);
  for (const Method *m : kMethods) {
    SCOPED_TRACE(m->name);
    MORV_GEN *gen = morv_init(hr_par(*m, m == &kHri ? weib : dec, urng, m == &kHri ? 0.5 : NAN));
    ASSERT_NE(gen, nullptr);
    MORV_GEN *clone = morv_gen_clone(gen);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(std::string(morv_get_genid(clone)).rfind(std::string(m->name) + ".", 0), 0u);
    MORV_URNG *u1 = morvtest::mt_urng(4), *u2 = morvtest::mt_urng(4);
    morv_chg_urng(gen, u1);
    morv_chg_urng(clone, u2);
    const std::vector<double> a = draw(gen, 10000);
    morv_free(gen);
    EXPECT_EQ(draw(clone, 10000), a);
    morv_free(clone);
    morv_urng_free(u1);
    morv_urng_free(u2);
  }
  morv_distr_free(weib);
  morv_distr_free(dec);
}

TEST_F(Hazard, InformationTexts) {
  MORV_DISTR *expo = hazard_distr(hr_const);
  MORV_DISTR *weib = hazard_distr(hr_weib2, 0.5, 3.);
  const std::string head = "\n\ndistribution:\n   name      = unknown\n"
                           "   type      = continuous univariate distribution\n"
                           "   functions = HR\n";
  const struct Row {
    const Method *method;
    const MORV_DISTR *d;
    double setting;
    bool verify;
    std::string tail; // everything after the distribution's name
  } rows[] = {
      {&kHrb, expo, NAN, false,
       "   domain    = (0, inf)\n\nmethod: HRB (Hazard Rate Bounded)\n\n"
       "performance characteristics:\n   E[#interations] = 2.00  [approx.]\n\n"
       "parameters:\n  upperbound = 2  [default]\n\n"
       "[ Hint: You should set \"upperbound\" for the given hazard rate. ]\n\n"},
      {&kHrb, expo, 4., true, "parameters:\n  upperbound = 4  \n   verify = on\n\n\n"},
      {&kHrd, expo, NAN, false,
       "   domain    = (0, inf)\n\nmethod: HRD (Hazard Rate Decreasing)\n\n"
       "performance characteristics:\n   E[#interations] = 2.00  [approx.]\n\n"
       "parameters:\n\n\n"},
      {&kHri, weib, NAN, false,
       "   domain    = (0.5, inf)\n\nmethod: HRI (Hazard Rate Increasing)\n\n"
       "performance characteristics:\n   E[#interations] = "},
      {&kHri, weib, NAN, false,
       "parameters:\n   p0 = 1.5  [default]\n\n"
       "[ Hint: You can set the design point \"p0\" to increase performance. ]\n\n"},
      {&kHri, weib, 0.8, true, "parameters:\n   p0 = 0.8  \n   verify = on\n\n\n"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.tail);
    MORV_PAR *p = hr_par(*r.method, r.d, urng, r.setting);
    if (r.verify) r.method->set_verify(p, 1);
    MORV_GEN *gen = morv_init(p);
    ASSERT_NE(gen, nullptr);
    const std::string text = morv_gen_info(gen, 1);
    EXPECT_EQ(text.rfind(std::string("generator ID: ") + r.method->name + ".", 0), 0u) << text;
    EXPECT_NE(text.find(head), std::string::npos) << text;
    EXPECT_NE(text.find(r.tail), std::string::npos) << text;
    // without help: no parameters
    EXPECT_EQ(std::string(morv_gen_info(gen, 0)).find("parameters:"), std::string::npos);
    morv_free(gen);
  }
  morv_distr_free(expo);
  morv_distr_free(weib);
}

} // namespace
