// Counting tools: uniforms per draw and evaluations of the distribution's
// functions, checked against counters of the test's own uniform generator and
// functions.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "methods/x_gen_int.h"
#include "support/morvel_test.h"

namespace {

using morvtest::WithReports;

// A uniform generator over mt19937_64 that counts its own calls.
struct Counted {
  MORV_URNG *inner;
  long calls = 0;
  MORV_URNG *urng;
  // The wrapper gets this as its state, so a Counted must stay at its address: a copy's urng would
  // still count into the first object, and both destructors would free the same two generators.
  explicit Counted(unsigned long seed) : inner(morvtest::mt_urng(seed)) {
    urng = morv_urng_new(sample, this);
  }
  // Both generators belong to this object, so a generator drawing from urng must not draw once it
  // is gone.
  ~Counted() {
    morv_urng_free(urng);
    morv_urng_free(inner);
  }
  // Looks up inner afresh at each call, so inner may be exchanged while generators keep holding
  // urng.
  static double sample(void *state) {
    auto *c = static_cast<Counted *>(state);
    ++c->calls;
    return morv_urng_sample(c->inner);
  }
};

// functions that count their calls
long n_calls = 0;
// set when a counted function sees a function that the distribution lacks
bool saw_missing_as_present = false;
// The flag is or-ed in and not reset by the tests, so one sighting also fails later checks in the
// same process.
double normal_pdf(double x, const MORV_DISTR *distr) {
  ++n_calls;
  // a wrapper in place of a missing function would make it look present
  saw_missing_as_present |= morv_distr_cont_get_cdf(distr) || morv_distr_cont_get_hr(distr) ||
                            morv_distr_cont_get_logpdf(distr);
  // Without the factor 1/sqrt(2 pi); normal_dpdf is the derivative of exactly this form, so the
  // two must change together.
  return std::exp(-0.5 * x * x);
}
double normal_dpdf(double x, const MORV_DISTR *) {
  ++n_calls;
  return -x * std::exp(-0.5 * x * x);
}
// binomial(9, 0.3)
double binom_pmf(int k) {
  // Outside the domain lgamma would be asked for its poles: k = 10 leads to lgamma(0).
  if (k < 0 || k > 9) return 0.0;
  // Works with logarithms of factorials: lgamma(10) is log 9!. At k = 0 the lgamma terms cancel
  // and 0.7^9, about 0.0404, remains.
  return std::exp(std::lgamma(10.0) - std::lgamma(k + 1.0) - std::lgamma(10.0 - k) +
                  k * std::log(0.3) + (9 - k) * std::log(0.7));
}
double binom_pmf_fn(int k, const MORV_DISTR *distr) {
  ++n_calls;
  saw_missing_as_present |= morv_distr_discr_get_cdf(distr) != nullptr;
  return binom_pmf(k);
}

// Has a density, its derivative and a mode, but no CDF, hazard rate or log-density: normal_pdf
// raises the flag as soon as one of these appears. The caller frees the object.
MORV_DISTR *normal_distr() {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, normal_pdf);
  morv_distr_cont_set_dpdf(d, normal_dpdf);
  morv_distr_cont_set_mode(d, 0.0);
  return d;
}

// The CDF stays unset because binom_pmf_fn checks for it. The finite domain 0..9 gives a
// probability vector ten entries.
MORV_DISTR *binom_distr() {
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pmf(d, binom_pmf_fn);
  morv_distr_discr_set_domain(d, 0, 9);
  return d;
}

// everything a verbose call writes to its stream
template <typename F> std::string output_of(F &&call) {
  FILE *f = tmpfile();
  call(f);
  std::string text;
  // A stream opened for update must be repositioned or flushed between writing and reading; this
  // also moves back to the first byte.
  rewind(f);
  // ch is an int so that EOF stays distinct from every byte value.
  for (int ch; (ch = fgetc(f)) != EOF;)
    text += static_cast<char>(ch);
  fclose(f);
  return text;
}

