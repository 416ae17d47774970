// DAU: alias-urn method for a discrete distribution with a finite probability
// vector. The vector is spread over urn_size cells (a squared histogram); each
// cell holds a cut point and an alias, so that one uniform number picks a cell
// and decides between the cell's own index and its alias.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "methods/dau_int.h"
#include "methods/discr_table_int.h"
#include "methods/x_gen_bulk_int.h"

namespace {
constexpr const char *kName = "DAU";
// round-off left over in the squared histogram that is worth a warning (2^-26)
constexpr double kRoundoffTolerance = 1.4901161193847656e-08;
// Largest urn factor used: beyond it more cells save nothing worth their
// memory, and a huge factor would ask for billions of cells for a short vector.
constexpr double kMaxUrnFactor = 100.0;
// A sum below this is brought near 1 by a power of two first, so that the
// scale m / sum cannot overflow (and turn zero entries into NaN cut points).
constexpr double kTinySum = 0x1p-100;

inline morv_dau_par *par_record(MORV_PAR *par) {
  return static_cast<morv_dau_par *>(par->method_par);
}
inline morv_dau_gen *gen_record(const MORV_GEN *gen) {
  return static_cast<morv_dau_gen *>(gen->method_gen);
}

// The index (from 0) that the uniform number u gives: the sampler's work,
// shared by single and bulk draws.
inline int dau_index(const morv_dau_gen *g, double u) {
  const double r = u * g->urn_size;
  const int i = static_cast<int>(r);
  // cells beyond the vector (and the guard cell for a uniform number of 1)
  // always give their alias; the strict comparison keeps a cell with cut
  // point 0 (a zero entry) from giving its own index when u m hits its start
  if (i >= g->len) return g->jx[i];
  // select without a branch: which half of the cell is hit is unpredictable
  const int alias = g->jx[i];
  const int own = -static_cast<int>(r - i < g->qx[i]); // all bits set or none
  return (i & own) | (alias & ~own);
}

int dau_sample(MORV_GEN *gen) {
  return dau_index(gen_record(gen), _morv_call_urng(gen->urng)) + gen->distr->data.discr.domain[0];
}

// bytes of the block of cut points and aliases, with the guard cell
size_t urn_bytes(int m) { return (static_cast<size_t>(m) + 1) * (sizeof(double) + sizeof(int)); }

// urns whose cells take more than this many bytes no longer fit in the cache
// of a core: their bulk loop fetches the cells of a block ahead
constexpr size_t kCachedUrnBytes = size_t{1} << 20;

size_t dau_sample_array(MORV_GEN *gen, int *k, size_t n) {
  const morv_dau_gen *g = gen_record(gen);
  const int left = gen->distr->data.discr.domain[0];
  const auto value = [g, left](double u) { return dau_index(g, u) + left; };
  if (urn_bytes(g->urn_size) <= kCachedUrnBytes) return sample_per_uniform(gen, k, n, value);
  const auto fetch = [g](double u) {
    const int i = static_cast<int>(u * g->urn_size);
    __builtin_prefetch(&g->qx[i]);
    __builtin_prefetch(&g->jx[i]);
  };
  return sample_per_uniform_ahead(gen, k, n, fetch, value);
}

// Sum of a PV in four interleaved parts, so that the additions do not wait on
// each other, and its smallest entry (a NaN entry makes the sum NaN).
double sum_entries(const double *pv, int n, double &smallest) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  double m0 = 0.0, m1 = 0.0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += pv[i];
    s1 += pv[i + 1];
    s2 += pv[i + 2];
    s3 += pv[i + 3];
    m0 = std::min(m0, std::min(pv[i], pv[i + 2]));
    m1 = std::min(m1, std::min(pv[i + 1], pv[i + 3]));
  }
  for (; i < n; ++i) {
    s0 += pv[i];
    m0 = std::min(m0, pv[i]);
  }
  smallest = std::min(m0, m1);
  return (s0 + s1) + (s2 + s3);
}

// Index of the largest cut point among the first n cells.
int fullest_cell(const double *qx, int n) {
  return static_cast<int>(std::max_element(qx, qx + n) - qx);
}

