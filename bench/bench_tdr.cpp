// TDR: nanoseconds per normal variate for each variant, against the standard
// library's normal distribution (and Boost's ziggurat, when available) on the
// same 64-bit Mersenne Twister; set-up time; rejection constant and number of
// intervals as counters.
//
// Every contestant runs on each of two implementations of the same engine:
// std::mt19937_64 as the standard library ships it, and a branch-free copy
// that gives the identical sequence (checked at start-up). The standard
// library's refill chooses the twist constant with a branch on a random bit,
// which is mispredicted half of the time; that costs more than the rest of the
// engine, so on the shipped engine most of every figure is the engine itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <morvel.h>

#include "methods/tdr_int.h"

#ifdef MORVEL_HAVE_BOOST
#include <boost/random/normal_distribution.hpp>
#endif

namespace {

// 64-bit Mersenne Twister (the std::mt19937_64 parameters) with a refill
// that selects the twist constant by a mask instead of a branch
class Mt64Branchfree {
public:
  using result_type = std::uint64_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return ~result_type(0); }

  explicit Mt64Branchfree(result_type seed) {
    x_[0] = seed;
    for (int i = 1; i < kN; ++i)
      x_[i] = 6364136223846793005ULL * (x_[i - 1] ^ (x_[i - 1] >> 62)) + i;
    p_ = kN;
  }

  result_type operator()() {
    if (p_ >= kN) refill();
    result_type z = x_[p_++];
    z ^= (z >> 29) & 0x5555555555555555ULL;
    z ^= (z << 17) & 0x71d67fffeda60000ULL;
    z ^= (z << 37) & 0xfff7eee000000000ULL;
    return z ^ (z >> 43);
  }

private:
  static constexpr int kN = 312, kM = 156;

  static result_type twist(result_type a, result_type b, result_type c) {
    const result_type y = (a & 0xffffffff80000000ULL) | (b & 0x7fffffffULL);
    return c ^ (y >> 1) ^ (-(y & 1) & 0xb5026f5aa96619e9ULL);
  }

  [[gnu::noinline]] void refill() {
    int k = 0;
    for (; k < kN - kM; ++k)
      x_[k] = twist(x_[k], x_[k + 1], x_[k + kM]);
    for (; k < kN - 1; ++k)
      x_[k] = twist(x_[k], x_[k + 1], x_[k + kM - kN]);
    x_[kN - 1] = twist(x_[kN - 1], x_[0], x_[kM - 1]);
    p_ = 0;
  }

  result_type x_[kN];
  int p_;
};

// the two implementations must give the same numbers, or the comparison is void
[[maybe_unused]] const bool engines_agree = [] {
  std::mt19937_64 a(12345);
  Mt64Branchfree b(12345);
  for (int i = 0; i < 10000; ++i)
    if (a() != b()) {
      std::fprintf(stderr, "Mt64Branchfree differs from std::mt19937_64 at draw %d\n", i);
      std::abort();
    }
  return true;
}();

enum Engine { kStream = 0, kStdMt = 1, kBranchfreeMt = 2 };

double normal_pdf(double x, const MORV_DISTR *) { return std::exp(-0.5 * x * x); }
double normal_dpdf(double x, const MORV_DISTR *) { return -x * std::exp(-0.5 * x * x); }

// the engine as a uniform generator: 53 random bits, centred in their cell, so
// that the result lies in (0, 1)
template <typename Eng> double mt_sample(void *state) {
  auto &eng = *static_cast<Eng *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

MORV_DISTR *normal_distr() {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, normal_pdf);
  morv_distr_cont_set_dpdf(d, normal_dpdf);
  morv_distr_cont_set_mode(d, 0.);
  return d;
}

enum Variant { GW = 0, PS = 1, IA = 2 };

MORV_PAR *tdr_par(MORV_DISTR *d, int variant) {
  MORV_PAR *par = morv_tdr_new(d);
  if (variant == GW) morv_tdr_set_variant_gw(par);
  if (variant == PS) morv_tdr_set_variant_ps(par);
  if (variant == IA) morv_tdr_set_variant_ia(par);
  return par;
}

void report_hat(benchmark::State &state, const MORV_GEN *gen) {
  state.counters["rejection_constant"] = morv_tdr_get_hatarea(gen) / std::sqrt(2. * M_PI);
  state.counters["intervals"] = TDR_GEN(gen)->n_intervals;
}

