// The chi-square goodness-of-fit test: its p-value recomputed independently
// from a replayed stream, its calibration and power, the defaults, the
// printed texts and the reports.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "tests_tools/tools_test.h"

namespace {

using namespace toolstest;
using morvtest::ReportRecorder;

// Distribution on consecutive integers from left, one per entry of pv. The right end given to
// set_domain is only a placeholder: the vector fixes the length, so four entries with left = 2
// cover 2..5. Entries need not sum to 1, as {1, 2, 3} below shows. The caller frees the result.
MORV_DISTR *pv_distr(const std::vector<double> &pv, int left) {
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_domain(d, left, left + 1);
  morv_distr_discr_set_pv(d, pv.data(), static_cast<int>(pv.size()));
  return d;
}

// Sets urng before init, so setup already works with the caller's stream. The result can be null,
// which the callers check where a null would otherwise be sampled. The caller frees the generator,
// and the distribution separately.
MORV_GEN *dgt_gen(const MORV_DISTR *distr, MORV_URNG *urng) {
  MORV_PAR *par = morv_dgt_new(distr);
  morv_set_urng(par, urng);
  return morv_init(par);
}

MORV_GEN *tdr_gen(const MORV_DISTR *distr, MORV_URNG *urng) {
  MORV_PAR *par = morv_tdr_new(distr);
  morv_set_urng(par, urng);
  return morv_init(par);
}

/* ---- the p-value recomputed from the same draws ------------------------ */

struct DiscreteCase {
  // Passed straight to the test as its number of draws, and also used to vary the Replay argument
  // between cases.
  int samplesize;
  // Smallest expected count a class may have before it is merged with its neighbours. A value
  // below 1 selects the default of 20.
  int classmin;
};
void PrintTo(const DiscreteCase &c, std::ostream *os) {
  *os << c.samplesize << " draws, classmin " << c.classmin;
}

// Each case runs the library's test and a hand count on the same uniforms, so the two p-values
// must agree to rounding and not just statistically.
class Chi2Replay : public testing::TestWithParam<DiscreteCase> {
protected:
  // Built before the test body, so it also catches reports made while the generator is set up. The
  // body expects none.
  ReportRecorder rec;
};

// Zero entries inside the vector merge into the next class; the zeros at the
// end make an empty tail that is dropped.
TEST_P(Chi2Replay, DiscreteWithZeroEntriesAgreesWithIndependentCount) {
  const auto [samplesize, classmin] = GetParam();
  // The entries sum to 1 and sit on -3..9. With 300 draws and classmin 20 the first entry expects
  // only 15 and has to be merged, while with 5000 draws it expects 250 and can stand alone.
  const std::vector<double> pv = {0.05, 0, 0, 0.1, 0.2, 0, 0.15, 0.3, 0, 0, 0.2, 0, 0};
  const int left = -3;
  MORV_DISTR *distr = pv_distr(pv, left);
  Replay r(17 + samplesize);
  MORV_GEN *gen = dgt_gen(distr, r.urng);
  ASSERT_NE(gen, nullptr);

  // Start the stream from its beginning, so that the numbers used here are the ones the hand count
  // below sees again.
  morv_urng_reset(r.urng);
  const double p = morv_test_chi2(gen, 0, samplesize, classmin, 0, nullptr);
  EXPECT_EQ(r.drawn, samplesize); // DGT takes one uniform per variate

  // Without this second reset the count would use fresh draws and the p-values would differ.
  morv_urng_reset(r.urng);
  std::vector<double> counts(pv.size(), 0.0);
  // The value minus left is the index: -3 goes to 0 and 7 to 10. A value below left turns into a
  // huge size_t, so at() throws instead of writing outside the vector.
  for (int i = 0; i < samplesize; ++i)
    counts.at(static_cast<size_t>(morv_sample_discr(gen) - left)) += 1;
  // The reference has to apply the same default as the library, hence the switch to 20 for
  // classmin 0.
  const double expected = merged_pvalue(counts, pv, classmin < 1 ? 20 : classmin);
  EXPECT_NEAR(p, expected, 1e-8);
  // Agreement alone would also hold if both sides gave 0, so the p-value must be plausible for a
  // right generator too.
  EXPECT_GT(p, 1e-4);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(gen);
  morv_distr_free(distr);
}

// Covers the default class minimum, two explicit ones that force the first entry to merge (15 < 20
// and 20 < 50), and one so small that each nonzero entry can be a class of its own.
INSTANTIATE_TEST_SUITE_P(Sizes, Chi2Replay,
                         testing::Values(DiscreteCase{5000, 0}, DiscreteCase{300, 20},
                                         DiscreteCase{400, 50}, DiscreteCase{1000, 7}));

// The continuous counterpart of the replay: draws are mapped through the distribution function to
// equal-probability classes on the truncated domain.
TEST(Chi2ReplayCont, TruncatedDomainAgreesWithIndependentCount) {
  ReportRecorder rec;
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  Replay r(5);
  MORV_GEN *gen = tdr_gen(normal, r.urng);
  ASSERT_NE(gen, nullptr);
  // Truncation comes before the clone, so that the copy has the same domain. The clone in turn is
  // made before the first draw, while both still have the same construction points.
  ASSERT_EQ(morv_tdr_chg_truncated(gen, -1.0, 0.5), MORV_OK);
  // TDR may add construction points while sampling: replay on a copy
  MORV_GEN *copy = morv_gen_clone(gen);

  constexpr int kIntervals = 30, kSize = 20000;
  morv_urng_reset(r.urng);
  const double p = morv_test_chi2(gen, kIntervals, kSize, 0, 0, nullptr);

  morv_urng_reset(r.urng);
  // The normal distribution function at the ends of the truncated domain. Rescaling by these makes
  // the classes equally likely under truncation.
  const double Fl = Phi(-1.0), Fr = Phi(0.5);
  std::vector<double> counts(kIntervals, 0.0);
  for (int i = 0; i < kSize; ++i) {
    const double x = morv_sample_cont(copy);
    ASSERT_TRUE(x >= -1.0 && x <= 0.5) << x;
    // For x = 0 this is 30 * (0.5 - 0.1587) / (0.6915 - 0.1587), about 19.2, so class 19. At x =
    // 0.5 the quotient is 30, one past the end, and min moves it into class 29.
    const int j =
        std::min(kIntervals - 1, static_cast<int>(kIntervals * (Phi(x) - Fl) / (Fr - Fl)));
    counts[static_cast<size_t>(j)] += 1;
  }
  // Equal weights give about 667 expected draws per class, far above 20, so no classes are merged
  // here.
  const double expected = merged_pvalue(counts, std::vector<double>(kIntervals, 1.0), 20);
  EXPECT_NEAR(p, expected, 1e-8);
  EXPECT_GT(p, 1e-4);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(copy);
  morv_free(gen);
  morv_distr_free(normal);
}

/* ---- calibration and power --------------------------------------------- */

// p-values of a right generator over many seeds are uniform on (0, 1)
TEST(Chi2Calibration, PValuesOfRightGeneratorsAreUniform) {
  ReportRecorder rec;
  // The weights sum to 25.5. With 2000 draws the rarest value still expects about 39, so each
  // value keeps its own class.
  const std::vector<double> pv = {1, 2, 3, 4, 5, 4, 3, 2, 1, 0.5};
  MORV_DISTR *discr = pv_distr(pv, 0);
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  // A stream that outlives the loop. The generators are built on it and go back to it after each
  // round.
  MORV_URNG *first = morvtest::mt_urng(1);
  MORV_GEN *dgt = dgt_gen(discr, first);
  MORV_GEN *tdr = tdr_gen(normal, first);
  ASSERT_TRUE(dgt && tdr);

  std::vector<double> p_dgt, p_tdr;
  // Setup happens once and only the stream changes, so the 300 p-values differ by their uniforms
  // alone. Both generators read from the same stream, dgt first.
  for (unsigned long seed = 0; seed < 300; ++seed) {
    MORV_URNG *u = morvtest::mt_urng(1000 + seed);
    morv_chg_urng(dgt, u);
    morv_chg_urng(tdr, u);
    p_dgt.push_back(morv_test_chi2(dgt, 0, 2000, 0, 0, nullptr));
    p_tdr.push_back(morv_test_chi2(tdr, 0, 0, 0, 0, nullptr)); // 50 classes, 2500 draws
    // Put the long-lived stream back before u is freed, or both generators would be left holding a
    // dangling pointer.
    morv_chg_urng(dgt, first);
    morv_chg_urng(tdr, first);
    morv_urng_free(u);
  }
  // Distribution function of the uniform law on (0, 1): the identity, held at 0 and 1 outside.
  auto uniform = [](double x) { return std::clamp(x, 0.0, 1.0); };
  // This catches more than too many small p-values: a test that is too lenient would pile them up
  // near 1 and fail as well.
  EXPECT_GT(morvtest::ks_pvalue(p_dgt, uniform), 1e-3);
  EXPECT_GT(morvtest::ks_pvalue(p_tdr, uniform), 1e-3);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(dgt);
  morv_free(tdr);
  morv_urng_free(first);
  morv_distr_free(discr);
  morv_distr_free(normal);
}

// uniform numbers pushed towards 0: u^1.1
double biased_sample(void *state) { return std::pow(Replay::sample(state), 1.1); }

// The first tenth of (0, 1) receives 0.1^(1/1.1), about 0.123, of the biased numbers. Over 100000
// draws that is some 2300 more than the expected 10000, far beyond chance.
TEST(Chi2Power, DiscreteGeneratorUnderBiasedUniformsFails) {
  ReportRecorder rec;
  MORV_DISTR *discr = pv_distr(std::vector<double>(10, 1.0), 0);
  Replay r(3);
  // The address of r is the state handed to biased_sample, which passes it on to Replay::sample,
  // so r must live as long as this stream is used.
  MORV_URNG *biased = morv_urng_new(biased_sample, &r);
  MORV_GEN *gen = dgt_gen(discr, biased);
  EXPECT_LT(morv_test_chi2(gen, 0, 100000, 0, 0, nullptr), 1e-6);
  morv_free(gen);
  morv_urng_free(biased);
  morv_distr_free(discr);
}

// Dividing by 1.03 gives the distribution function of a normal with standard deviation 1.03, which
// does not belong to normal_pdf.
double wide_cdf(double x, const MORV_DISTR *) { return Phi(x / 1.03); }
// The factor 1/sqrt(2 pi) is left out, since TDR needs the density only up to a constant.
double normal_pdf(double x, const MORV_DISTR *) { return std::exp(-0.5 * x * x); }
// Derivative of normal_pdf with the same factor left out. The two must change together, because
// TDR builds its tangents from both.
double normal_dpdf(double x, const MORV_DISTR *) { return -x * std::exp(-0.5 * x * x); }

// The generator follows the density while the test places draws by the distribution function, so a
// mismatch between them shows up as a bad fit even though the sampling is right.
TEST(Chi2Power, DensityAndDistributionFunctionThatDisagreeFail) {
  ReportRecorder rec;
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, normal_pdf);
  morv_distr_cont_set_dpdf(d, normal_dpdf);
  morv_distr_cont_set_cdf(d, wide_cdf); // a normal 3 % wider
  morv_distr_cont_set_mode(d, 0.0);
  MORV_URNG *u = morvtest::mt_urng(9);
  MORV_GEN *gen = tdr_gen(d, u);
  ASSERT_NE(gen, nullptr);
  EXPECT_LT(morv_test_chi2(gen, 0, 200000, 0, 0, nullptr), 1e-6);
  morv_free(gen);
  morv_urng_free(u);
  morv_distr_free(d);
}

