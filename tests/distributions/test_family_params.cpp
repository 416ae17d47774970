// Construction of the standard continuous families: identifiers, names, flags,
// stored parameters and domains, the reports of bad parameter lists, the
// parameter setter, truncation and the special values at the ends.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "distr/distr_int.h"
#include "support/morvel_test.h"

namespace {

using morvtest::ReportRecorder;
constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN makes every ordered comparison false, so a plain test such as sigma <= 0 would let it
// through. The cases that use it below expect a refusal all the same.
const double kNaN = std::nan("");

using Ctor = MORV_DISTR *(*)(const double *, int);

// An empty list is handed over as a null pointer with count 0, since data() of an empty vector
// need not be null. The count is taken from the vector, so cases with a deliberately wrong count
// must call the constructor themselves.
MORV_DISTR *make(Ctor ctor, const std::vector<double> &p) {
  return ctor(p.empty() ? nullptr : p.data(), static_cast<int>(p.size()));
}

/* ---- identifiers, names, flags and domains ---------------------------------- */

struct IdCase {
  Ctor ctor;
  std::vector<double> params;
  unsigned id;
  const char *name;
  unsigned known; // MORV_DS_MODE / MORV_DS_PDFAREA at construction
  // Ends of the standard domain for these parameters. A location parameter moves the left end:
  // exponential {2, 5} starts at 5 and weibull {2, 1, -1} at -1.
  double left, right;
  // has_logpdf stands for the log-density and its derivative together; the test expects both or
  // neither.
  bool has_logpdf, has_cdf, has_invcdf;
};

// Most rows know mode and area from the start. Lognormal has only the area flag, and gig and burr
// have neither, so their rows spell the flags out.
constexpr unsigned MA = MORV_DS_MODE | MORV_DS_PDFAREA;

// Built on the first call and kept for the whole run, so the returned reference stays valid. Burr
// is represented by type XII alone, and the check for a missing density in the test below relies
// on that.
const std::vector<IdCase> &id_cases() {
  static const std::vector<IdCase> table = {
      {morv_distr_beta, {2, 3, -1, 4}, MORV_DISTR_BETA, "beta", MA, -1, 4, true, true, false},
      {morv_distr_cauchy, {}, MORV_DISTR_CAUCHY, "cauchy", MA, -kInf, kInf, true, true, true},
      {morv_distr_chi, {3}, MORV_DISTR_CHI, "chi", MA, 0, kInf, false, true, false},
      {morv_distr_chisquare,
       {3},
       MORV_DISTR_CHISQUARE,
       "chisquare",
       MA,
       0,
       kInf,
       false,
       true,
       false},
      {morv_distr_exponential,
       {2, 5},
       MORV_DISTR_EXPONENTIAL,
       "exponential",
       MA,
       5,
       kInf,
       true,
       true,
       true},
      {morv_distr_extremeI,
       {},
       MORV_DISTR_EXTREME_I,
       "extremeI",
       MA,
       -kInf,
       kInf,
       false,
       true,
       true},
      {morv_distr_extremeII,
       {2, -3, 1},
       MORV_DISTR_EXTREME_II,
       "extremeII",
       MA,
       -3,
       kInf,
       false,
       true,
       true},
      {morv_distr_F, {2, 3}, MORV_DISTR_F, "F", MA, 0, kInf, true, true, false},
      {morv_distr_gamma, {2, 1, 7}, MORV_DISTR_GAMMA, "gamma", MA, 7, kInf, true, true, false},
      {morv_distr_gig, {1, 2}, MORV_DISTR_GIG, "gig", 0u, 0, kInf, false, false, false},
      {morv_distr_laplace, {}, MORV_DISTR_LAPLACE, "laplace", MA, -kInf, kInf, true, true, true},
      {morv_distr_logistic,
       {},
       MORV_DISTR_LOGISTIC,
       "logistic",
       MA,
       -kInf,
       kInf,
       false,
       true,
       true},
      {morv_distr_lognormal,
       {0, 1, 2},
       MORV_DISTR_LOGNORMAL,
       "lognormal",
       MORV_DS_PDFAREA,
       2,
       kInf,
       false,
       false,
       false},
      {morv_distr_lomax, {2}, MORV_DISTR_LOMAX, "lomax", MA, 0, kInf, false, true, true},
      {morv_distr_normal, {}, MORV_DISTR_NORMAL, "normal", MA, -kInf, kInf, true, true, true},
      {morv_distr_pareto, {2, 3}, MORV_DISTR_PARETO, "pareto", MA, 2, kInf, false, true, true},
      {morv_distr_powerexponential,
       {2},
       MORV_DISTR_POWEREXPONENTIAL,
       "powerexponential",
       MA,
       -kInf,
       kInf,
       true,
       true,
       false},
      {morv_distr_rayleigh, {2}, MORV_DISTR_RAYLEIGH, "rayleigh", MA, 0, kInf, false, true, false},
      {morv_distr_slash, {}, MORV_DISTR_SLASH, "slash", MA, -kInf, kInf, false, false, false},
      {morv_distr_student, {3}, MORV_DISTR_STUDENT, "student", MA, -kInf, kInf, false, true, false},
      {morv_distr_triangular, {}, MORV_DISTR_TRIANGULAR, "triangular", MA, 0, 1, false, true, true},
      {morv_distr_uniform, {-1, 2}, MORV_DISTR_UNIFORM, "uniform", MA, -1, 2, true, true, true},
      {morv_distr_weibull,
       {2, 1, -1},
       MORV_DISTR_WEIBULL,
       "weibull",
       MA,
       -1,
       kInf,
       false,
       true,
       true},
      {morv_distr_burr, {12, 2, 3}, MORV_DISTR_BURR_XII, "burr", 0u, 0, kInf, false, true, true},
  };
  return table;
}

// Walks through the table once and checks what a fresh object holds before any update routine has
// run, so flags and function pointers are those set by the constructor.
TEST(FamilyObjects, IdentifierNameFlagsAndDomain) {
  ReportRecorder rec;
  for (const auto &c : id_cases()) {
    SCOPED_TRACE(c.name);
    MORV_DISTR *d = make(c.ctor, c.params);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(rec.size(), 0u);
    EXPECT_EQ(d->type, MORV_DISTR_CONT);
    EXPECT_EQ(d->id, c.id);
    // The expected identifiers are the library's own constants, so the comparison above could not
    // notice a constant whose lowest bit is clear. This check can.
    EXPECT_EQ(d->id & 1u, 1u);
    EXPECT_STREQ(morv_distr_get_name(d), c.name);
    // The whole flag word is compared, so a surplus flag fails as well as a missing one.
    EXPECT_EQ(d->set, MORV_DS_STDDOMAIN | MORV_DS_DOMAIN | c.known);
    double l, r;
    morv_distr_cont_get_domain(d, &l, &r);
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(r, c.right);
    const auto &k = d->data.cont;
    // The stored area is expected to be 1 even for gig and burr, whose area flag is not set. The
    // number alone therefore does not say that the area is known.
    EXPECT_EQ(k.area, 1.0);
    EXPECT_EQ(k.logpdf != nullptr, c.has_logpdf);
    EXPECT_EQ(k.dlogpdf != nullptr, c.has_logpdf);
    EXPECT_EQ(k.cdf != nullptr, c.has_cdf);
    EXPECT_EQ(k.invcdf != nullptr, c.has_invcdf);
    EXPECT_EQ(k.pdf != nullptr, c.id != MORV_DISTR_BURR_XII);
    // every family has special generators but chisquare, F, lognormal and rayleigh
    const bool without_special = c.id == MORV_DISTR_CHISQUARE || c.id == MORV_DISTR_F ||
                                 c.id == MORV_DISTR_LOGNORMAL || c.id == MORV_DISTR_RAYLEIGH;
    // Both sides are truth values, so a family that gains or loses its special generators has to
    // be moved in or out of the list above.
    EXPECT_EQ(k.init_special == nullptr, without_special);
    EXPECT_NE(k.set_params, nullptr);
    // a clone is a working copy
    MORV_DISTR *cl = morv_distr_clone(d);
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->id, c.id);
    // Clone and original get the same point and must agree exactly, since the same routine works
    // on equal parameters. For l = 0 the point is 0.5; for an infinite left end it stays at minus
    // infinity.
    if (k.cdf) {
      EXPECT_EQ(morv_distr_cont_eval_cdf(0.5 * (l + 1), cl),
                morv_distr_cont_eval_cdf(0.5 * (l + 1), d));
    }
    // The clone is an object of its own and needs its own free; releasing the original does not
    // replace it.
    morv_distr_free(cl);
    morv_distr_free(d);
  }
  // The recorder is not cleared inside the loop, so a report from any step of any family, cloning
  // and evaluation included, still shows here.
  EXPECT_EQ(rec.size(), 0u);
}

