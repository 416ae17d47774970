// TABL set-up: intervals from slopes or construction points, splitting, the
// equal-area rule, DARS, the guide table, initialisation, clone and
// destruction.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "methods/tabl_int.h"

namespace {

// Builds hat and squeeze as step functions over a linked list of intervals, on each of which the
// density must be monotone. Control runs from _morv_tabl_init through create and build: a coarse
// list first, then cuts at equal hat areas, then cuts where hat and squeeze lie far apart, and the
// search tables last. The steps share the list and the sums A_total and A_squeeze in the
// generator's record. A cut updates these sums but not the cumulated areas, so
// _morv_tabl_make_guide_table has to run after the last cut.
constexpr const char *kName = "TABL";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps100 = MORV_EPSILON_100;
// largest guide table we are willing to allocate
constexpr double kMaxGuide = 16777216.;
// DARS: passes of the set-up, variates drawn after each
constexpr int kDarsRounds = 5;
constexpr int kDarsDraws = 10;
// bound of the passes of one DARS run
constexpr long kDarsMaxPasses = 10000;

using iv_t = morv_tabl_interval;

// NaN fails the first comparison, so it is refused like negative and infinite values.
inline bool usable(double f) { return f >= 0. && f < kInf; }

// areas of iv from its ends
void set_areas(iv_t *iv) {
  // xmax is the end with the larger density, not the right end, so the difference may be negative.
  // A density falling from 3 at 0 to 1 at 2 has xmax = 0, xmin = 2, hat area 6 and squeeze area 2.
  const double w = std::fabs(iv->xmax - iv->xmin);
  iv->A_hat = w * iv->fmax;
  iv->A_squeeze = w * iv->fmin;
}

// Links an interval behind *tail. A null tail makes it the head, so the list must be empty then.
// A_total and A_squeeze are left to the caller.
iv_t *append(MORV_GEN *gen, iv_t **tail, double xmax, double fmax, double xmin, double fmin) {
  morv_tabl_gen *G = TABL_GEN(gen);
  auto *iv = static_cast<iv_t *>(_morv_alloc(sizeof(iv_t)));
  memset(static_cast<void *>(iv), 0, sizeof(iv_t));
  iv->xmax = xmax;
  iv->fmax = fmax;
  iv->xmin = xmin;
  iv->fmin = fmin;
  set_areas(iv);
  if (*tail)
    (*tail)->next = iv;
  else
    G->intervals = iv;
  *tail = iv;
  ++G->n_intervals;
  return iv;
}

void free_intervals(morv_tabl_gen *G) {
  for (iv_t *iv = G->intervals; iv;) {
    iv_t *next = iv->next;
    free(iv);
    iv = next;
  }
  G->intervals = nullptr;
  G->n_intervals = 0;
}

void overflow(const MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) overflow");
}

// the area below the density after the intervals changed the domain: the
// distribution computes it when it can
void recompute_area(MORV_GEN *gen) {
  MORV_DISTR *distr = gen->distr;
  // Cleared first, as the area on record belongs to the old domain. If no new value is found it
  // stays cleared, and D.area keeps its number for split_equal_area, which reads it without
  // looking at the flag.
  distr->set &= ~MORV_DS_PDFAREA;
  morv_distr_cont &D = distr->data.cont;
  if (D.upd_pdfarea == nullptr) return;
  const double kept = D.area;
  if (D.upd_pdfarea(distr) == MORV_OK && D.area > 0. && D.area < kInf)
    distr->set |= MORV_DS_PDFAREA;
  else
    D.area = kept;
}

/* ---- intervals ----------------------------------------------------------- */

