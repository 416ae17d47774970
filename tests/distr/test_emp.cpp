// Empirical univariate and multivariate distributions (samples, histograms,
// data files) and matrix distributions.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "distr/distr_int.h"
#include "support/morvel_test.h"

namespace {

using morvtest::WithReports;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Writes the text to a new file under /tmp and returns its path. The file stays on disk after the
// call, so each test removes it once it has been read.
std::string temp_file(const std::string &text) {
  // This must be a writable array and not a pointer to a literal, because mkstemp replaces the six
  // X characters in place.
  char name[] = "/tmp/morvel_emp_XXXXXX";
  const int fd = mkstemp(name);
  FILE *f = fdopen(fd, "w");
  fputs(text.c_str(), f);
  fclose(f);
  return name;
}

// Copies the stored sample out of the object, so the result stays valid after the object is
// changed or freed. The getters return the number of observations, not of doubles: two vectors of
// dimension 3 give n = 2 and 2 * 3 = 6 values. A null data pointer gives an empty vector.
std::vector<double> data_of(const MORV_DISTR *d, int per_obs) {
  const double *s = nullptr;
  const int n = morv_distr_get_type(d) == MORV_DISTR_CEMP ? morv_distr_cemp_get_data(d, &s)
                                                          : morv_distr_cvemp_get_data(d, &s);
  return s ? std::vector<double>(s, s + n * per_obs) : std::vector<double>{};
}

// The base class supplies rec, the record of library reports that the tests query beside the
// return codes. GoogleTest builds a new fixture for each test.
class Emp : public WithReports {};

/* ---- univariate sample ------------------------------------------------------------- */

TEST_F(Emp, SampleFromArrayAndFile) {
  MORV_DISTR *d = morv_distr_cemp_new();
  EXPECT_STREQ(morv_distr_get_name(d), "(empirical)");
  EXPECT_EQ(morv_distr_get_dim(d), 1);
  EXPECT_TRUE(data_of(d, 1).empty());
  const double x[3] = {3.0, 1.0, 2.0};
  ASSERT_EQ(morv_distr_cemp_set_data(d, x, 3), MORV_OK);
  EXPECT_EQ(data_of(d, 1), (std::vector<double>{3, 1, 2}));

  // Five lines give three values. The comment line is skipped, and so is " 3", which starts with a
  // blank; a leading sign, as in "-2" and "+4", is accepted. The skipped lines raise no report, as
  // the empty record below confirms.
  const std::string path = temp_file("1.5\n# comment\n-2\n 3\n+4\n");
  ASSERT_EQ(morv_distr_cemp_read_data(d, path.c_str()), MORV_OK);
  EXPECT_EQ(data_of(d, 1), (std::vector<double>{1.5, -2, 4}));
  remove(path.c_str());
  EXPECT_EQ(rec.size(), 0u);

  // failures leave the sample as it was
  EXPECT_EQ(morv_distr_cemp_read_data(d, "/nonexistent/file"), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_TRUE(rec.has(MORV_ERR_GENERIC, "cannot open file"));
  EXPECT_EQ(morv_distr_cemp_set_data(d, x, 0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "sample size");
  // The sample size report carries no object name, while the null pointer report below names the
  // distribution.
  EXPECT_EQ(rec.last().objid, "(null)");
  EXPECT_EQ(morv_distr_cemp_set_data(d, nullptr, 3), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().objid, "(empirical)");
  EXPECT_EQ(data_of(d, 1), (std::vector<double>{1.5, -2, 4}));

  // The original is freed before the clone is read, so the clone must own its sample.
  MORV_DISTR *c = morv_distr_clone(d);
  morv_distr_free(d);
  EXPECT_EQ(data_of(c, 1), (std::vector<double>{1.5, -2, 4}));
  morv_distr_free(c);
}

TEST_F(Emp, WrongKindOrNullObject) {
  MORV_DISTR *cont = morv_distr_cont_new();
  const double x[2] = {0.0, 1.0};
  // Starts out non-null so that the check below can tell that the failing getter resets the
  // pointer.
  const double *s = x;
  // An object of the wrong kind is reported as a warning, a null object as an error.
  EXPECT_EQ(morv_distr_cemp_set_data(cont, x, 2), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(morv_distr_cemp_get_data(cont, &s), 0);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(morv_distr_cvemp_set_data(nullptr, x, 1), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().type, "error");
  EXPECT_EQ(morv_distr_cemp_set_hist(nullptr, x, 2, 0.0, 1.0), MORV_ERR_NULL_POINTER);
  // Unlike the data getter, a failing dimension query leaves its output alone, so the -1 must
  // survive.
  int rows = -1, cols = -1;
  EXPECT_EQ(morv_distr_matr_get_dim(cont, &rows, &cols), 0);
  EXPECT_EQ(rows, -1);
  morv_distr_free(cont);
}

/* ---- histogram ----------------------------------------------------------------------- */

TEST_F(Emp, HistogramWithEqualBinsOrBoundaries) {
  MORV_DISTR *d = morv_distr_cemp_new();
  const double p[3] = {0.2, 0.5, 0.3};
  ASSERT_EQ(morv_distr_cemp_set_hist(d, p, 3, -1.0, 2.0), MORV_OK);
  EXPECT_TRUE(d->set & MORV_DS_DOMAIN);
  // A reference into d, so the later checks see each change without fetching it again. It must not
  // be used once d is freed.
  const auto &h = d->data.cemp;
  EXPECT_EQ(h.n_hist, 3);
  EXPECT_EQ(h.hist_min, -1.0);
  EXPECT_EQ(h.hist_max, 2.0);
  EXPECT_EQ(h.hist_bins, nullptr);

  const double bins[4] = {0.0, 1.0, 3.0, 7.0};
  // Four boundaries enclose the three bins set above. The range is taken from the first and last
  // boundary and replaces -1 to 2 with 0 to 7.
  ASSERT_EQ(morv_distr_cemp_set_hist_bins(d, bins, 4), MORV_OK);
  EXPECT_EQ(h.hist_min, 0.0);
  EXPECT_EQ(h.hist_max, 7.0);
  ASSERT_NE(h.hist_bins, nullptr);
  EXPECT_EQ(h.hist_bins[2], 3.0);
  MORV_DISTR *c = morv_distr_clone(d);
  // Different addresses with equal contents show that the clone has its own copy of the
  // boundaries.
  EXPECT_NE(c->data.cemp.hist_bins, h.hist_bins);
  EXPECT_EQ(c->data.cemp.hist_bins[3], 7.0);
  EXPECT_EQ(c->data.cemp.hist_prob[1], 0.5);
  morv_distr_free(c);

  // the same number of bins keeps the boundaries; another number drops them,
  // and so do equal bins
  const double q[4] = {1, 1, 1, 1};
  ASSERT_EQ(morv_distr_cemp_set_hist_prob(d, p, 3), MORV_OK);
  EXPECT_NE(h.hist_bins, nullptr);
  ASSERT_EQ(morv_distr_cemp_set_hist_prob(d, q, 4), MORV_OK);
  EXPECT_EQ(h.hist_bins, nullptr);
  // Back to three probabilities first, since the four left by q would not match the four
  // boundaries set next.
  ASSERT_EQ(morv_distr_cemp_set_hist_prob(d, p, 3), MORV_OK);
  ASSERT_EQ(morv_distr_cemp_set_hist_bins(d, bins, 4), MORV_OK);
  ASSERT_EQ(morv_distr_cemp_set_hist(d, p, 3, 0.0, 3.0), MORV_OK);
  EXPECT_EQ(h.hist_bins, nullptr);
  EXPECT_EQ(rec.size(), 0u);
  morv_distr_free(d);
}

TEST_F(Emp, HistogramFailures) {
  MORV_DISTR *d = morv_distr_cemp_new();
  const double p[3] = {0.2, 0.5, 0.3};
  const double bins[4] = {0.0, 1.0, 2.0, 3.0};
  EXPECT_EQ(morv_distr_cemp_set_hist_bins(d, bins, 4), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "probabilities of histogram not set");

  // a valid range with no bins: refused, and the range is not in force
  EXPECT_EQ(morv_distr_cemp_set_hist(d, p, 0, 0.0, 1.0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "histogram size");
  EXPECT_FALSE(d->set & MORV_DS_DOMAIN);

  struct Range {
    double min, max;
    const char *reason;
  };
  // NaN compares false with everything, so a bare min >= max test would let it pass; it must still
  // be refused with that reason. The infinite ranges are in proper order and fail only for being
  // unbounded.
  const Range ranges[] = {{1.0, 1.0, "histogram, min >= max"},
                          {2.0, 1.0, "histogram, min >= max"},
                          {std::nan(""), 1.0, "histogram, min >= max"},
                          {-kInf, 1.0, "histogram, unbounded domain"},
                          {0.0, kInf, "histogram, unbounded domain"}};
  for (const Range &r : ranges) {
    rec.clear();
    EXPECT_EQ(morv_distr_cemp_set_hist(d, p, 3, r.min, r.max), MORV_ERR_DISTR_SET_FAILED);
    EXPECT_EQ(rec.last().reason, r.reason);
    EXPECT_EQ(rec.last().objid, "(null)");
  }
  EXPECT_FALSE(d->set & MORV_DS_DOMAIN);

  ASSERT_EQ(morv_distr_cemp_set_hist_prob(d, p, 3), MORV_OK);
  rec.clear();
  // Three boundaries enclose only two bins, but three probabilities are set, so four are needed.
  EXPECT_EQ(morv_distr_cemp_set_hist_bins(d, bins, 3), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "histogram size");
  // The count is right here, but the bin from 1 to 1 has no width.
  const double flat[4] = {0.0, 1.0, 1.0, 2.0};
  EXPECT_EQ(morv_distr_cemp_set_hist_bins(d, flat, 4), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "bins not strictly increasing");
  EXPECT_EQ(rec.last().objid, "(empirical)");
  // Strictly increasing and of the right length, so only the infinite end can cause the refusal.
  const double open[4] = {-kInf, 1.0, 2.0, 3.0};
  EXPECT_EQ(morv_distr_cemp_set_hist_bins(d, open, 4), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "histogram, unbounded domain");
  EXPECT_EQ(d->data.cemp.hist_bins, nullptr);
  EXPECT_EQ(morv_distr_cemp_set_hist_prob(d, nullptr, 3), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_cemp_set_hist_bins(d, nullptr, 4), MORV_ERR_NULL_POINTER);
  morv_distr_free(d);
}

/* ---- multivariate sample ---------------------------------------------------------------- */

TEST_F(Emp, VectorSampleFromArrayAndFile) {
  EXPECT_EQ(morv_distr_cvemp_new(1), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_SET_FAILED, "dimension < 2"));
  rec.clear();
  MORV_DISTR *d = morv_distr_cvemp_new(3);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(morv_distr_is_cvemp(d));
  EXPECT_EQ(morv_distr_get_dim(d), 3);
  EXPECT_STREQ(morv_distr_get_name(d), "(empirical)");
  const double x[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(morv_distr_cvemp_set_data(d, x, 2), MORV_OK);
  EXPECT_EQ(data_of(d, 3), (std::vector<double>(x, x + 6)));
  EXPECT_EQ(morv_distr_cvemp_set_data(d, x, -1), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "sample size");
  rec.clear();

  // Comment and empty lines are skipped, fields beyond the dimension ("extra") are ignored, and
  // the last line counts without a newline. Forms such as .5 and 7e1 are read as 0.5 and 70.
  const std::string path = temp_file("# x y z\n1 2 3\n\n-4 .5 +6 extra\n7e1 8 9");
  ASSERT_EQ(morv_distr_cvemp_read_data(d, path.c_str()), MORV_OK);
  EXPECT_EQ(data_of(d, 3), (std::vector<double>{1, 2, 3, -4, 0.5, 6, 70, 8, 9}));
  remove(path.c_str());
  MORV_DISTR *c = morv_distr_clone(d);
  morv_distr_free(d);
  EXPECT_EQ(data_of(c, 3).size(), 9u);
  EXPECT_EQ(data_of(c, 3)[8], 9.0);
  EXPECT_EQ(rec.size(), 0u);

  // The second line has two numbers where three are needed. The whole read fails, so the valid
  // first line is not stored either and the clone keeps its nine values.
  const std::string short_line = temp_file("1 2 3\n4 5\n");
  EXPECT_EQ(morv_distr_cvemp_read_data(c, short_line.c_str()), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "data file not valid"));
  EXPECT_EQ(data_of(c, 3).size(), 9u);
  remove(short_line.c_str());
  morv_distr_free(c);
}

/* ---- matrix distribution ----------------------------------------------------------------- */

TEST_F(Emp, MatrixShape) {
  MORV_DISTR *d = morv_distr_matr_new(3, 4);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(morv_distr_is_matr(d));
  EXPECT_STREQ(morv_distr_get_name(d), "unknown");
  EXPECT_EQ(morv_distr_get_dim(d), 12);
  int rows = 0, cols = 0;
  EXPECT_EQ(morv_distr_matr_get_dim(d, &rows, &cols), 12);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 4);
  MORV_DISTR *c = morv_distr_clone(d);
  morv_distr_free(d);
  EXPECT_EQ(morv_distr_matr_get_dim(c, &rows, &cols), 12);
  morv_distr_free(c);
  EXPECT_EQ(rec.size(), 0u);

  struct Case {
    int rows, cols;
    const char *reason;
  };
  // The last two products do not fit a 32-bit int: 65536 * 65536 is 2^32, which would wrap to 0,
  // and 2 * 2^30 is 2^31, one above the maximum.
  const Case cases[] = {{0, 4, "n_rows or n_cols < 1"},
                        {3, -1, "n_rows or n_cols < 1"},
                        {65536, 65536, "n_rows x n_cols too large"},
                        {2, 1 << 30, "n_rows x n_cols too large"}};
  for (const Case &k : cases) {
    rec.clear();
    EXPECT_EQ(morv_distr_matr_new(k.rows, k.cols), nullptr);
    // Exactly one report per refusal. The assertion also stops the test before last() is used on
    // an empty record.
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_SET_FAILED);
    EXPECT_EQ(rec.last().reason, k.reason);
  }
  // The largest product that still fits is accepted, so the limit itself is allowed.
  MORV_DISTR *big = morv_distr_matr_new(1, std::numeric_limits<int>::max());
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(morv_distr_get_dim(big), std::numeric_limits<int>::max());
  morv_distr_free(big);
}

} // namespace
