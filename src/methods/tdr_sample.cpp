// TDR sampling: the three variants with and without checks, and the
// refinement of the hat at rejected points.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "methods/tdr_int.h"
#include "methods/x_gen_bulk_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps100 = MORV_EPSILON_100;

using iv_t = morv_tdr_interval;

template <bool LOG> inline double invert(const iv_t *iv, double V) {
  return LOG ? _morv_tdr_invert_log(iv, V) : _morv_tdr_invert_sqrt(iv, V);
}

template <bool LOG> inline double hat(const iv_t *iv, double x) {
  return LOG ? _morv_tdr_hat_log(iv, x) : _morv_tdr_hat_sqrt(iv, x);
}

// c ? a : b, without a branch (for choices that are random and so would be
// mispredicted half of the time)
inline iv_t *pick(bool c, iv_t *a, iv_t *b) {
  const auto mask = -static_cast<uintptr_t>(c);
  const auto ua = reinterpret_cast<uintptr_t>(a), ub = reinterpret_cast<uintptr_t>(b);
  return reinterpret_cast<iv_t *>(ub ^ ((ua ^ ub) & mask));
}

// interval search: the guide table gives the start, the cumulated areas the end
inline iv_t *search(const morv_tdr_gen *G, double U) {
  iv_t *iv = G->guide[static_cast<int>(U * G->guide_dsize)];
  const double UA = U * G->A_total;
  // Most searches end after none or one step, at random: the first step is
  // taken without a branch (a mispredicted branch costs more than the extra
  // load), longer walks by the loop. The closing record is never passed.
  iv = pick(UA > iv->A_cum, iv->next, iv);
  while (UA > iv->A_cum)
    iv = iv->next;
  return iv;
}

inline double empty_generator(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_DATA, "empty generator object");
  return kInf;
}

inline bool pedantic(const MORV_GEN *gen) { return gen->variant & MORV_TDR_VARFLAG_PEDANTIC; }

// Rejections in a row after which a draw gives up: far beyond any hat that
// set-up accepts, whose rejection constant stays small (each split during
// sampling lowers it further). A hat so far above the density cannot give a
// variate in useful time, and the generator is switched off.
constexpr long kMaxRejections = 100000;

[[gnu::cold, gnu::noinline]] double too_many_rejections(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "too many rejections: hat far above PDF");
  gen->sample.cont = _morv_sample_cont_error;
  return kInf;
}

/* ---- plain sampling -------------------------------------------------------- */

// Each variant's sampling is written once, over the sources of its uniform
// numbers (see methods/x_gen_bulk_int.h): main for the first trial, aux for
// the trials after a rejection. The single samplers draw through the objects;
// the bulk routines hand in the sources that fit the uniform generators.

// The auxiliary source of single calls: the generator's auxiliary uniform
// generator, looked up only when a trial was rejected.
struct UrngAuxOf {};

template <typename S> inline double next_aux(S &aux, const MORV_GEN *) { return aux(); }
inline double next_aux(UrngAuxOf &, const MORV_GEN *gen) { return _morv_call_urng(gen->urng_aux); }

enum Trial { kRejected = 0, kDone = 1 };

// One trial of GW with the uniforms of src: kDone with the point in X (or
// with +inf after a failure that switched the generator off), else kRejected.
template <bool LOG, typename S> inline int gw_trial(MORV_GEN *gen, S &src, double &X) {
  morv_tdr_gen *G = TDR_GEN(gen);
  const double U = G->U_min + next_aux(src, gen) * (G->U_max - G->U_min);
  iv_t *L = search(G, U);
  const iv_t *R = L->next;
  double V = U * G->A_total - L->A_cum;
  // the right part lies below the tangent at the successor (chosen without
  // a branch: both parts are equally likely)
  const bool right = -V < L->A_hat_right;
  const iv_t *P = pick(right, L->next, L);
  V += (!right) * L->A_hat;
  X = P->x + invert<LOG>(P, V);
  const double u = next_aux(src, gen);
  // a point beyond the largest double (a tail of the hat that heavy) is
  // no variate: every test below would accept it
  if (__builtin_expect(!(std::fabs(X) <= DBL_MAX), 0)) return kRejected;
  double fx;
  if (LOG) {
    const double W = u * hat<LOG>(P, X);
    if (W <= std::min(L->fx, R->fx)) return kDone;
    if (L->A_squeeze > 0. && W <= L->fx * std::exp(L->sq * (X - L->x))) return kDone;
    fx = _morv_tdr_pdf(gen, X);
    if (G->n_intervals < G->max_intervals && _morv_tdr_gw_improve_hat(gen, L, X, fx) != MORV_OK &&
        pedantic(gen)) {
      X = kInf;
      return kDone;
    }
    return W <= fx;
  }
  // W = u * hat = u / t^2: the tests are multiplied through by t^2
  const double t = P->Tfx + P->dTfx * (X - P->x), t2 = t * t;
  if (u <= std::min(L->fx, R->fx) * t2) return kDone;
  if (L->A_squeeze > 0.) {
    const double s = L->Tfx + L->sq * (X - L->x);
    if (u * (s * s) <= t2) return kDone;
  }
  fx = _morv_tdr_pdf(gen, X);
  if (G->n_intervals < G->max_intervals && _morv_tdr_gw_improve_hat(gen, L, X, fx) != MORV_OK &&
      pedantic(gen)) {
    X = kInf;
    return kDone;
  }
  return u <= fx * t2;
}