bool from_slopes(MORV_GEN *gen, const double *slopes, int n) {
  morv_tabl_gen *G = TABL_GEN(gen);
  const morv_distr_cont &D = gen->distr->data.cont;
  const double a = D.domain[0], b = D.domain[1];
  G->bleft = kInf;
  G->bright = -kInf;
  iv_t *tail = nullptr;
  for (int i = 0; i < n; ++i) {
    double p = slopes[2 * i], q = slopes[2 * i + 1];
    // References, so the clipping below changes p or q themselves and p remains the end of larger
    // density. For the domain (0, 5) and the slope (7, 3), hi is p and the piece becomes (5, 3).
    double &lo = (p < q) ? p : q;
    double &hi = (p < q) ? q : p;
    if (_morv_fp_cmp(a, hi, kEps100) >= 0 || _morv_fp_cmp(b, lo, kEps100) < 0) continue;
    if (_morv_fp_cmp(a, lo, kEps100) > 0) lo = a;
    if (_morv_fp_cmp(b, hi, kEps100) < 0) hi = b;
    const double fp = _morv_tabl_pdf(gen, p), fq = _morv_tabl_pdf(gen, q);
    if (!usable(fp) || !usable(fq)) {
      overflow(gen);
      return false;
    }
    if (_morv_fp_cmp(fp, fq, kEps100) < 0)
      _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "PDF discontinuous or slope not monotone");
    // the squeeze of a piece from slopes starts at zero
    append(gen, &tail, p, fp, q, 0.);
    G->bleft = std::min(G->bleft, std::min(p, q));
    G->bright = std::max(G->bright, std::max(p, q));
  }
  if (G->intervals == nullptr) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "invalid slopes");
    return false;
  }
  recompute_area(gen);
  return true;
}

bool from_cpoints(MORV_GEN *gen, const double *cpoints, int n) {
  morv_tabl_gen *G = TABL_GEN(gen);
  if (!(G->bleft < G->bright)) {
    // the domain lies beyond the computational boundary: no interval would
    // carry any of the density
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "domain outside computational boundary");
    return false;
  }
  iv_t *tail = nullptr;
  double x_prev = G->bleft, f_prev = _morv_tabl_pdf(gen, G->bleft);
  // One round more than there are points; the last one closes the list at the right boundary.
  // Points must ascend, with a monotone density between neighbours, since only the ends are
  // evaluated. Boundaries -5 and 5 with the point 0 give [-5, 0] and [0, 5].
  for (int i = 0; i <= n; ++i) {
    double x = G->bright;
    if (i < n) {
      x = cpoints[i];
      if (_morv_fp_cmp(G->bleft, x, kEps100) >= 0) continue;
      if (_morv_fp_cmp(G->bright, x, kEps100) <= 0) {
        x = G->bright; // the remaining points lie beyond the boundary
        i = n;
      }
    }
    const double fx = _morv_tabl_pdf(gen, x);
    if (!usable(fx) || !usable(f_prev)) {
      overflow(gen);
      return false;
    }
    if (fx > f_prev)
      append(gen, &tail, x, fx, x_prev, f_prev);
    else
      append(gen, &tail, x_prev, f_prev, x, fx);
    x_prev = x;
    f_prev = fx;
  }
  if (G->intervals == nullptr) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "invalid slopes");
    return false;
  }
  morv_distr_cont &D = gen->distr->data.cont;
  D.domain[0] = D.trunc[0] = G->bleft;
  D.domain[1] = D.trunc[1] = G->bright;
  recompute_area(gen);
  return true;
}

/* ---- equal-area rule ------------------------------------------------------- */

