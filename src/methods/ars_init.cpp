// ARS set-up: interval records, tangents, log hat areas, construction points,
// starting intervals, initialisation, reinitialisation, clone and destruction.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "methods/ars_int.h"
#include "methods/tdr_int.h"

namespace {

// Builds the piecewise exponential hat and the squeeze of ARS from tangents to the log-density,
// and manages their memory. make_cpoints lays out a linked list of records, starting_intervals
// walks it and inserts, replaces or drops records until each interval has a finite hat area, and
// _morv_ars_make_area_table turns the log areas into scaled areas and search arrays.
// Initialisation and reinitialisation both run these steps in this order through make_hat. The
// last record only closes the list: it supplies the right end of the interval before it and is not
// counted in n_intervals once the points are laid out.
constexpr const char *kName = "ARS";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = MORV_EPSILON;
constexpr double kEps100 = MORV_EPSILON_100;
constexpr double kSqrtEps = MORV_TDR_SQRT_EPSILON;
constexpr double kHalfPi = 1.5707963267948966;
// one tenth of the logarithm of the largest double
constexpr double kLogMaxTenth = 70.9782712893384;

using iv_t = morv_ars_interval;

inline double logpdf(const MORV_GEN *gen, double x) {
  return gen->distr->data.cont.logpdf(x, gen->distr);
}

// turns the last record of the list into the closing record
void make_closing(iv_t *iv) {
  // A log area of -inf makes the area table add 0 for this record. Its x, logfx and dlogfx are
  // left alone, because the preceding interval still uses them as its right tangent.
  iv->logA_hat = -kInf;
  iv->sq = 0.;
  iv->A_hat_right_fract = 0.;
  iv->A_cum = kInf;
  iv->A_hat = iv->A_hat_right = 0.;
  iv->next = nullptr;
}

// Does not touch the links, so the caller has to unlink the record first.
void free_record(MORV_GEN *gen, iv_t *iv) {
  free(iv);
  --ARS_GEN(gen)->n_intervals;
}

// intersection of the tangents of L and its successor R
int tangent_intersection(MORV_GEN *gen, iv_t *L, iv_t *R, double *ip) {
  // A nearly vertical tangent, or the infinite slope that marks a point without one, gets a piece
  // of width zero; the tangent at R then covers the whole interval.
  if (L->dlogfx > 1.e140) {
    *ip = L->x;
    return MORV_OK;
  }
  if (R->dlogfx < -1.e140 || R->dlogfx >= kInf) {
    *ip = R->x;
    return MORV_OK;
  }
  if (_morv_fp_cmp(L->dlogfx, R->dlogfx, kEps100) < 0) {
    // slopes increase: acceptable when one of them is zero within round-off,
    // or when they are equal within the tolerance of the geometric tests
    if (std::fabs(L->dlogfx) < kEps * std::fabs(R->dlogfx)) {
      *ip = L->x;
      // Marks the tangent as unusable, so later steps treat the point like one without a slope.
      L->dlogfx = kInf;
      return MORV_OK;
    }
    if (std::fabs(R->dlogfx) < kEps * std::fabs(L->dlogfx)) {
      *ip = R->x;
      R->dlogfx = kInf;
      return MORV_OK;
    }
    // Slopes that differ only within the looser tolerance count as parallel and fall through to
    // the midpoint; a clear increase, such as 1 to 2, contradicts log-concavity.
    if (_morv_fp_cmp(L->dlogfx, R->dlogfx, kSqrtEps) != 0) {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION,
                  "dTfx0 < dTfx1 (x0<x1). PDF not log-concave!");
      return MORV_ERR_GEN_CONDITION;
    }
  } else if (_morv_fp_cmp(L->dlogfx, R->dlogfx, kSqrtEps) != 0) {
    // Equates the two tangent lines. For logf = -x*x/2 with L.x = -1 and R.x = 2 the slopes are 1
    // and -2, and x = (-1.5 + 4 - 1) / 3 = 0.5, where both lines have the value 1.
    const double x =
        ((R->logfx - L->logfx) - R->dlogfx * R->x + L->dlogfx * L->x) / (L->dlogfx - R->dlogfx);
    if (!std::isnan(x) && _morv_fp_cmp(x, L->x, kEps100) >= 0 &&
        _morv_fp_cmp(x, R->x, kEps100) <= 0) {
      *ip = x;
      return MORV_OK;
    }
  }
  // parallel tangents, or the intersection outside [L.x, R.x]
  *ip = (L->x + R->x) / 2.;
  return MORV_OK;
}

