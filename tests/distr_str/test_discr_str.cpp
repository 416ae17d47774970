// Mass function and distribution function of a discrete distribution given
// as text, and a generator built on a mass function given as text.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "distr/distr_int.h"
#include "support/morvel_test.h"

namespace {

std::string take(char *text) {
  if (text == nullptr) return "<null>";
  std::string s(text);
  free(text);
  return s;
}

double one(int, const MORV_DISTR *) { return 1.0; }

class DiscrStr : public morvtest::WithReports {};

TEST_F(DiscrStr, MassAndDistributionFunctionTexts) {
  // geometric distribution with p = 0.3
  MORV_DISTR *d = morv_distr_discr_new();
  ASSERT_EQ(morv_distr_discr_set_pmfstr(d, "0.3*0.7^x"), MORV_OK);
  ASSERT_EQ(morv_distr_discr_set_cdfstr(d, "1-0.7^(x+1)"), MORV_OK);
  for (int k : {0, 1, 2, 7, 30}) {
    EXPECT_NEAR(morv_distr_discr_eval_pmf(k, d), 0.3 * std::pow(0.7, k), 1e-16);
    EXPECT_NEAR(morv_distr_discr_eval_cdf(k, d), 1 - std::pow(0.7, k + 1), 1e-15);
  }
  EXPECT_EQ(take(morv_distr_discr_get_pmfstr(d)), "0.3 * 0.7^x");
  EXPECT_EQ(take(morv_distr_discr_get_cdfstr(d)), "1 - 0.7^(x + 1)");
  EXPECT_EQ(rec.size(), 0u);

  // set twice: refused
  EXPECT_EQ(morv_distr_discr_set_pmfstr(d, "x"), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().reason, "Overwriting of PMF not allowed");
  EXPECT_EQ(morv_distr_discr_set_cdfstr(d, "x"), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of CDF not allowed");

  // the clone has trees of its own
  MORV_DISTR *c = morv_distr_clone(d);
  morv_distr_free(d);
  EXPECT_NEAR(morv_distr_discr_eval_pmf(2, c), 0.3 * 0.49, 1e-16);
  EXPECT_EQ(take(morv_distr_discr_get_cdfstr(c)), "1 - 0.7^(x + 1)");
  morv_distr_free(c);
}

// A vector tabulated from a mass function given as text, cloned: the clone
// keeps its vector in its own block and its trees of its own (the sanitizer
// build checks that both objects free everything).
TEST_F(DiscrStr, CloneOfTabulatedVectorWithTrees) {
  MORV_DISTR *d = morv_distr_discr_new();
  ASSERT_EQ(morv_distr_discr_set_pmfstr(d, "0.3 * 0.7^x"), MORV_OK);
  ASSERT_EQ(morv_distr_discr_set_domain(d, 0, 19), MORV_OK);
  ASSERT_EQ(morv_distr_discr_make_pv(d), 20);
  MORV_DISTR *c = morv_distr_clone(d);
  morv_distr_free(d);
  EXPECT_NEAR(morv_distr_discr_eval_pv(3, c), 0.3 * std::pow(0.7, 3), 1e-16);
  EXPECT_EQ(take(morv_distr_discr_get_pmfstr(c)), "0.3 * 0.7^x");
  morv_distr_free(c);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(DiscrStr, RefusalsAndErrors) {
  MORV_DISTR *d = morv_distr_discr_new();
  const double pv[] = {0.5, 0.5};
  ASSERT_EQ(morv_distr_discr_set_pv(d, pv, 2), MORV_OK);
  EXPECT_EQ(morv_distr_discr_set_pmfstr(d, "x"), MORV_ERR_DISTR_SET_FAILED);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().type, "error");
  EXPECT_EQ(rec.last().objid, "unknown");
  EXPECT_EQ(rec.last().reason, "PV given, cannot set PMF");
  morv_distr_free(d);

  d = morv_distr_discr_new();
  ASSERT_EQ(morv_distr_discr_set_pmf(d, one), MORV_OK);
  rec.clear();
  EXPECT_EQ(morv_distr_discr_set_pmfstr(d, "x"), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of PMF not allowed");
  EXPECT_EQ(take(morv_distr_discr_get_pmfstr(d)), "<null>"); // a function, no tree
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().objid, "(null)");

  // syntax error: the parser's report, then the object's; the CDF stays unset
  d->set |= MORV_DS_MODE;
  rec.clear();
  EXPECT_EQ(morv_distr_discr_set_cdfstr(d, "1-"), MORV_ERR_DISTR_SET_FAILED);
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.reports()[0].objid, "FSTRING");
  EXPECT_EQ(rec.reports()[1].reason, "Syntax error in function string");
  EXPECT_EQ(rec.reports()[1].file, "src/distr/discr_str");
  EXPECT_EQ(morv_distr_discr_get_cdf(d), nullptr);
  EXPECT_FALSE(d->set & MORV_DS_MODE);

  // null object, null text, other kind
  rec.clear();
  EXPECT_EQ(morv_distr_discr_set_pmfstr(nullptr, "x"), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_discr_set_cdfstr(d, nullptr), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_discr_get_cdfstr(nullptr), nullptr);
  ASSERT_EQ(rec.size(), 3u);
  for (const auto &r : rec.reports())
    EXPECT_EQ(r.code, MORV_ERR_NULL_POINTER);
  MORV_DISTR *c = morv_distr_cont_new();
  EXPECT_EQ(morv_distr_discr_set_pmfstr(c, "x"), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(morv_distr_discr_get_pmfstr(c), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  morv_distr_free(c);
  morv_distr_free(d);

  // a derived object: no report
  d = morv_distr_discr_new();
  d->base = morv_distr_discr_new();
  rec.clear();
  EXPECT_EQ(morv_distr_discr_set_pmfstr(d, "x"), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_EQ(morv_distr_discr_set_cdfstr(d, "x"), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_EQ(rec.size(), 0u);
  morv_distr_free(d);
}

// Guide table generator on a mass function given as text: a binomial
// distribution (n = 12, p = 0.35) written out with its coefficients.
TEST_F(DiscrStr, GuideTableOnATextMassFunction) {
  const int n = 12;
  const double p = 0.35;
  std::ostringstream text;
  std::vector<double> probs(n + 1);
  double coef = 1;
  text << "(";
  for (int k = 0; k <= n; ++k) {
    if (k > 0) coef = coef * (n - k + 1) / k;
    probs[k] = coef * std::pow(p, k) * std::pow(1 - p, n - k);
    text << (k ? "+" : "") << coef << "*(x=" << k << ")";
  }
  text << ")*0.35^x*0.65^(12-x)";
  MORV_DISTR *d = morv_distr_discr_new();
  ASSERT_EQ(morv_distr_discr_set_domain(d, 0, n), MORV_OK);
  ASSERT_EQ(morv_distr_discr_set_pmfstr(d, text.str().c_str()), MORV_OK);
  for (int k = 0; k <= n; ++k)
    EXPECT_NEAR(morv_distr_discr_eval_pmf(k, d), probs[k], 1e-15);

  MORV_PAR *par = morv_dgt_new(d);
  ASSERT_NE(par, nullptr);
  MORV_URNG *urng = morvtest::mt_urng(20261221);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  std::vector<double> counts(n + 1, 0.0);
  const int draws = 200000;
  for (int i = 0; i < draws; ++i) {
    const int k = morv_sample_discr(gen);
    ASSERT_TRUE(k >= 0 && k <= n) << k;
    counts[k] += 1;
  }
  EXPECT_GT(morvtest::chi2_pvalue(counts, probs), 1e-4);
  morv_free(gen);
  morv_urng_free(urng);
  morv_distr_free(d);
}

} // namespace
