// DAU: alias-urn method for a discrete distribution with a finite probability
// vector. The vector is spread over urn_size cells (a squared histogram); each
// cell holds a cut point and an alias, so that one uniform number picks a cell
// and decides between the cell's own index and its alias.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "methods/dau_int.h"
#include "methods/discr_table_int.h"

namespace {
constexpr const char *kName = "DAU";
// round-off left over in the squared histogram that is worth a warning (2^-26)
constexpr double kRoundoffTolerance = 1.4901161193847656e-08;

inline morv_dau_par *par_record(MORV_PAR *par) {
  return static_cast<morv_dau_par *>(par->method_par);
}
inline morv_dau_gen *gen_record(const MORV_GEN *gen) {
  return static_cast<morv_dau_gen *>(gen->method_gen);
}

int dau_sample(MORV_GEN *gen) {
  const morv_dau_gen *g = gen_record(gen);
  const double r = _morv_call_urng(gen->urng) * g->urn_size;
  const int i = static_cast<int>(r);
  const int left = gen->distr->data.discr.domain[0];
  // cells beyond the vector (and the guard cell for a uniform number of 1)
  // always give their alias; the strict comparison keeps a cell with cut
  // point 0 (a zero entry) from giving its own index when u m hits its start
  if (i >= g->len) return g->jx[i] + left;
  // select without a branch: which half of the cell is hit is unpredictable
  const int alias = g->jx[i];
  const int own = -static_cast<int>(r - i < g->qx[i]); // all bits set or none
  return ((i & own) | (alias & ~own)) + left;
}

// Builds the urn from the distribution's PV.
int dau_make_urn(MORV_GEN *gen) {
  morv_dau_gen *g = gen_record(gen);
  const double *pv = nullptr;
  const int n = discr_table_get_pv(gen, &pv);
  if (n <= 0) return MORV_ERR_DISTR_INCOMPLETE;

  // integer part of n times the factor, at least n, within the int range
  const double size = std::floor(static_cast<double>(n) * g->urn_factor);
  const int m = size < n ? n : (size >= INT_MAX ? INT_MAX - 1 : static_cast<int>(size));
  g->len = n;
  g->urn_size = m;
  g->jx = static_cast<int *>(_morv_realloc(g->jx, (static_cast<size_t>(m) + 1) * sizeof(int)));
  g->qx =
      static_cast<double *>(_morv_realloc(g->qx, (static_cast<size_t>(m) + 1) * sizeof(double)));
  int *jx = g->jx;
  double *qx = g->qx;

  double sum = 0.0;
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    ok &= discr_table_entry_ok(pv[i]);
    sum += pv[i];
  }
  if (!ok) return discr_table_report_entry(gen, pv, n);
  if (int status = discr_table_check_sum(gen, sum); status != MORV_OK) return status;

  if (!(sum > 0.0)) { // every probability is 0: there is no rich cell
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return MORV_ERR_SHOULD_NOT_HAPPEN;
  }

  // two stacks in one work space: poor cells from the start, rich ones from
  // the end towards the start
  std::vector<int> work(static_cast<size_t>(m) + 2);
  int *const begin = work.data();
  int *const end = begin + work.size();
  int *poor = begin; // one past the last poor cell
  int *rich = end;   // top of the rich stack

  // The partition and the pairing below are written without data-dependent
  // branches: each step stores to both candidate places and moves the
  // stack pointers by the outcome of its comparison.
  const double scale = m / sum;
  for (int i = 0; i < n; ++i) {
    const double q = scale * pv[i];
    qx[i] = q;
    jx[i] = i; // kept by rich cells; poor ones get their alias below
    const bool is_rich = q >= 1.0;
    *poor = i;
    rich[-1] = i; // distinct places: the work space has two spare cells
    poor += !is_rich;
    rich -= is_rich;
  }
  for (int i = n; i < m; ++i) {
    qx[i] = 0.0;
    *poor++ = i;
  }

  if (rich == end) {
    // Round-off in the sum can leave every cell just below 1 (equal entries,
    // for instance); the fullest cell then serves as the rich one.
    int *fullest = begin;
    for (int *p = begin; p != poor; ++p)
      if (qx[*p] > qx[*fullest]) fullest = p;
    *--rich = *fullest;
    jx[*fullest] = *fullest;
    std::copy(fullest + 1, poor, fullest); // keeps the order of the poor cells
    --poor;
  }

