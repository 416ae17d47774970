// The standard discrete families: parameters and their reports, domains,
// modes, sums, and the mass and distribution functions against values
// computed in 40-digit arithmetic (mpmath: the PMF from log-gamma, the CDF as
// the regularised upper incomplete gamma or beta function, or as exact
// rational sums).
#include <cfloat>
#include <climits>
#include <cmath>

#include "dstd/dstd_test.h"

namespace {

using namespace dstdtest;
using morvtest::ReportRecorder;

// Checks the discrete distribution objects against tabulated numbers, calling the library through
// its public functions and in places reading the object's fields directly. The Poisson tests build
// their objects straight from the constructor, while the table-driven tests go through make, which
// turns a family name and a parameter list into an object that own then holds. Tests of refused
// input need a ReportRecorder in place before the failing call, and clear it wherever an earlier
// report could satisfy a later check. Tests that change a domain or a parameter do so first and
// then read the mode or the sum, because both depend on it.
struct Value {
  // Poisson reads one entry; the rest are zero-filled by the aggregate initialiser and are not
  // passed on, since the count given is 1.
  double param[3];
  int k;
  double pmf, cdf;
};

// The bound scales with the expected value, so a tail mass near 1e-10 is held to the same relative
// accuracy as one near 0.1. An expected value of 0 would leave no tolerance, and a NaN would fail.
void expect_close(double got, double want, double rel, const char *what, int k) {
  EXPECT_NEAR(got, want, rel * std::fabs(want)) << what << " at k = " << k;
}

// Covers both tails and the centre for small, moderate and large theta, where direct powers and
// factorials would overflow.
TEST(Poisson, MassAndDistributionFunction) {
  const Value values[] = {
      {{3.7}, 0, 0.024723526470339391203, 0.024723526470339391203},
      {{3.7}, 5, 0.14286892970396470991, 0.83008829507595711077},
      {{3.7}, 20, 2.3497425505482238454e-9, 0.99999999950314462546},
      {{1000.0}, 900, 0.00007516954352125952229, 0.00069776732779630678213},
      {{1000.0}, 1000, 0.012614611348721499718, 0.50840936716850599121},
      {{1000.0}, 1100, 0.000094989442422995075762, 0.99913235903655643791},
      {{0.001}, 3, 1.6650008330556249861e-10, 0.99999999999995836665},
  };
  for (const Value &v : values) {
    auto d = own(morv_distr_poisson(v.param, 1));
    ASSERT_TRUE(d);
    // the log of the PMF is a sum of terms of size k log(theta) and theta,
    // whose rounding errors the exponential turns into relative ones
    const double cond = 1.0 + v.k * std::fabs(std::log(v.param[0])) + v.param[0];
    // For theta = 1000 and k = 1000, cond is 1 + 6907.8 + 1000, about 7909, which gives a relative
    // tolerance near 1.4e-11. A fixed bound would be too strict here or too loose for small theta.
    expect_close(morv_distr_discr_eval_pmf(v.k, d.get()), v.pmf, 8 * DBL_EPSILON * cond, "pmf",
                 v.k);
    expect_close(morv_distr_discr_eval_cdf(v.k, d.get()), v.cdf, 1e-12, "cdf", v.k);
    // Left of the support the answer must be exactly 0, not merely small, hence no tolerance.
    EXPECT_EQ(morv_distr_discr_eval_pmf(-1, d.get()), 0.0);
    EXPECT_EQ(morv_distr_discr_eval_cdf(-1, d.get()), 0.0);
  }
}

// Follows one object through creation, a new domain, new parameters and a refused change; the
// later steps depend on the state left by the earlier ones.
TEST(Poisson, ParametersDomainModeAndSum) {
  ReportRecorder rec;
  EXPECT_EQ(morv_distr_poisson(nullptr, 0), nullptr);
  EXPECT_EQ(rec.last().objid, "poisson");
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_NUM_PARAMS);
  EXPECT_EQ(rec.last().reason, "too few");
  // NaN compares false with everything, so a plain theta <= 0 test would let it through; it must
  // be refused with the same reason.
  const double bad[] = {0.0, -1.0, NAN};
  for (double theta : bad) {
    EXPECT_EQ(morv_distr_poisson(&theta, 1), nullptr);
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_PARAM_DOMAIN);
    EXPECT_EQ(rec.last().reason, "theta <= 0");
  }
  // a mode beyond the ints
  for (double theta : {3e9, HUGE_VAL}) {
    // The mode is stored as an int, and 3e9 exceeds INT_MAX = 2147483647.
    EXPECT_EQ(morv_distr_poisson(&theta, 1), nullptr);
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_PARAM_DOMAIN);
    EXPECT_EQ(rec.last().reason, "theta too large");
  }
  // Drops the refusals above, so the warning checked next can only come from the constructor with
  // a surplus parameter.
  rec.clear();
  const double two[] = {7.5, 1.0};
  auto d = own(morv_distr_poisson(two, 2));
  ASSERT_TRUE(d);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().reason, "too many");
  EXPECT_EQ(d->id, MORV_DISTR_POISSON);
  EXPECT_STREQ(morv_distr_get_name(d.get()), "poisson");
  const double *p;
  // The surplus 1.0 was dropped: a count of 2 here would mean it had been stored.
  EXPECT_EQ(morv_distr_discr_get_pmfparams(d.get(), &p), 1);
  int left, right;
  morv_distr_discr_get_domain(d.get(), &left, &right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, INT_MAX);
  // The mode is theta rounded down, 7.5 to 7.
  EXPECT_EQ(morv_distr_discr_get_mode(d.get()), 7);
  // Masking with the four flags first lets other bits of the set differ without failing the test.
  EXPECT_EQ(d->set & (MORV_DS_STDDOMAIN | MORV_DS_DOMAIN | MORV_DS_PMFSUM | MORV_DS_MODE),
            MORV_DS_STDDOMAIN | MORV_DS_DOMAIN | MORV_DS_PMFSUM | MORV_DS_MODE);
  EXPECT_EQ(morv_distr_discr_get_pmfsum(d.get()), 1.0);

  // a changed domain: the sum is CDF(right) - CDF(left - 1)
  ASSERT_EQ(morv_distr_discr_set_domain(d.get(), 3, 9), MORV_OK);
  // The domain must be set before this call, since the sum is computed for the domain the object
  // holds at that moment.
  ASSERT_EQ(morv_distr_discr_upd_pmfsum(d.get()), MORV_OK);
  EXPECT_NEAR(morv_distr_discr_get_pmfsum(d.get()),
              morv_distr_discr_eval_cdf(9, d.get()) - morv_distr_discr_eval_cdf(2, d.get()), 1e-15);
  // the mode is clipped into the domain
  const double big[] = {20.0};
  ASSERT_EQ(morv_distr_discr_set_pmfparams(d.get(), big, 1), MORV_OK);
  // With theta = 20 the mass peaks at 19 and 20, both right of the domain 3 to 9 set above, so
  // either choice of mode ends at 9.
  ASSERT_EQ(morv_distr_discr_upd_mode(d.get()), MORV_OK);
  EXPECT_EQ(morv_distr_discr_get_mode(d.get()), 9);
  // a refused parameter leaves the object as it was
  const double zero[] = {0.0};
  EXPECT_EQ(morv_distr_discr_set_pmfparams(d.get(), zero, 1), MORV_ERR_DISTR_PARAM_DOMAIN);
  // The pointer is fetched again after the refused call; the value 20 shows that the last accepted
  // parameter survived, not the 7.5 from creation.
  EXPECT_EQ(morv_distr_discr_get_pmfparams(d.get(), &p), 1);
  EXPECT_EQ(p[0], 20.0);
}

