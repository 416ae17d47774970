// UTDR and ITDR: nanoseconds per variate of UTDR on the normal, gamma(3) and
// beta(2,5) densities given as C functions against TDR (default settings) on
// the same densities and std::normal_distribution; of ITDR on gamma(0.5) and
// gamma(0.2) against std::gamma_distribution and Boost.Random's gamma (when
// found); all on the same 64-bit Mersenne Twister, wrapped as a uniform
// generator for the library's methods (or the library's default stream
// generator). Set-up of UTDR and ITDR and the reinitialisation of UTDR after a
// change of parameters, in microseconds, against TDR's default set-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <morvel.h>

#ifdef MORVEL_HAVE_BOOST
#include <boost/random/gamma_distribution.hpp>
#endif

namespace {

enum Engine { kStream = 0, kStdMt = 1 };
enum Law { kNormal = 0, kGamma3 = 1, kBeta25 = 2, kGamma05 = 3, kGamma02 = 4 };
enum Method { kUtdr = 0, kTdr = 1, kItdr = 2 };

double normal_pdf(double x, const MORV_DISTR *) { return std::exp(-0.5 * x * x); }
// with mean and standard deviation as parameters, for the reinitialisation
double normal_par_pdf(double x, const MORV_DISTR *d) {
  const double *p = nullptr;
  morv_distr_cont_get_pdfparams(d, &p);
  const double z = (x - p[0]) / p[1];
  return std::exp(-0.5 * z * z);
}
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
// gamma(0.5) and gamma(0.2), unnormalised
double gamma05_pdf(double x, const MORV_DISTR *) {
  return x < 0 ? 0. : std::exp(-x) / std::sqrt(x);
}
double gamma05_dpdf(double x, const MORV_DISTR *) {
  return x < 0 ? 0. : -std::exp(-x) / std::sqrt(x) * (0.5 / x + 1.);
}
double gamma02_pdf(double x, const MORV_DISTR *) {
  return x < 0 ? 0. : std::pow(x, -0.8) * std::exp(-x);
}
double gamma02_dpdf(double x, const MORV_DISTR *) {
  return x < 0 ? 0. : -std::pow(x, -0.8) * std::exp(-x) * (0.8 / x + 1.);
}

MORV_DISTR *make_law(int law) {
  struct Def {
    MORV_CONT_FN *pdf, *dpdf;
    double left, right, mode, area;
  };
  const Def defs[] = {
      {normal_pdf, normal_dpdf, -INFINITY, INFINITY, 0., std::sqrt(2. * M_PI)},
      {gamma3_pdf, gamma3_dpdf, 0., INFINITY, 2., 2.},
      {beta25_pdf, beta25_dpdf, 0., 1., 0.2, 1. / 30.},
      {gamma05_pdf, gamma05_dpdf, 0., INFINITY, 0., std::sqrt(M_PI)},
      {gamma02_pdf, gamma02_dpdf, 0., INFINITY, 0., 4.5908437119988030532},
  };
  const Def &def = defs[law];
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, def.pdf);
  morv_distr_cont_set_dpdf(d, def.dpdf);
  if (law != kNormal) morv_distr_cont_set_domain(d, def.left, def.right);
  morv_distr_cont_set_mode(d, def.mode);
  morv_distr_cont_set_pdfarea(d, def.area);
  return d;
}

MORV_PAR *make_par(int method, const MORV_DISTR *d) {
  switch (method) {
  case kUtdr: return morv_utdr_new(d);
  case kItdr: return morv_itdr_new(d);
  default: return morv_tdr_new(d);
  }
}

// the engine as a uniform generator: 53 random bits, centred in their cell
double mt_sample(void *state) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

double uniforms_per_variate(MORV_GEN *gen) {
  constexpr int n = 1000000;
  return static_cast<double>(morv_test_count_urn(gen, n, 0, nullptr)) / n;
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
  for (int i = 0; i < 100000; ++i) // past TDR's refinement of its hat
    morv_sample_cont(gen);
  double sum = 0;
  for (auto _ : state)
    sum += morv_sample_cont(gen);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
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
  for (int engine : {kStdMt, kStream}) {
    for (int law : {kNormal, kGamma3, kBeta25})
      for (int m : {kUtdr, kTdr})
        b->Args({m, law, engine});
    for (int law : {kGamma05, kGamma02})
      b->Args({kItdr, law, engine});
  }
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

// arg: the shape times 10
void BM_std_gamma(benchmark::State &state) {
  draw_peer(state, std::gamma_distribution<double>(static_cast<double>(state.range(0)) / 10.));
}
BENCHMARK(BM_std_gamma)->Apply(with_min)->ArgName("shape10")->Arg(5)->Arg(2)->Arg(30);

#ifdef MORVEL_HAVE_BOOST
void BM_boost_gamma(benchmark::State &state) {
  draw_peer(state,
            boost::random::gamma_distribution<double>(static_cast<double>(state.range(0)) / 10.));
}
BENCHMARK(BM_boost_gamma)->Apply(with_min)->ArgName("shape10")->Arg(5)->Arg(2);
#endif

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
    ->Args({kTdr, kNormal})
    ->Args({kUtdr, kNormal})
    ->Args({kTdr, kGamma3})
    ->Args({kUtdr, kGamma3})
    ->Args({kItdr, kGamma05})
    ->Args({kItdr, kGamma02})
    ->Unit(benchmark::kMicrosecond);

// UTDR's reinitialisation after a change of parameters (mode and area given
// again), in microseconds
void BM_reinit_utdr(benchmark::State &state) {
  double params[] = {0., 1.};
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, normal_par_pdf);
  morv_distr_cont_set_pdfparams(d, params, 2);
  morv_distr_cont_set_mode(d, 0.);
  morv_distr_cont_set_pdfarea(d, std::sqrt(2. * M_PI));
  MORV_PAR *par = morv_utdr_new(d);
  morv_set_use_distr_privatecopy(par, 0);
  MORV_GEN *gen = morv_init(par);
  const double s2pi = std::sqrt(2. * M_PI);
  int i = 0;
  for (auto _ : state) {
    params[0] = i & 7;
    params[1] = 1. + (i & 3);
    ++i;
    morv_distr_cont_set_pdfparams(d, params, 2);
    morv_distr_cont_set_mode(d, params[0]);
    morv_distr_cont_set_pdfarea(d, params[1] * s2pi);
    benchmark::DoNotOptimize(morv_reinit(gen));
  }
  morv_free(gen);
  morv_distr_free(d);
}
BENCHMARK(BM_reinit_utdr)->Apply(with_min)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
