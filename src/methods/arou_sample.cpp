// AROU sampling: the squeeze path, the outer triangles with the refinement
// of the envelope at rejected points, and sampling with checks.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "methods/arou_int.h"
#include "methods/rou_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// tolerance of the comparison of the density with the squeeze in verify mode
constexpr double kCheckTol = 1.0000000000000222;

using seg_t = morv_arou_segment;
using row_t = morv_arou_row;

// the row of the segment for U (guide table, then cumulated areas)
inline const row_t *row_search(const morv_arou_gen *G, double U, double UA) {
  const auto j = static_cast<std::ptrdiff_t>(U * G->guide_dsize);
  const row_t *r = G->row_guide[j] + static_cast<std::ptrdiff_t>(UA > G->row_guide_A_cum[j]);
  if (__builtin_expect(UA > r->A_cum, 0)) do
      ++r;
    while (UA > r->A_cum);
  return r;
}

// the x of the ray through the point of the chord at R (in [0, A_in))
inline double squeeze_point(const row_t *r, double R) {
  return (R * r->du + r->aru) / (R * r->dv + r->arv);
}

// the same from the records (sampling with checks)
inline seg_t *seg_search(const morv_arou_gen *G, double UA, double U) {
  seg_t *s = G->guide[static_cast<std::ptrdiff_t>(U * G->guide_dsize)];
  while (UA > s->A_cum && s->next)
    s = s->next;
  return s;
}

inline double squeeze_point(const seg_t *s, double R) {
  return (R * (s->ltp[0] - s->rtp[0]) + s->A_in * s->rtp[0]) /
         (R * (s->ltp[1] - s->rtp[1]) + s->A_in * s->rtp[1]);
}

// A point at the rounding edge of a finite domain end is put back on it.
template <bool CLAMP> inline double into_domain(const MORV_GEN *gen, double x) {
  if (!CLAMP) return x;
  const double *dom = gen->distr->data.cont.domain;
  return std::min(std::max(x, dom[0]), dom[1]);
}

// a uniform point of the outer triangle of s for R (in [A_in, A_in + A_out))
// and u2: its x and v; false when there is none (a zero or unbounded triangle
// reached by round-off, or a point on the u axis)
bool outer_point(const MORV_GEN *gen, const seg_t *s, double R, double u2, double *x, double *v) {
  const double u1 = (R - s->A_in) / s->A_out;
  if (!(u1 >= 0. && u1 < 1.)) return false;
  const double h = std::min(u1, u2), g = std::max(u1, u2);
  const double pu = h * s->ltp[0] + (g - h) * s->rtp[0] + (1. - g) * s->mid[0];
  const double pv = h * s->ltp[1] + (g - h) * s->rtp[1] + (1. - g) * s->mid[1];
  if (!(pv > 0.)) return false;
  *x = pu / pv;
  *v = pv;
  const double *dom = gen->distr->data.cont.domain;
  return *x >= dom[0] && *x <= dom[1];
}

// v of the chord of s on the ray of x (the squeeze boundary)
double squeeze_v(const seg_t *s, double x) {
  const double t =
      (s->rtp[0] - x * s->rtp[1]) / (x * (s->ltp[1] - s->rtp[1]) + (s->rtp[0] - s->ltp[0]));
  return s->rtp[1] * (1. - t) + t * s->ltp[1];
}

bool too_small(const morv_arou_gen *G) { return G->max_sqhratio * G->A_total > G->A_squeeze; }

// the refinement at a rejected point x of s; false when pedantic mode has
// disabled the generator
bool refine(MORV_GEN *gen, seg_t *s, double x, double fx) {
  morv_arou_gen *G = AROU_GEN(gen);
  if (G->n_segments >= G->max_segments) return true;
  if (!too_small(G)) {
    G->max_segments = G->n_segments; // the envelope is good enough: fixed from now on
    return true;
  }
  int changed = 0;
  const int r = _morv_arou_segment_split(gen, s, x, fx, &changed);
  if (r != MORV_OK && r != MORV_ERR_SILENT) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "");
    if (gen->variant & MORV_AROU_VARFLAG_PEDANTIC) {
      gen->sample.cont = _morv_sample_cont_error;
      return false;
    }
  }
  if (changed) _morv_arou_make_guide_table(gen);
  return true;
}

