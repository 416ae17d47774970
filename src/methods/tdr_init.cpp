// TDR set-up: interval records, tangents, hat and squeeze areas, construction
// points, starting intervals, the guide table, initialisation, reinitialisation,
// clone and destruction.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "methods/tdr_int.h"

namespace {

constexpr const char *kName = "TDR";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = MORV_EPSILON;
constexpr double kEps100 = MORV_EPSILON_100;
constexpr double kSqrtEps = MORV_TDR_SQRT_EPSILON;
constexpr double kHalfPi = 1.5707963267948966;
// one tenth of the logarithm of the largest double
constexpr double kLogMaxTenth = 70.9782712893384;
// largest guide table we are willing to allocate
constexpr double kMaxGuide = 16777216.;

using iv_t = morv_tdr_interval;

inline const morv_distr_cont &distr_of(const MORV_GEN *gen) { return gen->distr->data.cont; }

// the constants of the inverse of the tangent piece (they depend on fx, Tfx, dTfx)
void set_inverse_constants(const MORV_GEN *gen, iv_t *iv) {
  if (_morv_tdr_is_log(gen)) {
    iv->inv_a = 1. / iv->fx;
    iv->inv_b = (iv->dTfx != 0.) ? 1. / iv->dTfx : 0.;
  } else {
    iv->inv_a = iv->Tfx * iv->Tfx;
    iv->inv_b = iv->Tfx * iv->dTfx;
  }
}

// the constants of immediate acceptance outside the squeeze (they depend on
// sq and A_hat)
void set_ia_constants(iv_t *iv) {
  if (iv->sq > 0.) {
    iv->ia_sqA = iv->sq * iv->A_hat;
    iv->ia_inv_rest = (iv->sq < 1.) ? 1. / (1. - iv->sq) : 0.;
  } else {
    iv->ia_sqA = 0.;
    iv->ia_inv_rest = 1.;
  }
}

// turns the last record of the list into the closing record
void make_closing(iv_t *iv) {
  iv->sq = 0.;
  iv->A_hat = iv->A_hat_right = iv->A_squeeze = 0.;
  iv->A_cum = kInf;
  iv->next = nullptr;
  set_ia_constants(iv);
}

void free_record(MORV_GEN *gen, iv_t *iv) {
  free(iv);
  --TDR_GEN(gen)->n_intervals;
}

void link_after(iv_t *L, iv_t *N) {
  N->prev = L;
  N->next = L->next;
  if (L->next) L->next->prev = N;
  L->next = N;
}

void link_before(MORV_GEN *gen, iv_t *R, iv_t *N) {
  N->next = R;
  N->prev = R->prev;
  if (R->prev)
    R->prev->next = N;
  else
    TDR_GEN(gen)->intervals = N;
  R->prev = N;
}

// N takes the place of O in the list; O is freed
void replace_record(MORV_GEN *gen, iv_t *O, iv_t *N) {
  N->prev = O->prev;
  N->next = O->next;
  if (O->prev)
    O->prev->next = N;
  else
    TDR_GEN(gen)->intervals = N;
  if (O->next) O->next->prev = N;
  free_record(gen, O);
}

// density at a new construction point; a NaN is refused like a negative value
bool eval_point(MORV_GEN *gen, double x, double *fx) {
  *fx = _morv_tdr_pdf(gen, x);
  if (std::isnan(*fx)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) is NaN");
    return false;
  }
  return true;
}

/* ---- tangents ------------------------------------------------------------ */

// intersection of the tangents of L and its successor R
int tangent_intersection(MORV_GEN *gen, iv_t *L, iv_t *R, double *ip) {
  if (L->dTfx > 1.e140) {
    *ip = L->x;
    return MORV_OK;
  }
  if (R->dTfx < -1.e140 || R->dTfx >= kInf) {
    *ip = R->x;
    return MORV_OK;
  }
  if (_morv_fp_cmp(L->dTfx, R->dTfx, kEps100) < 0) {
    // slopes increase: only acceptable when one of them is zero within round-off
    if (std::fabs(L->dTfx) < kEps * std::fabs(R->dTfx)) {
      *ip = L->x;
      L->dTfx = kInf;
      set_inverse_constants(gen, L);
      return MORV_OK;
    }
    if (std::fabs(R->dTfx) < kEps * std::fabs(L->dTfx)) {
      *ip = R->x;
      R->dTfx = kInf;
      set_inverse_constants(gen, R);
      return MORV_OK;
    }
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "dTfx0 < dTfx1 (x0<x1). PDF not T-concave!");
    return MORV_ERR_GEN_CONDITION;
  }
  if (_morv_fp_cmp(L->dTfx, R->dTfx, kSqrtEps) != 0) {
    const double x = ((R->Tfx - L->Tfx) - R->dTfx * R->x + L->dTfx * L->x) / (L->dTfx - R->dTfx);
    if (_morv_fp_cmp(x, L->x, kEps100) >= 0 && _morv_fp_cmp(x, R->x, kEps100) <= 0) {
      *ip = x;
      return MORV_OK;
    }
  }
  // parallel tangents, or the intersection outside [L.x, R.x]
  *ip = (L->x + R->x) / 2.;
  return MORV_OK;
}

} // namespace

