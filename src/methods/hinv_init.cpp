// HINV set-up: the domain step, the search for the computational ends of the
// domain, the nodes and their refinement, the Hermite coefficients, the table
// and its guide table; initialisation, reinitialisation, clone, destruction.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "methods/hinv_int.h"

namespace {

constexpr const char *kName = "HINV";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps100 = MORV_EPSILON_100;
constexpr double kSqrtEps = 1.4901161193847656e-8;
// largest guide table we are willing to allocate
constexpr double kMaxGuide = 16777216.;
// intervals wider than this in u are split before their interpolant is tried
constexpr double kMaxUWidth = 0.05;

using node_t = morv_hinv_node;

inline const morv_distr_cont &distr_of(const MORV_GEN *gen) { return gen->distr->data.cont; }

/* ---- nodes ----------------------------------------------------------------------- */

// a node at (x, u), not yet linked; null after a report
node_t *make_node(MORV_GEN *gen, double x, double u) {
  morv_hinv_gen *G = HINV_GEN(gen);
  // a NaN is refused like a value outside [0, 1]: it would put NaN rows in the table
  if (std::isnan(u)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "CDF(x) is NaN");
    return nullptr;
  }
  if (u < 0.) {
    if (u < -kSqrtEps) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "CDF(x) < 0.");
      return nullptr;
    }
    u = 0.;
  }
  if (u > 1.) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "CDF(x) > 1.");
    return nullptr;
  }
  if (G->order != 1 && G->order != 3 && G->order != 5) {
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return nullptr;
  }
  auto *node = static_cast<node_t *>(_morv_alloc(sizeof(node_t)));
  memset(static_cast<void *>(node), 0, sizeof(node_t));
  node->x = x;
  node->u = u;
  const morv_distr_cont &D = distr_of(gen);
  const double range = G->cdf_max - G->cdf_min;
  if (G->order > 1) node->f = D.pdf(x, gen->distr) / range;
  if (G->order > 3) node->df = D.dpdf(x, gen->distr) / range;
  ++G->n_nodes;
  return node;
}

void free_node(MORV_GEN *gen, node_t *node) {
  free(node);
  --HINV_GEN(gen)->n_nodes;
}

void free_nodes(MORV_GEN *gen) {
  morv_hinv_gen *G = HINV_GEN(gen);
  for (node_t *node = G->node_list; node;) {
    node_t *next = node->next;
    free(node);
    node = next;
  }
  G->node_list = nullptr;
  G->n_nodes = 0;
}

void report_not_increasing(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_DATA, "CDF not increasing");
}

// a new node at (x, u) behind iv; null after a report. A distribution function
// that decreases between the neighbours (beyond round-off) is refused: the
// interpolant could not be inverted.
node_t *insert_after(MORV_GEN *gen, node_t *iv, double x, double u) {
  node_t *node = make_node(gen, x, u);
  if (node == nullptr) return nullptr;
  if (node->u < iv->u - kEps100 || (iv->next && node->u > iv->next->u + kEps100)) {
    free_node(gen, node);
    report_not_increasing(gen);
    return nullptr;
  }
  node->next = iv->next;
  iv->next = node;
  return node;
}

/* ---- interpolant ------------------------------------------------------------------ */

double horner(const double *a, int order, double t) {
  double x = a[order];
  for (int k = order - 1; k >= 0; --k)
    x = a[k] + t * x;
  return x;
}

