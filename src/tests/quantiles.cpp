// Minimum, quartiles and maximum of a generator's variates, estimated on the
// fly with five markers by piecewise-parabolic prediction (P-square).
#include <algorithm>
#include <cmath>

#include "tests/tests_int.h"

namespace {
constexpr const char *kId = "Quantiles";
constexpr int kMinSample = 10;

// five markers: heights q (the estimates) at positions n (counted from 1)
// whose desired places are 1 + (count - 1) * fraction
struct p2_markers {
  double q[5];
  double n[5];
  static constexpr double fraction[5] = {0.0, 0.25, 0.5, 0.75, 1.0};

  void start(const double *first) {
    std::copy(first, first + 5, q);
    std::sort(q, q + 5);
    for (int i = 0; i < 5; ++i)
      n[i] = i + 1;
  }

  // parabolic prediction of marker i moved by d (+1 or -1)
  double parabolic(int i, double d) const {
    return q[i] + d / (n[i + 1] - n[i - 1]) *
                      ((n[i] - n[i - 1] + d) * (q[i + 1] - q[i]) / (n[i + 1] - n[i]) +
                       (n[i + 1] - n[i] - d) * (q[i] - q[i - 1]) / (n[i] - n[i - 1]));
  }
  double linear(int i, int d) const { return q[i] + d * (q[i + d] - q[i]) / (n[i + d] - n[i]); }

  // takes the value x as the count-th value (count > 5)
  void add(double x, double count) {
    int cell; // x lies between markers cell and cell + 1
    if (x < q[0]) {
      q[0] = x;
      cell = 0;
    } else if (x >= q[4]) {
      q[4] = x;
      cell = 3;
    } else {
      cell = 0;
      while (x >= q[cell + 1])
        ++cell;
    }
    for (int i = cell + 1; i < 5; ++i)
      n[i] += 1.0;

    for (int i = 1; i <= 3; ++i) {
      const double desired = 1.0 + (count - 1.0) * fraction[i];
      const double off = desired - n[i];
      if ((off >= 1.0 && n[i + 1] - n[i] > 1.0) || (off <= -1.0 && n[i - 1] - n[i] < -1.0)) {
        const int d = off > 0 ? 1 : -1;
        const double candidate = parabolic(i, d);
        q[i] = (q[i - 1] < candidate && candidate < q[i + 1]) ? candidate : linear(i, d);
        n[i] += d;
      }
    }
  }
};
} // namespace

extern "C" int morv_test_quartiles(MORV_GEN *gen, double *q0, double *q1, double *q2, double *q3,
                                   double *q4, int samplesize, int verbose, FILE *out) {
  if (gen == nullptr || !q0 || !q1 || !q2 || !q3 || !q4) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (!_morv_test_is_univariate(gen)) {
    _morv_error(kId, MORV_ERR_GENERIC, "dont know how to compute quartiles for distribution");
    return MORV_ERR_GENERIC;
  }
  const int size = std::max(samplesize, kMinSample);

  double first[5];
  for (double &x : first)
    x = _morv_test_draw_univariate(gen);
  p2_markers m;
  m.start(first);
  for (int i = 6; i <= size; ++i)
    m.add(_morv_test_draw_univariate(gen), i);

  *q0 = m.q[0];
  *q1 = m.q[1];
  *q2 = m.q[2];
  *q3 = m.q[3];
  *q4 = m.q[4];
  if (verbose) {
    _morv_test_print(out, "\nQuartiles:\n");
    _morv_test_print(out, "\tmin = \t%6.5g\n", *q0);
    _morv_test_print(out, "\t25%% =\t%6.5g\n", *q1);
    _morv_test_print(out, "\t50%% =\t%6.5g\n", *q2);
    _morv_test_print(out, "\t75%% =\t%6.5g\n", *q3);
    _morv_test_print(out, "\tmax = \t%6.5g\n", *q4);
  }
  return MORV_OK;
}
