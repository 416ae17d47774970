// What the benchmarks of the special generators share: std::mt19937_64 as
// the uniform generator of the library (53 bits, centred in their cell) and,
// when GSL is installed, the same engine as a gsl_rng_type drawing the same
// numbers, so that every contestant runs on one engine; loops that time a
// peer's distribution object and a GSL routine.
#ifndef MORVEL_BENCH_PEERS_H
#define MORVEL_BENCH_PEERS_H

#include <benchmark/benchmark.h>

#include <random>

#include <morvel.h>

#ifdef MORVEL_HAVE_GSL
#include <gsl/gsl_rng.h>
#endif

namespace benchpeers {

// the seed of every engine of a run
constexpr unsigned long kSeed = 20261221;

// a uniform number of the engine: the top 53 bits, centred in their cell
inline double mt_sample(void *state) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

// the engine as a uniform generator of the library (the caller frees it)
inline MORV_URNG *mt_urng(std::mt19937_64 *eng) { return morv_urng_new(mt_sample, eng); }

// ns per variate of a peer's distribution object called with the engine
template <typename Dist> void run_peer(benchmark::State &state, Dist dist) {
  std::mt19937_64 eng(kSeed);
  double sum = 0.0;
  for (auto _ : state)
    sum += dist(eng);
  benchmark::DoNotOptimize(sum);
}

#ifdef MORVEL_HAVE_GSL
// std::mt19937_64 as a GSL generator, drawing the same numbers as mt_sample
struct GslState {
  std::mt19937_64 *eng;
};
inline void gsl_mt_set(void *, unsigned long) {}
inline unsigned long gsl_mt_get(void *state) {
  return static_cast<unsigned long>((*static_cast<GslState *>(state)->eng)() >> 32);
}
inline double gsl_mt_get_double(void *state) {
  return mt_sample(static_cast<GslState *>(state)->eng);
}
inline const gsl_rng_type kGslMt = {"mt19937_64", 0xffffffffUL,     0, sizeof(GslState), gsl_mt_set,
                                    gsl_mt_get,   gsl_mt_get_double};

// ns per variate of fn(r), a GSL routine on the engine
template <typename Fn> void run_gsl(benchmark::State &state, Fn fn) {
  std::mt19937_64 eng(kSeed);
  gsl_rng *r = gsl_rng_alloc(&kGslMt);
  static_cast<GslState *>(r->state)->eng = &eng;
  double sum = 0.0;
  for (auto _ : state)
    sum += fn(r);
  benchmark::DoNotOptimize(sum);
  gsl_rng_free(r);
}
#endif

} // namespace benchpeers

#endif