bool split_equal_area(MORV_GEN *gen, double area_fract) {
  morv_tabl_gen *G = TABL_GEN(gen);
  // No room for a first cut is a failure, while running out of room later only ends the cutting
  // with a warning.
  if (G->n_intervals >= G->max_intervals) return false;
  const double A_lim = area_fract * gen->distr->data.cont.area;
  for (iv_t *iv = G->intervals; iv;) {
    iv_t *const after = iv->next;
    while (_morv_fp_cmp(iv->A_hat, A_lim, kEps100) > 0) {
      const bool increasing = iv->xmin < iv->xmax;
      // Places the cut so that the piece next to xmax has hat area A_lim. In a decreasing interval
      // with xmax = 0, fmax = 0.4 and A_lim = 0.1, x = 0.1 / 0.4 = 0.25.
      const double x = iv->xmax - A_lim * (increasing ? 1. : -1.) / iv->fmax;
      const double fx = _morv_tabl_pdf(gen, x);
      if (!usable(fx)) {
        overflow(gen);
        return false;
      }
      iv_t *const before = iv->next;
      const int r = _morv_tabl_split(gen, iv, x, fx, MORV_TABL_VARFLAG_SPLIT_POINT);
      if (r != MORV_OK && r != MORV_ERR_SILENT) return false;
      // a cut at a point of zero density leaves the piece next to xmax with
      // hat area A_lim up to the rounding of x: the interval is done
      if (r == MORV_ERR_SILENT) break;
      // The loop must go on with the remainder. In a decreasing interval that is the new
      // right-hand piece; in an increasing one iv itself keeps it.
      if (!increasing && iv->next != before) iv = iv->next;
      if (G->n_intervals >= G->max_intervals) {
        _morv_warning(gen->genid, MORV_ERR_GEN_DATA,
                      "split A stopped, maximal number of intervals reached.");
        return true;
      }
    }
    iv = after;
  }
  return true;
}

/* ---- DARS -------------------------------------------------------------------- */

bool too_small(const morv_tabl_gen *G) { return G->max_sqhratio * G->A_total > G->A_squeeze; }

bool run_dars(MORV_GEN *gen) {
  morv_tabl_gen *G = TABL_GEN(gen);
  if (G->darsfactor >= kInf) return true;
  // Building the list does not keep these sums, so they are taken from it before the cuts update
  // them.
  G->A_total = G->A_squeeze = 0.;
  for (const iv_t *iv = G->intervals; iv; iv = iv->next) {
    G->A_total += iv->A_hat;
    G->A_squeeze += iv->A_squeeze;
  }
  // every pass changes the hat (a new interval, or a piece of zero density
  // cut off); the bound stops a walk that only cuts crumbs at the rounding edge
  long passes_left = kDarsMaxPasses;
  while (too_small(G) && G->n_intervals < G->max_intervals && passes_left-- > 0) {
    // An interval is cut when its gap between hat and squeeze exceeds darsfactor times the mean
    // gap: factor 0.99, four intervals and a total gap of 0.8 give 0.198. A lone interval gets
    // limit 0, since with a factor of 1 or more it could not exceed its own mean.
    const double A_limit =
        (G->n_intervals < 2) ? 0. : G->darsfactor * (G->A_total - G->A_squeeze) / G->n_intervals;
    int n_splitted = 0;
    for (iv_t *iv = G->intervals; iv; iv = iv->next) {
      if (G->n_intervals >= G->max_intervals) break;
      if (!(iv->A_hat - iv->A_squeeze > A_limit)) continue;
      const double A_before = iv->A_hat;
      const int r = _morv_tabl_split(gen, iv, 0., 0., MORV_TABL_VARFLAG_SPLIT_ARC);
      // MORV_ERR_SILENT means that a part of zero density was cut off. It counts as progress only
      // if the hat shrank; otherwise passes could repeat without effect.
      if (r == MORV_OK || (r == MORV_ERR_SILENT && iv->A_hat < A_before))
        ++n_splitted;
      else if (r != MORV_ERR_SILENT)
        return false;
      // the walk goes on with the new right-hand piece
    }
    if (n_splitted == 0) {
      _morv_warning(gen->genid, MORV_ERR_GENERIC, "DARS aborted: no intervals could be splitted.");
      break;
    }
  }
  // With the goal reached the limit drops to the present count, which also ends the rounds of
  // dars_phase.
  if (!too_small(G))
    G->max_intervals = G->n_intervals;
  else {
    if (G->n_intervals >= G->max_intervals)
      _morv_warning(gen->genid, MORV_ERR_GENERIC,
                    "DARS aborted: maximum number of intervals exceeded.");
    _morv_warning(gen->genid, MORV_ERR_GENERIC, "hat/squeeze ratio too small.");
  }
  return true;
}

