// The C++ interface against the C calls it wraps: nanoseconds per normal
// variate of a TDR generator (variant IA) on std::mt19937_64, one variate at a
// time (generator::operator() against morv_sample_cont) and by arrays
// (generator::fill against morv_sample_cont_array). Both sides run the same
// engine with the same seed, mapped to (0,1) the same way and with an array
// routine, so the only difference is the wrapper.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <morvel.h>
#include <morvel.hpp>

namespace {

constexpr int kBlock = 1000;
constexpr std::uint64_t kSeed = 12345;

// the mapping of urng::from, written out for the C side
double c_unit(void *state) {
  std::uint64_t w = (*static_cast<std::mt19937_64 *>(state))() >> 11;
  return w != 0 ? static_cast<double>(w) * 0x1p-53 : 0x1p-54;
}
int c_unit_array(void *state, double *x, int n) {
  for (int i = 0; i < n; ++i)
    x[i] = c_unit(state);
  return n < 0 ? 0 : n;
}

// the generator built with the C calls on an engine of its own
struct CSide {
  std::mt19937_64 engine{kSeed};
  MORV_URNG *urng = nullptr;
  MORV_DISTR *distr = nullptr;
  MORV_GEN *gen = nullptr;
  CSide() {
    urng = morv_urng_new(c_unit, &engine);
    morv_urng_set_sample_array(urng, c_unit_array);
    const double p[] = {0.0, 1.0};
    distr = morv_distr_normal(p, 2);
    MORV_PAR *par = morv_tdr_new(distr);
    morv_tdr_set_variant_ia(par);
    morv_set_urng(par, urng);
    gen = morv_init(par);
  }
  ~CSide() {
    morv_free(gen);
    morv_distr_free(distr);
    morv_urng_free(urng);
  }
};

// the same through the wrapper
struct CppSide {
  morvel::urng urng = morvel::urng::from(std::mt19937_64(kSeed));
  morvel::generator gen = morvel::tdr(morvel::normal(0.0, 1.0)).variant_ia().use_urng(urng).init();
};

void per_variate(benchmark::State &state) {
  state.counters["ns_per_variate"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlock,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// one variate at a time, kBlock per iteration
template <typename Draw> void time_single(benchmark::State &state, Draw draw) {
  for (auto _ : state) {
    double sum = 0.0;
    for (int i = 0; i < kBlock; ++i)
      sum += draw();
    benchmark::DoNotOptimize(sum);
  }
  per_variate(state);
}

// an array of kBlock variates per iteration
template <typename Fill> void time_fill(benchmark::State &state, Fill fill) {
  std::vector<double> x(kBlock);
  for (auto _ : state) {
    fill(x);
    benchmark::DoNotOptimize(x.data());
  }
  per_variate(state);
}

void BM_c_sample_cont(benchmark::State &state) {
  CSide c;
  time_single(state, [&] { return morv_sample_cont(c.gen); });
}
BENCHMARK(BM_c_sample_cont);

void BM_cpp_call(benchmark::State &state) {
  CppSide w;
  time_single(state, [&] { return w.gen(); });
}
BENCHMARK(BM_cpp_call);

void BM_c_sample_cont_array(benchmark::State &state) {
  CSide c;
  time_fill(state,
            [&](std::vector<double> &x) { morv_sample_cont_array(c.gen, x.data(), x.size()); });
}
BENCHMARK(BM_c_sample_cont_array);

void BM_cpp_fill(benchmark::State &state) {
  CppSide w;
  time_fill(state, [&](std::vector<double> &x) { w.gen.fill(x); });
}
BENCHMARK(BM_cpp_fill);

} // namespace

BENCHMARK_MAIN();