/* ---- the other kinds of generators ------------------------------------- */

double cemp_normal(MORV_GEN *gen) { return normal_variate(gen); }
// Over 50000 draws a shift of 0.1 is about 22 standard errors of the mean, so the test has to
// reject it.
double cemp_shifted(MORV_GEN *gen) { return normal_variate(gen) + 0.1; }

// The generator has no distribution object, so the method identifier is what leads the test to the
// standard normal as its reference.
TEST(Chi2Kinds, EmpiricalGeneratorsAreTestedAgainstTheStandardNormal) {
  ReportRecorder rec;
  Replay r(21);
  MORV_GEN *gen = fake_gen(MORV_METH_EMPK, nullptr, r.urng);
  // The sampling routine is plugged in by hand. Replacing it further down turns the same generator
  // from a right one into a wrong one.
  gen->sample.cont = cemp_normal;
  Capture out;
  EXPECT_GT(morv_test_chi2(gen, 40, 50000, 0, 1, out.file()), 1e-4);
  EXPECT_NE(out.text().find("\nChi^2-Test for continuous empirical distribution:"
                            "\n(Assumes standard normal distribution!)"
                            "\n  intervals  = 40\n"),
            std::string::npos);
  gen->sample.cont = cemp_shifted;
  EXPECT_LT(morv_test_chi2(gen, 40, 50000, 0, 0, nullptr), 1e-6);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(gen);
}