bool dars_phase(MORV_GEN *gen) {
  morv_tabl_gen *G = TABL_GEN(gen);
  for (int pass = 0; pass < kDarsRounds; ++pass) {
    if (!run_dars(gen)) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "");
      return false;
    }
    if (G->n_intervals >= G->max_intervals) break;
    // The draws below need cumulated areas and tables that match the present list.
    if (_morv_tabl_make_guide_table(gen) != MORV_OK) {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "");
      return false;
    }
    // a few draws split the intervals where rejection actually happens
    for (int k = 0; k < kDarsDraws && gen->sample.cont != _morv_sample_cont_error; ++k)
      gen->sample.cont(gen);
    if (gen->sample.cont == _morv_sample_cont_error) return false;
  }
  return true;
}

void grow_guide(morv_tabl_gen *G, int capacity) {
  G->guide_capacity = capacity;
  G->guide = static_cast<iv_t **>(_morv_realloc(G->guide, sizeof(iv_t *) * (capacity + 1)));
  G->row_guide = static_cast<const morv_tabl_row **>(
      _morv_realloc(G->row_guide, sizeof(morv_tabl_row *) * (capacity + 1)));
}

// Only forgets the pointers. The clone calls it without freeing, since its copied pointers still
// belong to the original; free_tables frees them first.
void no_tables(morv_tabl_gen *G) {
  G->guide = nullptr;
  G->row_guide = nullptr;
  G->guide_size = G->guide_capacity = 0;
  G->rows = nullptr;
  G->rows_capacity = 0;
}

void free_tables(morv_tabl_gen *G) {
  free(G->guide);
  free(G->row_guide);
  free(G->rows);
  no_tables(G);
}

// the rows of immediate acceptance, and their guide table
void make_rows(morv_tabl_gen *G) {
  if (G->n_intervals + 1 > G->rows_capacity) {
    G->rows_capacity = std::max(G->n_intervals + 1, 2 * G->rows_capacity);
    free(G->rows);
    G->rows = static_cast<morv_tabl_row *>(_morv_alloc(sizeof(morv_tabl_row) * G->rows_capacity));
  }
  int i = 0;
  for (iv_t *iv = G->intervals; iv; iv = iv->next, ++i) {
    morv_tabl_row &r = G->rows[i];
    const bool increasing = iv->xmin < iv->xmax;
    r.A_cum = iv->A_cum;
    // With v the area from a point up to A_cum, off + sgn * v is the area between the point and
    // the end xmin, be it the left or the right one. An increasing interval of hat area 3 with v =
    // 1 gives 3 - 1 = 2.
    r.sgn = increasing ? -1. : 1.;
    r.off = increasing ? iv->A_hat : 0.;
    r.A_sq = iv->A_squeeze;
    r.xmin = iv->xmin;
    // Distance in x per unit of squeeze area, signed from xmin towards xmax; 0 avoids a division
    // by zero where there is no squeeze.
    r.k = iv->A_squeeze > 0. ? (iv->xmax - iv->xmin) / iv->A_squeeze : 0.;
    r.iv = iv;
    r.pad_ = 0.;
  }
  // behind the last row one that stops every search
  G->rows[i] = G->rows[i - 1];
  G->rows[i].A_cum = kInf;
  i = 0;
  const iv_t *iv = G->intervals;
  for (int j = 0; j <= G->guide_size; ++j) {
    while (iv != G->guide[j]) {
      iv = iv->next;
      ++i;
    }
    G->row_guide[j] = G->rows + i;
  }
}

} // namespace