// the reports as text, for failure messages
std::string dump(const morvtest::ReportRecorder &rec) {
  std::string s;
  for (const auto &r : rec.reports())
    s += r.objid + " " + r.type + " " + std::to_string(r.code) + " " + r.reason + "\n";
  return s;
}

// Each test gets a new fixture and so starts with fresh uniform counters. n_calls is global and
// runs on across tests, which is why the tests compare differences of it.
class CountUrn : public WithReports {
protected:
  // Two counters with different seeds, so a test can tell which of the two roles a uniform was
  // drawn for.
  Counted main_{11}, aux_{12};
  // n_cpoints may be 0, which keeps the method's own choice of points, or at most 2, the length of
  // stp. The result may be null and belongs to the caller.
  MORV_GEN *tdr(MORV_DISTR *d, int n_cpoints) {
    MORV_PAR *par = morv_tdr_new(d);
    morv_set_urng(par, main_.urng);
    morv_set_urng_aux(par, aux_.urng);
    const double stp[] = {-1.0, 1.0};
    if (n_cpoints) morv_tdr_set_cpoints(par, n_cpoints, stp);
    return morv_init(par);
  }
};

TEST_F(CountUrn, OneUniformPerDrawForUnifDgtAndDau) {
  MORV_DISTR *binom = binom_distr();
  // With the vector in place DGT has no need to warn that it computes one; such a warning would
  // break the empty-report check at the end.
  morv_distr_discr_make_pv(binom);
  MORV_PAR *pars[] = {morv_unif_new(nullptr), morv_dgt_new(binom), morv_dau_new(binom)};
  for (MORV_PAR *par : pars) {
    morv_set_urng(par, main_.urng);
    MORV_GEN *gen = morv_init(par);
    ASSERT_NE(gen, nullptr);
    SCOPED_TRACE(morv_get_genid(gen));
    // Taken after the set-up, so uniforms drawn by morv_init do not enter the difference.
    const long before = main_.calls;
    EXPECT_EQ(morv_test_count_urn(gen, 1234, 0, nullptr), 1234);
    EXPECT_EQ(main_.calls - before, 1234);
    morv_free(gen);
  }
  morv_distr_free(binom);
  EXPECT_EQ(rec.size(), 0u) << dump(rec);
}

TEST_F(CountUrn, RejectionCountsAuxiliaryUniformsOnTheMainGenerator) {
  MORV_DISTR *normal = normal_distr();
  MORV_GEN *gen = tdr(normal, 2); // a coarse hat: many rejections
  ASSERT_NE(gen, nullptr);
  // Kept to show afterwards that counting put the generator's own sampling routine back.
  MORV_URNG_SAMPLE_FN *const main_fn = gen->urng->sample;
  const long main_before = main_.calls, aux_before = aux_.calls;
  const long count = morv_test_count_urn(gen, 10000, 0, nullptr);
  // every uniform went through the main generator, none to the auxiliary one
  EXPECT_EQ(count, main_.calls - main_before);
  EXPECT_EQ(aux_.calls, aux_before);
  EXPECT_GE(count, 20000); // two uniforms per trial at least
  // both draw through their own routines again
  EXPECT_EQ(gen->urng, main_.urng);
  EXPECT_EQ(gen->urng->sample, main_fn);
  EXPECT_EQ(gen->urng_aux, aux_.urng);
  morv_tdr_chg_verify(gen, 0);
  const long m = main_.calls, a = aux_.calls;
  // The values are dropped, only the counters matter. The check on aux_ needs at least one
  // rejected trial among these draws.
  for (int i = 0; i < 2000; ++i)
    morv_sample_cont(gen);
  EXPECT_GT(main_.calls, m);
  EXPECT_GT(aux_.calls, a); // rejected trials go on with the auxiliary generator
  morv_free(gen);
  morv_distr_free(normal);
  EXPECT_EQ(rec.size(), 0u) << dump(rec);
}