// coefficients of the interval from iv to its successor in t = (u - iv.u)/du
void coefficients(const morv_hinv_gen *G, node_t *iv) {
  const node_t *n = iv->next;
  const double dx = n->x - iv->x, du = n->u - iv->u;
  double *a = iv->coef;
  for (int k = 0; k < 6; ++k)
    a[k] = 0.;
  a[0] = iv->x;
  if (G->order == 5 && iv->f > 0. && n->f > 0. && std::isfinite(iv->df) && std::isfinite(n->df)) {
    // quintic Hermite interpolation of the inverse, whose derivatives are 1/f
    // and -f'/f^3
    const double m0 = du / iv->f, m1 = du / n->f;
    const double s0 = -du * du * iv->df / (iv->f * iv->f * iv->f);
    const double s1 = -du * du * n->df / (n->f * n->f * n->f);
    a[1] = m0;
    a[2] = s0 / 2.;
    a[3] = 10. * dx - 6. * m0 - 4. * m1 - 1.5 * s0 + 0.5 * s1;
    a[4] = -15. * dx + 8. * m0 + 7. * m1 + 1.5 * s0 - s1;
    a[5] = 6. * dx - 3. * m0 - 3. * m1 - 0.5 * s0 + 0.5 * s1;
    return;
  }
  if (G->order >= 3 && iv->f > 0. && n->f > 0.) {
    a[1] = du / iv->f;
    a[2] = 3. * dx - du * (1. / n->f + 2. / iv->f);
    a[3] = du * (1. / n->f + 1. / iv->f) - 2. * dx;
    return;
  }
  a[1] = dx;
}

// a sufficient condition for a monotone cubic: the slopes at the ends are at
// most three times the secant's
bool monotone(const morv_hinv_gen *G, const node_t *iv) {
  if (G->order == 1) return true;
  const node_t *n = iv->next;
  if (iv->u == 0. || _morv_fp_cmp(iv->u, n->u, kSqrtEps) == 0) return true;
  const double s = 3. * (n->x - iv->x) / (n->u - iv->u);
  return !(s < 1. / n->f || s < 1. / iv->f);
}

// A linear piece over an inflection point of the inverse (a peak of the
// density) has an S-shaped error that vanishes near its midpoint: it is also
// tested at the quarters, close to where that error is largest.
bool quarters_accurate(const MORV_GEN *gen, const node_t *iv) {
  const morv_hinv_gen *G = HINV_GEN(gen);
  const double du = iv->next->u - iv->u;
  for (double t : {0.25, 0.75}) {
    const double ut = _morv_hinv_ncdf(gen, horner(iv->coef, G->order, t));
    if (!(std::fabs(ut - (iv->u + t * du)) < G->u_resolution)) return false;
  }
  return true;
}

struct Build {
  MORV_GEN *gen;
  morv_hinv_gen *G;
  bool warned_short;
};

// one step of the refinement of the interval that starts at iv: the node at
// which to go on, or null after a report
node_t *adapt(Build &B, node_t *iv) {
  MORV_GEN *gen = B.gen;
  morv_hinv_gen *G = B.G;
  node_t *n = iv->next;

  if (n->next && n->u > G->tail_cut_right) { // the rest lies in the cut right tail
    for (node_t *r = n->next; r;) {
      node_t *next = r->next;
      free_node(gen, r);
      r = next;
    }
    n->next = nullptr;
    G->x_right = n->x;
    return iv;
  }
  if (iv == G->node_list && n->next && n->u < G->tail_cut_left) { // iv lies in the cut left tail
    G->node_list = n;
    free_node(gen, iv);
    G->x_left = n->x;
    return n;
  }

  const double xm = 0.5 * iv->x + 0.5 * n->x; // no overflow for ends near the largest double
  if (_morv_FP_equal(xm, iv->x) || _morv_FP_equal(xm, n->x)) {
    if (!B.warned_short) {
      _morv_warning(gen->genid, MORV_ERR_ROUNDOFF,
                    "one or more intervals very short; possibly due to numerical problems with "
                    "a pole or very flat tail");
      B.warned_short = true;
    }
    coefficients(G, iv);
    return n;
  }

  if (n->u - iv->u <= kMaxUWidth && monotone(G, iv)) {
    coefficients(G, iv);
    const double xs = horner(iv->coef, G->order, 0.5);
    if (std::isnan(xs)) {
      _morv_error(gen->genid, MORV_ERR_ROUNDOFF,
                  "NaN occured; possibly due to numerical problems with a pole or very flat tail");
      return nullptr;
    }
    const double ut = _morv_hinv_ncdf(gen, xs);
    if (std::fabs(ut - 0.5 * (iv->u + n->u)) < G->u_resolution) {
      if (G->order != 1 || quarters_accurate(gen, iv)) return n;
    } else if (std::fabs(xm - xs) < kMaxUWidth * (n->x - iv->x)) {
      // split where the interpolant is wrong: at its own midpoint
      return insert_after(gen, iv, xs, ut) ? iv : nullptr;
    }
  }
  return insert_after(gen, iv, xm, _morv_hinv_ncdf(gen, xm)) ? iv : nullptr;
}