extern "C" {

/* ---- splitting ------------------------------------------------------------------ */

int _morv_tabl_split(MORV_GEN *gen, iv_t *I, double x, double fx, unsigned mode) {
  morv_tabl_gen *G = TABL_GEN(gen);
  // Point mode takes x and fx from the caller; mean and arc mode overwrite both.
  switch (mode & MORV_TABL_VARMASK_SPLIT) {
  case MORV_TABL_VARFLAG_SPLIT_POINT: break;
  case MORV_TABL_VARFLAG_SPLIT_MEAN:
    x = (I->xmax + I->xmin) / 2.;
    fx = _morv_tabl_pdf(gen, x);
    break;
  case MORV_TABL_VARFLAG_SPLIT_ARC:
    x = _morv_arcmean(I->xmin, I->xmax);
    fx = _morv_tabl_pdf(gen, x);
    break;
  default: _morv_warning(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, ""); break;
  }

  if (!usable(fx)) {
    overflow(gen);
    return MORV_ERR_GEN_DATA;
  }
  // A value outside fmin to fmax, beyond rounding, means that the ends do not bound the density,
  // so the hat could lie below it.
  if (_morv_fp_cmp(fx, I->fmax, kEps100) > 0 || _morv_fp_cmp(fx, I->fmin, kEps100) < 0) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF not monotone in slope");
    return MORV_ERR_GEN_DATA;
  }

  if (fx <= 0.) {
    // no density at x: the part beyond it is cut off
    const double A_old = I->A_hat;
    // A monotone density is zero from x to the old xmin. The interval shrinks, no new one is made,
    // and a gap may remain in the list.
    I->xmin = x;
    I->fmin = 0.;
    set_areas(I);
    G->A_total += I->A_hat - A_old;
    if (std::isfinite(G->A_total)) return MORV_ERR_SILENT;
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return MORV_ERR_INFINITY;
  }

  auto *N = static_cast<iv_t *>(_morv_alloc(sizeof(iv_t)));
  memset(static_cast<void *>(N), 0, sizeof(iv_t));
  const double A_hat_old = I->A_hat, A_sq_old = I->A_squeeze;
  // N is the right-hand piece in both cases, which keeps the list's order from left to right.
  // Cutting a fall from 3 at 0 to 1 at 2 at x = 1, where the density is 2, gives hat areas 3 and
  // 2: the hat drops from 6 to 5, the squeeze grows from 2 to 3.
  if (I->xmin < I->xmax) { // increasing: N = [x, xmax]
    N->xmax = I->xmax;
    N->fmax = I->fmax;
    N->xmin = x;
    N->fmin = fx;
    I->xmax = x;
    I->fmax = fx;
  } else { // decreasing: N = [x, xmin]
    N->xmin = I->xmin;
    N->fmin = I->fmin;
    N->xmax = x;
    N->fmax = fx;
    I->xmin = x;
    I->fmin = fx;
  }
  set_areas(I);
  set_areas(N);
  N->next = I->next;
  I->next = N;
  ++G->n_intervals;
  G->A_total += I->A_hat + N->A_hat - A_hat_old;
  G->A_squeeze += I->A_squeeze + N->A_squeeze - A_sq_old;
  if (!std::isfinite(G->A_total) || !std::isfinite(G->A_squeeze)) {
    _morv_error(gen->genid, MORV_ERR_INFINITY, "hat unbounded");
    return MORV_ERR_INFINITY;
  }
  return MORV_OK;
}

/* ---- guide table ---------------------------------------------------------------- */