// GW after a rejected first trial: further trials with the auxiliary uniforms
template <bool LOG, typename A> [[gnu::noinline]] double gw_rejection(MORV_GEN *gen, A &aux) {
  double X;
  for (long n = 0; gw_trial<LOG>(gen, aux, X) == kRejected;)
    if (++n == kMaxRejections) return too_many_rejections(gen);
  return X;
}

template <bool LOG, typename M, typename A> inline double gw_draw(MORV_GEN *gen, M &main, A &aux) {
  if (TDR_GEN(gen)->intervals == nullptr) return empty_generator(gen);
  double X;
  if (gw_trial<LOG>(gen, main, X)) return X;
  return gw_rejection<LOG>(gen, aux);
}

/* PS and IA read the rows (see morv_tdr_row): one cache line per trial */

using row_t = morv_tdr_row;

// What the accepted paths of PS and IA read of the generator, held in locals:
// a loop that stores variates would otherwise load the fields again after
// every store (a stored double might be one of them).
struct RowView {
  double A_total, guide_dsize, U_min, U_range;
  const row_t *const *row_guide;
  const double *row_guide_A_cum;
  int full_range;
  explicit RowView(const morv_tdr_gen *G)
      : A_total(G->A_total), guide_dsize(G->guide_dsize), U_min(G->U_min), U_range(G->U_range),
        row_guide(G->row_guide), row_guide_A_cum(G->row_guide_A_cum), full_range(G->full_range) {}
};

// the row of the interval for U (as search() on the records)
inline const row_t *row_search(const RowView &T, double U, double UA) {
  const auto j = static_cast<std::ptrdiff_t>(U * T.guide_dsize);
  const row_t *r = T.row_guide[j] + static_cast<std::ptrdiff_t>(UA > T.row_guide_A_cum[j]);
  if (__builtin_expect(UA > r->A_cum, 0)) // out of the straight path
    do
      ++r;
    while (UA > r->A_cum);
  return r;
}

// the point for the area V measured from x, by the values of the record
template <bool LOG> inline double row_point(const row_t *r, double V) {
  const morv_tdr_row_piece &p = r->piece;
  return r->x + (LOG ? _morv_tdr_invert_log_by(V, p.inv_a, p.dTfx, p.inv_b)
                     : _morv_tdr_invert_sqrt_by(V, p.inv_a, p.inv_b));
}

// IA: the point for V = U*A_total - A_cum inside the squeeze
template <bool LOG> inline double ia_point(const row_t *r, double V) {
  if (LOG) return row_point<LOG>(r, V * r->piece.ia_inv_sq + r->piece.A_hat_right);
  const morv_tdr_row_ratio &q = r->ratio;
  return (q.num_a * V + q.num_b) / (q.den_a * V + q.den_b);
}

inline iv_t *record_of(const morv_tdr_gen *G, const row_t *r) { return G->row_iv[r - G->rows]; }

// PS: the point of the hat for the uniform u and its row
template <bool LOG> inline double ps_point(const RowView &T, double u, const row_t **row) {
  double U = u, UA;
  if (__builtin_expect(T.full_range, 1)) // without truncation U = 0 + u*1 = u: the short path
    UA = u * T.A_total;
  else {
    U = T.U_min + u * T.U_range;
    // U rounded above 1 must not lead the search past the last interval
    UA = std::min(U * T.A_total, T.A_total);
  }
  const row_t *r = row_search(T, U, UA);
  *row = r;
  return row_point<LOG>(r, UA - r->A_cum + r->piece.A_hat_right);
}