/* ---- stored parameters --------------------------------------------------------- */

struct StoreCase {
  const char *label;
  Ctor ctor;
  std::vector<double> given;
  // May be longer than the given list, when defaults are filled in. A list in its shortest form
  // can be stored as short as it was given.
  std::vector<double> stored; // its size is the stored count
};

// Shows when defaults are written out. A normal without parameters stores nothing, but normal(2)
// stores 2 and the default 1. In the same way gamma(2) keeps one value while gamma(2,3) gets the
// location 0 as a third. Burr stores the rounded type, 4 for 3.6.
TEST(FamilyObjects, StoredParameters) {
  const std::vector<StoreCase> table = {
      {"normal()", morv_distr_normal, {}, {}},
      {"normal(2)", morv_distr_normal, {2}, {2, 1}},
      {"cauchy(1)", morv_distr_cauchy, {1}, {1, 1}},
      {"exponential(3)", morv_distr_exponential, {3}, {3, 0}},
      {"extremeII(2)", morv_distr_extremeII, {2}, {2}},
      {"extremeII(2,1)", morv_distr_extremeII, {2, 1}, {2, 1, 1}},
      {"gamma(2)", morv_distr_gamma, {2}, {2}},
      {"gamma(2,3)", morv_distr_gamma, {2, 3}, {2, 3, 0}},
      {"gig(1,2)", morv_distr_gig, {1, 2}, {1, 2, 1}},
      {"laplace()", morv_distr_laplace, {}, {0, 1}},
      {"lognormal(1,2)", morv_distr_lognormal, {1, 2}, {1, 2, 0}},
      {"lomax(2)", morv_distr_lomax, {2}, {2, 1}},
      {"triangular()", morv_distr_triangular, {}, {0.5}},
      {"uniform()", morv_distr_uniform, {}, {0, 1}},
      {"weibull(2,3)", morv_distr_weibull, {2, 3}, {2, 3, 0}},
      {"beta(2,3)", morv_distr_beta, {2, 3}, {2, 3}},
      {"beta(2,3,4,5)", morv_distr_beta, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {"slash()", morv_distr_slash, {}, {}},
      {"burr(3.6,2,5)", morv_distr_burr, {3.6, 2, 5}, {4, 2, 5}},
      {"burr(2,2)", morv_distr_burr, {2, 2}, {2, 2}},
  };
  ReportRecorder rec;
  for (const auto &c : table) {
    SCOPED_TRACE(c.label);
    MORV_DISTR *d = make(c.ctor, c.given);
    ASSERT_NE(d, nullptr);
    const double *p = nullptr;
    const int n = morv_distr_cont_get_pdfparams(d, &p);
    // Must stop the test on a mismatch, because the loop indexes both arrays up to n. With a count
    // of 0 the loop does not run and p is not read.
    ASSERT_EQ(n, static_cast<int>(c.stored.size()));
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(p[i], c.stored[i]) << i;
    morv_distr_free(d);
  }
  EXPECT_EQ(rec.size(), 0u);
}

// A count of 0 marks the standard form, so the object has no mu or sigma to standardise with; the
// values must be those of the plain formula.
TEST(FamilyObjects, StandardNormalSkipsStandardisation) {
  MORV_DISTR *d = morv_distr_normal(nullptr, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->data.cont.n_params, 0);
  for (double x : {-3.5, -1.0, 0.0, 0.25, 2.0}) {
    // Exact equality is fair here because -x needs no rounding. The density goes through exp and
    // sqrt, so the next check allows a few units in the last place.
    EXPECT_EQ(morv_distr_cont_eval_dlogpdf(x, d), -x);
    EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(x, d), std::exp(-0.5 * x * x) / std::sqrt(2 * M_PI));
  }
  EXPECT_EQ(morv_distr_cont_get_mode(d), 0.0);
  morv_distr_free(d);
}

