// Correlation coefficient of the variates of two univariate generators, drawn
// in pairs and accumulated in one pass.
#include <cmath>

#include "tests/tests_int.h"

namespace {
constexpr const char *kId = "Correlation";
constexpr int kDefaultSample = 10000;
constexpr int kMaxSample = 10000000;
} // namespace

extern "C" double morv_test_correlation(MORV_GEN *gen1, MORV_GEN *gen2, int samplesize, int verbose,
                                        FILE *out) {
  if (gen1 == nullptr || gen2 == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return -3.0;
  }
  if (!_morv_test_is_univariate(gen1) || !_morv_test_is_univariate(gen2)) {
    _morv_error(kId, MORV_ERR_GENERIC,
                "dont know how to compute correlation coefficient for distribution");
    return -2.0;
  }
  int size = samplesize < 1 ? kDefaultSample : samplesize;
  if (size > kMaxSample) size = kMaxSample;

  double mx = 0.0, my = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (int n = 1; n <= size; ++n) {
    const double x = _morv_test_draw_univariate(gen1);
    const double y = _morv_test_draw_univariate(gen2);
    const double i = n;
    const double dx = (x - mx) / i, dy = (y - my) / i;
    const double w = i * (i - 1.0);
    sxx += w * dx * dx;
    syy += w * dy * dy;
    sxy += w * dx * dy;
    mx += dx;
    my += dy;
  }
  const double r = sxy / std::sqrt(sxx * syy);
  if (verbose) _morv_test_print(out, "\nCorrelation coefficient: %g\n\n", r);
  return r;
}
