// Multivariate and empirical distribution objects: ns per evaluation of a
// normal density through morv_distr_cvec_eval_pdf (with and without a
// rectangular domain) against calling the same C function directly, in
// dimensions 3 and 10; and the data-file reader on 10^6 lines against a plain
// fgets and strtod loop on the same file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "utils/read_data_int.h"
#include <morvel.h>

namespace {

// standard normal density of the distribution's dimension, up to its constant
double normal_pdf(const double *x, const MORV_DISTR *distr) {
  const int dim = morv_distr_get_dim(distr);
  double s = 0.0;
  for (int i = 0; i < dim; ++i)
    s += x[i] * x[i];
  return std::exp(-0.5 * s);
}

// 1024 points of a standard normal sample, inside [-10, 10]^d
std::vector<double> points(int dim) {
  std::mt19937_64 eng(99);
  std::normal_distribution<double> z;
  std::vector<double> x(1024 * static_cast<size_t>(dim));
  for (double &v : x)
    v = z(eng);
  return x;
}

MORV_DISTR *normal_distr(int dim, bool rect) {
  MORV_DISTR *d = morv_distr_cvec_new(dim);
  morv_distr_cvec_set_pdf(d, normal_pdf);
  if (rect) {
    std::vector<double> lower(dim, -10.0), upper(dim, 10.0);
    morv_distr_cvec_set_domain_rect(d, lower.data(), upper.data());
  }
  return d;
}

void per_call(benchmark::State &state) {
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1024,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_eval_pdf(benchmark::State &state, bool rect) {
  const int dim = static_cast<int>(state.range(0));
  const auto x = points(dim);
  MORV_DISTR *d = normal_distr(dim, rect);
  for (auto _ : state)
    for (int i = 0; i < 1024; ++i)
      benchmark::DoNotOptimize(morv_distr_cvec_eval_pdf(x.data() + i * dim, d));
  per_call(state);
  morv_distr_free(d);
}

// the peer: the same function called through a pointer the compiler cannot see
void BM_direct_pdf(benchmark::State &state) {
  const int dim = static_cast<int>(state.range(0));
  const auto x = points(dim);
  MORV_DISTR *d = normal_distr(dim, false);
  MORV_CVEC_FN *fn = normal_pdf;
  benchmark::DoNotOptimize(fn);
  for (auto _ : state)
    for (int i = 0; i < 1024; ++i)
      benchmark::DoNotOptimize(fn(x.data() + i * dim, d));
  per_call(state);
  morv_distr_free(d);
}

/* ---- data-file reader ------------------------------------------------------ */

constexpr int kLines = 1000000;

// a file of kLines lines of k numbers at full precision, made once per k
const std::string &data_file(int k) {
  static std::string paths[4];
  std::string &path = paths[k];
  if (!path.empty()) return path;
  char name[] = "/tmp/morvel_bench_XXXXXX";
  FILE *f = fdopen(mkstemp(name), "w");
  std::mt19937_64 eng(5);
  std::normal_distribution<double> z;
  fprintf(f, "# benchmark data\n");
  for (int i = 0; i < kLines; ++i) {
    for (int j = 0; j < k; ++j)
      fprintf(f, j ? " %.17g" : "%.17g", z(eng));
    fputc('\n', f);
  }
  fclose(f);
  path = name;
  return path;
}

void per_line(benchmark::State &state) {
  state.counters["ns_per_line"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kLines,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_read_data(benchmark::State &state) {
  const int k = static_cast<int>(state.range(0));
  const std::string &path = data_file(k);
  for (auto _ : state) {
    double *data;
    const int n = _morv_read_data(path.c_str(), k, &data);
    if (n != kLines) state.SkipWithError("wrong number of lines");
    benchmark::DoNotOptimize(data);
    free(data);
  }
  per_line(state);
}

// the peer: fgets into a fixed buffer, strtod, values into a growing vector
void BM_fgets_strtod(benchmark::State &state) {
  const int k = static_cast<int>(state.range(0));
  const std::string &path = data_file(k);
  for (auto _ : state) {
    FILE *f = fopen(path.c_str(), "r");
    std::vector<double> data;
    char line[1024];
    int n = 0;
    while (fgets(line, sizeof line, f)) {
      if (line[0] == '#') continue;
      char *p = line;
      for (int j = 0; j < k; ++j)
        data.push_back(strtod(p, &p));
      ++n;
    }
    fclose(f);
    if (n != kLines) state.SkipWithError("wrong number of lines");
    benchmark::DoNotOptimize(data.data());
  }
  per_line(state);
}

} // namespace

BENCHMARK_CAPTURE(BM_eval_pdf, plain, false)->Arg(3)->Arg(10);
BENCHMARK_CAPTURE(BM_eval_pdf, rect, true)->Arg(3)->Arg(10);
BENCHMARK(BM_direct_pdf)->Arg(3)->Arg(10);
BENCHMARK(BM_read_data)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fgets_strtod)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (int k : {1, 3})
    if (!data_file(k).empty()) remove(data_file(k).c_str());
  return 0;
}