/* ---- set-up steps ----------------------------------------------------------------- */

int domain_step(MORV_GEN *gen) {
  morv_hinv_gen *G = HINV_GEN(gen);
  MORV_DISTR *distr = gen->distr;
  morv_distr_cont &D = distr->data.cont;
  G->x_left = G->boundary[0];
  G->x_right = G->boundary[1];
  D.trunc[0] = G->clip[0] = D.domain[0];
  D.trunc[1] = G->clip[1] = D.domain[1];
  distr->set &= ~MORV_DS_TRUNCATED;

  G->cdf_min = (D.domain[0] > -kInf) ? D.cdf(D.domain[0], distr) : 0.;
  G->cdf_max = (D.domain[1] < kInf) ? D.cdf(D.domain[1], distr) : 1.;
  if (!_morv_FP_less(G->cdf_min, G->cdf_max)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "CDF not increasing");
    return MORV_ERR_GEN_DATA;
  }

  const double cut = std::max(std::min(0.1 * G->u_resolution, 1.e-10), HINV_TAILCUT_MIN);
  G->tail_cut_left = HINV_TAILCUT_NONE_LEFT;
  G->tail_cut_right = HINV_TAILCUT_NONE_RIGHT;
  if (D.domain[0] <= -kInf || (D.pdf && D.pdf(D.domain[0], distr) <= 0.)) G->tail_cut_left = cut;
  if (D.domain[1] >= kInf || (D.pdf && D.pdf(D.domain[1], distr) <= 0.))
    G->tail_cut_right = 1. - cut;
  return MORV_OK;
}

// Walks from the boundary towards an end of the domain until the probability
// beyond is below the tail cut. dir is -1 for the left end, +1 for the right.
void find_end(MORV_GEN *gen, int dir, double *x, double *u) {
  const morv_hinv_gen *G = HINV_GEN(gen);
  const double end = (dir < 0) ? distr_of(gen).domain[0] : distr_of(gen).domain[1];
  const auto done = [G, dir](double v) {
    return (dir < 0) ? (v <= G->tail_cut_left || G->tail_cut_left < 0.)
                     : (v >= G->tail_cut_right || G->tail_cut_right > 1.1);
  };
  for (int round = 0; round < 300; ++round) {
    *u = _morv_hinv_ncdf(gen, *x);
    if (done(*u)) return;
    double next;
    if (!std::isfinite(end)) {
      next = (dir * *x < 1.) ? dir * 1. : 10. * *x;
      if (!std::isfinite(next)) break;
    } else {
      next = _morv_arcmean(*x, end);
      if (_morv_FP_equal(next, end)) break;
    }
    *x = next;
  }
  *u = _morv_hinv_ncdf(gen, *x);
  _morv_warning(gen->genid, MORV_ERR_DISTR_NO_PROPERTY,
                (dir < 0) ? "cannot find l.h.s. of domain" : "cannot find r.h.s. of domain");
}

