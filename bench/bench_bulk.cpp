// Bulk sampling: nanoseconds per variate of the array calls against a loop of
// single calls, for UNIF, TDR (IA and PS on the normal, gamma(2) and
// beta(2,3)), DGT and DAU (10 to 10^7 entries); peers on the same
// std::mt19937_64: Boost's ziggurat normal, std::normal_distribution,
// std::discrete_distribution and Boost's alias table; set-up of the discrete
// methods at 10^7 entries against std::discrete_distribution's.
//
// The engine is wrapped as a uniform generator with 53 random bits centred in
// their cell; the bulk calls get it with an array routine (the same numbers,
// written in a loop), the single calls through its sampling routine. Engine 0
// is the library's default stream generator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <morvel.h>

#ifdef MORVEL_HAVE_BOOST
#include <boost/random/discrete_distribution.hpp>
#include <boost/random/normal_distribution.hpp>
#endif

namespace {

enum Engine { kStream = 0, kStdMt = 1 };
enum Call { kSingle = 0, kBulk = 1 };

constexpr size_t kBatch = 1000; // variates per timed iteration

inline double mt_uniform(std::mt19937_64 &eng) {
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}
double mt_sample(void *state) { return mt_uniform(*static_cast<std::mt19937_64 *>(state)); }
int mt_sample_array(void *state, double *x, int n) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  for (int i = 0; i < n; ++i)
    x[i] = mt_uniform(eng);
  return n;
}

// runs body(urng) with the chosen engine (null: the default stream generator)
template <typename Body> void with_engine(int64_t engine, Body body) {
  std::mt19937_64 eng(12345);
  MORV_URNG *urng = nullptr;
  if (engine == kStdMt) {
    urng = morv_urng_new(mt_sample, &eng);
    morv_urng_set_sample_array(urng, mt_sample_array);
  }
  body(urng);
  if (urng) morv_urng_free(urng);
}

