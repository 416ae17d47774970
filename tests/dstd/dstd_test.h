// Helpers of the tests of the discrete families and the DSTD method:
// generators by variant on a seeded uniform generator, exact probabilities
// and the chi-square test of a generator against them.
#ifndef MORVEL_DSTD_TEST_H
#define MORVEL_DSTD_TEST_H

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cstd/cstd_test.h"
#include "methods/dstd_int.h"
#include "support/morvel_test.h"

namespace dstdtest {

using cstdtest::Fixed;
using cstdtest::own;

// A DSTD generator of the distribution with the variant, on urng (null: the
// default); null when the constructor, the variant or the initialisation fail.
inline MORV_GEN *dstd_gen(const MORV_DISTR *distr, int variant, MORV_URNG *urng) {
  MORV_PAR *par = morv_dstd_new(distr);
  if (par == nullptr) return nullptr;
  if (variant != 0 && morv_dstd_set_variant(par, variant) != MORV_OK) {
    morv_par_free(par);
    return nullptr;
  }
  if (urng) morv_set_urng(par, urng);
  return morv_init(par);
}

inline std::string routine_name(const MORV_GEN *gen) {
  const char *name = DSTD_GEN(gen)->sample_routine_name;
  return name ? name : "";
}

// Cells of a chi-square test on the integers: (-inf, lo), then [lo, hi] in
// ranges of width w (the last one may be shorter), then (hi, +inf), with their
// probabilities: below and above as given, the ranges summed from pmf.
struct Cells {
  long long lo = 0, hi = 0, width = 1;
  std::vector<double> prob; // below, the ranges, above
};

inline Cells pmf_cells(const std::function<double(long long)> &pmf, long long lo, long long hi,
                       long long width, double below, double above) {
  Cells c{lo, hi, width, {below}};
  for (long long a = lo; a <= hi; a += width) {
    double p = 0.0;
    for (long long k = a; k <= std::min(hi, a + width - 1); ++k)
      p += pmf(k);
    c.prob.push_back(p);
  }
  c.prob.push_back(above < 0.0 ? 0.0 : above);
  return c;
}

// Cells of single values on [lo, hi] for a distribution whose mass function
// sums to total, all of it from lo on.
inline Cells unit_cells(const MORV_DISTR *distr, int lo, int hi, double total = 1.0) {
  Cells c = pmf_cells(
      [distr](long long k) { return morv_distr_discr_eval_pmf(static_cast<int>(k), distr); }, lo,
      hi, 1, 0.0, 0.0);
  double sum = 0.0;
  for (double p : c.prob)
    sum += p;
  c.prob.back() = std::max(0.0, total - sum);
  return c;
}

// p-value of the chi-square test of n draws of gen against the cells.
inline double gof_pvalue(MORV_GEN *gen, const Cells &c, int n) {
  std::vector<double> counts(c.prob.size(), 0.0);
  for (int i = 0; i < n; ++i) {
    const long long k = morv_sample_discr(gen);
    size_t cell;
    if (k < c.lo)
      cell = 0;
    else if (k > c.hi)
      cell = c.prob.size() - 1;
    else
      cell = 1 + static_cast<size_t>((k - c.lo) / c.width);
    counts[cell] += 1.0;
  }
  // a value in a cell of probability 0 fails whatever the pooling
  for (size_t i = 0; i < counts.size(); ++i)
    if (c.prob[i] == 0.0 && counts[i] > 0.0) return 0.0;
  return morvtest::chi2_pvalue(counts, c.prob);
}

} // namespace dstdtest

#endif
