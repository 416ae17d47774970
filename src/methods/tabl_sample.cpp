// TABL sampling: immediate acceptance and acceptance/rejection, splitting at
// rejected points, sampling with checks, and the bulk routines.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "methods/tabl_int.h"
#include "methods/x_gen_bulk_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps100 = MORV_EPSILON_100;
// trials of one draw before a sampler gives up: with any usable hat the
// chance of reaching it is nil
constexpr long kMaxTrials = 10000000L;

using iv_t = morv_tabl_interval;

[[gnu::cold, gnu::noinline]] double too_many_trials(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "too many trials: hat or density wrong");
  gen->sample.cont = _morv_sample_cont_error;
  return kInf;
}

// the interval of the hat area A = U A_total
inline iv_t *search(const morv_tabl_gen *G, double U, double A) {
  iv_t *iv = G->guide[static_cast<std::ptrdiff_t>(U * G->guide_size)];
  while (A > iv->A_cum && iv->next)
    iv = iv->next;
  return iv;
}

// Splits the interval of a rejected point x (density fx) while the hat is
// not good enough; false when the generator was switched off by a failure
// and the current call must return infinity (pedantic mode).
[[gnu::noinline]] bool improve(MORV_GEN *gen, iv_t *iv, double x, double fx) {
  morv_tabl_gen *G = TABL_GEN(gen);
  if (G->max_sqhratio * G->A_total <= G->A_squeeze) {
    G->max_intervals = G->n_intervals; // good enough: the hat is fixed from now on
    return true;
  }
  const int r = _morv_tabl_split(gen, iv, x, fx, gen->variant & MORV_TABL_VARMASK_SPLIT);
  bool ok = true;
  if (r != MORV_OK && r != MORV_ERR_SILENT) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "");
    ok = false;
  } else if (_morv_tabl_make_guide_table(gen) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "cannot create guide table");
    ok = false;
  }
  if (ok) return true;
  gen->sample.cont = _morv_sample_cont_error;
  return !(gen->variant & MORV_TABL_VARFLAG_PEDANTIC);
}

inline bool can_improve(const morv_tabl_gen *G) { return G->n_intervals < G->max_intervals; }

// the checks of verify mode
void check(const MORV_GEN *gen, double fx, double fmax, double fmin) {
  if (_morv_fp_cmp(fx, fmax, kEps100) > 0)
    _morv_warning(gen->genid, MORV_ERR_GEN_CONDITION, "PDF > hat. PDF not monotone in interval");
  if (_morv_fp_cmp(fx, fmin, kEps100) < 0)
    _morv_warning(gen->genid, MORV_ERR_GEN_CONDITION,
                  "PDF < squeeze. PDF not monotone in interval");
}

// The auxiliary source of single calls: the generator's auxiliary uniform
// generator, looked up only when a trial was rejected.
struct UrngAuxOf {};
template <typename S> inline double next_aux(S &aux, const MORV_GEN *) { return aux(); }
inline double next_aux(UrngAuxOf &, const MORV_GEN *gen) { return _morv_call_urng(gen->urng_aux); }

using row_t = morv_tabl_row;

// the row of the hat area A = U A_total
inline const row_t *row_search(const morv_tabl_gen *G, double U, double A) {
  const row_t *r = G->row_guide[static_cast<std::ptrdiff_t>(U * G->guide_size)];
  r += static_cast<std::ptrdiff_t>(A > r->A_cum); // the usual step, without a branch
  if (__builtin_expect(A > r->A_cum, 0)) do
      ++r;
    while (A > r->A_cum);
  return r;
}

// The point of the hat area below U (immediate acceptance): the accepted path,
// shared by the single sampler and the bulk loop. Returns true with X below
// the squeeze; else t is the area distance from xmin and r the row.
inline bool ia_point(const morv_tabl_gen *G, double U, const row_t **rp, double *t, double *X) {
  const double A = U * G->A_total;
  const row_t *r = row_search(G, U, A);
  *rp = r;
  *t = std::max(r->off + r->sgn * (r->A_cum - A), 0.);
  if (*t < r->A_sq) {
    *X = r->xmin + r->k * *t;
    return true;
  }
  return false;
}

// one trial of immediate acceptance outside the squeeze (row r, area
// distance e from xmin): true with the point accepted (or +inf after a
// failure in pedantic mode) in X
template <bool VERIFY, typename M>
inline bool ia_outside(MORV_GEN *gen, M &main, const row_t *r, double e, double *X) {
  const morv_tabl_gen *G = TABL_GEN(gen);
  iv_t *iv = r->iv;
  *X = iv->xmax + (e - iv->A_squeeze) * (iv->xmin - iv->xmax) / (iv->A_hat - iv->A_squeeze);
  const double fx = _morv_tabl_pdf(gen, *X);
  const double fmax = iv->fmax, fmin = iv->fmin; // before a split changes them
  if (VERIFY) check(gen, fx, fmax, fmin);
  if (can_improve(G) && !improve(gen, iv, *X, fx)) {
    *X = kInf;
    return true;
  }
  return fmin + main() * (fmax - fmin) <= fx && fx > 0.;
}

