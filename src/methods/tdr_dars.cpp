// TDR: derandomized adaptive rejection sampling (DARS), the deterministic
// refinement of the hat during set-up, worst intervals first.
#include <algorithm>
#include <cmath>
#include <limits>

#include "methods/tdr_int.h"

namespace {

// Refines the hat built from the starting intervals in repeated passes over the record list,
// splitting regions where too much area lies between hat and squeeze. The driver picks a split
// point by up to three rules, evaluates the density there and hands it to the split routine of the
// variant. Rule 1 takes its point from mean_point, which combines first moments from moment.
// Control ends when the squeeze/hat ratio is reached, the interval limit is hit or no split
// succeeds.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = MORV_EPSILON;
constexpr double kEps100 = MORV_EPSILON_100;
constexpr double kSqrtEps = MORV_TDR_SQRT_EPSILON;

using iv_t = morv_tdr_interval;

// first moment of the tangent piece through P with slope k, over the interval
// between P.x and x
double moment(const MORV_GEN *gen, const iv_t *P, double k, double x) {
  // A record with an infinite x carries no hat piece, so it adds nothing.
  if (!std::isfinite(P->x) || _morv_fp_cmp(x, P->x, kEps) == 0) return 0.;
  if (k >= kInf || (x <= -kInf && k <= 0.) || (x >= kInf && k >= 0.)) return kInf;
  const double d = x - P->x;
  double m;
  // With T = -1/sqrt the hat falls off like 1/x^2, so its first moment diverges on an unbounded
  // side even though its area is finite.
  if (!_morv_tdr_is_log(gen)) {
    if (!std::isfinite(x)) return kInf;
    const double t = P->Tfx + k * d;
    // The transformed tangent must stay negative; at 0 the hat has a pole.
    if (t >= 0.) return kInf;
    const double r = k * d / P->Tfx;
    if (std::fabs(r) > 1.e-6)
      m = std::log(t / P->Tfx) / (k * k) + P->x / (k * P->Tfx) - x / (k * t);
    else {
      // Near slope 0 the closed form divides by k * k and cancels badly, so a second-order series
      // in r takes over.
      m = (x + P->x) / 2.;
      if (r != 0.) m += -(2. * x + P->x) / 3. * r + (3. * x + P->x) / 4. * r * r;
      m *= d * P->fx;
    }
  } else if (!std::isfinite(x))
    m = P->fx / (k * k) * (1. - k * P->x);
  else {
    const double z = k * d;
    if (std::fabs(z) > 1.e-6)
      m = P->fx / (k * k) * (std::exp(z) * (k * x - 1.) - k * P->x + 1.);
    else {
      m = (x + P->x) / 2.;
      if (z != 0.) m += (2. * x + P->x) / 6. * z + (3. * x + P->x) / 24. * z * z;
      m *= d * P->fx;
    }
  }
  // The formulas integrate from P->x towards x, hence the sign change when x lies to the left.
  // With P->x = 2, fx = 1, k = 0 and x = 0, m is 1 * (-2) = -2, and 2 is returned.
  return (x < P->x) ? -m : m;
}

// rule 1: the mean of (hat - squeeze) over the region [x0, x1] of L
bool mean_point(const MORV_GEN *gen, const iv_t *L, double x0, double x1, double *x) {
  // On false the caller falls through to the next rule.
  if (!(x0 > -kInf && x1 < kInf) || _morv_fp_cmp(x0, x1, kSqrtEps) == 0) return false;
  double M, A_hat, A_sq;
  double m[3];
  if ((gen->variant & MORV_TDR_VARMASK_VARIANT) == MORV_TDR_VARIANT_GW) {
    const iv_t *R = L->next;
    m[0] = moment(gen, L, L->dTfx, L->ip);
    m[1] = moment(gen, R, R->dTfx, L->ip);
    m[2] = 0.;
    if (L->A_squeeze > 0.) {
      const iv_t *P = (L->Tfx > R->Tfx) ? L : R;
      m[2] = moment(gen, P, L->sq, (P == L ? R : L)->x);
    }
    A_hat = L->A_hat;
    A_sq = L->A_squeeze;
  } else {
    // Here a record spans both sides of its construction point, so the region up to L->x joins the
    // right part of prev and the left part of L, meeting at L->ip.
    const iv_t *prev = L->prev;
    m[0] = prev ? moment(gen, prev, prev->dTfx, L->ip) : 0.;
    m[1] = moment(gen, L, L->dTfx, L->ip);
    m[2] = 0.;
    A_sq = 0.;
    if (L->A_squeeze > 0. && prev) {
      // the secant through the two construction points
      const double k = (L->Tfx - prev->Tfx) / (L->x - prev->x);
      const iv_t *P = (L->Tfx > prev->Tfx) ? L : prev;
      const double q = (P == L ? prev : L)->x;
      m[2] = moment(gen, P, k, q);
      A_sq = _morv_tdr_interval_area(gen, P, k, q);
      if (!std::isfinite(A_sq)) A_sq = 0.;
    }
    A_hat = (L->A_hat - L->A_hat_right) + (prev ? prev->A_hat_right : 0.);
  }
  if (!std::isfinite(m[0]) || !std::isfinite(m[1]) || !std::isfinite(m[2])) return false;
  // Equal areas would make the division below meaningless.
  if (_morv_fp_cmp(A_hat, A_sq, kEps100) == 0) return false;
  M = m[0] + m[1] - m[2];
  *x = M / (A_hat - A_sq);
  return true;
}

} // namespace