// A discrete generator whose distribution knows only its mass function: the
// test makes a probability vector and takes it away again.
double geometric_pmf(int k, const MORV_DISTR *) { return k < 0 ? 0.0 : 0.3 * std::pow(0.7, k); }
// Inversion: the result is at least k exactly when u <= 0.7^k, which gives k the probability 0.3 *
// 0.7^k. For u = 0.5 the quotient is about 1.94 and the result 1.
int geometric_sample(MORV_GEN *gen) {
  return static_cast<int>(std::floor(std::log(_morv_call_urng(gen->urng)) / std::log(0.7)));
}

TEST(Chi2Kinds, DiscreteWithMassFunctionOnlyLeavesTheDistributionAsItWas) {
  ReportRecorder rec;
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pmf(d, geometric_pmf);
  morv_distr_discr_set_domain(d, 0, INT_MAX);
  // Remember the flags before the test adds its temporary probability vector, to compare them
  // afterwards.
  const unsigned set_before = d->set;
  Replay r(8);
  MORV_GEN *gen = fake_gen(MORV_METH_DSS, d, r.urng);
  gen->sample.discr = geometric_sample;
  EXPECT_GT(morv_test_chi2(gen, 0, 20000, 0, 0, nullptr), 1e-4);
  const double *pv = nullptr;
  // A length of 0 and an untouched null pointer show that no vector is left behind.
  EXPECT_EQ(morv_distr_discr_get_pv(d, &pv), 0);
  EXPECT_EQ(pv, nullptr);
  // Start values that differ from the expected ends, so the checks cannot pass unless the call
  // writes them.
  int left = -1, right = -1;
  morv_distr_discr_get_domain(d, &left, &right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, INT_MAX);
  // The flags would differ if the test left a mark for the vector or the changed domain.
  EXPECT_EQ(d->set, set_before);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(gen);
  morv_distr_free(d);
}

