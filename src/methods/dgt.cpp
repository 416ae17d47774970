// DGT: inversion for a discrete distribution with a finite probability vector,
// sped up by a guide table that tells for each of guide_size equal slices of
// (0, 1) where the sequential search of the cumulated vector may start.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "methods/dgt_int.h"
#include "methods/discr_table_int.h"
#include "methods/x_gen_bulk_int.h"

namespace {
constexpr const char *kName = "DGT";
// vectors up to this length get the guide table built by accumulation
constexpr int kVariantThreshold = 1000;
// Largest guide factor used: beyond it a larger table saves nothing worth its
// memory (the expected number of look-ups is 1 + 1/factor), and a huge factor
// would ask for a table of billions of entries for a short vector.
constexpr double kMaxGuideFactor = 100.0;
// A sum below this is brought near 1 by a power of two, so that u times the
// sum cannot underflow onto the cumulated value of leading zero entries.
constexpr double kTinySum = 0x1p-100;

inline morv_dgt_par *par_record(MORV_PAR *par) {
  return static_cast<morv_dgt_par *>(par->method_par);
}
inline morv_dgt_gen *gen_record(const MORV_GEN *gen) {
  return static_cast<morv_dgt_gen *>(gen->method_gen);
}

// The index (from 0) that the uniform number u gives: the sampler's work,
// shared by single and bulk draws.
inline int dgt_index(const morv_dgt_gen *g, double u) {
  // the guard entry at guide_size covers a uniform number of exactly 1
  int j = g->guide_table[static_cast<int>(u * g->guide_size)];
  const double target = u * g->sum;
  const double *cumpv = g->cumpv;
  // the first step without a branch (its outcome is a coin flip), the rest of
  // the search is short and well predicted; the last entry always stops it
  j += target > cumpv[j];
  while (target > cumpv[j])
    ++j;
  return j;
}

// The same search in the layout of long vectors (tables beyond the caches):
// the slot alone decides unless the slice holds two or more ends of entries
// and the target lies past the first, so that a draw waits for one miss.
inline int dgt_slot_index(const morv_dgt_gen *g, double u) {
  const morv_dgt_slot &s = g->slots[static_cast<int>(u * g->guide_size)];
  const double target = u * g->sum;
  const bool past = target > s.cum;
  int j = s.entry + past;
  if (__builtin_expect(past & !s.next_ends, 0)) {
    const double *cumpv = g->cumpv;
    while (target > cumpv[j])
      ++j;
  }
  return j;
}

int dgt_sample(MORV_GEN *gen) {
  return dgt_index(gen_record(gen), _morv_call_urng(gen->urng)) + gen->distr->data.discr.domain[0];
}

int dgt_slot_sample(MORV_GEN *gen) {
  return dgt_slot_index(gen_record(gen), _morv_call_urng(gen->urng)) +
         gen->distr->data.discr.domain[0];
}

size_t dgt_sample_array(MORV_GEN *gen, int *k, size_t n) {
  const morv_dgt_gen *g = gen_record(gen);
  const int left = gen->distr->data.discr.domain[0];
  return sample_per_uniform(gen, k, n, [g, left](double u) { return dgt_index(g, u) + left; });
}

// With the tables beyond the caches the block's slots are fetched ahead.
size_t dgt_slot_sample_array(MORV_GEN *gen, int *k, size_t n) {
  const morv_dgt_gen *g = gen_record(gen);
  const int left = gen->distr->data.discr.domain[0];
  return sample_per_uniform_ahead(
      gen, k, n,
      [g](double u) { __builtin_prefetch(&g->slots[static_cast<int>(u * g->guide_size)]); },
      [g, left](double u) { return dgt_slot_index(g, u) + left; });
}

void dgt_set_sampler(MORV_GEN *gen) {
  if (gen_record(gen)->slots)
    _morv_gen_set_sampler_discr(gen, dgt_slot_sample, dgt_slot_sample_array);
  else
    _morv_gen_set_sampler_discr(gen, dgt_sample, dgt_sample_array);
}

// The smallest number u whose slice is a: the sampler's u g is at least a.
double lowest_of_slice(int a, int gsize) {
  double x = static_cast<double>(a) / gsize;
  while (std::nextafter(x, 0.0) * gsize >= a)
    x = std::nextafter(x, 0.0);
  while (x * gsize < a)
    x = std::nextafter(x, 1.0);
  return x;
}

// Cumulated probabilities and the smallest entry (a NaN entry makes the sum
// NaN). Kept out of line: inlined into the set-up, the running sum was given
// a stack slot, which made the loop a chain of store-to-load round trips.
[[gnu::noinline]] double cumulate(const double *pv, int n, double *cumpv, double &smallest) {
  double s = 0.0, low = 0.0;
  for (int i = 0; i < n; ++i) {
    low = std::min(low, pv[i]);
    s += pv[i];
    cumpv[i] = s;
  }
  smallest = low;
  return s;
}

// Guide table with slice bounds by accumulation; returns the slice where the
// search ran past the end of the vector through round-off (onto the
// sentinel behind it), or gsize. Also tells whether an entry may lie too far
// for its slice (see keep_entries_below), from the cumulated value just
// before each entry.
int fill_by_accumulation(int *table, int gsize, const double *cumpv, int n, double step,
                         double safe, bool &close) {
  double t = 0.0, below = -INFINITY, a_value = 0.0;
  bool any = false;
  int i = 0;
  for (int a = 0; a < gsize; ++a) {
    for (double c; t > (c = cumpv[i]); ++i)
      below = c;
    if (i == n) {
      close = true; // the rest of the table is made later: check it all
      return a;
    }
    table[a] = i;
    any |= below >= a_value * safe;
    t += step;
    a_value += 1.0;
  }
  close = any;
  return gsize;
}

// Guide table by division, over the table and its guard entry: each entry's
// share of the sum tells up to which slice its cumulated probability
// reaches, and a slice's first entry is the smallest one reaching it.
// Written without data-dependent branches: mark the last slice each entry
// reaches, then carry the smallest entry backwards. This runs block by block
// of slices from the top, so that a block stays in the cache through its
// passes. Returns whether a slice may be close (see keep_entries_below): an
// entry can be the one before a close slice's entry only if it reaches safe
// times the index of the slice after its own.
bool fill_by_division(int *table, int gsize, const double *cumpv, int n, double scale,
                      double safe) {
  constexpr int kBlock = 4096;
  bool any = false;
  int smallest = n - 1; // the smallest entry reaching the slices above the block
  int i = n - 1;
  for (int hi = gsize + 1; hi > 0; hi -= kBlock) {
    const int lo = std::max(hi - kBlock, 0);
    std::fill(table + lo, table + hi, n - 1);
    for (; i >= 0; --i) {
      const double reached = cumpv[i] * scale; // not negative: truncation is floor
      const int a = reached < gsize ? static_cast<int>(reached) : gsize;
      if (a < lo) break; // the entries of the blocks below
      table[a] = i;
      any |= (a + 1 < gsize) & (cumpv[i] >= (a + 1.0) * safe);
    }
    for (int a = hi - 1; a >= lo; --a)
      table[a] = smallest = std::min(smallest, table[a]);
  }
  return any;
}

// The slices' bounds are computed in floating point, so an entry may lie one
// index too far for the uniform numbers within a few ulps of its slice's
// lower bound; the search must never start past the inverse. A slice is
// close when the cumulated value before its entry reaches safe times the
// slice's index.
double safe_step(double step) { return step * (1.0 - 8 * DBL_EPSILON); }

bool entry_close(const int *table, int a, const double *cumpv, double safe) {
  const int j = table[a];
  return (j > 0) & (cumpv[std::max(j - 1, 0)] >= a * safe);
}

// Moves the entries of close slices back to the inverse of their lowest numbers.
void keep_entries_below(int *table, int gsize, const double *cumpv, double sum, double safe) {
  for (int a = 1; a < gsize; ++a) {
    if (!entry_close(table, a, cumpv, safe)) continue; // far enough below the slice
    int &j = table[a];
    const double lowest = lowest_of_slice(a, gsize) * sum;
    while (j > 0 && cumpv[j - 1] >= lowest)
      --j;
  }
}

// Size of the guide table for a vector of length n: the integer part of n
// times the factor (the product is not negative, so truncation is floor),
// kept within 1 and the int range.
int guide_size(int n, double factor) {
  const double size = static_cast<double>(n) * factor;
  return size < 1.0 ? 1 : (size >= INT_MAX ? INT_MAX - 1 : static_cast<int>(size));
}

// Vectors at least this long get the layout of long vectors: beyond it the
// tables no longer fit in the cache of a core.
constexpr int kSlotLayoutLength = 1 << 17;
bool slot_layout(int n) { return n >= kSlotLayoutLength; }

// doubles in the block before the slots: the cumulated vector and its
// sentinel, rounded up to an even number so that no slot straddles a line
size_t slots_offset(int n) { return (static_cast<size_t>(n) + 2) / 2 * 2; }
size_t slot_doubles(int gsize) {
  return (static_cast<size_t>(gsize) + 1) * (sizeof(morv_dgt_slot) / sizeof(double));
}

// doubles and ints of the block of the tables
size_t block_doubles(int n, int gsize) {
  return slot_layout(n) ? slots_offset(n) + slot_doubles(gsize) : static_cast<size_t>(n) + 1;
}
size_t block_ints(int n, int gsize) { return slot_layout(n) ? 0 : static_cast<size_t>(gsize) + 1; }

// bytes of the block of the tables
size_t table_bytes(int n, int gsize) {
  return block_doubles(n, gsize) * sizeof(double) + block_ints(n, gsize) * sizeof(int);
}

// Turns the guide table into slots. The table is built in the last quarter
// of the slots' room (an int where the slots have 16 bytes), so that writing
// slot a, which covers table entries up to 4a - 3 gsize <= a, never overwrites
// an entry still to be read. next_ends is set only where entry + 1 surely ends
// the search of every number of the slice (its cumulated value reaches the
// slice's upper bound, rounded up); elsewhere a search past the entry goes on
// in the cumulated vector.
void make_slots(morv_dgt_slot *slots, const int *table, int gsize, const double *cumpv, int n,
                double step) {
  const double step_up = step * (1.0 + 16 * DBL_EPSILON);
  for (int a = 0; a <= gsize; ++a) {
    const int j = table[a];
    const bool next_ends = j + 1 < n && cumpv[j + 1] >= (a + 1.0) * step_up;
    slots[a] = morv_dgt_slot{cumpv[j], j, next_ends};
  }
}

// Brings a tiny sum near 1 by a power of two, which is exact for every
// cumulated value (they are sums of numbers of the same or larger exponent).
void rescale_tiny(double *cumpv, int n, double &sum) {
  if (!(sum < kTinySum)) return;
  const int e = -std::ilogb(sum); // 2^e itself may overflow
  for (int i = 0; i < n; ++i)
    cumpv[i] = std::ldexp(cumpv[i], e);
  sum = std::ldexp(sum, e);
}

// Slices whose lower bound is 0 may point to leading zero entries; a
// uniform number of 0 would return them. They start at the first positive
// entry instead.
void skip_leading_zeros(int *table, int gsize, const double *cumpv) {
  int first = 0;
  while (cumpv[first] <= 0.0)
    ++first; // ends: the sum is positive
  for (int a = 0; a < gsize && table[a] < first; ++a)
    table[a] = first;
}

// Builds cumulated vector and guide table from the distribution's PV.
int dgt_make_tables(MORV_GEN *gen) {
  morv_dgt_gen *g = gen_record(gen);
  const double *pv = nullptr;
  const int n = discr_table_get_pv(gen, &pv);
  if (n <= 0) return MORV_ERR_DISTR_INCOMPLETE;
  if (gen->variant == 0u)
    gen->variant = (n <= kVariantThreshold) ? DGT_VARIANT_ADD : DGT_VARIANT_DIV;

  const int gsize = guide_size(n, g->guide_factor);
  g->guide_size = gsize;
  g->n_cumpv = n;
  discr_table_alloc(gen, g->cumpv, block_doubles(n, gsize), g->guide_table, block_ints(n, gsize));
  g->slots = nullptr;
  if (slot_layout(n)) { // the guide table first goes where the slots will be (see make_slots)
    g->slots = reinterpret_cast<morv_dgt_slot *>(g->cumpv + slots_offset(n));
    g->guide_table = reinterpret_cast<int *>(g->slots) + 3 * (static_cast<size_t>(gsize) + 1);
  }
  dgt_set_sampler(gen);

  double *cumpv = g->cumpv;
  // a bad entry shows as a negative smallest entry or a sum that is not
  // finite; only then is the vector searched for the first one
  double smallest = 0.0;
  g->sum = cumulate(pv, n, cumpv, smallest);
  cumpv[n] = INFINITY; // stops every search at the end
  if (smallest < 0.0 || !std::isfinite(g->sum))
    if (int status = discr_table_report_entry(gen, pv, n); status != MORV_OK) return status;
  if (int status = discr_table_check_sum(gen, g->sum); status != MORV_OK) return status;
  if (g->sum <= 0.0) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "sum of probabilities = 0");
    return MORV_ERR_GEN_DATA;
  }
  rescale_tiny(cumpv, n, g->sum);
  const double sum = g->sum;
  const double step = sum / gsize; // the width of a slice times the sum

  const double safe = safe_step(step);
  int *table = g->guide_table;
  bool close = false;
  if (gen->variant == DGT_VARIANT_DIV) {
    close = fill_by_division(table, gsize, cumpv, n, gsize / sum, safe);
  } else {
    const int stop = fill_by_accumulation(table, gsize, cumpv, n, step, safe, close);
    if (stop < gsize) {
      _morv_warning(gen->genid, MORV_ERR_ROUNDOFF, "guide table");
      for (int a = stop; a < gsize; ++a)
        table[a] = n - 1;
    }
  }

  if (close) keep_entries_below(table, gsize, cumpv, sum, safe);
  if (cumpv[0] <= 0.0) skip_leading_zeros(table, gsize, cumpv);
  // guard entry: a uniform number of 1 searches on from the last slice
  table[gsize] = table[gsize - 1];
  if (g->slots) {
    make_slots(g->slots, table, gsize, cumpv, n, step);
    g->guide_table = nullptr;
  }
  return MORV_OK;
}