extern "C" {

/* ---- hat pieces -------------------------------------------------------- */

double _morv_tdr_interval_area(const MORV_GEN *gen, const iv_t *iv, double slope, double x) {
  if (!std::isfinite(iv->x) || _morv_fp_cmp(x, iv->x, kEps) == 0) return 0.;
  if (slope >= kInf || std::isnan(slope)) return kInf;
  if ((x <= -kInf && slope <= 0.) || (x >= kInf && slope >= 0.)) return kInf;
  const bool x_infinite = !std::isfinite(x);
  if (slope == 0.) return x_infinite ? kInf : std::fabs((x - iv->x) * iv->fx);

  if (!_morv_tdr_is_log(gen)) {
    if (x_infinite) return std::fabs(1. / (slope * iv->Tfx));
    const double t = iv->Tfx + slope * (x - iv->x);
    if (!(t < 0.)) return kInf;
    return std::fabs((x - iv->x) / (iv->Tfx * t));
  }

  if (x_infinite) return std::fabs(iv->fx / slope);
  const double d = x - iv->x;
  const double z = slope * d;
  if (std::fabs(z) <= 1.e-6) {
    double s = 1. + z / 2.;
    if (std::fabs(z) > 1.e-8) s += z * z / 6.;
    return std::fabs(d * iv->fx * s);
  }
  if (z <= -kInf) return std::fabs(iv->fx / slope);
  if (z <= kLogMaxTenth) return std::fabs(d * iv->fx * (std::exp(z) - 1.) / z);
  if (z >= kInf) return kInf;
  return std::exp(std::log(iv->fx) + std::log(std::fabs(d)) + z - std::log(z));
}

double _morv_tdr_hat_value(const MORV_GEN *gen, const iv_t *iv, double x) {
  if (iv->Tfx <= -kInf || iv->dTfx >= kInf) return kInf;
  if (!std::isfinite(x) || !std::isfinite(iv->x)) return 0.;
  if (_morv_tdr_is_log(gen)) return iv->fx * std::exp(iv->dTfx * (x - iv->x));
  const double t = iv->Tfx + iv->dTfx * (x - iv->x);
  return (t < 0.) ? 1. / (t * t) : kInf;
}

/* ---- interval records --------------------------------------------------- */

iv_t *_morv_tdr_interval_new(MORV_GEN *gen, double x, double fx, int is_mode) {
  if (fx < 0.) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) < 0.!");
    return nullptr;
  }
  if (fx >= kInf) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) overflow");
    return nullptr;
  }
  if (std::isnan(fx)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) is NaN");
    return nullptr;
  }
  auto *iv = static_cast<iv_t *>(_morv_alloc(sizeof(iv_t)));
  memset(static_cast<void *>(iv), 0, sizeof(iv_t));
  ++TDR_GEN(gen)->n_intervals;
  iv->x = x;
  iv->fx = fx;

  const morv_distr_cont &D = distr_of(gen);
  const morv_tdr_gen *G = TDR_GEN(gen);
  // the derivatives of g(y) = scale f(x) at x = loc + scale y
  const double xx = G->mapped ? _morv_tdr_to_x(gen, x) : x;
  if (fx <= 0.) {
    iv->Tfx = -kInf;
    iv->dTfx = kInf;
  } else if (!_morv_tdr_is_log(gen)) {
    iv->Tfx = -1. / std::sqrt(fx);
    if (is_mode)
      iv->dTfx = 0.;
    else if (D.dlogpdf)
      iv->dTfx = -0.5 * iv->Tfx * (G->scale * D.dlogpdf(xx, gen->distr));
    else {
      const double d = D.dpdf(xx, gen->distr);
      // g'(y) / (2 g^1.5) with g'(y) = fscale scale f'(x), through logarithms
      // so that it cannot overflow
      const double log_d =
          std::log(std::fabs(d)) + (G->mapped ? std::log(G->fscale) + std::log(G->scale) : 0.);
      iv->dTfx = (d == 0.) ? 0. : std::copysign(std::exp(log_d - (1.5 * std::log(fx) + M_LN2)), d);
    }
  } else {
    iv->Tfx = std::log(fx);
    if (is_mode)
      iv->dTfx = 0.;
    else if (D.dlogpdf)
      iv->dTfx = G->scale * D.dlogpdf(xx, gen->distr);
    else {
      const double d = D.dpdf(xx, gen->distr);
      // g'(y) / g(y) = scale f'(x) / f(x), and f(x) = fx / fscale
      iv->dTfx = (d == 0.) ? 0. : (G->mapped ? G->scale * (d / (fx / G->fscale)) : d / fx);
    }
  }
  if (!(iv->dTfx > -kInf)) iv->dTfx = kInf;

  set_inverse_constants(gen, iv);
  set_ia_constants(iv);
  return iv;
}

void _morv_tdr_free_intervals(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  for (iv_t *iv = G->intervals; iv;) {
    iv_t *next = iv->next;
    free(iv);
    iv = next;
  }
  G->intervals = nullptr;
  G->n_intervals = 0;
}

/* ---- interval parameters ------------------------------------------------ */