// log of the area below the tangent piece exp(P.logfx + k (t - P.x))
// between P.x and x
double logarea(const iv_t *P, double k, double x) {
  // Has to come before the test for an infinite slope: points without a usable tangent get their
  // intersection at the point itself, and that piece has area 0, not an unbounded one.
  if (_morv_fp_cmp(x, P->x, kEps) == 0) return -kInf;
  if (!std::isfinite(P->x) || !std::isfinite(k)) return kInf;
  // The tangent does not fall towards the infinite end, so the area below it is infinite.
  if ((x <= -kInf && k <= 0.) || (x >= kInf && k >= 0.)) return kInf;
  // A falling tail has area exp(logfx) / |k|: logfx = 0 and k = -2 give log(1/2), about -0.69.
  if (!std::isfinite(x)) return P->logfx - std::log(std::fabs(k));
  const double d = x - P->x;
  const double base = P->logfx + std::log(std::fabs(d));
  if (k == 0.) return base;
  const double z = k * d;
  // For small z the factor (exp(z) - 1) / z is taken from its series 1 + z/2 + z*z/6, which stays
  // accurate where numerator and denominator both approach 0.
  if (std::fabs(z) <= 1.e-6) return base + std::log1p(z / 2. + z * z / 6.);
  // Here the 1 in exp(z) - 1 is far below double precision, and dropping it avoids the overflow of
  // expm1 for large z.
  if (z > kLogMaxTenth) return P->logfx + z - std::log(std::fabs(k));
  // The absolute values let one formula serve both sides of P.x: d is negative for a piece to the
  // left.
  return base + std::log(std::fabs(std::expm1(z))) - std::log(std::fabs(z));
}

} // namespace

extern "C" {

/* ---- interval records --------------------------------------------------- */

iv_t *_morv_ars_interval_new(MORV_GEN *gen, double x, double logfx) {
  if (!(logfx < kInf)) { // +inf or not a number
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "logPDF(x) overflow");
    return nullptr;
  }
  auto *iv = static_cast<iv_t *>(_morv_alloc(sizeof(iv_t)));
  memset(static_cast<void *>(iv), 0, sizeof(iv_t));
  // Counts each record made, the future closing one too; make_cpoints takes that one off at the
  // end.
  ++ARS_GEN(gen)->n_intervals;
  iv->x = x;
  iv->logfx = logfx;
  iv->logA_hat = -kInf;
  // A point of zero density has no tangent and gets an infinite slope as its mark. The next line
  // folds -inf and NaN into the same mark, so later code has one value to test.
  iv->dlogfx = std::isfinite(logfx) ? gen->distr->data.cont.dlogpdf(x, gen->distr) : kInf;
  if (!(iv->dlogfx > -kInf)) iv->dlogfx = kInf;
  return iv;
}

void _morv_ars_free_intervals(MORV_GEN *gen) {
  morv_ars_gen *G = ARS_GEN(gen);
  for (iv_t *iv = G->intervals; iv;) {
    iv_t *next = iv->next;
    free(iv);
    iv = next;
  }
  G->intervals = nullptr;
  G->n_intervals = 0;
  // The search array points into the freed list, so its length goes to 0 too; the arrays
  // themselves are kept for the next table.
  G->n_search = 0;
}