// after a point outside the squeeze: the outer triangle, then further trials
// with the auxiliary uniforms
template <bool CLAMP, typename A>
[[gnu::noinline]] double sample_rejection(MORV_GEN *gen, const row_t *r, double R, A &aux) {
  for (long trial = 0; trial < MORV_ROU_MAX_TRIALS; ++trial) {
    morv_arou_gen *G = AROU_GEN(gen);
    seg_t *s = G->row_seg[r - G->rows];
    double x, v;
    if (outer_point(gen, s, R, aux(), &x, &v)) {
      const double fx = _morv_arou_pdf(gen, x);
      if (!refine(gen, s, x, fx)) return kInf;
      if (_morv_rou_accept(v * v, fx)) return x;
    }
    G = AROU_GEN(gen);
    const double U = aux();
    const double UA = U * G->A_total;
    r = row_search(G, U, UA);
    R = r->A_cum - UA;
    if (R < r->A_in) return into_domain<CLAMP>(gen, squeeze_point(r, R));
  }
  return _morv_rou_too_many_trials(gen);
}

// one variate: the first uniform from main, the rest from aux
template <bool CLAMP> struct Draw {
  static constexpr size_t least = 1;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &main, A &aux) {
    const morv_arou_gen *G = AROU_GEN(gen);
    const double U = main();
    const double UA = U * G->A_total;
    const row_t *r = row_search(G, U, UA);
    const double R = r->A_cum - UA;
    if (__builtin_expect(R < r->A_in, 1)) // inside the squeeze: no density evaluation
      return into_domain<CLAMP>(G->owner, squeeze_point(r, R));
    return sample_rejection<CLAMP>(G->owner, r, R, aux);
  }
};

void not_t_concave(const MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not T-concave.");
}

double sample_check(MORV_GEN *gen) {
  MORV_URNG *urng = gen->urng;
  for (long trial = 0; trial < MORV_ROU_MAX_TRIALS; ++trial) {
    morv_arou_gen *G = AROU_GEN(gen);
    const double U = _morv_call_urng(urng);
    const double UA = U * G->A_total;
    seg_t *s = seg_search(G, UA, U);
    const double R = s->A_cum - UA;
    if (R < s->A_in) {
      const double x = into_domain<true>(gen, squeeze_point(s, R));
      const double w = squeeze_v(s, x);
      if (_morv_arou_pdf(gen, x) * kCheckTol < w * w) not_t_concave(gen);
      return x;
    }
    urng = gen->urng_aux;
    double x, v;
    if (outer_point(gen, s, R, _morv_call_urng(urng), &x, &v)) {
      const double fx = _morv_arou_pdf(gen, x);
      const double w = squeeze_v(s, x);
      // the density lies above the squeeze (within round-off)
      if (fx * kCheckTol < w * w) not_t_concave(gen);
      if (!refine(gen, s, x, fx)) return kInf;
      if (_morv_rou_accept(v * v, fx)) return x;
    }
  }
  return _morv_rou_too_many_trials(gen);
}

} // namespace

extern "C" void _morv_arou_choose_sampler(MORV_GEN *gen) {
  const double *dom = gen->distr->data.cont.domain;
  const bool finite_end = std::isfinite(dom[0]) || std::isfinite(dom[1]);
  if (gen->variant & MORV_AROU_VARFLAG_VERIFY)
    _morv_gen_set_sampler_cont(gen, sample_check, nullptr);
  else if (finite_end)
    _morv_rou_set_sampler<Draw<true>>(gen);
  else
    _morv_rou_set_sampler<Draw<false>>(gen);
}