int _morv_tdr_gw_interval_parameter(MORV_GEN *gen, iv_t *L) {
  iv_t *R = L->next;
  if (tangent_intersection(gen, L, R, &L->ip) != MORV_OK) return MORV_ERR_GEN_CONDITION;

  if (L->Tfx > -kInf && R->Tfx > -kInf) {
    if (_morv_fp_cmp(L->x, R->x, kSqrtEps) == 0) return MORV_ERR_SILENT;
    L->sq = (R->Tfx - L->Tfx) / (R->x - L->x);
    if (((L->sq > L->dTfx && _morv_fp_cmp(L->sq, L->dTfx, kSqrtEps) != 0) ||
         (R->dTfx > L->sq && _morv_fp_cmp(L->sq, R->dTfx, kSqrtEps) != 0)) &&
        R->dTfx < kInf && L->sq != 0. && L->dTfx != 0. && R->dTfx != 0.) {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "Squeeze too steep/flat. PDF not T-concave!");
      return MORV_ERR_GEN_CONDITION;
    }
    // integrate the secant from its higher end
    const iv_t *P = (L->Tfx > R->Tfx) ? L : R;
    const iv_t *Q = (P == L) ? R : L;
    L->A_squeeze = _morv_tdr_interval_area(gen, P, L->sq, Q->x);
    if (!std::isfinite(L->A_squeeze)) L->A_squeeze = 0.;
  } else {
    L->sq = 0.;
    L->A_squeeze = 0.;
  }

  const double left = _morv_tdr_interval_area(gen, L, L->dTfx, L->ip);
  L->A_hat_right = _morv_tdr_interval_area(gen, R, R->dTfx, L->ip);
  if (!std::isfinite(left) || !std::isfinite(L->A_hat_right)) return MORV_ERR_INFINITY;
  L->A_hat = left + L->A_hat_right;

  if (L->A_hat < L->A_squeeze && _morv_fp_cmp(L->A_squeeze, L->A_hat, kSqrtEps) != 0) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "A(squeeze) > A(hat). PDF not T-concave!");
    return MORV_ERR_GEN_CONDITION;
  }
  return MORV_OK;
}

namespace {
// PS/IA: compares the density at a boundary of the interval of P with the hat
// there; gives the squeeze ratio at that boundary or -1 on failure
double boundary_ratio(MORV_GEN *gen, const iv_t *P, double x, double fx) {
  const double h = _morv_tdr_hat_value(gen, P, x);
  if (_morv_fp_cmp(fx, h, kEps100) > 0) {
    if (fx < 1.e-50 || _morv_fp_cmp(fx, h, kSqrtEps) == 0)
      _morv_warning(gen->genid, MORV_ERR_GEN_CONDITION, "hat(x) might be < PDF(x)");
    else {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "hat(x) < PDF(x)");
      return -1.;
    }
  }
  const double r = (h > 0. && h < kInf) ? fx / h : 0.;
  // a ratio above 1 (density above the hat within round-off) or NaN is no squeeze
  return (r >= 0.) ? std::min(r, 1.) : 0.;
}
} // namespace

int _morv_tdr_ps_interval_parameter(MORV_GEN *gen, iv_t *P) {
  iv_t *N = P->next;
  if (tangent_intersection(gen, P, N, &N->ip) != MORV_OK) return MORV_ERR_GEN_CONDITION;
  N->fip = (N->ip < kInf) ? _morv_tdr_pdf(gen, N->ip) : 0.;

  const double left = _morv_tdr_interval_area(gen, P, P->dTfx, P->ip);
  P->A_hat_right = _morv_tdr_interval_area(gen, P, P->dTfx, N->ip);
  if (!std::isfinite(left) || !std::isfinite(P->A_hat_right)) return MORV_ERR_INFINITY;
  P->A_hat = left + P->A_hat_right;

  const double sq_left = boundary_ratio(gen, P, P->ip, P->fip);
  if (sq_left < 0.) return MORV_ERR_GEN_CONDITION;
  const double sq_right = boundary_ratio(gen, P, N->ip, N->fip);
  if (sq_right < 0.) return MORV_ERR_GEN_CONDITION;
  P->sq = std::min(sq_left, sq_right);
  P->A_squeeze = P->A_hat * P->sq;
  set_ia_constants(P);
  return MORV_OK;
}

/* ---- guide table --------------------------------------------------------- */

int _morv_tdr_make_guide_table(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  double A_cum = 0., A_sq = 0.;
  for (iv_t *iv = G->intervals; iv; iv = iv->next) {
    A_cum += iv->A_hat;
    iv->A_cum = A_cum;
    A_sq += iv->A_squeeze;
  }
  G->A_total = A_cum;
  G->A_squeeze = A_sq;

  // The tables are sized by the intervals there are, not by the most there
  // may be, and grow by doubling as splits add intervals.
  const double size = std::floor(G->n_intervals * G->guide_factor);
  G->guide_size = static_cast<int>(std::clamp(size, 1., kMaxGuide));
  G->guide_dsize = G->guide_size;
  if (G->guide == nullptr || G->guide_size > G->guide_capacity) {
    const int capacity = G->guide == nullptr
                             ? G->guide_size
                             : static_cast<int>(std::min<long long>(
                                   std::max<long long>(G->guide_size, 2LL * G->guide_capacity),
                                   static_cast<long long>(kMaxGuide)));
    G->guide_capacity = capacity;
    G->guide = static_cast<iv_t **>(_morv_realloc(G->guide, sizeof(iv_t *) * (capacity + 1)));
    G->row_guide = static_cast<const morv_tdr_row **>(
        _morv_realloc(G->row_guide, sizeof(morv_tdr_row *) * (capacity + 1)));
    G->row_guide_A_cum =
        static_cast<double *>(_morv_realloc(G->row_guide_A_cum, sizeof(double) * (capacity + 1)));
  }

  const double step = G->A_total / G->guide_size;
  double running = 0.;
  iv_t *R = G->intervals;
  int j = 0;
  for (; j < G->guide_size; ++j) {
    bool stop = false;
    while (running > R->A_cum) {
      if (R->next == nullptr) {
        _morv_warning(gen->genid, MORV_ERR_ROUNDOFF, "guide table");
        stop = true;
        break;
      }
      R = R->next;
    }
    if (stop) break;
    G->guide[j] = R;
    running += step;
  }
  // the rest (and the extra entry behind the table, reached when U * size
  // rounds up to size) point to the record where filling stopped
  for (; j <= G->guide_size; ++j)
    G->guide[j] = R;
  _morv_tdr_make_rows(gen);
  return MORV_OK;
}