// The urn is built by sweeps that pair poor cells (cut point below 1) with
// rich ones (at least 1), each kind taken in increasing order of the cells.
// The current rich cell r, with e its excess over a full cell, is the alias of
// each poor cell it takes and gives up that cell's deficit; once it is spent
// (e < 0) it keeps 1 + e as its cut point, and the next rich cell becomes its
// alias and takes over its deficit. The mass of each index thus stays its
// share up to the round-off of a few additions.
//
// Until a cell is settled, its alias entry links it to the next cell of its
// kind, so the lists need no memory of their own; the alias of a spent rich
// cell is then already in place.
struct Sweep {
  ptrdiff_t poor;           // the next poor cell to take
  ptrdiff_t n_poor;         // poor cells left, with that one
  ptrdiff_t rich;           // the current rich cell, while the sweep runs
  ptrdiff_t n_rich;         // rich cells after it (while running) or left (stopped)
  double e;                 // the current rich cell's excess
  int poor_last, rich_last; // ends of the lists

  // Steps that can run unchecked: each takes a poor cell or a rich one.
  ptrdiff_t room() const { return std::min(n_poor, n_rich); }

  // One step without branches: which of the two actions it takes is a coin
  // flip. Returns 1 if the rich cell was spent; the caller keeps the counts.
  // A taken poor cell gets the rich cell as its alias; a spent rich cell keeps
  // the link to the next one, which is its alias, and that one takes over.
  ptrdiff_t step(double *qx, int *jx) {
    const ptrdiff_t mask = std::bit_cast<int64_t>(e) >> 63; // all ones when spent
    const ptrdiff_t k = poor, r = rich;
    const ptrdiff_t k_next = jx[k], r_next = jx[r];
    const ptrdiff_t next_rich = r ^ ((r ^ r_next) & mask);
    jx[k ^ ((k ^ r) & mask)] = static_cast<int>(next_rich);
    qx[r] = 1.0 + e; // final once the cell is spent
    e += qx[k ^ ((k ^ r_next) & mask)] - 1.0;
    poor = k_next ^ ((k_next ^ k) & mask);
    rich = next_rich;
    return -mask;
  }

  // Checked steps until one side runs out: then either no poor cell is left
  // and e >= 0, or no rich one and e < 0. (The state is kept in locals: the
  // stores to the tables could otherwise change it.)
  void run(double *qx, int *jx) {
    ptrdiff_t k = poor, np = n_poor, r = rich, nr = n_rich;
    double x = e;
    for (;;) {
      if (x < 0.0) {
        if (nr == 0) break;
        qx[r] = 1.0 + x;
        r = jx[r];
        x += qx[r] - 1.0;
        --nr;
      } else {
        if (np == 0) break;
        const ptrdiff_t taken = k;
        k = jx[taken];
        jx[taken] = static_cast<int>(r);
        x += qx[taken] - 1.0;
        --np;
      }
    }
    poor = k, n_poor = np, rich = r, n_rich = nr, e = x;
  }

  // Makes the first rich cell the current one; there must be one.
  void start(const double *qx) {
    e = qx[rich] - 1.0;
    --n_rich;
  }

  // Runs out and puts the current cell back, its state in its cut point: a
  // spent cell in front of the poor list, else in front of the rich list.
  void finish(double *qx, int *jx) {
    run(qx, jx);
    qx[rich] = 1.0 + e;
    if (e < 0.0) {
      jx[rich] = static_cast<int>(poor);
      if (n_poor == 0) poor_last = static_cast<int>(rich);
      poor = rich;
      ++n_poor;
    } else {
      ++n_rich;
    }
  }
};

// Urns of at least this many cells are built by four sweeps over parts of the
// urn that run interleaved, so that the chain of dependent steps of one does
// not hold up the others; a last sweep pairs what they leave over.
constexpr int kParts = 4;
constexpr int kInterleavedUrn = 4096;

// Lists the cells of one part: the vector's entries a .. b-1 and the cells
// n+x .. n+y-1 beyond the vector. Stores the cut points before pairing.
Sweep list_part(const double *pv, int n, int m, double scale, int a, int b, int x, int y,
                double *qx, int *jx) {
  Sweep s;
  // first cells of the two kinds (the cells beyond the vector are poor)
  int first_poor = a, first_rich = a;
  while (first_poor < b && scale * pv[first_poor] >= 1.0)
    ++first_poor;
  if (first_poor == b) first_poor = n + x;
  while (first_rich < b && scale * pv[first_rich] < 1.0)
    ++first_rich;
  // Written without data-dependent branches (the outcome is a coin flip):
  // the comparison picks the list a cell joins. Both lists start behind the
  // guard entry, which is set at the end.
  int last[2] = {m, m}; // last poor and last rich cell
  ptrdiff_t n_rich = 0;
  for (int i = a; i < b; ++i) {
    const double q = scale * pv[i];
    qx[i] = q;
    const int is_rich = q >= 1.0;
    jx[last[is_rich]] = i;
    last[is_rich] = i;
    n_rich += is_rich;
  }
  int poor_last = last[0];
  const int rich_last = last[1];
  // cells beyond the vector hold nothing of their own
  for (int i = n + x; i < n + y; ++i) {
    qx[i] = 0.0;
    jx[poor_last] = i;
    poor_last = i;
  }
  // the last cells link to themselves, so that no entry is left unset
  jx[poor_last] = poor_last;
  jx[rich_last] = rich_last;
  s.poor = first_poor;
  s.n_poor = (b - a) - n_rich + (y - x);
  s.rich = first_rich;
  s.n_rich = n_rich;
  s.poor_last = poor_last;
  s.rich_last = rich_last;
  return s;
}