// Passes the count through unchanged, so tables can also ask for too few parameters. The caller
// owns the result. An unknown name gives a null pointer without a report, which the tables notice
// as a failed creation or an empty recorder.
MORV_DISTR *make(const std::string &f, const double *p, int n) {
  if (f == "binomial") return morv_distr_binomial(p, n);
  if (f == "geometric") return morv_distr_geometric(p, n);
  if (f == "hypergeometric") return morv_distr_hypergeometric(p, n);
  if (f == "logarithmic") return morv_distr_logarithmic(p, n);
  if (f == "negativebinomial") return morv_distr_negativebinomial(p, n);
  if (f == "poisson") return morv_distr_poisson(p, n);
  if (f == "zipf") return morv_distr_zipf(p, n);
  return nullptr;
}

// The mass functions are exponentials of sums of log-gamma values: their
// relative error grows with the size of those terms, hence the tolerances.
TEST(DiscreteFamilies, MassAndDistributionFunctions) {
  struct Row {
    const char *family;
    // The length of this list is the parameter count handed to the constructor, which is how zipf
    // is tested with one and with two parameters.
    std::vector<double> params;
    int k;
    double pmf, cdf; // cdf NaN: not checked (the family may have none)
    // Relative, and used for both functions. For the binomial with n = 2147483646 the log-gamma
    // terms are near 4.4e10; times the double epsilon 2.2e-16 that is an error of about 1e-5, the
    // tolerance of that row.
    double tol;
  } rows[] = {
      {"binomial", {10, 0.3}, 0, 0.02824752490000000448, 0.02824752490000000448, 1e-14},
      {"binomial", {10, 0.3}, 3, 0.266827932, 0.64961071840000002962, 1e-14},
      {"binomial", {10, 0.3}, 9, 0.00013778099999999995629, 0.9999940951, 1e-14},
      {"binomial", {1000, 0.5}, 450, 0.00016939724527711569296, 0.00086526804248815880412, 1e-11},
      {"binomial", {1000, 0.5}, 520, 0.011340982371187727466, 0.90261683576911725606, 1e-11},
      {"binomial", {30, 0.9}, 20, 0.00036527724108234668084, 0.00045435511490538172311, 1e-13},
      {"binomial", {2147483646, 0.3}, 644245094, 0.000018786050512373691425, NAN, 1e-5},
      {"geometric", {0.3}, 0, 0.2999999999999999889, 0.2999999999999999889, 1e-15},
      {"geometric", {0.3}, 10, 0.0084742574700000010304, 0.98022673256999999655, 1e-14},
      {"geometric", {1e-6}, 1000000, 3.6787925723164509429e-7, 0.63212111064761212071, 1e-9},
      {"geometric", {0.999}, 3, 9.9900000000000266098e-10, 0.999999999999, 1e-12},
      {"hypergeometric", {10, 4, 8}, 2, 0.13333333333333333333, NAN, 1e-14},
      {"hypergeometric", {10, 4, 8}, 4, 0.33333333333333333333, NAN, 1e-14},
      {"hypergeometric", {1000, 300, 200}, 60, 0.068710903098831705846, NAN, 1e-11},
      {"hypergeometric", {1000, 300, 200}, 90, 1.9877289186626819453e-7, NAN, 1e-11},
      {"hypergeometric", {1e9, 4e8, 3e8}, 120000000, 0.000056194627556275482464, NAN, 1e-5},
      {"logarithmic", {0.5}, 1, 0.72134752044448170368, NAN, 1e-15},
      {"logarithmic", {0.5}, 7, 0.0016101507152778609457, NAN, 1e-14},
      {"logarithmic", {0.98}, 50, 0.0018617972316717537325, NAN, 1e-13},
      {"logarithmic", {0.999999}, 1000, 0.000072310067380030903662, NAN, 1e-9},
      {"negativebinomial", {0.4, 2.5}, 0, 0.10119288512538815267, NAN, 1e-14},
      {"negativebinomial", {0.4, 2.5}, 3, 0.14344091466523769048, NAN, 1e-14},
      {"negativebinomial", {0.01, 10}, 900, 0.0013235288424238171841, NAN, 1e-12},
      {"negativebinomial", {0.7, 0.5}, 20, 3.6573803080067805336e-12, NAN, 1e-13},
      {"zipf", {1.0}, 4, 0.0625, NAN, 1e-15},    // 4^-2, not normalised
      {"zipf", {1.0, 2.0}, 3, 0.04, NAN, 1e-15}, // (3 + 2)^-2
  };
  for (const Row &r : rows) {
    // Adds the family name to failure messages, since the assertions are shared by the rows.
    SCOPED_TRACE(r.family);
    auto d = own(make(r.family, r.params.data(), static_cast<int>(r.params.size())));
    ASSERT_TRUE(d);
    expect_close(morv_distr_discr_eval_pmf(r.k, d.get()), r.pmf, r.tol, "pmf", r.k);
    const std::string f = r.family;
    const bool has_cdf = f == "binomial" || f == "geometric" || f == "poisson";
    // Checked in both directions: a missing distribution function fails, and so does one that
    // appears for a family listed without it.
    EXPECT_EQ(morv_distr_discr_get_cdf(d.get()) != nullptr, has_cdf);
    // NaN marks a value that is not given; comparing with it would always fail.
    if (!std::isnan(r.cdf))
      expect_close(morv_distr_discr_eval_cdf(r.k, d.get()), r.cdf, r.tol, "cdf", r.k);
    int left, right;
    morv_distr_discr_get_domain(d.get(), &left, &right);
    // Subtracting 1 from INT_MIN would overflow, which is undefined for signed integers.
    if (left > INT_MIN) {
      EXPECT_EQ(morv_distr_discr_eval_pmf(left - 1, d.get()), 0.0);
    }
    // A right end of INT_MAX has no neighbour to test. The binomial with n = 2147483646 just
    // passes the guard, and its neighbour is INT_MAX itself.
    if (right < INT_MAX) {
      EXPECT_EQ(morv_distr_discr_eval_pmf(right + 1, d.get()), 0.0);
    }
  }
}

