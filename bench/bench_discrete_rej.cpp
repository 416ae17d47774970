// Rejection methods for discrete mass functions (DARI, DSROU) and sequential
// search (DSS) on Poisson mass functions given as C functions, against
// std::poisson_distribution and, when available, Boost.Random's
// poisson_distribution, all on the same std::mt19937_64 engine; DARI also on
// the library's default stream generator. Sampling in ns per variate, set-up
// in microseconds.
#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>

#include <morvel.h>
#ifdef MORVEL_HAVE_BOOST
#include <boost/random/poisson_distribution.hpp>
#endif

namespace {

// the engine as a uniform generator: 53 random bits, centred in (0, 1)
double mt_sample(void *state) {
  const uint64_t x = (*static_cast<std::mt19937_64 *>(state))() >> 11;
  return (static_cast<double>(x) + 0.5) * 0x1.0p-53;
}

// Poisson mass function; params: mean, log(mean)
double poisson_pmf(int k, const MORV_DISTR *d) {
  // The order of p is fixed by the params array in poisson_distr: p[0] is the mean, p[1] its
  // logarithm.
  const double *p;
  morv_distr_discr_get_pmfparams(d, &p);
  // Working with logarithms avoids overflow: at mean 1000 and k = 1000, both the power and the
  // factorial exceed the range of a double. For mean 5 and k = 0 this gives exp(-5), about 0.0067.
  // Adding 1.0 rather than 1 keeps k = INT_MAX from overflowing an int.
  return std::exp(k * p[1] - p[0] - std::lgamma(k + 1.0));
}

// The caller owns the result and frees it with morv_distr_free.
MORV_DISTR *poisson_distr(double mean) {
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pmf(d, poisson_pmf);
  // Storing the logarithm here spares a log call in each evaluation of the mass function.
  const double params[] = {mean, std::log(mean)};
  morv_distr_discr_set_pmfparams(d, params, 2);
  morv_distr_discr_set_domain(d, 0, INT_MAX);
  // The integer part of the mean is a mode. For a whole mean m, m - 1 is equally probable, and m
  // is the one given.
  morv_distr_discr_set_mode(d, static_cast<int>(mean));
  // The mass function already contains the factor exp(-mean), so its sum is 1.
  morv_distr_discr_set_pmfsum(d, 1.0);
  return d;
}

enum class Method { dari, dari_squeeze, dari_notable, dsrou, dss };
enum class Urng { mt, library_default };

// Returns a new parameter object on each call. Both callers pass it to morv_init and do not free
// it themselves.
MORV_PAR *make_par(Method m, const MORV_DISTR *d) {
  switch (m) {
  case Method::dari: return morv_dari_new(d);
  case Method::dari_squeeze: {
    MORV_PAR *p = morv_dari_new(d);
    morv_dari_set_squeeze(p, 1);
    return p;
  }
  case Method::dari_notable: {
    MORV_PAR *p = morv_dari_new(d);
    morv_dari_set_tablesize(p, 0);
    return p;
  }
  case Method::dsrou: return morv_dsrou_new(d);
  case Method::dss: return morv_dss_new(d);
  }
  // Reached only if m holds none of the enumerators, as each case above returns.
  return nullptr;
}

// state.range(0) is the Poisson mean. Building the distribution and the generator is left out of
// the timing.
void BM_sample(benchmark::State &state, Method m, Urng which) {
  MORV_DISTR *d = poisson_distr(static_cast<double>(state.range(0)));
  std::mt19937_64 eng(42);
  MORV_URNG *urng = which == Urng::mt ? morv_urng_new(mt_sample, &eng) : nullptr;
  MORV_PAR *par = make_par(m, d);
  if (urng) morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  for (auto _ : state)
    benchmark::DoNotOptimize(morv_sample_discr(gen));
  state.SetItemsProcessed(state.iterations());
  morv_free(gen);
  morv_urng_free(urng);
  morv_distr_free(d);
}

void BM_sample_std(benchmark::State &state) {
  std::mt19937_64 eng(42);
  std::poisson_distribution<int> dist(static_cast<double>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(dist(eng));
  state.SetItemsProcessed(state.iterations());
}

#ifdef MORVEL_HAVE_BOOST
void BM_sample_boost(benchmark::State &state) {
  std::mt19937_64 eng(42);
  boost::random::poisson_distribution<int> dist(static_cast<double>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(dist(eng));
  state.SetItemsProcessed(state.iterations());
}
#endif

// The distribution is built once, but each pass needs a fresh parameter object for morv_init. No
// uniform generator is set, so the default one applies.
void BM_setup(benchmark::State &state, Method m) {
  MORV_DISTR *d = poisson_distr(static_cast<double>(state.range(0)));
  for (auto _ : state) {
    MORV_GEN *gen = morv_init(make_par(m, d));
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
}

// Only construction is timed; no variate is drawn.
void BM_setup_std(benchmark::State &state) {
  for (auto _ : state) {
    std::poisson_distribution<int> dist(static_cast<double>(state.range(0)));
    benchmark::DoNotOptimize(dist);
  }
}

void means(benchmark::internal::Benchmark *b) {
  for (int m : {10, 50, 1000, 100000})
    b->Arg(m);
}

BENCHMARK_CAPTURE(BM_sample, dari_mt, Method::dari, Urng::mt)->Apply(means);
BENCHMARK_CAPTURE(BM_sample, dari_squeeze_mt, Method::dari_squeeze, Urng::mt)->Apply(means);
BENCHMARK_CAPTURE(BM_sample, dari_notable_mt, Method::dari_notable, Urng::mt)->Apply(means);
BENCHMARK_CAPTURE(BM_sample, dari_default, Method::dari, Urng::library_default)->Apply(means);
BENCHMARK(BM_sample_std)->Apply(means);
#ifdef MORVEL_HAVE_BOOST
BENCHMARK(BM_sample_boost)->Apply(means);
#endif
// DSROU and DSS run at means 5 and 50 instead of the means() list, so only their runs at 50 have a
// standard or Boost run at the same mean. The steps of a sequential search grow with the mean.
BENCHMARK_CAPTURE(BM_sample, dsrou_mt, Method::dsrou, Urng::mt)->Arg(5)->Arg(50);
BENCHMARK_CAPTURE(BM_sample, dss_mt, Method::dss, Urng::mt)->Arg(5)->Arg(50);
BENCHMARK_CAPTURE(BM_setup, dari, Method::dari)->Apply(means)->Unit(benchmark::kMicrosecond);
// Set-up of DSROU is timed at mean 50 alone, which can be set against the DARI and standard runs
// at 50.
BENCHMARK_CAPTURE(BM_setup, dsrou, Method::dsrou)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_setup_std)->Apply(means)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