// The accepted paths, shared by the single samplers and the passes of the
// bulk loops. PS: the point X for the uniforms u and W, accepted when W falls
// below the proportional squeeze of its row r.
template <bool LOG>
inline bool ps_accept(const RowView &T, double u, double W, double &X, const row_t *&r) {
  X = ps_point<LOG>(T, u, &r);
  return W <= r->sq;
}

// IA: the point X for the uniform U, accepted at once inside the squeeze;
// else the row r and V = U*A_total - A_cum go on to the rejection.
template <bool LOG>
inline bool ia_accept(const RowView &T, double U, double &X, const row_t *&r, double &V) {
  const double UA = U * T.A_total;
  r = row_search(T, U, UA);
  V = UA - r->A_cum;
  X = ia_point<LOG>(r, V);
  return V >= r->ia_lim;
}

// PS after a point outside the proportional squeeze: the test with the
// density, then further trials with the auxiliary uniforms
template <bool LOG, typename A>
[[gnu::noinline]] double ps_rejection(MORV_GEN *gen, const row_t *r, double X, double W, A &aux) {
  for (long n = 0;; ++n) {
    if (n == kMaxRejections) return too_many_rejections(gen);
    morv_tdr_gen *G = TDR_GEN(gen);
    iv_t *L = record_of(G, r);
    const double fx = _morv_tdr_pdf(gen, X);
    if (W * hat<LOG>(L, X) <= fx && std::fabs(X) <= DBL_MAX) return X;
    if (G->n_intervals < G->max_intervals && _morv_tdr_ps_improve_hat(gen, L, X, fx) != MORV_OK &&
        pedantic(gen))
      return kInf;
    const double u = next_aux(aux, gen);
    W = next_aux(aux, gen);
    if (ps_accept<LOG>(RowView(TDR_GEN(gen)), u, W, X, r)) return X;
  }
}

template <bool LOG, typename M, typename A> inline double ps_draw(MORV_GEN *gen, M &main, A &aux) {
  const morv_tdr_gen *G = TDR_GEN(gen);
  if (G->intervals == nullptr) return empty_generator(gen);
  // both uniforms first, then the point
  const double u = main();
  const double W = main();
  const row_t *r;
  double X;
  if (__builtin_expect(ps_accept<LOG>(RowView(G), u, W, X, r), 1)) return X;
  return ps_rejection<LOG>(G->owner, r, X, W, aux);
}

// IA after a point outside the squeeze: the test with the density, then
// further trials with the auxiliary uniforms
template <bool LOG, typename A>
[[gnu::noinline]] double ia_rejection(MORV_GEN *gen, const row_t *r, double V, A &aux) {
  for (long n = 0;; ++n) {
    if (n == kMaxRejections) return too_many_rejections(gen);
    morv_tdr_gen *G = TDR_GEN(gen);
    iv_t *L = record_of(G, r);
    // the part below the hat outside the squeeze, stretched over the interval
    V = (V + L->ia_sqA) * L->ia_inv_rest + L->A_hat_right;
    double X = L->x + invert<LOG>(L, V);
    const double W = next_aux(aux, gen);
    const double fx = _morv_tdr_pdf(gen, X);
    if (fx >= hat<LOG>(L, X) * (L->sq + W * (1. - L->sq)) && std::fabs(X) <= DBL_MAX) return X;
    if (G->n_intervals < G->max_intervals && _morv_tdr_ps_improve_hat(gen, L, X, fx) != MORV_OK &&
        pedantic(gen))
      return kInf;
    const double U = next_aux(aux, gen);
    if (ia_accept<LOG>(RowView(TDR_GEN(gen)), U, X, r, V)) return X;
  }
}

template <bool LOG, typename M, typename A> inline double ia_draw(MORV_GEN *gen, M &main, A &aux) {
  const morv_tdr_gen *G = TDR_GEN(gen);
  if (G->intervals == nullptr) return empty_generator(gen);
  // only G is kept across the uniform: its fields are then one load away
  const double U = main();
  const row_t *r;
  double X, V;
  if (__builtin_expect(ia_accept<LOG>(RowView(G), U, X, r, V), 1)) return X; // inside the squeeze
  return ia_rejection<LOG>(G->owner, r, V, aux);
}