TEST(FamilyObjects, ModeFoundByTheGenericSearch) {
  // closed forms: lognormal exp(zeta - sigma^2) + theta; gig eta ((theta - 1) +
  // sqrt((theta - 1)^2 + omega^2)) / omega
  ReportRecorder rec;
  // In the order of the formulas: zeta = 1, sigma = 0.5, theta = 2 gives exp(1 - 0.25) + 2, about
  // 4.117. For gig, theta = 2.5, omega = 1.5, eta = 3 gives 3 (1.5 + sqrt(4.5)) / 1.5, about
  // 7.243.
  const double ln[] = {1, 0.5, 2}, gg[] = {2.5, 1.5, 3};
  MORV_DISTR *a = morv_distr_lognormal(ln, 3), *b = morv_distr_gig(gg, 3);
  // Has to come before the getter, which works out the missing mode on demand. Only here can the
  // test see that the constructor left it open.
  EXPECT_FALSE(a->set & MORV_DS_MODE);
  EXPECT_NEAR(morv_distr_cont_get_mode(a), std::exp(0.75) + 2, 1e-6);
  EXPECT_NEAR(morv_distr_cont_get_mode(b), 3 * (1.5 + std::sqrt(1.5 * 1.5 + 1.5 * 1.5)) / 1.5,
              1e-6);
  // The search marks its result as approximate, which is why the modes are compared within 1e-6
  // and not exactly.
  EXPECT_TRUE(b->set & MORV_DS_MODE_APPROX);
  morv_distr_free(a);
  morv_distr_free(b);
  EXPECT_EQ(rec.size(), 0u);
}

/* ---- bad parameter lists ----------------------------------------------------- */

struct ErrCase {
  const char *label;
  Ctor ctor;
  std::vector<double> params;
  // Kept apart from the vector to allow mismatches: an empty vector with count 2 tests the null
  // pointer, and the count -3 must be reported as too few.
  int n; // count handed over (may differ from the vector's size)
  // Family name, used twice: as the expected object id of the report and as the ending of the
  // expected source path.
  const char *file;
  const char *type;
  int code;
  // Compared as a whole, so the spelling matters down to the dot in "alpha <= 0." and an empty
  // string demands an empty reason.
  const char *reason;
  bool object; // warnings still give an object
};

// Short names for the two codes that nearly all rows expect, to keep the table readable.
constexpr int NUMP = MORV_ERR_DISTR_NUM_PARAMS;
constexpr int DOM = MORV_ERR_DISTR_PARAM_DOMAIN;

