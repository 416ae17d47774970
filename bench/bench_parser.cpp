// Function parser: cost of evaluating the tree of a normal density given as
// text, against the same density written as a C function, per evaluation;
// the cost of parsing the text and of its symbolic derivative; and TDR
// sampling from the text density against the same density as C functions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <morvel.h>

#include "parser/fparse_int.h"

namespace {

const char *kNormalText = "exp(-(x-0.5)^2/(2*1.5^2))/(1.5*sqrt(2*pi))";

double normal_c(double x) {
  const double z = (x - 0.5) / 1.5;
  return std::exp(-0.5 * z * z) / (1.5 * 2.5066282746310002);
}

std::vector<double> points() {
  std::vector<double> xs(1024);
  for (size_t i = 0; i < xs.size(); ++i)
    xs[i] = -4.0 + 8.0 * static_cast<double>(i) / 1023.0;
  return xs;
}

void BM_eval_tree(benchmark::State &state) {
  fparse_node *tree = _morv_fparse_to_tree(kNormalText);
  const std::vector<double> xs = points();
  for (auto _ : state) {
    double sum = 0;
    for (double x : xs)
      sum += _morv_fparse_eval(tree, x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
  _morv_fparse_free(tree);
}
BENCHMARK(BM_eval_tree);

void BM_eval_c_function(benchmark::State &state) {
  const std::vector<double> xs = points();
  // called through a pointer, as a density of the caller would be
  double (*volatile fn)(double) = normal_c;
  for (auto _ : state) {
    double sum = 0;
    for (double x : xs)
      sum += fn(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
}
BENCHMARK(BM_eval_c_function);

void BM_parse(benchmark::State &state) {
  for (auto _ : state) {
    fparse_node *tree = _morv_fparse_to_tree(kNormalText);
    benchmark::DoNotOptimize(tree);
    _morv_fparse_free(tree);
  }
}
BENCHMARK(BM_parse)->Unit(benchmark::kMicrosecond);

void BM_derivative(benchmark::State &state) {
  fparse_node *tree = _morv_fparse_to_tree(kNormalText);
  for (auto _ : state) {
    fparse_node *d = _morv_fparse_derivative(tree);
    benchmark::DoNotOptimize(d);
    _morv_fparse_free(d);
  }
  _morv_fparse_free(tree);
}
BENCHMARK(BM_derivative)->Unit(benchmark::kMicrosecond);

double normal_pdf(double x, const MORV_DISTR *) { return normal_c(x); }
double normal_dpdf(double x, const MORV_DISTR *) { return -(x - 0.5) / (1.5 * 1.5) * normal_c(x); }

// TDR (argument 0: PS, the default; 1: IA) on the density given as text, with
// its derivative made symbolically, or as C functions
void BM_tdr_sample(benchmark::State &state, bool text) {
  MORV_DISTR *distr = morv_distr_cont_new();
  if (text) {
    morv_distr_cont_set_pdfstr(distr, kNormalText);
  } else {
    morv_distr_cont_set_pdf(distr, normal_pdf);
    morv_distr_cont_set_dpdf(distr, normal_dpdf);
  }
  morv_distr_cont_set_mode(distr, 0.5);
  MORV_PAR *par = morv_tdr_new(distr);
  if (state.range(0) == 1) morv_tdr_set_variant_ia(par);
  MORV_GEN *gen = morv_init(par);
  for (auto _ : state) {
    double sum = 0;
    for (int i = 0; i < 1000; ++i) sum += morv_sample_cont(gen);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  morv_free(gen);
  morv_distr_free(distr);
}
BENCHMARK_CAPTURE(BM_tdr_sample, text, true)->ArgName("IA")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_tdr_sample, c_function, false)->ArgName("IA")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