// Number of urn cells for a vector of length n: the integer part of n times
// the factor (not negative, so truncation is floor), at least n, within the
// int range.
int urn_size(int n, double factor) {
  const double size = static_cast<double>(n) * factor;
  return size < n ? n : (size >= INT_MAX ? INT_MAX - 1 : static_cast<int>(size));
}

// Pairs a large urn in four parts, each with a share of the vector and of the
// cells beyond it, and returns what they leave over (the lists joined).
Sweep pair_in_parts(const double *pv, int n, int m, double scale, double *qx, int *jx,
                    ptrdiff_t *last_rich) {
  Sweep sw[kParts];
  for (int c = 0; c < kParts; ++c) {
    const auto share = [c](long long length, int part) {
      return static_cast<int>(length * (c + part) / kParts);
    };
    sw[c] = list_part(pv, n, m, scale, share(n, 0), share(n, 1), share(m - n, 0), share(m - n, 1),
                      qx, jx);
  }

  if (sw[0].n_rich && sw[1].n_rich && sw[2].n_rich && sw[3].n_rich) {
    for (Sweep &s : sw)
      s.start(qx);
    // the state in locals, so that it stays in registers
    Sweep s0 = sw[0], s1 = sw[1], s2 = sw[2], s3 = sw[3];
    for (;;) {
      const ptrdiff_t steps = std::min({s0.room(), s1.room(), s2.room(), s3.room()});
      if (steps <= 0) break;
      ptrdiff_t spent0 = 0, spent1 = 0, spent2 = 0, spent3 = 0;
      for (ptrdiff_t t = 0; t < steps; ++t) {
        spent0 += s0.step(qx, jx);
        spent1 += s1.step(qx, jx);
        spent2 += s2.step(qx, jx);
        spent3 += s3.step(qx, jx);
      }
      const auto count = [steps](Sweep &s, ptrdiff_t spent) {
        s.n_rich -= spent;
        s.n_poor -= steps - spent;
      };
      count(s0, spent0), count(s1, spent1), count(s2, spent2), count(s3, spent3);
    }
    sw[0] = s0, sw[1] = s1, sw[2] = s2, sw[3] = s3;
    for (Sweep &s : sw) {
      s.finish(qx, jx);
      *last_rich = s.rich;
    }
  } else {
    for (Sweep &s : sw)
      if (s.n_rich) {
        s.start(qx);
        s.finish(qx, jx);
        *last_rich = s.rich;
      }
  }

  // What the parts leave over: the poor cells of one go with the rich cells
  // of another, in one more sweep over the joined lists.
  Sweep rest = sw[0];
  // appends a list (first cell, length, last cell) to one of rest's lists
  const auto join = [jx](ptrdiff_t &first, ptrdiff_t &count, int &last, ptrdiff_t more_first,
                         ptrdiff_t more_count, int more_last) {
    if (more_count == 0) return;
    if (count)
      jx[last] = static_cast<int>(more_first);
    else
      first = more_first;
    last = more_last;
    count += more_count;
  };
  for (int c = 1; c < kParts; ++c) {
    const Sweep &s = sw[c];
    join(rest.poor, rest.n_poor, rest.poor_last, s.poor, s.n_poor, s.poor_last);
    join(rest.rich, rest.n_rich, rest.rich_last, s.rich, s.n_rich, s.rich_last);
  }
  if (rest.n_poor && rest.n_rich) {
    rest.start(qx);
    rest.finish(qx, jx);
    *last_rich = rest.rich;
  }
  return rest;
}