// Draws outside the probability vector land in its end classes, with a
// warning each, and make the test fail.
int cycling_sample(MORV_GEN *gen) {
  // The counter lives on between calls. 6000 draws are 1000 full cycles, so each of the six values
  // comes 1000 times wherever the cycle starts.
  static int next = 0;
  (void)gen;
  return 1 + (next++ % 6); // 1..6 against a vector on 2..5
}

TEST(Chi2Kinds, DiscreteDrawsOutsideTheVectorAreCountedAndReported) {
  ReportRecorder rec;
  MORV_DISTR *d = pv_distr({1, 1, 1, 1}, 2);
  MORV_GEN *gen = fake_gen(MORV_METH_DSS, d, morv_get_default_urng());
  gen->sample.discr = cycling_sample;
  // With the strays added to the ends the classes hold 2000, 1000, 1000 and 2000 against 1500
  // expected each, a chi-square of about 667.
  EXPECT_LT(morv_test_chi2(gen, 0, 6000, 0, 0, nullptr), 1e-6);
  int below = 0, above = 0;
  for (const auto &rep : rec.reports()) {
    EXPECT_EQ(rep.type, "warning");
    EXPECT_EQ(rep.code, MORV_ERR_GENERIC);
    // Each comparison adds 0 or 1, so these sums count the reports with exactly that text.
    below += rep.reason == "k < left end of probability vector (out of domain).";
    above += rep.reason == "k > right end of probability vector (out of domain).";
  }
  EXPECT_EQ(below, 1000);
  EXPECT_EQ(above, 1000);
  morv_free(gen);
  morv_distr_free(d);
}