// Rows come in two kinds. Errors give no object. Warnings have the code NUMP and still give an
// object, because surplus values can be dropped. For burr the type is rounded before it is judged:
// 0.4 becomes 0 and is out of range, while 3.6 becomes type 4 and then lacks its c.
const std::vector<ErrCase> &err_cases() {
  static const std::vector<ErrCase> t = {
      {"normal sigma 0", morv_distr_normal, {0, 0}, 2, "normal", "error", DOM, "sigma <= 0", false},
      {"normal sigma NaN",
       morv_distr_normal,
       {0, kNaN},
       2,
       "normal",
       "error",
       DOM,
       "sigma <= 0",
       false},
      {"normal mu NaN",
       morv_distr_normal,
       {kNaN, 1},
       2,
       "normal",
       "error",
       DOM,
       "parameter not finite",
       false},
      {"normal sigma inf",
       morv_distr_normal,
       {0, kInf},
       2,
       "normal",
       "error",
       DOM,
       "parameter not finite",
       false},
      {"normal 3", morv_distr_normal, {0, 1, 2}, 3, "normal", "warning", NUMP, "too many", true},
      {"normal null vector",
       morv_distr_normal,
       {},
       2,
       "normal",
       "error",
       MORV_ERR_NULL_POINTER,
       "",
       false},
      {"cauchy lambda",
       morv_distr_cauchy,
       {0, -1},
       2,
       "cauchy",
       "error",
       DOM,
       "lambda <= 0",
       false},
      {"cauchy 3", morv_distr_cauchy, {0, 1, 1}, 3, "cauchy", "warning", NUMP, "too many", true},
      {"chi none", morv_distr_chi, {}, 0, "chi", "error", NUMP, "too few", false},
      {"chi negative count", morv_distr_chi, {}, -3, "chi", "error", NUMP, "too few", false},
      {"chi nu", morv_distr_chi, {-1}, 1, "chi", "error", DOM, "nu <= 0", false},
      {"chi 2", morv_distr_chi, {1, 2}, 2, "chi", "warning", NUMP, "too many", true},
      {"chisquare nu", morv_distr_chisquare, {0}, 1, "chisquare", "error", DOM, "nu <= 0", false},
      {"exponential sigma",
       morv_distr_exponential,
       {-1},
       1,
       "exponential",
       "error",
       DOM,
       "sigma <= 0",
       false},
      {"extremeI theta",
       morv_distr_extremeI,
       {0, 0},
       2,
       "extremeI",
       "error",
       DOM,
       "theta <= 0",
       false},
      {"extremeII none", morv_distr_extremeII, {}, 0, "extremeII", "error", NUMP, "too few", false},
      {"extremeII k", morv_distr_extremeII, {0}, 1, "extremeII", "error", DOM, "k <= 0", false},
      {"extremeII theta",
       morv_distr_extremeII,
       {1, 0, -1},
       3,
       "extremeII",
       "error",
       DOM,
       "theta <= 0",
       false},
      {"F one", morv_distr_F, {1}, 1, "F", "error", NUMP, "too few", false},
      {"F nu2", morv_distr_F, {1, 0}, 2, "F", "error", DOM, "nu <= 0", false},
      {"F nu1 NaN", morv_distr_F, {kNaN, 1}, 2, "F", "error", DOM, "nu <= 0", false},
      {"gamma none", morv_distr_gamma, {}, 0, "gamma", "error", NUMP, "too few", false},
      {"gamma alpha", morv_distr_gamma, {0}, 1, "gamma", "error", DOM, "alpha <= 0.", false},
      {"gamma beta", morv_distr_gamma, {1, 0}, 2, "gamma", "error", DOM, "beta <= 0.", false},
      {"gamma location inf",
       morv_distr_gamma,
       {1, 1, -kInf},
       3,
       "gamma",
       "error",
       DOM,
       "parameter not finite",
       false},
      {"gamma 4", morv_distr_gamma, {1, 1, 0, 9}, 4, "gamma", "warning", NUMP, "too many", true},
      {"gig one", morv_distr_gig, {1}, 1, "gig", "error", NUMP, "too few", false},
      {"gig omega", morv_distr_gig, {1, 0}, 2, "gig", "error", DOM, "omega <= 0", false},
      {"gig eta", morv_distr_gig, {1, 1, 0}, 3, "gig", "error", DOM, "eta <= 0", false},
      {"laplace phi", morv_distr_laplace, {0, 0}, 2, "laplace", "error", DOM, "phi <= 0", false},
      {"logistic beta",
       morv_distr_logistic,
       {0, -2},
       2,
       "logistic",
       "error",
       DOM,
       "beta <= 0",
       false},
      {"lognormal one", morv_distr_lognormal, {0}, 1, "lognormal", "error", NUMP, "too few", false},
      {"lognormal sigma",
       morv_distr_lognormal,
       {0, 0},
       2,
       "lognormal",
       "error",
       DOM,
       "sigma <= 0",
       false},
      {"lomax a", morv_distr_lomax, {0}, 1, "lomax", "error", DOM, "a <= 0", false},
      {"lomax C", morv_distr_lomax, {1, 0}, 2, "lomax", "error", DOM, "C <= 0", false},
      {"pareto one", morv_distr_pareto, {1}, 1, "pareto", "error", NUMP, "too few", false},
      {"pareto k", morv_distr_pareto, {0, 1}, 2, "pareto", "error", DOM, "k <= 0", false},
      {"pareto a", morv_distr_pareto, {1, 0}, 2, "pareto", "error", DOM, "a <= 0", false},
      {"powerexponential tau",
       morv_distr_powerexponential,
       {0},
       1,
       "powerexponential",
       "error",
       DOM,
       "tau <= 0",
       false},
      {"rayleigh sigma",
       morv_distr_rayleigh,
       {0},
       1,
       "rayleigh",
       "error",
       DOM,
       "sigma <= 0.",
       false},
      {"slash one", morv_distr_slash, {1}, 1, "slash", "warning", NUMP, "too many", true},
      {"student nu", morv_distr_student, {0}, 1, "student", "error", DOM, "nu <= 0.", false},
      {"triangular above",
       morv_distr_triangular,
       {1.5},
       1,
       "triangular",
       "error",
       DOM,
       "H < 0 || H > 1",
       false},
      {"triangular below",
       morv_distr_triangular,
       {-0.1},
       1,
       "triangular",
       "error",
       DOM,
       "H < 0 || H > 1",
       false},
      {"triangular NaN",
       morv_distr_triangular,
       {kNaN},
       1,
       "triangular",
       "error",
       DOM,
       "H < 0 || H > 1",
       false},
      {"uniform one", morv_distr_uniform, {1}, 1, "uniform", "error", NUMP, "too few", false},
      {"uniform a = b", morv_distr_uniform, {1, 1}, 2, "uniform", "error", DOM, "a >= b", false},
      {"uniform 3", morv_distr_uniform, {0, 1, 2}, 3, "uniform", "warning", NUMP, "too many", true},
      {"weibull c", morv_distr_weibull, {0}, 1, "weibull", "error", DOM, "c <= 0", false},
      {"weibull alpha",
       morv_distr_weibull,
       {1, 0},
       2,
       "weibull",
       "error",
       DOM,
       "alpha <= 0",
       false},
      {"beta one", morv_distr_beta, {1}, 1, "beta", "error", NUMP, "too few", false},
      {"beta q", morv_distr_beta, {1, 0}, 2, "beta", "error", DOM, "p <= 0 or q <= 0", false},
      {"beta a = b", morv_distr_beta, {1, 1, 2, 2}, 4, "beta", "error", DOM, "a >= b", false},
      {"beta three", morv_distr_beta, {1, 2, 3}, 3, "beta", "warning", NUMP, "", true},
      {"beta five", morv_distr_beta, {1, 2, 0, 1, 9}, 5, "beta", "warning", NUMP, "too many", true},
      {"burr none", morv_distr_burr, {}, 0, "burr", "error", NUMP, "too few", false},
      {"burr type 13",
       morv_distr_burr,
       {13, 1},
       2,
       "burr",
       "error",
       DOM,
       "type < 1 || type > 12",
       false},
      {"burr type 0.4",
       morv_distr_burr,
       {0.4, 1},
       2,
       "burr",
       "error",
       DOM,
       "type < 1 || type > 12",
       false},
      {"burr type NaN",
       morv_distr_burr,
       {kNaN, 1},
       2,
       "burr",
       "error",
       DOM,
       "type < 1 || type > 12",
       false},
      {"burr IV without c", morv_distr_burr, {4, 1}, 2, "burr", "error", NUMP, "too few", false},
      {"burr 3.6 without c", morv_distr_burr, {3.6, 1}, 2, "burr", "error", NUMP, "too few", false},
      {"burr type only", morv_distr_burr, {2}, 1, "burr", "error", NUMP, "too few", false},
      {"burr k", morv_distr_burr, {1, 0}, 2, "burr", "error", DOM, "k <= 0 || c <= 0", false},
      {"burr c", morv_distr_burr, {12, 2, -1}, 3, "burr", "error", DOM, "k <= 0 || c <= 0", false},
      {"burr II with c", morv_distr_burr, {2, 1, 5}, 3, "burr", "warning", NUMP, "too many", true},
  };
  return t;
}

