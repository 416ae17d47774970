// Hazard-rate methods: nanoseconds per variate of HRB and HRD on the
// exponential distribution (constant hazard rate) against
// std::exponential_distribution, and of HRI on the Weibull distribution of
// shape 2 (HR(x) = 2x) against std::weibull_distribution, all on the same
// std::mt19937_64 wrapped as the uniform generator (and on the library's
// default stream generator); single calls and bulk calls; set-up time in
// microseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include <morvel.h>

namespace {

double mt_sample(void *state) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

double hr_expo(double, const MORV_DISTR *) { return 1.; }
double hr_weib2(double x, const MORV_DISTR *) { return 2. * x; }

const double kWeib2Median = std::sqrt(std::log(2.));

enum Case { kHrbExpo = 0, kHrdExpo = 1, kHriWeibDefault = 2, kHriWeibMedian = 3 };

MORV_DISTR *make_distr(int c) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_hr(d, c <= kHrdExpo ? hr_expo : hr_weib2);
  morv_distr_cont_set_domain(d, 0., INFINITY);
  return d;
}

MORV_PAR *make_par(int c, const MORV_DISTR *d) {
  switch (c) {
  case kHrbExpo: return morv_hrb_new(d);
  case kHrdExpo: return morv_hrd_new(d);
  case kHriWeibDefault: return morv_hri_new(d);
  default: {
    MORV_PAR *par = morv_hri_new(d);
    morv_hri_set_p0(par, kWeib2Median);
    return par;
  }
  }
}

// range(0): case, range(1): 1 for std::mt19937_64, 0 for the default stream
// generator, range(2): 1 for bulk calls of 1000 variates
void BM_sample(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  MORV_URNG *urng = state.range(1) ? morv_urng_new(mt_sample, &eng) : nullptr;
  MORV_DISTR *d = make_distr(static_cast<int>(state.range(0)));
  MORV_PAR *par = make_par(static_cast<int>(state.range(0)), d);
  if (urng) morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  double sum = 0;
  if (state.range(2)) {
    std::vector<double> x(1000);
    for (auto _ : state) {
      morv_sample_cont_array(gen, x.data(), x.size());
      sum += x[999];
    }
    state.SetItemsProcessed(state.iterations() * 1000);
  } else {
    for (auto _ : state)
      sum += morv_sample_cont(gen);
    state.SetItemsProcessed(state.iterations());
  }
  benchmark::DoNotOptimize(sum);
  morv_free(gen);
  morv_distr_free(d);
  if (urng) morv_urng_free(urng);
}
BENCHMARK(BM_sample)
    ->ArgNames({"case", "mt", "bulk"})
    ->ArgsProduct({{kHrbExpo, kHrdExpo, kHriWeibDefault, kHriWeibMedian}, {0, 1}, {0, 1}});

void BM_std_exponential(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  std::exponential_distribution<double> ed(1.);
  double sum = 0;
  for (auto _ : state)
    sum += ed(eng);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_std_exponential);

void BM_std_weibull(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  std::weibull_distribution<double> wd(2., 1.);
  double sum = 0;
  for (auto _ : state)
    sum += wd(eng);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_std_weibull);

// uniforms per variate, counted (a property of the method, not a time)
void BM_uniforms_per_variate(benchmark::State &state) {
  MORV_DISTR *d = make_distr(static_cast<int>(state.range(0)));
  MORV_GEN *gen = morv_init(make_par(static_cast<int>(state.range(0)), d));
  long n = 0;
  for (auto _ : state)
    n = morv_test_count_urn(gen, 100000, 0, nullptr);
  state.counters["uniforms_per_variate"] = static_cast<double>(n) / 100000.;
  morv_free(gen);
  morv_distr_free(d);
}
BENCHMARK(BM_uniforms_per_variate)
    ->ArgNames({"case"})
    ->DenseRange(kHrbExpo, kHriWeibMedian)
    ->Iterations(1);

void BM_setup(benchmark::State &state) {
  MORV_DISTR *d = make_distr(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    MORV_GEN *gen = morv_init(make_par(static_cast<int>(state.range(0)), d));
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
}
BENCHMARK(BM_setup)
    ->ArgNames({"case"})
    ->DenseRange(kHrbExpo, kHriWeibMedian)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