void _morv_tdr_make_rows(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  G->U_range = G->U_max - G->U_min;
  G->full_range = G->U_min == 0. && G->U_range == 1.;
  if ((gen->variant & MORV_TDR_VARMASK_VARIANT) == MORV_TDR_VARIANT_GW || G->row_guide == nullptr)
    return; // GW samples from the records
  // one row per record: the closing record's row is never reached by a search
  // (its A_cum equals the one before) but keeps the guide entries that point
  // to it valid; behind it a row that stops any search
  int n = 0;
  for (const iv_t *iv = G->intervals; iv; iv = iv->next)
    ++n;
  n = std::max(n, 1);
  if (n + 1 > G->rows_capacity) {
    free(G->rows_mem);
    free(G->row_iv);
    G->rows_capacity = std::max(n + 1, 2 * G->rows_capacity);
    constexpr size_t line = 64;
    G->rows_mem = _morv_alloc(sizeof(morv_tdr_row) * G->rows_capacity + line - 1);
    const auto at = reinterpret_cast<uintptr_t>(G->rows_mem);
    G->rows = reinterpret_cast<morv_tdr_row *>((at + line - 1) / line * line);
    memset(static_cast<void *>(G->rows), 0, sizeof(morv_tdr_row) * G->rows_capacity);
    G->row_iv = static_cast<iv_t **>(_morv_alloc(sizeof(iv_t *) * G->rows_capacity));
  }

  const bool ia = (gen->variant & MORV_TDR_VARMASK_VARIANT) == MORV_TDR_VARIANT_IA;
  const bool ratio = ia && !_morv_tdr_is_log(gen);
  int i = 0;
  for (iv_t *iv = G->intervals; iv; iv = iv->next, ++i) {
    morv_tdr_row &r = G->rows[i];
    G->row_iv[i] = iv;
    r.A_cum = iv->A_cum;
    r.x = iv->x;
    const double inv_sq = (iv->sq > 0.) ? 1. / iv->sq : 0.;
    if (ia)
      r.ia_lim = (iv->sq > 0.) ? -iv->ia_sqA : kInf; // no squeeze: every point is tested
    else
      r.sq = iv->sq;
    if (ratio) {
      // x + V*inv_a/(1 - V*inv_b) at V = V0*inv_sq + A_hat_right, as a ratio in V0
      r.ratio.den_a = -iv->inv_b * inv_sq;
      r.ratio.den_b = 1. - iv->inv_b * iv->A_hat_right;
      r.ratio.num_a = iv->inv_a * inv_sq + iv->x * r.ratio.den_a;
      r.ratio.num_b = iv->inv_a * iv->A_hat_right + iv->x * r.ratio.den_b;
    } else {
      r.piece.A_hat_right = iv->A_hat_right;
      r.piece.inv_a = iv->inv_a;
      r.piece.inv_b = iv->inv_b;
      r.piece.dTfx = iv->dTfx;
      r.piece.ia_inv_sq = inv_sq;
    }
    // constants that round-off made useless (a degenerate interval) would
    // give points that are not numbers: such a row accepts nothing at once,
    // every point goes through the test, which refuses them
    const bool sound =
        ratio ? std::isfinite(r.ratio.num_a + r.ratio.num_b + r.ratio.den_a + r.ratio.den_b)
              : std::isfinite(r.piece.inv_a) && !std::isnan(r.piece.inv_b);
    if (!sound) {
      if (ia)
        r.ia_lim = kInf;
      else
        r.sq = 0.;
    }
  }
  G->rows[n] = G->rows[n - 1];
  G->rows[n].A_cum = kInf;
  // the guide table in rows: the same entries
  i = 0;
  const iv_t *iv = G->intervals;
  for (int j = 0; j <= G->guide_size; ++j) {
    while (iv && iv != G->guide[j]) {
      iv = iv->next;
      ++i;
    }
    const morv_tdr_row *r = G->rows + std::min(i, n - 1);
    G->row_guide[j] = r;
    G->row_guide_A_cum[j] = r->A_cum;
  }
}

} // extern "C"

/* ---- construction points and starting intervals --------------------------- */

