// Moments, quartiles, correlation and printed samples, checked against
// two-pass computations and texts made from the same draws (replayed).
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests_tools/tools_test.h"

namespace {

using namespace toolstest;
using morvtest::ReportRecorder;

MORV_GEN *tdr_normal(MORV_DISTR **normal, MORV_URNG *urng) {
  *normal = morv_distr_normal(nullptr, 0);
  // The caller frees the generator first and *normal after it. The generator draws from urng,
  // which therefore has to outlive it.
  MORV_PAR *par = morv_tdr_new(*normal);
  morv_set_urng(par, urng);
  return morv_init(par);
}

MORV_GEN *dgt_on(const std::vector<double> &pv, MORV_DISTR **discr, MORV_URNG *urng) {
  *discr = morv_distr_discr_new();
  // The values need not sum to 1: the tests below pass plain weights such as {1, 2, 3, 4}.
  morv_distr_discr_set_pv(*discr, pv.data(), static_cast<int>(pv.size()));
  MORV_PAR *par = morv_dgt_new(*discr);
  morv_set_urng(par, urng);
  return morv_init(par);
}

// A vector generator of dimension 3 built in the test: (Z, U, Z + U) with Z
// standard normal and U uniform, on a bare distribution object of that
// dimension.
struct VectorGen {
  MORV_DISTR *distr;
  MORV_GEN *gen;
  // The distribution is made in the initialiser list, but gen has to wait for the body: type and
  // dimension must be in place before a generator is built on the object.
  explicit VectorGen(MORV_URNG *urng) : distr(_morv_distr_generic_new()) {
    distr->type = MORV_DISTR_CVEMP;
    distr->dim = 3;
    // fake_gen borrows distr and makes no private copy, so this struct keeps ownership of both
    // objects.
    gen = fake_gen(MORV_METH_VEMPK, distr, urng);
    gen->sample.cvec = sample;
  }
  ~VectorGen() {
    // The generator goes first because it still points to the distribution.
    morv_free(gen);
    _morv_distr_free_header(distr);
  }
  VectorGen(const VectorGen &) = delete;
  VectorGen &operator=(const VectorGen &) = delete;
  static int sample(MORV_GEN *g, double *v) {
    // The polar method rejects pairs, so a vector takes a varying number of uniforms. A replay
    // agrees only if Z is drawn before U, as here.
    v[0] = normal_variate(g);
    v[1] = _morv_call_urng(g->urng);
    v[2] = v[0] + v[1];
    return MORV_OK;
  }
};

// draws of a univariate generator as doubles
std::vector<double> draw(MORV_GEN *gen, int n) {
  std::vector<double> x(static_cast<size_t>(n));
  // The kind bits of the method decide which sampling call is valid. Whatever is not discrete is
  // drawn as continuous, so a vector generator must not be passed.
  const bool discrete = (gen->method & MORV_METH_KIND_MASK) == MORV_METH_KIND_DISCR;
  for (double &v : x)
    v = discrete ? morv_sample_discr(gen) : morv_sample_cont(gen);
  return x;
}

// [1, mean, m2, m3, m4] by two passes
std::vector<double> two_pass_moments(const std::vector<double> &x) {
  // The first pass finds the mean and the second sums powers of the deviations from it. For {1, 2,
  // 6} the mean is 3 and the deviations are -2, -1 and 3, which gives m2 = 14/3, m3 = 6 and m4 =
  // 98/3. The divisor is n, not n - 1. An empty sample would divide by zero.
  double mean = 0;
  for (double v : x)
    mean += v;
  mean /= static_cast<double>(x.size());
  std::vector<double> m = {1.0, mean, 0, 0, 0};
  for (double v : x)
    for (int k = 2; k <= 4; ++k)
      m[static_cast<size_t>(k)] += std::pow(v - mean, k);
  for (int k = 2; k <= 4; ++k)
    m[static_cast<size_t>(k)] /= static_cast<double>(x.size());
  return m;
}

// The tolerance is relative for large values and absolute for those below 1: with rel = 1e-10, a
// wanted 200 allows 2e-8 and a wanted 0.01 allows 1e-10. Moments near zero would otherwise demand
// too much.
void expect_close(double got, double want, double rel) {
  EXPECT_NEAR(got, want, rel * std::max(1.0, std::fabs(want)));
}

/* ---- moments ------------------------------------------------------------- */

TEST(Moments, AgreeWithTwoPassComputationOnTheSameDraws) {
  ReportRecorder rec;
  MORV_DISTR *normal;
  Replay r(31);
  MORV_GEN *gen = tdr_normal(&normal, r.urng);
  // The clone is taken before any sampling and draws from the same r.urng. TDR may refine its hat
  // while it samples, so the reference needs a second generator that passes through the same
  // states.
  MORV_GEN *copy = morv_gen_clone(gen);
  MORV_DISTR *discr;
  MORV_GEN *dgt = dgt_on({1, 3, 5, 2, 0, 4}, &discr, r.urng);

  for (MORV_GEN *g : {gen, dgt}) {
    for (int n_moments = 1; n_moments <= 4; ++n_moments) {
      // The stream is rewound twice, once for the tool and once for the reference, so both see the
      // same uniforms. gen and copy make equal draws in every round and stay in step; dgt can
      // serve as its own reference.
      morv_urng_reset(r.urng);
      // No checked moment can be mistaken for an untouched entry by accident of memory: the row
      // starts at -1, and the entries beyond n_moments must still hold it.
      double m[5] = {-1, -1, -1, -1, -1};
      ASSERT_EQ(morv_test_moments(g, m, n_moments, 20000, 0, nullptr), MORV_OK);
      morv_urng_reset(r.urng);
      const auto ref = two_pass_moments(draw(g == gen ? copy : dgt, 20000));
      for (int k = 0; k <= n_moments; ++k)
        expect_close(m[k], ref[static_cast<size_t>(k)], 1e-10);
      for (int k = n_moments + 1; k < 5; ++k)
        EXPECT_EQ(m[k], -1.0); // nothing written beyond the row
    }
  }
  EXPECT_EQ(rec.size(), 0u);
  morv_free(copy);
  morv_free(gen);
  morv_free(dgt);
  morv_distr_free(normal);
  morv_distr_free(discr);
}

TEST(Moments, VectorGeneratorsGiveOneRowPerCoordinate) {
  ReportRecorder rec;
  Replay r(2);
  VectorGen v(r.urng);
  morv_urng_reset(r.urng);
  // Three rows of four entries, moment 0 to moment 3 of a coordinate. Entry 4 * k + j is moment j
  // of coordinate k, so m[9] is the mean of coordinate 2.
  double m[3 * 4];
  Capture out;
  ASSERT_EQ(morv_test_moments(v.gen, m, 3, 5000, 1, out.file()), MORV_OK);
  morv_urng_reset(r.urng);
  std::vector<std::vector<double>> coords(3);
  double vec[3];
  for (int i = 0; i < 5000; ++i) {
    // The sampling routine is called directly, which ties the reference to the drawn vectors and
    // not to the way the tool calls the generator.
    VectorGen::sample(v.gen, vec);
    for (int k = 0; k < 3; ++k)
      coords[static_cast<size_t>(k)].push_back(vec[k]);
  }
  for (int k = 0; k < 3; ++k) {
    const auto ref = two_pass_moments(coords[static_cast<size_t>(k)]);
    for (int j = 0; j < 4; ++j)
      expect_close(m[4 * k + j], ref[static_cast<size_t>(j)], 1e-10);
  }
  const std::string text = out.text();
  EXPECT_EQ(occurrences(text, "\nCentral MOMENTS for dimension #"), 3);
  EXPECT_NE(text.find("\nCentral MOMENTS for dimension #2:\n\t[1] =\t"), std::string::npos);
  EXPECT_EQ(occurrences(text, "\t[3] =\t"), 3);
}

TEST(Moments, StandardNormalHasTheKnownMoments) {
  ReportRecorder rec;
  MORV_DISTR *normal;
  // The fixed seed makes the statistical bounds below repeatable: they hold on each run or on
  // none.
  MORV_URNG *u = morvtest::mt_urng(77);
  MORV_GEN *gen = tdr_normal(&normal, u);
  double m[5];
  Capture out;
  ASSERT_EQ(morv_test_moments(gen, m, 4, 1000000, 1, out.file()), MORV_OK);
  // standard errors at 10^6 draws: 0.001, 0.0014, 0.0025, 0.01
  EXPECT_EQ(m[0], 1.0);
  // The bounds are five to six standard errors wide, for example 0.005 against 0.001 for the mean.
  // The wanted values 0, 1, 0 and 3 are the central moments of the standard normal.
  EXPECT_NEAR(m[1], 0.0, 0.005);
  EXPECT_NEAR(m[2], 1.0, 0.007);
  EXPECT_NEAR(m[3], 0.0, 0.015);
  EXPECT_NEAR(m[4], 3.0, 0.05);
  const std::string text = out.text();
  EXPECT_EQ(text.rfind("\nCentral MOMENTS:\n\t[1] =\t", 0), 0u);
  EXPECT_NE(text.find("\n\t[4] =\t"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
  morv_free(gen);
  morv_urng_free(u);
  morv_distr_free(normal);
}

TEST(Moments, RefusedInputs) {
  ReportRecorder rec;
  MORV_DISTR *normal;
  MORV_GEN *gen = tdr_normal(&normal, morv_get_default_urng());
  // This generator has no distribution and no sampling routine, so the refusal must come from the
  // kind of its method alone.
  MORV_GEN *matrix = fake_gen(MORV_METH_MCORR, nullptr, morv_get_default_urng());
  double m[6];
  // One call per entry, with a single report expected from it. The returned value is also the code
  // in that report; the counts 0 and 5 lie just outside the accepted range of 1 to 4.
  struct {
    MORV_GEN *gen;
    double *m;
    int n;
    int result;
    const char *reason;
  } cases[] = {
      {nullptr, m, 2, MORV_ERR_NULL_POINTER, ""},
      {gen, nullptr, 2, MORV_ERR_NULL_POINTER, ""},
      {gen, m, 5, MORV_ERR_GENERIC, "number of moments < 1 or > 4"},
      {gen, m, 0, MORV_ERR_GENERIC, "number of moments < 1 or > 4"},
      {matrix, m, 2, MORV_ERR_GENERIC, "dont know how to compute moments for distribution"},
  };
  for (const auto &c : cases) {
    rec.clear();
    EXPECT_EQ(morv_test_moments(c.gen, c.m, c.n, 100, 0, nullptr), c.result) << c.reason;
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().objid, "Moments");
    EXPECT_EQ(rec.last().file, "src/tests/moments");
    EXPECT_EQ(rec.last().code, c.result);
    EXPECT_EQ(rec.last().reason, c.reason);
  }
  EXPECT_EQ(MORV_ERR_NULL_POINTER, 100); // the documented result of a null generator
  morv_free(matrix);
  morv_free(gen);
  morv_distr_free(normal);
}

/* ---- quartiles ----------------------------------------------------------- */

TEST(Quartiles, ExtremesExactAndQuartilesCloseToTheSample) {
  ReportRecorder rec;
  MORV_DISTR *normal;
  Replay r(12);
  MORV_GEN *gen = tdr_normal(&normal, r.urng);
  MORV_GEN *copy = morv_gen_clone(gen);
  constexpr int kN = 100000;
  morv_urng_reset(r.urng);
  // In order: minimum, lower quartile, median, upper quartile, maximum.
  double q[5];
  Capture out;
  ASSERT_EQ(morv_test_quartiles(gen, &q[0], &q[1], &q[2], &q[3], &q[4], kN, 1, out.file()),
            MORV_OK);
  morv_urng_reset(r.urng);
  auto x = draw(copy, kN);
  std::sort(x.begin(), x.end());
  // Smallest and largest value are draws of the sample itself, not estimates, so they have to
  // match exactly.
  EXPECT_EQ(q[0], x.front());
  EXPECT_EQ(q[4], x.back());
  // the estimate follows the sample quartiles closely; these lie within
  // 0.01 of the exact ones (-0.6745, 0, 0.6745) at this size
  for (int k = 1; k <= 3; ++k) {
    // Integer division gives the zero-based ranks 24999, 49999 and 74999 for the 100000 sorted
    // values.
    const double sample_q = x[static_cast<size_t>(k * (kN - 1) / 4)];
    EXPECT_NEAR(q[k], sample_q, 0.01) << k;
  }
  EXPECT_NEAR(q[2], 0.0, 0.02);
  // The distance between the outer quartiles is about 1.349 for the standard normal; a shift
  // common to both would cancel here, but the checks above would catch it.
  EXPECT_NEAR(q[3] - q[1], 2 * 0.6744897501960817, 0.03);

  char expected[512];
  std::snprintf(expected, sizeof expected,
                "\nQuartiles:\n\tmin = \t%6.5g\n\t25%% =\t%6.5g\n\t50%% =\t%6.5g\n"
                "\t75%% =\t%6.5g\n\tmax = \t%6.5g\n",
                q[0], q[1], q[2], q[3], q[4]);
  // The whole output is compared, so extra lines would fail as well as a wrong number.
  EXPECT_EQ(out.text(), expected);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(copy);
  morv_free(gen);
  morv_distr_free(normal);
}

// a skewed sample: exponential variates; the quartiles are ln(4/3), ln 2, ln 4
double expo_sample(MORV_GEN *gen) { return -std::log(_morv_call_urng(gen->urng)); }

TEST(Quartiles, SkewedDistributionAndFewDraws) {
  ReportRecorder rec;
  Replay r(40);
  MORV_GEN *gen = fake_gen(MORV_METH_CEXT, nullptr, r.urng);
  // fake_gen sets no sampling routine, so it has to be assigned before the first draw. expo_sample
  // takes exactly one uniform per variate, which lets r.drawn stand for the sample size; Replay
  // hands out values strictly between 0 and 1, so the logarithm is finite.
  gen->sample.cont = expo_sample;
  double q[5];
  ASSERT_EQ(morv_test_quartiles(gen, &q[0], &q[1], &q[2], &q[3], &q[4], 200000, 0, nullptr),
            MORV_OK);
  // Solving 1 - exp(-x) = p gives the wanted values, about 0.288, 0.693 and 1.386. The upper
  // quartile gets twice the tolerance because the density there is a third of that at the lower
  // one, so its sample value scatters three times as much.
  EXPECT_NEAR(q[1], std::log(4.0 / 3.0), 0.01);
  EXPECT_NEAR(q[2], std::log(2.0), 0.01);
  EXPECT_NEAR(q[3], std::log(4.0), 0.02);

  // below 10 draws, 10 are drawn; the markers stay ordered
  r.drawn = 0;
  // Three draws are asked for. The counter was set to zero just before, as it still held the draws
  // of the first run.
  ASSERT_EQ(morv_test_quartiles(gen, &q[0], &q[1], &q[2], &q[3], &q[4], 3, 0, nullptr), MORV_OK);
  EXPECT_EQ(r.drawn, 10);
  EXPECT_TRUE(std::is_sorted(q, q + 5));
  morv_free(gen);
}

TEST(Quartiles, RefusedInputs) {
  ReportRecorder rec;
  Replay r(1);
  VectorGen v(r.urng);
  double q[5];
  EXPECT_EQ(morv_test_quartiles(nullptr, &q[0], &q[1], &q[2], &q[3], &q[4], 100, 0, nullptr),
            MORV_ERR_NULL_POINTER);
  // A vector has no single order of its values, so this generator is refused by its kind although
  // it could be sampled.
  EXPECT_EQ(morv_test_quartiles(v.gen, &q[0], &q[1], &q[2], &q[3], &q[4], 100, 0, nullptr),
            MORV_ERR_GENERIC);
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.last().objid, "Quantiles");
  EXPECT_EQ(rec.last().file, "src/tests/quantiles");
  EXPECT_EQ(rec.last().reason, "dont know how to compute quartiles for distribution");
}

/* ---- correlation ------------------------------------------------------- */

TEST(Correlation, CopyFedTheSameUniformsGivesOne) {
  ReportRecorder rec;
  MORV_DISTR *normal;
  // Two separate streams with the same seed give the same numbers.
  Replay a(5), b(5);
  MORV_GEN *gen = tdr_normal(&normal, a.urng);
  MORV_GEN *copy = morv_gen_clone(gen);
  // The clone would otherwise keep drawing from stream a, and the two generators would take turns
  // on one stream instead of seeing equal uniforms. The result 1 also depends on the set-up taking
  // nothing from a, because neither stream is rewound.
  morv_chg_urng(copy, b.urng);
  Capture out;
  const double r = morv_test_correlation(gen, copy, 5000, 1, out.file());
  EXPECT_NEAR(r, 1.0, 1e-12);
  char expected[64];
  std::snprintf(expected, sizeof expected, "\nCorrelation coefficient: %g\n\n", r);
  EXPECT_EQ(out.text(), expected);
  morv_free(copy);
  morv_free(gen);
  morv_distr_free(normal);
}

TEST(Correlation, AgreesWithTwoPassComputation) {
  ReportRecorder rec;
  Replay a(8), b(9);
  MORV_DISTR *normal;
  MORV_GEN *tdr = tdr_normal(&normal, a.urng);
  MORV_GEN *tdr_copy = morv_gen_clone(tdr);
  MORV_DISTR *discr;
  MORV_GEN *dgt = dgt_on({1, 2, 3, 4}, &discr, b.urng);

  // a discrete and a continuous generator: discrete values as doubles
  constexpr int kN = 20000;
  // Both streams are rewound before the tool and again before the reference. As the generators
  // draw from different streams, the tool may alternate between them while the reference draws one
  // whole sample after the other.
  morv_urng_reset(a.urng);
  morv_urng_reset(b.urng);
  const double r = morv_test_correlation(dgt, tdr, kN, 0, nullptr);
  morv_urng_reset(a.urng);
  morv_urng_reset(b.urng);
  const auto x = draw(dgt, kN), y = draw(tdr_copy, kN);
  double mx = 0, my = 0;
  for (int i = 0; i < kN; ++i) {
    // Dividing each term by the sample size yields the mean without a separate step.
    mx += x[static_cast<size_t>(i)] / kN;
    my += y[static_cast<size_t>(i)] / kN;
  }
  double sxy = 0, sxx = 0, syy = 0;
  for (int i = 0; i < kN; ++i) {
    const double dx = x[static_cast<size_t>(i)] - mx, dy = y[static_cast<size_t>(i)] - my;
    sxy += dx * dy;
    sxx += dx * dx;
    syy += dy * dy;
  }
  // The sums are not divided by the sample size, since that factor cancels in the quotient.
  EXPECT_NEAR(r, sxy / std::sqrt(sxx * syy), 1e-10);
  // For independent samples the coefficient scatters by about 1 / sqrt(n), here 0.0071, so the
  // bound of about 0.028 is four standard errors.
  EXPECT_LT(std::fabs(r), 4.0 / std::sqrt(kN)); // independent generators
  EXPECT_EQ(rec.size(), 0u);
  morv_free(tdr_copy);
  morv_free(tdr);
  morv_free(dgt);
  morv_distr_free(normal);
  morv_distr_free(discr);
}

TEST(Correlation, SampleSizeDefaultAndRefusals) {
  ReportRecorder rec;
  Replay a(1), b(2);
  MORV_GEN *g1 = fake_gen(MORV_METH_CEXT, nullptr, a.urng);
  MORV_GEN *g2 = fake_gen(MORV_METH_CEXT, nullptr, b.urng);
  g1->sample.cont = expo_sample;
  g2->sample.cont = expo_sample;
  // A sample size of 0 selects the default of 10000 pairs, as the two counters show. The standard
  // error is then 0.01, and the bound is five times that.
  EXPECT_LT(std::fabs(morv_test_correlation(g1, g2, 0, 0, nullptr)), 0.05);
  EXPECT_EQ(a.drawn, 10000);
  EXPECT_EQ(b.drawn, 10000);
  VectorGen v(a.urng);
  // The refusals -3 and -2 lie outside the range from -1 to 1, so a caller can tell them from a
  // coefficient.
  EXPECT_EQ(morv_test_correlation(nullptr, g2, 10, 0, nullptr), -3.0);
  EXPECT_EQ(morv_test_correlation(g1, v.gen, 10, 0, nullptr), -2.0);
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.reports()[0].code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().objid, "Correlation");
  EXPECT_EQ(rec.last().file, "src/tests/correlation");
  EXPECT_EQ(rec.last().reason, "dont know how to compute correlation coefficient for distribution");
  morv_free(g1);
  morv_free(g2);
}

