// HIST: sampling from a histogram, by inversion of the cumulated bin
// probabilities through a guide table and a uniform variate inside the bin:
// constructor, set-up, sampling (single and bulk), clone, information text.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "methods/empirical_int.h"
#include "methods/x_gen_bulk_int.h"

namespace {

constexpr const char *kName = "HIST";

// The variate that the uniform number u gives.
inline double hist_value(const hist_gen *G, double u) {
  const int n = G->n_hist;
  // below the total, so that the search ends on a bin of positive
  // probability even for a uniform number 1 from a caller's generator
  const double target = std::min(u * G->sum, G->vmax);
  int i = G->guide[std::min(static_cast<int>(u * n), n - 1)];
  // the first bin whose cumulated probability exceeds the target: a bin of
  // probability 0 never is that bin
  // the first step without a branch (its outcome is a coin flip), the rest
  // of the search is short and well predicted
  i += G->cumpv[i] <= target;
  while (G->cumpv[i] <= target)
    ++i;
  const double below = i ? G->cumpv[i - 1] : 0.;
  const double v = (target - below) / G->prob[i];
  double X;
  if (G->bins)
    X = (1. - v) * G->bins[i] + v * G->bins[i + 1];
  else {
    X = G->hmin + G->hwidth * (v + i);
    // a range wider than the largest double: the weighted mean of its ends
    if (__builtin_expect(!std::isfinite(X), 0)) {
      const double t = (v + i) / n;
      X = (1. - t) * G->hmin + t * G->hmax;
    }
  }
  return std::clamp(X, G->hmin, G->hmax); // rounding never leaves the range
}

double hist_sample(MORV_GEN *gen) { return hist_value(HIST_GEN(gen), _morv_call_urng(gen->urng)); }

size_t hist_sample_array(MORV_GEN *gen, double *x, size_t n) {
  const hist_gen *G = HIST_GEN(gen);
  return sample_per_uniform(gen, x, n, [G](double u) { return hist_value(G, u); });
}

// Cumulated probabilities. Reports and returns false for a probability that
// is negative or not finite, and for a sum that is 0 or not finite.
bool cumulate(MORV_GEN *gen) {
  hist_gen *G = HIST_GEN(gen);
  double sum = 0.;
  for (int i = 0; i < G->n_hist; ++i) {
    const double p = G->prob[i];
    if (p < 0.) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "probability < 0");
      return false;
    }
    if (!std::isfinite(p)) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "probability not finite");
      return false;
    }
    sum += p;
    G->cumpv[i] = sum;
  }
  if (!std::isfinite(sum)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "sum of probabilities not finite");
    return false;
  }
  if (sum == 0.) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "sum of probabilities = 0");
    return false;
  }
  G->sum = sum;
  G->vmax = std::nextafter(sum, 0.);
  return true;
}

// Guide table: entry s is the first bin whose cumulated probability exceeds
// a lower bound of every target that a uniform number of slice s gives (the
// bound is lowered by a few rounding errors, so the search never starts
// beyond its bin).
void make_guide(MORV_GEN *gen) {
  hist_gen *G = HIST_GEN(gen);
  const int n = G->n_hist;
  int j = 0;
  for (int s = 0; s < n; ++s) {
    const double a = static_cast<double>(s) * G->sum / n * (1. - 8. * DBL_EPSILON);
    while (j < n && G->cumpv[j] <= a)
      ++j;
    if (j == n) { // cannot happen: a stays below the sum
      _morv_warning(gen->genid, MORV_ERR_ROUNDOFF, "guide table");
      for (; s < n; ++s)
        G->guide[s] = 0;
      return;
    }
    G->guide[s] = j;
  }
}

// cumpv and guide share one block: n doubles, then n ints
void alloc_tables(hist_gen *G) {
  const size_t n = static_cast<size_t>(G->n_hist);
  G->cumpv = static_cast<double *>(_morv_alloc(n * (sizeof(double) + sizeof(int))));
  G->guide = reinterpret_cast<int *>(G->cumpv + n);
}

MORV_GEN *hist_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  hist_gen *G = HIST_GEN(clone);
  const morv_distr_cemp &D = clone->distr->data.cemp;
  G->prob = D.hist_prob;
  G->bins = D.hist_bins;
  alloc_tables(G);
  const size_t n = static_cast<size_t>(G->n_hist);
  memcpy(G->cumpv, HIST_GEN(gen)->cumpv, n * (sizeof(double) + sizeof(int)));
  return clone;
}

void free_tables(MORV_GEN *gen) { free(HIST_GEN(gen)->cumpv); }

void hist_free(MORV_GEN *gen) { emp_free(gen, MORV_METH_HIST, free_tables); }

void hist_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  emp_info_head(gen, "histogram of size=%d", HIST_GEN(gen)->n_hist);
  _morv_textbuf_append(info, "method: HIST (HISTogramm of empirical distribution)\n");
  _morv_textbuf_append(info, "\n");
  if (!help) return;
  _morv_textbuf_append(info, "parameters: none\n");
  _morv_textbuf_append(info, "\n");
}

// A distribution with a histogram: probabilities and a range.
bool has_histogram(const MORV_DISTR *distr) {
  return distr->data.cemp.hist_prob != nullptr && distr->data.cemp.n_hist > 0 &&
         (distr->set & MORV_DS_DOMAIN);
}

} // namespace

extern "C" {

MORV_PAR *morv_hist_new(const MORV_DISTR *distr) {
  if (distr == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != MORV_DISTR_CEMP) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  if (!has_histogram(distr)) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "histogram");
    return nullptr;
  }
  return _morv_par_new_default(distr, 0, MORV_METH_HIST, _morv_hist_init);
}

MORV_GEN *_morv_hist_init(MORV_PAR *par) {
  if (par->method != MORV_METH_HIST) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = emp_gen_create(par, sizeof(hist_gen), kName, hist_free, hist_clone, hist_info);
  _morv_par_free(par);
  // the caller may have changed the distribution since the constructor
  if (!has_histogram(gen->distr)) {
    _morv_error(gen->genid, MORV_ERR_DISTR_INCOMPLETE, "histogram");
    hist_free(gen);
    return nullptr;
  }
  morv_distr_cemp &D = gen->distr->data.cemp;
  if (D.hist_bins) {
    D.hist_min = D.hist_bins[0];
    D.hist_max = D.hist_bins[D.n_hist];
  }
  hist_gen *G = HIST_GEN(gen);
  G->n_hist = D.n_hist;
  G->prob = D.hist_prob;
  G->hmin = D.hist_min;
  G->hmax = D.hist_max;
  G->bins = D.hist_bins;
  G->hwidth = (G->hmax - G->hmin) / G->n_hist;
  G->sum = 0.;
  alloc_tables(G);
  if (!cumulate(gen)) {
    hist_free(gen);
    return nullptr;
  }
  make_guide(gen);
  _morv_gen_set_sampler_cont(gen, hist_sample, hist_sample_array);
  gen->init_status = MORV_OK;
  return gen;
}

} // extern "C"