// Passes of the bulk loops over uniforms already drawn: the accepted paths
// one variate after another, up to the first variate outside the squeeze;
// they return how many variates they made.
template <bool LOG> size_t ia_pass(const RowView &T, const double *u, size_t m, double *x) {
  for (size_t t = 0; t < m; ++t) {
    const row_t *r;
    double X, V;
    if (__builtin_expect(!ia_accept<LOG>(T, u[t], X, r, V), 0)) return t;
    x[t] = X;
  }
  return m;
}

template <bool LOG> size_t ps_pass(const RowView &T, const double *u, size_t m, double *x) {
  for (size_t t = 0; t < m; ++t) {
    const row_t *r;
    double X;
    if (__builtin_expect(!ps_accept<LOG>(T, u[2 * t], u[2 * t + 1], X, r), 0)) return t;
    x[t] = X;
  }
  return m;
}

// The variants as types: each draws one variate and says how many main
// uniforms a variate takes at least.
template <bool LOG> struct GwDraw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &main, A &aux) {
    return gw_draw<LOG>(gen, main, aux);
  }
};
template <bool LOG> struct PsDraw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &main, A &aux) {
    return ps_draw<LOG>(gen, main, aux);
  }
};
template <bool LOG> struct IaDraw {
  static constexpr size_t least = 1;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &main, A &aux) {
    return ia_draw<LOG>(gen, main, aux);
  }
};

// single sampler: through the uniform generator objects
template <typename D> double sample_one(MORV_GEN *gen) {
  UrngCall main{gen->urng};
  UrngAuxOf aux;
  return D::draw(gen, main, aux);
}

// bulk routine: the same draws, with the sources that fit the generators; it
// stops once a failure replaced the sampling routine (GW)
template <typename D> size_t sample_many(MORV_GEN *gen, double *x, size_t n) {
  return with_urng_sources(gen, [gen, x, n](auto &main, auto &aux) -> size_t {
    for (size_t i = 0; i < n; ++i) {
      main.ahead(numbers_after(i, n, D::least));
      x[i] = D::draw(gen, main, aux);
      if (__builtin_expect(gen->sample.cont != sample_one<D>, 0)) return i + 1;
    }
    return n;
  });
}

// Bulk PS and IA: the main uniforms come in blocks (never more than the
// variates still to come take), and the accepted path runs over a block in
// one pass. A variate outside the squeeze takes its uniforms from the block
// and goes the single sampler's way; the numbers of its rejection come from
// the block too when the auxiliary generator is the main one. body(blk, aux)
// makes the variates.
template <typename Body> size_t with_block(MORV_GEN *gen, Body &&body) {
  double buf[kUrngBlock];
  UrngBlock blk{gen->urng, buf};
  if (gen->urng_aux == nullptr || gen->urng_aux == gen->urng) return body(blk, blk);
  UrngCall aux{gen->urng_aux};
  return body(blk, aux);
}

template <bool LOG> size_t ia_many(MORV_GEN *gen, double *x, size_t n) {
  if (TDR_GEN(gen)->intervals == nullptr) return 0; // single calls report it
  return with_block(gen, [gen, x, n](UrngBlock &blk, auto &aux) -> size_t {
    size_t i = 0;
    while (i < n) {
      if (blk.pos == blk.len) blk.fill(n - i); // one number per variate at least
      const morv_tdr_gen *G = TDR_GEN(gen);
      const RowView T(G);
      const size_t m = std::min(blk.len - blk.pos, n - i);
      const size_t t = ia_pass<LOG>(T, blk.buf + blk.pos, m, x + i);
      blk.pos += t;
      i += t;
      if (t == m) continue;
      const row_t *r; // variate i lies outside the squeeze
      double X, V;
      ia_accept<LOG>(T, blk.buf[blk.pos++], X, r, V);
      blk.ahead(numbers_after(i, n, 1));
      x[i++] = ia_rejection<LOG>(G->owner, r, V, aux);
      if (gen->sample.cont != sample_one<IaDraw<LOG>>) return i;
    }
    return n;
  });
}

