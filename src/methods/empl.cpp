// EMPL: sampling from the linear interpolation of the empirical distribution
// function of an observed sample: constructor, set-up, sampling (single and
// bulk), clone, information text.
#include <algorithm>
#include <cmath>

#include "methods/empirical_int.h"
#include "methods/x_gen_bulk_int.h"

namespace {

constexpr const char *kName = "EMPL";

// The variate that the uniform number u gives: the sorted sample at
// u (n - 1), interpolated linearly between its neighbours.
inline double empl_value(const empl_gen *G, double u) {
  const double *x = G->observ;
  const double t = u * (G->n_observ - 1);
  // a uniform number 1 from a caller's generator ends on the largest observation
  const int j = std::min(static_cast<int>(t), G->n_observ - 2);
  const double f = t - j, lo = x[j], hi = x[j + 1];
  double X = lo + (hi - lo) * f;
  // observations of opposite sign near the largest double: their difference
  // overflows, the weighted mean does not
  if (__builtin_expect(!std::isfinite(X), 0)) X = (1. - f) * lo + f * hi;
  return std::min(X, hi); // rounding never leaves the interval
}

double empl_sample(MORV_GEN *gen) { return empl_value(EMPL_GEN(gen), _morv_call_urng(gen->urng)); }

size_t empl_sample_array(MORV_GEN *gen, double *x, size_t n) {
  const empl_gen *G = EMPL_GEN(gen);
  return sample_per_uniform(gen, x, n, [G](double u) { return empl_value(G, u); });
}

MORV_GEN *empl_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  EMPL_GEN(clone)->observ = clone->distr->data.cemp.sample;
  return clone;
}

void empl_free(MORV_GEN *gen) { emp_free(gen, MORV_METH_EMPL, nullptr); }

void empl_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  emp_info_head(gen, "length=%d", EMPL_GEN(gen)->n_observ);
  _morv_textbuf_append(info, "method: EMPL (EMPirical distribution with Linear interpolation)\n");
  _morv_textbuf_append(info, "\n");
  if (!help) return;
  _morv_textbuf_append(info, "parameters: none\n");
  _morv_textbuf_append(info, "\n");
}

} // namespace

extern "C" {

MORV_PAR *morv_empl_new(const MORV_DISTR *distr) {
  if (!emp_check_sample_distr(distr, kName)) return nullptr;
  return _morv_par_new_default(distr, 0, MORV_METH_EMPL, _morv_empl_init);
}

MORV_GEN *_morv_empl_init(MORV_PAR *par) {
  if (par->method != MORV_METH_EMPL) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = emp_gen_create(par, sizeof(empl_gen), kName, empl_free, empl_clone, empl_info);
  empl_gen *G = EMPL_GEN(gen);
  G->observ = gen->distr->data.cemp.sample;
  G->n_observ = gen->distr->data.cemp.n_sample;
  _morv_par_free(par);
  if (!emp_observ_ok(gen, G->observ, G->n_observ)) {
    empl_free(gen);
    return nullptr;
  }
  std::sort(G->observ, G->observ + G->n_observ);
  _morv_gen_set_sampler_cont(gen, empl_sample, empl_sample_array);
  gen->init_status = MORV_OK;
  return gen;
}

} // extern "C"