int _morv_ars_interval_parameter(MORV_GEN *gen, iv_t *L) {
  iv_t *R = L->next;
  double ip;
  // May set a slope to infinity, so the slopes are read for the squeeze and the areas only after
  // this call.
  if (tangent_intersection(gen, L, R, &ip) != MORV_OK) return MORV_ERR_GEN_CONDITION;

  if (std::isfinite(L->logfx) && std::isfinite(R->dlogfx)) {
    // Points this close give no reliable chord slope. The silent code makes starting_intervals
    // drop R and try again.
    if (_morv_fp_cmp(L->x, R->x, kSqrtEps) == 0) return MORV_ERR_SILENT;
    L->sq = (R->logfx - L->logfx) / (R->x - L->x);
    // The chord of a concave function has a slope between those of its end tangents. With slopes 1
    // and -2 a chord slope of -0.5 passes, while 1.5 or -3 fails.
    if (((L->sq > L->dlogfx && _morv_fp_cmp(L->sq, L->dlogfx, kSqrtEps) != 0) ||
         (R->dlogfx > L->sq && _morv_fp_cmp(L->sq, R->dlogfx, kSqrtEps) != 0)) &&
        R->dlogfx < kInf) {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "Squeeze too steep/flat. PDF not T-concave!");
      return MORV_ERR_GEN_CONDITION;
    }
  } else
    L->sq = -kInf;

  const double la = logarea(L, L->dlogfx, ip);
  const double lb = logarea(R, R->dlogfx, ip);
  // The negated tests also catch NaN. The caller answers this code by placing another point
  // between L and R.
  if (!(la < kInf) || !(lb < kInf)) return MORV_ERR_INFINITY;
  // log(exp(la) + exp(lb)) without overflow
  const double hi = std::max(la, lb), lo = std::min(la, lb);
  // Factoring out the larger term keeps the exponential at most 1: la = 1000 and lb = 999 give
  // about 1000.313. Two empty pieces are handled apart, since -inf minus -inf is NaN.
  L->logA_hat = (hi > -kInf) ? hi + std::log1p(std::exp(lo - hi)) : -kInf;
  // Share of the area right of the intersection, for the same values 1 / (e + 1), about 0.269.
  L->A_hat_right_fract = (lb > -kInf) ? 1. / (std::exp(la - lb) + 1.) : 0.;
  return MORV_OK;
}

void _morv_ars_make_area_table(MORV_GEN *gen) {
  morv_ars_gen *G = ARS_GEN(gen);
  double logA_max = -kInf;
  int n = 0;
  for (const iv_t *iv = G->intervals; iv; iv = iv->next) {
    logA_max = std::max(logA_max, iv->logA_hat);
    n += (iv->next != nullptr);
  }
  G->logA_max = logA_max;
  // Grows at least to double the old capacity, so repeated rebuilds seldom reallocate.
  if (n > G->search_capacity) {
    G->search_capacity = std::max(n, 2 * G->search_capacity);
    G->search_A_cum =
        static_cast<double *>(_morv_realloc(G->search_A_cum, sizeof(double) * G->search_capacity));
    G->search_iv =
        static_cast<iv_t **>(_morv_realloc(G->search_iv, sizeof(iv_t *) * G->search_capacity));
  }
  const bool finite = logA_max > -kInf;
  double sum = 0.;
  int i = 0;
  for (iv_t *iv = G->intervals; iv; iv = iv->next) {
    // Areas are relative to the largest one, which becomes 1: log areas 1000 and 999 give 1 and
    // about 0.368, hence A_total of about 1.368. The true area is A_total times exp(logA_max).
    const double a = (finite && iv->logA_hat > -kInf) ? std::exp(iv->logA_hat - logA_max) : 0.;
    sum += a;
    iv->A_cum = sum;
    iv->A_hat = a;
    iv->A_hat_right = a * iv->A_hat_right_fract;
    iv->hx = (finite && iv->logfx > -kInf) ? std::exp(iv->logfx - logA_max) : 0.;
    // Infinite where the scaled density is 0.
    iv->inv_hx = 1. / iv->hx;
    // A flat tangent gets 0 instead of infinity; an infinite slope gives 0 as well.
    iv->inv_dlogfx = (iv->dlogfx != 0.) ? 1. / iv->dlogfx : 0.;
    // The closing record stays out of the search arrays, so they hold one entry per interval with
    // nondecreasing sums.
    if (iv->next) {
      G->search_A_cum[i] = sum;
      G->search_iv[i] = iv;
      ++i;
    }
  }
  G->n_search = i;
  G->A_total = sum;
}

} // extern "C"

/* ---- construction points and starting intervals --------------------------- */