// continuous values beyond the ends of the domain are reported likewise
double out_of_domain_sample(MORV_GEN *gen) {
  // Two calls in each hundred leave the domain, one on each side. 1000 draws thus give 10 values
  // below and 10 above, the 20 reports expected later.
  static int next = 0;
  const double x = normal_variate(gen);
  switch (next++ % 100) {
  case 0: return -5.0;
  case 1: return 5.0;
  // Clamping alone could return exactly -2 or 2. The factor keeps these values at most 1.998 in
  // size, so only the two planted ones can be reported.
  default: return std::clamp(x, -2.0, 2.0) * 0.999;
  }
}

TEST(Chi2Kinds, ContinuousDrawsOutsideTheTruncatedDomainAreReported) {
  ReportRecorder rec;
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_GEN *gen = fake_gen(MORV_METH_SSR, normal, morv_get_default_urng());
  gen->sample.cont = out_of_domain_sample;
  // This generator has no method of its own for changing the domain, so the flag and both bounds
  // are written directly. The bounds belong with the flag that marks the distribution as
  // truncated.
  gen->distr->set |= MORV_DS_TRUNCATED;
  DISTR_CONT(gen->distr).trunc[0] = -2.0;
  DISTR_CONT(gen->distr).trunc[1] = 2.0;
  // The p-value does not matter here, only the reports made on the way.
  morv_test_chi2(gen, 20, 1000, 0, 0, nullptr);
  EXPECT_EQ(rec.size(), 20u);
  EXPECT_TRUE(rec.has(MORV_ERR_GENERIC, "F(x) < 0 (out of domain)."));
  EXPECT_TRUE(rec.has(MORV_ERR_GENERIC, "F(x) > Fmax (out of domain)."));
  morv_free(gen);
  morv_distr_free(normal);
}

/* ---- defaults and printed texts ---------------------------------------- */

long g_cont_draws = 0;
// Counts calls, which shows the sample size actually used and not just the printed one. Callers
// set the counter to 0 before each run.
double counted_normal(MORV_GEN *gen) {
  ++g_cont_draws;
  return normal_variate(gen);
}

TEST(Chi2Defaults, ContinuousDrawsTheSquareOfTheIntervals) {
  ReportRecorder rec;
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_GEN *gen = fake_gen(MORV_METH_SSR, normal, morv_get_default_urng());
  gen->sample.cont = counted_normal;
  // Both 0 and 2 are too few intervals and are replaced by 50. The sample size of 0 then becomes
  // 50^2 = 2500 in all three rounds.
  for (int intervals : {0, 2, 50}) {
    g_cont_draws = 0;
    Capture out;
    // Refusals return negative values, so this tells a real p-value from an error code.
    EXPECT_GE(morv_test_chi2(gen, intervals, 0, 0, 1, out.file()), 0.0);
    EXPECT_EQ(g_cont_draws, 2500);
    const std::string text = out.text();
    EXPECT_NE(text.find("\n  intervals  = 50\n"), std::string::npos);
    EXPECT_NE(text.find("  samplesize = 2500\n"), std::string::npos);
    EXPECT_NE(text.find("\t (minimum per class = 20)\n"), std::string::npos);
  }
  g_cont_draws = 0;
  morv_test_chi2(gen, 1200, 0, 0, 0, nullptr); // 1200^2 is above the cap
  EXPECT_EQ(g_cont_draws, 1000000);
  morv_free(gen);
  morv_distr_free(normal);
}