// Each row must yield a null pointer and an error with the exact code and text. Integer parameters
// are judged by their rounded value, so n = 0.4 counts as 0 and is refused as n <= 0.
TEST(DiscreteFamilies, ParameterErrorsAreReportedAndRefused) {
  ReportRecorder rec;
  struct Row {
    const char *family;
    // May be empty, which hands the constructor a count of 0.
    std::vector<double> params;
    int code;
    const char *reason;
  } rows[] = {
      {"binomial", {10}, MORV_ERR_DISTR_NUM_PARAMS, "too few"},
      {"binomial", {10, 0.0}, MORV_ERR_DISTR_PARAM_DOMAIN, "p <= 0 || p >= 1 || n <= 0"},
      {"binomial", {10, 1.0}, MORV_ERR_DISTR_PARAM_DOMAIN, "p <= 0 || p >= 1 || n <= 0"},
      {"binomial", {0.4, 0.5}, MORV_ERR_DISTR_PARAM_DOMAIN, "p <= 0 || p >= 1 || n <= 0"},
      {"binomial", {10, NAN}, MORV_ERR_DISTR_PARAM_DOMAIN, "p <= 0 || p >= 1 || n <= 0"},
      {"binomial", {2147483648.0, 0.5}, MORV_ERR_DISTR_PARAM_DOMAIN, "n too large"},
      {"binomial", {INFINITY, 0.5}, MORV_ERR_DISTR_PARAM_DOMAIN, "n too large"},
      {"geometric", {}, MORV_ERR_DISTR_NUM_PARAMS, "too few"},
      {"geometric", {1.0}, MORV_ERR_DISTR_PARAM_DOMAIN, "p <= 0 || p >= 1"},
      {"hypergeometric", {10, 4}, MORV_ERR_DISTR_NUM_PARAMS, "too few"},
      {"hypergeometric",
       {10, 4, 10},
       MORV_ERR_DISTR_PARAM_DOMAIN,
       "M, N, n must be > 0 and n<N M<N"},
      {"hypergeometric",
       {10, 10, 4},
       MORV_ERR_DISTR_PARAM_DOMAIN,
       "M, N, n must be > 0 and n<N M<N"},
      {"hypergeometric",
       {10, 0.4, 4},
       MORV_ERR_DISTR_PARAM_DOMAIN,
       "M, N, n must be > 0 and n<N M<N"},
      {"hypergeometric",
       {3e9, 4, 4},
       MORV_ERR_DISTR_PARAM_DOMAIN,
       "M, N, n must be > 0 and n<N M<N"},
      {"logarithmic", {0.0}, MORV_ERR_DISTR_PARAM_DOMAIN, "theta <= 0 || theta >= 1"},
      {"logarithmic", {1.0}, MORV_ERR_DISTR_PARAM_DOMAIN, "theta <= 0 || theta >= 1"},
      {"negativebinomial", {0.5}, MORV_ERR_DISTR_NUM_PARAMS, "too few"},
      {"negativebinomial", {0.5, 0.0}, MORV_ERR_DISTR_PARAM_DOMAIN, "p <= 0 || p >= 1 || r <= 0"},
      {"negativebinomial", {0.5, INFINITY}, MORV_ERR_DISTR_PARAM_DOMAIN, "parameter not finite"},
      {"zipf", {}, MORV_ERR_DISTR_NUM_PARAMS, "too few"},
      {"zipf", {0.0}, MORV_ERR_DISTR_PARAM_DOMAIN, "rho <= 0"},
      {"zipf", {1.0, -0.5}, MORV_ERR_DISTR_PARAM_DOMAIN, "tau < 0"},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.family);
    // Without this, the report of the previous row could pass for one from this row.
    rec.clear();
    EXPECT_EQ(make(r.family, r.params.data(), static_cast<int>(r.params.size())), nullptr);
    // Stops the test when nothing was reported, as the checks below read the last report.
    ASSERT_GT(rec.size(), 0u);
    EXPECT_EQ(rec.last().objid, r.family);
    // The last report is the one that decides, so a rounding warning issued before the error does
    // not disturb the row.
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(rec.last().code, r.code);
    EXPECT_EQ(rec.last().reason, r.reason);
  }
  // through the setter the object keeps its parameters
  const double ok[] = {10, 0.3}, bad[] = {10, 1.5};
  auto d = own(morv_distr_binomial(ok, 2));
  EXPECT_EQ(morv_distr_discr_set_pmfparams(d.get(), bad, 2), MORV_ERR_DISTR_PARAM_DOMAIN);
  const double *p;
  ASSERT_EQ(morv_distr_discr_get_pmfparams(d.get(), &p), 2);
  // Exact comparison is right here, because a stored parameter is not recomputed.
  EXPECT_EQ(p[1], 0.3);
}

