// AROU set-up: segment records, their triangles, construction points,
// starting segments, splitting, the guide table, DARS, initialisation, clone
// and destruction.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "methods/arou_int.h"

namespace {

constexpr const char *kName = "AROU";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = MORV_EPSILON;
constexpr double kEps100 = MORV_EPSILON_100;
constexpr double kHalfPi = 1.5707963267948966;
// splits of unbounded starting segments before the envelope is given up
constexpr int kMaxBoundingSplits = 1000;
// passes of one DARS run
constexpr int kMaxDarsPasses = 100;
// largest guide table we are willing to allocate
constexpr double kMaxGuide = 16777216.;

using seg_t = morv_arou_segment;

inline const morv_distr_cont &distr_of(const MORV_GEN *gen) { return gen->distr->data.cont; }

void set_line(double *line, double a, double b, double c) {
  line[0] = a;
  line[1] = b;
  line[2] = c;
}

// a new record for the point x with density fx, not linked; null (reported)
// for a density that cannot be used
seg_t *new_segment(MORV_GEN *gen, double x, double fx) {
  if (fx < 0.) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) < 0.");
    return nullptr;
  }
  if (fx >= kInf) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) overflow");
    return nullptr;
  }
  // NaN fails both comparisons above, so it needs a test of its own.
  if (std::isnan(fx)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) is NaN");
    return nullptr;
  }
  auto *seg = static_cast<seg_t *>(_morv_alloc(sizeof(seg_t)));
  // The zeros matter: with fx = 0 the touching point stays at the origin, and the links and areas
  // start out empty.
  memset(static_cast<void *>(seg), 0, sizeof(seg_t));
  // Counted here although the record is not linked yet; a record that is given up must go through
  // free_record to keep the count right.
  ++AROU_GEN(gen)->n_segments;

  if (fx > 0.) {
    // The touching point is (u, v) = (x*sqrt(f), sqrt(f)), so that u/v gives x back.
    const double s = std::sqrt(fx);
    seg->ltp[0] = x * s;
    seg->ltp[1] = s;
    const double d = distr_of(gen).dpdf(x, gen->distr);
    if (std::isfinite(d)) {
      // Tangent a*u + b*v = c at the touching point. For x = 1, f = 4, f' = -2: s = 2, the point
      // is (2, 2), a = 1, b = 3 and c = 8.
      const double a = -d / s, b = x * d / s + 2. * s;
      set_line(seg->dltp, a, b, a * seg->ltp[0] + b * seg->ltp[1]);
    } else
      set_line(seg->dltp, -s, x * s, 0.); // the line through the origin and the point
  } else if (!std::isfinite(x))
    set_line(seg->dltp, 0., 1., 0.); // v = 0
  else
    set_line(seg->dltp, -1., x, 0.); // the ray u = x v
  return seg;
}

// links n behind s: n takes over s's right touching point and tangent
void link_after(seg_t *s, seg_t *n) {
  // A record owns only its left point and tangent; rtp and drtp point into the next record. n must
  // therefore take over these pointers before s is redirected to n. The areas of both are stale
  // until _morv_arou_segment_parameter is called for each.
  n->next = s->next;
  n->rtp = s->rtp;
  n->drtp = s->drtp;
  s->next = n;
  s->rtp = n->ltp;
  s->drtp = n->dltp;
}

// The list ends with a record that only lends its left point to the segment before it. Its null
// next ends the walks over segments, and it is not included in n_segments once the list is built.
void make_closing(seg_t *s) {
  s->A_in = s->A_out = 0.;
  s->A_cum = kInf;
  s->next = nullptr;
  s->rtp = s->drtp = nullptr;
}

// Leaves the links alone: the caller must have taken s out of the list.
void free_record(MORV_GEN *gen, seg_t *s) {
  free(s);
  --AROU_GEN(gen)->n_segments;
}