// DGT takes one uniform per variate, so the number of uniforms drawn is the sample size. Zero and
// negative sizes select the default, and larger ones are cut down to it.
TEST(Chi2Defaults, DiscreteSampleSizeDefaultsToAndIsCappedAtAMillion) {
  ReportRecorder rec;
  MORV_DISTR *d = pv_distr({1, 2, 3}, 0);
  Replay r(4);
  MORV_GEN *gen = dgt_gen(d, r.urng);
  for (int size : {0, -5, 3000000}) {
    // The stream simply runs on between rounds, so only the counter starts again.
    r.drawn = 0;
    EXPECT_GE(morv_test_chi2(gen, 0, size, 0, 0, nullptr), 0.0);
    EXPECT_EQ(r.drawn, 1000000);
  }
  morv_free(gen);
  morv_distr_free(d);
}

TEST(Chi2Texts, VerboseLevelsAddClassesAndValues) {
  ReportRecorder rec;
  MORV_DISTR *d = pv_distr({1, 1, 1, 1, 1}, 0);
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  Replay r(6);
  MORV_GEN *dgt = dgt_gen(d, r.urng);
  MORV_GEN *tdr = tdr_gen(normal, r.urng);

  // One capture per run, so that the texts of the levels can be counted separately.
  Capture one, two, three, cont;
  morv_test_chi2(dgt, 0, 500, 0, 1, one.file());
  morv_test_chi2(dgt, 0, 500, 0, 2, two.file());
  morv_test_chi2(dgt, 0, 500, 0, 3, three.file());
  morv_test_chi2(tdr, 10, 300, 0, 3, cont.file());

  const std::string t1 = one.text(), t2 = two.text(), t3 = three.text(), tc = cont.text();
  const std::string header = "\nGOODNESS-OF-FIT TESTS:\n"
                             "\nChi^2-Test for discrete distribution with given probability vector:"
                             "\n  length     = 5\n";
  // rfind from position 0 can match only at the start, so the text has to begin with the header.
  EXPECT_EQ(t1.rfind(header, 0), 0u);
  EXPECT_NE(t1.find("\nResult of chi^2-Test:\n  samplesize = 500\n"
                    "  classes    = 5\t (minimum per class = 20)\n  chi2-value = "),
            std::string::npos);
  EXPECT_NE(t1.find("\n  p-value    = "), std::string::npos);
  EXPECT_EQ(occurrences(t1, "Class #"), 0);
  // 500 draws over five equal entries expect 100 each, above the minimum of 20, so nothing is
  // merged and five class lines appear from level 2 on.
  EXPECT_EQ(occurrences(t2, "Class #"), 5);
  EXPECT_NE(t2.find("Class #0:\tobserved "), std::string::npos);
  EXPECT_NE(t2.find("\texpected 100.00\n"), std::string::npos);
  EXPECT_EQ(occurrences(t2, "i = "), 0);
  // Level 3 adds a line for each draw, so the count equals the sample size.
  EXPECT_EQ(occurrences(t3, "i = "), 500);
  EXPECT_EQ(occurrences(tc, "x = "), 300);
  EXPECT_NE(tc.find("\nChi^2-Test for continuous distribution:\n  intervals  = 10\n"),
            std::string::npos);
  // 300 draws in 10 classes expect 30 each, still at least 20, so all ten remain.
  EXPECT_EQ(occurrences(tc, "Class #"), 10);
  morv_free(dgt);
  morv_free(tdr);
  morv_distr_free(d);
  morv_distr_free(normal);
}

/* ---- reports ----------------------------------------------------------- */

double constant_cdf(double, const MORV_DISTR *) { return 0.5; }

// One refused call: the input is chosen by name, the other fields are the return value and the
// single report it must give.
struct BadCase {
  // Selects the branch in make and also serves as the name of the test case, so it must be unique
  // and made of letters, digits and underscores.
  const char *name;
  double result;
  const char *objid; // null: the generator's identifier
  int code;
  const char *reason;
  // Large enough not to be the cause of a refusal. Only the case about too few draws overrides it.
  int samplesize = 1000;
};
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.name; }