// runs body(urng) with the engine wrapped as a uniform generator (null for the
// library's default stream generator)
template <typename Body> void with_engine(int64_t engine, Body body) {
  MORV_URNG *urng = nullptr;
  std::mt19937_64 std_eng(12345);
  Mt64Branchfree bf_eng(12345);
  switch (engine) {
  case kStdMt: urng = morv_urng_new(mt_sample<std::mt19937_64>, &std_eng); break;
  case kBranchfreeMt: urng = morv_urng_new(mt_sample<Mt64Branchfree>, &bf_eng); break;
  default: break;
  }
  body(urng);
  if (urng) morv_urng_free(urng);
}

// the timed loop of a generator
void time_draws(benchmark::State &state, MORV_GEN *gen) {
  double sum = 0;
  for (auto _ : state)
    sum += morv_sample_cont(gen);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

void BM_tdr_sample(benchmark::State &state) {
  with_engine(state.range(1), [&state](MORV_URNG *urng) {
    MORV_DISTR *d = normal_distr();
    MORV_PAR *par = tdr_par(d, static_cast<int>(state.range(0)));
    if (urng) morv_set_urng(par, urng);
    MORV_GEN *gen = morv_init(par);
    time_draws(state, gen);
    report_hat(state, gen);
    morv_free(gen);
    morv_distr_free(d);
  });
}

// the machine is shared: besides the median of the repetitions, their minimum,
// the figure least disturbed by other work
void with_min(benchmark::internal::Benchmark *b) {
  b->ComputeStatistics(
      "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
}

void tdr_args(benchmark::internal::Benchmark *b) {
  with_min(b);
  b->ArgNames({"variant", "engine"});
  for (int engine : {kStdMt, kBranchfreeMt, kStream})
    for (int v : {GW, PS, IA})
      b->Args({v, engine});
}
BENCHMARK(BM_tdr_sample)->Apply(tdr_args);

void engine_args(benchmark::internal::Benchmark *b) {
  with_min(b);
  b->ArgName("engine");
  for (int engine : {kStdMt, kBranchfreeMt})
    b->Arg(engine);
}

// the floor of every method drawing through a uniform generator object: one
// uniform of the wrapped engine through a generator (UNIF)
void BM_unif_floor(benchmark::State &state) {
  with_engine(state.range(0), [&state](MORV_URNG *urng) {
    MORV_PAR *par = morv_unif_new(nullptr);
    morv_set_urng(par, urng);
    MORV_GEN *gen = morv_init(par);
    time_draws(state, gen);
    morv_free(gen);
  });
}
BENCHMARK(BM_unif_floor)->Apply(engine_args);

// the engine alone, inline: one uniform as the wrapper computes it
template <typename Eng> void engine_alone(benchmark::State &state) {
  Eng eng(12345);
  double sum = 0;
  for (auto _ : state)
    sum += (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

// a peer drawing from the engine chosen by range(0)
template <template <typename> class Peer> void BM_peer(benchmark::State &state) {
  if (state.range(0) == kStdMt)
    Peer<std::mt19937_64>::run(state);
  else
    Peer<Mt64Branchfree>::run(state);
}

template <typename Eng> struct EngineAlone {
  static void run(benchmark::State &state) { engine_alone<Eng>(state); }
};

template <typename Dist, typename Eng> void draw_normals(benchmark::State &state) {
  Eng eng(12345);
  Dist normal;
  double sum = 0;
  for (auto _ : state)
    sum += normal(eng);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

template <typename Eng> struct StdNormal {
  static void run(benchmark::State &state) {
    draw_normals<std::normal_distribution<double>, Eng>(state);
  }
};

void BM_engine(benchmark::State &state) { BM_peer<EngineAlone>(state); }
BENCHMARK(BM_engine)->Apply(engine_args);

void BM_std_normal(benchmark::State &state) { BM_peer<StdNormal>(state); }
BENCHMARK(BM_std_normal)->Apply(engine_args);

#ifdef MORVEL_HAVE_BOOST
template <typename Eng> struct BoostNormal {
  static void run(benchmark::State &state) {
    draw_normals<boost::random::normal_distribution<double>, Eng>(state);
  }
};

void BM_boost_normal(benchmark::State &state) { BM_peer<BoostNormal>(state); }
BENCHMARK(BM_boost_normal)->Apply(engine_args);
#endif

// set-up with the default 30 construction points (and DARS), in microseconds
void BM_tdr_setup(benchmark::State &state) {
  const int variant = static_cast<int>(state.range(0));
  std::mt19937_64 eng(12345);
  MORV_URNG *mt = morv_urng_new(mt_sample<std::mt19937_64>, &eng);
  MORV_DISTR *d = normal_distr();
  for (auto _ : state) {
    MORV_PAR *par = tdr_par(d, variant);
    morv_set_urng(par, mt);
    MORV_GEN *gen = morv_init(par);
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
  morv_urng_free(mt);
}
BENCHMARK(BM_tdr_setup)->ArgName("variant")->DenseRange(GW, IA)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