// removes and frees the successor of s
void drop_successor(MORV_GEN *gen, seg_t *s) {
  seg_t *n = s->next;
  s->next = n->next;
  s->rtp = n->rtp;
  s->drtp = n->drtp;
  free_record(gen, n);
  // If n was the closing record, s takes over that role. As the closing record is not counted, one
  // segment less is right in either case.
  if (s->next == nullptr) make_closing(s);
}

void free_segments(MORV_GEN *gen) {
  morv_arou_gen *G = AROU_GEN(gen);
  for (seg_t *s = G->segments; s;) {
    seg_t *next = s->next;
    free(s);
    s = next;
  }
  G->segments = nullptr;
  G->n_segments = 0;
}

// the x of a touching point, or of its ray when it is the origin; dflt when
// neither is known
double point_x(const double *tp, const double *line, double dflt) {
  // A ray is stored as (-1, x, 0), so its second entry is x. The line v = 0 has first entry 0 and
  // leads to dflt.
  if (tp[1] > 0.) return tp[0] / tp[1];
  if (line[0] != 0.) return line[1];
  return dflt;
}

// An infinite x is never passed to the PDF; the density counts as 0 there.
double pdf_or_zero(const MORV_GEN *gen, double x) {
  return std::isfinite(x) ? _morv_arou_pdf(gen, x) : 0.;
}

/* ---- construction points ------------------------------------------------- */

int make_cpoints(MORV_GEN *gen, const double *stp, int n) {
  // Builds the list from the left end of the domain through n candidates to the right end, which
  // is the extra round i == n. The list stays well linked at every step, so after an error return
  // the caller can free what exists.
  morv_arou_gen *G = AROU_GEN(gen);
  const morv_distr_cont &D = distr_of(gen);
  const double a = D.domain[0], b = D.domain[1];
  bool use_center = gen->variant & MORV_AROU_VARFLAG_USECENTER;
  G->n_segments = 0;
  G->segments = nullptr;

  double theta = 0., step = 0.;
  if (stp == nullptr) {
    // Without given points, the candidates have equal angles as seen from the center. On the whole
    // line with center 0 and n = 3 the step is pi/4 and the points are -1, 0 and 1.
    const double theta_l = (a > -kInf) ? std::atan(a - G->center) : -kHalfPi;
    const double theta_r = (b < kInf) ? std::atan(b - G->center) : kHalfPi;
    step = (theta_r - theta_l) / (n + 1.);
    theta = theta_l;
  }

  double x_prev = a, fx_prev = pdf_or_zero(gen, a);
  seg_t *last = new_segment(gen, a, fx_prev);
  if (last == nullptr) return MORV_ERR_GEN_CONDITION;
  G->segments = last;
  bool decreasing = false;

  for (int i = 0; i <= n; ++i) {
    double x;
    if (i < n) {
      if (stp) {
        x = stp[i];
        if (!(x > a && x < b)) {
          _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "starting point out of domain");
          continue;
        }
        if (x <= x_prev) {
          _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "starting points not increasing -> skip");
          continue;
        }
      } else {
        theta += step;
        x = G->center + std::tan(theta);
      }
    } else
      x = b;

    // The center is inserted once, before the first candidate beyond it. For points -1, 2 and
    // center 0, the round for 2 uses 0 instead and is then repeated for 2. A candidate equal to
    // the center serves as the center itself.
    if (use_center && G->center <= x) {
      use_center = false;
      if (G->center < x) {
        x = G->center;
        --i; // the candidate comes again
        if (stp == nullptr) theta -= step;
      }
    }

    const double fx = pdf_or_zero(gen, x);
    // After one decrease any rise is refused; equal neighbouring values are accepted.
    if (decreasing && fx > fx_prev) {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not unimodal");
      return MORV_ERR_GEN_CONDITION;
    }
    if (fx <= 0. && fx_prev <= 0.) {
      if (decreasing) break; // the density has ended
      if (i < n) {
        // leading zeros: the ray through x bounds the region from the left
        last->dltp[0] = -1.;
        // Up to here no density was positive, so last is still the first record. Its third entry
        // is already 0, as in every line made for zero density.
        last->dltp[1] = x;
        x_prev = x;
        continue;
      }
    }
    seg_t *seg = new_segment(gen, x, fx);
    if (seg == nullptr) return MORV_ERR_GEN_CONDITION;
    link_after(last, seg);
    last = seg;
    if (fx < fx_prev) decreasing = true;
    x_prev = x;
    fx_prev = fx;
  }

  make_closing(last);
  // new_segment counted the closing record too, but it is no segment.
  --G->n_segments;
  return MORV_OK;
}

