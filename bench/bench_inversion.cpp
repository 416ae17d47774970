// Inversion methods: nanoseconds per variate of HINV (orders 3 and 5, default
// u-resolution) on the normal, gamma(3) and beta(2,5) distributions against
// the library's TDR (IA and PS) on the same distributions and the standard
// library's normal and gamma distributions, all on the same 64-bit Mersenne
// Twister wrapped as a uniform generator (or the library's default stream
// generator); HINV's set-up time and intervals; NINV's time and evaluations
// of the distribution's functions per variate, with and without a table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <morvel.h>

namespace {

enum Engine { kStream = 0, kStdMt = 1 };
enum Law { kNormal = 0, kGamma3 = 1, kBeta25 = 2 };
enum Method { kHinv3 = 0, kHinv5 = 1, kTdrPs = 2, kTdrIa = 3 };

MORV_DISTR *make_law(int law) {
  const double shape = 3., ab[] = {2., 5.};
  switch (law) {
  case kNormal: return morv_distr_normal(nullptr, 0);
  case kGamma3: return morv_distr_gamma(&shape, 1);
  default: return morv_distr_beta(ab, 2);
  }
}

MORV_PAR *make_par(int method, const MORV_DISTR *d) {
  MORV_PAR *par = nullptr;
  switch (method) {
  case kHinv3:
  case kHinv5:
    par = morv_hinv_new(d);
    morv_hinv_set_order(par, method == kHinv3 ? 3 : 5);
    break;
  case kTdrPs:
    par = morv_tdr_new(d);
    morv_tdr_set_variant_ps(par);
    break;
  default: par = morv_tdr_new(d); morv_tdr_set_variant_ia(par);
  }
  return par;
}

// the engine as a uniform generator: 53 random bits, centred in their cell
double mt_sample(void *state) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

void time_draws(benchmark::State &state, MORV_GEN *gen) {
  double sum = 0;
  for (auto _ : state)
    sum += morv_sample_cont(gen);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

// the machine is shared: besides the median of the repetitions, their minimum
void with_min(benchmark::internal::Benchmark *b) {
  b->ComputeStatistics(
      "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
}

// args: method, law, engine
void BM_sample(benchmark::State &state) {
  const int method = static_cast<int>(state.range(0)), law = static_cast<int>(state.range(1));
  std::mt19937_64 eng(12345);
  MORV_URNG *urng = state.range(2) == kStdMt ? morv_urng_new(mt_sample, &eng) : nullptr;
  MORV_DISTR *d = make_law(law);
  MORV_PAR *par = make_par(method, d);
  if (urng) morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  for (int i = 0; i < 100000; ++i) // past the refinement of TDR's hat
    morv_sample_cont(gen);
  time_draws(state, gen);
  if (method == kHinv3 || method == kHinv5)
    state.counters["intervals"] = morv_hinv_get_n_intervals(gen) - 1;
  morv_free(gen);
  morv_distr_free(d);
  if (urng) morv_urng_free(urng);
}

void sample_args(benchmark::internal::Benchmark *b) {
  with_min(b);
  b->ArgNames({"method", "law", "engine"});
  for (int engine : {kStdMt, kStream})
    for (int law : {kNormal, kGamma3, kBeta25})
      for (int m : {kHinv3, kHinv5, kTdrPs, kTdrIa})
        b->Args({m, law, engine});
}
BENCHMARK(BM_sample)->Apply(sample_args);

template <typename Dist> void draw_peer(benchmark::State &state, Dist dist) {
  std::mt19937_64 eng(12345);
  double sum = 0;
  for (auto _ : state)
    sum += dist(eng);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

void BM_std_normal(benchmark::State &state) {
  draw_peer(state, std::normal_distribution<double>());
}
BENCHMARK(BM_std_normal)->Apply(with_min);

void BM_std_gamma3(benchmark::State &state) {
  draw_peer(state, std::gamma_distribution<double>(3.));
}
BENCHMARK(BM_std_gamma3)->Apply(with_min);

// HINV set-up: morv_hinv_new, morv_init and morv_free on an existing
// distribution object; args: order, law
void BM_hinv_setup(benchmark::State &state) {
  const int order = static_cast<int>(state.range(0));
  MORV_DISTR *d = make_law(static_cast<int>(state.range(1)));
  int intervals = 0;
  for (auto _ : state) {
    MORV_PAR *par = morv_hinv_new(d);
    morv_hinv_set_order(par, order);
    MORV_GEN *gen = morv_init(par);
    intervals = morv_hinv_get_n_intervals(gen) - 1;
    morv_free(gen);
  }
  state.counters["intervals"] = intervals;
  morv_distr_free(d);
}
BENCHMARK(BM_hinv_setup)
    ->Apply(with_min)
    ->ArgNames({"order", "law"})
    ->ArgsProduct({{3, 5}, {kNormal, kGamma3, kBeta25}})
    ->Unit(benchmark::kMicrosecond);

// NINV at x-resolution 1e-10 on the normal distribution; args: newton, table
// size (0: none), engine. evals_per_variate counts the evaluations of the
// distribution function and (Newton) the density over 10^5 further draws.
void BM_ninv(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  MORV_URNG *urng = state.range(2) == kStdMt ? morv_urng_new(mt_sample, &eng) : nullptr;
  MORV_DISTR *d = make_law(kNormal);
  MORV_PAR *par = morv_ninv_new(d);
  if (state.range(0)) morv_ninv_set_usenewton(par);
  if (state.range(1)) morv_ninv_set_table(par, static_cast<int>(state.range(1)));
  morv_ninv_set_x_resolution(par, 1e-10);
  if (urng) morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  time_draws(state, gen);
  constexpr int n = 100000;
  state.counters["evals_per_variate"] =
      static_cast<double>(morv_test_count_pdf(gen, n, 0, nullptr)) / n;
  morv_free(gen);
  morv_distr_free(d);
  if (urng) morv_urng_free(urng);
}
BENCHMARK(BM_ninv)
    ->Apply(with_min)
    ->ArgNames({"newton", "table", "engine"})
    ->ArgsProduct({{0, 1}, {0, 100}, {kStdMt, kStream}});

} // namespace

BENCHMARK_MAIN();
