// HINV: evaluation of the interpolant and the samplers, one per order.
#include <algorithm>

#include "methods/hinv_int.h"
#include "methods/x_gen_bulk_int.h"

namespace {

// Guide look-up, row search and Horner's scheme. The guide index stays in
// [0, guide_size] for u in [0, 1] (the guide has a guard entry at
// guide_size), and the row search ends at the closing +infinity at the latest.
template <int ORDER> inline double eval_order(const morv_hinv_gen *G, double u) {
  constexpr int kRow = HINV_ROW(ORDER);
  const double *row = G->table + G->guide[static_cast<int>(G->guide_dsize * u)];
  while (u > row[kRow])
    row += kRow;
  const double t = (u - row[0]) * row[1];
  const double *a = row + 2;
  if constexpr (ORDER == 1) {
    return a[0] + t * a[1];
  } else if constexpr (ORDER == 3) {
    return a[0] + t * (a[1] + t * (a[2] + t * a[3]));
  } else {
    return a[0] + t * (a[1] + t * (a[2] + t * (a[3] + t * (a[4] + t * a[5]))));
  }
}

// the variate of the uniform number U, shared by the single and bulk samplers
template <int ORDER> inline double variate(const morv_hinv_gen *G, double U) {
  const double x = eval_order<ORDER>(G, G->u_min + U * G->u_range);
  return std::min(std::max(x, G->clip[0]), G->clip[1]);
}

template <int ORDER> double sample_order(MORV_GEN *gen) {
  return variate<ORDER>(HINV_GEN(gen), _morv_call_urng(gen->urng));
}

template <int ORDER> size_t sample_array_order(MORV_GEN *gen, double *x, size_t n) {
  const morv_hinv_gen *G = HINV_GEN(gen);
  return sample_per_uniform(gen, x, n, [G](double U) { return variate<ORDER>(G, U); });
}

} // namespace

extern "C" {

double _morv_hinv_eval(const MORV_GEN *gen, double u) {
  const morv_hinv_gen *G = HINV_GEN(gen);
  switch (G->order) {
  case 1: return eval_order<1>(G, u);
  case 3: return eval_order<3>(G, u);
  default: return eval_order<5>(G, u);
  }
}

void _morv_hinv_choose_sampler(MORV_GEN *gen) {
  switch (HINV_GEN(gen)->order) {
  case 1: _morv_gen_set_sampler_cont(gen, sample_order<1>, sample_array_order<1>); break;
  case 3: _morv_gen_set_sampler_cont(gen, sample_order<3>, sample_array_order<3>); break;
  default: _morv_gen_set_sampler_cont(gen, sample_order<5>, sample_array_order<5>);
  }
}

} // extern "C"