TEST_F(CountUrn, VerboseLineAndNullStreamMeansStandardOutput) {
  MORV_PAR *par = morv_unif_new(nullptr);
  morv_set_urng(par, main_.urng);
  MORV_GEN *gen = morv_init(par);
  // 400 uniforms over 400 draws print as 1 per number. The expectation inside the lambda checks
  // the return value, the text is checked below.
  const std::string text =
      output_of([&](FILE *f) { EXPECT_EQ(morv_test_count_urn(gen, 400, 1, f), 400); });
  EXPECT_EQ(text, "\nCOUNT: 1 urng per generated number (total = 400)\n");
  // Capturing must start before the call that prints; GetCapturedStdout ends it and hands over the
  // text.
  testing::internal::CaptureStdout();
  morv_test_count_urn(gen, 8, 1, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nCOUNT: 1 urng per generated number (total = 8)\n");
  morv_free(gen);
}

TEST_F(CountUrn, UnknownKindAndNullGeneratorGiveMinusOne) {
  MORV_PAR *par = morv_unif_new(nullptr);
  morv_set_urng(par, main_.urng);
  MORV_GEN *gen = morv_init(par);
  MORV_URNG_SAMPLE_FN *const fn = gen->urng->sample;
  // Only the method field is overwritten; the object is still a uniform generator, so the refusal
  // must come from the method alone.
  gen->method = MORV_METH_MCORR; // a matrix generator
  EXPECT_EQ(morv_test_count_urn(gen, 10, 1, nullptr), -1);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, "CountURN");
  EXPECT_EQ(rec.last().code, MORV_ERR_GENERIC);
  EXPECT_EQ(rec.last().reason, "method unknown!");
  // A refused call must not leave a counting routine behind in the uniform generator.
  EXPECT_EQ(gen->urng->sample, fn);
  // The true method is put back before the generator is sampled and freed.
  gen->method = MORV_METH_UNIF;
  const long before = main_.calls;
  morv_sample_cont(gen);
  EXPECT_EQ(main_.calls, before + 1);
  morv_free(gen);

  rec.clear();
  EXPECT_EQ(morv_test_count_urn(nullptr, 10, 0, nullptr), -1);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, "CountURN");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().reason, "");
}

// Adds nothing to the fixture; the type of its own gives these tests a separate suite name.
class CountPdf : public CountUrn {};

TEST_F(CountPdf, EqualsTheCallsOfTheFunctionsAndLeavesTheGeneratorAlone) {
  // The checks on counts, functions and later draws must hold with either setting of the
  // private-copy switch.
  for (int privatecopy : {1, 0}) {
    SCOPED_TRACE(privatecopy);
    MORV_DISTR *normal = normal_distr();
    MORV_PAR *par = morv_tdr_new(normal);
    morv_set_urng(par, main_.urng);
    // One uniform generator serves both roles, so restarting main_.inner below restarts all the
    // uniforms gen draws.
    morv_set_urng_aux(par, main_.urng);
    const double stp[] = {-1.0, 1.0};
    morv_tdr_set_cpoints(par, 2, stp);
    // Keeps the set-up from refining the two-point hat. Sampling then has something left to
    // refine, and a count that sampled gen itself would show up in the comparison with the clone.
    morv_tdr_set_usedars(par, 0);
    morv_set_use_distr_privatecopy(par, privatecopy);
    MORV_GEN *gen = morv_init(par);
    ASSERT_NE(gen, nullptr);
    // Must be cloned before the count: it is the record of the hat as it was.
    MORV_GEN *before = morv_gen_clone(gen);
    Counted other{99};
    // The clone needs its own stream; on a shared one the alternating draws below would take turns
    // at the uniforms and differ.
    morv_chg_urng(before, other.urng);

    // Read after the set-up, whose evaluations are not part of what morv_test_count_pdf returns.
    const long calls = n_calls;
    const long count = morv_test_count_pdf(gen, 5000, 0, nullptr);
    EXPECT_EQ(count, n_calls - calls);
    EXPECT_GT(count, 0);
    EXPECT_FALSE(saw_missing_as_present);
    // the caller's distribution still has its own functions
    EXPECT_EQ(morv_distr_cont_get_pdf(morv_get_distr(gen)), normal_pdf);
    EXPECT_EQ(morv_distr_cont_get_cdf(morv_get_distr(gen)), nullptr);

    // the caller's generator did not refine its hat: from the same uniform
    // state it draws what the clone made before draws
    morv_urng_free(main_.inner);
    // Only the inner generator is exchanged. The pointer gen holds, main_.urng, stays valid, and
    // both sides now start from seed 5.
    main_.inner = morvtest::mt_urng(5);
    morv_urng_free(other.inner);
    other.inner = morvtest::mt_urng(5);
    // Exact equality is right here: equal hats fed with equal uniforms also refine alike. One
    // difference would shift all that follows, so the loop stops at the first.
    for (int i = 0; i < 3000; ++i)
      ASSERT_EQ(morv_sample_cont(gen), morv_sample_cont(before)) << i;
    // Freed while other, which owns its uniform generator, is still in scope.
    morv_free(before);
    morv_free(gen);
    morv_distr_free(normal);
  }
  // (the refinement of the coarse hat may warn about points it cannot use)
  for (const auto &r : rec.reports())
    EXPECT_EQ(r.objid.rfind("TDR.", 0), 0u) << dump(rec);
}