  // Pairing: the last poor cell takes the top rich cell as its alias and the
  // rich cell gives up the poor cell's deficit; a rich cell that falls below
  // 1 takes the poor cell's place. The rich cell's cut point stays in a
  // register while it is being spent.
  int last_rich = *rich;
  if (poor != begin) {
    int r = *rich;
    double qr = qx[r];
    for (;;) {
      const int k = poor[-1];
      jx[k] = r;
      qr -= 1.0 - qx[k];
      if (qr < 1.0) {
        qx[r] = qr;
        poor[-1] = r;
        if (++rich == end) break;
        r = *rich;
        qr = qx[r];
      } else if (--poor == begin) {
        qx[r] = qr;
        break;
      }
    }
    last_rich = r;
  }

  // rich cells left over hold 1 up to round-off
  for (; rich != end; ++rich)
    qx[*rich] = 1.0;

  // cells left over when the rich stack ran out through round-off
  double leftover = 0.0;
  while (poor != begin) {
    const int k = *--poor;
    leftover += 1.0 - qx[k];
    if (k < n) {
      jx[k] = k;
      qx[k] = 1.0;
    } else {
      // a cell beyond the vector has no index of its own
      jx[k] = last_rich;
    }
  }
  if (std::fabs(leftover) > kRoundoffTolerance)
    _morv_warning(gen->genid, MORV_ERR_ROUNDOFF, "squared histogram");

  // guard cell: a uniform number of 1 gives what the last cell gives at its top
  jx[m] = (m - 1 < n && qx[m - 1] >= 1.0) ? m - 1 : jx[m - 1];
  qx[m] = 0.0;
  return MORV_OK;
}

int dau_reinit(MORV_GEN *gen) {
  gen->sample.discr = dau_sample;
  return dau_make_urn(gen);
}

void dau_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_DAU) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.discr = nullptr;
  morv_dau_gen *g = gen_record(gen);
  free(g->jx);
  free(g->qx);
  _morv_gen_free_common(gen);
}

template <typename T> T *copy_cells(const T *src, int m) {
  if (src == nullptr) return nullptr;
  const size_t bytes = (static_cast<size_t>(m) + 1) * sizeof(T);
  T *dst = static_cast<T *>(_morv_alloc(bytes));
  memcpy(dst, src, bytes);
  return dst;
}

MORV_GEN *dau_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  const morv_dau_gen *g = gen_record(gen);
  morv_dau_gen *c = gen_record(clone);
  c->jx = copy_cells(g->jx, g->urn_size);
  c->qx = copy_cells(g->qx, g->urn_size);
  return clone;
}

void dau_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const morv_dau_gen *g = gen_record(gen);
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  discr_table_info_distr(gen);
  _morv_textbuf_append(info, "method: DAU (Alias-Urn)\n");
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   E [#look-ups] = %g\n", 1.0 + 1.0 / g->urn_factor);
  _morv_textbuf_append(info, "\n");
  if (help) {
    _morv_textbuf_append(info, "parameters:\n");
    _morv_textbuf_append(info, "   urnfactor = %g  %s\n", g->urn_factor,
                         (gen->set & DAU_SET_URNFACTOR) ? "" : "[default]");
    _morv_textbuf_append(info, "\n");
  }
}

MORV_GEN *dau_init(MORV_PAR *par) {
  if (par->method != MORV_METH_DAU) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_dau_gen));
  gen->genid = _morv_make_genid(kName);
  morv_dau_gen *g = gen_record(gen);
  g->len = 0;
  g->urn_size = 0;
  g->qx = nullptr;
  g->jx = nullptr;
  g->urn_factor = par_record(par)->urn_factor;
  gen->sample.discr = dau_sample;
  gen->destroy = dau_free;
  gen->clone = dau_clone;
  gen->reinit = dau_reinit;
  gen->info = dau_info;
  _morv_par_free(par);

  if (dau_make_urn(gen) != MORV_OK) {
    dau_free(gen);
    return nullptr;
  }
  return gen;
}
} // namespace

extern "C" {

MORV_PAR *morv_dau_new(const MORV_DISTR *distr) {
  if (!discr_table_check_distr(distr, kName)) return nullptr;
  MORV_PAR *par = _morv_par_create(sizeof(morv_dau_par));
  par_record(par)->urn_factor = 1.0;
  par->distr = distr;
  par->method = MORV_METH_DAU;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = dau_init;
  return par;
}

int morv_dau_set_urnfactor(MORV_PAR *par, double factor) {
  if (int status = discr_table_check_par(par, MORV_METH_DAU, kName); status != MORV_OK)
    return status;
  if (!(factor >= 1.0)) { // a NaN is refused as well
    _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, "relative urn size < 1.");
    return MORV_ERR_PAR_SET_FAILED;
  }
  par_record(par)->urn_factor = factor;
  par->set |= DAU_SET_URNFACTOR;
  return MORV_OK;
}

} // extern "C"
