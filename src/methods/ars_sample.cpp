// ARS sampling, with and without checks, and the refinement of the hat at
// rejected points.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "methods/ars_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps100 = MORV_EPSILON_100;

using iv_t = morv_ars_interval;

// Rejections in a row after which a draw gives up: far beyond any hat that
// set-up accepts (every rejection splits an interval while the limit allows,
// which lowers the rejection constant). A hat so far above the density cannot
// give a variate in useful time, and the generator is switched off.
constexpr long kMaxRejections = 100000;

[[gnu::cold, gnu::noinline]] double too_many_rejections(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "too many rejections: hat far above PDF");
  gen->sample.cont = _morv_sample_cont_error;
  return kInf;
}

inline double logpdf(const MORV_GEN *gen, double x) {
  return gen->distr->data.cont.logpdf(x, gen->distr);
}

inline bool pedantic(const MORV_GEN *gen) { return gen->variant & MORV_ARS_VARFLAG_PEDANTIC; }

bool hard_failure(int r) { return r != MORV_OK && r != MORV_ERR_SILENT && r != MORV_ERR_INFINITY; }

// merges the result of one more interval computation into r
void merge_result(int *r, int next) {
  if (next == MORV_OK) return;
  if (hard_failure(next) || !hard_failure(*r)) *r = next;
}

// Splits the interval of L at x with log-density lx. Returns MORV_OK after a
// split, the soft failure (silent, infinity) or the hard one otherwise; a
// split that was not done leaves the records as they were.
int split(MORV_GEN *gen, iv_t *L, double x, double lx) {
  morv_ars_gen *G = ARS_GEN(gen);
  iv_t *R = L->next;
  if (!(x >= L->x && x <= R->x)) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "splitting point not in interval!");
    return MORV_ERR_SILENT;
  }
  const iv_t L0 = *L, R0 = *R;
  iv_t *N = nullptr;
  int r;
  if (std::isfinite(lx)) {
    N = _morv_ars_interval_new(gen, x, lx);
    if (N == nullptr) {
      _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
      return MORV_ERR_SHOULD_NOT_HAPPEN;
    }
    N->next = R;
    L->next = N;
    r = _morv_ars_interval_parameter(gen, L);
    merge_result(&r, _morv_ars_interval_parameter(gen, N));
  } else if (std::isfinite(L->logfx) && std::isfinite(R->logfx)) {
    r = MORV_ERR_GEN_CONDITION; // zero density between two points of positive density
  } else {
    // the zero-density end of the interval moves to x
    if (std::isfinite(L->logfx))
      R->x = x;
    else
      L->x = x;
    r = _morv_ars_interval_parameter(gen, L);
  }
  if (r != MORV_OK) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "Cannot split interval at given point.");
    if (hard_failure(r)) {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not log-concave");
      r = MORV_ERR_GEN_CONDITION;
    }
    *L = L0;
    *R = R0;
    if (N) {
      free(N);
      --G->n_intervals;
    }
    return r;
  }
  return MORV_OK;
}

// Improves the hat at a rejected point: MORV_OK, or MORV_ERR_GEN_CONDITION
// when the split showed that the density is not log-concave and pedantic mode
// switched the generator off.
int improve_hat(MORV_GEN *gen, iv_t *L, double x, double lx) {
  const int r = split(gen, L, x, lx);
  if (r == MORV_OK) {
    _morv_ars_make_area_table(gen);
    return MORV_OK;
  }
  // a split that was not done left the hat as it was: the areas stay valid
  if (!hard_failure(r)) return MORV_OK;
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "");
  if (pedantic(gen)) {
    gen->sample.cont = _morv_sample_cont_error;
    return MORV_ERR_GEN_CONDITION;
  }
  return MORV_OK;
}

// The round-off of a line a + b on the log scale: far from its point a
// tangent or secant is the difference of two large terms, and its error is
// relative to them, not to the result.
inline double line_roundoff(double a, double b) {
  return kEps100 * std::max(std::fabs(a), std::fabs(b));
}

