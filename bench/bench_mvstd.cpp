// MVSTD: nanoseconds per multinormal vector in dimensions 3 and 10, against
// d single draws of the library's default normal generator (the floor the
// method builds on), d normal draws of the C++ standard library and of
// Boost.Random followed by the same triangular product written here (neither
// has a multinormal distribution), and GSL's gsl_ran_multivariate_gaussian.
// Every contestant runs on the same std::mt19937_64 (through bench_peers.h);
// the library also on its default stream generator.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <morvel.h>

#ifdef MORVEL_HAVE_BOOST
#include <boost/random/normal_distribution.hpp>
#endif

#ifdef MORVEL_HAVE_GSL
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_randist.h>
#endif

#include "bench_peers.h"

namespace {

enum Engine { kMt = 0, kStream = 1 };

// a covariance matrix with correlations of both signs: B B^T + d I
std::vector<double> covariance(int d) {
  std::vector<double> b(static_cast<size_t>(d * d)), c(static_cast<size_t>(d * d), 0.0);
  for (int i = 0; i < d * d; ++i)
    b[i] = std::sin(1.7 * i + 0.3);
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j) {
      for (int k = 0; k < d; ++k)
        c[i * d + j] += b[i * d + k] * b[j * d + k];
      if (i == j) c[i * d + j] += d;
    }
  return c;
}

std::vector<double> mean(int d) {
  std::vector<double> m(static_cast<size_t>(d));
  for (int i = 0; i < d; ++i)
    m[i] = std::cos(0.9 * i);
  return m;
}

// the uniform generator of an engine argument (the caller frees it)
MORV_URNG *engine_urng(const benchmark::State &state, std::mt19937_64 *eng) {
  return state.range(1) == kMt ? benchpeers::mt_urng(eng) : morv_urng_rngstream_new("bench");
}

// ns per vector of MVSTD
void BM_mvstd(benchmark::State &state) {
  const int d = static_cast<int>(state.range(0));
  std::mt19937_64 eng(benchpeers::kSeed);
  MORV_URNG *urng = engine_urng(state, &eng);
  const std::vector<double> mu = mean(d), sigma = covariance(d);
  MORV_DISTR *distr = morv_distr_multinormal(d, mu.data(), sigma.data());
  MORV_PAR *par = morv_mvstd_new(distr);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  std::vector<double> x(static_cast<size_t>(d));
  double sum = 0.0;
  for (auto _ : state) {
    morv_sample_vec(gen, x.data());
    sum += x[0];
  }
  benchmark::DoNotOptimize(sum);
  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

// ns for d draws of the default CSTD normal generator
void BM_cstd_normal_d_draws(benchmark::State &state) {
  const int d = static_cast<int>(state.range(0));
  std::mt19937_64 eng(benchpeers::kSeed);
  MORV_URNG *urng = engine_urng(state, &eng);
  MORV_DISTR *distr = morv_distr_normal(nullptr, 0);
  MORV_PAR *par = morv_cstd_new(distr);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  std::vector<double> x(static_cast<size_t>(d));
  double sum = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < d; ++i)
      x[i] = morv_sample_cont(gen);
    benchmark::DoNotOptimize(x.data());
    sum += x[0];
  }
  benchmark::DoNotOptimize(sum);
  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

// A peer's normal distribution for z, then x = mu + L z (the library's
// factor, the same order of operations as MVSTD).
template <typename Normal> void run_peer_vector(benchmark::State &state) {
  const int d = static_cast<int>(state.range(0));
  std::mt19937_64 eng(benchpeers::kSeed);
  Normal normal;
  const std::vector<double> mu = mean(d), sigma = covariance(d);
  MORV_DISTR *distr = morv_distr_multinormal(d, mu.data(), sigma.data());
  const std::vector<double> L(morv_distr_cvec_get_cholesky(distr),
                              morv_distr_cvec_get_cholesky(distr) + d * d);
  std::vector<double> x(static_cast<size_t>(d));
  double sum = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < d; ++i)
      x[i] = normal(eng);
    for (int k = d - 1; k >= 0; --k) {
      double s = L[k * d + k] * x[k];
      for (int i = k - 1; i >= 0; --i)
        s += L[k * d + i] * x[i];
      x[k] = s + mu[k];
    }
    sum += x[0];
  }
  benchmark::DoNotOptimize(sum);
  morv_distr_free(distr);
}

void BM_std_normal_vector(benchmark::State &state) {
  run_peer_vector<std::normal_distribution<double>>(state);
}

#ifdef MORVEL_HAVE_BOOST
void BM_boost_normal_vector(benchmark::State &state) {
  run_peer_vector<boost::random::normal_distribution<double>>(state);
}
#endif

#ifdef MORVEL_HAVE_GSL
void BM_gsl_multivariate_gaussian(benchmark::State &state) {
  const int d = static_cast<int>(state.range(0));
  std::mt19937_64 eng(benchpeers::kSeed);
  gsl_rng *r = gsl_rng_alloc(&benchpeers::kGslMt);
  static_cast<benchpeers::GslState *>(r->state)->eng = &eng;
  const std::vector<double> m = mean(d), sigma = covariance(d);
  gsl_vector *mu = gsl_vector_alloc(static_cast<size_t>(d));
  gsl_matrix *L = gsl_matrix_alloc(static_cast<size_t>(d), static_cast<size_t>(d));
  gsl_vector *x = gsl_vector_alloc(static_cast<size_t>(d));
  for (int i = 0; i < d; ++i) {
    gsl_vector_set(mu, static_cast<size_t>(i), m[i]);
    for (int j = 0; j < d; ++j)
      gsl_matrix_set(L, static_cast<size_t>(i), static_cast<size_t>(j), sigma[i * d + j]);
  }
  gsl_linalg_cholesky_decomp1(L);
  double sum = 0.0;
  for (auto _ : state) {
    gsl_ran_multivariate_gaussian(r, mu, L, x);
    sum += gsl_vector_get(x, 0);
  }
  benchmark::DoNotOptimize(sum);
  gsl_vector_free(x);
  gsl_matrix_free(L);
  gsl_vector_free(mu);
  gsl_rng_free(r);
}
#endif

} // namespace

BENCHMARK(BM_mvstd)->ArgsProduct({{3, 10}, {kMt, kStream}});
BENCHMARK(BM_cstd_normal_d_draws)->ArgsProduct({{3, 10}, {kMt, kStream}});
BENCHMARK(BM_std_normal_vector)->Arg(3)->Arg(10);
#ifdef MORVEL_HAVE_BOOST
BENCHMARK(BM_boost_normal_vector)->Arg(3)->Arg(10);
#endif
#ifdef MORVEL_HAVE_GSL
BENCHMARK(BM_gsl_multivariate_gaussian)->Arg(3)->Arg(10);
#endif

BENCHMARK_MAIN();