namespace {

int make_cpoints(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  const double a = G->ydom[0], b = G->ydom[1], mode = G->ymode;
  const double *stp = G->starting_cpoints;
  const int n = G->n_starting_cpoints;

  bool use_mode = (gen->variant & MORV_TDR_VARFLAG_USEMODE) != 0;
  bool use_center = !use_mode && (gen->variant & MORV_TDR_VARFLAG_USECENTER);
  const double extra = use_mode ? mode : G->center;
  G->n_intervals = 0;
  G->intervals = nullptr;

  double theta = 0., step = 0.;
  if (stp == nullptr) {
    const double theta_l = (a > -kInf) ? std::atan(a - G->center) : -kHalfPi;
    const double theta_r = (b < kInf) ? std::atan(b - G->center) : kHalfPi;
    step = (theta_r - theta_l) / (n + 1.);
    theta = theta_l;
  }

  bool is_mode = false, decreasing;
  if (use_mode && a >= mode) {
    is_mode = true;
    use_mode = false;
    decreasing = true;
  } else {
    decreasing = false;
    if (G->center <= a) use_center = false;
  }
  double fx = 0.;
  if (a > -kInf && !eval_point(gen, a, &fx)) return MORV_ERR_GEN_DATA;
  iv_t *last = _morv_tdr_interval_new(gen, a, fx, is_mode);
  if (last == nullptr) return MORV_ERR_GEN_DATA;
  G->intervals = last;
  double fx_prev = fx;
  bool was_mode = is_mode;

  constexpr double kUp = 1.0000000000000002, kDown = 0.9999999999999998;
  for (int i = 0; i <= n; ++i) {
    double x;
    is_mode = false;
    if (i < n) {
      if (stp) {
        x = stp[i];
        if (!(x >= a && x <= b) || !std::isfinite(x)) {
          _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "starting point out of domain");
          continue;
        }
      } else {
        theta += step;
        x = G->center + std::tan(theta);
      }
    } else
      x = b;

    if ((use_mode || use_center) && extra <= x) {
      is_mode = use_mode;
      use_mode = use_center = false;
      if (extra < x) {
        x = extra;
        --i; // the candidate comes again
        if (stp == nullptr) theta -= step;
      }
    }

    fx = 0.;
    if (x < kInf && !eval_point(gen, x, &fx)) return MORV_ERR_GEN_DATA;

    if (decreasing && fx > fx_prev * kUp) {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not unimodal!");
      return MORV_ERR_GEN_CONDITION;
    }
    if (is_mode && fx < fx_prev * kDown) {
      _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "mode -> ignore");
      was_mode = true;
      continue;
    }
    if (was_mode && fx > fx_prev * kUp) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "mode");
      return MORV_ERR_GEN_DATA;
    }
    if (fx > 0. || fx_prev > 0.) {
      iv_t *iv = _morv_tdr_interval_new(gen, x, fx, is_mode);
      if (iv == nullptr) return MORV_ERR_GEN_DATA;
      link_after(last, iv);
      last = iv;
      if (!decreasing && fx < fx_prev) decreasing = true;
    } else if (decreasing) {
      break; // the density has ended
    } else if (i < n) {
      G->intervals->x = x; // leading zero-density points collapse into one record
    } else {
      iv_t *iv = _morv_tdr_interval_new(gen, x, fx, is_mode);
      if (iv == nullptr) return MORV_ERR_GEN_DATA;
      link_after(last, iv);
      last = iv;
    }
    fx_prev = fx;
    was_mode = is_mode;
  }

  make_closing(last);
  last->ip = last->x;
  last->fip = last->fx;
  --G->n_intervals;
  return MORV_OK;
}

// a record at the arc-mean of (x0, x1); fails when round-off leaves no room
iv_t *midpoint_record(MORV_GEN *gen, double x0, double x1, int *status) {
  const double x = _morv_arcmean(x0, x1);
  if (!(x > x0 && x < x1)) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "cannot create bounded hat!");
    *status = MORV_ERR_GEN_CONDITION;
    return nullptr;
  }
  double fx;
  if (!eval_point(gen, x, &fx)) {
    *status = MORV_ERR_GEN_DATA;
    return nullptr;
  }
  iv_t *iv = _morv_tdr_interval_new(gen, x, fx, 0);
  if (iv == nullptr) *status = MORV_ERR_GEN_DATA;
  return iv;
}

// Steps the walks over the starting intervals may take: enough to insert
// every allowed interval several times over. Round-off can make a walk insert
// a point and drop it again for ever (a point too close to its neighbour to
// count as a new one); the bound ends such a walk.
long long max_walk_steps(const MORV_GEN *gen) { return 4LL * TDR_GEN(gen)->max_intervals + 10000; }

bool walk_too_long(MORV_GEN *gen, long long *steps) {
  if (++*steps <= max_walk_steps(gen)) return false;
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "cannot create bounded hat!");
  return true;
}

bool too_many_intervals(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  if (G->n_intervals < G->max_intervals) return false;
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "cannot create bounded hat!");
  return true;
}

// the successor of L is degenerate: drop it
void drop_successor(MORV_GEN *gen, iv_t *L) {
  iv_t *R = L->next;
  L->next = R->next;
  if (R->next) R->next->prev = L;
  free_record(gen, R);
  if (L->next == nullptr) make_closing(L);
}