int dgt_reinit(MORV_GEN *gen) {
  dgt_set_sampler(gen);
  return dgt_make_tables(gen);
}

void dgt_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_DGT) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.discr = nullptr;
  discr_table_free(gen, gen_record(gen)->cumpv); // the guide table lives in the same block
  _morv_gen_free_common(gen);
}

MORV_GEN *dgt_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  const morv_dgt_gen *g = gen_record(gen);
  morv_dgt_gen *c = gen_record(clone);
  const int n = g->n_cumpv, gsize = g->guide_size;
  discr_table_copy(g->cumpv, block_doubles(n, gsize), block_ints(n, gsize), c->cumpv,
                   c->guide_table);
  if (g->slots) {
    c->slots = reinterpret_cast<morv_dgt_slot *>(c->cumpv + slots_offset(n));
    c->guide_table = nullptr;
  }
  return clone;
}

void dgt_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const morv_dgt_gen *g = gen_record(gen);
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  discr_table_info_distr(gen);
  _morv_textbuf_append(info, "method: DGT (Guide Table)\n");
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   E [#look-ups] = %g\n", 1.0 + 1.0 / g->guide_factor);
  _morv_textbuf_append(info, "\n");
  if (help) {
    _morv_textbuf_append(info, "parameters:\n");
    _morv_textbuf_append(info, "   guidefactor = %g  %s\n", g->guide_factor,
                         (gen->set & DGT_SET_GUIDEFACTOR) ? "" : "[default]");
    if (gen->set & DGT_SET_VARIANT) _morv_textbuf_append(info, "   variant = %u\n", gen->variant);
    _morv_textbuf_append(info, "\n");
  }
}

