// Timing tools and the combined test run: the staged run and its table, the
// cached reference timings, the total-time estimate and its refusals, and the
// texts and reports of the combined run.
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests_tools/tools_test.h"

namespace {

using namespace toolstest;
using morvtest::ReportRecorder;

// the reference timings are kept after their first measurement
void warm_up_references() {
  // Both functions give -1.0 when they refuse, so a value above zero shows that the measurement
  // went through. A failed ASSERT leaves this helper alone; the calling test goes on.
  MORV_PAR *par = morv_unif_new(nullptr);
  ASSERT_GT(morv_test_timing_uniform(par, 5), 0.0);
  ASSERT_GT(morv_test_timing_exponential(par, 5), 0.0);
  morv_par_free(par);
}

// the three numbers of a row of the timing table ("%#g \t %#g \t %#g"
// after its label); empty when the row has another form
std::vector<double> table_row(const std::string &line, const std::string &label) {
  // rfind with start position 0 can match at the very beginning and nowhere else, which makes it a
  // prefix test.
  if (line.rfind(label, 0) != 0) return {};
  std::vector<double> values;
  std::string rest = line.substr(label.size());
  // The line is cut at " \t ": "1.5 \t 2 \t 3" gives the fields 1.5, 2 and 3. The first two fields
  // must be followed by a separator and the third must not, so rows with two or four numbers both
  // come back empty.
  for (int i = 0; i < 3; ++i) {
    const size_t sep = rest.find(" \t ");
    const std::string field = rest.substr(0, sep);
    char *end = nullptr;
    values.push_back(std::strtod(field.c_str(), &end));
    // strtod has to stop at the terminator, otherwise text follows the number. An empty field
    // needs its own check, because there strtod also stops at the terminator and gives 0.
    if (field.empty() || *end != '\0' || (i < 2) == (sep == std::string::npos)) return {};
    rest = sep == std::string::npos ? "" : rest.substr(sep + 3);
  }
  return values;
}

// The caller receives two objects: the parameter object, which a later morv_init or test run uses
// up, and the distribution in *discr, which the caller frees itself.
MORV_PAR *dgt_par(MORV_DISTR **discr, MORV_URNG *urng) {
  const double pv[] = {1, 2, 3, 4, 5};
  *discr = morv_distr_discr_new();
  // The weights sum to 15, not to 1; the last index has weight 5 and so probability 1/3.
  morv_distr_discr_set_pv(*discr, pv, 5);
  MORV_PAR *par = morv_dgt_new(*discr);
  morv_set_urng(par, urng);
  return par;
}

TEST(Timing, ReferenceTimingsAreKept) {
  ReportRecorder rec;
  // With the references measured here, the test gives the same result whether or not another test
  // of this program has measured them before.
  warm_up_references();
  MORV_PAR *par = morv_unif_new(nullptr);
  const double u = morv_test_timing_uniform(par, 5);
  const double e = morv_test_timing_exponential(par, 5);
  // later calls return the kept values whatever the sample size
  EXPECT_EQ(morv_test_timing_uniform(par, 2), u);
  // The sizes 2 and 7 lie on both sides of the 5 used above. Exact equality is meant: a fresh
  // measurement would hardly repeat the same double.
  EXPECT_EQ(morv_test_timing_exponential(par, 7), e);
  morv_par_free(par);
  // No report so far, so the two counted below come from the two null calls.
  EXPECT_EQ(rec.size(), 0u);

  EXPECT_EQ(morv_test_timing_uniform(nullptr, 3), -1.0);
  EXPECT_EQ(morv_test_timing_exponential(nullptr, 3), -1.0);
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.last().objid, "Timing");
  EXPECT_EQ(rec.last().file, "src/tests/timing");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
}