void with_min(benchmark::internal::Benchmark *b) {
  b->ComputeStatistics(
      "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
}

// kBatch variates per iteration, by single calls or one bulk call
void time_cont(benchmark::State &state, MORV_GEN *gen, int64_t call) {
  std::vector<double> x(kBatch);
  for (auto _ : state) {
    if (call == kBulk)
      morv_sample_cont_array(gen, x.data(), kBatch);
    else
      for (double &v : x)
        v = morv_sample_cont(gen);
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void time_discr(benchmark::State &state, MORV_GEN *gen, int64_t call) {
  std::vector<int> k(kBatch);
  for (auto _ : state) {
    if (call == kBulk)
      morv_sample_discr_array(gen, k.data(), kBatch);
    else
      for (int &v : k)
        v = morv_sample_discr(gen);
    benchmark::DoNotOptimize(k.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

/* ---- UNIF and TDR --------------------------------------------------------- */

enum Distribution { kNormal = 0, kGamma2 = 1, kBeta23 = 2 };
enum Variant { PS = 1, IA = 2 };

MORV_DISTR *distribution(int64_t which) {
  static const double gamma_a = 2., beta_ab[] = {2., 3.};
  switch (which) {
  case kGamma2: return morv_distr_gamma(&gamma_a, 1);
  case kBeta23: return morv_distr_beta(beta_ab, 2);
  default: return morv_distr_normal(nullptr, 0);
  }
}

void BM_unif(benchmark::State &state) {
  with_engine(state.range(1), [&state](MORV_URNG *urng) {
    MORV_PAR *par = morv_unif_new(nullptr);
    if (urng) morv_set_urng(par, urng);
    MORV_GEN *gen = morv_init(par);
    time_cont(state, gen, state.range(0));
    morv_free(gen);
  });
}
BENCHMARK(BM_unif)->Apply(with_min)->ArgNames({"call", "engine"})->ArgsProduct({{0, 1}, {1, 0}});

void BM_tdr(benchmark::State &state) {
  with_engine(state.range(3), [&state](MORV_URNG *urng) {
    MORV_DISTR *d = distribution(state.range(1));
    MORV_PAR *par = morv_tdr_new(d);
    if (state.range(0) == PS)
      morv_tdr_set_variant_ps(par);
    else
      morv_tdr_set_variant_ia(par);
    if (urng) morv_set_urng(par, urng);
    MORV_GEN *gen = morv_init(par);
    time_cont(state, gen, state.range(2));
    morv_free(gen);
    morv_distr_free(d);
  });
}
BENCHMARK(BM_tdr)
    ->Apply(with_min)
    ->ArgNames({"variant", "distr", "call", "engine"})
    ->ArgsProduct({{IA, PS}, {kNormal, kGamma2, kBeta23}, {0, 1}, {1, 0}});

// TDR set-up without DARS, with the default and with a large maximum number
// of intervals: the guide table is sized by the intervals made, so the
// maximum costs nothing (microseconds)
void BM_tdr_setup_max_intervals(benchmark::State &state) {
  MORV_DISTR *d = distribution(kNormal);
  for (auto _ : state) {
    MORV_PAR *par = morv_tdr_new(d);
    morv_tdr_set_usedars(par, 0);
    if (state.range(0) > 0) morv_tdr_set_max_intervals(par, static_cast<int>(state.range(0)));
    MORV_GEN *gen = morv_init(par);
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
}
BENCHMARK(BM_tdr_setup_max_intervals)
    ->Apply(with_min)
    ->ArgName("max_intervals")
    ->Arg(0)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

template <typename Dist> void draw_peer(benchmark::State &state, Dist dist) {
  std::mt19937_64 eng(12345);
  std::vector<double> x(kBatch);
  for (auto _ : state) {
    for (double &v : x)
      v = dist(eng);
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_std_normal(benchmark::State &state) {
  draw_peer(state, std::normal_distribution<double>());
}
BENCHMARK(BM_std_normal)->Apply(with_min);

void BM_std_gamma2(benchmark::State &state) {
  draw_peer(state, std::gamma_distribution<double>(2.));
}
BENCHMARK(BM_std_gamma2)->Apply(with_min);

#ifdef MORVEL_HAVE_BOOST
void BM_boost_normal(benchmark::State &state) {
  draw_peer(state, boost::random::normal_distribution<double>());
}
BENCHMARK(BM_boost_normal)->Apply(with_min);
#endif

/* ---- DGT and DAU ---------------------------------------------------------- */

enum Method { kDgt = 0, kDau = 1 };

// weights: uniform random numbers in (0, 1)
std::vector<double> weights(int64_t n) {
  std::mt19937_64 eng(777);
  std::vector<double> w(static_cast<size_t>(n));
  for (double &x : w)
    x = mt_uniform(eng);
  return w;
}

MORV_PAR *table_par(int64_t method, const MORV_DISTR *d) {
  return method == kDau ? morv_dau_new(d) : morv_dgt_new(d);
}

void BM_table(benchmark::State &state) {
  with_engine(state.range(3), [&state](MORV_URNG *urng) {
    const auto w = weights(state.range(1));
    MORV_DISTR *d = morv_distr_discr_new();
    morv_distr_discr_set_pv(d, w.data(), static_cast<int>(w.size()));
    MORV_PAR *par = table_par(state.range(0), d);
    if (urng) morv_set_urng(par, urng);
    MORV_GEN *gen = morv_init(par);
    time_discr(state, gen, state.range(2));
    morv_free(gen);
    morv_distr_free(d);
  });
}
BENCHMARK(BM_table)
    ->Apply(with_min)
    ->ArgNames({"method", "length", "call", "engine"})
    ->ArgsProduct({{kDgt, kDau}, {10, 1000, 1000000, 10000000}, {0, 1}, {1, 0}});

template <typename Dist> void draw_discrete_peer(benchmark::State &state) {
  const auto w = weights(state.range(0));
  Dist dist(w.begin(), w.end());
  std::mt19937_64 eng(12345);
  std::vector<int> k(kBatch);
  for (auto _ : state) {
    for (int &v : k)
      v = dist(eng);
    benchmark::DoNotOptimize(k.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void length_args(benchmark::internal::Benchmark *b) {
  with_min(b);
  b->ArgName("length");
  for (int64_t n : {10, 1000, 1000000, 10000000})
    b->Arg(n);
}

void BM_std_discrete(benchmark::State &state) {
  draw_discrete_peer<std::discrete_distribution<int>>(state);
}
BENCHMARK(BM_std_discrete)->Apply(length_args);

#ifdef MORVEL_HAVE_BOOST
void BM_boost_alias(benchmark::State &state) {
  draw_discrete_peer<boost::random::discrete_distribution<int, double>>(state);
}
BENCHMARK(BM_boost_alias)->Apply(length_args);
#endif

// set-up at 10^7 entries: the generator from an existing distribution object
void BM_table_setup(benchmark::State &state) {
  const auto w = weights(state.range(1));
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pv(d, w.data(), static_cast<int>(w.size()));
  for (auto _ : state) {
    MORV_GEN *gen = morv_init(table_par(state.range(0), d));
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
}
BENCHMARK(BM_table_setup)
    ->Apply(with_min)
    ->ArgNames({"method", "length"})
    ->ArgsProduct({{kDgt, kDau}, {10000000}})
    ->Unit(benchmark::kMillisecond);

void BM_std_discrete_setup(benchmark::State &state) {
  const auto w = weights(state.range(0));
  for (auto _ : state) {
    std::discrete_distribution<int> dist(w.begin(), w.end());
    benchmark::DoNotOptimize(&dist);
  }
}
BENCHMARK(BM_std_discrete_setup)->Apply(with_min)->Arg(10000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
