// Ratio-of-uniforms methods: nanoseconds per variate of AROU, SROU, SSR and
// NROU against TDR (PS and IA) on the same densities given as C functions, and
// against the standard library's normal and gamma distributions, all on the
// same 64-bit Mersenne Twister wrapped as a uniform generator (or the
// library's default stream generator); uniforms per variate as a counter; the
// set-up of each method and the reinitialisation of SROU, SSR and NROU after a
// change of parameters, against TDR's set-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <morvel.h>

namespace {

enum Engine { kStream = 0, kStdMt = 1 };
enum Law { kNormal = 0, kGamma3 = 1, kBeta25 = 2 };
enum Method { kArou = 0, kTdrPs = 1, kTdrIa = 2, kSrou = 3, kSsr = 4, kNrou = 5 };

// the CDF at the mode of each law
const double kFmode[] = {0.5, 0.32332358381693654, 0.34464};

double normal_pdf(double x, const MORV_DISTR *) { return std::exp(-0.5 * x * x); }
double normal_dpdf(double x, const MORV_DISTR *) { return -x * std::exp(-0.5 * x * x); }
double gamma3_pdf(double x, const MORV_DISTR *) { return x <= 0 ? 0. : x * x * std::exp(-x); }
double gamma3_dpdf(double x, const MORV_DISTR *) {
  return x <= 0 ? 0. : (2. * x - x * x) * std::exp(-x);
}
double beta25_pdf(double x, const MORV_DISTR *) {
  if (x <= 0 || x >= 1) return 0.;
  const double y = 1. - x, y2 = y * y;
  return x * y2 * y2;
}
double beta25_dpdf(double x, const MORV_DISTR *) {
  if (x <= 0 || x >= 1) return 0.;
  const double y = 1. - x;
  return y * y * y * (y - 4. * x);
}

MORV_DISTR *make_law(int law) {
  MORV_DISTR *d = morv_distr_cont_new();
  switch (law) {
  case kNormal:
    morv_distr_cont_set_pdf(d, normal_pdf);
    morv_distr_cont_set_dpdf(d, normal_dpdf);
    morv_distr_cont_set_mode(d, 0.);
    morv_distr_cont_set_pdfarea(d, std::sqrt(2. * M_PI));
    break;
  case kGamma3:
    morv_distr_cont_set_pdf(d, gamma3_pdf);
    morv_distr_cont_set_dpdf(d, gamma3_dpdf);
    morv_distr_cont_set_domain(d, 0., INFINITY);
    morv_distr_cont_set_mode(d, 2.);
    morv_distr_cont_set_pdfarea(d, 2.);
    break;
  default:
    morv_distr_cont_set_pdf(d, beta25_pdf);
    morv_distr_cont_set_dpdf(d, beta25_dpdf);
    morv_distr_cont_set_domain(d, 0., 1.);
    morv_distr_cont_set_mode(d, 0.2);
    morv_distr_cont_set_pdfarea(d, 1. / 30.);
  }
  return d;
}

// SROU and SSR with the CDF at the mode and the squeeze; NROU with r = 1
MORV_PAR *make_par(int method, const MORV_DISTR *d, int law = kNormal) {
  MORV_PAR *par = nullptr;
  switch (method) {
  case kArou: par = morv_arou_new(d); break;
  case kSrou:
    par = morv_srou_new(d);
    morv_srou_set_cdfatmode(par, kFmode[law]);
    morv_srou_set_usesqueeze(par, 1);
    break;
  case kSsr:
    par = morv_ssr_new(d);
    morv_ssr_set_cdfatmode(par, kFmode[law]);
    morv_ssr_set_usesqueeze(par, 1);
    break;
  case kNrou: par = morv_nrou_new(d); break;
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

// uniforms per variate, by the counting tools over 10^6 variates
double uniforms_per_variate(MORV_GEN *gen) {
  constexpr int n = 1000000;
  return static_cast<double>(morv_test_count_urn(gen, n, 0, nullptr)) / n;
}

void time_draws(benchmark::State &state, MORV_GEN *gen) {
  double sum = 0;
  for (auto _ : state)
    sum += morv_sample_cont(gen);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

// args: method, law, engine
void BM_sample(benchmark::State &state) {
  const int method = static_cast<int>(state.range(0)), law = static_cast<int>(state.range(1));
  std::mt19937_64 eng(12345);
  MORV_URNG *urng = state.range(2) == kStdMt ? morv_urng_new(mt_sample, &eng) : nullptr;
  MORV_DISTR *d = make_law(law);
  MORV_PAR *par = make_par(method, d, law);
  if (urng) morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  for (int i = 0; i < 100000; ++i) // past the refinement of the envelope
    morv_sample_cont(gen);
  time_draws(state, gen);
  state.counters["urn_per_variate"] = uniforms_per_variate(gen);
  morv_free(gen);
  morv_distr_free(d);
  if (urng) morv_urng_free(urng);
}

// the machine is shared: besides the median of the repetitions, their minimum
void with_min(benchmark::internal::Benchmark *b) {
  b->ComputeStatistics(
      "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
}

void sample_args(benchmark::internal::Benchmark *b) {
  with_min(b);
  b->ArgNames({"method", "law", "engine"});
  for (int engine : {kStdMt, kStream})
    for (int law : {kNormal, kGamma3, kBeta25})
      for (int m : {kArou, kTdrPs, kTdrIa, kSrou, kSsr, kNrou})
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

// set-up of a generator, in microseconds (args: method, law)
void BM_init(benchmark::State &state) {
  const int method = static_cast<int>(state.range(0)), law = static_cast<int>(state.range(1));
  MORV_DISTR *d = make_law(law);
  for (auto _ : state) {
    MORV_GEN *gen = morv_init(make_par(method, d));
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
}
BENCHMARK(BM_init)
    ->Apply(with_min)
    ->ArgNames({"method", "law"})
    ->Args({kArou, kNormal})
    ->Args({kTdrPs, kNormal})
    ->Args({kSrou, kNormal})
    ->Args({kSsr, kNormal})
    ->Args({kNrou, kNormal})
    ->Unit(benchmark::kMicrosecond);

// reinitialisation after a change of parameters (the distribution's mode and
// area given again), in microseconds (args: method)
void BM_reinit(benchmark::State &state) {
  const int method = static_cast<int>(state.range(0));
  MORV_DISTR *d = make_law(kNormal);
  MORV_PAR *par = make_par(method, d);
  morv_set_use_distr_privatecopy(par, 0);
  MORV_GEN *gen = morv_init(par);
  const double params[] = {0., 1.};
  const double area = std::sqrt(2. * M_PI);
  for (auto _ : state) {
    morv_distr_cont_set_pdfparams(d, params, 2);
    morv_distr_cont_set_mode(d, 0.);
    morv_distr_cont_set_pdfarea(d, area);
    benchmark::DoNotOptimize(morv_reinit(gen));
  }
  morv_free(gen);
  morv_distr_free(d);
}
BENCHMARK(BM_reinit)->Apply(with_min)->ArgName("method")->Arg(kSrou)->Arg(kSsr)->Arg(kNrou)->Unit(
    benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