// the trials after the first one left the squeeze
template <bool VERIFY, typename M>
[[gnu::noinline]] double ia_rejection(MORV_GEN *gen, M &main, const row_t *r, double e) {
  double X;
  for (long trial = 0; trial < kMaxTrials; ++trial) {
    if (ia_outside<VERIFY>(gen, main, r, e, &X)) return X;
    if (ia_point(TABL_GEN(gen), main(), &r, &e, &X)) {
      if (VERIFY) check(gen, _morv_tabl_pdf(gen, X), r->iv->fmax, r->iv->fmin);
      return X;
    }
  }
  return too_many_trials(gen);
}

// immediate acceptance; every uniform from main
template <bool VERIFY, typename M> inline double ia_draw(MORV_GEN *gen, M &main) {
  const row_t *r;
  double e, X;
  if (__builtin_expect(ia_point(TABL_GEN(gen), main(), &r, &e, &X), 1)) {
    if (VERIFY) check(gen, _morv_tabl_pdf(gen, X), r->iv->fmax, r->iv->fmin);
    return X;
  }
  return ia_rejection<VERIFY>(gen, main, r, e);
}

// One trial of acceptance/rejection with the uniforms of src: true with the
// point in X (or +inf after a failure in pedantic mode).
template <bool VERIFY, typename S> inline bool ar_trial(MORV_GEN *gen, S &src, double *X) {
  const morv_tabl_gen *G = TABL_GEN(gen);
  const double U = G->U_min + next_aux(src, gen) * (G->U_max - G->U_min);
  const double Ah = U * G->A_total;
  iv_t *iv = search(G, U, Ah);
  const double e = (iv->xmin < iv->xmax) ? iv->A_cum - Ah : Ah - iv->A_cum + iv->A_hat;
  *X = iv->xmax + e * (iv->xmin - iv->xmax) / iv->A_hat;
  const MORV_DISTR *distr = gen->distr;
  if (distr->set & MORV_DS_TRUNCATED) // the rounding edge of the truncated domain
    *X = std::clamp(*X, distr->data.cont.trunc[0], distr->data.cont.trunc[1]);
  const double fmax = iv->fmax, fmin = iv->fmin; // before a split changes them
  const double W = next_aux(src, gen) * fmax;
  if (!VERIFY && W <= fmin && fmin > 0.) return true;
  const double fx = _morv_tabl_pdf(gen, *X);
  if (VERIFY) {
    check(gen, fx, fmax, fmin);
    if (W <= fmin && fmin > 0.) return true;
  }
  if (can_improve(G) && !improve(gen, iv, *X, fx)) {
    *X = kInf;
    return true;
  }
  return W <= fx && fx > 0.;
}

// acceptance/rejection: the first trial from main, the later ones from aux
template <bool VERIFY, typename M, typename A> double ar_draw(MORV_GEN *gen, M &main, A &aux) {
  double X;
  if (ar_trial<VERIFY>(gen, main, &X)) return X;
  for (long trial = 1; trial < kMaxTrials; ++trial)
    if (ar_trial<VERIFY>(gen, aux, &X)) return X;
  return too_many_trials(gen);
}

template <bool VERIFY> struct IaDraw {
  static constexpr size_t least = 1;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &main, A &) {
    return ia_draw<VERIFY>(gen, main);
  }
};
template <bool VERIFY> struct ArDraw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &main, A &aux) {
    return ar_draw<VERIFY>(gen, main, aux);
  }
};

// single sampler: through the uniform generator objects
template <typename D> double sample_one(MORV_GEN *gen) {
  UrngCall main{gen->urng};
  UrngAuxOf aux;
  return D::draw(gen, main, aux);
}

// bulk routine: the same draws, with the sources that fit the generators; it
// stops once a failure replaced the sampling routine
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

template <typename D> void install(MORV_GEN *gen) {
  _morv_gen_set_sampler_cont(gen, sample_one<D>, sample_many<D>);
}

} // namespace

extern "C" void _morv_tabl_choose_sampler(MORV_GEN *gen) {
  const bool verify = gen->variant & MORV_TABL_VARFLAG_VERIFY;
  if (gen->variant & MORV_TABL_VARFLAG_IA) {
    if (verify)
      install<IaDraw<true>>(gen);
    else
      install<IaDraw<false>>(gen);
  } else if (verify)
    install<ArDraw<true>>(gen);
  else
    install<ArDraw<false>>(gen);
}