namespace {

int make_cpoints(MORV_GEN *gen) {
  morv_ars_gen *G = ARS_GEN(gen);
  const double *dom = gen->distr->data.cont.domain;
  const double a = dom[0], b = dom[1];
  const double *stp = G->starting_cpoints;
  const int n = G->n_starting_cpoints;
  // Overwrites the list without freeing it; reinitialisation therefore releases the old records
  // before each attempt.
  G->n_intervals = 0;
  G->intervals = nullptr;

  // equiangular points tan(theta) around 0
  double theta = 0., step = 0.;
  if (stp == nullptr) {
    const double theta_l = (a > -kInf) ? std::atan(a) : -kHalfPi;
    const double theta_r = (b < kInf) ? std::atan(b) : kHalfPi;
    // Equal steps in the angle spread points over an infinite domain too: for the whole real line
    // and n = 3 the step is pi/4 and the points are -1, 0 and 1.
    step = (theta_r - theta_l) / (n + 1.);
    theta = theta_l;
  }

  bool decreasing = false;
  // The density is not evaluated at an infinite end but taken as zero there.
  double lfx = (a > -kInf) ? logpdf(gen, a) : -kInf;
  iv_t *last = _morv_ars_interval_new(gen, a, lfx);
  if (last == nullptr) return MORV_ERR_GEN_DATA;
  G->intervals = last;
  double lfx_prev = lfx;

  // The pass with i == n adds the right end of the domain, so n points can give n + 1 intervals.
  for (int i = 0; i <= n; ++i) {
    double x;
    if (i < n) {
      if (stp) {
        x = stp[i];
        if (!(x >= a && x <= b) || !std::isfinite(x)) {
          _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "starting point out of domain");
          continue;
        }
      } else {
        theta += step;
        x = std::tan(theta);
      }
    } else
      x = b;

    lfx = (x < kInf) ? logpdf(gen, x) : -kInf;
    // a rise in the decreasing part, beyond round-off relative to the
    // magnitude of the log-density
    const double bound = (lfx_prev > -kInf) ? lfx_prev + kEps * std::fabs(lfx_prev) : -kInf;
    // A log-concave density cannot rise again after falling; the margin on the bound keeps
    // rounding from raising this error.
    if (decreasing && lfx > bound) {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not unimodal!");
      return MORV_ERR_GEN_CONDITION;
    }
    // zero density: logPDF = -inf (+inf and NaN go to the record, which refuses them)
    const bool zero = lfx == -kInf, zero_prev = lfx_prev == -kInf;
    if (!zero || !zero_prev) {
      iv_t *iv = _morv_ars_interval_new(gen, x, lfx);
      // The new record is linked only after this test, so on failure the list is still well formed
      // and the caller can free it.
      if (iv == nullptr) return MORV_ERR_GEN_DATA;
      last->next = iv;
      last = iv;
      if (!decreasing && lfx < lfx_prev) decreasing = true;
    } else if (decreasing) {
      // The first zero point after the fall is already in the list and becomes its closing record.
      break; // the density has ended
    } else if (i < n) {
      G->intervals->x = x; // leading zero-density points collapse into one record
    } else {
      // No point so far had positive density. The right end still becomes a record, giving
      // starting_intervals an interval in which to look for the support.
      iv_t *iv = _morv_ars_interval_new(gen, x, lfx);
      if (iv == nullptr) return MORV_ERR_GEN_DATA;
      last->next = iv;
      last = iv;
    }
    lfx_prev = lfx;
  }

  make_closing(last);
  --G->n_intervals;
  return MORV_OK;
}

// Steps the walk over the starting intervals may take: enough to insert every
// allowed interval several times over. Round-off can make a walk replace a
// record again and again without progress; the bound ends such a walk.
bool walk_too_long(MORV_GEN *gen, long long *steps) {
  // With max_intervals = 200 the walk may take 10800 steps; the long long arithmetic keeps the
  // product from overflowing.
  if (++*steps <= 4LL * ARS_GEN(gen)->max_intervals + 10000) return false;
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "cannot create bounded hat!");
  return true;
}

// the record to bound the hat between L and R, at their arc-mean
iv_t *midpoint_record(MORV_GEN *gen, const iv_t *L, const iv_t *R, int *status) {
  morv_ars_gen *G = ARS_GEN(gen);
  const double x = _morv_arcmean(L->x, R->x);
  // A point that is not strictly inside, as when L and R are neighbouring doubles, would bring no
  // progress.
  if (G->n_intervals >= G->max_intervals || !(x > L->x && x < R->x)) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "cannot create bounded hat!");
    *status = MORV_ERR_GEN_CONDITION;
    return nullptr;
  }
  // Returned unlinked: the caller has to put it into the list or free it.
  iv_t *iv = _morv_ars_interval_new(gen, x, logpdf(gen, x));
  if (iv == nullptr) *status = MORV_ERR_GEN_DATA;
  return iv;
}

