// Helpers of the tests of the diagnostic tools: a uniform generator that can
// replay its stream, small generators of any kind built from the frame's
// routines, and reading what a tool printed.
#ifndef MORVEL_TESTS_TOOLS_TEST_H
#define MORVEL_TESTS_TOOLS_TEST_H

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "methods/x_gen_int.h"
#include "support/morvel_test.h"

namespace toolstest {

// std::mt19937_64 as a uniform generator with a reset to its seed; counts the
// numbers it hands out.
struct Replay {
  std::mt19937_64 eng;
  unsigned long seed;
  long drawn = 0;
  MORV_URNG *urng;
  explicit Replay(unsigned long s) : eng(s), seed(s), urng(morv_urng_new(sample, this)) {
    morv_urng_set_reset(urng, reset);
  }
  ~Replay() { morv_urng_free(urng); }
  Replay(const Replay &) = delete;
  Replay &operator=(const Replay &) = delete;
  static double sample(void *state) {
    auto *r = static_cast<Replay *>(state);
    ++r->drawn;
    double u;
    do
      u = std::generate_canonical<double, 53>(r->eng);
    while (u <= 0.0 || u >= 1.0);
    return u;
  }
  static void reset(void *state) {
    auto *r = static_cast<Replay *>(state);
    r->eng.seed(r->seed);
    r->drawn = 0;
  }
};

// A generator of the given method identifier (its top byte is the kind) with
// the caller's sampling routine, on a borrowed distribution (may be null).
inline MORV_GEN *fake_gen(unsigned method, const MORV_DISTR *distr, MORV_URNG *urng) {
  MORV_PAR *par = _morv_par_create(1);
  par->distr = distr;
  par->method = method;
  par->urng = urng;
  par->use_privatecopy = 0;
  MORV_GEN *gen = _morv_gen_create(par, 1);
  _morv_par_free(par);
  _morv_gen_set_genid(gen, "FAKE");
  gen->destroy = _morv_gen_free_common;
  gen->clone = [](const MORV_GEN *g) { return _morv_gen_clone_common(g, "FAKE"); };
  return gen;
}

// standard normal variate by the polar method from the generator's uniforms
inline double normal_variate(MORV_GEN *gen) {
  double v1, v2, s;
  do {
    v1 = 2.0 * _morv_call_urng(gen->urng) - 1.0;
    v2 = 2.0 * _morv_call_urng(gen->urng) - 1.0;
    s = v1 * v1 + v2 * v2;
  } while (s >= 1.0 || s == 0.0);
  return v1 * std::sqrt(-2.0 * std::log(s) / s);
}

inline double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Pearson's statistic with neighbouring cells merged until each class expects
// at least m values (the tail closes the last class, an empty tail is
// dropped), and its p-value from the test support's own incomplete gamma.
inline double merged_pvalue(const std::vector<double> &counts, const std::vector<double> &probs,
                            double m) {
  double total = 0, psum = 0;
  for (double c : counts)
    total += c;
  for (double p : probs)
    psum += p;
  std::vector<std::pair<double, double>> classes; // (observed, expected)
  double o = 0, e = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    o += counts[i];
    e += total * probs[i] / psum;
    if (e >= m) {
      classes.push_back({o, e});
      o = e = 0;
    }
  }
  if (o > 0 || e > 0) classes.push_back({o, e});
  double stat = 0;
  for (auto [obs, ex] : classes)
    stat += (obs - ex) * (obs - ex) / ex;
  return morvtest::chi2_upper(stat, static_cast<double>(classes.size()) - 1);
}

// A multinormal generator written in the test: X = mean + L Z with Z standard
// normal and L the Cholesky factor of the distribution (identity without
// one); with `ignore_covar` it leaves out L, a generator wrong on purpose.
struct Multinormal {
  MORV_DISTR *distr;
  MORV_GEN *gen = nullptr;
  Multinormal(int dim, const double *mean, const double *covar, MORV_URNG *urng,
              bool ignore_covar = false)
      : distr(morv_distr_cvec_new(dim)) {
    if (mean) morv_distr_cvec_set_mean(distr, mean);
    morv_distr_cvec_set_covar(distr, covar);
    MORV_DISTR *n01 = morv_distr_normal(nullptr, 0);
    morv_distr_cvec_set_marginals(distr, n01);
    morv_distr_free(n01);
    gen = fake_gen(MORV_METH_MVSTD, distr, urng);
    gen->sample.cvec = ignore_covar ? sample_plain : sample;
  }
  ~Multinormal() {
    morv_free(gen);
    morv_distr_free(distr);
  }
  Multinormal(const Multinormal &) = delete;
  Multinormal &operator=(const Multinormal &) = delete;

  static int draw(MORV_GEN *g, double *x, bool use_l) {
    const auto &D = g->distr->data.cvec;
    const int d = g->distr->dim;
    std::vector<double> z(static_cast<size_t>(d));
    for (double &v : z)
      v = normal_variate(g);
    for (int i = 0; i < d; ++i) {
      double s = 0;
      for (int j = 0; j <= i; ++j)
        s += (use_l ? D.cholesky[i * d + j] : (i == j)) * z[static_cast<size_t>(j)];
      x[i] = (D.mean ? D.mean[i] : 0.0) + s;
    }
    return MORV_OK;
  }
  static int sample(MORV_GEN *g, double *x) { return draw(g, x, true); }
  static int sample_plain(MORV_GEN *g, double *x) { return draw(g, x, false); }
};

// A temporary stream; text() gives everything written to it so far.
class Capture {
public:
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  Capture(const Capture &) = delete;
  Capture &operator=(const Capture &) = delete;
  FILE *file() { return file_; }
  std::string text() {
    std::fflush(file_);
    std::rewind(file_);
    std::string s;
    int c;
    while ((c = std::fgetc(file_)) != EOF)
      s.push_back(static_cast<char>(c));
    return s;
  }

private:
  FILE *file_;
};

// number of times pattern occurs in text
inline int occurrences(const std::string &text, const std::string &pattern) {
  int n = 0;
  for (size_t pos = text.find(pattern); pos != std::string::npos; pos = text.find(pattern, pos + 1))
    ++n;
  return n;
}

} // namespace toolstest

#endif