MORV_GEN *dgt_init(MORV_PAR *par) {
  if (par->method != MORV_METH_DGT) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  // the tables for the vector the distribution has now go into the
  // generator's own block
  const double asked = par_record(par)->guide_factor;
  const double factor = std::min(asked, kMaxGuideFactor);
  const int n = par->distr->data.discr.pv ? par->distr->data.discr.n_pv : 0;
  MORV_GEN *gen = _morv_gen_create_room(par, sizeof(morv_dgt_gen),
                                        n > 0 ? table_bytes(n, guide_size(n, factor)) : 0);
  _morv_gen_set_genid(gen, kName);
  if (asked > kMaxGuideFactor)
    _morv_warning(gen->genid, MORV_ERR_PAR_SET_FAILED, "relative table size > 100, 100 used");
  morv_dgt_gen *g = gen_record(gen);
  g->sum = 0.0;
  g->cumpv = nullptr;
  g->guide_table = nullptr;
  g->slots = nullptr;
  g->guide_size = 0;
  g->guide_factor = factor;
  g->n_cumpv = 0;
  _morv_gen_set_sampler_discr(gen, dgt_sample, dgt_sample_array);
  gen->destroy = dgt_free;
  gen->clone = dgt_clone;
  gen->reinit = dgt_reinit;
  gen->info = dgt_info;
  _morv_par_free(par);

  if (dgt_make_tables(gen) != MORV_OK) {
    dgt_free(gen);
    return nullptr;
  }
  return gen;
}

} // namespace