// Rounding always happens, but a warning depends on the distance: 10.4 is off by 0.4 and warns,
// 10.0004 is off by 0.0004 and stays silent.
TEST(DiscreteFamilies, IntegerParametersAreRounded) {
  ReportRecorder rec;
  const double moved[] = {10.4, 0.5};
  auto b = own(morv_distr_binomial(moved, 2));
  ASSERT_TRUE(b);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_PARAM_DOMAIN);
  EXPECT_EQ(rec.last().reason, "n was rounded to the closest integer value");
  const double *p;
  morv_distr_discr_get_pmfparams(b.get(), &p);
  // The object keeps the rounded value, and the right end of the domain follows it rather than the
  // 10.4 passed in.
  EXPECT_EQ(p[0], 10.0);
  int left, right;
  morv_distr_discr_get_domain(b.get(), &left, &right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 10);

  // Needed so that the size of 0 below really means that the second constructor was silent.
  rec.clear();
  const double close[] = {10.0004, 0.5};
  auto silent = own(morv_distr_binomial(close, 2));
  ASSERT_TRUE(silent);
  EXPECT_EQ(rec.size(), 0u);
  morv_distr_discr_get_pmfparams(silent.get(), &p);
  EXPECT_EQ(p[0], 10.0);

  // each rounded parameter warns
  const double hyper[] = {10.4, 3.6, 8.0};
  auto h = own(morv_distr_hypergeometric(hyper, 3));
  ASSERT_TRUE(h);
  // 10.4 and 3.6 move, 8.0 does not, hence two reports for three parameters.
  EXPECT_EQ(rec.size(), 2u);
  morv_distr_discr_get_pmfparams(h.get(), &p);
  EXPECT_EQ(p[0], 10.0);
  EXPECT_EQ(p[1], 4.0);
  morv_distr_discr_get_domain(h.get(), &left, &right);
  // With N = 10, M = 4 and n = 8 the left end is 8 + 4 - 10 = 2, because only 6 of the drawn items
  // can be of the other kind; the right end is the smaller of 4 and 8.
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 4);
}

