// Diagnostic tools: the chi-square test with 10^6 draws on DGT and on TDR
// (normal) against a plain loop that draws the same variates and counts them
// into the same classes (through the distribution function for TDR); the time
// per variate that morv_test_timing reports for TDR on the normal against the
// benchmark's own figure of the same generator, with std::normal_distribution
// as the peer of both. Everything draws from std::mt19937_64 (wrapped as a
// MORV_URNG for the library); figures are nanoseconds per variate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include <morvel.h>

namespace {

constexpr int kDraws = 1000000;
constexpr int kIntervals = 50;

double mt_sample(void *state) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

// the 20-entry vector of the guide-table rows, and the standard normal
struct Setup {
  std::mt19937_64 eng{20261221};
  MORV_URNG *urng = morv_urng_new(mt_sample, &eng);
  MORV_DISTR *discr = nullptr;
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_GEN *gen = nullptr;
  explicit Setup(bool tdr) {
    std::vector<double> pv(20);
    for (size_t i = 0; i < pv.size(); ++i)
      pv[i] = 1.0 + static_cast<double>(i % 7);
    discr = morv_distr_discr_new();
    morv_distr_discr_set_pv(discr, pv.data(), static_cast<int>(pv.size()));
    MORV_PAR *par = tdr ? morv_tdr_new(normal) : morv_dgt_new(discr);
    morv_set_urng(par, urng);
    gen = morv_init(par);
  }
  ~Setup() {
    morv_free(gen);
    morv_distr_free(discr);
    morv_distr_free(normal);
    morv_urng_free(urng);
  }
};

void per_variate(benchmark::State &state) {
  state.counters["ns_per_variate"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kDraws,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_chi2_dgt(benchmark::State &state) {
  Setup s(false);
  for (auto _ : state)
    benchmark::DoNotOptimize(morv_test_chi2(s.gen, 0, kDraws, 0, 0, nullptr));
  per_variate(state);
}

void BM_loop_dgt(benchmark::State &state) {
  Setup s(false);
  int left, right;
  morv_distr_discr_get_domain(s.discr, &left, &right);
  std::vector<int> counts(static_cast<size_t>(right - left + 1));
  for (auto _ : state) {
    std::fill(counts.begin(), counts.end(), 0);
    for (int i = 0; i < kDraws; ++i) {
      const int k = morv_sample_discr(s.gen) - left;
      if (k >= 0 && k < static_cast<int>(counts.size())) ++counts[static_cast<size_t>(k)];
    }
    benchmark::DoNotOptimize(counts.data());
  }
  per_variate(state);
}

void BM_chi2_tdr(benchmark::State &state) {
  Setup s(true);
  for (auto _ : state)
    benchmark::DoNotOptimize(morv_test_chi2(s.gen, kIntervals, kDraws, 0, 0, nullptr));
  per_variate(state);
}

void BM_loop_tdr(benchmark::State &state) {
  Setup s(true);
  MORV_CONT_FN *cdf = morv_distr_cont_get_cdf(s.normal);
  std::vector<int> counts(kIntervals);
  for (auto _ : state) {
    std::fill(counts.begin(), counts.end(), 0);
    for (int i = 0; i < kDraws; ++i) {
      const double F = cdf(morv_sample_cont(s.gen), s.normal);
      const int j = static_cast<int>(F * kIntervals);
      ++counts[static_cast<size_t>(j < kIntervals ? j : kIntervals - 1)];
    }
    benchmark::DoNotOptimize(counts.data());
  }
  per_variate(state);
}

// TDR on the normal drawing through the wrapped engine, one variate a time
void BM_tdr_normal(benchmark::State &state) {
  Setup s(true);
  for (auto _ : state)
    benchmark::DoNotOptimize(morv_sample_cont(s.gen));
  state.counters["ns_per_variate"] = benchmark::Counter(
      static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_std_normal(benchmark::State &state) {
  std::mt19937_64 eng(20261221);
  std::normal_distribution<double> normal;
  for (auto _ : state)
    benchmark::DoNotOptimize(normal(eng));
  state.counters["ns_per_variate"] = benchmark::Counter(
      static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// what morv_test_timing reports as the time per variate (10^6 draws in
// stages, the last 9 10^5 timed); the reference timings are measured once,
// before the first iteration
void BM_timing_tdr(benchmark::State &state) {
  Setup s(true);
  double total = 0.0;
  for (auto _ : state) {
    MORV_PAR *par = morv_tdr_new(s.normal);
    morv_set_urng(par, s.urng);
    double setup = 0.0, sample = 0.0;
    MORV_GEN *gen = morv_test_timing(par, 6, &setup, &sample, 0, nullptr);
    morv_free(gen);
    total += sample;
  }
  state.counters["timing_ns_per_variate"] =
      1000.0 * total / static_cast<double>(state.iterations());
}

BENCHMARK(BM_chi2_dgt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loop_dgt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chi2_tdr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_loop_tdr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tdr_normal);
BENCHMARK(BM_std_normal);
BENCHMARK(BM_timing_tdr)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