int gw_starting_intervals(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  iv_t *L = G->intervals;
  long long steps = 0;
  while (L && L->next) {
    if (walk_too_long(gen, &steps)) return MORV_ERR_GEN_CONDITION;
    iv_t *R = L->next;
    switch (_morv_tdr_gw_interval_parameter(gen, L)) {
    case MORV_OK: L = R; break;
    case MORV_ERR_SILENT: drop_successor(gen, L); break;
    case MORV_ERR_INFINITY: {
      if (too_many_intervals(gen)) return MORV_ERR_GEN_CONDITION;
      int status = MORV_OK;
      iv_t *iv = midpoint_record(gen, L->x, R->x, &status);
      if (iv == nullptr) return status;
      if (iv->fx > 0.)
        link_after(L, iv);
      else if (L->fx <= 0.) {
        replace_record(gen, L, iv);
        L = iv;
      } else if (R->fx <= 0.) {
        replace_record(gen, R, iv);
        iv->ip = iv->x;
        if (iv->next == nullptr) make_closing(iv);
      } else {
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

int ps_starting_intervals(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  iv_t *first = G->intervals;
  const double x0 = first->x, f0 = first->fx;
  if (first->dTfx >= kInf && first->next) {
    // zero density at the left end: the first interval starts there
    G->intervals = first->next;
    G->intervals->prev = nullptr;
    free_record(gen, first);
  }
  G->intervals->ip = x0;
  G->intervals->fip = f0;

  iv_t *P = G->intervals;
  long long steps = 0;
  while (P) {
    if (walk_too_long(gen, &steps)) return MORV_ERR_GEN_CONDITION;
    if (P->next == nullptr) {
      if (P->dTfx >= kInf) break; // the closing record
      iv_t *N = _morv_tdr_interval_new(gen, P->x, 0., 0);
      link_after(P, N);
      make_closing(N);
      N->ip = P->x;
      N->fip = P->fx;
      P->A_cum = kInf;
    }
    switch (_morv_tdr_ps_interval_parameter(gen, P)) {
    case MORV_OK: P = P->next; break;
    case MORV_ERR_SILENT: drop_successor(gen, P); break;
    case MORV_ERR_INFINITY: {
      if (too_many_intervals(gen)) return MORV_ERR_GEN_CONDITION;
      iv_t *N = P->next;
      int status = MORV_OK;
      if (P->A_hat_right >= kInf) {
        // the right part is unbounded
        iv_t *iv = midpoint_record(gen, P->x, N->ip, &status);
        if (iv == nullptr) return status;
        if (iv->fx > 0.)
          link_after(P, iv);
        else if (N->fx <= 0.) {
          replace_record(gen, N, iv);
          iv->ip = iv->x;
          iv->fip = 0.;
          if (iv->next == nullptr) make_closing(iv);
        } else {
          free_record(gen, iv);
          _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not T-concave!");
          return MORV_ERR_GEN_CONDITION;
        }
      } else {
        // the left part is unbounded
        iv_t *iv = midpoint_record(gen, P->ip, P->x, &status);
        if (iv == nullptr) return status;
        if (iv->fx <= 0.) {
          if (P->fx > 0.) {
            free_record(gen, iv);
            _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not T-concave!");
            return MORV_ERR_GEN_CONDITION;
          }
          iv->ip = P->ip;
          iv->fip = P->fip;
          replace_record(gen, P, iv);
          P = iv;
        } else if (P->prev) {
          link_before(gen, P, iv);
          iv->ip = P->ip;
          P = iv->prev;
        } else {
          link_before(gen, P, iv);
          iv->ip = P->ip;
          iv->fip = P->fip;
          P = iv;
        }
      }
      break;
    }
    default: return MORV_ERR_GEN_CONDITION;
    }
  }
  return MORV_OK;
}

bool is_gw(const MORV_GEN *gen) {
  return (gen->variant & MORV_TDR_VARMASK_VARIANT) == MORV_TDR_VARIANT_GW;
}

// A hat whose area is absurd against the density's known area would reject
// nearly every point: refused.
int check_hat_area(MORV_GEN *gen) {
  constexpr double kMaxRatio = 1.e6;
  const MORV_DISTR *distr = gen->distr;
  const double area = distr->data.cont.area;
  if (!(distr->set & MORV_DS_PDFAREA) || !(area > 0.)) return MORV_OK;
  if (_morv_tdr_area_in_x(TDR_GEN(gen), TDR_GEN(gen)->A_total) <= kMaxRatio * area) return MORV_OK;
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "area below hat too large");
  return MORV_ERR_GEN_CONDITION;
}

// builds the hat from the construction points (initialisation and reinitialisation)
int make_hat(MORV_GEN *gen) {
  morv_tdr_gen *G = TDR_GEN(gen);
  int status = make_cpoints(gen);
  if (status == MORV_OK)
    status = is_gw(gen) ? gw_starting_intervals(gen) : ps_starting_intervals(gen);
  if (status != MORV_OK) return status;
  if (G->n_intervals > G->max_intervals) G->max_intervals = G->n_intervals;

  if (!(gen->variant & MORV_TDR_VARFLAG_USEDARS)) {
    _morv_tdr_make_guide_table(gen);
    return check_hat_area(gen);
  }
  for (int pass = 0; pass < 3; ++pass) {
    status = _morv_tdr_run_dars(gen);
    if (status != MORV_OK) return status;
    _morv_tdr_make_guide_table(gen);
    if (G->n_intervals >= G->max_intervals) break;
    // a few draws split the intervals where rejection actually happens
    for (int k = 0; k < 5; ++k)
      gen->sample.cont(gen);
    if (gen->sample.cont == _morv_sample_cont_error) return MORV_ERR_GEN_CONDITION; // reported
  }
  return check_hat_area(gen);
}

// no guide table and no rows (they are built with the interval list)
void no_tables(morv_tdr_gen *G) {
  G->guide = nullptr;
  G->guide_size = G->guide_capacity = 0;
  G->row_guide = nullptr;
  G->row_guide_A_cum = nullptr;
  G->rows = nullptr;
  G->rows_mem = nullptr;
  G->row_iv = nullptr;
  G->rows_capacity = 0;
}

} // namespace

extern "C" MORV_GEN *_morv_tdr_init(MORV_PAR *par) {
  if (par->method != MORV_METH_TDR) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_tdr_gen));
  gen->genid = _morv_make_genid(kName);
  const morv_tdr_par *P = TDR_PAR(par);
  morv_tdr_gen *G = TDR_GEN(gen);

  gen->variant &= ~MORV_TDR_VARMASK_T;
  if (P->c_T == 0.)
    gen->variant |= MORV_TDR_VAR_T_LOG;
  else if (_morv_fp_cmp(P->c_T, -0.5, kEps) == 0)
    gen->variant |= MORV_TDR_VAR_T_SQRT;
  else {
    gen->variant |= MORV_TDR_VAR_T_POW;
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "c != 0. and c != -0.5 not implemented!");
    _morv_par_free(par);
    _morv_gen_free_common(gen);
    return nullptr;
  }

  gen->destroy = _morv_tdr_free;
  gen->clone = _morv_tdr_clone;
  gen->reinit = _morv_tdr_reinit;
  gen->info = _morv_tdr_info;

  G->owner = gen;
  G->A_total = G->A_squeeze = 0.;
  G->intervals = nullptr;
  G->n_intervals = 0;
  no_tables(G);
  // the guide table is rebuilt after every split: beyond 100 entries per
  // interval a larger one saves nothing worth that work and memory
  constexpr double kMaxGuideFactor = 100.;
  G->guide_factor = std::min(P->guide_factor, kMaxGuideFactor);
  if (P->guide_factor > kMaxGuideFactor)
    _morv_warning(gen->genid, MORV_ERR_PAR_SET_FAILED, "relative table size > 100, 100 used");
  G->c_T = P->c_T;
  G->darsfactor = P->darsfactor;
  G->darsrule = P->darsrule;
  G->max_sqhratio = P->max_sqhratio;
  G->bound_for_adding = P->bound_for_adding;
  G->retry_ncpoints = P->retry_ncpoints;
  G->n_starting_cpoints = P->n_starting_cpoints;
  G->max_intervals = static_cast<int>(std::min<long long>(
      std::max<long long>(P->max_intervals, 2LL * P->n_starting_cpoints), INT_MAX));
  G->max_intervals_requested = P->max_intervals;

  MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const double a = D.domain[0], b = D.domain[1];
  if (distr->set & (MORV_DS_MODE | MORV_DS_CENTER))
    G->center = std::clamp(morv_distr_cont_get_center(distr), a, b);
  else {
    G->center = 0.;
    gen->variant &= ~MORV_TDR_VARFLAG_USECENTER;
  }
  if (!(distr->set & MORV_DS_MODE) || !(D.mode >= a && D.mode <= b))
    gen->variant &= ~MORV_TDR_VARFLAG_USEMODE;

  _morv_tdr_set_coordinates(gen, 1);
  if (G->mapped) G->center = 0.; // loc is the center, kept inside the domain
  G->starting_cpoints =
      _morv_distr_dup_array(P->starting_cpoints, static_cast<size_t>(P->n_starting_cpoints));
  if (G->mapped && G->starting_cpoints)
    for (int i = 0; i < G->n_starting_cpoints; ++i)
      G->starting_cpoints[i] = _morv_tdr_to_y(gen, G->starting_cpoints[i]);
  G->percentiles = nullptr;
  G->n_percentiles = 0;
  if (par->set & MORV_TDR_SET_N_PERCENTILES)
    morv_tdr_chg_reinit_percentiles(gen, P->n_percentiles, P->percentiles);
  G->U_min = 0.;
  G->U_max = 1.;
  if (!(par->set & MORV_TDR_SET_USE_DARS) && P->starting_cpoints == nullptr)
    gen->variant |= MORV_TDR_VARFLAG_USEDARS;
  _morv_tdr_choose_sampler(gen);

  _morv_par_free(par);

  if (make_hat(gen) != MORV_OK) {
    _morv_tdr_free(gen);
    return nullptr;
  }
  if (!(G->A_total > 0.) || !std::isfinite(G->A_total)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "bad construction points.");
    _morv_tdr_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}