int starting_intervals(MORV_GEN *gen) {
  morv_ars_gen *G = ARS_GEN(gen);
  iv_t *prev = nullptr, *L = G->intervals;
  long long steps = 0;
  while (L && L->next) {
    if (walk_too_long(gen, &steps)) return MORV_ERR_GEN_CONDITION;
    iv_t *R = L->next;
    // Only MORV_OK moves on. Every other code that does not end the walk leaves L or its
    // replacement in place, so the changed interval is computed again.
    switch (_morv_ars_interval_parameter(gen, L)) {
    case MORV_OK:
      prev = L;
      L = R;
      break;
    case MORV_ERR_SILENT: // degenerate: R is dropped
      L->next = R->next;
      free_record(gen, R);
      // L turns from an interval into the closing record, and free_record has lowered the count,
      // so n_intervals remains the number of records less one.
      if (L->next == nullptr) make_closing(L);
      break;
    case MORV_ERR_INFINITY: {
      int status = MORV_OK;
      iv_t *iv = midpoint_record(gen, L, R, &status);
      if (iv == nullptr) return status;
      if (std::isfinite(iv->logfx)) { // inserted between L and R
        iv->next = R;
        // The next step computes L to iv, and iv to R follows once that succeeds.
        L->next = iv;
      } else if (!std::isfinite(L->logfx)) { // replaces L
        // Both L and iv have zero density, so the left end moves inward to iv, closer to where the
        // density starts.
        iv->next = R;
        if (prev)
          prev->next = iv;
        else
          G->intervals = iv;
        free_record(gen, L);
        L = iv;
      } else if (!std::isfinite(R->logfx)) { // replaces R
        // The mirror case: R and iv have zero density, so the right end moves inward.
        iv->next = R->next;
        L->next = iv;
        free_record(gen, R);
        if (iv->next == nullptr) make_closing(iv);
      } else {
        // Zero density between two points of positive density contradicts concavity. The record is
        // in no list yet, so it has to be freed here.
        free_record(gen, iv);
        _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not T-concave!");
        return MORV_ERR_GEN_CONDITION;
      }
      break;
    }
    default: return MORV_ERR_GEN_CONDITION;
    }
  }
  return MORV_OK;
}

// builds the hat from the construction points (initialisation and reinitialisation)
int make_hat(MORV_GEN *gen) {
  morv_ars_gen *G = ARS_GEN(gen);
  int status = make_cpoints(gen);
  if (status == MORV_OK) status = starting_intervals(gen);
  if (status != MORV_OK) return status;
  // The layout can hold more intervals than the limit, for example with many retry points; raising
  // it keeps n_intervals from exceeding max_intervals.
  G->max_intervals = std::max(G->max_intervals, G->n_intervals);
  _morv_ars_make_area_table(gen);
  return MORV_OK;
}

bool hat_is_sound(const morv_ars_gen *G) { return G->A_total > 0. && std::isfinite(G->A_total); }

// Forgets the arrays without freeing them, so it is meant for a new generator or a fresh copy, not
// for one that owns its tables.
void no_search(morv_ars_gen *G) {
  G->search_A_cum = nullptr;
  G->search_iv = nullptr;
  G->n_search = G->search_capacity = 0;
}

} // namespace

extern "C" {

MORV_GEN *_morv_ars_init(MORV_PAR *par) {
  if (par->method != MORV_METH_ARS) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_ars_gen));
  gen->genid = _morv_make_genid(kName);
  const morv_ars_par *P = ARS_PAR(par);
  morv_ars_gen *G = ARS_GEN(gen);

  gen->destroy = _morv_ars_free;
  gen->clone = _morv_ars_clone;
  gen->reinit = _morv_ars_reinit;
  gen->info = _morv_ars_info;

  // These fields are set before the first step that can fail, because _morv_ars_free reads them.
  G->A_total = 0.;
  G->logA_max = -kInf;
  G->intervals = nullptr;
  G->n_intervals = 0;
  no_search(G);
  G->retry_ncpoints = P->retry_ncpoints;
  G->n_starting_cpoints = P->n_starting_cpoints;
  // Leaves room for twice the starting points: a limit of 200 with 150 points becomes 300. The
  // product is formed in long long and capped at INT_MAX.
  G->max_intervals = static_cast<int>(std::min<long long>(
      std::max<long long>(P->max_intervals, 2LL * P->n_starting_cpoints), INT_MAX));
  G->starting_cpoints =
      _morv_distr_dup_array(P->starting_cpoints, static_cast<size_t>(P->n_starting_cpoints));
  G->percentiles = nullptr;
  G->n_percentiles = 0;
  if (par->set & MORV_ARS_SET_N_PERCENTILES)
    morv_ars_chg_reinit_percentiles(gen, P->n_percentiles, P->percentiles);
  _morv_ars_choose_sampler(gen);

  // P points into the released parameters, so from here on only G may be read.
  _morv_par_free(par);

  if (make_hat(gen) != MORV_OK) {
    _morv_ars_free(gen);
    return nullptr;
  }
  if (!hat_is_sound(G)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "bad construction points.");
    _morv_ars_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}

