// Shared pieces of the tests of the empirical methods (EMPK, EMPL, HIST).
#ifndef MORVEL_TESTS_EMP_TEST_H
#define MORVEL_TESTS_EMP_TEST_H

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "rou/rou_test.h"
#include "support/morvel_test.h"

namespace emptest {

// an empirical distribution with the sample
inline MORV_DISTR *sample_distr(const std::vector<double> &x) {
  MORV_DISTR *d = morv_distr_cemp_new();
  morv_distr_cemp_set_data(d, x.data(), static_cast<int>(x.size()));
  return d;
}

// n observations of a gamma(2) law, from a fixed seed (data, not draws of
// the library)
inline std::vector<double> gamma_sample(int n, unsigned seed) {
  std::mt19937_64 eng(seed);
  std::gamma_distribution<double> g(2.0, 1.0);
  std::vector<double> x(static_cast<size_t>(n));
  for (double &v : x)
    v = g(eng);
  return x;
}

// a uniform generator that always returns the same number (0 or 1 from a
// caller's generator, which the methods must keep inside their tables)
struct ConstUrng {
  double value;
  MORV_URNG *urng;
  explicit ConstUrng(double v) : value(v), urng(morv_urng_new(sample, &value)) {}
  ~ConstUrng() { morv_urng_free(urng); }
  static double sample(void *state) { return *static_cast<double *>(state); }
};

// a uniform generator that alternates between two numbers, first a
struct AltUrng {
  double value[2];
  long n = 0;
  MORV_URNG *urng;
  AltUrng(double a, double b) : value{a, b}, urng(morv_urng_new(sample, this)) {}
  ~AltUrng() { morv_urng_free(urng); }
  static double sample(void *state) {
    auto *z = static_cast<AltUrng *>(state);
    return z->value[z->n++ % 2];
  }
};

// n draws of single calls and n of one bulk call from a generator whose
// uniform generator is reseeded to the same seed in between: equal bit for bit
inline void expect_bulk_equals_single(MORV_GEN *gen, MORV_URNG *urng, size_t n) {
  morv_urng_seed(urng, 77);
  std::vector<double> single(n), bulk(n);
  for (double &v : single)
    v = morv_sample_cont(gen);
  morv_urng_seed(urng, 77);
  ASSERT_EQ(morv_sample_cont_array(gen, bulk.data(), n), MORV_OK);
  EXPECT_EQ(single, bulk);
}

// Replaces gen by its clone: the clone, with its own copies of the tables
// (the original is freed first), gives the numbers the original gave from
// the same state of the seedable uniform generator they share.
inline void expect_clone_continues(MORV_GEN *&gen, MORV_URNG *urng, int n) {
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(std::string(morv_get_genid(clone)), morv_get_genid(gen));
  morv_urng_seed(urng, 9);
  std::vector<double> a(static_cast<size_t>(n));
  for (double &v : a)
    v = morv_sample_cont(gen);
  morv_free(gen);
  gen = clone;
  morv_urng_seed(urng, 9);
  for (double v : a)
    ASSERT_EQ(morv_sample_cont(clone), v);
}

// The number in the information text after the label ("window width = ").
inline double info_number(MORV_GEN *gen, const std::string &label) {
  const std::string text = morv_gen_info(gen, 0);
  const size_t at = text.find(label);
  if (at == std::string::npos) return NAN;
  return std::stod(text.substr(at + label.size()));
}

} // namespace emptest

#endif
