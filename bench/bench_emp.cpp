// EMPL, HIST and EMPK: nanoseconds per variate against the natural peers of
// <random> on the same std::mt19937_64 wrapped as the uniform generator (and
// on the library's default stream generator): EMPL and HIST against
// std::piecewise_constant_distribution on the same intervals and weights,
// for 100 and 10^4 observations or bins; EMPK (Gaussian kernel) against a
// random observation plus std::normal_distribution; set-up times in
// microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <morvel.h>

namespace {

double mt_sample(void *state) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

// a sorted sample of n gamma(2) observations
std::vector<double> sample(int n) {
  std::mt19937_64 eng(99);
  std::gamma_distribution<double> g(2.);
  std::vector<double> x(static_cast<size_t>(n));
  for (double &v : x)
    v = g(eng);
  std::sort(x.begin(), x.end());
  return x;
}

// a histogram of n bins: uneven boundaries and weights
struct Histogram {
  std::vector<double> bins, weights;
};
Histogram histogram(int n) {
  std::mt19937_64 eng(7);
  std::uniform_real_distribution<double> u(0.5, 1.5);
  Histogram h;
  h.bins.push_back(0.);
  for (int i = 0; i < n; ++i) {
    h.bins.push_back(h.bins.back() + u(eng));
    h.weights.push_back(std::exp(-4. * i / n) * u(eng));
  }
  return h;
}

enum Method { kEmpl = 0, kHist = 1, kEmpk = 2 };

MORV_DISTR *make_distr(int method, int n) {
  MORV_DISTR *d = morv_distr_cemp_new();
  if (method == kHist) {
    const Histogram h = histogram(n);
    morv_distr_cemp_set_hist_prob(d, h.weights.data(), n);
    morv_distr_cemp_set_hist_bins(d, h.bins.data(), n + 1);
  } else {
    const std::vector<double> x = sample(n);
    morv_distr_cemp_set_data(d, x.data(), n);
  }
  return d;
}

MORV_PAR *make_par(const MORV_DISTR *d, int method) {
  switch (method) {
  case kEmpl: return morv_empl_new(d);
  case kHist: return morv_hist_new(d);
  default: return morv_empk_new(d);
  }
}

// range(0): method, range(1): size, range(2): 1 for std::mt19937_64, 0 for
// the default stream generator
void BM_sample(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  MORV_URNG *urng = state.range(2) ? morv_urng_new(mt_sample, &eng) : nullptr;
  MORV_DISTR *d = make_distr(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  MORV_PAR *par = make_par(d, static_cast<int>(state.range(0)));
  if (urng) morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  double sum = 0;
  for (auto _ : state)
    sum += morv_sample_cont(gen);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
  morv_free(gen);
  morv_distr_free(d);
  if (urng) morv_urng_free(urng);
}
BENCHMARK(BM_sample)
    ->ArgNames({"method", "n", "mt"})
    ->ArgsProduct({{kEmpl, kHist, kEmpk}, {100, 10000}, {0, 1}});

// the same through the bulk call, 1000 variates per call
void BM_sample_bulk(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  MORV_URNG *urng = state.range(2) ? morv_urng_new(mt_sample, &eng) : nullptr;
  MORV_DISTR *d = make_distr(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  MORV_PAR *par = make_par(d, static_cast<int>(state.range(0)));
  if (urng) morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  std::vector<double> x(1000);
  for (auto _ : state) {
    morv_sample_cont_array(gen, x.data(), x.size());
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  morv_free(gen);
  morv_distr_free(d);
  if (urng) morv_urng_free(urng);
}
BENCHMARK(BM_sample_bulk)
    ->ArgNames({"method", "n", "mt"})
    ->ArgsProduct({{kEmpl, kHist}, {100, 10000}, {0, 1}});

// the peer of EMPL (range(0) 0: the intervals between the sorted
// observations, equal weights) and of HIST (1: its bins and weights)
void BM_std_piecewise_constant(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  const int n = static_cast<int>(state.range(1));
  std::piecewise_constant_distribution<double> pc;
  if (state.range(0) == kEmpl) {
    const std::vector<double> x = sample(n);
    const std::vector<double> w(x.size() - 1, 1.);
    pc = std::piecewise_constant_distribution<double>(x.begin(), x.end(), w.begin());
  } else {
    const Histogram h = histogram(n);
    pc = std::piecewise_constant_distribution<double>(h.bins.begin(), h.bins.end(),
                                                      h.weights.begin());
  }
  double sum = 0;
  for (auto _ : state)
    sum += pc(eng);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_std_piecewise_constant)
    ->ArgNames({"method", "n"})
    ->ArgsProduct({{kEmpl, kHist}, {100, 10000}});

// the peer of EMPK: a random observation plus the window width times a
// standard normal variate
void BM_std_observation_plus_normal(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  const int n = static_cast<int>(state.range(1));
  const std::vector<double> x = sample(n);
  std::uniform_int_distribution<int> pick(0, n - 1);
  std::normal_distribution<double> nd;
  const double h = 0.3;
  double sum = 0;
  for (auto _ : state)
    sum += x[static_cast<size_t>(pick(eng))] + h * nd(eng);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_std_observation_plus_normal)
    ->ArgNames({"method", "n"})
    ->ArgsProduct({{kEmpk}, {100, 10000}});

void BM_setup(benchmark::State &state) {
  MORV_DISTR *d = make_distr(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    MORV_GEN *gen = morv_init(make_par(d, static_cast<int>(state.range(0))));
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
}
BENCHMARK(BM_setup)
    ->ArgNames({"method", "n"})
    ->ArgsProduct({{kEmpl, kHist, kEmpk}, {100, 10000}})
    ->Unit(benchmark::kMicrosecond);

void BM_std_piecewise_constant_setup(benchmark::State &state) {
  const int n = static_cast<int>(state.range(1));
  const Histogram h = histogram(n);
  const std::vector<double> x = sample(n);
  const std::vector<double> w(x.size() - 1, 1.);
  for (auto _ : state) {
    if (state.range(0) == kEmpl) {
      std::piecewise_constant_distribution<double> pc(x.begin(), x.end(), w.begin());
      benchmark::DoNotOptimize(pc);
    } else {
      std::piecewise_constant_distribution<double> pc(h.bins.begin(), h.bins.end(),
                                                      h.weights.begin());
      benchmark::DoNotOptimize(pc);
    }
  }
}
BENCHMARK(BM_std_piecewise_constant_setup)
    ->ArgNames({"method", "n"})
    ->ArgsProduct({{kEmpl, kHist}, {100, 10000}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
