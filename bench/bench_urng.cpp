// Uniform random numbers: the stream generator called directly and through
// the uniform generator object, in its three modes, against std::mt19937_64
// with std::generate_canonical<double, 53>.
//
//   ./build/bench/bench_urng --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <random>

#include <morvel.h>

namespace {

constexpr int kDraws = 1000; // draws per benchmark iteration

// runs kDraws calls of draw() per iteration and reports the time per number
template <typename Draw> void run(benchmark::State &state, Draw draw) {
  for (auto _ : state)
    for (int i = 0; i < kDraws; ++i) {
      double u = draw();
      benchmark::DoNotOptimize(u);
    }
  state.counters["ns_per_uniform"] = benchmark::Counter(
      static_cast<double>(kDraws),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

enum Mode { kPlain, kAnti, kIncPrec };

RngStream make_stream(Mode mode) {
  RngStream g = RngStream_CreateStream("bench");
  RngStream_SetAntithetic(g, mode == kAnti);
  RngStream_IncreasedPrecis(g, mode == kIncPrec);
  return g;
}

void BM_RngStream_direct(benchmark::State &state) {
  RngStream g = make_stream(static_cast<Mode>(state.range(0)));
  run(state, [g] { return RngStream_RandU01(g); });
  RngStream_DeleteStream(&g);
}

void BM_RngStream_urng(benchmark::State &state) {
  MORV_URNG *urng = morv_urng_rngstreamptr_new(make_stream(static_cast<Mode>(state.range(0))));
  run(state, [urng] { return morv_urng_sample(urng); });
  morv_urng_free(urng);
}

void BM_mt19937_64_canonical(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  run(state, [&eng] { return std::generate_canonical<double, 53>(eng); });
}

double mt_sample(void *state) {
  return std::generate_canonical<double, 53>(*static_cast<std::mt19937_64 *>(state));
}

void BM_mt19937_64_canonical_urng(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  MORV_URNG *urng = morv_urng_new(mt_sample, &eng);
  run(state, [urng] { return morv_urng_sample(urng); });
  morv_urng_free(urng);
}

// The same generator with the state held in doubles and the reduction done by
// a truncating division, as in the double-precision form of the algorithm;
// shows what the integer state gains.
struct DoubleForm {
  double s[6];
};

[[gnu::noinline]] double double_form_step(DoubleForm *g) {
  constexpr double m1 = 4294967087.0, m2 = 4294944443.0, norm = 2.328306549295728e-10;
  double p1 = 1403580.0 * g->s[1] - 810728.0 * g->s[0];
  long k = static_cast<long>(p1 / m1);
  p1 -= k * m1;
  if (p1 < 0.0) p1 += m1;
  g->s[0] = g->s[1], g->s[1] = g->s[2], g->s[2] = p1;
  double p2 = 527612.0 * g->s[5] - 1370589.0 * g->s[3];
  k = static_cast<long>(p2 / m2);
  p2 -= k * m2;
  if (p2 < 0.0) p2 += m2;
  g->s[3] = g->s[4], g->s[4] = g->s[5], g->s[5] = p2;
  return (p1 > p2) ? (p1 - p2) * norm : (p1 - p2 + m1) * norm;
}

void BM_double_form(benchmark::State &state) {
  DoubleForm g{{12345, 12345, 12345, 12345, 12345, 12345}};
  run(state, [&g] { return double_form_step(&g); });
}

} // namespace

BENCHMARK(BM_mt19937_64_canonical);
BENCHMARK(BM_mt19937_64_canonical_urng);
BENCHMARK(BM_RngStream_direct)->ArgName("plain0_anti1_incprec2")->DenseRange(0, 2);
BENCHMARK(BM_RngStream_urng)->ArgName("plain0_anti1_incprec2")->DenseRange(0, 2);
BENCHMARK(BM_double_form);

BENCHMARK_MAIN();
