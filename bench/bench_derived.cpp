// Built-in uniform generators and the random shift through morv_urng_sample,
// against std::minstd_rand0 and std::mt19937_64 with generate_canonical;
// TDR on an order statistic against sorting draws of std::normal_distribution;
// TDR set-up on a conditional of a bivariate normal against the normal
// density given directly. Nanoseconds per number or variate, microseconds
// per set-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <morvel.h>

namespace {

// The factory is called outside the timed loop, and its result is freed here, so it must return a
// handle the caller may free.
void BM_urng(benchmark::State &state, MORV_URNG *(*make)()) {
  MORV_URNG *urng = make();
  for (auto _ : state)
    benchmark::DoNotOptimize(morv_urng_sample(urng));
  state.SetItemsProcessed(state.iterations());
  morv_urng_free(urng);
}

// Built from a pair of plain functions, one to sample and one to reset, with no state pointer
// passed.
MORV_URNG *make_mstd() { return morv_urng_fvoid_new(morv_urng_mstd, morv_urng_mstd_reset); }
MORV_URNG *make_mrg() { return morv_urng_builtin(); }
MORV_URNG *make_fish() { return morv_urng_builtin_aux(); }

void BM_minstd_rand0(benchmark::State &state) {
  // This engine yields 1 to 2^31 - 2, so the scaled numbers stay strictly between 0 and 1.
  std::minstd_rand0 eng(1804289);
  // the same scaling as the library's: x / (2^31 - 1)
  for (auto _ : state)
    benchmark::DoNotOptimize(eng() * 4.656612875245797e-10);
  state.SetItemsProcessed(state.iterations());
}

// One 64-bit engine output already covers the 53 bits asked for, so each number costs one engine
// call.
void BM_mt19937_64(benchmark::State &state) {
  std::mt19937_64 eng(42);
  for (auto _ : state)
    benchmark::DoNotOptimize(std::generate_canonical<double, 53>(eng));
  state.SetItemsProcessed(state.iterations());
}

void BM_randomshift(benchmark::State &state) {
  MORV_URNG *points = morv_urng_builtin(), *shifts = morv_urng_builtin_aux();
  MORV_URNG *rs = morv_urng_randomshift_new(points, shifts, static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(morv_urng_sample(rs));
  state.SetItemsProcessed(state.iterations());
  // The list order matters: rs is freed before the two generators it was built on.
  for (MORV_URNG *u : {rs, points, shifts})
    morv_urng_free(u);
}

// the engine as a uniform generator: 53 random bits, centred in (0, 1)
double mt_sample(void *state) {
  const uint64_t x = (*static_cast<std::mt19937_64 *>(state))() >> 11;
  return (static_cast<double>(x) + 0.5) * 0x1.0p-53;
}

// The arguments 100 and 50 ask for the 50th smallest of 100 normals, the same variate that
// BM_order_statistic_sort gets by brute force.
void BM_order_statistic_tdr(benchmark::State &state) {
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_DISTR *os = morv_distr_corder_new(normal, 100, 50);
  std::mt19937_64 eng(42);
  MORV_URNG *urng = morv_urng_new(mt_sample, &eng);
  MORV_PAR *par = morv_tdr_new(os);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  for (auto _ : state)
    benchmark::DoNotOptimize(morv_sample_cont(gen));
  state.SetItemsProcessed(state.iterations());
  morv_free(gen);
  morv_urng_free(urng);
  morv_distr_free(os);
  morv_distr_free(normal);
}

void BM_order_statistic_sort(benchmark::State &state) {
  std::mt19937_64 eng(42);
  std::normal_distribution<double> normal;
  std::vector<double> x(100);
  for (auto _ : state) {
    for (double &v : x)
      v = normal(eng);
    // Index 49 counts from zero, so it holds the 50th smallest value. nth_element places only that
    // one correctly, which is cheaper than a full sort. One item therefore costs 100 normal draws
    // plus the selection.
    std::nth_element(x.begin(), x.begin() + 49, x.end());
    benchmark::DoNotOptimize(x[49]);
  }
  state.SetItemsProcessed(state.iterations());
}

// Log density up to an additive constant. With rho = 0.6 the divisor is 0.64, so the point (1, 0)
// gives -0.5 / 0.64 = -0.78125.
double binormal_logpdf(const double *x, const MORV_DISTR *) {
  constexpr double rho = 0.6;
  return -0.5 * (x[0] * x[0] - 2 * rho * x[0] * x[1] + x[1] * x[1]) / (1 - rho * rho);
}
// Writes the gradient of binormal_logpdf into g; the two must change together. At (1, 0) it is
// (-1.5625, 0.9375).
int binormal_dlogpdf(double *g, const double *x, const MORV_DISTR *) {
  constexpr double rho = 0.6;
  g[0] = -(x[0] - rho * x[1]) / (1 - rho * rho);
  g[1] = -(x[1] - rho * x[0]) / (1 - rho * rho);
  return MORV_OK;
}

void BM_setup_conditional(benchmark::State &state) {
  MORV_DISTR *base = morv_distr_cvec_new(2);
  morv_distr_cvec_set_logpdf(base, binormal_logpdf);
  morv_distr_cvec_set_dlogpdf(base, binormal_dlogpdf);
  // Coordinate 0 is held at 1 and coordinate 1 varies, which is the density that normal_logpdf
  // writes out.
  const double p[] = {1.0, 0.0};
  MORV_DISTR *c = morv_distr_condi_new(base, p, nullptr, 1);
  for (auto _ : state) {
    // Each pass makes a fresh parameter object, because morv_init uses it up; only the generator
    // is freed here.
    MORV_GEN *gen = morv_init(morv_tdr_new(c));
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(c);
  morv_distr_free(base);
}

// the same conditional density (a normal) written directly
double normal_logpdf(double t, const MORV_DISTR *) {
  // binormal_logpdf with x[0] = 1 and x[1] = t: a normal with mean 0.6 and variance 0.64. At t = 0
  // it gives the same -0.78125, and the derivative below gives 0.9375, equal to g[1] there.
  constexpr double rho = 0.6;
  return -0.5 * (1 - 2 * rho * t + t * t) / (1 - rho * rho);
}
double normal_dlogpdf(double t, const MORV_DISTR *) {
  constexpr double rho = 0.6;
  return -(t - rho) / (1 - rho * rho);
}

// The loop matches BM_setup_conditional, so the difference in time comes from how the density is
// evaluated.
void BM_setup_direct(benchmark::State &state) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_logpdf(d, normal_logpdf);
  morv_distr_cont_set_dlogpdf(d, normal_dlogpdf);
  for (auto _ : state) {
    MORV_GEN *gen = morv_init(morv_tdr_new(d));
    benchmark::DoNotOptimize(gen);
    morv_free(gen);
  }
  morv_distr_free(d);
}

// The captured argument is the factory, and the label gives the run its name, here BM_urng/mstd.
BENCHMARK_CAPTURE(BM_urng, mstd, make_mstd);
BENCHMARK(BM_minstd_rand0);
BENCHMARK_CAPTURE(BM_urng, mrg31k3p, make_mrg);
BENCHMARK_CAPTURE(BM_urng, fish, make_fish);
BENCHMARK(BM_mt19937_64);
BENCHMARK(BM_randomshift)->Arg(1)->Arg(5);
BENCHMARK(BM_order_statistic_tdr);
BENCHMARK(BM_order_statistic_sort);
BENCHMARK(BM_setup_conditional)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_setup_direct)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
