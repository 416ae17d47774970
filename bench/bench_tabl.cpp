// TABL: nanoseconds per variate with the default settings on the normal,
// gamma(3) and beta(2,5) densities given as C functions, against TDR with
// immediate acceptance on the same densities and std::normal_distribution,
// all on the same std::mt19937_64 wrapped as the uniform generator (and on
// the library's default stream generator); set-up time in microseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include <morvel.h>

namespace {

double normal_pdf(double x, const MORV_DISTR *) { return std::exp(-0.5 * x * x); }
double normal_dpdf(double x, const MORV_DISTR *) { return -x * std::exp(-0.5 * x * x); }
double gamma3_pdf(double x, const MORV_DISTR *) { return x <= 0 ? 0. : x * x * std::exp(-x); }
double gamma3_dpdf(double x, const MORV_DISTR *) {
  return x <= 0 ? 0. : (2. * x - x * x) * std::exp(-x);
}
double beta25_pdf(double x, const MORV_DISTR *) {
  return (x <= 0 || x >= 1) ? 0. : x * std::pow(1. - x, 4);
}
double beta25_dpdf(double x, const MORV_DISTR *) {
  return (x <= 0 || x >= 1) ? 0. : std::pow(1. - x, 4) - 4. * x * std::pow(1. - x, 3);
}

struct Law {
  MORV_CONT_FN *pdf, *dpdf;
  double left, right, mode, area;
};
const Law kLaws[] = {{normal_pdf, normal_dpdf, -INFINITY, INFINITY, 0., 2.5066282746310002},
                     {gamma3_pdf, gamma3_dpdf, 0., INFINITY, 2., 2.},
                     {beta25_pdf, beta25_dpdf, 0., 1., 0.2, 1. / 30.}};

MORV_DISTR *make_distr(const Law &l) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, l.pdf);
  morv_distr_cont_set_dpdf(d, l.dpdf);
  if (std::isfinite(l.left) || std::isfinite(l.right))
    morv_distr_cont_set_domain(d, l.left, l.right);
  morv_distr_cont_set_mode(d, l.mode);
  morv_distr_cont_set_pdfarea(d, l.area);
  return d;
}

double mt_sample(void *state) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

enum Method { kTabl = 0, kTdrIa = 1 };

MORV_PAR *make_par(const MORV_DISTR *d, int method) {
  if (method == kTabl) return morv_tabl_new(d);
  MORV_PAR *par = morv_tdr_new(d);
  morv_tdr_set_variant_ia(par);
  return par;
}

// range(0): law, range(1): method, range(2): 1 for std::mt19937_64, 0 for the
// default stream generator
void BM_sample(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  MORV_URNG *urng = state.range(2) ? morv_urng_new(mt_sample, &eng) : nullptr;
  MORV_DISTR *d = make_distr(kLaws[state.range(0)]);
  MORV_PAR *par = make_par(d, static_cast<int>(state.range(1)));
  if (urng) morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  // the hat's refinement at rejected points is part of the set-up
  for (int i = 0; i < 100000; ++i)
    morv_sample_cont(gen);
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
    ->ArgNames({"law", "method", "mt"})
    ->ArgsProduct({{0, 1, 2}, {kTabl, kTdrIa}, {0, 1}});

void BM_std_normal(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  std::normal_distribution<double> nd;
  double sum = 0;
  for (auto _ : state)
    sum += nd(eng);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_std_normal);

void BM_setup(benchmark::State &state) {
  MORV_DISTR *d = make_distr(kLaws[state.range(0)]);
  for (auto _ : state) {
    MORV_GEN *gen = morv_init(make_par(d, static_cast<int>(state.range(1))));
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
}
BENCHMARK(BM_setup)
    ->ArgNames({"law", "method"})
    ->ArgsProduct({{0, 1, 2}, {kTabl, kTdrIa}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