TEST(Timing, StagedRunDrawsTenToTheKAndPrintsItsTable) {
  ReportRecorder rec;
  // The references are measured on another parameter object before the runs, which keeps their
  // draws out of the counter r.drawn checked below.
  warm_up_references();
  for (int log10 : {1, 2, 3}) {
    const int k = log10 < 2 ? 2 : log10; // 1 means 2
    MORV_DISTR *discr;
    Replay r(4);
    MORV_PAR *par = dgt_par(&discr, r.urng);
    // Times cannot be negative, so the start value -1 would show up below if the run left one of
    // them unset.
    double setup = -1, sample = -1;
    Capture out;
    MORV_GEN *gen = morv_test_timing(par, log10, &setup, &sample, 1, out.file());
    ASSERT_NE(gen, nullptr);
    // The total is 10^k and not the sum of the stages, so a stage continues the one before it: for
    // k = 3 the rows for 10, 100 and 1000 variates take 1000 draws together, not 1110. lround
    // removes a rounding error of pow.
    EXPECT_EQ(r.drawn, std::lround(std::pow(10.0, k))); // DGT: one uniform per variate
    EXPECT_GE(setup, 0.0);
    EXPECT_GE(sample, 0.0);

    const std::string text = out.text();
    std::string head = "\nTIMING:\t\t    usec \t relative to \t relative to\n"
                       "\t\t\t\t uniform\t exponential\n\n";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    // Two fixed rows come first, then one for each power of ten up to k, which makes five rows for
    // k = 3. The loop below walks through the text with pos and expects these labels in this
    // order.
    std::vector<std::string> prefixes = {"   setup time:\t    ", "   generation time: "};
    for (int j = 1; j <= k; ++j)
      prefixes.push_back("\t10^" + std::to_string(j) + ":\t    ");
    size_t pos = head.size();
    std::vector<std::vector<double>> rows;
    for (size_t i = 0; i < prefixes.size(); ++i) {
      // A heading stands between the two fixed rows and the row for 10^1; pos has to step over it
      // before that row is read.
      if (i == 2) {
        const std::string mid = "\n   average generation time for samplesize:\n";
        ASSERT_EQ(text.compare(pos, mid.size(), mid), 0) << text;
        pos += mid.size();
      }
      const size_t end = text.find('\n', pos);
      ASSERT_NE(end, std::string::npos);
      rows.push_back(table_row(text.substr(pos, end - pos), prefixes[i]));
      ASSERT_EQ(rows.back().size(), 3u) << text.substr(pos, end - pos);
      pos = end + 1;
    }
    // Nothing may follow the last row.
    EXPECT_EQ(pos, text.size());
    // the first column of the first rows are the times handed back
    EXPECT_NEAR(rows[0][0], setup, 1e-3 * (setup + 1));
    // The table holds about six significant digits, so printed and returned times differ slightly.
    // The added 1 keeps the tolerance from vanishing for times near zero.
    EXPECT_NEAR(rows[1][0], sample, 1e-3 * (sample + 1));
    morv_free(gen);
    morv_distr_free(discr);
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST(Timing, StagedRunRefusals) {
  ReportRecorder rec;
  EXPECT_EQ(morv_test_timing(nullptr, 3, nullptr, nullptr, 0, nullptr), nullptr);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  // a failed set-up gives null after the method's report; the object is consumed
  rec.clear();
  MORV_DISTR *empty = morv_distr_discr_new();
  // Weights that are all zero cannot be scaled to probabilities, so the set-up of the method has
  // to fail.
  const double zero[] = {0.0, 0.0};
  morv_distr_discr_set_pv(empty, zero, 2);
  EXPECT_EQ(morv_test_timing(morv_dgt_new(empty), 3, nullptr, nullptr, 0, nullptr), nullptr);
  // At least one report is asked for, not exactly one: the number is up to the method's set-up,
  // not to the timing tool.
  EXPECT_GE(rec.size(), 1u);
  morv_distr_free(empty);
}

TEST(Timing, TotalTimeEstimate) {
  ReportRecorder rec;
  MORV_DISTR *discr;
  MORV_PAR *par = dgt_par(&discr, morv_get_default_urng());
  // short runs, long runs that fit the budget, and runs far beyond a tiny one
  for (auto [size, budget] :
       {std::pair{1, 0.01}, {500, 0.01}, {5000, 0.01}, {200000, 0.0}, {2000000, 0.0}}) {
    const double t = morv_test_timing_total(par, size, budget);
    // Times depend on the machine, so the test asks for a finite value that is not negative and
    // nothing closer. The same parameter object serves all five calls.
    EXPECT_GE(t, 0.0) << size;
    EXPECT_TRUE(std::isfinite(t)) << size;
  }
  EXPECT_EQ(rec.size(), 0u);
  // the parameter object is neither consumed nor changed
  MORV_GEN *gen = morv_init(par);
  // A successful set-up shows that par is still usable after the estimates. It also uses par up,
  // which is why par is not freed in this test.
  ASSERT_NE(gen, nullptr);
  morv_free(gen);

  MORV_DISTR *discr2;
  MORV_PAR *par2 = dgt_par(&discr2, morv_get_default_urng());
  for (int size : {0, -3}) {
    rec.clear();
    EXPECT_EQ(morv_test_timing_total(par2, size, 0.01), -1.0);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().code, MORV_ERR_GENERIC);
    EXPECT_EQ(rec.last().reason, "samplesize < 1");
    EXPECT_EQ(rec.last().objid, "Timing");
  }
  rec.clear();
  EXPECT_EQ(morv_test_timing_total(nullptr, 10, 0.01), -1.0);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  // par2 never reached morv_init, so it is freed here, unlike par.
  morv_par_free(par2);
  morv_distr_free(discr2);
  morv_distr_free(discr);
}

/* ---- combined run ------------------------------------------------------ */

TEST(RunTests, AllBitsOnAGuideTableGenerator) {
  ReportRecorder rec;
  warm_up_references();
  MORV_DISTR *discr;
  MORV_PAR *par = dgt_par(&discr, morv_get_default_urng());
  Capture out;
  // The run takes over par; afterwards the distribution is all that is left to free.
  morv_run_tests(par, TESTS_TIMING | TESTS_COUNT_URN | TESTS_COUNT_PDF | TESTS_CHI2 | TESTS_SAMPLE,
                 out.file());
  const std::string text = out.text();
  EXPECT_EQ(text.rfind("\nTYPE:\t\tdiscrete univariate distribution\n"
                       "METHOD:\t\tindexed search -- guide table (DGT)\n"
                       "\nTIMING:\t\t",
                       0),
            0u);
  // in this order: timing, uniforms, evaluations, sample, chi-square
  const size_t urn = text.find("\nCOUNT: 1 urng per generated number (total = 100000)\n");
  // The positions are collected first and compared further down. They must be checked against npos
  // before that, since npos is the largest size_t and would pass as a late position.
  const size_t pdf = text.find("\nCOUNT: Initializing Generator:\n");
  const size_t sample = text.find("\nSAMPLE: ");
  const size_t chi2 = text.find("\nGOODNESS-OF-FIT TESTS:\n");
  EXPECT_NE(text.find("\t10^5:\t    "), std::string::npos);
  ASSERT_NE(urn, std::string::npos);
  ASSERT_NE(pdf, std::string::npos);
  ASSERT_NE(sample, std::string::npos);
  ASSERT_NE(chi2, std::string::npos);
  EXPECT_LT(urn, pdf);
  EXPECT_LT(pdf, sample);
  EXPECT_LT(sample, chi2);
  // A sample row ends with a newline and eight spaces, so this counts row ends. The whole text is
  // searched, hence no other section may contain that pattern.
  EXPECT_EQ(occurrences(text, "\n        "), 10); // ten rows of the sample
  EXPECT_NE(text.find("  p-value    = "), std::string::npos);
  EXPECT_EQ(rec.size(), 0u);
  morv_distr_free(discr);
}

TEST(RunTests, OnlyTheAskedToolsRun) {
  ReportRecorder rec;
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  Capture out;
  morv_run_tests(morv_tdr_new(normal), TESTS_SAMPLE, out.file());
  const std::string text = out.text();
  EXPECT_EQ(text.rfind("\nTYPE:\t\tcontinuous univariate distribution\n"
                       "METHOD:\t\ttransformed density rejection (TDR)\n"
                       "\nSAMPLE: ",
                       0),
            0u);
  // The prefix above shows that the sample follows the heading directly; these searches cover the
  // rest of the text.
  EXPECT_EQ(text.find("TIMING"), std::string::npos);
  EXPECT_EQ(text.find("GOODNESS"), std::string::npos);
  EXPECT_EQ(text.find("COUNT"), std::string::npos);
  morv_distr_free(normal);
}

// UNIF has no distribution: the chi-square test reports instead of crashing
TEST(RunTests, UniformWrapperWithChiSquareBitReports) {
  ReportRecorder rec;
  Capture out;
  morv_run_tests(morv_unif_new(nullptr), TESTS_CHI2 | TESTS_COUNT_URN, out.file());
  const std::string text = out.text();
  EXPECT_EQ(text.rfind("\nTYPE:\t\tcontinuous univariate distribution\n"
                       "METHOD:\t\twrapper for uniform (UNIF)\n",
                       0),
            0u);
  EXPECT_NE(text.find("\nCOUNT: 1 urng per generated number (total = 100000)\n"),
            std::string::npos);
  // The single report belongs to the chi-square test; the counting of uniforms still ran and
  // printed its line.
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().reason, "CDF required for continuous random variates!");
}