// Builds the urn from the distribution's PV.
int dau_make_urn(MORV_GEN *gen) {
  morv_dau_gen *g = gen_record(gen);
  const double *pv = nullptr;
  const int n = discr_table_get_pv(gen, &pv);
  if (n <= 0) return MORV_ERR_DISTR_INCOMPLETE;

  const int m = urn_size(n, g->urn_factor);
  g->len = n;
  g->urn_size = m;
  discr_table_alloc(gen, g->qx, static_cast<size_t>(m) + 1, g->jx, static_cast<size_t>(m) + 1);
  int *jx = g->jx;
  double *qx = g->qx;

  // A bad entry shows as a negative smallest entry or a sum that is not
  // finite; only then is the vector searched for the first one.
  double smallest = 0.0;
  const double sum = sum_entries(pv, n, smallest);
  if (smallest < 0.0 || !std::isfinite(sum))
    if (int status = discr_table_report_entry(gen, pv, n); status != MORV_OK) return status;
  if (int status = discr_table_check_sum(gen, sum); status != MORV_OK) return status;

  if (!(sum > 0.0)) { // every probability is 0: there is no rich cell
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return MORV_ERR_SHOULD_NOT_HAPPEN;
  }

  std::vector<double> scaled; // a copy of a vector with a tiny sum, scaled exactly
  double scale = m / sum;
  if (sum < kTinySum) {
    const int e = -std::ilogb(sum);
    scaled.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      scaled[static_cast<size_t>(i)] = std::ldexp(pv[i], e);
    pv = scaled.data();
    scale = m / std::ldexp(sum, e);
  }
  ptrdiff_t last_rich = -1; // the alias for cells beyond the vector left over
  Sweep rest;               // what is left over
  if (m < kInterleavedUrn) {
    rest = list_part(pv, n, m, scale, 0, n, 0, m - n, qx, jx);
    if (rest.n_rich) {
      rest.start(qx);
      rest.finish(qx, jx);
      last_rich = rest.rich;
    }
  } else {
    rest = pair_in_parts(pv, n, m, scale, qx, jx, &last_rich);
  }

  // Cells left over when one side ran out through round-off: poor ones are
  // filled up and counted, rich ones keep a full cell. A cell of an entry
  // without mass never gives its own index: like a cell beyond the vector,
  // it gives a full one.
  if ((m > n || rest.n_poor > 0) && last_rich < 0) last_rich = fullest_cell(qx, n);
  double leftover = 0.0;
  for (ptrdiff_t k = rest.poor; rest.n_poor > 0; --rest.n_poor) {
    const int next = jx[k];
    leftover += 1.0 - qx[k];
    if (k < n && qx[k] > 0.0) {
      jx[k] = static_cast<int>(k);
      qx[k] = 1.0;
    } else {
      jx[k] = static_cast<int>(last_rich); // no mass of its own
    }
    k = next;
  }
  for (ptrdiff_t k = rest.rich; rest.n_rich > 0; --rest.n_rich) {
    const int next = jx[k];
    jx[k] = static_cast<int>(k);
    qx[k] = 1.0;
    k = next;
  }
  if (std::fabs(leftover) > kRoundoffTolerance)
    _morv_warning(gen->genid, MORV_ERR_ROUNDOFF, "squared histogram");

  // guard cell: a uniform number of 1 gives what the last cell gives at its top
  jx[m] = (m - 1 < n && qx[m - 1] >= 1.0) ? m - 1 : jx[m - 1];
  qx[m] = 0.0;
  return MORV_OK;
}

int dau_reinit(MORV_GEN *gen) {
  _morv_gen_set_sampler_discr(gen, dau_sample, dau_sample_array);
  return dau_make_urn(gen);
}

void dau_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_DAU) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.discr = nullptr;
  discr_table_free(gen, gen_record(gen)->qx); // the aliases live in the same block
  _morv_gen_free_common(gen);
}

MORV_GEN *dau_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  const morv_dau_gen *g = gen_record(gen);
  morv_dau_gen *c = gen_record(clone);
  const size_t cells = static_cast<size_t>(g->urn_size) + 1;
  discr_table_copy(g->qx, cells, cells, c->qx, c->jx);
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
  // the urn for the vector the distribution has now goes into the
  // generator's own block
  const double asked = par_record(par)->urn_factor;
  const double factor = std::min(asked, kMaxUrnFactor);
  const int n = par->distr->data.discr.pv ? par->distr->data.discr.n_pv : 0;
  MORV_GEN *gen =
      _morv_gen_create_room(par, sizeof(morv_dau_gen), n > 0 ? urn_bytes(urn_size(n, factor)) : 0);
  _morv_gen_set_genid(gen, kName);
  if (asked > kMaxUrnFactor)
    _morv_warning(gen->genid, MORV_ERR_PAR_SET_FAILED, "relative urn size > 100, 100 used");
  morv_dau_gen *g = gen_record(gen);
  g->len = 0;
  g->urn_size = 0;
  g->qx = nullptr;
  g->jx = nullptr;
  g->urn_factor = factor;
  _morv_gen_set_sampler_discr(gen, dau_sample, dau_sample_array);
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