namespace {

// The power of two h for which the density at loc +- h (inside the domain)
// is still at least half its value at loc and at loc +- 2h no longer is; 1
// when the density at loc is not a positive number. The exponent is found by
// galloping and bisection (a few dozen evaluations at most).
double half_width(const MORV_GEN *gen, double loc) {
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const double a = D.domain[0], b = D.domain[1];
  const double f0 = D.pdf(loc, distr);
  if (!(f0 > 0. && f0 < kInf)) return 1.;
  const auto wide = [&](int k) {
    const double h = std::ldexp(1., k);
    const double l = std::max(loc - h, a), r = std::min(loc + h, b);
    bool ok = true;
    if (l < loc) ok = ok && D.pdf(l, distr) >= 0.5 * f0;
    if (r > loc) ok = ok && D.pdf(r, distr) >= 0.5 * f0;
    return ok;
  };
  constexpr int kMin = -1000, kMax = 1000;
  int lo, hi; // wide(lo), not wide(hi)
  if (wide(0)) {
    lo = 0;
    for (int step = 1;; step *= 2) {
      hi = std::min(lo + step, kMax);
      if (!wide(hi)) break;
      lo = hi;
      if (lo == kMax) return std::ldexp(1., kMax);
    }
  } else {
    hi = 0;
    for (int step = 1;; step *= 2) {
      lo = std::max(hi - step, kMin);
      if (wide(lo)) break;
      hi = lo;
      if (hi == kMin) return std::ldexp(1., kMin);
    }
  }
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    (wide(mid) ? lo : hi) = mid;
  }
  return std::ldexp(1., lo);
}

} // namespace