// the node list: both ends, the extra nodes, the refinement
int make_nodes(MORV_GEN *gen) {
  morv_hinv_gen *G = HINV_GEN(gen);
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  G->n_nodes = 0;
  G->x_left = std::max(G->x_left, D.domain[0]);
  G->x_right = std::min(G->x_right, D.domain[1]);

  double u_left, u_right;
  find_end(gen, -1, &G->x_left, &u_left);
  G->node_list = make_node(gen, G->x_left, u_left);
  if (G->node_list == nullptr) return MORV_ERR_GEN_DATA;
  find_end(gen, +1, &G->x_right, &u_right);
  node_t *last = make_node(gen, G->x_right, u_right);
  if (last == nullptr) return MORV_ERR_GEN_DATA;
  G->node_list->next = last;
  if (G->node_list->u > last->u + kEps100) {
    report_not_increasing(gen);
    return MORV_ERR_GEN_DATA;
  }

  if (G->cpoints) {
    node_t *prev = G->node_list;
    for (int i = 0; i < G->n_cpoints; ++i) {
      const double p = G->cpoints[i];
      if (!_morv_FP_greater(p, G->x_left)) continue;
      if (!_morv_FP_less(p, G->x_right)) break;
      prev = insert_after(gen, prev, p, _morv_hinv_ncdf(gen, p));
      if (prev == nullptr) return MORV_ERR_GEN_DATA;
      if (prev->u > G->tail_cut_right) break;
    }
  } else if ((distr->set & MORV_DS_MODE) && _morv_FP_greater(D.mode, G->x_left) &&
             _morv_FP_less(D.mode, G->x_right)) {
    if (!insert_after(gen, G->node_list, D.mode, _morv_hinv_ncdf(gen, D.mode)))
      return MORV_ERR_GEN_DATA;
  }

  // Every step advances, adds a node (bounded by max_intervals) or drops a
  // node in a cut tail; the round count bounds the pathological mixtures.
  Build B{gen, G, false};
  const long long max_rounds = 4LL * G->max_intervals + 10000;
  long long rounds = 0;
  node_t *iv = G->node_list;
  while (iv->next) {
    if (G->n_nodes >= G->max_intervals || ++rounds > max_rounds) {
      _morv_error(kName, MORV_ERR_GEN_CONDITION, "too many intervals");
      return MORV_ERR_GEN_CONDITION;
    }
    iv = adapt(B, iv);
    if (iv == nullptr) return MORV_ERR_GEN_DATA;
  }
  iv->coef[0] = iv->x;
  return MORV_OK;
}

// the node list becomes the table of rows (the nodes are freed)
void make_table(MORV_GEN *gen) {
  morv_hinv_gen *G = HINV_GEN(gen);
  const int row = HINV_ROW(G->order);
  auto *table = static_cast<double *>(_morv_alloc(sizeof(double) * (G->n_nodes * row + 1)));
  double *r = table;
  for (node_t *node = G->node_list; node; r += row) {
    node_t *next = node->next;
    r[0] = node->u;
    r[1] = 0.;
    if (next && next->u > node->u) {
      const double inv = 1. / (next->u - node->u);
      if (std::isfinite(inv)) r[1] = inv;
    }
    for (int k = 0; k <= G->order; ++k)
      r[2 + k] = node->coef[k];
    free(node);
    node = next;
  }
  *r = kInf; // closes the row search
  G->node_list = nullptr;
  G->table = table;

  G->u_min = std::max(0., table[0]);
  G->u_max = std::min(1., table[(G->n_nodes - 1) * row]);
  G->u_range = G->u_max - G->u_min;
}

void make_guide(MORV_GEN *gen) {
  morv_hinv_gen *G = HINV_GEN(gen);
  const int row = HINV_ROW(G->order);
  const double *table = G->table;
  const double size = std::floor(G->n_nodes * G->guide_factor);
  G->guide_size = static_cast<int>(std::clamp(size, 1., kMaxGuide));
  G->guide_dsize = G->guide_size;
  // one guard entry behind the last: u = 1 (or a uniform that rounds to it)
  // must not index past the table
  auto *guide = static_cast<int *>(_morv_alloc(sizeof(int) * (G->guide_size + 1)));
  const int imax = (G->n_nodes - 2) * row; // the last interval's row
  int j = 0, i = 1;
  guide[0] = 0;
  for (; i < G->guide_size; ++i) {
    const double u = i / G->guide_dsize;
    while (table[j + row] < u && j <= imax)
      j += row;
    if (j > imax) break;
    guide[i] = j;
  }
  for (; i <= G->guide_size; ++i)
    guide[i] = std::min(j, imax);
  G->guide = guide;
}