/* ---- starting segments ------------------------------------------------------ */

int starting_segments(MORV_GEN *gen) {
  morv_arou_gen *G = AROU_GEN(gen);
  int n_splits = 0;
  seg_t *s = G->segments;
  // s advances only when its parameters are fine. After a drop or a split the same s is computed
  // again with its new right side. Drops shorten the list and splits are bounded, so the loop
  // ends.
  while (s->next) {
    switch (_morv_arou_segment_parameter(gen, s)) {
    case MORV_OK: s = s->next; break;
    case MORV_ERR_SILENT: drop_successor(gen, s); break;
    case MORV_ERR_INFINITY: {
      // Both limits are needed: a density that is not T-concave could otherwise be split without
      // end.
      if (++n_splits > kMaxBoundingSplits || G->n_segments >= G->max_segments) {
        _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "cannot create bounded envelope!");
        return MORV_ERR_GEN_CONDITION;
      }
      // A side whose x is unknown counts as infinite.
      const double x_l = point_x(s->ltp, s->dltp, -kInf);
      const double x_r = point_x(s->rtp, s->drtp, kInf);
      const double x = _morv_arcmean(x_l, x_r);
      const double fx = pdf_or_zero(gen, x);
      if (fx < 0.) {
        _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF < 0");
        return MORV_ERR_GEN_DATA;
      }
      seg_t *n = new_segment(gen, x, fx);
      if (n == nullptr) return MORV_ERR_GEN_CONDITION;
      link_after(s, n); // s is computed again
      break;
    }
    default: return MORV_ERR_GEN_CONDITION;
    }
  }
  return MORV_OK;
}

/* ---- guide table and rows ----------------------------------------------------- */

void make_rows(MORV_GEN *gen) {
  // Copies the list into an array, with row_seg leading back to the records. The rows are mere
  // copies, so they must be rebuilt after any change to the list.
  morv_arou_gen *G = AROU_GEN(gen);
  const int n = G->n_segments + 1; // with the closing record
  // One row more than the records for the stop row: 4 segments need 5 records and 6 rows. The old
  // content is not kept, as all rows are written anew below.
  if (n + 1 > G->rows_capacity) {
    free(G->rows_mem);
    free(G->row_seg);
    G->rows_capacity = std::max(n + 1, 2 * G->rows_capacity);
    constexpr size_t line = 64;
    G->rows_mem = _morv_alloc(sizeof(morv_arou_row) * G->rows_capacity + line - 1);
    const auto at = reinterpret_cast<uintptr_t>(G->rows_mem);
    // Rounds up to a multiple of 64: address 100 becomes 128. The extra 63 bytes leave room for
    // this shift. Only rows_mem may be passed to free.
    G->rows = reinterpret_cast<morv_arou_row *>((at + line - 1) / line * line);
    G->row_seg = static_cast<seg_t **>(_morv_alloc(sizeof(seg_t *) * G->rows_capacity));
  }
  int i = 0;
  for (seg_t *s = G->segments; s; s = s->next, ++i) {
    morv_arou_row &r = G->rows[i];
    memset(static_cast<void *>(&r), 0, sizeof r);
    G->row_seg[i] = s;
    r.A_cum = s->A_cum;
    r.A_in = s->A_in;
    // The closing record has no right point; its row keeps the zeros.
    if (s->rtp) {
      r.du = s->ltp[0] - s->rtp[0];
      r.dv = s->ltp[1] - s->rtp[1];
      r.aru = s->A_in * s->rtp[0];
      r.arv = s->A_in * s->rtp[1];
    }
  }
  // behind the closing record a row that stops every search
  G->rows[i] = G->rows[i - 1];
  G->rows[i].A_cum = kInf;
  G->row_seg[i] = G->row_seg[i - 1];

  i = 0;
  const seg_t *s = G->segments;
  // Guide entries never step back in the list, so one walk translates them all. The bound includes
  // the extra last entry.
  for (int j = 0; j <= G->guide_size; ++j) {
    while (s != G->guide[j]) {
      s = s->next;
      ++i;
    }
    G->row_guide[j] = G->rows + i;
    G->row_guide_A_cum[j] = G->rows[i].A_cum;
  }
}