extern "C" {

/* ---- coordinates of the hat ------------------------------------------------ */

void _morv_tdr_set_coordinates(MORV_GEN *gen, int choose) {
  morv_tdr_gen *G = TDR_GEN(gen);
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const double a = D.domain[0], b = D.domain[1];
  if (choose) {
    // The center, kept inside the domain, is the location; the scale is the
    // density's half width there, at most the width of a bounded domain.
    // Only a far location or an extreme scale is worth the mapping; the scale
    // is a power of two, which maps exactly.
    const double loc = std::clamp(G->center, a, b);
    const double s = std::min(half_width(gen, loc), b - a);
    constexpr double kFar = 1024.;
    const bool far = std::fabs(loc) > kFar * s;
    const bool extreme = !(s >= 1. / kFar && s <= kFar);
    G->mapped = (far || extreme) && std::isfinite(loc) && s > 0. && s < kInf;
    const double f0 = D.pdf(loc, distr);
    G->loc = G->mapped ? loc : 0.;
    G->scale = G->mapped ? std::ldexp(1., std::clamp(std::ilogb(s), -1074, 1023)) : 1.;
    G->fscale = (G->mapped && f0 > 0. && f0 < kInf)
                    ? std::ldexp(1., -std::clamp(std::ilogb(f0), -1023, 1023))
                    : 1.;
  }
  G->ydom[0] = _morv_tdr_to_y(gen, a);
  G->ydom[1] = _morv_tdr_to_y(gen, b);
  G->ymode = _morv_tdr_to_y(gen, D.mode);
  const bool truncated = distr->set & MORV_DS_TRUNCATED;
  G->xtrunc[0] = truncated ? D.trunc[0] : a;
  G->xtrunc[1] = truncated ? D.trunc[1] : b;
}

/* ---- reinitialisation ---------------------------------------------------- */

int _morv_tdr_reinit(MORV_GEN *gen) {
  const int status = _morv_tdr_check_gen(gen);
  if (status != MORV_OK) return status;
  morv_tdr_gen *G = TDR_GEN(gen);
  int trial = 1;
  _morv_tdr_set_coordinates(gen, 0); // the domain may have changed; loc and scale stay

  if (gen->set & MORV_TDR_SET_N_PERCENTILES) {
    // new construction points: the percentiles of the current hat
    if (G->starting_cpoints == nullptr || G->n_starting_cpoints != G->n_percentiles) {
      G->starting_cpoints = static_cast<double *>(
          _morv_realloc(G->starting_cpoints, sizeof(double) * G->n_percentiles));
      G->n_starting_cpoints = G->n_percentiles;
    }
    for (int i = 0; i < G->n_percentiles; ++i) {
      G->starting_cpoints[i] = _morv_tdr_to_y(
          gen, morv_tdr_eval_invcdfhat(gen, G->percentiles[i], nullptr, nullptr, nullptr));
      if (!std::isfinite(G->starting_cpoints[i])) trial = 2;
    }
  }

  double *kept_cpoints = G->starting_cpoints;
  const int kept_n = G->n_starting_cpoints;
  // the sampling routine is used by the refinement while building
  const auto previous_sampler = gen->sample.cont;
  _morv_tdr_choose_sampler(gen);

  for (;;) {
    _morv_tdr_free_intervals(gen);
    G->A_total = G->A_squeeze = 0.;
    if (trial > 2) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "bad construction points for reinit");
      G->starting_cpoints = kept_cpoints;
      G->n_starting_cpoints = kept_n;
      gen->sample.cont = previous_sampler;
      return MORV_FAILURE;
    }
    if (trial > 1) {
      G->n_starting_cpoints = G->retry_ncpoints;
      G->starting_cpoints = nullptr; // equiangular points
    }
    _morv_tdr_choose_sampler(gen); // a failed attempt may have switched it off
    if (make_hat(gen) == MORV_OK && G->A_total > 0. && std::isfinite(G->A_total)) break;
    ++trial;
  }
  if (trial > 1) {
    G->starting_cpoints = kept_cpoints;
    G->n_starting_cpoints = kept_n;
  }

  if (gen->distr->set & MORV_DS_TRUNCATED) {
    // the new hat has its own distribution function: recompute the range of
    // the truncated domain and keep the hat fixed, as truncation requires
    const morv_distr_cont &D = distr_of(gen);
    G->U_min = _morv_tdr_eval_cdfhat(gen, _morv_tdr_to_y(gen, D.trunc[0]));
    G->U_max = (D.trunc[1] >= D.domain[1])
                   ? 1.
                   : _morv_tdr_eval_cdfhat(gen, _morv_tdr_to_y(gen, D.trunc[1]));
    G->max_intervals = G->n_intervals;
    _morv_tdr_make_rows(gen);
  }
  return MORV_OK;
}

/* ---- clone and destroy ------------------------------------------------------ */

MORV_GEN *_morv_tdr_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  const morv_tdr_gen *G = TDR_GEN(gen);
  morv_tdr_gen *C = TDR_GEN(clone);

  C->owner = clone;
  C->intervals = _morv_copy_list(G->intervals);
  C->starting_cpoints =
      _morv_distr_dup_array(G->starting_cpoints, static_cast<size_t>(G->n_starting_cpoints));
  C->percentiles = _morv_distr_dup_array(G->percentiles, static_cast<size_t>(G->n_percentiles));
  no_tables(C); // the copy builds its own
  if (C->intervals) _morv_tdr_make_guide_table(clone);
  return clone;
}

void _morv_tdr_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_TDR) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  morv_tdr_gen *G = TDR_GEN(gen);
  _morv_tdr_free_intervals(gen);
  free(G->starting_cpoints);
  free(G->percentiles);
  free(G->guide);
  free(G->row_guide);
  free(G->row_guide_A_cum);
  free(G->rows_mem);
  free(G->row_iv);
  _morv_gen_free_common(gen);
}

} // extern "C"