void free_tables(morv_hinv_gen *G) {
  free(const_cast<double *>(G->table));
  free(const_cast<int *>(G->guide));
  G->table = nullptr;
  G->guide = nullptr;
  G->guide_size = 0;
  G->guide_dsize = 0.;
}

// everything the set-up and the reinitialisation build
int build_all(MORV_GEN *gen) {
  int status = domain_step(gen);
  if (status == MORV_OK) status = make_nodes(gen);
  if (status != MORV_OK) {
    free_nodes(gen);
    return status;
  }
  make_table(gen);
  make_guide(gen);
  return MORV_OK;
}

template <typename T> T *copy_array(const T *src, size_t n) {
  auto *dst = static_cast<T *>(_morv_alloc(sizeof(T) * n));
  memcpy(dst, src, sizeof(T) * n);
  return dst;
}

} // namespace

extern "C" {

MORV_GEN *_morv_hinv_init(MORV_PAR *par) {
  if (par == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (par->method != MORV_METH_HINV) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_hinv_gen));
  _morv_gen_set_genid(gen, kName);
  gen->destroy = _morv_hinv_free;
  gen->clone = _morv_hinv_clone;
  gen->reinit = _morv_hinv_reinit;
  gen->info = _morv_hinv_info;

  const morv_hinv_par *P = HINV_PAR(par);
  morv_hinv_gen *G = HINV_GEN(gen);
  G->order = P->order;
  G->u_resolution = P->u_resolution;
  G->guide_factor = P->guide_factor;
  G->boundary[0] = P->boundary[0];
  G->boundary[1] = P->boundary[1];
  G->max_intervals = P->max_intervals;
  G->cpoints = P->cpoints;
  G->n_cpoints = P->n_cpoints;
  G->tail_cut_left = HINV_TAILCUT_NONE_LEFT;
  G->tail_cut_right = HINV_TAILCUT_NONE_RIGHT;
  G->x_left = P->boundary[0];
  G->x_right = P->boundary[1];
  G->u_min = 0.;
  G->u_max = G->u_range = 1.;
  G->table = nullptr;
  G->guide = nullptr;
  G->node_list = nullptr;
  G->n_nodes = 0;
  _morv_par_free(par);
  _morv_hinv_choose_sampler(gen);

  const int status = build_all(gen);
  G->cpoints = nullptr; // the caller's array is not used after the set-up
  G->n_cpoints = 0;
  if (status != MORV_OK) {
    _morv_hinv_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}

int _morv_hinv_reinit(MORV_GEN *gen) {
  const int status = _morv_hinv_check_gen(gen);
  if (status != MORV_OK) return status;
  morv_hinv_gen *G = HINV_GEN(gen);
  free_tables(G);
  G->n_nodes = 0;
  _morv_hinv_choose_sampler(gen);
  return build_all(gen);
}

MORV_GEN *_morv_hinv_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  const morv_hinv_gen *G = HINV_GEN(gen);
  morv_hinv_gen *C = HINV_GEN(clone);
  if (G->table) {
    C->table = copy_array(G->table, static_cast<size_t>(G->n_nodes) * HINV_ROW(G->order) + 1);
    C->guide = copy_array(G->guide, static_cast<size_t>(G->guide_size) + 1);
  }
  return clone;
}

void _morv_hinv_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_HINV) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  free_nodes(gen);
  free_tables(HINV_GEN(gen));
  _morv_gen_free_common(gen);
}

} // extern "C"