// One entry above the capacity is allocated for the index guide_size.
void grow_guide(morv_arou_gen *G, int capacity) {
  G->guide_capacity = capacity;
  G->guide = static_cast<seg_t **>(_morv_realloc(G->guide, sizeof(seg_t *) * (capacity + 1)));
  G->row_guide = static_cast<const morv_arou_row **>(
      _morv_realloc(G->row_guide, sizeof(morv_arou_row *) * (capacity + 1)));
  G->row_guide_A_cum =
      static_cast<double *>(_morv_realloc(G->row_guide_A_cum, sizeof(double) * (capacity + 1)));
}

// Forgets the pointers without freeing them. The clone relies on this, since after the common copy
// they may still be those of the original generator.
void no_tables(morv_arou_gen *G) {
  G->guide = nullptr;
  G->row_guide = nullptr;
  G->row_guide_A_cum = nullptr;
  G->guide_size = G->guide_capacity = 0;
  G->rows = nullptr;
  G->rows_mem = nullptr;
  G->row_seg = nullptr;
  G->rows_capacity = 0;
}

void free_tables(morv_arou_gen *G) {
  free(G->guide);
  free(G->row_guide);
  free(G->row_guide_A_cum);
  free(G->rows_mem);
  free(G->row_seg);
  no_tables(G);
}

// True while squeeze/hat is below the target; as a product it needs no division by A_total. With
// target 0.99, hat 1 and squeeze 0.98 it is true.
bool too_small(const morv_arou_gen *G) { return G->max_sqhratio * G->A_total > G->A_squeeze; }

// the x of a touching point for DARS: the ratio, infinite by the sign of u
// when v is 0, and the ray's x when it is the origin on a ray
double dars_x(const double *tp, const double *line, double inf) {
  double x = (tp[1] != 0.) ? tp[0] / tp[1] : (tp[0] > 0. ? kInf : tp[0] < 0. ? -kInf : inf);
  if (!std::isfinite(x) && _morv_fp_cmp(line[0], -1., kEps) == 0 && line[2] == 0.) x = line[1];
  return x;
}

} // namespace