TEST_F(CountPdf, ParCountGivesSetUpAndRunningBlocks) {
  MORV_DISTR *binom = binom_distr();
  MORV_PAR *par = morv_dgt_new(binom); // warns: it will compute the vector
  // Drops the expected warning, so the final check sees only reports made from here on.
  rec.clear();
  morv_set_urng(par, main_.urng);
  const long calls = n_calls;
  const std::string text = output_of([&](FILE *f) {
    EXPECT_EQ(morv_test_par_count_pdf(par, 100, 1, f), 0); // DGT samples from its table
  });
  // The running phase returned 0 calls, so the whole difference belongs to the set-up.
  const long setup = n_calls - calls;
  // The domain 0..9 has ten points, and each needs at least one evaluation to fill the table.
  EXPECT_GE(setup, 10);
  EXPECT_FALSE(saw_missing_as_present);
  char expected[512];
  // Total and PMF show the same number because the PMF is the one function this distribution has.
  // The width of 7 pads it: 10 would print with five blanks in front.
  snprintf(expected, sizeof expected,
           "\nCOUNT: Initializing Generator:\n\tfunction calls\n\ttotal:   %7ld\n"
           "\tPMF:     %7ld\n\tCDF:           0\n"
           "\nCOUNT: Running Generator:\n\tfunction calls  (per generated number)\n"
           "\ttotal:         0  (0)\n\tPMF:           0  (0)\n\tCDF:           0  (0)\n",
           setup, setup);
  EXPECT_EQ(text, expected);
  // the caller's parameter object is still there and unchanged
  EXPECT_EQ(par->distr, binom);
  // Initialising uses up the parameter object, so there is no morv_par_free here.
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  morv_free(gen);
  morv_distr_free(binom);
  EXPECT_EQ(rec.size(), 0u) << dump(rec);
}