/* ---- printed samples --------------------------------------------------- */

std::string format(const char *fmt, double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, x);
  return buf;
}

TEST(PrintSample, RowsOfEachKindMatchTheirFormats) {
  ReportRecorder rec;
  Replay r(3);
  MORV_DISTR *normal;
  MORV_GEN *tdr = tdr_normal(&normal, r.urng);
  MORV_GEN *tdr_copy = morv_gen_clone(tdr);
  MORV_DISTR *discr;
  MORV_GEN *dgt = dgt_on(std::vector<double>(20, 1.0), &discr, r.urng);
  VectorGen v(r.urng);

  Capture cont, disc, vec;
  // All three generators share one stream that is rewound once. The second tool starts where the
  // first stopped, so the expected texts below must be drawn in the same order: continuous,
  // discrete, vector.
  morv_urng_reset(r.urng);
  morv_test_printsample(tdr, 3, 4, cont.file());
  morv_test_printsample(dgt, 2, 5, disc.file());
  morv_test_printsample(v.gen, 2, 7, vec.file());

  morv_urng_reset(r.urng);
  // A row ends with a newline and eight spaces, which puts the next row under the first number,
  // right of the eight characters "SAMPLE: ". The closing newline is added in the comparisons.
  std::string want_cont = "\nSAMPLE: ", want_disc = "\nSAMPLE: ", want_vec = "\nSAMPLE: ";
  for (int row = 0; row < 3; ++row) {
    for (int c = 0; c < 4; ++c)
      want_cont += format("%8.5f ", morv_sample_cont(tdr_copy));
    want_cont += "\n        ";
  }
  for (int row = 0; row < 2; ++row) {
    for (int c = 0; c < 5; ++c) {
      // The index is padded with zeros to four digits, so 7 becomes "0007 ".
      char buf[16];
      std::snprintf(buf, sizeof buf, "%04d ", morv_sample_discr(dgt));
      want_disc += buf;
    }
    want_disc += "\n        ";
  }
  for (int row = 0; row < 2; ++row) {
    double x[3];
    // The vector is drawn completely before it is formatted, so the order in which the pieces of
    // the sum are evaluated cannot change the draws.
    VectorGen::sample(v.gen, x);
    want_vec += format("( %8.5f", x[0]) + format(", %8.5f", x[1]) + format(", %8.5f", x[2]) +
                " )\n        ";
  }
  EXPECT_EQ(cont.text(), want_cont + "\n");
  EXPECT_EQ(disc.text(), want_disc + "\n");
  EXPECT_EQ(vec.text(), want_vec + "\n");
  EXPECT_EQ(rec.size(), 0u);

  MORV_GEN *matrix = fake_gen(MORV_METH_MCORR, nullptr, r.urng);
  Capture none;
  // Both refused calls share one stream, which must stay empty. The first report belongs to the
  // matrix generator and the last to the null pointer.
  morv_test_printsample(matrix, 2, 2, none.file());
  morv_test_printsample(nullptr, 2, 2, none.file());
  EXPECT_EQ(none.text(), "");
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.reports()[0].reason, "method unknown!");
  EXPECT_EQ(rec.reports()[0].objid, "Sample");
  EXPECT_EQ(rec.reports()[0].file, "src/tests/printsample");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  morv_free(matrix);
  morv_free(tdr_copy);
  morv_free(tdr);
  morv_free(dgt);
  morv_distr_free(normal);
  morv_distr_free(discr);
}

} // namespace

