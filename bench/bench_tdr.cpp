// TDR: nanoseconds per normal variate for each variant, against the standard
// library's normal distribution (and Boost's ziggurat, when available) on the
// same std::mt19937_64 engine; set-up time; rejection constant and number of
// intervals as counters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include <morvel.h>

#include "methods/tdr_int.h"

#ifdef MORVEL_HAVE_BOOST
#include <boost/random/normal_distribution.hpp>
#endif

namespace {

double normal_pdf(double x, const MORV_DISTR *) { return std::exp(-0.5 * x * x); }
double normal_dpdf(double x, const MORV_DISTR *) { return -x * std::exp(-0.5 * x * x); }

// the engine as a uniform generator: 53 random bits, centred in their cell, so
// that the result lies in (0, 1)
double mt_sample(void *state) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

MORV_DISTR *normal_distr() {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, normal_pdf);
  morv_distr_cont_set_dpdf(d, normal_dpdf);
  morv_distr_cont_set_mode(d, 0.);
  return d;
}

enum Variant { GW = 0, PS = 1, IA = 2 };

MORV_PAR *tdr_par(MORV_DISTR *d, int variant) {
  MORV_PAR *par = morv_tdr_new(d);
  if (variant == GW) morv_tdr_set_variant_gw(par);
  if (variant == PS) morv_tdr_set_variant_ps(par);
  if (variant == IA) morv_tdr_set_variant_ia(par);
  return par;
}

void report_hat(benchmark::State &state, const MORV_GEN *gen) {
  state.counters["rejection_constant"] = morv_tdr_get_hatarea(gen) / std::sqrt(2. * M_PI);
  state.counters["intervals"] = TDR_GEN(gen)->n_intervals;
}

// TDR on the wrapped engine (range(1) = 1) or on the default stream generator (0)
void BM_tdr_sample(benchmark::State &state) {
  const int variant = static_cast<int>(state.range(0));
  std::mt19937_64 eng(12345);
  MORV_URNG *mt = morv_urng_new(mt_sample, &eng);
  MORV_DISTR *d = normal_distr();
  MORV_PAR *par = tdr_par(d, variant);
  if (state.range(1)) morv_set_urng(par, mt);
  MORV_GEN *gen = morv_init(par);
  double sum = 0;
  for (auto _ : state)
    sum += morv_sample_cont(gen);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
  report_hat(state, gen);
  morv_free(gen);
  morv_distr_free(d);
  morv_urng_free(mt);
}

void tdr_args(benchmark::internal::Benchmark *b) {
  b->ArgNames({"variant", "mt19937_64"});
  for (int engine : {1, 0})
    for (int v : {GW, PS, IA})
      b->Args({v, engine});
}
BENCHMARK(BM_tdr_sample)->Apply(tdr_args);

// the floor of every method drawing through a uniform generator object: one
// uniform of the wrapped engine through a generator (UNIF)
void BM_unif_floor(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  MORV_URNG *mt = morv_urng_new(mt_sample, &eng);
  MORV_PAR *par = morv_unif_new(nullptr);
  morv_set_urng(par, mt);
  MORV_GEN *gen = morv_init(par);
  double sum = 0;
  for (auto _ : state) sum += morv_sample_cont(gen);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
  morv_free(gen);
  morv_urng_free(mt);
}
BENCHMARK(BM_unif_floor);

void BM_std_normal(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  std::normal_distribution<double> normal;
  double sum = 0;
  for (auto _ : state)
    sum += normal(eng);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_std_normal);

#ifdef MORVEL_HAVE_BOOST
void BM_boost_normal(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  boost::random::normal_distribution<double> normal;
  double sum = 0;
  for (auto _ : state)
    sum += normal(eng);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_boost_normal);
#endif

// set-up with the default 30 construction points (and DARS), in microseconds
void BM_tdr_setup(benchmark::State &state) {
  const int variant = static_cast<int>(state.range(0));
  std::mt19937_64 eng(12345);
  MORV_URNG *mt = morv_urng_new(mt_sample, &eng);
  MORV_DISTR *d = normal_distr();
  for (auto _ : state) {
    MORV_PAR *par = tdr_par(d, variant);
    morv_set_urng(par, mt);
    MORV_GEN *gen = morv_init(par);
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
  morv_urng_free(mt);
}
BENCHMARK(BM_tdr_setup)->ArgName("variant")->DenseRange(GW, IA)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