TEST_F(CountPdf, ParCountCountsSetUpAndDraws) {
  MORV_DISTR *normal = normal_distr();
  MORV_PAR *par = morv_tdr_new(normal);
  morv_set_urng(par, main_.urng);
  const long calls = n_calls;
  // How many evaluations TDR needs depends on its hat and the uniforms, so the totals are read
  // back from the text instead of being compared with fixed numbers.
  const std::string text =
      output_of([&](FILE *f) { EXPECT_GT(morv_test_par_count_pdf(par, 1000, 1, f), 0); });
  // the set-up block and the running block together hold every call made
  long init_total = 0, run_total = 0;
  // White space in a sscanf format matches a run of any length, so the column padding does not
  // matter; 1 means the number was read.
  ASSERT_EQ(sscanf(text.c_str(), "\nCOUNT: Initializing Generator:\n\tfunction calls\n\ttotal: %ld",
                   &init_total),
            1);
  const size_t run = text.find("\nCOUNT: Running Generator:\n\tfunction calls  (per generated "
                               "number)\n\ttotal: ");
  // Must stop the test here, as the next line adds run to a pointer.
  ASSERT_NE(run, std::string::npos);
  ASSERT_EQ(sscanf(text.c_str() + run,
                   "\nCOUNT: Running Generator:\n\tfunction calls  (per generated number)\n"
                   "\ttotal: %ld",
                   &run_total),
            1)
      << text.substr(run);
  EXPECT_GT(init_total, 0);
  // normal_pdf and normal_dpdf share n_calls, so the sum covers both. An evaluation missing from
  // the report, or counted in both blocks, breaks the equality.
  EXPECT_EQ(init_total + run_total, n_calls - calls);
  // The hazard rate has its own row although this distribution does not define one.
  EXPECT_NE(text.find("\tHR:      "), std::string::npos);
  // No morv_init took over par in this test, so it is freed by hand.
  morv_par_free(par);
  morv_distr_free(normal);
  EXPECT_EQ(rec.size(), 0u) << dump(rec);
}

TEST_F(CountPdf, GeneratorWithoutDistributionOrUnknownKind) {
  MORV_PAR *par = morv_unif_new(nullptr);
  morv_set_urng(par, main_.urng);
  // A uniform generator made without a distribution has no functions to count, hence -1 instead of
  // 0.
  EXPECT_EQ(morv_test_par_count_pdf(par, 10, 0, nullptr), -1);
  EXPECT_EQ(rec.last().objid, "CountPDF");
  // The refused count left par usable, so it can still be initialised.
  MORV_GEN *gen = morv_init(par);
  rec.clear();
  EXPECT_EQ(morv_test_count_pdf(gen, 10, 0, nullptr), -1);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, "CountPDF");
  EXPECT_EQ(rec.last().type, "error");
  morv_free(gen);

  rec.clear();
  EXPECT_EQ(morv_test_count_pdf(nullptr, 10, 0, nullptr), -1);
  EXPECT_EQ(morv_test_par_count_pdf(nullptr, 10, 0, nullptr), -1);
  // One report from each of the two entry points, none doubled on the way.
  ASSERT_EQ(rec.size(), 2u);
  for (const auto &r : rec.reports()) {
    EXPECT_EQ(r.objid, "CountPDF");
    EXPECT_EQ(r.code, MORV_ERR_NULL_POINTER);
  }
}

/* ---- a vector generator: one density and one gradient evaluation per draw ---- */

double vec_pdf(const double *x, const MORV_DISTR *) {
  // Shares its counter with vec_dpdf, so each vector drawn by vec_sample adds 2 to n_calls.
  ++n_calls;
  return std::exp(-0.5 * (x[0] * x[0] + x[1] * x[1]));
}
int vec_dpdf(double *grad, const double *x, const MORV_DISTR *) {
  ++n_calls;
  grad[0] = -x[0];
  grad[1] = -x[1];
  return MORV_OK;
}

// The kind bits tell the counting tools how to sample; the last test exchanges them for the matrix
// kind and keeps the other part.
constexpr unsigned kVecMethod = MORV_METH_KIND_VEC | 0x00ff0000u;