template <bool LOG> size_t ps_many(MORV_GEN *gen, double *x, size_t n) {
  if (TDR_GEN(gen)->intervals == nullptr) return 0; // single calls report it
  return with_block(gen, [gen, x, n](UrngBlock &blk, auto &aux) -> size_t {
    size_t i = 0;
    while (i < n) {
      if (blk.pos == blk.len)
        blk.fill(2 * std::min(n - i, kUrngBlock)); // two numbers per variate at least
      if (blk.len - blk.pos < 2) { // a variate across the end of the block: the single way
        blk.ahead(numbers_after(i, n, 2));
        x[i++] = ps_draw<LOG>(gen, blk, aux);
        if (gen->sample.cont != sample_one<PsDraw<LOG>>) return i;
        continue;
      }
      const morv_tdr_gen *G = TDR_GEN(gen);
      const RowView T(G);
      const size_t m = std::min((blk.len - blk.pos) / 2, n - i);
      const size_t t = ps_pass<LOG>(T, blk.buf + blk.pos, m, x + i);
      blk.pos += 2 * t;
      i += t;
      if (t == m) continue;
      const row_t *r; // variate i lies outside the proportional squeeze
      double X;
      const double u = blk.buf[blk.pos], W = blk.buf[blk.pos + 1];
      blk.pos += 2;
      ps_accept<LOG>(T, u, W, X, r);
      blk.ahead(numbers_after(i, n, 2));
      x[i++] = ps_rejection<LOG>(G->owner, r, X, W, aux);
      if (gen->sample.cont != sample_one<PsDraw<LOG>>) return i;
    }
    return n;
  });
}

/* ---- sampling with checks -------------------------------------------------- */

void check_point(MORV_GEN *gen, double X, double h, double s, double fx, bool plain_domain) {
  const double *dom = TDR_GEN(gen)->ydom;
  const bool outside =
      plain_domain ? (X < dom[0] || X > dom[1])
                   : (_morv_fp_cmp(X, dom[0], kEps100) < 0 || _morv_fp_cmp(X, dom[1], kEps100) > 0);
  if (outside)
    _morv_warning(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "generated point out of domain");
  if (_morv_fp_cmp(fx, h, kEps100) > 0)
    _morv_warning(gen->genid, MORV_ERR_GEN_CONDITION, "PDF > hat. Not T-concave!");
  if (_morv_fp_cmp(fx, s, kEps100) < 0)
    _morv_warning(gen->genid, MORV_ERR_GEN_CONDITION, "PDF < squeeze. Not T-concave!");
}

} // namespace

// The point in the left tail of the hat (the tangent at P, unbounded to the
// left) below which the hat has the area A. Measured from the tail's end, so
// that a tiny A keeps its precision (measured from P.x it is lost in the
// difference to the tail's whole area).
double left_tail_point(const MORV_GEN *gen, const iv_t *P, double A) {
  if (_morv_tdr_is_log(gen)) // A = fx/dTfx exp(dTfx (X - x))
    return P->x + std::log(A * P->dTfx / P->fx) / P->dTfx;
  // T = -1/sqrt(f): A = -1 / (dTfx t(X)), t(X) = Tfx + dTfx (X - x)
  return P->x + (-1. / (P->dTfx * A) - P->Tfx) / P->dTfx;
}

extern "C" {

double _morv_tdr_gw_hat_point(const MORV_GEN *gen, double U, iv_t **interval, double *hx,
                              double *sqx) {
  const morv_tdr_gen *G = TDR_GEN(gen);
  iv_t *L = search(G, U);
  const iv_t *R = L->next;
  double V = U * G->A_total - L->A_cum;
  const iv_t *P;
  if (-V < L->A_hat_right)
    P = R;
  else {
    V += L->A_hat;
    P = L;
  }
  const bool log = _morv_tdr_is_log(gen);
  // the first interval of an unbounded domain is the tail of the tangent at
  // R; far in it (where V lost the precision of U) the point comes from its end
  const bool tail = L == G->intervals && !(L->x > -kInf) && U * G->A_total < 0x1p-30 * L->A_hat;
  if (tail) P = R;
  const double X = tail ? left_tail_point(gen, P, U * G->A_total)
                        : P->x + (log ? _morv_tdr_invert_log(P, V) : _morv_tdr_invert_sqrt(P, V));
  *interval = L;
  *hx = _morv_tdr_hat_value(gen, P, X);
  *sqx = 0.;
  if (L->A_squeeze > 0.) {
    if (log)
      *sqx = L->fx * std::exp(L->sq * (X - L->x));
    else {
      const double t = L->Tfx + L->sq * (X - L->x);
      *sqx = 1. / (t * t);
    }
  }
  return X;
}

double _morv_tdr_ps_hat_point(const MORV_GEN *gen, double U, iv_t **interval, double *hx,
                              double *sqx) {
  const morv_tdr_gen *G = TDR_GEN(gen);
  iv_t *L = search(G, U);
  const double V = U * G->A_total - L->A_cum + L->A_hat_right;
  // far in the left tail (where V lost the precision of U) from its end
  const bool tail = L == G->intervals && !(L->ip > -kInf) &&
                    U * G->A_total < 0x1p-30 * (L->A_hat - L->A_hat_right);
  const double X = tail ? left_tail_point(gen, L, U * G->A_total)
                        : L->x + (_morv_tdr_is_log(gen) ? _morv_tdr_invert_log(L, V)
                                                        : _morv_tdr_invert_sqrt(L, V));
  *interval = L;
  *hx = _morv_tdr_hat_value(gen, L, X);
  *sqx = L->sq * *hx;
  return X;
}

} // extern "C"