// One sampler for both modes: CHECK compares the density with hat and squeeze
// at every point.
template <bool CHECK> double sample(MORV_GEN *gen) {
  morv_ars_gen *G = ARS_GEN(gen);
  if (G->intervals == nullptr) {
    _morv_error(gen->genid, CHECK ? MORV_ERR_GEN_CONDITION : MORV_ERR_GEN_DATA,
                "empty generator object");
    return kInf;
  }
  MORV_URNG *urng = gen->urng;
  const double *dom = gen->distr->data.cont.domain;
  for (long n = 0; n < kMaxRejections; ++n) {
    const double U = _morv_call_urng(urng) * G->A_total;
    iv_t *L;
    const iv_t *P;
    const double X = _morv_ars_hat_point(gen, U, &L, &P);
    const double logu = std::log(_morv_call_urng(urng));
    // log hat and log squeeze at X (the scale of the areas cancels)
    const double loghat = P->logfx + P->dlogfx * (X - P->x);
    const double logsq = L->logfx + L->sq * (X - L->x);
    // a point outside the domain (round-off at its ends, or a hat piece
    // inverted beyond the largest double) is no variate
    const bool inside = std::isfinite(X) && X >= dom[0] && X <= dom[1];
    double lx = 0.;
    if (CHECK) {
      lx = logpdf(gen, X);
      if (!inside)
        _morv_warning(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "generated point out of domain");
      if (_morv_fp_cmp(lx, loghat, kEps100) > 0 &&
          lx - loghat > line_roundoff(P->logfx, P->dlogfx * (X - P->x)))
        _morv_warning(gen->genid, MORV_ERR_GEN_CONDITION, "PDF > hat. Not log-concave!");
      if (_morv_fp_cmp(lx, logsq, kEps100) < 0 &&
          logsq - lx > line_roundoff(L->logfx, L->sq * (X - L->x)))
        _morv_warning(gen->genid, MORV_ERR_GEN_CONDITION, "PDF < squeeze. Not log-concave!");
    }
    const double logV = logu + loghat;
    if (inside) {
      // a point of zero density is never accepted, also when log(u) = -inf
      if (logsq >= logV && logsq > -kInf) return X;
      if (!CHECK) lx = logpdf(gen, X);
      if (logV <= lx && lx > -kInf) return X;
    }
    if (G->n_intervals < G->max_intervals) {
      // a point without a finite logPDF, or one that round-off put outside
      // its interval, is replaced by the arc-mean of the interval's ends
      double xs = X, ls = lx;
      if (!inside || !std::isfinite(lx) || !(X >= L->x && X <= L->next->x)) {
        xs = _morv_arcmean(L->x, L->next->x);
        ls = logpdf(gen, xs);
      }
      if (improve_hat(gen, L, xs, ls) != MORV_OK) return kInf; // switched off (pedantic)
    }
  }
  return too_many_rejections(gen);
}

// The point of a hat piece whose density at P.x underflows on the scale of
// the areas, so that neither the scaled density h nor V / h is representable,
// although the piece's area is not negligible (a steep tangent from far out in
// a tail): log(1 + t), t = dlogfx V / h, from the logarithms.
[[gnu::cold, gnu::noinline]] double underflowed_piece(const morv_ars_gen *G, const iv_t *P,
                                                      double V) {
  const double k = P->dlogfx;
  if (V == 0.) return P->x;
  const double lh = P->logfx - G->logA_max; // log h
  if (k == 0.) return P->x + V * std::exp(-lh);
  const double kV = k * V;
  const double lt = std::log(std::fabs(kV)) - lh; // log |t|
  if (kV > 0. && lt > 700.) return P->x + (lt + std::log1p(std::exp(-lt))) / k;
  const double t = std::copysign(std::exp(lt), kV);
  if (std::fabs(t) > 1.e-6) return P->x + std::log1p(t) / k;
  return P->x + (t / k) * (1. - t / 2. + t * t / 3.);
}

} // namespace

extern "C" {

double _morv_ars_hat_point(const MORV_GEN *gen, double U, iv_t **interval, const iv_t **piece) {
  const morv_ars_gen *G = ARS_GEN(gen);
  iv_t *L = _morv_ars_search(G, U);
  double V = U - L->A_cum; // <= 0
  // right of the tangent intersection the hat is the tangent at the
  // successor, and V is measured leftwards from its point
  const bool right = L->A_hat_right > -V;
  const iv_t *P = right ? L->next : L;
  V += right ? 0. : L->A_hat;
  *interval = L;
  *piece = P;
  if (__builtin_expect(!(P->inv_hx < kInf), 0)) return underflowed_piece(G, P, V);
  const double Vh = V * P->inv_hx; // V / h, h the hat at P.x
  if (P->dlogfx == 0.) return P->x + Vh;
  const double t = P->dlogfx * Vh;
  if (std::fabs(t) > 1.e-6) return P->x + std::log1p(t) * P->inv_dlogfx;
  double s = 1. - t / 2.;
  if (std::fabs(t) > 1.e-8) s += t * t / 3.;
  return P->x + Vh * s;
}

void _morv_ars_choose_sampler(MORV_GEN *gen) {
  // no bulk routine: the generic loop runs the single sampler
  if (gen->variant & MORV_ARS_VARFLAG_VERIFY)
    _morv_gen_set_sampler_cont(gen, sample<true>, nullptr);
  else
    _morv_gen_set_sampler_cont(gen, sample<false>, nullptr);
}

} // extern "C"
