// DARI: goodness of fit against exact mass functions, identical variates with
// and without squeezes and table, uniforms per variate against the rejection
// constant, verify mode, reinitialisation, clone and the refusals.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "discr_rej_test.h"

namespace {

using discrrej::gof_pvalue;
using discrrej::info_number;
using discrrej::pmf_distr;

struct Case {
  const char *name;
  MORV_DISCR_FN *pmf;
  std::vector<double> params;
  int left, right, mode; // mode < 0: unknown
  double sum;            // <= 0: unknown
  int lo, hi;            // range of the counts
};

std::ostream &operator<<(std::ostream &os, const Case &c) { return os << c.name; }

const Case kCases[] = {
    {"poisson50", discrrej::poisson, {50.0}, 0, INT_MAX, 50, 1.0, 0, 200},
    {"poisson50_nomode", discrrej::poisson, {50.0}, 0, INT_MAX, -1, 1.0, 0, 200},
    {"binomial40", discrrej::binomial, {40.0, 0.3}, 0, 40, 12, 1.0, 0, 40},
    {"geometric_mode0", discrrej::geometric, {0.7}, 0, INT_MAX, 0, 1.0, 0, 200},
    {"poisson50_notails", discrrej::poisson, {50.0}, 45, 60, 50, -1.0, 45, 60},
    {"increasing", discrrej::increasing, {}, 0, 10, 10, -1.0, 0, 10},
};

struct Setting {
  int squeeze, table_size, verify;
};

class DariFit : public ::testing::TestWithParam<Case> {
protected:
  morvtest::ReportRecorder rec;