namespace {

// GW and PS with checks: every trial computes the hat, the squeeze and the
// density at the point and reports what contradicts T-concavity
template <bool GW> double sample_check(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  if (G->intervals == nullptr) return empty_generator(gen);
  MORV_URNG *urng = gen->urng;
  for (long n = 0;; ++n) {
    if (n == kMaxRejections) return too_many_rejections(gen);
    const double U = G->U_min + _morv_call_urng(urng) * (G->U_max - G->U_min);
    iv_t *L;
    double h, s;
    const double X = GW ? _morv_tdr_gw_hat_point(gen, U, &L, &h, &s)
                        : _morv_tdr_ps_hat_point(gen, U, &L, &h, &s);
    const double fx = _morv_tdr_pdf(gen, X);
    const double u = _morv_call_urng(urng);
    check_point(gen, X, h, s, fx, GW);
    if (!(std::fabs(X) <= DBL_MAX)) { // beyond the largest double: no variate
      urng = gen->urng_aux;
      continue;
    }
    if (GW) {
      const double W = u * h;
      if ((W <= L->fx && W <= L->next->fx) || W <= s) return X;
      if (G->n_intervals < G->max_intervals && _morv_tdr_gw_improve_hat(gen, L, X, fx) != MORV_OK &&
          pedantic(gen))
        return kInf;
      if (W <= fx) return X;
    } else {
      if (u <= L->sq || fx >= u * h) return X;
      if (G->n_intervals < G->max_intervals && _morv_tdr_ps_improve_hat(gen, L, X, fx) != MORV_OK &&
          pedantic(gen))
        return kInf;
    }
    urng = gen->urng_aux;
  }
}

double sample_ia_check(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  if (G->intervals == nullptr) return empty_generator(gen);
  const bool log = _morv_tdr_is_log(gen);
  MORV_URNG *urng = gen->urng;
  for (long n = 0;; ++n) {
    if (n == kMaxRejections) return too_many_rejections(gen);
    const double U = _morv_call_urng(urng);
    iv_t *L = search(G, U);
    double V = U * G->A_total - L->A_cum;
    const bool immediate = L->sq > 0. && V >= -L->sq * L->A_hat;
    V = immediate ? V / L->sq : (V + L->sq * L->A_hat) / (1. - L->sq);
    V += L->A_hat_right;
    const double X = L->x + (log ? _morv_tdr_invert_log(L, V) : _morv_tdr_invert_sqrt(L, V));
    const double h = _morv_tdr_hat_value(gen, L, X);
    const double fx = _morv_tdr_pdf(gen, X);
    check_point(gen, X, h, L->sq * h, fx, false);
    if (!(std::fabs(X) <= DBL_MAX)) { // beyond the largest double: no variate
      urng = gen->urng_aux;
      continue;
    }
    if (immediate) return X;
    urng = gen->urng_aux;
    const double W = _morv_call_urng(urng);
    if (fx >= h * (L->sq + W * (1. - L->sq))) return X;
    if (G->n_intervals < G->max_intervals && _morv_tdr_ps_improve_hat(gen, L, X, fx) != MORV_OK &&
        pedantic(gen))
      return kInf;
  }
}

/* ---- refinement ------------------------------------------------------------ */

bool hard_failure(int r) { return r != MORV_OK && r != MORV_ERR_SILENT && r != MORV_ERR_INFINITY; }

// merges the result of one more interval computation into r
void merge_result(int *r, int next) {
  if (next == MORV_OK) return;
  if (hard_failure(next) || !hard_failure(*r)) *r = next;
}

int improve_hat(MORV_GEN *gen, iv_t *iv, double x, double fx,
                int (*split)(MORV_GEN *, iv_t *, double, double)) {
  morv_tdr_gen *G = TDR_GEN(gen);
  if (G->max_sqhratio * G->A_total <= G->A_squeeze) {
    G->max_intervals = G->n_intervals; // the hat is good enough: fixed from now on
    return MORV_OK;
  }
  const int r = split(gen, iv, x, fx);
  if (r == MORV_OK) {
    _morv_tdr_make_guide_table(gen);
    return MORV_OK;
  }
  // a split that was not done left the hat as it was: the table stays valid
  if (!hard_failure(r)) return MORV_OK;
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "");
  if (pedantic(gen)) {
    gen->sample.cont = _morv_sample_cont_error;
    return MORV_ERR_GEN_CONDITION;
  }
  _morv_tdr_make_guide_table(gen);
  return MORV_OK;
}