extern "C" {

/* ---- segment parameters ---------------------------------------------------- */

int _morv_arou_segment_parameter(MORV_GEN *gen, seg_t *S) {
  const double *L = S->ltp, *R = S->rtp, *DL = S->dltp, *DR = S->drtp;

  // Triangle of the origin and both touching points, equal to v_l*v_r*(x_r - x_l)/2. A negative
  // value means that the points are out of order.
  S->A_in = (L[1] * R[0] - L[0] * R[1]) / 2.;
  if (S->A_in < 0.) {
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return MORV_ERR_SILENT;
  }

  // Cramer's rule for the crossing of the tangents. For L = (0, 1) on v = 1 and R = (1, 0) on u =
  // 1: det, c0 and c1 are all -1, the crossing is (1, 1), and inner and outer area are both 0.5.
  const double det = DL[0] * DR[1] - DL[1] * DR[0];
  const double c0 = DL[2] * DR[1] - DR[2] * DL[1];
  const double c1 = DR[2] * DL[0] - DL[2] * DR[0];
  const double tol = std::fabs(det) * (std::fabs(L[0]) + L[1] + std::fabs(R[0]) + R[1]) * 1.e6;
  // Tests whether the crossing is too far away, without dividing by det. Distinct parallel
  // tangents have tol = 0 and a nonzero numerator, so they are unbounded; identical ones pass and
  // end with A_out = 0.
  if (std::fabs(c0) > tol || std::fabs(c1) > tol) {
    S->A_out = kInf;
    return MORV_ERR_INFINITY;
  }

  if (det != 0.) {
    double *M = S->mid;
    M[0] = c0 / det;
    M[1] = c1 / det;
    S->A_out = ((R[1] - M[1]) * (L[0] - M[0]) - (L[1] - M[1]) * (R[0] - M[0])) / 2.;
    // A crossing below the u-axis does not close the region.
    if (M[1] < 0.) {
      S->A_out = kInf;
      return MORV_ERR_INFINITY;
    }
    if (S->A_out > 0. && _morv_fp_cmp(M[0] * L[1], M[1] * L[0], kEps100) >= 0 &&
        _morv_fp_cmp(R[1] * M[0], M[1] * R[0], kEps100) <= 0)
      return MORV_OK; // the intersection lies between the rays of the touching points
    if (L[1] != 0. && R[1] != 0. && _morv_fp_cmp(R[1] * L[0], L[1] * R[0], kEps100) == 0) {
      S->A_in = S->A_out = 0.; // both touching points on one ray
      return MORV_ERR_SILENT;
    }
    // The negated comparison also sends a NaN area to the unbounded case.
    if (!(std::fabs(S->A_out) < kEps100 * std::fabs(S->A_in))) {
      S->A_out = kInf;
      return MORV_ERR_INFINITY;
    }
  }
  // parallel tangents, or an outer triangle negligible against the inner one
  S->mid[0] = (L[0] + R[0]) / 2.;
  // mid is filled even without an outer triangle, because representable reads it for every
  // segment.
  S->mid[1] = (L[1] + R[1]) / 2.;
  S->A_out = 0.;
  return MORV_OK;
}

/* ---- splitting ---------------------------------------------------------------- */

int _morv_arou_segment_split(MORV_GEN *gen, seg_t *S, double x, double fx, int *changed) {
  // MORV_OK with changed = 0 means that a split was not worthwhile. MORV_ERR_SILENT means that it
  // was tried and undone, so the envelope is as before.
  morv_arou_gen *G = AROU_GEN(gen);
  *changed = 0;
  // Compares A_out with darsfactor times the mean outer area. With 10 segments, a total gap of 0.1
  // and A_out = 0.001 the quotient is 0.1, so a factor of 0.99 leaves the segment alone.
  if (G->n_segments * S->A_out / (G->A_total - G->A_squeeze) < G->darsfactor) return MORV_OK;
  if (fx < 0. || std::isnan(fx)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(x) < 0.!");
    return MORV_ERR_GEN_DATA;
  }
  const seg_t old = *S;
  seg_t *N = nullptr;

  if (fx <= 0.) {
    // no density at x: a ray through x bounds the region on the side of the
    // touching point that is the origin
    double *line;
    if (S->rtp[1] <= 0. && S->rtp[0] <= 0.)
      line = S->drtp;
    else if (S->ltp[1] <= 0. && S->ltp[0] <= 0.)
      line = S->dltp;
    else {
      _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
      return MORV_ERR_SHOULD_NOT_HAPPEN;
    }
    // The line may belong to the next record, which restoring S does not cover, so it is saved
    // separately.
    double kept[3];
    memcpy(kept, line, sizeof kept);
    set_line(line, -1., x, 0.);
    if (_morv_arou_segment_parameter(gen, S) != MORV_OK) {
      _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "Cannot chop segment at given point");
      *S = old;
      memcpy(line, kept, sizeof kept);
      return MORV_ERR_SILENT;
    }
  } else {
    N = new_segment(gen, x, fx);
    if (N == nullptr) return MORV_ERR_GEN_DATA;
    // N takes the old right side and S now ends at x, so both need new parameters. On failure,
    // restoring S also restores its link past N, and N can be freed.
    link_after(S, N);
    if (_morv_arou_segment_parameter(gen, S) != MORV_OK ||
        _morv_arou_segment_parameter(gen, N) != MORV_OK) {
      _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "Cannot split segment at given point.");
      *S = old;
      free_record(gen, N);
      return MORV_ERR_SILENT;
    }
  }

  // Only the differences are added. If 0.4 inner and 0.1 outer become 0.2 + 0.25 inner and 0.01 +
  // 0.02 outer, the squeeze grows by 0.05 and the total falls by 0.02. A_cum, the guide table and
  // the rows stay stale until _morv_arou_make_guide_table runs.
  const double dA_in = S->A_in - old.A_in + (N ? N->A_in : 0.);
  G->A_squeeze += dA_in;
  G->A_total += dA_in + (N ? N->A_out : 0.) + (S->A_out - old.A_out);
  *changed = 1;
  return MORV_OK;
}

