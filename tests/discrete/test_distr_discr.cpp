// The discrete distribution object: probability vector, functions, domain,
// tabulating a PV, the mode search and the sum.
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "discrete_test.h"

namespace {

using morvtest::WithReports;
// The evaluation functions and the sum getter return this value when they cannot deliver a result,
// so the failure tests compare against it.
constexpr double kInf = std::numeric_limits<double>::infinity();

// geometric mass function with p = 0.2 on 0, 1, 2, ...
double geometric_pmf(int k, const MORV_DISTR *) { return 0.2 * std::pow(0.8, k); }
// Closed form of the geometric sum, matching geometric_pmf: at k = 0 it gives 1 - 0.8 = 0.2. The
// zero below 0 matters where CDF(left - 1) is needed for a domain that starts at 0.
double geometric_cdf(int k, const MORV_DISTR *) { return k < 0 ? 0.0 : 1.0 - std::pow(0.8, k + 1); }
// binomial(10, 0.3), written out
double binomial_pmf(int k, const MORV_DISTR *) {
  // Outside 0..10 the mass is exactly 0; at k = 11 the term lgamma(11 - k) below would sit on a
  // pole.
  if (k < 0 || k > 10) return 0.0;
  // Works in logarithms with lgamma(n + 1) = log(n!), so the three lgamma terms are the log of the
  // binomial coefficient 10! / (k! (10 - k)!).
  return std::exp(std::lgamma(11.0) - std::lgamma(k + 1.0) - std::lgamma(11.0 - k) +
                  k * std::log(0.3) + (10 - k) * std::log(0.7));
}
// Poisson with mean 50.5 (mode 50)
double poisson_pmf(int k, const MORV_DISTR *) {
  // Negative arguments do occur: ModeSearchOnMassFunctions uses domains that start at -1000000 and
  // at INT_MIN.
  if (k < 0) return 0.0;
  return std::exp(k * std::log(50.5) - 50.5 - std::lgamma(k + 1.0));
}
// a tail too heavy to reach a given sum of 1 within 100000 points
double heavy_pmf(int k, const MORV_DISTR *) { return 1.0 / ((k + 1.0) * (k + 2.0)); }
// Lets MissingFunctions tell a function that returns NaN from one that is absent.
double nan_pmf(int, const MORV_DISTR *) { return std::nan(""); }
// Its values add up to the number of points, so the 42 expected in the Sum test can come only from
// the routine installed there.
double constant_pmf(int, const MORV_DISTR *) { return 1.0; }

// Fixture that gives each test a fresh, unnamed discrete object d and the report recorder rec.
// TearDown frees d, so a test that frees it early has to put a new object in its place, while
// other objects must be freed by the test that creates them.
class Discr : public WithReports {
protected:
  MORV_DISTR *d = morv_distr_discr_new();
  void TearDown() override { morv_distr_free(d); }
  int left() {
    int l, r;
    morv_distr_discr_get_domain(d, &l, &r);
    return l;
  }
  int right() {
    int l, r;
    morv_distr_discr_get_domain(d, &l, &r);
    return r;
  }
  // Checks only the most recent report, so call it directly after the action that should have
  // caused it. The ASSERT leaves just this helper when nothing was recorded; the calling test runs
  // on. The default id is the name of an unnamed object.
  void expect_report(const char *type, int code, const char *reason, const char *id = "unknown") {
    ASSERT_GE(rec.size(), 1u);
    EXPECT_EQ(rec.last().type, type);
    EXPECT_EQ(rec.last().code, code);
    EXPECT_EQ(rec.last().reason, reason);
    EXPECT_EQ(rec.last().objid, id);
    EXPECT_EQ(rec.last().file, "src/distr/discr");
  }
};

TEST_F(Discr, FreshObject) {
  EXPECT_EQ(morv_distr_get_type(d), MORV_DISTR_DISCR);
  EXPECT_STREQ(morv_distr_get_name(d), "unknown");
  EXPECT_EQ(morv_distr_get_dim(d), 1);
  EXPECT_EQ(left(), 0);
  EXPECT_EQ(right(), INT_MAX);
  // The default domain 0..INT_MAX is in force without a flag; MORV_DS_DOMAIN appears only after an
  // explicit set_domain.
  EXPECT_EQ(d->set, 0u);
  static const double dummy = 0.0;
  // Starts as a non-null pointer, so the nullptr check below proves that the getter wrote to it.
  const double *pv = &dummy;
  EXPECT_EQ(morv_distr_discr_get_pv(d, &pv), 0);
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(morv_distr_discr_get_pmf(d), nullptr);
  // The sum field already holds 1.0, although no flag marks the sum as known.
  EXPECT_EQ(d->data.discr.sum, 1.0);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Discr, ProbabilityVectorSetsDomain) {
  const double pv[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(morv_distr_discr_set_pv(d, pv, 5), MORV_OK);
  EXPECT_EQ(left(), 0);
  // The right end follows from the length: left + n - 1 = 0 + 5 - 1 = 4.
  EXPECT_EQ(right(), 4);
  EXPECT_EQ(morv_distr_discr_eval_pv(-1, d), 0.0);
  EXPECT_EQ(morv_distr_discr_eval_pv(5, d), 0.0);
  EXPECT_EQ(morv_distr_discr_eval_pv(2, d), 3.0);
  EXPECT_EQ(d->set, 0u); // the flags word is not touched

  // With a vector present only the left end of the request counts: 10 + 5 - 1 = 14 replaces the
  // requested 20. The entries move along, so index k reads pv[k - left].
  ASSERT_EQ(morv_distr_discr_set_domain(d, 10, 20), MORV_OK);
  EXPECT_EQ(left(), 10);
  EXPECT_EQ(right(), 14);
  EXPECT_EQ(morv_distr_discr_eval_pv(10, d), 1.0);
  EXPECT_EQ(morv_distr_discr_eval_pv(14, d), 5.0);
  EXPECT_EQ(morv_distr_discr_eval_pv(15, d), 0.0);
  EXPECT_EQ(d->set, MORV_DS_DOMAIN);

  // the object keeps its own copy
  const double *stored;
  EXPECT_EQ(morv_distr_discr_get_pv(d, &stored), 5);
  EXPECT_NE(stored, pv);
  EXPECT_EQ(stored[4], 5.0);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Discr, ProbabilityVectorRefusals) {
  const double pv[3] = {1, 1, 1};
  EXPECT_EQ(morv_distr_discr_set_pv(d, pv, -1), MORV_ERR_DISTR_SET_FAILED);
  expect_report("error", MORV_ERR_DISTR_SET_FAILED, "length of PV");

  // No vector is stored yet, so this domain is taken as given and its left end becomes the start
  // of the vectors below.
  ASSERT_EQ(morv_distr_discr_set_domain(d, INT_MAX - 5, INT_MAX - 1), MORV_OK);
  EXPECT_EQ(morv_distr_discr_set_pv(d, pv, 3), MORV_OK); // right end INT_MAX - 3
  // Six entries from INT_MAX - 5 would end exactly at INT_MAX, and left + length would be INT_MAX
  // + 1. This pins the boundary of the overflow check.
  const double pv6[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_EQ(morv_distr_discr_set_pv(d, pv6, 6), MORV_ERR_DISTR_SET_FAILED);
  expect_report("error", MORV_ERR_DISTR_SET_FAILED, "length of PV too large, overflow");
  // A refused vector leaves the earlier one and its domain in place.
  EXPECT_EQ(right(), INT_MAX - 3);
  // moving the domain so that the vector would run past the largest int is refused too
  EXPECT_EQ(morv_distr_discr_set_domain(d, INT_MAX - 1, INT_MAX), MORV_ERR_DISTR_SET_FAILED);
  expect_report("error", MORV_ERR_DISTR_SET_FAILED, "length of PV too large, overflow");
  EXPECT_EQ(left(), INT_MAX - 5);

  // A second object is needed because d already holds a vector; here a mass function must come
  // first.
  MORV_DISTR *f = morv_distr_discr_new();
  morv_distr_discr_set_pmf(f, geometric_pmf);
  rec.clear();
  EXPECT_EQ(morv_distr_discr_set_pv(f, pv, 3), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "PMF/CDF given, cannot set PV");
  morv_distr_free(f);
}

TEST_F(Discr, MassFunctionReplacesVector) {
  const double pv[3] = {1, 2, 3};
  morv_distr_discr_set_pv(d, pv, 3);
  // The call succeeds and still leaves a warning that carries a failure code, so the status and
  // the report have to be checked separately.
  EXPECT_EQ(morv_distr_discr_set_pmf(d, geometric_pmf), MORV_OK);
  expect_report("warning", MORV_ERR_DISTR_SET_FAILED, "delete exisiting PV");
  const double *stored;
  EXPECT_EQ(morv_distr_discr_get_pv(d, &stored), 0);
  EXPECT_EQ(stored, nullptr);
  EXPECT_EQ(morv_distr_discr_get_pmf(d), geometric_pmf);
  EXPECT_DOUBLE_EQ(morv_distr_discr_eval_pmf(2, d), 0.2 * 0.64);
  // With the vector gone, eval_pv falls back to the mass function: 0.2 * 0.8^2 = 0.2 * 0.64.
  EXPECT_DOUBLE_EQ(morv_distr_discr_eval_pv(2, d), 0.2 * 0.64);

  rec.clear();
  // Unlike a vector, a mass function cannot be replaced: the second one is refused and the first
  // stays.
  EXPECT_EQ(morv_distr_discr_set_pmf(d, binomial_pmf), MORV_ERR_DISTR_SET_FAILED);
  expect_report("warning", MORV_ERR_DISTR_SET_FAILED, "Overwriting of PMF not allowed");
  EXPECT_EQ(morv_distr_discr_get_pmf(d), geometric_pmf);

  EXPECT_EQ(morv_distr_discr_set_cdf(d, geometric_cdf), MORV_OK);
  EXPECT_EQ(morv_distr_discr_set_cdf(d, geometric_cdf), MORV_ERR_DISTR_SET_FAILED);
  expect_report("warning", MORV_ERR_DISTR_SET_FAILED, "Overwriting of CDF not allowed");
  EXPECT_DOUBLE_EQ(morv_distr_discr_eval_cdf(0, d), 0.2);

  // A mass function is already set, yet the null pointer is what gets reported, so that check
  // comes before the one on overwriting.
  EXPECT_EQ(morv_distr_discr_set_pmf(d, nullptr), MORV_ERR_NULL_POINTER);
  expect_report("error", MORV_ERR_NULL_POINTER, "");
}

TEST_F(Discr, MissingFunctions) {
  EXPECT_EQ(morv_distr_discr_eval_pmf(1, d), kInf);
  expect_report("warning", MORV_ERR_DISTR_DATA_MISSING, "");
  EXPECT_EQ(morv_distr_discr_eval_cdf(1, d), kInf);
  expect_report("warning", MORV_ERR_DISTR_DATA_MISSING, "");
  // With neither a vector nor a mass function to fall back on, the result is infinity.
  EXPECT_EQ(morv_distr_discr_eval_pv(1, d), kInf);
  expect_report("warning", MORV_ERR_DISTR_DATA_MISSING, "");

  morv_distr_discr_set_pmf(d, nan_pmf);
  rec.clear();
  // A NaN from the mass function becomes 0.0 with a warning, whereas a missing function gives
  // infinity.
  EXPECT_EQ(morv_distr_discr_eval_pv(1, d), 0.0);
  expect_report("warning", MORV_ERR_DISTR_DATA_MISSING, "PMF returns NaN");
}

TEST_F(Discr, NullAndWrongKind) {
  // With no object to take a name from, the report carries the id "(null)".
  EXPECT_EQ(morv_distr_discr_set_pv(nullptr, nullptr, 0), MORV_ERR_NULL_POINTER);
  expect_report("error", MORV_ERR_NULL_POINTER, "", "(null)");
  int l = 0, r = 0;
  EXPECT_EQ(morv_distr_discr_get_domain(nullptr, &l, &r), MORV_ERR_NULL_POINTER);
  // On a null object the getter still writes both ends, and the left one is INT_MIN rather than
  // the default 0.
  EXPECT_EQ(l, INT_MIN);
  EXPECT_EQ(r, INT_MAX);
  EXPECT_EQ(morv_distr_discr_get_mode(nullptr), INT_MAX);
  EXPECT_EQ(morv_distr_discr_get_pmfsum(nullptr), kInf);

  // A continuous object passes the null check but is of the wrong kind. Each function then fails
  // in its own return type: a status code, length 0, infinity, or INT_MAX for the mode.
  MORV_DISTR *c = morv_distr_cont_new();
  rec.clear();
  EXPECT_EQ(morv_distr_discr_set_mode(c, 1), MORV_ERR_DISTR_INVALID);
  expect_report("warning", MORV_ERR_DISTR_INVALID, "");
  EXPECT_EQ(morv_distr_discr_set_pmf(c, geometric_pmf), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(morv_distr_discr_make_pv(c), 0);
  EXPECT_EQ(morv_distr_discr_eval_pv(0, c), kInf);
  EXPECT_EQ(morv_distr_discr_get_mode(c), INT_MAX);
  EXPECT_EQ(morv_distr_discr_upd_pmfsum(c), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  morv_distr_free(c);
}

TEST_F(Discr, Parameters) {
  const double p[6] = {1, 2, 3, 4, 5, 6};
  // Six parameters are refused, and this report has the id "(null)" even though d exists.
  EXPECT_EQ(morv_distr_discr_set_pmfparams(d, p, 6), MORV_ERR_DISTR_NUM_PARAMS);
  expect_report("error", MORV_ERR_DISTR_NUM_PARAMS, "", "(null)");
  EXPECT_EQ(morv_distr_discr_set_pmfparams(d, nullptr, 2), MORV_ERR_NULL_POINTER);
  expect_report("error", MORV_ERR_NULL_POINTER, "");

  morv_distr_discr_set_domain(d, 0, 10);
  // Sets a derived value on purpose, so that the flag check after the parameter change has
  // something to see cleared.
  morv_distr_discr_set_mode(d, 3);
  ASSERT_EQ(morv_distr_discr_set_pmfparams(d, p, 2), MORV_OK);
  EXPECT_EQ(d->set, MORV_DS_DOMAIN); // derived part cleared, domain kept
  const double *got;
  EXPECT_EQ(morv_distr_discr_get_pmfparams(d, &got), 2);
  EXPECT_EQ(got[1], 2.0);
  // A null array is allowed together with length 0 and removes the parameters; with length 2 it
  // was refused above.
  ASSERT_EQ(morv_distr_discr_set_pmfparams(d, nullptr, 0), MORV_OK);
  EXPECT_EQ(morv_distr_discr_get_pmfparams(d, &got), 0);
  EXPECT_EQ(got, nullptr);
}

TEST_F(Discr, DomainRefusedAndFlags) {
  // Equal ends are refused as well, so the smallest domain accepted here needs left < right.
  EXPECT_EQ(morv_distr_discr_set_domain(d, 3, 3), MORV_ERR_DISTR_SET_FAILED);
  expect_report("error", MORV_ERR_DISTR_SET_FAILED, "domain, left >= right");
  // Writes the flags directly to show that a new domain discards the mode, sum, standard-domain
  // and truncation marks and leaves only its own.
  d->set = MORV_DS_MODE | MORV_DS_PMFSUM | MORV_DS_STDDOMAIN | MORV_DS_TRUNCATED;
  ASSERT_EQ(morv_distr_discr_set_domain(d, -3, 3), MORV_OK);
  EXPECT_EQ(d->set, MORV_DS_DOMAIN);
  // The truncated range is reset to the new domain too.
  EXPECT_EQ(d->data.discr.trunc[0], -3);
  EXPECT_EQ(d->data.discr.trunc[1], 3);
}

TEST_F(Discr, MakePvBoundedDomain) {
  morv_distr_discr_set_pmf(d, binomial_pmf);
  // One point short of the support 0..10, so the table has 9 - 0 + 1 = 10 entries and leaves out k
  // = 10.
  morv_distr_discr_set_domain(d, 0, 9);
  EXPECT_EQ(morv_distr_discr_make_pv(d), 10);
  EXPECT_EQ(left(), 0);
  EXPECT_EQ(right(), 9);
  const double *pv;
  ASSERT_EQ(morv_distr_discr_get_pv(d, &pv), 10);
  for (int k = 0; k < 10; ++k)
    EXPECT_EQ(pv[k], binomial_pmf(k, d));
  EXPECT_EQ(rec.size(), 0u);

  // from a CDF alone: differences, the first entry CDF(left)
  MORV_DISTR *c = morv_distr_discr_new();
  morv_distr_discr_set_cdf(c, geometric_cdf);
  morv_distr_discr_set_domain(c, 2, 30);
  EXPECT_EQ(morv_distr_discr_make_pv(c), 29);
  ASSERT_EQ(morv_distr_discr_get_pv(c, &pv), 29);
  // The first entry holds all the mass up to the left end: CDF(2) = 1 - 0.8^3 = 0.488, not just
  // the mass at 2. The loop below therefore starts at 1.
  EXPECT_DOUBLE_EQ(pv[0], geometric_cdf(2, c));
  for (int i = 1; i < 29; ++i)
    EXPECT_NEAR(pv[i], geometric_pmf(2 + i, c), 1e-15);
  morv_distr_free(c);

  // without a function there is nothing to tabulate
  MORV_DISTR *e = morv_distr_discr_new();
  EXPECT_EQ(morv_distr_discr_make_pv(e), 0);
  EXPECT_EQ(rec.last().reason, "PMF or CDF");
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_GET_FAILED);
  morv_distr_free(e);
}

TEST_F(Discr, MakePvUnboundedWithoutSum) {
  morv_distr_discr_set_pmf(d, geometric_pmf);
  // Without a known sum there is no stopping rule, so tabulation runs to the limit of 100000
  // points and the right end moves to 99999. The length stays positive and no warning is given.
  EXPECT_EQ(morv_distr_discr_make_pv(d), 100000);
  EXPECT_EQ(right(), 99999);
  EXPECT_TRUE(d->set & MORV_DS_PMFSUM);
  double total = 0;
  const double *pv;
  morv_distr_discr_get_pv(d, &pv);
  // Adds in index order, because the exact comparison with the stored sum holds only if the
  // rounding is the same.
  for (int i = 0; i < 100000; ++i)
    total += pv[i];
  EXPECT_EQ(d->data.discr.sum, total);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Discr, MakePvStopsAtKnownSum) {
  // geometric: the running total 1 - 0.8^(k+1) first exceeds 0.99999999 at
  // k = ceil(log(1e-8)/log(0.8)) - 1 = 82
  morv_distr_discr_set_pmf(d, geometric_pmf);
  morv_distr_discr_set_pmfsum(d, 1.0);
  // The tail 0.8^82 is about 1.13e-8 and 0.8^83 about 9.05e-9, so index 82 is the first to pass
  // the limit, which makes 83 entries.
  EXPECT_EQ(morv_distr_discr_make_pv(d), 83);
  EXPECT_EQ(right(), 82);

  // the same from the CDF; the running total is then the CDF itself
  MORV_DISTR *c = morv_distr_discr_new();
  morv_distr_discr_set_cdf(c, geometric_cdf);
  morv_distr_discr_set_pmfsum(c, 1.0);
  EXPECT_EQ(morv_distr_discr_make_pv(c), 83);
  const double *pv;
  morv_distr_discr_get_pv(c, &pv);
  // These entries are differences of CDF values, hence the tolerance instead of exact equality.
  EXPECT_NEAR(pv[10], geometric_pmf(10, c), 1e-15);
  morv_distr_free(c);

  // a tail too heavy: cut at 100000 points with a warning, length negated
  MORV_DISTR *h = morv_distr_discr_new();
  morv_distr_discr_set_pmf(h, heavy_pmf);
  morv_distr_discr_set_pmfsum(h, 1.0);
  rec.clear();
  // The sum telescopes to 1 - 1/(n + 1), about 0.99999 after 100000 points, which is still below
  // 0.99999999.
  EXPECT_EQ(morv_distr_discr_make_pv(h), -100000);
  EXPECT_EQ(rec.last().reason, "PV truncated");
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_GET_FAILED);
  // The negative sign belongs to the return value of make_pv only; the stored length is positive.
  EXPECT_EQ(morv_distr_discr_get_pv(h, &pv), 100000);
  morv_distr_free(h);
}

// One vector with its left end and the expected mode, given as a position in the domain rather
// than an index. A mode of -1 is a marker as well: the result may be any of 2 to 5.
struct ModeCase {
  std::vector<double> pv;
  int left;
  int mode; // INT_MAX: the search fails with the reason
  const char *reason;
};

TEST_F(Discr, ModeSearchOnVectors) {
  // Covers both ends, a single entry, leading zeros, shifted domains and ties; for {2, 2} the
  // right one of two equal entries is expected.
  const std::vector<ModeCase> cases = {
      {{1, 2, 3, 2, 1}, 0, 2, nullptr},
      {{0, 0, 0, 5, 0}, 0, 3, nullptr}, // found by the step search
      {{3, 1, 3}, 0, INT_MAX, "find_mode(): PV not unimodal"},
      {{0, 0, 0, 0}, 0, INT_MAX, "find_mode(): no positive entry in PV found"},
      {{7}, -4, -4, nullptr},
      {{1, 3}, 0, 1, nullptr},
      {{3, 1}, 5, 5, nullptr},
      {{2, 2}, 0, 1, nullptr},
      {{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 100}, 0, 11, nullptr},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 100, 100, nullptr},
      {{1, 2, 5, 5, 5, 5, 2, 1}, 0, -1, nullptr}, // any point of the plateau
  };
  for (const auto &c : cases) {
    MORV_DISTR *v = discrtest::pv_distr(c.pv, c.left);
    rec.clear();
    const int status = morv_distr_discr_upd_mode(v);
    if (c.mode == INT_MAX) {
      EXPECT_EQ(status, MORV_ERR_DISTR_DATA_MISSING);
      // A failed update leaves two reports: the search gives the reason, then the update adds its
      // own with an empty one.
      ASSERT_EQ(rec.size(), 2u);
      EXPECT_EQ(rec.reports()[0].reason, c.reason);
      EXPECT_EQ(rec.reports()[0].code, MORV_ERR_DISTR_DATA_MISSING);
      EXPECT_EQ(rec.reports()[1].reason, "");
      EXPECT_FALSE(v->set & MORV_DS_MODE);
    } else {
      EXPECT_EQ(status, MORV_OK) << c.pv.size();
      // A mode found by the search is marked both as set and as approximate.
      EXPECT_EQ(v->set & (MORV_DS_MODE | MORV_DS_MODE_APPROX), MORV_DS_MODE | MORV_DS_MODE_APPROX);
      const int m = morv_distr_discr_get_mode(v);
      if (c.mode == -1) {
        EXPECT_TRUE(m >= 2 && m <= 5) << m;
      } else {
        EXPECT_EQ(m, c.mode);
      }
      EXPECT_EQ(rec.size(), 0u);
    }
    morv_distr_free(v);
  }
}

// The mode is requested without being set, so the getter has to start the search itself. For
// Poisson(50.5) the ratio p(k) / p(k - 1) = 50.5 / k is above 1 at k = 50 and below 1 at 51. On
// the domain ending at 40 the function still rises, so the right end is the answer.
TEST_F(Discr, ModeSearchOnMassFunctions) {
  struct Case {
    MORV_DISCR_FN *pmf;
    int left, right;
    int mode;
  };
  // binomial(10, 0.3): floor(11 * 0.3) = 3; Poisson(50.5): 50; geometric: 0
  const Case cases[] = {{binomial_pmf, 0, 10, 3},
                        {poisson_pmf, 0, INT_MAX, 50},
                        {poisson_pmf, INT_MIN, INT_MAX, 50},
                        {poisson_pmf, -1000000, 40, 40},
                        {geometric_pmf, 0, INT_MAX, 0}};
  for (const auto &c : cases) {
    MORV_DISTR *f = morv_distr_discr_new();
    morv_distr_discr_set_pmf(f, c.pmf);
    // Cases on the default range skip the setter, so they also test an object whose domain was
    // never set explicitly.
    if (c.left != 0 || c.right != INT_MAX) morv_distr_discr_set_domain(f, c.left, c.right);
    rec.clear();
    EXPECT_EQ(morv_distr_discr_get_mode(f), c.mode) << c.left << " " << c.right;
    EXPECT_EQ(rec.size(), 0u);
    morv_distr_free(f);
  }
}

TEST_F(Discr, ModeGetterReportsThreeTimesOnFailure) {
  // nothing to search on: one warning of the search, one error of the update
  EXPECT_EQ(morv_distr_discr_upd_mode(d), MORV_ERR_DISTR_DATA_MISSING);
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.reports()[0].type, "warning");
  EXPECT_EQ(rec.reports()[0].code, MORV_ERR_DISTR_DATA_MISSING);
  rec.clear();

  const double pv[3] = {3, 1, 3};
  morv_distr_discr_set_pv(d, pv, 3);
  // The getter runs the failing update and then adds a third report of its own, with the reason
  // "mode".
  EXPECT_EQ(morv_distr_discr_get_mode(d), INT_MAX);
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec.reports()[0].reason, "find_mode(): PV not unimodal");
  EXPECT_EQ(rec.reports()[1].code, MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_EQ(rec.reports()[1].reason, "");
  EXPECT_EQ(rec.reports()[2].code, MORV_ERR_DISTR_GET_FAILED);
  EXPECT_EQ(rec.reports()[2].reason, "mode");

  // any mode is accepted by the setter, even outside the domain
  EXPECT_EQ(morv_distr_discr_set_mode(d, -17), MORV_OK);
  EXPECT_EQ(morv_distr_discr_get_mode(d), -17);

  // without a routine the update fails
  d->data.discr.upd_mode = nullptr;
  // Drops the mode set above. With no routine to call there is no search report, which leaves only
  // the one of the update.
  d->set = 0;
  rec.clear();
  EXPECT_EQ(morv_distr_discr_upd_mode(d), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_EQ(rec.size(), 1u);
}

TEST_F(Discr, Sum) {
  // only a mass function on the default domain: no way to sum it
  morv_distr_discr_set_pmf(d, geometric_pmf);
  EXPECT_EQ(morv_distr_discr_upd_pmfsum(d), MORV_ERR_DISTR_DATA_MISSING);
  expect_report("error", MORV_ERR_DISTR_DATA_MISSING, "Cannot compute sum");
  EXPECT_FALSE(d->set & MORV_DS_PMFSUM);
  rec.clear();
  EXPECT_EQ(morv_distr_discr_get_pmfsum(d), kInf);
  // The failed update reports first and the getter second, so the last report is the getter's.
  EXPECT_EQ(rec.size(), 2u);
  expect_report("error", MORV_ERR_DISTR_GET_FAILED, "sum");

  // a short domain is summed directly: 1 - 0.8^10
  morv_distr_discr_set_domain(d, 0, 9);
  EXPECT_NEAR(morv_distr_discr_get_pmfsum(d), 1 - std::pow(0.8, 10), 1e-15);
  EXPECT_TRUE(d->set & MORV_DS_PMFSUM);

  // with a CDF: CDF(right) - CDF(left - 1)
  MORV_DISTR *c = morv_distr_discr_new();
  morv_distr_discr_set_cdf(c, geometric_cdf);
  // CDF(1000000) is 1 in double precision and CDF(2) = 1 - 0.8^3, so the difference is 0.8^3 =
  // 0.512.
  morv_distr_discr_set_domain(c, 3, 1000000);
  EXPECT_NEAR(morv_distr_discr_get_pmfsum(c), std::pow(0.8, 3), 1e-15);
  morv_distr_free(c);

  // with a PV: the sum of its entries
  const std::vector<double> pv = {0.5, 1.5, 2.0};
  MORV_DISTR *v = discrtest::pv_distr(pv);
  EXPECT_EQ(morv_distr_discr_get_pmfsum(v), 4.0);
  morv_distr_free(v);

  // a routine of the object comes first
  MORV_DISTR *r = morv_distr_discr_new();
  morv_distr_discr_set_pmf(r, constant_pmf);
  // The routine stores the sum in the object itself and returns only a status; the getter then
  // reads the field.
  r->data.discr.upd_pmfsum = [](MORV_DISTR *x) {
    x->data.discr.sum = 42.0;
    return static_cast<int>(MORV_OK);
  };
  EXPECT_EQ(morv_distr_discr_get_pmfsum(r), 42.0);
  morv_distr_free(r);

  rec.clear();
  EXPECT_EQ(morv_distr_discr_set_pmfsum(d, 0.0), MORV_ERR_DISTR_SET_FAILED);
  expect_report("error", MORV_ERR_DISTR_SET_FAILED, "pmf sum <= 0");
  // NaN compares false with every number, so a plain test for sum <= 0 would not catch it.
  EXPECT_EQ(morv_distr_discr_set_pmfsum(d, std::nan("")), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(morv_distr_discr_set_pmfsum(d, 2.5), MORV_OK);
  EXPECT_EQ(morv_distr_discr_get_pmfsum(d), 2.5);
}

TEST_F(Discr, CloneIsDeep) {
  const double pv[4] = {4, 3, 2, 1};
  morv_distr_discr_set_pv(d, pv, 4);
  // The requested end 0 gives way to the four entries: -2 + 4 - 1 = 1, which is why eval_pv(1)
  // reads the last entry below.
  morv_distr_discr_set_domain(d, -2, 0);
  morv_distr_set_name(d, "my vector");
  morv_distr_discr_set_mode(d, -2);
  MORV_DISTR *c = morv_distr_clone(d);
  ASSERT_NE(c, nullptr);
  // Frees the original before the clone is read, so data still shared between them would show up
  // here. The new object on the next line gives TearDown something valid to free.
  morv_distr_free(d);
  d = morv_distr_discr_new();
  EXPECT_STREQ(morv_distr_get_name(c), "my vector");
  const double *stored;
  ASSERT_EQ(morv_distr_discr_get_pv(c, &stored), 4);
  EXPECT_EQ(stored[0], 4.0);
  EXPECT_EQ(morv_distr_discr_eval_pv(1, c), 1.0);
  EXPECT_EQ(morv_distr_discr_get_mode(c), -2);
  morv_distr_free(c);
  EXPECT_EQ(rec.size(), 0u);
}

// A clone keeps its vector next to itself; giving it a new vector, trading
// the vector for a mass function and cloning the clone keep each object's
// data its own (the sanitizer build checks the memory).
TEST_F(Discr, CloneReplacesItsOwnVector) {
  const double pv[3] = {1, 2, 3};
  morv_distr_discr_set_pv(d, pv, 3);
  MORV_DISTR *c = morv_distr_clone(d);
  ASSERT_NE(c, nullptr);
  const double longer[5] = {5, 4, 3, 2, 1};
  // The new vector is longer than the cloned one, so it cannot simply be written over the old
  // entries.
  ASSERT_EQ(morv_distr_discr_set_pv(c, longer, 5), MORV_OK);
  EXPECT_EQ(morv_distr_discr_eval_pv(4, c), 1.0);
  // The original still returns its own third entry after the clone's vector was replaced.
  EXPECT_EQ(morv_distr_discr_eval_pv(2, d), 3.0);

  MORV_DISTR *cc = morv_distr_clone(c);
  ASSERT_NE(cc, nullptr);
  // Giving up the vector here must not touch c, from which cc was cloned; the check that c still
  // returns 5.0 at 0 depends on it.
  EXPECT_EQ(morv_distr_discr_set_pmf(cc, geometric_pmf), MORV_OK);
  expect_report("warning", MORV_ERR_DISTR_SET_FAILED, "delete exisiting PV");
  morv_distr_discr_set_domain(cc, 0, 9);
  EXPECT_EQ(morv_distr_discr_make_pv(cc), 10);
  EXPECT_DOUBLE_EQ(morv_distr_discr_eval_pv(2, cc), 0.2 * 0.64);
  EXPECT_EQ(morv_distr_discr_eval_pv(0, c), 5.0);

  // Clones an object whose vector came from make_pv, then frees that object first; the last entry,
  // 0.2 * 0.8^9, has to survive in the copy.
  MORV_DISTR *c3 = morv_distr_clone(cc);
  morv_distr_free(cc);
  EXPECT_DOUBLE_EQ(morv_distr_discr_eval_pv(9, c3), 0.2 * std::pow(0.8, 9));
  morv_distr_free(c3);
  morv_distr_free(c);
}

} // namespace