void split_failed(MORV_GEN *gen, int r) {
  _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "Cannot split interval at given point.");
  if (hard_failure(r)) _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not T-concave");
}

// share of the interval in the total (hat - squeeze) area, relative to the average
bool not_worth_splitting(const morv_tdr_gen *G, const iv_t *iv) {
  return (iv->A_hat - iv->A_squeeze) * G->n_intervals / (G->A_total - G->A_squeeze) <
         G->bound_for_adding;
}

/* ---- points in x ------------------------------------------------------------ */

// Mapped or truncated generators: the variant's point taken to x. Round-off
// can put a point just outside the domain of the variates (at the end of a
// bounded domain, or of a narrow truncation); such a point is drawn again, a
// bounded number of times.
double sample_in_x(MORV_GEN *gen) {
  constexpr int kTries = 100;
  for (int i = 0; i < kTries; ++i) {
    const morv_tdr_gen *G = TDR_GEN(gen);
    const double y = G->inner_sample(gen);
    if (!std::isfinite(y)) return y; // a failure, which was reported
    const double x = G->loc + G->scale * y;
    if (x >= G->xtrunc[0] && x <= G->xtrunc[1]) return x;
  }
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "points outside the domain");
  return kInf;
}

} // namespace

extern "C" {

void _morv_tdr_choose_sampler(MORV_GEN *gen) {
  const bool log = _morv_tdr_is_log(gen);
  const bool verify = gen->variant & MORV_TDR_VARFLAG_VERIFY;
  // the samplers with checks have no bulk routine: the generic loop runs them
  switch (gen->variant & MORV_TDR_VARMASK_VARIANT) {
  case MORV_TDR_VARIANT_GW:
    if (verify)
      _morv_gen_set_sampler_cont(gen, sample_check<true>, nullptr);
    else if (log)
      _morv_gen_set_sampler_cont(gen, sample_one<GwDraw<true>>, sample_many<GwDraw<true>>);
    else
      _morv_gen_set_sampler_cont(gen, sample_one<GwDraw<false>>, sample_many<GwDraw<false>>);
    break;
  case MORV_TDR_VARIANT_IA:
    if (verify)
      _morv_gen_set_sampler_cont(gen, sample_ia_check, nullptr);
    else if (log)
      _morv_gen_set_sampler_cont(gen, sample_one<IaDraw<true>>, ia_many<true>);
    else
      _morv_gen_set_sampler_cont(gen, sample_one<IaDraw<false>>, ia_many<false>);
    break;
  default:
    if (verify)
      _morv_gen_set_sampler_cont(gen, sample_check<false>, nullptr);
    else if (log)
      _morv_gen_set_sampler_cont(gen, sample_one<PsDraw<true>>, ps_many<true>);
    else
      _morv_gen_set_sampler_cont(gen, sample_one<PsDraw<false>>, ps_many<false>);
  }
  // mapped or truncated: the points go through sample_in_x (and bulk calls
  // through the generic loop)
  morv_tdr_gen *G = TDR_GEN(gen);
  G->inner_sample = gen->sample.cont;
  if (G->mapped || (gen->distr->set & MORV_DS_TRUNCATED))
    _morv_gen_set_sampler_cont(gen, sample_in_x, nullptr);
}

int _morv_tdr_gw_improve_hat(MORV_GEN *gen, iv_t *iv, double x, double fx) {
  return improve_hat(gen, iv, x, fx, _morv_tdr_gw_interval_split);
}

int _morv_tdr_ps_improve_hat(MORV_GEN *gen, iv_t *iv, double x, double fx) {
  return improve_hat(gen, iv, x, fx, _morv_tdr_ps_interval_split);
}

int _morv_tdr_gw_interval_split(MORV_GEN *gen, iv_t *L, double x, double fx) {
  morv_tdr_gen *G = TDR_GEN(gen);
  iv_t *R = L->next;
  if (x < L->x || x > R->x) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "splitting point not in interval!");
    return MORV_ERR_SILENT;
  }
  if (not_worth_splitting(G, L)) return MORV_ERR_SILENT;
  if (fx < 0.) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) < 0.!");
    return MORV_ERR_GEN_DATA;
  }
  const iv_t L0 = *L, R0 = *R;
  iv_t *N = nullptr;
  int r;
  if (fx <= 0.) {
    if (L->fx <= 0.)
      L->x = x;
    else if (R->fx <= 0.)
      R->x = x;
    else {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not T-concave");
      return MORV_ERR_GEN_CONDITION;
    }
    r = _morv_tdr_gw_interval_parameter(gen, L);
  } else {
    N = _morv_tdr_interval_new(gen, x, fx, 0);
    if (N == nullptr) {
      _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
      return MORV_ERR_SHOULD_NOT_HAPPEN;
    }
    N->prev = L;
    N->next = R;
    L->next = N;
    R->prev = N;
    r = _morv_tdr_gw_interval_parameter(gen, L);
    merge_result(&r, _morv_tdr_gw_interval_parameter(gen, N));
  }
  if (r != MORV_OK) {
    split_failed(gen, r);
    *L = L0;
    *R = R0;
    if (N) {
      free(N);
      --G->n_intervals;
    }
    return r;
  }
  G->A_total += L->A_hat - L0.A_hat + (N ? N->A_hat : 0.);
  G->A_squeeze += L->A_squeeze - L0.A_squeeze + (N ? N->A_squeeze : 0.);
  return MORV_OK;
}