TEST(FamilyObjects, BadParameterListsReport) {
  ReportRecorder rec;
  for (const auto &c : err_cases()) {
    SCOPED_TRACE(c.label);
    // Each case must start from an empty recorder, or the count of exactly one report below would
    // include those of earlier rows.
    rec.clear();
    // Calls the constructor directly and not through make, because the count c.n may differ from
    // the size of the vector.
    MORV_DISTR *d = c.ctor(c.params.empty() ? nullptr : c.params.data(), c.n);
    EXPECT_EQ(d != nullptr, c.object);
    // Must stop the test if nothing was recorded, since last() is read next. Exactly one report
    // also rules out a bad list being reported twice on its way through the constructor.
    ASSERT_EQ(rec.size(), 1u);
    const auto &r = rec.last();
    // Wrapping the expected name in a std::string makes this a comparison of text, not of
    // pointers.
    EXPECT_EQ(r.objid, std::string(c.file));
    EXPECT_EQ(r.file, std::string("src/distributions/c_") + c.file);
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.reason, c.reason);
    // For the refused lists d is null, so this also calls the free routine with a null pointer.
    morv_distr_free(d);
  }
}

TEST(FamilyObjects, SurplusParametersAreIgnored) {
  ReportRecorder rec;
  // The same three numbers serve both families: as cauchy they mean location 1 and scale 2, as
  // beta p = 1 and q = 2, with the 3 dropped each time.
  const double p3[] = {1, 2, 3};
  MORV_DISTR *c = morv_distr_cauchy(p3, 3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->data.cont.n_params, 2);
  // At its location a Cauchy density is 1 / (pi lambda). With lambda = 2 that is about 0.159,
  // which shows that the first two values were still used.
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(1.0, c), 1 / (2 * M_PI));
  morv_distr_free(c);
  // beta with three parameters is beta(p, q) on [0, 1]
  MORV_DISTR *b = morv_distr_beta(p3, 3);
  ASSERT_NE(b, nullptr);
  // Two stored values mean the standard interval. The surplus 3 must not end up as a left end
  // without a right one.
  EXPECT_EQ(b->data.cont.n_params, 2);
  double l, r;
  morv_distr_cont_get_domain(b, &l, &r);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(r, 1.0);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(0.25, b), 1.5); // 2 (1 - x) at x = 1/4
  morv_distr_free(b);
}