  MORV_GEN *make(const MORV_DISTR *d, Setting s, MORV_URNG *urng) {
    MORV_PAR *par = morv_dari_new(d);
    morv_dari_set_squeeze(par, s.squeeze);
    morv_dari_set_tablesize(par, s.table_size);
    morv_dari_set_verify(par, s.verify);
    morv_set_urng(par, urng);
    return morv_init(par);
  }
};

// Every setting draws the law; verify mode finds nothing on these T-concave
// functions; and the variates do not depend on squeezes or table (the table
// only caches, the squeezes accept a subset of what the test accepts).
TEST_P(DariFit, LawAndIdenticalStreams) {
  const Case &c = GetParam();
  MORV_DISTR *d = pmf_distr(c.pmf, c.params, c.left, c.right, c.mode, c.sum);
  const Setting settings[] = {{0, 100, 0}, {1, 100, 0}, {0, 0, 0}, {1, 1, 0}, {1, 100, 1}};
  std::vector<int> reference;
  for (const Setting &s : settings) {
    MORV_URNG *urng = morvtest::mt_urng(7);
    MORV_GEN *gen = make(d, s, urng);
    ASSERT_NE(gen, nullptr);
    rec.clear();
    std::vector<int> draws(20000);
    for (int &k : draws)
      k = morv_sample_discr(gen);
    if (reference.empty())
      reference = draws;
    else
      EXPECT_EQ(draws, reference) << "squeeze " << s.squeeze << " table " << s.table_size;
    EXPECT_GT(gof_pvalue(gen, d, c.lo, c.hi, 200000), 1e-6)
        << "squeeze " << s.squeeze << " table " << s.table_size;
    EXPECT_EQ(rec.size(), 0u) << rec.last().reason;
    morv_free(gen);
    morv_urng_free(urng);
  }
  morv_distr_free(d);
}

INSTANTIATE_TEST_SUITE_P(Cases, DariFit, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

class Dari : public morvtest::WithReports {};

// One uniform per trial: the count of a wrapping generator matches the
// rejection constant of the information text.
TEST_F(Dari, UniformsPerVariateMatchRejectionConstant) {
  MORV_DISTR *d = pmf_distr(discrrej::poisson, {50.0}, 0, INT_MAX, 50, 1.0);
  MORV_GEN *gen = morv_init(morv_dari_new(d));
  ASSERT_NE(gen, nullptr);
  const double constant = info_number(morv_gen_info(gen, 0), "rejection constant = ");
  EXPECT_GE(constant, 1.0);
  EXPECT_LE(constant, 2.0);
  const int n = 200000;
  const double per_variate = morv_test_count_urn(gen, n, 0, nullptr) / double(n);
  EXPECT_NEAR(per_variate, constant, 0.01);
  morv_free(gen);
  morv_distr_free(d);
}

TEST_F(Dari, InformationText) {
  // mean 50.5: a single mode
  MORV_DISTR *d = pmf_distr(discrrej::poisson, {50.5}, 0, INT_MAX, -1, -1.0);
  MORV_PAR *par = morv_dari_new(d);
  morv_dari_set_squeeze(par, 1);
  morv_dari_set_cpfactor(par, 0.8);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "mode: try finding it (numerically)"));
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "sum over PMF; use default"));
  const std::string text = morv_gen_info(gen, 1);
  for (const char *line :
       {"   mode      = 50   [numeric.]\n", "   sum(PMF)  = 1   [unkown]\n",
        "[ Hint: You may provide the \"mode\". ]\n", "[ Hint: You may provide the \"pmfsum\". ]\n",
        "method: DARI (Discrete Automatic Rejection Inversion)\n",
        "   use table of size 100\n   use squeeze\n", "  [approx.]\n",
        "   tablesize = 100  [default]\n   squeeze = on\n   cpfactor = 0.8\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  const double approx = info_number(text.c_str(), "rejection constant = ");
  EXPECT_GT(approx, 1.0);
  EXPECT_LT(approx, 2.0);
  morv_free(gen);
  morv_distr_free(d);

  // no table, sum known: the exact constant
  d = pmf_distr(discrrej::poisson, {50.0}, 0, INT_MAX, 50, 1.0);
  par = morv_dari_new(d);
  morv_dari_set_tablesize(par, 0);
  gen = morv_init(par);
  const std::string plain = morv_gen_info(gen, 0);
  EXPECT_NE(plain.find("   no table\n"), std::string::npos);
  EXPECT_EQ(plain.find("[approx.]"), std::string::npos);
  morv_free(gen);
  morv_distr_free(d);
}

// A domain shorter than the construction points' distance: only the centre
// part, and a table no larger than the domain.
TEST_F(Dari, ShortDomainHasOnlyCentre) {
  MORV_DISTR *d = pmf_distr(discrrej::binomial, {2.0, 0.5}, 0, 2, 1, 1.0);
  MORV_URNG *urng = morvtest::mt_urng(3);
  MORV_PAR *par = morv_dari_new(d);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_NE(std::string(morv_gen_info(gen, 0)).find("use table of size 3\n"), std::string::npos);
  EXPECT_GT(gof_pvalue(gen, d, 0, 2, 100000), 1e-6);
  morv_free(gen);
  morv_urng_free(urng);
  morv_distr_free(d);
}

// A flat function over most of the int range, mode at the left end: the
// construction points lie beyond the domain and nothing overflows.
TEST_F(Dari, WideFlatFunction) {
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pmf(d, [](int, const MORV_DISTR *) { return 1.0; });
  morv_distr_discr_set_domain(d, 0, INT_MAX - 1);
  morv_distr_discr_set_mode(d, 0);
  morv_distr_discr_set_pmfsum(d, double(INT_MAX));
  MORV_URNG *urng = morvtest::mt_urng(5);
  MORV_PAR *par = morv_dari_new(d);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  std::vector<double> sample;
  for (int i = 0; i < 20000; ++i) {
    const int k = morv_sample_discr(gen);
    ASSERT_GE(k, 0);
    ASSERT_LE(k, INT_MAX - 1);
    sample.push_back(k);
  }
  EXPECT_GT(morvtest::ks_pvalue(sample, [](double x) { return x / double(INT_MAX); }), 1e-6);
  morv_free(gen);
  morv_urng_free(urng);
  morv_distr_free(d);
}

// Two peaks: either refused at set-up or reported by verify mode.
TEST_F(Dari, TwoPeaksRefusedOrReported) {
  MORV_DISTR *d = pmf_distr(discrrej::two_peaks, {}, 0, INT_MAX, 60, 1.0);
  MORV_PAR *par = morv_dari_new(d);
  morv_dari_set_verify(par, 1);
  MORV_GEN *gen = morv_init(par);
  if (gen != nullptr) {
    for (int i = 0; i < 100000; ++i)
      morv_sample_discr(gen);
    morv_free(gen);
  }
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA) || rec.has(MORV_ERR_GEN_CONDITION));
  morv_distr_free(d);
}

// the mass function of the next test turns into NaN on request
bool g_broken = false;
double breakable(int k, const MORV_DISTR *d) { return g_broken ? NAN : discrrej::poisson(k, d); }

TEST_F(Dari, FailedReinitLeavesErrorSampler) {
  g_broken = false;
  MORV_DISTR *d = pmf_distr(breakable, {20.0}, 0, INT_MAX, 20, 1.0);
  MORV_GEN *gen = morv_init(morv_dari_new(d));
  ASSERT_NE(gen, nullptr);
  MORV_GEN *clone = morv_gen_clone(gen);
  g_broken = true;
  EXPECT_EQ(morv_reinit(gen), MORV_ERR_GEN_DATA);
  EXPECT_EQ(morv_dari_chg_verify(gen, 1), MORV_FAILURE);
  EXPECT_EQ(morv_sample_discr(gen), 0);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
  g_broken = false;
  // the clone has its own table and is not affected
  EXPECT_EQ(morv_dari_chg_verify(clone, 1), MORV_OK);
  morv_free(gen);
  for (int i = 0; i < 1000; ++i)
    morv_sample_discr(clone);
  EXPECT_EQ(morv_reinit(clone), MORV_OK);
  morv_free(clone);
  morv_distr_free(d);
}