/* ---- guide table ---------------------------------------------------------------- */

void _morv_arou_make_guide_table(MORV_GEN *gen) {
  morv_arou_gen *G = AROU_GEN(gen);
  if (G->guide == nullptr) {
    // Sized for the largest number of segments, so that later splits seldom need a reallocation.
    const double size = G->guide_factor > 0. ? std::floor(G->guide_factor * G->max_segments) : 1.;
    grow_guide(G, static_cast<int>(std::clamp(size, 1., kMaxGuide)));
  }

  // Summing afresh also removes the rounding errors that splits have accumulated in the totals.
  // The closing record adds nothing and gets the full total.
  double A_cum = 0., A_sq = 0.;
  for (seg_t *s = G->segments; s; s = s->next) {
    A_cum += s->A_in + s->A_out;
    s->A_cum = A_cum;
    A_sq += s->A_in;
  }
  G->A_total = A_cum;
  G->A_squeeze = A_sq;

  const double size = std::floor(G->n_segments * G->guide_factor);
  G->guide_size = static_cast<int>(std::clamp(size, 1., kMaxGuide));
  G->guide_dsize = G->guide_size;
  if (G->guide_size > G->guide_capacity) grow_guide(G, G->guide_size);

  // guide[j] is the first segment whose A_cum reaches j*step. With A_cum 0.3, 0.6, 1 and size 4
  // the thresholds 0, 0.25, 0.5, 0.75 give segments 1, 1, 2, 3. Both sequences increase, so one
  // walk suffices.
  const double step = G->A_total / G->guide_size;
  double running = 0.;
  seg_t *s = G->segments;
  for (int j = 0; j < G->guide_size; ++j, running += step) {
    while (s->A_cum < running && s->next)
      s = s->next;
    if (s->A_cum < running) _morv_warning(gen->genid, MORV_ERR_ROUNDOFF, "guide table");
    G->guide[j] = s;
  }
  // reached when U * size rounds up to size
  G->guide[G->guide_size] = G->guide[G->guide_size - 1];
  // Must come last, since it reads both A_cum and the finished guide.
  make_rows(gen);
}

/* ---- DARS -------------------------------------------------------------------------- */