/* ---- the parameter setter ------------------------------------------------------ */

class FamilySetter : public morvtest::WithReports {};

TEST_F(FamilySetter, NewParametersTakeEffectAtOnce) {
  // Starts from the form without stored parameters, so the setter has to take the object from a
  // count of 0 to 2.
  MORV_DISTR *d = morv_distr_normal(nullptr, 0);
  const double p[] = {1, 2};
  ASSERT_EQ(morv_distr_cont_set_pdfparams(d, p, 2), MORV_OK);
  // the density is normalised for the new sigma without an area update
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(1.0, d), 1 / (2 * std::sqrt(2 * M_PI)));
  // Looked at before the getter runs: the setter has dropped the old mode 0, and the getter then
  // finds the new one at mu = 1.
  EXPECT_FALSE(d->set & MORV_DS_MODE);
  EXPECT_EQ(morv_distr_cont_get_mode(d), 1.0);
  // The density was already rescaled for sigma = 2, so the area over the full domain is still 1.
  EXPECT_EQ(morv_distr_cont_get_pdfarea(d), 1.0);
  EXPECT_EQ(rec.size(), 0u);
  morv_distr_free(d);
}

TEST_F(FamilySetter, RefusedParametersKeepTheOldOnes) {
  const double p[] = {2, 3};
  // The third parameter is filled in with the location 0, which is why the count read back below
  // is 3 and not 2.
  MORV_DISTR *d = morv_distr_gamma(p, 2);
  const double before = morv_distr_cont_eval_pdf(4.0, d);
  // Only the second value is bad. A setter that stored values while checking them would already
  // have touched the object before it refuses.
  const double bad[] = {2, -1};
  EXPECT_EQ(morv_distr_cont_set_pdfparams(d, bad, 2), MORV_ERR_DISTR_PARAM_DOMAIN);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_PARAM_DOMAIN, "beta <= 0."));
  const double *q;
  ASSERT_EQ(morv_distr_cont_get_pdfparams(d, &q), 3);
  EXPECT_EQ(q[1], 3.0);
  // Exact equality with the value from before the call: the normalisation must be untouched too,
  // not only the stored parameters.
  EXPECT_EQ(morv_distr_cont_eval_pdf(4.0, d), before);
  morv_distr_free(d);
}

TEST_F(FamilySetter, DomainFollowsParametersOnlyWhileStandard) {
  const double p[] = {1, 2};
  MORV_DISTR *d = morv_distr_exponential(p, 2);
  // The second parameter is the location, so the standard domain should move its left end from 2
  // to 5.
  const double q[] = {1, 5};
  ASSERT_EQ(morv_distr_cont_set_pdfparams(d, q, 2), MORV_OK);
  double l, r;
  morv_distr_cont_get_domain(d, &l, &r);
  EXPECT_EQ(l, 5.0);
  // after a domain of the caller, new parameters keep it
  ASSERT_EQ(morv_distr_cont_set_domain(d, 6.0, 8.0), MORV_OK);
  // This flag decides what the next parameter change does to the domain, so setting a domain by
  // hand has to clear it.
  EXPECT_FALSE(d->set & MORV_DS_STDDOMAIN);
  // Going back to location 2 would pull a standard domain to a left end of 2. The ends 6 and 8
  // must survive instead.
  ASSERT_EQ(morv_distr_cont_set_pdfparams(d, p, 2), MORV_OK);
  morv_distr_cont_get_domain(d, &l, &r);
  EXPECT_EQ(l, 6.0);
  EXPECT_EQ(r, 8.0);
  morv_distr_free(d);
}

