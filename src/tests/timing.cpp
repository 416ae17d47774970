// Timing of set-up and sampling with the process clock, relative to the
// reference timings of uniform and exponential generators, and an estimate of
// the total time of a set-up and a sample.
#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <vector>

#include "tests/count_int.h"
#include "tests/tests_int.h"

namespace {
constexpr const char *kId = "Timing";
constexpr int kReferenceRuns = 21;
// 10^18 draws outlast any run; larger exponents would overflow the counts
constexpr int kMaxLog10 = 18;

// cached reference timings in microseconds per variate (0 or less: not yet)
double g_uniform_time = -1.0;
double g_exponential_time = -1.0;

double now_usec() { return static_cast<double>(clock()) * 1e6 / CLOCKS_PER_SEC; }

long long power_of_ten(int k) {
  long long p = 1;
  for (int i = 0; i < std::clamp(k, 0, kMaxLog10); ++i)
    p *= 10;
  return p;
}

// draws n variates by the kind of the generator (checked by the caller)
void draw(MORV_GEN *gen, long long n) {
  while (n > 0) {
    const int chunk = static_cast<int>(std::min<long long>(n, INT_MAX));
    _morv_test_count_draw(gen, chunk);
    n -= chunk;
  }
}

// the middle value of the per-draw times of 21 runs of n draws
double median_draw_time(MORV_GEN *gen, long long n) {
  double times[kReferenceRuns];
  for (double &t : times) {
    const double start = now_usec();
    draw(gen, n);
    t = (now_usec() - start) / static_cast<double>(n);
  }
  std::nth_element(times, times + kReferenceRuns / 2, times + kReferenceRuns);
  return times[kReferenceRuns / 2];
}

// the reference timing of the generator that make builds (a kept value > 0
// is returned directly); -1 when it cannot be built
template <typename Make>
double reference_timing(double &cache, const MORV_PAR *par, int log10_samplesize, Make make) {
  if (par == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return -1.0;
  }
  if (cache > 0.0) return cache;
  MORV_GEN *gen = make(par);
  if (gen == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return -1.0;
  }
  cache = median_draw_time(gen, power_of_ten(log10_samplesize));
  morv_free(gen);
  return cache;
}

// Middle value of the times of reps runs, each initialising a copy of par
// and drawing n variates; -1 when the generator cannot be built.
double median_run_time(const MORV_PAR *par, long long n, int reps) {
  std::vector<double> times;
  for (int r = 0; r < reps; ++r) {
    MORV_PAR *copy = _morv_par_clone(par);
    const double start = now_usec();
    MORV_GEN *gen = morv_init(copy);
    if (gen == nullptr) return -1.0;
    draw(gen, n);
    times.push_back(now_usec() - start);
    morv_free(gen);
  }
  std::nth_element(times.begin(), times.begin() + reps / 2, times.end());
  return times[static_cast<size_t>(reps / 2)];
}

// set-up time and time per variate from runs of n and 2n variates
struct cost {
  double setup, per_variate;
  bool valid;
};
cost estimate_cost(const MORV_PAR *par, long long n, int reps, double t1) {
  const double t2 = median_run_time(par, 2 * n, reps);
  if (t1 < 0.0 || t2 < 0.0) return {0.0, 0.0, false};
  double per_variate = (t2 - t1) / static_cast<double>(n);
  if (!(per_variate > 0.0)) per_variate = t1 / static_cast<double>(n);
  return {std::max(0.0, 2.0 * t1 - t2), per_variate, true};
}
} // namespace