int _morv_arou_run_dars(MORV_GEN *gen) {
  morv_arou_gen *G = AROU_GEN(gen);
  // An infinite factor switches DARS off.
  if (G->darsfactor >= kInf) return MORV_OK;
  G->A_total = G->A_squeeze = 0.;
  for (const seg_t *s = G->segments; s; s = s->next) {
    G->A_total += s->A_in + s->A_out;
    G->A_squeeze += s->A_in;
  }

  // a pass may only move the rays of zero density (no new segment): the
  // passes are bounded too
  for (int pass = 0; pass < kMaxDarsPasses && too_small(G) && G->n_segments < G->max_segments;
       ++pass) {
    // The limit is fixed for the whole pass: a gap of 0.3 over 3 segments and a factor of 0.99
    // give 0.099. A single segment is always a candidate if it has any outer area.
    const double A_limit =
        (G->n_segments < 2) ? 0. : G->darsfactor * (G->A_total - G->A_squeeze) / G->n_segments;
    int n_splitted = 0;
    for (seg_t *s = G->segments; s->next; s = s->next) {
      if (G->n_segments >= G->max_segments) break;
      if (!(s->A_out > A_limit)) continue;
      double x_l = dars_x(s->ltp, s->dltp, -kInf);
      const double x_r = dars_x(s->rtp, s->drtp, kInf);
      if (x_r < x_l) x_l = -kInf;
      const double x = _morv_arcmean(x_l, x_r);
      seg_t *const after = s->next;
      int changed;
      const int r = _morv_arou_segment_split(gen, s, x, pdf_or_zero(gen, x), &changed);
      if (r == MORV_OK) {
        ++n_splitted;
        // A split at zero density adds no record, hence the comparison with the old successor.
        // Skipping the new segment leaves it to the next pass, with a new limit.
        if (s->next != after) s = s->next; // move past the new segment
      } else if (r != MORV_ERR_SILENT) {
        _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "");
        return MORV_ERR_GEN_CONDITION;
      }
    }
    if (n_splitted == 0) {
      _morv_warning(gen->genid, MORV_ERR_GENERIC, "DARS aborted: no intervals could be splitted.");
      break;
    }
  }

  // Lowering the limit to the present count marks the target as reached: make_envelope and later
  // DARS runs stop on it.
  if (!too_small(G))
    G->max_segments = G->n_segments;
  else {
    if (G->n_segments >= G->max_segments)
      _morv_warning(gen->genid, MORV_ERR_GENERIC,
                    "DARS aborted: maximum number of intervals exceeded.");
    _morv_warning(gen->genid, MORV_ERR_GENERIC, "hat/squeeze ratio too small.");
  }
  return MORV_OK;
}

/* ---- clone and destroy ------------------------------------------------------------- */

MORV_GEN *_morv_arou_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  morv_arou_gen *C = AROU_GEN(clone);
  // The copied data must refer to the new generator.
  C->owner = clone;
  C->segments = nullptr;
  seg_t *last = nullptr;
  for (const seg_t *s = AROU_GEN(gen)->segments; s; s = s->next) {
    auto *copy = static_cast<seg_t *>(_morv_alloc(sizeof(seg_t)));
    memcpy(static_cast<void *>(copy), s, sizeof(seg_t));
    copy->next = nullptr;
    // The copied pointers lead into the original's records; they are set again to the neighbour in
    // the new list, or stay null for the closing record.
    copy->rtp = copy->drtp = nullptr;
    if (last) {
      last->next = copy;
      last->rtp = copy->ltp;
      last->drtp = copy->dltp;
    } else
      C->segments = copy;
    last = copy;
  }
  no_tables(C); // the copy builds its own
  if (C->segments) _morv_arou_make_guide_table(clone);
  return clone;
}

void _morv_arou_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_AROU) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  // Segments and tables are reached through gen, so they go before the generator itself.
  free_segments(gen);
  free_tables(AROU_GEN(gen));
  _morv_gen_free_common(gen);
}

} // extern "C"

/* ---- initialisation ------------------------------------------------------------------- */