TEST(RunTests, UnknownMethodOrKindStops) {
  ReportRecorder rec;
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  // This object is filled by hand with a method the run does not handle. Its kind is known, so the
  // type line is printed before the run stops.
  MORV_PAR *ars = _morv_par_create(1);
  ars->method = MORV_METH_ARS;
  ars->distr = normal;
  ars->urng = morv_get_default_urng();
  Capture out;
  morv_run_tests(ars, 0x1f, out.file());
  EXPECT_EQ(out.text(), "\nTYPE:\t\tcontinuous univariate distribution\n");
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, "Tests");
  EXPECT_EQ(rec.last().file, "src/tests/tests");
  EXPECT_EQ(rec.last().reason, "method unknown!");

  rec.clear();
  // Here even the kind is refused, and nothing is printed. Distribution and generator of uniforms
  // stay unset, so the run has to stop before it needs them.
  MORV_PAR *matrix = _morv_par_create(1);
  matrix->method = MORV_METH_MCORR;
  Capture out2;
  morv_run_tests(matrix, 0x1f, out2.file());
  EXPECT_EQ(out2.text(), "");
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().reason, "type of method unknown!");

  rec.clear();
  morv_run_tests(nullptr, 0x1f, out2.file());
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  morv_distr_free(normal);
}

} // namespace
