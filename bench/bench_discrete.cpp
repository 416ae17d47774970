// Discrete table methods (DGT, DAU) against std::discrete_distribution and,
// when available, Boost.Random's discrete_distribution, all on the same
// std::mt19937_64 engine; DGT and DAU also on the library's default generator.
// Sampling in ns per variate, set-up in microseconds, for random weights of
// length 10, 1000 and 10^6.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include <morvel.h>
#ifdef MORVEL_HAVE_BOOST
#include <boost/random/discrete_distribution.hpp>
#endif

namespace {

// The fixed seed gives all methods the same table for a given n. A shorter table is a prefix of a
// longer one, since the draws are made in order. The weights are not normalised.
std::vector<double> weights(int n) {
  std::mt19937_64 eng(12345);
  std::uniform_real_distribution<double> w(0.0, 1.0);
  std::vector<double> v(n);
  for (double &x : v)
    x = w(eng);
  return v;
}

// the engine as a uniform generator: 53 random bits, centred in (0, 1)
double mt_sample(void *state) {
  // Dropping 11 of 64 bits leaves 53, which a double holds exactly.
  const uint64_t x = (*static_cast<std::mt19937_64 *>(state))() >> 11;
  return (static_cast<double>(x) + 0.5) * 0x1.0p-53;
}

enum class Urng { mt, library_default };

// A null urng leaves the parameter object on the library's default generator. The caller frees the
// returned generator, and keeps ownership of urng, which must outlive it.
MORV_GEN *make_gen(bool dau, const std::vector<double> &pv, MORV_URNG *urng) {
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pv(d, pv.data(), static_cast<int>(pv.size()));
  MORV_PAR *par = dau ? morv_dau_new(d) : morv_dgt_new(d);
  if (urng) morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  // Freeing d before the first draw is possible only because morv_init has copied the
  // distribution.
  morv_distr_free(d);
  return gen;
}

// Table construction stays outside the timed loop, so only the draws count. The same seed is used
// in the standard and Boost runs.
void BM_sample(benchmark::State &state, bool dau, Urng which) {
  const auto pv = weights(static_cast<int>(state.range(0)));
  std::mt19937_64 eng(42);
  // The wrapper holds a pointer to eng, so eng has to stay in scope until sampling ends.
  MORV_URNG *urng = which == Urng::mt ? morv_urng_new(mt_sample, &eng) : nullptr;
  MORV_GEN *gen = make_gen(dau, pv, urng);
  for (auto _ : state)
    benchmark::DoNotOptimize(morv_sample_discr(gen));
  state.SetItemsProcessed(state.iterations());
  // The generator goes first because it draws from urng.
  morv_free(gen);
  morv_urng_free(urng);
}

// Here the engine is called directly, while the library reaches it through the mt_sample function
// pointer; the measured difference includes that call.
void BM_sample_std(benchmark::State &state) {
  const auto pv = weights(static_cast<int>(state.range(0)));
  std::mt19937_64 eng(42);
  std::discrete_distribution<int> dist(pv.begin(), pv.end());
  for (auto _ : state)
    benchmark::DoNotOptimize(dist(eng));
  state.SetItemsProcessed(state.iterations());
}

// Set-up of a generator from an existing distribution object: constructor,
// initialisation (which copies the distribution) and destruction. With
// with_distr the distribution object is made from the weights each time too.
void BM_setup(benchmark::State &state, bool dau, bool with_distr) {
  const auto pv = weights(static_cast<int>(state.range(0)));
  std::mt19937_64 eng(42);
  MORV_URNG *urng = morv_urng_new(mt_sample, &eng);
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pv(d, pv.data(), static_cast<int>(pv.size()));
  for (auto _ : state) {
    MORV_GEN *gen;
    // This branch also times creating, filling and freeing a distribution inside make_gen; the d
    // built above is then not used.
    if (with_distr) {
      gen = make_gen(dau, pv, urng);
    } else {
      MORV_PAR *par = dau ? morv_dau_new(d) : morv_dgt_new(d);
      morv_set_urng(par, urng);
      gen = morv_init(par);
    }
    benchmark::DoNotOptimize(gen);
    // Freeing inside the loop puts destruction in the measured time and keeps memory from growing
    // with the iteration count.
    morv_free(gen);
  }
  morv_distr_free(d);
  morv_urng_free(urng);
}

// The table is built from the weights in each pass and destroyed at its end, so the closest
// counterparts are the with_distr runs of BM_setup.
void BM_setup_std(benchmark::State &state) {
  const auto pv = weights(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::discrete_distribution<int> dist(pv.begin(), pv.end());
    benchmark::DoNotOptimize(dist);
  }
}

#ifdef MORVEL_HAVE_BOOST
void BM_sample_boost(benchmark::State &state) {
  const auto pv = weights(static_cast<int>(state.range(0)));
  std::mt19937_64 eng(42);
  boost::random::discrete_distribution<int, double> dist(pv.begin(), pv.end());
  for (auto _ : state)
    benchmark::DoNotOptimize(dist(eng));
  state.SetItemsProcessed(state.iterations());
}

// As in BM_setup_std, each pass includes the destructor, and no engine is needed because nothing
// is drawn.
void BM_setup_boost(benchmark::State &state) {
  const auto pv = weights(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    boost::random::discrete_distribution<int, double> dist(pv.begin(), pv.end());
    benchmark::DoNotOptimize(dist);
  }
}
#endif

// Each Arg becomes one run and reaches the benchmark as state.range(0), the table length.
void lengths(benchmark::internal::Benchmark *b) { b->Arg(10)->Arg(1000)->Arg(1000000); }
void setup_unit(benchmark::internal::Benchmark *b) {
  lengths(b);
  b->Unit(benchmark::kMicrosecond);
}

} // namespace

// The captured values follow the run's name: false selects DGT and true DAU, then comes the
// uniform source.
BENCHMARK_CAPTURE(BM_sample, dgt_mt19937_64, false, Urng::mt)->Apply(lengths);
BENCHMARK_CAPTURE(BM_sample, dau_mt19937_64, true, Urng::mt)->Apply(lengths);
BENCHMARK(BM_sample_std)->Apply(lengths);
#ifdef MORVEL_HAVE_BOOST
BENCHMARK(BM_sample_boost)->Apply(lengths);
#endif
BENCHMARK_CAPTURE(BM_sample, dgt_default_urng, false, Urng::library_default)->Apply(lengths);
BENCHMARK_CAPTURE(BM_sample, dau_default_urng, true, Urng::library_default)->Apply(lengths);

// The two flags are dau and with_distr, in that order.
BENCHMARK_CAPTURE(BM_setup, dgt, false, false)->Apply(setup_unit);
BENCHMARK_CAPTURE(BM_setup, dgt_with_distr, false, true)->Apply(setup_unit);
BENCHMARK_CAPTURE(BM_setup, dau, true, false)->Apply(setup_unit);
BENCHMARK_CAPTURE(BM_setup, dau_with_distr, true, true)->Apply(setup_unit);
BENCHMARK(BM_setup_std)->Apply(setup_unit);
#ifdef MORVEL_HAVE_BOOST
BENCHMARK(BM_setup_boost)->Apply(setup_unit);
#endif

BENCHMARK_MAIN();
