// CSTD: nanoseconds per variate of the special generators of the standard
// continuous families, against the C++ standard library's distributions,
// Boost.Random's and GSL's (when installed), all on the same
// std::mt19937_64: wrapped as a MORV_URNG for the library (53 bits, centred
// in their cell), inline for the standard library and Boost, through a
// gsl_rng_type for GSL. The library's generators also run on its default
// stream generator.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <morvel.h>

#ifdef MORVEL_HAVE_BOOST
#include <boost/random/beta_distribution.hpp>
#include <boost/random/chi_squared_distribution.hpp>
#include <boost/random/exponential_distribution.hpp>
#include <boost/random/gamma_distribution.hpp>
#include <boost/random/normal_distribution.hpp>
#include <boost/random/student_t_distribution.hpp>
#endif

#ifdef MORVEL_HAVE_GSL
#include <gsl/gsl_randist.h>
#endif

#include "bench_peers.h"

namespace {

using benchpeers::run_peer;
#ifdef MORVEL_HAVE_GSL
using benchpeers::run_gsl;
#endif

// The values double as the benchmark argument: run_cstd compares state.range(0) with kMt, so a run
// name ending in /0 is the Mersenne Twister and /1 the stream generator.
enum Engine { kMt = 0, kStream = 1 };

using Ctor = MORV_DISTR *(*)(const double *, int);

// ns per variate of a CSTD generator of family(params) with the variant
void run_cstd(benchmark::State &state, Ctor family, std::vector<double> params, int variant) {
  // The engine is declared before the wrapper that gets its address and must outlive it. Both
  // uniform generators are built in either case, outside the timed loop; the argument only decides
  // which one the parameter object receives.
  std::mt19937_64 eng(benchpeers::kSeed);
  MORV_URNG *mt = benchpeers::mt_urng(&eng);
  MORV_URNG *stream = morv_urng_rngstream_new("bench");
  MORV_DISTR *distr = family(params.data(), static_cast<int>(params.size()));
  MORV_PAR *par = morv_cstd_new(distr);
  morv_cstd_set_variant(par, variant);
  morv_set_urng(par, state.range(0) == kMt ? mt : stream);
  MORV_GEN *gen = morv_init(par);
  // A case that yields no generator is reported as an error under its own name, and the remaining
  // benchmarks still run.
  if (gen == nullptr) {
    state.SkipWithError("no generator");
  } else {
    // Summing uses every variate, so one DoNotOptimize after the loop is enough to keep the draws
    // from being dropped. The addition is part of the measured time.
    double sum = 0.0;
    for (auto _ : state)
      sum += morv_sample_cont(gen);
    benchmark::DoNotOptimize(sum);
  }
  // Freed in the reverse order of dependence: the generator first, then the distribution and the
  // uniform generators it was set up with. Both branches above reach this point.
  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(mt);
  morv_urng_free(stream);
}

// beta by two gamma variates: what the standard library offers
struct StdBeta {
  // For independent gamma variates X and Y with shapes p and q and the same scale, X / (X + Y) is
  // beta(p, q). Both scales are left at the default 1; unequal scales would give another law.
  std::gamma_distribution<double> a, b;
  StdBeta(double p, double q) : a(p), b(q) {}
  double operator()(std::mt19937_64 &eng) {
    // The first variate is kept because it appears in both numerator and denominator; a second
    // draw there would break the ratio. With x = 1.5 and 4.5 from b the result is 1.5 / 6 = 0.25.
    const double x = a(eng);
    return x / (x + b(eng));
  }
};

// chi as the root of a chi-square variate
template <typename ChiSq> struct Root {
  // Held by value, so any state the distribution keeps between calls carries over from one draw to
  // the next. The struct is an aggregate and is filled with braces, as in BM_std_chi3.
  ChiSq d;
  double operator()(std::mt19937_64 &eng) { return std::sqrt(d(eng)); }
};

// One row of the table below. name becomes the part of the benchmark name after "BM_cstd/", and
// params is handed to family as pointer and length, so an empty list arrives with length 0.
struct CstdCase {
  const char *name;
  Ctor family;
  std::vector<double> params;
  int variant;
};

// The table is built on the first call, which happens while registered is being initialized, and
// the reference stays valid afterwards. In the names, v and a number give the variant passed, with
// vm1 for -1; the two names without a number pass 0. Cases with the same family and parameters
// differ only in the variant, so their times compare directly.
const std::vector<CstdCase> &cstd_cases() {
  static const std::vector<CstdCase> cases = {
      {"normal_v0_acr", morv_distr_normal, {}, 0},
      {"normal_v1_bm", morv_distr_normal, {}, 1},
      {"normal_v2_polar", morv_distr_normal, {}, 2},
      {"normal_v3_kr", morv_distr_normal, {}, 3},
      {"normal_v5_nquo", morv_distr_normal, {}, 5},
      {"normal_v6_quo", morv_distr_normal, {}, 6},
      {"normal_v7_leva", morv_distr_normal, {}, 7},
      {"normal_v99_sum", morv_distr_normal, {}, 99},
      {"normal_vm1_inv", morv_distr_normal, {}, -1},
      {"exponential_inv", morv_distr_exponential, {}, 0},
      {"gamma0.5_v0_gs", morv_distr_gamma, {0.5}, 0},
      {"gamma0.5_v2_gll", morv_distr_gamma, {0.5}, 2},
      {"gamma2_v0_gd", morv_distr_gamma, {2}, 0},
      {"gamma2_v2_gll", morv_distr_gamma, {2}, 2},
      {"gamma10_v0_gd", morv_distr_gamma, {10}, 0},
      {"gamma10_v2_gll", morv_distr_gamma, {10}, 2},
      {"beta2_3_v0_bb", morv_distr_beta, {2, 3}, 0},
      {"beta2_3_v2_b1prs", morv_distr_beta, {2, 3}, 2},
      {"beta0.5_0.5_v0_bc", morv_distr_beta, {0.5, 0.5}, 0},
      {"beta0.5_0.5_v2_b00", morv_distr_beta, {0.5, 0.5}, 2},
      {"student5_v0_polar", morv_distr_student, {5}, 0},
      {"student5_v2_rou", morv_distr_student, {5}, 2},
      {"chi3_rou", morv_distr_chi, {3}, 0},
  };
  return cases;
}

// Initializing this constant registers the cases before main starts; its value is never read,
// hence maybe_unused. The 23 table rows with two engine arguments each make 46 runs, such as
// BM_cstd/gamma2_v0_gd/0. The lambda captures its row by value and so does not depend on the loop
// variable.
[[maybe_unused]] const bool registered = [] {
  for (const CstdCase &c : cstd_cases())
    benchmark::RegisterBenchmark(
        ("BM_cstd/" + std::string(c.name)).c_str(),
        [c](benchmark::State &s) { run_cstd(s, c.family, c.params, c.variant); })
        ->Arg(kMt)
        ->Arg(kStream);
  return true;
}();

// ---- peers on the same std::mt19937_64 --------------------------------------

void BM_std_normal(benchmark::State &s) { run_peer(s, std::normal_distribution<double>()); }
// Default construction gives rate 1, just as the default normal has mean 0 and deviation 1.
void BM_std_exponential(benchmark::State &s) {
  run_peer(s, std::exponential_distribution<double>());
}
// The single argument is the shape and the scale stays 1. Names write 0.5 as 0_5 because BENCHMARK
// takes an identifier.
void BM_std_gamma0_5(benchmark::State &s) { run_peer(s, std::gamma_distribution<double>(0.5)); }
void BM_std_gamma2(benchmark::State &s) { run_peer(s, std::gamma_distribution<double>(2)); }
void BM_std_gamma10(benchmark::State &s) { run_peer(s, std::gamma_distribution<double>(10)); }
void BM_std_beta2_3(benchmark::State &s) { run_peer(s, StdBeta(2, 3)); }
void BM_std_beta0_5_0_5(benchmark::State &s) { run_peer(s, StdBeta(0.5, 0.5)); }
void BM_std_student5(benchmark::State &s) { run_peer(s, std::student_t_distribution<double>(5)); }
// The root of a chi-square variate with 3 degrees of freedom, the counterpart of the chi3_rou
// case.
void BM_std_chi3(benchmark::State &s) {
  run_peer(s,
           Root<std::chi_squared_distribution<double>>{std::chi_squared_distribution<double>(3)});
}
// Registered without an Arg: unlike run_cstd, these have no engine to choose.
BENCHMARK(BM_std_normal);
BENCHMARK(BM_std_exponential);
BENCHMARK(BM_std_gamma0_5);
BENCHMARK(BM_std_gamma2);
BENCHMARK(BM_std_gamma10);
BENCHMARK(BM_std_beta2_3);
BENCHMARK(BM_std_beta0_5_0_5);
BENCHMARK(BM_std_student5);
BENCHMARK(BM_std_chi3);

#ifdef MORVEL_HAVE_BOOST
namespace br = boost::random;
void BM_boost_normal(benchmark::State &s) { run_peer(s, br::normal_distribution<double>()); }
void BM_boost_exponential(benchmark::State &s) {
  run_peer(s, br::exponential_distribution<double>());
}
void BM_boost_gamma0_5(benchmark::State &s) { run_peer(s, br::gamma_distribution<double>(0.5)); }
void BM_boost_gamma2(benchmark::State &s) { run_peer(s, br::gamma_distribution<double>(2)); }
void BM_boost_gamma10(benchmark::State &s) { run_peer(s, br::gamma_distribution<double>(10)); }
// Boost has a beta distribution of its own, so the two-gamma StdBeta is not needed here.
void BM_boost_beta2_3(benchmark::State &s) { run_peer(s, br::beta_distribution<double>(2, 3)); }
void BM_boost_beta0_5_0_5(benchmark::State &s) {
  run_peer(s, br::beta_distribution<double>(0.5, 0.5));
}
void BM_boost_student5(benchmark::State &s) { run_peer(s, br::student_t_distribution<double>(5)); }
void BM_boost_chi3(benchmark::State &s) {
  run_peer(s, Root<br::chi_squared_distribution<double>>{br::chi_squared_distribution<double>(3)});
}
BENCHMARK(BM_boost_normal);
BENCHMARK(BM_boost_exponential);
BENCHMARK(BM_boost_gamma0_5);
BENCHMARK(BM_boost_gamma2);
BENCHMARK(BM_boost_gamma10);
BENCHMARK(BM_boost_beta2_3);
BENCHMARK(BM_boost_beta0_5_0_5);
BENCHMARK(BM_boost_student5);
BENCHMARK(BM_boost_chi3);
#endif

#ifdef MORVEL_HAVE_GSL
// GSL takes the parameters on each call instead of keeping them in an object; here 1.0 is the
// standard deviation.
void BM_gsl_normal(benchmark::State &s) {
  run_gsl(s, [](const gsl_rng *r) { return gsl_ran_gaussian(r, 1.0); });
}
// GSL offers two normal samplers, timed separately with the same deviation.
void BM_gsl_normal_ziggurat(benchmark::State &s) {
  run_gsl(s, [](const gsl_rng *r) { return gsl_ran_gaussian_ziggurat(r, 1.0); });
}
void BM_gsl_exponential(benchmark::State &s) {
  run_gsl(s, [](const gsl_rng *r) { return gsl_ran_exponential(r, 1.0); });
}
// The arguments after the generator are shape and scale; scale 1.0 matches the one-argument gamma
// peers above.
void BM_gsl_gamma0_5(benchmark::State &s) {
  run_gsl(s, [](const gsl_rng *r) { return gsl_ran_gamma(r, 0.5, 1.0); });
}
void BM_gsl_gamma2(benchmark::State &s) {
  run_gsl(s, [](const gsl_rng *r) { return gsl_ran_gamma(r, 2.0, 1.0); });
}
void BM_gsl_gamma10(benchmark::State &s) {
  run_gsl(s, [](const gsl_rng *r) { return gsl_ran_gamma(r, 10.0, 1.0); });
}
void BM_gsl_beta2_3(benchmark::State &s) {
  run_gsl(s, [](const gsl_rng *r) { return gsl_ran_beta(r, 2.0, 3.0); });
}
void BM_gsl_beta0_5_0_5(benchmark::State &s) {
  run_gsl(s, [](const gsl_rng *r) { return gsl_ran_beta(r, 0.5, 0.5); });
}
void BM_gsl_student5(benchmark::State &s) {
  run_gsl(s, [](const gsl_rng *r) { return gsl_ran_tdist(r, 5.0); });
}
// The root is taken in the lambda, so its cost is timed here just as it is in Root.
void BM_gsl_chi3(benchmark::State &s) {
  run_gsl(s, [](const gsl_rng *r) { return std::sqrt(gsl_ran_chisq(r, 3.0)); });
}
BENCHMARK(BM_gsl_normal);
BENCHMARK(BM_gsl_normal_ziggurat);
BENCHMARK(BM_gsl_exponential);
BENCHMARK(BM_gsl_gamma0_5);
BENCHMARK(BM_gsl_gamma2);
BENCHMARK(BM_gsl_gamma10);
BENCHMARK(BM_gsl_beta2_3);
BENCHMARK(BM_gsl_beta0_5_0_5);
BENCHMARK(BM_gsl_student5);
BENCHMARK(BM_gsl_chi3);
#endif

} // namespace

BENCHMARK_MAIN();