extern "C" int _morv_tdr_run_dars(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  if (G->darsfactor >= kInf) return MORV_OK;
  const bool gw = (gen->variant & MORV_TDR_VARMASK_VARIANT) == MORV_TDR_VARIANT_GW;

  // On the first call from make_hat no guide table has summed the areas yet, so the totals are
  // built here for the stopping test and A_limit.
  G->A_total = G->A_squeeze = 0.;
  for (const iv_t *iv = G->intervals; iv; iv = iv->next) {
    G->A_total += iv->A_hat;
    G->A_squeeze += iv->A_squeeze;
  }

  // Passes that add no record (a split where the density is 0 only moves an
  // end) can repeat for ever when round-off undoes their effect: a bounded
  // number of them ends DARS.
  constexpr int kMaxIdlePasses = 50;
  for (int idle = 0;;) {
    if (G->max_sqhratio * G->A_total <= G->A_squeeze || G->n_intervals >= G->max_intervals) break;
    const int n_before = G->n_intervals;
    // The threshold stays fixed during a pass. With darsfactor 0.99, areas 1.5 and 1.1 and 4
    // intervals it is 0.99 * 0.4 / 4 = 0.099.
    const double A_limit =
        (G->n_intervals < 2) ? 0. : G->darsfactor * (G->A_total - G->A_squeeze) / G->n_intervals;
    int n_splitted = 0;

    for (iv_t *L = G->intervals; L; L = L->next) {
      if (G->n_intervals >= G->max_intervals) break;
      double x0, x1, excess;
      if (gw) {
        // The closing record has no right neighbour and so no region of its own.
        if (L->next == nullptr) break;
        x0 = L->x;
        x1 = L->next->x;
        excess = L->A_hat - L->A_squeeze;
      } else {
        // the region between the previous construction point and this one
        const double own = (L->A_hat - L->A_hat_right) * (1. - L->sq);
        if (L->prev == nullptr) {
          x0 = L->ip;
          excess = own;
        } else {
          x0 = L->prev->x;
          excess = (1. - L->prev->sq) * L->prev->A_hat_right + own;
        }
        x1 = L->x;
      }
      if (excess <= A_limit) continue;

      // Rules are tried upwards from darsrule; a rule without a usable point, or a silent refusal
      // by the split, leads to the next one.
      for (int rule = std::max(G->darsrule, 1); rule <= 3; ++rule) {
        double x;
        if (rule == 1) {
          if (!mean_point(gen, L, x0, x1, &x)) continue;
        } else if (rule == 2)
          x = _morv_arcmean(x0, x1);
        else if (x0 > -kInf && x1 < kInf)
          x = (x0 + x1) / 2.;
        else
          continue;

        const double fx = _morv_tdr_pdf(gen, x);
        iv_t *target = L;
        // A point left of L->ip belongs to the previous record's interval, and the closing record
        // cannot be split itself.
        if (!gw && (x < L->ip || L->next == nullptr) && L->prev) target = L->prev;
        if (!gw && target->next == nullptr) break;
        iv_t *const after = L->next;
        const int r = gw ? _morv_tdr_gw_interval_split(gen, target, x, fx)
                         : _morv_tdr_ps_interval_split(gen, target, x, fx);
        if (r == MORV_OK) {
          ++n_splitted;
          // Without this step the new record would be visited, and perhaps split, in the same
          // pass.
          if (L->next != after) L = L->next; // move past the new record
          break;
        }
        if (r == MORV_ERR_INFINITY) break;
        if (r == MORV_ERR_SILENT) continue;
        _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "");
        return MORV_ERR_GEN_CONDITION;
      }
    }

    if (G->n_intervals == n_before) ++idle;
    if (n_splitted == 0 || idle > kMaxIdlePasses) {
      _morv_warning(gen->genid, MORV_ERR_GENERIC, "DARS aborted: no intervals could be splitted.");
      break;
    }
  }

  // Lowering the limit to the current count also ends the passes in make_hat. Missing the ratio
  // only warns, and the hat is kept.
  if (G->max_sqhratio * G->A_total <= G->A_squeeze)
    G->max_intervals = G->n_intervals;
  else {
    if (G->n_intervals >= G->max_intervals)
      _morv_warning(gen->genid, MORV_ERR_GENERIC,
                    "DARS aborted: maximum number of intervals exceeded.");
    _morv_warning(gen->genid, MORV_ERR_GENERIC, "hat/squeeze ratio too small.");
  }
  return MORV_OK;
}