int vec_sample(MORV_GEN *gen, double *vec) {
  for (int i = 0; i < 2; ++i)
    vec[i] = morv_sample_urng(gen);
  double grad[2];
  // Goes through gen->distr instead of calling vec_dpdf directly, since the tools can count only
  // what passes through the distribution object. The gradient itself is not used.
  morv_distr_cvec_eval_dpdf(grad, vec, gen->distr);
  return morv_distr_cvec_eval_pdf(vec, gen->distr) > 0.0 ? MORV_OK : MORV_FAILURE;
}
// The generator holds no data beyond the common part, so the common helpers are enough for freeing
// and cloning.
void vec_free(MORV_GEN *gen) { _morv_gen_free_common(gen); }
MORV_GEN *vec_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, "VEC"); }
MORV_GEN *vec_init(MORV_PAR *par) {
  MORV_GEN *gen = _morv_gen_create(par, 1);
  _morv_gen_set_genid(gen, "VEC");
  gen->sample.cvec = vec_sample;
  gen->destroy = vec_free;
  gen->clone = vec_clone;
  // the set-up looks at the density twice
  const double x[2] = {0.0, 0.0};
  // The values are dropped; the two calls are the 2 that the set-up block must report under PDF.
  // They use the generator's distribution, so they come after its creation.
  morv_distr_cvec_eval_pdf(x, gen->distr);
  morv_distr_cvec_eval_pdf(x, gen->distr);
  // Takes over par as morv_init expects, so the caller must not touch it after initialising.
  _morv_par_free(par);
  return gen;
}
// Stores the pointer to distr as it is, so the distribution must outlive the parameter object.
MORV_PAR *vec_new(const MORV_DISTR *distr, MORV_URNG *urng, unsigned method = kVecMethod) {
  MORV_PAR *par = _morv_par_create(1);
  par->distr = distr;
  par->method = method;
  par->urng = urng;
  par->init = vec_init;
  return par;
}

TEST_F(CountPdf, MultivariateDistributionsCountEachFunction) {
  MORV_DISTR *d = morv_distr_cvec_new(2);
  morv_distr_cvec_set_pdf(d, vec_pdf);
  morv_distr_cvec_set_dpdf(d, vec_dpdf);
  MORV_PAR *par = vec_new(d, main_.urng);
  const std::string text =
      output_of([&](FILE *f) { EXPECT_EQ(morv_test_par_count_pdf(par, 50, 1, f), 100); });
  // For 50 vectors the running total is 50 densities plus 50 gradients = 100, or 2 per vector.
  // Functions the distribution lacks still get a row of zeros.
  EXPECT_EQ(text, "\nCOUNT: Initializing Generator:\n\tfunction calls\n\ttotal:         2\n"
                  "\tPDF:           2\n\tdPDF:          0\n\tpdPDF:         0\n"
                  "\tlogPDF:        0\n\tdlogPDF:       0\n\tpdlogPDF:      0\n"
                  "\tPMF:           0\n\tCDF:           0\n"
                  "\nCOUNT: Running Generator:\n\tfunction calls  (per generated number)\n"
                  "\ttotal:       100  (2)\n\tPDF:          50  (1)\n\tdPDF:         50  (1)\n"
                  "\tpdPDF:         0  (0)\n\tlogPDF:        0  (0)\n\tdlogPDF:       0  (0)\n"
                  "\tpdlogPDF:      0  (0)\n\tPMF:           0  (0)\n\tCDF:           0  (0)\n");
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  const long calls = n_calls;
  // 30 vectors at two evaluations each; the two from the set-up are not included.
  EXPECT_EQ(morv_test_count_pdf(gen, 30, 0, nullptr), 60);
  EXPECT_EQ(n_calls - calls, 60);
  // two uniforms per vector
  EXPECT_EQ(morv_test_count_urn(gen, 30, 0, nullptr), 60);
  EXPECT_EQ(morv_distr_cvec_get_pdf(morv_get_distr(gen)), vec_pdf);
  morv_free(gen);
  morv_distr_free(d);
  EXPECT_EQ(rec.size(), 0u) << dump(rec);
}

TEST_F(CountPdf, GeneratorOfAKindThatCannotBeSampledHere) {
  MORV_DISTR *d = morv_distr_cvec_new(2);
  morv_distr_cvec_set_pdf(d, vec_pdf);
  // vec_init installs the vector sampler whatever the kind, so initialising succeeds and the
  // refusal has to come from the counting call.
  MORV_GEN *gen = morv_init(vec_new(d, main_.urng, MORV_METH_KIND_MATR | 0x00ff0000u));
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(morv_test_count_pdf(gen, 10, 0, nullptr), -1);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, "CountPDF");
  EXPECT_EQ(rec.last().reason, "cannot run test for method!");
  morv_free(gen);
  morv_distr_free(d);
}

} // namespace
