// Shared helpers of the unit tests: a recording error handler and
// goodness-of-fit tests against exact distributions.
#ifndef MORVEL_TEST_SUPPORT_H
#define MORVEL_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <morvel.h>

namespace morvtest {

struct Report {
  std::string objid; // "(null)" for a null identifier
  std::string file;
  int line;
  std::string type;
  int code;
  std::string reason; // "" for a null reason
};

// Installs a handler that records every report; restores the previous one.
class ReportRecorder {
public:
  ReportRecorder();
  ~ReportRecorder();
  const std::vector<Report> &reports() const;
  void clear();
  size_t size() const { return reports().size(); }
  const Report &last() const { return reports().back(); }
  // true when some report has this code (and reason, when given)
  bool has(int code, const char *reason = nullptr) const;

private:
  MORV_ERROR_HANDLER *previous_;
};

// Fixture that records reports for every test of a suite.
class WithReports : public ::testing::Test {
protected:
  ReportRecorder rec;
};

// p-value of the two-sided Kolmogorov-Smirnov test of a sample against an
// exact continuous distribution function.
double ks_pvalue(std::vector<double> sample, const std::function<double(double)> &cdf);

// p-value of Pearson's chi-square test of counts against probabilities (which
// are normalised here); cells with an expected count below 5 are pooled.
double chi2_pvalue(const std::vector<double> &counts, const std::vector<double> &probs);

// upper tail probability of the chi-square distribution
double chi2_upper(double x, double df);

// Inverse and determinant of an n x n matrix (row by row) by Gauss-Jordan
// elimination with partial pivoting: a reference independent of the
// library's matrix routines.
std::vector<double> inverse(std::vector<double> a, int n, double *det);

// a uniform generator over std::mt19937_64 (owned by the returned object)
MORV_URNG *mt_urng(unsigned long seed);

} // namespace morvtest

#endif