extern "C" {

double morv_test_timing_uniform(const MORV_PAR *par, int log10_samplesize) {
  return reference_timing(g_uniform_time, par, log10_samplesize, [](const MORV_PAR *p) {
    MORV_PAR *unif = morv_unif_new(nullptr);
    if (p->urng) morv_set_urng(unif, p->urng);
    return morv_init(unif);
  });
}

double morv_test_timing_exponential(const MORV_PAR *par, int log10_samplesize) {
  return reference_timing(g_exponential_time, par, log10_samplesize, [](const MORV_PAR *p) {
    MORV_DISTR *expo = morv_distr_exponential(nullptr, 0);
    MORV_PAR *cstd = morv_cstd_new(expo);
    MORV_GEN *gen = nullptr;
    if (cstd) {
      morv_cstd_set_variant(cstd, -1); // inversion
      if (p->urng) morv_set_urng(cstd, p->urng);
      gen = morv_init(cstd);
    }
    morv_distr_free(expo);
    return gen;
  });
}

MORV_GEN *morv_test_timing(MORV_PAR *par, int log10_samplesize, double *time_setup,
                           double *time_sample, int verbose, FILE *out) {
  if (par == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  const int k = std::clamp(log10_samplesize, 2, kMaxLog10);
  const double t_unif = morv_test_timing_uniform(par, k);
  const double t_expo = morv_test_timing_exponential(par, k);

  const double t0 = now_usec();
  MORV_GEN *gen = morv_init(par);
  const double setup = now_usec() - t0;
  if (gen == nullptr) return nullptr;
  if (!_morv_test_is_univariate(gen) && !_morv_test_is_vector(gen)) {
    _morv_error(kId, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    morv_free(gen);
    return nullptr;
  }

  // stages up to 10, 100, ..., 10^k draws in total, the clock read after each
  std::vector<double> after(static_cast<size_t>(k) + 1, t0);
  long long drawn = 0;
  for (int j = 1; j <= k; ++j) {
    const long long target = power_of_ten(j);
    draw(gen, target - drawn);
    drawn = target;
    after[static_cast<size_t>(j)] = now_usec();
  }
  const double sample = (after[static_cast<size_t>(k)] - after[static_cast<size_t>(k) - 1]) /
                        (0.9 * static_cast<double>(power_of_ten(k)));
  if (time_setup) *time_setup = setup;
  if (time_sample) *time_sample = sample;

  if (verbose) {
    _morv_test_print(out, "\nTIMING:\t\t    usec \t relative to \t relative to\n");
    _morv_test_print(out, "\t\t\t\t uniform\t exponential\n\n");
    _morv_test_print(out, "   setup time:\t    %#g \t %#g \t %#g\n", setup, setup / t_unif,
                     setup / t_expo);
    _morv_test_print(out, "   generation time: %#g \t %#g \t %#g\n", sample, sample / t_unif,
                     sample / t_expo);
    _morv_test_print(out, "\n   average generation time for samplesize:\n");
    for (int j = 1; j <= k; ++j) {
      const double avg =
          (after[static_cast<size_t>(j)] - t0) / static_cast<double>(power_of_ten(j));
      _morv_test_print(out, "\t10^%ld:\t    %#g \t %#g \t %#g\n", static_cast<long>(j), avg,
                       avg / t_unif, avg / t_expo);
    }
  }
  return gen;
}

double morv_test_timing_total(const MORV_PAR *par, int samplesize, double avg_duration) {
  if (par == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return -1.0;
  }
  if (samplesize < 1) {
    _morv_error(kId, MORV_ERR_GENERIC, "samplesize < 1");
    return -1.0;
  }
  const double budget = avg_duration < 0.001 ? 1000.0 : avg_duration * 1e6;
  const int reps = std::max(1, static_cast<int>(11.0 - std::log2(samplesize)));
  const long long n0 = std::min(samplesize, 1000);

  const double t1 = median_run_time(par, n0, reps);
  if (t1 < 0.0) return -1.0;
  cost c = {0.0, t1 / static_cast<double>(n0), true};
  double estimate = t1;
  if (samplesize > 1000) {
    c = estimate_cost(par, n0, reps, t1);
    if (!c.valid) return -1.0;
    estimate = c.setup + c.per_variate * samplesize;
  }

  // repetitions that fit into the budget, at most 1000
  const double fit = estimate > 0.0 ? std::min(budget / estimate, 1000.0) : 1000.0;
  int reps_fit = static_cast<int>(fit);
  double result;
  if (reps_fit >= 1) {
    reps_fit = std::max(reps_fit, 4);
    result = (reps < reps_fit || n0 != samplesize) ? median_run_time(par, samplesize, reps_fit)
                                                   : estimate;
  } else {
    // one run is longer than the budget: extrapolate from shorter runs
    const double h_fit = (budget - c.setup) / c.per_variate / 2.0;
    const long long h =
        h_fit >= 1.0 ? static_cast<long long>(std::min(h_fit, static_cast<double>(INT_MAX))) : 1;
    const cost again = estimate_cost(par, h, 4, median_run_time(par, h, 4));
    if (!again.valid) return -1.0;
    result = again.setup + again.per_variate * samplesize;
  }
  return result < 0.0 ? -1.0 : result;
}

} // extern "C"
