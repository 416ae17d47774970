// DSTD poisson: nanoseconds per variate of the table look-up (theta < 10),
// PD (variant 0) and PPRSC (variant 2) against the C++ standard library's
// poisson_distribution, Boost.Random's and GSL's (when installed), all on the
// same std::mt19937_64: wrapped as a MORV_URNG for the library (53 bits,
// centred in their cell), inline for the standard library and Boost, through
// a gsl_rng_type for GSL. The library's generators also run on its default
// stream generator.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include <morvel.h>

#include "bench_peers.h"

#ifdef MORVEL_HAVE_BOOST
#include <boost/random/poisson_distribution.hpp>
#endif

#ifdef MORVEL_HAVE_GSL
#include <gsl/gsl_randist.h>
#endif

namespace {

enum Engine { kMt = 0, kStream = 1 };

// ns per variate of a DSTD poisson generator with the variant, by single
// calls or (bulk) by array calls of 1000 variates
void run_dstd(benchmark::State &state, double theta, int variant, bool bulk) {
  std::mt19937_64 eng(benchpeers::kSeed);
  MORV_URNG *mt = benchpeers::mt_urng(&eng);
  MORV_URNG *stream = morv_urng_rngstream_new("bench");
  MORV_DISTR *distr = morv_distr_poisson(&theta, 1);
  MORV_PAR *par = morv_dstd_new(distr);
  morv_dstd_set_variant(par, variant);
  morv_set_urng(par, state.range(0) == kMt ? mt : stream);
  MORV_GEN *gen = morv_init(par);
  if (gen == nullptr) {
    state.SkipWithError("no generator");
  } else {
    long sum = 0;
    if (bulk) {
      std::vector<int> k(1000);
      for (auto _ : state) {
        morv_sample_discr_array(gen, k.data(), k.size());
        sum += k[999];
      }
      state.SetItemsProcessed(state.iterations() * 1000);
      state.counters["ns_per_variate"] =
          benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    } else {
      for (auto _ : state)
        sum += morv_sample_discr(gen);
    }
    benchmark::DoNotOptimize(sum);
  }
  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(mt);
  morv_urng_free(stream);
}

const std::vector<double> kMeans = {5, 50, 1000};

std::string label(double theta) { return std::to_string(static_cast<int>(theta)); }

[[maybe_unused]] const bool registered = [] {
  for (double theta : kMeans) {
    for (int variant : {0, 2})
      benchmark::RegisterBenchmark(
          ("BM_dstd/poisson" + label(theta) + "_v" + std::to_string(variant)).c_str(),
          [theta, variant](benchmark::State &s) { run_dstd(s, theta, variant, false); })
          ->Arg(kMt)
          ->Arg(kStream);
    // bulk: the table look-up and PPRSC have loops of their own
    benchmark::RegisterBenchmark(("BM_dstd_bulk/poisson" + label(theta) + "_v2").c_str(),
                                 [theta](benchmark::State &s) { run_dstd(s, theta, 2, true); })
        ->Arg(kMt)
        ->Arg(kStream);
    benchmark::RegisterBenchmark(("BM_std_poisson" + label(theta)).c_str(),
                                 [theta](benchmark::State &s) {
                                   benchpeers::run_peer(s, std::poisson_distribution<int>(theta));
                                 });
#ifdef MORVEL_HAVE_BOOST
    benchmark::RegisterBenchmark(
        ("BM_boost_poisson" + label(theta)).c_str(), [theta](benchmark::State &s) {
          benchpeers::run_peer(s, boost::random::poisson_distribution<int>(theta));
        });
#endif
#ifdef MORVEL_HAVE_GSL
    benchmark::RegisterBenchmark(
        ("BM_gsl_poisson" + label(theta)).c_str(), [theta](benchmark::State &s) {
          benchpeers::run_gsl(s, [theta](gsl_rng *r) { return gsl_ran_poisson(r, theta); });
        });
#endif
  }
  return true;
}();

} // namespace

BENCHMARK_MAIN();
