// DSTD: nanoseconds per variate of the binomial (BRUEC), geometric
// (inversion), hypergeometric (HRUEC), logarithmic (LS) and zipf (ZET)
// generators against the peers that have these laws: the C++ standard
// library and Boost.Random (binomial, geometric) and GSL (when installed;
// all but zipf), all on the same std::mt19937_64: wrapped as a MORV_URNG for
// the library, inline for the standard library and Boost, through a
// gsl_rng_type for GSL. The library's generators also run on its default
// stream generator; set-up is timed in microseconds.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include <morvel.h>

#include "bench_peers.h"

#ifdef MORVEL_HAVE_BOOST
#include <boost/random/binomial_distribution.hpp>
#include <boost/random/geometric_distribution.hpp>
#endif

#ifdef MORVEL_HAVE_GSL
#include <gsl/gsl_randist.h>
#endif

namespace {

enum Engine { kMt = 0, kStream = 1 };

struct Law {
  const char *name;
  MORV_DISTR *(*make)(const double *, int);
  std::vector<double> params;
};

const std::vector<Law> kLaws = {
    {"binomial20_0.3", morv_distr_binomial, {20, 0.3}},
    {"binomial1000_0.5", morv_distr_binomial, {1000, 0.5}},
    {"geometric0.3", morv_distr_geometric, {0.3}},
    {"hypergeometric1000_300_200", morv_distr_hypergeometric, {1000, 300, 200}},
    {"logarithmic0.9", morv_distr_logarithmic, {0.9}},
    {"zipf1.5", morv_distr_zipf, {1.5}},
};

MORV_DISTR *make(const Law &law) {
  return law.make(law.params.data(), static_cast<int>(law.params.size()));
}

// ns per variate of the DSTD generator of the law
void run_dstd(benchmark::State &state, const Law &law) {
  std::mt19937_64 eng(benchpeers::kSeed);
  MORV_URNG *mt = benchpeers::mt_urng(&eng);
  MORV_URNG *stream = morv_urng_rngstream_new("bench");
  MORV_DISTR *distr = make(law);
  MORV_PAR *par = morv_dstd_new(distr);
  morv_set_urng(par, state.range(0) == kMt ? mt : stream);
  MORV_GEN *gen = morv_init(par);
  if (gen == nullptr) {
    state.SkipWithError("no generator");
  } else {
    long sum = 0;
    for (auto _ : state)
      sum += morv_sample_discr(gen);
    benchmark::DoNotOptimize(sum);
  }
  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(mt);
  morv_urng_free(stream);
}

// us per set-up (morv_init of a new parameter object) of the law
void run_setup(benchmark::State &state, const Law &law) {
  MORV_DISTR *distr = make(law);
  for (auto _ : state) {
    MORV_GEN *gen = morv_init(morv_dstd_new(distr));
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(distr);
}

[[maybe_unused]] const bool registered = [] {
  for (const Law &law : kLaws) {
    const std::string name = law.name;
    benchmark::RegisterBenchmark(("BM_dstd_" + name).c_str(),
                                 [&law](benchmark::State &s) { run_dstd(s, law); })
        ->Arg(kMt)
        ->Arg(kStream);
    benchmark::RegisterBenchmark(("BM_dstd_setup_" + name).c_str(), [&law](benchmark::State &s) {
      run_setup(s, law);
    })->Unit(benchmark::kMicrosecond);
  }

  // binomial
  for (auto [n, p] : {std::pair{20, 0.3}, std::pair{1000, 0.5}}) {
    const std::string tag = std::to_string(n) + (p == 0.3 ? "_0.3" : "_0.5");
    benchmark::RegisterBenchmark(("BM_std_binomial" + tag).c_str(), [n, p](benchmark::State &s) {
      benchpeers::run_peer(s, std::binomial_distribution<int>(n, p));
    });
#ifdef MORVEL_HAVE_BOOST
    benchmark::RegisterBenchmark(("BM_boost_binomial" + tag).c_str(), [n, p](benchmark::State &s) {
      benchpeers::run_peer(s, boost::random::binomial_distribution<int>(n, p));
    });
#endif
#ifdef MORVEL_HAVE_GSL
    benchmark::RegisterBenchmark(("BM_gsl_binomial" + tag).c_str(), [n, p](benchmark::State &s) {
      benchpeers::run_gsl(
          s, [n, p](gsl_rng *r) { return gsl_ran_binomial(r, p, static_cast<unsigned>(n)); });
    });
#endif
  }

  // geometric: failures before the first success (GSL counts the trials)
  benchmark::RegisterBenchmark("BM_std_geometric0.3", [](benchmark::State &s) {
    benchpeers::run_peer(s, std::geometric_distribution<int>(0.3));
  });
#ifdef MORVEL_HAVE_BOOST
  benchmark::RegisterBenchmark("BM_boost_geometric0.3", [](benchmark::State &s) {
    benchpeers::run_peer(s, boost::random::geometric_distribution<int>(0.3));
  });
#endif
#ifdef MORVEL_HAVE_GSL
  benchmark::RegisterBenchmark("BM_gsl_geometric0.3", [](benchmark::State &s) {
    benchpeers::run_gsl(s, [](gsl_rng *r) { return gsl_ran_geometric(r, 0.3) - 1; });
  });
  // hypergeometric: 300 marked and 700 other items, 200 drawn
  benchmark::RegisterBenchmark("BM_gsl_hypergeometric1000_300_200", [](benchmark::State &s) {
    benchpeers::run_gsl(s, [](gsl_rng *r) { return gsl_ran_hypergeometric(r, 300, 700, 200); });
  });
  benchmark::RegisterBenchmark("BM_gsl_logarithmic0.9", [](benchmark::State &s) {
    benchpeers::run_gsl(s, [](gsl_rng *r) { return gsl_ran_logarithmic(r, 0.9); });
  });
#endif
  return true;
}();

} // namespace

BENCHMARK_MAIN();