/* ---- rank correlation -------------------------------------------------- */

namespace {

TEST(RankCorrelation, AgreesWithTwoPassComputationAndTheNormalFormula) {
  ReportRecorder rec;
  // Row by row, with unit variances, so covariances are correlations: 0.5 between coordinates 0
  // and 1, while coordinate 2 is independent of both. The rank correlation of the first pair is
  // expected near 0.4826, a little below 0.5.
  const double covar[] = {1.0, 0.5, 0.0, 0.5, 1.0, 0.0, 0.0, 0.0, 1.0};
  Replay r(23);
  Multinormal mn(3, nullptr, covar, r.urng);
  constexpr int kN = 100000;
  morv_urng_reset(r.urng);
  double rc[9];
  Capture out;
  ASSERT_EQ(morv_test_cvec_rankcorr(rc, mn.gen, kN, 1, out.file()), MORV_OK);

  morv_urng_reset(r.urng);
  // Phi is the distribution function of the marginals, so u holds values between 0 and 1. The
  // reference is the ordinary correlation of these values; no ranks are sorted out of the sample.
  std::vector<std::vector<double>> u(3);
  for (int i = 0; i < kN; ++i) {
    double x[3];
    Multinormal::sample(mn.gen, x);
    for (int k = 0; k < 3; ++k)
      u[static_cast<size_t>(k)].push_back(Phi(x[k]));
  }
  // Means first, then the sums of products of deviations, for coordinates a and b of u.
  auto pearson = [&](size_t a, size_t b) {
    double ma = 0, mb = 0;
    for (int i = 0; i < kN; ++i) {
      ma += u[a][static_cast<size_t>(i)] / kN;
      mb += u[b][static_cast<size_t>(i)] / kN;
    }
    double sab = 0, saa = 0, sbb = 0;
    for (int i = 0; i < kN; ++i) {
      const double da = u[a][static_cast<size_t>(i)] - ma, db = u[b][static_cast<size_t>(i)] - mb;
      sab += da * db;
      saa += da * da;
      sbb += db * db;
    }
    return sab / std::sqrt(saa * sbb);
  };
  for (size_t a = 0; a < 3; ++a)
    for (size_t b = 0; b < 3; ++b)
      EXPECT_NEAR(rc[3 * a + b], a == b ? 1.0 : pearson(a, b), 1e-10) << a << b;
  // Spearman's correlation of a normal pair with correlation rho: 6/pi asin(rho/2)
  EXPECT_NEAR(rc[1], 6.0 / M_PI * std::asin(0.25), 0.01);
  EXPECT_NEAR(rc[2], 0.0, 0.01);
  // The matrix is symmetric to the last bit, not just within a tolerance.
  EXPECT_EQ(rc[1], rc[3]);

  const std::string text = out.text();
  EXPECT_EQ(text.rfind("\nRank correlations of random vector:\n", 0), 0u);
  EXPECT_NE(text.find(": rank correlation =\n"), std::string::npos);
  EXPECT_EQ(occurrences(text, "(" /* one line per row */), 3);
  EXPECT_EQ(rec.size(), 0u);
}

TEST(RankCorrelation, Refusals) {
  ReportRecorder rec;
  double rc[4];
  MORV_DISTR *plain = morv_distr_cvec_new(2);
  morv_distr_set_name(plain, "plain");
  // The sampling routine assigned below would work, so the refusals of this generator come from
  // what its distribution lacks. plain is borrowed, not copied, and can be completed step by step
  // while gen exists.
  MORV_GEN *gen = fake_gen(MORV_METH_VNROU, plain, morv_get_default_urng());
  gen->sample.cvec = Multinormal::sample_plain;
  Replay r(1);
  VectorGen empirical(r.urng);

  EXPECT_EQ(morv_test_cvec_rankcorr(rc, nullptr, 10, 0, nullptr), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_test_cvec_rankcorr(rc, empirical.gen, 10, 0, nullptr), MORV_ERR_GENERIC);
  EXPECT_EQ(rec.last().reason, "rank correlation coefficients cannot be computed");
  EXPECT_EQ(morv_test_cvec_rankcorr(rc, gen, 10, 0, nullptr), MORV_ERR_DISTR_INCOMPLETE);
  // The report names the distribution here, because that object is incomplete, not the test.
  EXPECT_EQ(rec.last().objid, "plain");
  EXPECT_EQ(rec.last().reason, "marginal distributions");
  // A continuous distribution with nothing set: the marginals now exist, and the next thing missed
  // is their distribution function.
  MORV_DISTR *nocdf = morv_distr_cont_new();
  morv_distr_cvec_set_marginals(plain, nocdf);
  EXPECT_EQ(morv_test_cvec_rankcorr(rc, gen, 10, 0, nullptr), MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_EQ(rec.last().reason, "CDF of continuous marginal");
  EXPECT_EQ(rec.size(), 4u);
  // The generator is freed before the distribution it points to.
  morv_free(gen);
  morv_distr_free(nocdf);
  morv_distr_free(plain);
}

} // namespace