TEST(DiscreteFamilies, IdentifiersModesAndSums) {
  struct Row {
    const char *family;
    std::vector<double> params;
    unsigned id;
    // Modes come from closed formulas: binomial (n + 1)p = 21 * 0.3 = 6.3 gives 6, hypergeometric
    // 9 * 5 / 12 = 3.75 gives 3, and negative binomial 1.5 * 0.6 / 0.4 = 2.25 gives 2.
    int left, right, mode;
    // The first says whether the sum flag is set, the second whether the family supplies a special
    // init routine.
    bool sum_known, special;
  } rows[] = {
      {"binomial", {20, 0.3}, MORV_DISTR_BINOMIAL, 0, 20, 6, true, true},
      {"binomial", {2147483647, 0.999999}, MORV_DISTR_BINOMIAL, 0, INT_MAX, 2147481500, true, true},
      {"geometric", {0.3}, MORV_DISTR_GEOMETRIC, 0, INT_MAX, 0, true, true},
      {"hypergeometric", {10, 4, 8}, MORV_DISTR_HYPERGEOMETRIC, 2, 4, 3, true, true},
      {"hypergeometric", {1000, 300, 200}, MORV_DISTR_HYPERGEOMETRIC, 0, 200, 60, true, true},
      {"logarithmic", {0.5}, MORV_DISTR_LOGARITHMIC, 1, INT_MAX, 1, true, true},
      {"negativebinomial", {0.4, 2.5}, MORV_DISTR_NEGATIVEBINOMIAL, 0, INT_MAX, 2, true, false},
      {"negativebinomial", {0.4, 0.5}, MORV_DISTR_NEGATIVEBINOMIAL, 0, INT_MAX, 0, true, false},
      // the mode (r - 1)(1 - p)/p = 4e12 lies beyond the ints: clipped
      {"negativebinomial",
       {1e-12, 5},
       MORV_DISTR_NEGATIVEBINOMIAL,
       0,
       INT_MAX,
       INT_MAX,
       true,
       false},
      {"poisson", {2.5}, MORV_DISTR_POISSON, 0, INT_MAX, 2, true, true},
      {"zipf", {1.5}, MORV_DISTR_ZIPF, 1, INT_MAX, 1, false, true},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.family);
    auto d = own(make(r.family, r.params.data(), static_cast<int>(r.params.size())));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->id, r.id);
    EXPECT_STREQ(morv_distr_get_name(d.get()), r.family);
    int left, right;
    morv_distr_discr_get_domain(d.get(), &left, &right);
    EXPECT_EQ(left, r.left);
    EXPECT_EQ(right, r.right);
    EXPECT_EQ(morv_distr_discr_get_mode(d.get()), r.mode);
    EXPECT_EQ((d->set & MORV_DS_PMFSUM) != 0u, r.sum_known);
    // The field holds 1 even for zipf, whose masses are not normalised, so the flag and not this
    // value tells whether the sum is known.
    EXPECT_EQ(d->data.discr.sum, 1.0);
    EXPECT_EQ(d->data.discr.init_special != nullptr, r.special);
  }
  // zipf stores tau = 0 with one parameter
  const double rho[] = {1.5};
  auto z = own(morv_distr_zipf(rho, 1));
  const double *p;
  // Two parameters come back although one was passed, so readers can use the second without
  // checking the count.
  ASSERT_EQ(morv_distr_discr_get_pmfparams(z.get(), &p), 2);
  EXPECT_EQ(p[1], 0.0);
}