TEST_F(FamilySetter, BurrTypeIsFixed) {
  const double p[] = {2, 3};
  MORV_DISTR *d = morv_distr_burr(p, 2);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->id, MORV_DISTR_BURR_II);
  // A complete and valid list for type 3, so the change of type is the only ground for refusing
  // it.
  const double other[] = {3, 1, 1};
  EXPECT_EQ(morv_distr_cont_set_pdfparams(d, other, 3), MORV_ERR_DISTR_PARAM_DOMAIN);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_PARAM_DOMAIN, "type cannot be changed"));
  // 2.2 rounds to 2, the type the object already has, so the list is accepted and k changes from 3
  // to 5.
  const double same[] = {2.2, 5};
  EXPECT_EQ(morv_distr_cont_set_pdfparams(d, same, 2), MORV_OK);
  EXPECT_EQ(d->data.cont.params[1], 5.0);
  EXPECT_EQ(d->id, MORV_DISTR_BURR_II);
  morv_distr_free(d);
}

/* ---- truncation ---------------------------------------------------------------- */

TEST_F(FamilySetter, TruncatedAreaAndMode) {
  const double p[] = {3};
  MORV_DISTR *d = morv_distr_gamma(p, 1);
  ASSERT_EQ(morv_distr_cont_set_domain(d, 5.0, 10.0), MORV_OK);
  // The area 1 belongs to the full domain. Cutting the domain must mark it as unknown, or the old
  // value would be taken for the truncated density.
  EXPECT_FALSE(d->set & MORV_DS_PDFAREA);
  // The new area is the difference of the distribution function at the two ends, about 0.122. The
  // density itself is not rescaled to 1.
  ASSERT_EQ(morv_distr_cont_upd_pdfarea(d), MORV_OK);
  // P(3, 10) - P(3, 5) for the gamma(3) distribution (closed form, mpmath)
  EXPECT_NEAR(d->data.cont.area, 0.99723060428448842 - 0.87534798051691886, 1e-14);
  // the mode 2 lies left of the domain: it moves to the left end
  ASSERT_EQ(morv_distr_cont_upd_mode(d), MORV_OK);
  // To the right of 2 the density only falls, so its maximum on [5, 10] is exactly the left end
  // and no tolerance is needed.
  EXPECT_EQ(d->data.cont.mode, 5.0);
  morv_distr_free(d);

  MORV_DISTR *n = morv_distr_normal(nullptr, 0);
  ASSERT_EQ(morv_distr_cont_set_domain(n, 0.0, kInf), MORV_OK);
  // By symmetry half the mass lies right of 0. No update call comes first here: the getter has to
  // refresh the area itself after the domain has changed.
  EXPECT_DOUBLE_EQ(morv_distr_cont_get_pdfarea(n), 0.5);
  morv_distr_free(n);
}

/* ---- values at the ends and without a mode ---------------------------------------------- */

TEST_F(FamilySetter, BetaWithoutMode) {
  // With p and q both below 1 the density grows without bound at 0 and at 1, so it has no maximum
  // to report.
  const double p[] = {0.5, 0.5};
  MORV_DISTR *d = morv_distr_beta(p, 2);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->set & MORV_DS_MODE);
  // Infinity together with the mode flag means it is known that there is no mode. Code that reads
  // the mode must test for this and not treat the flag as a promise of a finite number.
  EXPECT_EQ(d->data.cont.mode, kInf);
  // The family's own routine is called directly here and gives its code without a report. The
  // public update further down answers the same situation with a different code.
  EXPECT_EQ(d->data.cont.upd_mode(d), MORV_ERR_DISTR_NO_PROPERTY);
  // Counted before the public update is called, so it covers just the constructor and the family's
  // routine.
  EXPECT_EQ(rec.size(), 0u);
  EXPECT_EQ(morv_distr_cont_upd_mode(d), MORV_ERR_DISTR_DATA_MISSING);
  morv_distr_free(d);
}

// One end of a domain with the expected density and slope there. Infinite values are real
// expectations, for densities with a pole or a vertical tangent at the end.
struct EndCase {
  const char *label;
  Ctor ctor;
  std::vector<double> params;
  double x;
  double pdf, dpdf; // NaN: not checked
};

// exp(-LNC) of each case (closed forms)
const double kF2 = 1.0;                   // F(2, nu2): 1
const double kGamma1 = 1.0;               // gamma(1): 1
// A half-normal density is twice the normal one, so at 0 it is 2 / sqrt(2 pi) = sqrt(2 / pi),
// about 0.798.
const double kChi1 = std::sqrt(2 / M_PI); // chi(1): half-normal at 0
// The density is exp(-x / 2) / 2, which gives 0.5 at 0 and the slope -0.25 in the table.
const double kChisq2 = 0.5;               // chisquare(2)