int _morv_tabl_make_guide_table(MORV_GEN *gen) {
  morv_tabl_gen *G = TABL_GEN(gen);
  if (G->guide == nullptr) {
    // Sized for the largest number of intervals allowed, so that later cuts seldom need a new
    // allocation. The clamp comes before the cast, which is undefined for values beyond int.
    const double size = G->guide_factor > 0. ? std::floor(G->guide_factor * G->max_intervals) : 1.;
    grow_guide(G, static_cast<int>(std::clamp(size, 1., kMaxGuide)));
  }
  double A_cum = 0., A_sq = 0.;
  for (iv_t *iv = G->intervals; iv; iv = iv->next) {
    A_cum += iv->A_hat;
    iv->A_cum = A_cum;
    A_sq += iv->A_squeeze;
  }
  G->A_total = A_cum;
  G->A_squeeze = A_sq;

  const double size = std::floor(G->guide_factor * G->n_intervals);
  G->guide_size = static_cast<int>(std::clamp(size, 1., kMaxGuide));
  if (G->guide_size > G->guide_capacity) grow_guide(G, G->guide_size);
  const double step = G->A_total / G->guide_size;
  double running = 0.;
  iv_t *iv = G->intervals;
  // Entry j points to the first interval whose cumulated area reaches j * step. With cumulated
  // areas 3 and 5 and five entries, step is 1: entries 0 to 3 take the first interval, entry 4 the
  // second. Testing next keeps rounding in running from leading past the list's end.
  for (int j = 0; j < G->guide_size; ++j, running += step) {
    while (iv->A_cum < running && iv->next)
      iv = iv->next;
    if (iv->A_cum < running) _morv_warning(gen->genid, MORV_ERR_ROUNDOFF, "guide table");
    G->guide[j] = iv;
  }
  // reached when U * size rounds up to size
  G->guide[G->guide_size] = G->guide[G->guide_size - 1];
  make_rows(G);

  const MORV_DISTR *distr = gen->distr;
  // The hat must cover the density, so a total below the known area, beyond rounding, is refused.
  const bool valid = std::isfinite(G->A_total) && std::isfinite(G->A_squeeze) && G->A_total > 0. &&
                     (!(distr->set & MORV_DS_PDFAREA) ||
                      _morv_fp_cmp(G->A_total, distr->data.cont.area, kEps100) >= 0);
  if (!valid) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "sum of areas not valid");
    return MORV_ERR_GEN_DATA;
  }
  return MORV_OK;
}

// CDF of the hat, read from the A_cum values of the last guide table run. With hat areas 3 on [0,
// 1] and 2 on [1, 2], x = 1.5 gives (3 + 0.5 * 2) / 5 = 0.8.
double _morv_tabl_eval_cdfhat(const MORV_GEN *gen, double x) {
  const morv_tabl_gen *G = TABL_GEN(gen);
  const double *dom = gen->distr->data.cont.domain;
  if (x <= dom[0]) return 0.;
  if (x >= dom[1]) return 1.;
  double A = 0.;
  const iv_t *iv = G->intervals;
  // the intervals that lie left of x entirely
  while (iv && x >= std::max(iv->xmin, iv->xmax)) {
    A = iv->A_cum;
    iv = iv->next;
  }
  // False for x in a gap left by a cut at zero density; A then stays at the area before the gap.
  if (iv && x > std::min(iv->xmin, iv->xmax)) A += (x - std::min(iv->xmin, iv->xmax)) * iv->fmax;
  return std::clamp(A / G->A_total, 0., 1.);
}

/* ---- clone and destroy ------------------------------------------------------------- */

MORV_GEN *_morv_tabl_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  morv_tabl_gen *C = TABL_GEN(clone);
  // The copied record still points to the original's list and tables. They are dropped, not freed,
  // and append needs an empty list to set the head.
  C->intervals = nullptr;
  C->n_intervals = 0;
  no_tables(C); // the copy builds its own
  iv_t *tail = nullptr;
  for (const iv_t *iv = TABL_GEN(gen)->intervals; iv; iv = iv->next) {
    iv_t *copy = append(clone, &tail, iv->xmax, iv->fmax, iv->xmin, iv->fmin);
    copy->A_hat = iv->A_hat;
    copy->A_squeeze = iv->A_squeeze;
  }
  if (_morv_tabl_make_guide_table(clone) != MORV_OK)
    _morv_error(clone->genid, MORV_ERR_GEN_CONDITION, "cannot create guide table");
  return clone;
}

