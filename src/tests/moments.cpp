// Central moments of a generator's variates, coordinate by coordinate,
// accumulated in one pass.
#include <algorithm>
#include <vector>

#include "tests/tests_int.h"

namespace {
// Computes the mean and the second to fourth central moments without storing the sample. Each
// draw, a single number or a whole vector, is split into coordinates, and every coordinate feeds
// its own central_sums. After the last draw the sums are divided by the sample size and written to
// the caller's array, one row per coordinate.
constexpr const char *kId = "Moments";
constexpr int kMinSample = 10;

// running mean and sums of the second to fourth powers of the deviations
struct central_sums {
  double mean = 0.0, m2 = 0.0, m3 = 0.0, m4 = 0.0;
  // adds the i-th value (i counted from 1); each sum uses the others'
  // values before this one
  void add(double x, double i) {
    // delta is the step of the mean. The order m4, m3, m2, mean matters, since each line needs the
    // old values of those after it. For the values 0, 0, 3 the third call has delta = 1 and gives
    // m2 = 6, m3 = 6, m4 = 18, which match the deviations -1, -1, 2.
    const double delta = (x - mean) / i;
    const double d2 = delta * delta;
    m4 = m4 - 4.0 * delta * m3 + 6.0 * d2 * m2 +
         d2 * d2 * (i - 1.0) * ((i - 1.0) * (i - 1.0) * (i - 1.0) + 1.0);
    m3 = m3 - 3.0 * delta * m2 + d2 * delta * i * (i - 1.0) * (i - 2.0);
    m2 = m2 + d2 * i * (i - 1.0);
    mean = mean + delta;
  }
};
} // namespace

// moments must hold dim * (n_moments + 1) doubles.
extern "C" int morv_test_moments(MORV_GEN *gen, double *moments, int n_moments, int samplesize,
                                 int verbose, FILE *out) {
  if (gen == nullptr || moments == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  const bool univariate = _morv_test_is_univariate(gen) != 0;
  if (!univariate && !_morv_test_is_vector(gen)) {
    _morv_error(kId, MORV_ERR_GENERIC, "dont know how to compute moments for distribution");
    return MORV_ERR_GENERIC;
  }
  // The upper limit also keeps the copy from all[5] below within its bounds.
  if (n_moments < 1 || n_moments > 4) {
    _morv_error(kId, MORV_ERR_GENERIC, "number of moments < 1 or > 4");
    return MORV_ERR_GENERIC;
  }
  const int dim = univariate ? 1 : morv_get_dimension(gen);
  if (dim < 1) {
    _morv_error(kId, MORV_ERR_GENERIC, "distribution dimension < 1 ?");
    return MORV_ERR_GENERIC;
  }
  const int size = std::max(samplesize, kMinSample);

  std::vector<central_sums> sums(static_cast<size_t>(dim));
  std::vector<double> vec(static_cast<size_t>(dim));
  for (int i = 1; i <= size; ++i) {
    if (univariate)
      vec[0] = _morv_test_draw_univariate(gen);
    else
      morv_sample_vec(gen, vec.data());
    for (int k = 0; k < dim; ++k)
      sums[static_cast<size_t>(k)].add(vec[static_cast<size_t>(k)], i);
  }

  for (int k = 0; k < dim; ++k) {
    const central_sums &s = sums[static_cast<size_t>(k)];
    const double all[5] = {1.0, s.mean, s.m2 / size, s.m3 / size, s.m4 / size};
    // Entry 0 of a row is the constant 1 and entry 1 the mean, not a central moment. With
    // n_moments = 4 the row of coordinate 2 starts at index 10.
    double *row = moments + static_cast<size_t>(k) * static_cast<size_t>(n_moments + 1);
    std::copy(all, all + n_moments + 1, row);
    if (verbose) {
      if (univariate)
        _morv_test_print(out, "\nCentral MOMENTS:\n");
      else
        _morv_test_print(out, "\nCentral MOMENTS for dimension #%d:\n", k);
      for (int j = 1; j <= n_moments; ++j)
        _morv_test_print(out, "\t[%d] =\t%g\n", j, row[j]);
      _morv_test_print(out, "\n");
    }
  }
  return MORV_OK;
}