TEST(FamilyEnds, ValuesAtTheLeftEnd) {
  // The rows step through the power of x that rules near 0. For gamma(a) it is a - 1: below 0 the
  // density is infinite, at 0 finite, between 0 and 1 it is zero with infinite slope, at 1 the
  // slope is finite, above that it is zero. For F the power is nu1 / 2 - 1, and F(2, nu2) has the
  // slope -(nu2 + 2) / nu2, so -5/3 for nu2 = 3. triangular(1) is taken at its right end, where 2x
  // has its peak.
  const std::vector<EndCase> table = {
      {"F(1,3)", morv_distr_F, {1, 3}, 0, kInf, -kInf},
      {"F(2,3)", morv_distr_F, {2, 3}, 0, kF2, -kF2 * 5. / 3.},
      {"F(2,7)", morv_distr_F, {2, 7}, 0, kF2, -kF2 * 9. / 7.},
      {"F(3,3)", morv_distr_F, {3, 3}, 0, 0, kInf},
      {"F(6,3)", morv_distr_F, {6, 3}, 0, 0, 0},
      {"gamma(0.5)", morv_distr_gamma, {0.5}, 0, kInf, -kInf},
      {"gamma(1)", morv_distr_gamma, {1}, 0, kGamma1, -kGamma1},
      {"gamma(1.5)", morv_distr_gamma, {1.5}, 0, 0, kInf},
      {"gamma(2)", morv_distr_gamma, {2}, 0, 0, 1.0},
      {"gamma(3)", morv_distr_gamma, {3}, 0, 0, 0},
      {"chi(1)", morv_distr_chi, {1}, 0, kChi1, 0},
      {"chi(0.5)", morv_distr_chi, {0.5}, 0, kInf, -kInf},
      {"chi(3)", morv_distr_chi, {3}, 0, 0, 0},
      {"chisquare(2)", morv_distr_chisquare, {2}, 0, kChisq2, -0.25},
      {"chisquare(1)", morv_distr_chisquare, {1}, 0, kInf, -kInf},
      {"chisquare(4)", morv_distr_chisquare, {4}, 0, 0, 0.25},
      {"weibull(1)", morv_distr_weibull, {1}, 0, 1, -1},
      {"weibull(0.5)", morv_distr_weibull, {0.5}, 0, kInf, -kInf},
      {"weibull(2)", morv_distr_weibull, {2}, 0, 0, 2},
      {"rayleigh(2)", morv_distr_rayleigh, {2}, 0, 0, 0.25},
      {"triangular(0)", morv_distr_triangular, {0}, 0, 2, -2},
      {"triangular(1)", morv_distr_triangular, {1}, 1, 2, 2},
      {"beta(1,3)", morv_distr_beta, {1, 3}, 0, 3, -6},
      {"beta(2,3)", morv_distr_beta, {2, 3}, 0, 0, 12},
      {"beta(0.5,3)", morv_distr_beta, {0.5, 3}, 0, kInf, -kInf},
  };
  ReportRecorder rec;
  for (const auto &c : table) {
    SCOPED_TRACE(c.label);
    MORV_DISTR *d = make(c.ctor, c.params);
    ASSERT_NE(d, nullptr);
    // An infinite expectation goes through the same check, since an infinity equals another of the
    // same sign.
    EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(c.x, d), c.pdf);
    EXPECT_DOUBLE_EQ(morv_distr_cont_eval_dpdf(c.x, d), c.dpdf);
    // the right-hand limit: the density just inside the domain is close
    const double inside = c.x + (c.x == 0 ? 1e-14 : -1e-14);
    const double f = morv_distr_cont_eval_pdf(inside, d);
    // A distance of 1e-14 still leaves a visible change where the slope is infinite: gamma(1.5) is
    // about 1.1e-7 there, well inside 1e-5. With a pole no limit can be compared, only size:
    // gamma(0.5) is about 5.6e6, far above 1e4.
    if (std::isfinite(c.pdf)) {
      EXPECT_NEAR(f, c.pdf, 1e-5 * (1 + c.pdf));
    } else {
      EXPECT_GT(f, 1e4);
    }
    morv_distr_free(d);
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST(FamilyEnds, LogDensityAtTheLeftEnd) {
  ReportRecorder rec;
  // nu1 = 1, 2 and 5 with nu2 = 4 give a pole, a finite value and a zero of the density at 0, so
  // the log-density is plus infinity, 0 and minus infinity.
  const double f1[] = {1, 4}, f2[] = {2, 4}, f3[] = {5, 4};
  MORV_DISTR *a = morv_distr_F(f1, 2), *b = morv_distr_F(f2, 2), *c = morv_distr_F(f3, 2);
  EXPECT_EQ(morv_distr_cont_eval_logpdf(0, a), kInf);
  EXPECT_EQ(morv_distr_cont_eval_dlogpdf(0, a), -kInf);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_logpdf(0, b), 0.0); // exp(-LNC) = 1
  // The slope of the log-density at 0 for nu1 = 2 is -(nu2 + 2) / nu2, here -6/4.
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_dlogpdf(0, b), -1.5);
  EXPECT_EQ(morv_distr_cont_eval_logpdf(0, c), -kInf);
  // The density is 0 at the end and rises from there, so its logarithm climbs from minus infinity
  // with an infinite slope.
  EXPECT_EQ(morv_distr_cont_eval_dlogpdf(0, c), kInf);
  // Left of the domain the log-density is minus infinity as well, but its derivative is set to 0,
  // unlike the infinite value at the end itself.
  EXPECT_EQ(morv_distr_cont_eval_logpdf(-1, c), -kInf);
  EXPECT_EQ(morv_distr_cont_eval_dlogpdf(-1, c), 0.0);
  for (MORV_DISTR *d : {a, b, c})
    morv_distr_free(d);
  EXPECT_EQ(rec.size(), 0u);
}

} // namespace