extern "C" {

MORV_PAR *morv_dgt_new(const MORV_DISTR *distr) {
  if (!discr_table_check_distr(distr, kName)) return nullptr;
  MORV_PAR *par = _morv_par_create(sizeof(morv_dgt_par));
  par_record(par)->guide_factor = 1.0;
  par->distr = distr;
  par->method = MORV_METH_DGT;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = dgt_init;
  return par;
}

int morv_dgt_set_guidefactor(MORV_PAR *par, double factor) {
  if (int status = discr_table_check_par(par, MORV_METH_DGT, kName); status != MORV_OK)
    return status;
  if (!(factor >= 0.0)) { // a NaN is refused as well
    _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, "relative table size < 0");
    return MORV_ERR_PAR_SET_FAILED;
  }
  par_record(par)->guide_factor = factor;
  par->set |= DGT_SET_GUIDEFACTOR;
  return MORV_OK;
}

int morv_dgt_set_variant(MORV_PAR *par, unsigned variant) {
  if (int status = discr_table_check_par(par, MORV_METH_DGT, kName); status != MORV_OK)
    return status;
  if (variant != DGT_VARIANT_DIV && variant != DGT_VARIANT_ADD) {
    _morv_warning(kName, MORV_ERR_PAR_VARIANT, "");
    return MORV_ERR_PAR_VARIANT;
  }
  par->variant = variant;
  par->set |= DGT_SET_VARIANT;
  return MORV_OK;
}

} // extern "C"