/* ---- reinitialisation ---------------------------------------------------- */

int _morv_ars_reinit(MORV_GEN *gen) {
  const int status = _morv_ars_check_gen(gen);
  if (status != MORV_OK) return status;
  morv_ars_gen *G = ARS_GEN(gen);
  int trial = 1;

  if (gen->set & MORV_ARS_SET_N_PERCENTILES) {
    // new construction points: the percentiles of the current hat
    if (G->starting_cpoints == nullptr || G->n_starting_cpoints != G->n_percentiles) {
      G->starting_cpoints = static_cast<double *>(
          _morv_realloc(G->starting_cpoints, sizeof(double) * G->n_percentiles));
      G->n_starting_cpoints = G->n_percentiles;
    }
    for (int i = 0; i < G->n_percentiles; ++i) {
      // Needs the old hat, so it has to run before the intervals are freed below. A percentile
      // that is not finite spoils the set, and trial = 2 goes straight to equiangular points.
      G->starting_cpoints[i] = morv_ars_eval_invcdfhat(gen, G->percentiles[i]);
      if (!std::isfinite(G->starting_cpoints[i])) trial = 2;
    }
  }

  double *kept_cpoints = G->starting_cpoints;
  const int kept_n = G->n_starting_cpoints;
  // Trial 1 uses the stored points, trials 2 and 3 use retry_ncpoints equiangular ones; a third
  // failure ends the loop.
  for (;;) {
    _morv_ars_free_intervals(gen);
    G->A_total = 0.;
    G->logA_max = -kInf;
    if (trial > 3) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "bad construction points for reinit");
      G->starting_cpoints = kept_cpoints;
      G->n_starting_cpoints = kept_n;
      return MORV_FAILURE; // the generator has no intervals
    }
    if (trial > 1) {
      G->n_starting_cpoints = G->retry_ncpoints;
      // The stored array is not lost, since kept_cpoints still holds it; both exits put it back,
      // so a later reinitialisation starts from it again.
      G->starting_cpoints = nullptr; // equiangular points
    }
    if (make_hat(gen) == MORV_OK && hat_is_sound(G)) break;
    ++trial;
  }
  if (trial > 1) {
    G->starting_cpoints = kept_cpoints;
    G->n_starting_cpoints = kept_n;
  }
  _morv_ars_choose_sampler(gen); // a failed reinitialisation switched it off
  return MORV_OK;
}

/* ---- clone and destroy ------------------------------------------------------ */

MORV_GEN *_morv_ars_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  const morv_ars_gen *G = ARS_GEN(gen);
  morv_ars_gen *C = ARS_GEN(clone);
  // Everything _morv_ars_free releases has to be the copy's own: the list, both point arrays and
  // the search arrays. A shared pointer would be freed twice.
  C->intervals = _morv_copy_list(G->intervals);
  C->starting_cpoints =
      _morv_distr_dup_array(G->starting_cpoints, static_cast<size_t>(G->n_starting_cpoints));
  C->percentiles = _morv_distr_dup_array(G->percentiles, static_cast<size_t>(G->n_percentiles));
  no_search(C); // the copy builds its own
  // After a failed reinitialisation there is no list, and the copy stays without tables as well.
  if (C->intervals) _morv_ars_make_area_table(clone);
  return clone;
}

void _morv_ars_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  // Another method's private data has a different layout, so nothing is released here on a
  // mismatch.
  if (gen->method != MORV_METH_ARS) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  morv_ars_gen *G = ARS_GEN(gen);
  _morv_ars_free_intervals(gen);
  free(G->starting_cpoints);
  free(G->percentiles);
  free(G->search_A_cum);
  free(G->search_iv);
  // Comes last because G is read up to this point.
  _morv_gen_free_common(gen);
}

} // extern "C"
