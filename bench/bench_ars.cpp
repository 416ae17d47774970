// ARS: nanoseconds per variate on the normal, gamma(3) and beta(2,5)
// densities given as C functions (logPDF and its derivative), against TDR's
// GW variant with c = 0 on the same densities (PDF and its derivative) and
// std::normal_distribution, all on the same std::mt19937_64 wrapped as the
// uniform generator (and on the library's default stream generator); set-up
// time in microseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include <morvel.h>

namespace {

double normal_pdf(double x, const MORV_DISTR *) { return std::exp(-0.5 * x * x); }
double normal_dpdf(double x, const MORV_DISTR *) { return -x * std::exp(-0.5 * x * x); }
double normal_logpdf(double x, const MORV_DISTR *) { return -0.5 * x * x; }
double normal_dlogpdf(double x, const MORV_DISTR *) { return -x; }

double gamma3_pdf(double x, const MORV_DISTR *) { return x <= 0 ? 0. : x * x * std::exp(-x); }
double gamma3_dpdf(double x, const MORV_DISTR *) {
  return x <= 0 ? 0. : (2. * x - x * x) * std::exp(-x);
}
double gamma3_logpdf(double x, const MORV_DISTR *) {
  return x <= 0 ? -INFINITY : 2. * std::log(x) - x;
}
double gamma3_dlogpdf(double x, const MORV_DISTR *) { return x <= 0 ? INFINITY : 2. / x - 1.; }

double beta25_pdf(double x, const MORV_DISTR *) {
  return (x <= 0 || x >= 1) ? 0. : x * std::pow(1. - x, 4);
}
double beta25_dpdf(double x, const MORV_DISTR *) {
  return (x <= 0 || x >= 1) ? 0. : std::pow(1. - x, 4) - 4. * x * std::pow(1. - x, 3);
}
double beta25_logpdf(double x, const MORV_DISTR *) {
  return (x <= 0 || x >= 1) ? -INFINITY : std::log(x) + 4. * std::log1p(-x);
}
double beta25_dlogpdf(double x, const MORV_DISTR *) {
  return (x <= 0 || x >= 1) ? INFINITY : 1. / x - 4. / (1. - x);
}

struct Law {
  MORV_CONT_FN *pdf, *dpdf, *logpdf, *dlogpdf;
  double left, right, mode;
};
const Law kLaws[] = {
    {normal_pdf, normal_dpdf, normal_logpdf, normal_dlogpdf, -INFINITY, INFINITY, 0.},
    {gamma3_pdf, gamma3_dpdf, gamma3_logpdf, gamma3_dlogpdf, 0., INFINITY, 2.},
    {beta25_pdf, beta25_dpdf, beta25_logpdf, beta25_dlogpdf, 0., 1., 0.2}};

enum Method { kArs = 0, kTdrGw = 1 };

// ARS: the logPDF and its derivative; TDR: the PDF and its derivative and the mode
MORV_DISTR *make_distr(const Law &l, int method) {
  MORV_DISTR *d = morv_distr_cont_new();
  if (method == kArs) {
    morv_distr_cont_set_logpdf(d, l.logpdf);
    morv_distr_cont_set_dlogpdf(d, l.dlogpdf);
  } else {
    morv_distr_cont_set_pdf(d, l.pdf);
    morv_distr_cont_set_dpdf(d, l.dpdf);
    morv_distr_cont_set_mode(d, l.mode);
  }
  if (std::isfinite(l.left) || std::isfinite(l.right))
    morv_distr_cont_set_domain(d, l.left, l.right);
  return d;
}

double mt_sample(void *state) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

MORV_PAR *make_par(const MORV_DISTR *d, int method) {
  if (method == kArs) return morv_ars_new(d);
  MORV_PAR *par = morv_tdr_new(d);
  morv_tdr_set_variant_gw(par);
  morv_tdr_set_c(par, 0.);
  return par;
}

// range(0): law, range(1): method, range(2): 1 for std::mt19937_64, 0 for the
// default stream generator
void BM_sample(benchmark::State &state) {
  std::mt19937_64 eng(12345);
  MORV_URNG *urng = state.range(2) ? morv_urng_new(mt_sample, &eng) : nullptr;
  const int method = static_cast<int>(state.range(1));
  MORV_DISTR *d = make_distr(kLaws[state.range(0)], method);
  MORV_PAR *par = make_par(d, method);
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
    ->ArgsProduct({{0, 1, 2}, {kArs, kTdrGw}, {0, 1}});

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
  const int method = static_cast<int>(state.range(1));
  MORV_DISTR *d = make_distr(kLaws[state.range(0)], method);
  for (auto _ : state) {
    MORV_GEN *gen = morv_init(make_par(d, method));
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
}
BENCHMARK(BM_setup)
    ->ArgNames({"law", "method"})
    ->ArgsProduct({{0, 1, 2}, {kArs, kTdrGw}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