int _morv_tdr_ps_interval_split(MORV_GEN *gen, iv_t *L, double x, double fx) {
  morv_tdr_gen *G = TDR_GEN(gen);
  if (not_worth_splitting(G, L)) return MORV_ERR_SILENT;
  if (x < L->ip || x > L->next->ip) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "splitting point not in interval!");
    return MORV_ERR_SILENT;
  }
  if (fx < 0.) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) < 0.!");
    return MORV_ERR_GEN_DATA;
  }
  // the construction points around x
  iv_t *A, *B;
  if (x < L->x) {
    A = L->prev;
    B = L;
  } else {
    A = L;
    B = L->next;
  }
  iv_t A0{}, B0 = *B;
  if (A) A0 = *A;
  iv_t *N = nullptr;
  if (fx <= 0.) {
    if (B->fip <= 0. && A == nullptr) {
      B->ip = x; // the first interval now starts at x
      B->fip = 0.;
    } else if (B->fip <= 0. && A && B->next == nullptr) {
      B->x = B->ip = x; // the last interval now ends at x
      B->fip = 0.;
    } else {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not T-concave");
      return MORV_ERR_GEN_CONDITION;
    }
  } else {
    N = _morv_tdr_interval_new(gen, x, fx, 0);
    if (N == nullptr) {
      _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
      return MORV_ERR_SHOULD_NOT_HAPPEN;
    }
    N->prev = A;
    N->next = B;
    if (A) A->next = N;
    B->prev = N;
  }

  int r = MORV_OK;
  if (A) r = _morv_tdr_ps_interval_parameter(gen, A);
  if (N) {
    if (A == nullptr) {
      N->ip = B->ip;
      N->fip = B->fip;
    }
    merge_result(&r, _morv_tdr_ps_interval_parameter(gen, N));
  }
  if (B->next) merge_result(&r, _morv_tdr_ps_interval_parameter(gen, B));

  if (r != MORV_OK) {
    split_failed(gen, r);
    if (A) *A = A0;
    *B = B0;
    if (N) {
      free(N);
      --G->n_intervals;
    }
    return r;
  }
  if (A == nullptr && N) G->intervals = N;
  G->A_total += (A ? A->A_hat - A0.A_hat : 0.) + B->A_hat - B0.A_hat + (N ? N->A_hat : 0.);
  G->A_squeeze += (A ? A->A_squeeze - A0.A_squeeze : 0.) + B->A_squeeze - B0.A_squeeze +
                  (N ? N->A_squeeze : 0.);
  return MORV_OK;
}

} // extern "C"