TEST_F(Dari, Refusals) {
  EXPECT_EQ(morv_dari_new(nullptr), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  MORV_DISTR *cont = morv_distr_normal(nullptr, 0);
  EXPECT_EQ(morv_dari_new(cont), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  morv_distr_free(cont);
  MORV_DISTR *pv = discrtest::pv_distr({0.5, 0.5});
  EXPECT_EQ(morv_dari_new(pv), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "PMF"));
  morv_distr_free(pv);
  MORV_DISTR *neg = pmf_distr(discrrej::poisson, {5.0}, -1, 100, 5, 1.0);
  EXPECT_EQ(morv_dari_new(neg), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_NO_PROPERTY, "domain contains negative numbers"));
  morv_distr_free(neg);

  MORV_DISTR *d = pmf_distr(discrrej::poisson, {5.0}, 0, INT_MAX, 5, 1.0);
  MORV_PAR *par = morv_dari_new(d);
  rec.clear();
  EXPECT_EQ(morv_dari_set_cpfactor(par, 0.0), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "cp-factor <= 0"));
  EXPECT_EQ(morv_dari_set_cpfactor(par, NAN), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_dari_set_cpfactor(par, 3.0), MORV_OK);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "cp-factor > 2 not recommended. skip"));
  EXPECT_EQ(morv_dari_set_tablesize(par, -1), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "invalid table size"));
  // a factor of 3 is kept and works
  MORV_GEN *gen = morv_init(par);
  EXPECT_NE(gen, nullptr);
  morv_free(gen);

  // another method's objects
  pv = discrtest::pv_distr({0.5, 0.5});
  MORV_PAR *other = morv_dgt_new(pv);
  EXPECT_EQ(morv_dari_set_squeeze(other, 1), MORV_ERR_PAR_INVALID);
  MORV_GEN *dgt = morv_init(other);
  EXPECT_EQ(morv_dari_chg_verify(dgt, 1), MORV_ERR_GEN_INVALID);
  EXPECT_EQ(morv_dari_chg_verify(nullptr, 1), MORV_ERR_NULL_POINTER);
  morv_free(dgt);
  morv_distr_free(pv);
  morv_distr_free(d);
}

// Values the set-up cannot use are refused, never sampled from for ever.
TEST_F(Dari, BadMassFunctionValuesRefused) {
  struct Bad {
    MORV_DISCR_FN *pmf;
    int mode;
  };
  const Bad bad[] = {
      {[](int, const MORV_DISTR *) { return double(NAN); }, 3},
      {[](int k, const MORV_DISTR *) { return k == 3 ? 0.0 : 0.1; }, 3},
      {[](int k, const MORV_DISTR *) { return k == 3 ? 0.5 : INFINITY; }, 3},
      {[](int k, const MORV_DISTR *) { return k == 3 ? 1.0 : -0.1; }, 3},
  };
  for (const Bad &b : bad) {
    MORV_DISTR *d = pmf_distr(b.pmf, {}, 0, INT_MAX, b.mode, 1.0);
    rec.clear();
    EXPECT_EQ(morv_init(morv_dari_new(d)), nullptr);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA));
    morv_distr_free(d);
  }
}

} // namespace

namespace {

// A sum far too large: the hat is so wide that trials almost never accept.
// The draw gives up after a bounded number of trials with a report, the
// generator is switched off (draws report), and a reinitialisation with the
// right sum revives it.
TEST_F(Dari, WrongSumGivesUpAndSwitchesOff) {
  MORV_DISTR *d = pmf_distr(discrrej::poisson, {20.0}, 0, INT_MAX, 20, 1e9);
  MORV_PAR *par = morv_dari_new(d);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  rec.clear();
  for (int i = 0; i < 3; ++i)
    morv_sample_discr(gen);
  ASSERT_TRUE(rec.has(MORV_ERR_GEN_SAMPLING, "too many rejections: PMF wrong?"));
  rec.clear();
  EXPECT_EQ(morv_sample_discr(gen), 0);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "generator switched off: reinitialise it"));
  EXPECT_EQ(morv_dari_chg_verify(gen, 1), MORV_FAILURE);
  // the generator's own copy of the distribution gets the right sum
  morv_distr_discr_set_pmfsum(const_cast<MORV_DISTR *>(morv_get_distr(gen)), 1.0);
  ASSERT_EQ(morv_reinit(gen), MORV_OK);
  rec.clear();
  for (int i = 0; i < 1000; ++i)
    ASSERT_GT(discrrej::poisson(morv_sample_discr(gen), d), 0.0);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(gen);
  morv_distr_free(d);
}

} // namespace
