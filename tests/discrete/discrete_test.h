// Helpers of the tests of discrete distributions and the table methods.
#ifndef MORVEL_DISCRETE_TEST_H
#define MORVEL_DISCRETE_TEST_H

#include <cmath>
#include <random>
#include <vector>

#include "methods/x_gen_int.h"
#include "support/morvel_test.h"

namespace discrtest {

// A uniform generator that returns the numbers of a list in turn (cycling).
struct FixedSequence {
  std::vector<double> u;
  size_t next = 0;
  MORV_URNG *urng;
  FixedSequence() : urng(morv_urng_new(sample, this)) {}
  ~FixedSequence() { morv_urng_free(urng); }
  FixedSequence(const FixedSequence &) = delete;
  FixedSequence &operator=(const FixedSequence &) = delete;
  void set(std::vector<double> values) {
    u = std::move(values);
    next = 0;
  }
  static double sample(void *state) {
    auto *s = static_cast<FixedSequence *>(state);
    const double x = s->u[s->next];
    s->next = (s->next + 1) % s->u.size();
    return x;
  }
};

// A discrete distribution with the given PV; left end of the domain as given.
inline MORV_DISTR *pv_distr(const std::vector<double> &pv, int left = 0) {
  MORV_DISTR *d = morv_distr_discr_new();
  if (left != 0) morv_distr_discr_set_domain(d, left, left + 1);
  morv_distr_discr_set_pv(d, pv.data(), static_cast<int>(pv.size()));
  return d;
}

// Random weights in (0, 1].
inline std::vector<double> random_pv(int n, unsigned seed) {
  std::mt19937_64 eng(seed);
  std::uniform_real_distribution<double> w(0.0, 1.0);
  std::vector<double> pv(n);
  for (double &p : pv)
    p = 1.0 - w(eng);
  return pv;
}

// Counts of n draws of a discrete generator over [left, left + bins).
inline std::vector<double> draw_counts(MORV_GEN *gen, int left, int bins, int n) {
  std::vector<double> counts(bins, 0.0);
  for (int i = 0; i < n; ++i) {
    const int k = morv_sample_discr(gen) - left;
    if (k < 0 || k >= bins) {
      ADD_FAILURE() << "variate out of range: " << k + left;
      continue;
    }
    counts[k] += 1.0;
  }
  return counts;
}

// Cells of consecutive indices pooled into groups of the given width.
inline std::vector<double> pooled(const std::vector<double> &v, size_t width) {
  std::vector<double> out((v.size() + width - 1) / width, 0.0);
  for (size_t i = 0; i < v.size(); ++i)
    out[i / width] += v[i];
  return out;
}

} // namespace discrtest

#endif