// A domain chosen by the caller: the mode update clips the family's mode into
// it (logarithmic and zipf also to a right end below 1), and the sum is that
// of the mass function over the domain, summed here term by term.
TEST(DiscreteFamilies, ModeAndSumOnADomainChosenByTheCaller) {
  struct Row {
    const char *family;
    std::vector<double> params;
    int left, right, mode;
  } rows[] = {
      {"binomial", {20, 0.3}, 0, 3, 3},
      {"binomial", {20, 0.3}, 10, 20, 10},
      {"geometric", {0.3}, 5, 100, 5},
      {"hypergeometric", {1000, 300, 200}, 70, 200, 70},
      {"hypergeometric", {1000, 300, 200}, 0, 40, 40},
      {"logarithmic", {0.5}, 3, 50, 3},
      {"logarithmic", {0.5}, -10, 0, 0},
      {"negativebinomial", {0.4, 2.5}, 5, 100, 5},
      {"poisson", {7.5}, -5, 4, 4},
      {"zipf", {1.5}, 4, 9, 4},
      {"zipf", {1.5, 2.0}, -10, 0, 0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(std::string(r.family) + " [" + std::to_string(r.left) + ", " +
                 std::to_string(r.right) + "]");
    auto d = own(make(r.family, r.params.data(), static_cast<int>(r.params.size())));
    ASSERT_TRUE(d);
    ASSERT_EQ(morv_distr_discr_set_domain(d.get(), r.left, r.right), MORV_OK);
    // No mode update is called after the domain change, so the value read here must already be
    // clipped: the binomial mode 6 becomes 3 on 0 to 3 and 10 on 10 to 20.
    EXPECT_EQ(morv_distr_discr_get_mode(d.get()), r.mode);
    double sum = 0.0;
    // The right end is included. The table keeps it far below INT_MAX, so the counter cannot
    // overflow and the loop stays short.
    for (int k = r.left; k <= r.right; ++k)
      sum += morv_distr_discr_eval_pmf(k, d.get());
    // The added 1 keeps an absolute tolerance of 1e-13 when the sum is 0 or tiny, where a purely
    // relative one would vanish.
    EXPECT_NEAR(morv_distr_discr_get_pmfsum(d.get()), sum, 1e-13 * (1.0 + sum));
  }
}

// Calls the family's own update routine through its pointer where its return code matters, and the
// public function where the resulting sum matters.
TEST(DiscreteFamilies, SumUpdateAfterTheCallerChangedTheDomain) {
  // The same 0.5 serves as theta for the logarithmic and Poisson laws and as p for the geometric
  // one.
  const double theta[] = {0.5};
  auto log = own(morv_distr_logarithmic(theta, 1));
  // Cutting off k = 1 leaves a partial sum, and the logarithmic family has no distribution
  // function to take it from.
  ASSERT_EQ(morv_distr_discr_set_domain(log.get(), 2, 5000), MORV_OK);
  // the family's own routine cannot give the sum of a part of the domain
  EXPECT_EQ(log->data.discr.upd_pmfsum(log.get()), MORV_ERR_DISTR_INCOMPLETE);
  auto poisson = own(morv_distr_poisson(theta, 1));
  ASSERT_EQ(morv_distr_discr_set_domain(poisson.get(), 1, 3), MORV_OK);
  ASSERT_EQ(morv_distr_discr_upd_pmfsum(poisson.get()), MORV_OK);
  // P(1) + P(2) + P(3) = e^-0.5 (0.5 + 0.5^2/2 + 0.5^3/6)
  const double want = std::exp(-0.5) * (0.5 + 0.125 + 0.125 / 6.0);
  // The expected value is about 0.3917, well away from 1, so a sum left over from the full domain
  // would be caught.
  EXPECT_NEAR(morv_distr_discr_get_pmfsum(poisson.get()), want, 1e-15);
  // on the family's own domain again, the sum is 1
  auto geo = own(morv_distr_geometric(theta, 1));
  // Plants a wrong value, so that the 1 found afterwards must have been written by the routine and
  // is not left from creation.
  geo->data.discr.sum = 0.25;
  EXPECT_EQ(geo->data.discr.upd_pmfsum(geo.get()), MORV_OK);
  EXPECT_EQ(geo->data.discr.sum, 1.0);
}

} // namespace