class Chi2Reports : public testing::TestWithParam<BadCase> {
protected:
  // Runs after a failed assertion too. The generator goes first because it may still refer to the
  // distribution, which stays null for cases that need none.
  void TearDown() override {
    morv_free(gen);
    if (distr) morv_distr_free(distr);
  }
  // Builds the generator for a case and leaves any distribution in distr for TearDown. Names
  // without a branch of their own, such as no_cdf, fall through to a plain density with no
  // distribution function.
  MORV_GEN *make(const char *name) {
    const std::string n = name;
    if (n == "null") return nullptr;
    if (n == "unif") return morv_init(morv_unif_new(nullptr));
    if (n == "one_class") {
      distr = pv_distr({1.0}, 0);
      return dgt_gen(distr, morv_get_default_urng());
    }
    if (n == "matrix") return fake_gen(MORV_METH_MCORR, nullptr, morv_get_default_urng());
    distr = morv_distr_cont_new();
    morv_distr_cont_set_pdf(distr, normal_pdf);
    morv_distr_cont_set_dpdf(distr, normal_dpdf);
    // A constant distribution function gains nothing between -3 and 3, so the probability of the
    // domain comes out as 0.
    if (n == "fdelta") {
      morv_distr_cont_set_cdf(distr, constant_cdf);
      morv_distr_cont_set_domain(distr, -3.0, 3.0);
    }
    // This distribution is complete. The case is refused only because its 10 draws cannot fill two
    // classes.
    if (n == "few_draws") morv_distr_cont_set_cdf(distr, wide_cdf);
    return tdr_gen(distr, morv_get_default_urng());
  }
  MORV_GEN *gen = nullptr;
  MORV_DISTR *distr = nullptr;
};

TEST_P(Chi2Reports, RefusedWithReport) {
  const BadCase &c = GetParam();
  gen = make(c.name);
  if (std::string(c.name) != "null") {
    ASSERT_NE(gen, nullptr);
  }
  // Created after make, so reports from building the generator do not enter the count of exactly
  // one.
  ReportRecorder rec;
  Capture out;
  EXPECT_EQ(morv_test_chi2(gen, 0, c.samplesize, 0, 1, out.file()), c.result);
  ASSERT_EQ(rec.size(), 1u);
  // gen is read only when the case names no identifier. The null case names one, so a null
  // generator is not dereferenced.
  EXPECT_EQ(rec.last().objid, c.objid ? c.objid : gen->genid);
  EXPECT_EQ(rec.last().type, "error");
  EXPECT_EQ(rec.last().code, c.code);
  EXPECT_EQ(rec.last().reason, c.reason);
  EXPECT_EQ(rec.last().file, "src/tests/chi2test");
  if (std::string(c.reason) == "too few classes!") {
    EXPECT_NE(out.text().find("\nCannot run chi^2-Test: too few classes\n"), std::string::npos);
  }
}

const BadCase kBadCases[] = {
    {"null", -1, "Chi^2-Test", MORV_ERR_NULL_POINTER, ""},
    {"no_cdf", -2, "Chi^2-Test", MORV_ERR_GENERIC, "CDF required for continuous random variates!"},
    // a generator without a distribution has no distribution function
    {"unif", -2, "Chi^2-Test", MORV_ERR_GENERIC, "CDF required for continuous random variates!"},
    {"fdelta", -1, nullptr, MORV_ERR_GENERIC, "Fdelta <= 0."},
    {"one_class", -1, "Chi^2-Test", MORV_ERR_GENERIC, "too few classes!"},
    // 10 draws in 50 classes expect fewer than 20 altogether: one class
    {"few_draws", -1, "Chi^2-Test", MORV_ERR_GENERIC, "too few classes!", 10},
    {"matrix", -1, "Chi^2-Test", MORV_ERR_GENERIC, "Not implemented for such distributions!"},
};

// The generator lambda turns each name into the test suffix, so a failure shows which input was
// accepted or misreported.
INSTANTIATE_TEST_SUITE_P(Bad, Chi2Reports, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase> &info) {
                           return std::string(info.param.name);
                         });

} // namespace