void _morv_tabl_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_TABL) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  morv_tabl_gen *G = TABL_GEN(gen);
  free_intervals(G);
  free_tables(G);
  _morv_gen_free_common(gen);
}

} // extern "C"

/* ---- initialisation ------------------------------------------------------------------- */

namespace {

MORV_GEN *create(MORV_PAR *par) {
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_tabl_gen));
  _morv_gen_set_genid(gen, kName);
  const morv_tabl_par *P = TABL_PAR(par);
  morv_tabl_gen *G = TABL_GEN(gen);
  MORV_DISTR *distr = gen->distr;
  morv_distr_cont &D = distr->data.cont;
  if (!(distr->set & MORV_DS_PDFAREA)) {
    const double kept = D.area;
    if (D.upd_pdfarea && D.upd_pdfarea(distr) == MORV_OK && D.area > 0. && D.area < kInf)
      distr->set |= MORV_DS_PDFAREA;
    else {
      D.area = kept;
      _morv_warning(kName, MORV_ERR_DISTR_INCOMPLETE, "area below PDF, use default instead");
    }
  }
  G->A_total = G->A_squeeze = 0.;
  // Empty tables and an empty list from the start let _morv_tabl_free clean up after a failure
  // anywhere in build.
  no_tables(G);
  G->intervals = nullptr;
  G->n_intervals = 0;
  G->bleft = P->bleft;
  G->bright = P->bright;
  if (distr->set & MORV_DS_DOMAIN) {
    G->bleft = std::max(G->bleft, D.domain[0]);
    G->bright = std::min(G->bright, D.domain[1]);
  }
  G->guide_factor = P->guide_factor;
  G->max_intervals = G->max_intervals_requested = P->max_intervals;
  G->max_sqhratio = P->max_sqhratio;
  G->darsfactor = P->darsfactor;
  G->U_min = 0.;
  G->U_max = 1.;
  // Needed before build, as dars_phase draws through gen->sample.cont.
  _morv_tabl_choose_sampler(gen);
  gen->destroy = _morv_tabl_free;
  gen->clone = _morv_tabl_clone;
  gen->reinit = nullptr;
  gen->info = _morv_tabl_info;
  return gen;
}

bool build(MORV_GEN *gen, const morv_tabl_par *P) {
  const MORV_DISTR *distr = gen->distr;
  bool made;
  // Slopes take precedence over construction points; with neither, the mode serves as the single
  // point.
  if (P->n_slopes > 0)
    made = from_slopes(gen, P->slopes, P->n_slopes);
  else if (P->n_cpoints > 0)
    made = from_cpoints(gen, P->cpoints, P->n_cpoints);
  else if (distr->set & MORV_DS_MODE) {
    const double mode = distr->data.cont.mode;
    made = from_cpoints(gen, &mode, 1);
  } else {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "Cannot compute slopes");
    return false;
  }
  if (!made) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "Cannot make hat function");
    return false;
  }
  const bool split =
      (!(gen->variant & MORV_TABL_VARFLAG_USEEAR) || split_equal_area(gen, P->area_fract)) &&
      (!(gen->variant & MORV_TABL_VARFLAG_USEDARS) || dars_phase(gen));
  if (!split) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "Cannot split intervals");
    return false;
  }
  if (_morv_tabl_make_guide_table(gen) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "cannot create guide table");
    return false;
  }
  return true;
}

} // namespace

extern "C" MORV_GEN *_morv_tabl_init(MORV_PAR *par) {
  if (par->method != MORV_METH_TABL) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = create(par);
  // build reads the slopes and points from the parameter object, so that is freed only afterwards,
  // on success and on failure alike.
  const bool built = build(gen, TABL_PAR(par));
  _morv_par_free(par);
  if (!built) {
    _morv_tabl_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}