namespace {

// The squeeze and the outer triangles are evaluated through products of a
// segment's area with the coordinates of its points: a domain so wide that
// these overflow (a flat density over 1e150 and more) would turn every draw
// into NaN, so such an envelope is refused.
bool representable(MORV_GEN *gen) {
  for (const seg_t *s = AROU_GEN(gen)->segments; s; s = s->next) {
    if (s->rtp == nullptr) continue; // the closing record carries no segment
    const double extent = std::fabs(s->ltp[0]) + std::fabs(s->rtp[0]) + s->ltp[1] + s->rtp[1] +
                          std::fabs(s->mid[0]) + std::fabs(s->mid[1]);
    // If the product with the sum of all coordinates is finite, so is the product with each one.
    // An area of 1e200 and an extent of 1e150 are refused.
    if (!std::isfinite((s->A_in + s->A_out) * extent)) {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "cannot create bounded envelope!");
      return false;
    }
  }
  return true;
}

// the envelope from the construction points: false when it cannot be built
bool make_envelope(MORV_GEN *gen, const morv_arou_par *P) {
  // On false a partial list may remain, which the caller frees.
  morv_arou_gen *G = AROU_GEN(gen);
  if (make_cpoints(gen, P->starting_cpoints, P->n_starting_cpoints) != MORV_OK) return false;
  if (starting_segments(gen) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF not T-concave");
    return false;
  }
  if (!representable(gen)) return false;
  if (G->max_segments < G->n_segments) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "maximal number of segments too small. increase.");
    G->max_segments = G->n_segments;
  }
  if (!(gen->variant & MORV_AROU_VARFLAG_USEDARS)) {
    _morv_arou_make_guide_table(gen);
    return true;
  }
  // DARS splits by area and the draws by actual rejections. The table is rebuilt in between
  // because the draws need it. A reached target or a full list ends the rounds early.
  for (int pass = 0; pass < 3; ++pass) {
    if (_morv_arou_run_dars(gen) != MORV_OK) return false;
    _morv_arou_make_guide_table(gen);
    if (G->n_segments >= G->max_segments) break;
    // a few draws split the segments where rejection actually happens
    for (int k = 0; k < 5; ++k)
      gen->sample.cont(gen);
  }
  return true;
}

} // namespace

extern "C" MORV_GEN *_morv_arou_init(MORV_PAR *par) {
  if (par->method != MORV_METH_AROU) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_arou_gen));
  _morv_gen_set_genid(gen, kName);
  const morv_arou_par *P = AROU_PAR(par);
  morv_arou_gen *G = AROU_GEN(gen);

  // These fields are set before anything can fail, so that _morv_arou_free works on a half-built
  // generator.
  G->owner = gen;
  G->A_total = G->A_squeeze = 0.;
  G->segments = nullptr;
  G->n_segments = 0;
  no_tables(G);
  G->guide_factor = P->guide_factor;
  G->max_sqhratio = P->max_sqhratio;
  G->darsfactor = P->darsfactor;
  G->max_segments = G->max_segments_requested = P->max_segments;

  MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  if (distr->set & (MORV_DS_MODE | MORV_DS_CENTER))
    G->center = std::clamp(morv_distr_cont_get_center(distr), D.domain[0], D.domain[1]);
  else {
    // The 0 only serves as origin of the angles; clearing the flag keeps it from becoming a
    // construction point, as it may lie outside the domain.
    G->center = 0.;
    gen->variant &= ~MORV_AROU_VARFLAG_USECENTER;
  }

  // Must precede make_envelope, which already draws from the generator.
  _morv_arou_choose_sampler(gen);
  gen->destroy = _morv_arou_free;
  gen->clone = _morv_arou_clone;
  gen->reinit = nullptr;
  gen->info = _morv_arou_info;

  const bool built = make_envelope(gen, P);
  // P points into par, so par is freed only after the envelope has used the starting points, and
  // on failure as well.
  _morv_par_free(par);
  if (!built) {
    _morv_arou_free(gen);
    return nullptr;
  }
  // The negation also catches NaN; a density that was 0 at all points tried gives a total of 0.
  if (!(G->A_total > 0.) || !std::isfinite(G->A_total)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "bad construction points");
    _morv_arou_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}
