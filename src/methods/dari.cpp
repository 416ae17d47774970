// DARI: discrete automatic rejection inversion for T-concave mass functions
// with T(p) = -1/sqrt(p). A constant hat of height PMF(mode) covers the centre;
// beyond it on each side the hat is 1/t^2 for the line t through T(PMF) at a
// construction point and its outer neighbour. A uniform number is mapped
// through the inverse of the hat's integral and rounded; the integer k is
// accepted when the hat's integral over its cell minus PMF(k) lies below the
// uniform position. Hat-minus-PMF values near the mode are cached in a table
// that fills on demand.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <morvel.h>

#include "methods/dari_int.h"
#include "methods/discr_rej_int.h"

namespace {
constexpr const char *kName = "DARI";
constexpr double kEpsilon = 2.220446049250313e-16;
// Distance of the construction points from the mode beyond which no domain
// of ints reaches: keeps the arithmetic on them exact.
constexpr double kMaxDistance = 4294967296.0;
// Largest table: beyond it more entries save nothing worth their memory (the
// centre and the tails near it are far shorter for any mass function that
// one would sample this way), and a huge size would ask for gigabytes.
constexpr int kMaxTableSize = 1 << 20;
constexpr const char *kHatError =
    "Area below hat too large or zero!! possible reasons: PDF, mode or area below PMF wrong;  or "
    "PMF not T-concave";

inline morv_dari_par *par_record(MORV_PAR *par) {
  return static_cast<morv_dari_par *>(par->method_par);
}
inline morv_dari_gen *gen_record(const MORV_GEN *gen) {
  return static_cast<morv_dari_gen *>(gen->method_gen);
}

int check_par(const MORV_PAR *par) { return discr_rej_check_par(par, MORV_METH_DARI, kName); }

inline double transform(double p) { return -1.0 / std::sqrt(p); }

// hat integral H_i and its inverse on side i
inline double hat_integral(const morv_dari_gen *g, int i, double x) {
  return -1.0 / (g->t_slope[i] * (g->t_point[i] + g->t_slope[i] * (x - g->point[i])));
}
inline double hat_integral_inv(const morv_dari_gen *g, int i, double v) {
  return g->point[i] + (-1.0 / (g->t_slope[i] * v) - g->t_point[i]) / g->t_slope[i];
}

inline double pmf(const MORV_GEN *gen, int k) { return gen->distr->data.discr.pmf(k, gen->distr); }

int dari_sample_plain(MORV_GEN *gen);
int dari_sample_check(MORV_GEN *gen);

void choose_sampler(MORV_GEN *gen) {
  gen->sample.discr = (gen->variant & DARI_VARFLAG_VERIFY) ? dari_sample_check : dari_sample_plain;
}

// Hat minus PMF at k on side i (centre or tail), computed, and stored when
// k lies in the table. With kVerify, a tail value that falls below the hat's
// integral at the cell's inner end is reported: every time for values outside
// the table, once when a table entry is computed. Out of line: it calls the
// mass function, and keeps the accepted path short.
template <bool kVerify>
[[gnu::noinline]] double hat_minus_pmf_compute(MORV_GEN *gen, morv_dari_gen *g, int k, int i,
                                               bool centre, bool check_tail, bool in_table) {
  const double s = i ? 1.0 : -1.0;
  const double p = pmf(gen, k);
  // an integer of probability 0 is never accepted: its value would pass the
  // test when the uniform position falls on the cell's end by rounding
  const double v = !(p > 0.0) ? INFINITY
                   : centre   ? 0.5 - p / g->pmf_mode
                              : s * hat_integral(g, i, k + 0.5 * s) - p;
  if (in_table) {
    const long long j = static_cast<long long>(k) - g->table_range[0];
    g->table_value[j] = v;
    g->table_known[j] = 1;
  }
  if (kVerify && check_tail && v + 2.220446049250313e-14 < s * hat_integral(g, i, k - 0.5 * s))
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION,
                in_table ? "for tailpart hat too low, ie hp[k] < H(k-0.5)"
                         : "PMF(i) > hat(i) for tailpart");
  return v;
}

// The same from the table when k lies within it on side i and its entry is
// known. (With no table the range is empty: first = mode, last = mode - 1.)
template <bool kVerify>
inline double hat_minus_pmf(MORV_GEN *gen, morv_dari_gen *g, int k, int i, bool centre,
                            bool check_tail) {
  const bool in_table = i ? k <= g->table_range[1] : k >= g->table_range[0];
  if (in_table) {
    const long long j = static_cast<long long>(k) - g->table_range[0];
    if (g->table_known[j]) return g->table_value[j];
  }
  return hat_minus_pmf_compute<kVerify>(gen, g, k, i, centre, check_tail, in_table);
}

template <bool kVerify> int dari_sample(MORV_GEN *gen) {
  morv_dari_gen *g = gen_record(gen);
  const int *domain = gen->distr->data.discr.domain;
  for (long trial = 0; trial < kDiscrRejMaxTrials; ++trial) {
    double U = _morv_call_urng(gen->urng) * g->area_total;

    if (U <= g->area_center) {
      // centre: constant hat of height PMF(mode)
      const double X =
          g->center_bound[0] + U * (g->center_bound[1] - g->center_bound[0]) / g->area_center;
      // X lies within the centre's bounds, which are not negative, so the
      // integer part is the rounded value; the clip guards the int range
      const int k = static_cast<int>(std::min(X + 0.5, double(g->center_end[1])));
      const int i = k >= g->mode;
      const double s = i ? 1.0 : -1.0;
      if (g->use_squeeze && s * (X - k) < s * (g->center_bound[i] - g->center_end[i])) return k;
      const double v = hat_minus_pmf<kVerify>(gen, g, k, i, true, false);
      if (kVerify && v + 2.220446049250313e-12 < -0.5)
        _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PMF(i) > hat(i) for centerpart");
      if (v <= s * (k - X)) return k;
      continue;
    }

    // tails
    int i;
    if (U <= g->area_center_right) {
      i = 1;
      U -= g->area_center;
    } else {
      i = 0;
      U -= g->area_center_right;
    }
    const double s = i ? 1.0 : -1.0;
    const double V = s * U + g->hat_start[i];
    const double X = hat_integral_inv(g, i, V);
    // round-off at the domain's ends (and a NaN) is rejected; inside, the
    // domain is not negative, so the integer part is the rounded value
    const double xr = X + 0.5;
    if (!(xr >= domain[0] && xr < domain[1] + 1.0)) continue;
    int k = static_cast<int>(xr);
    if (kVerify && k == g->center_end[i]) k = g->center_end[i] + static_cast<int>(s);
    if (g->use_squeeze && s * k <= s * g->point[i] + 1 && s * (X - k) >= g->squeeze_tail[i])
      return k;
    const bool check = kVerify && k != g->center_end[i] + static_cast<int>(s);
    const double v = hat_minus_pmf<kVerify>(gen, g, k, i, false, check);
    if (v <= s * V) return k;
  }
  return discr_rej_give_up(gen);
}

int dari_sample_plain(MORV_GEN *gen) { return dari_sample<false>(gen); }
int dari_sample_check(MORV_GEN *gen) { return dari_sample<true>(gen); }

// Mode and sum of the distribution (initialisation and reinitialisation).
int dari_check(MORV_GEN *gen) {
  MORV_DISTR *distr = gen->distr;
  if (int status = discr_rej_need_mode(gen); status != MORV_OK) return status;
  if (!(distr->set & MORV_DS_PMFSUM) && morv_distr_discr_upd_pmfsum(distr) != MORV_OK)
    _morv_warning(gen->genid, MORV_ERR_DISTR_INCOMPLETE, "sum over PMF; use default");
  return MORV_OK;
}

enum class Round { ok, failed, bad_value };

// One round of the hat for construction points at distance d from the mode.
Round hat_round(MORV_GEN *gen, morv_dari_gen *g, double d) {
  const int *domain = gen->distr->data.discr.domain;
  const long long m = g->mode;
  const double pm = g->pmf_mode;
  const double t_mode = transform(pm);
  double tail_area[2];
  for (int i = 0; i < 2; ++i) {
    const int s = i ? 1 : -1;
    const long long x = m + s * static_cast<long long>(d);
    const long long b = domain[i];
    if (s * b < s * x + 1) {
      // the domain ends at or before the construction point: no tail
      g->point[i] = static_cast<int>(b);
      g->center_end[i] = domain[i];
      tail_area[i] = 0.0;
    } else {
      // x and its outer neighbour lie inside the domain
      g->point[i] = static_cast<int>(x);
      const double px = pmf(gen, static_cast<int>(x));
      const double pn = pmf(gen, static_cast<int>(x + s));
      if (!discr_rej_value_ok(gen, px) || !discr_rej_value_ok(gen, pn)) return Round::bad_value;
      const double y = transform(px);
      const double ys = s * (transform(pn) - y);
      if (!(s * ys <= -kEpsilon) || !std::isfinite(y) || !std::isfinite(ys)) return Round::failed;
      g->t_point[i] = y;
      g->t_slope[i] = ys;
      // where the tail's hat reaches PMF(mode); between x and the mode when
      // the function is T-concave, kept there otherwise
      const double cross = std::trunc((t_mode - y) / ys + double(x) + 0.5);
      g->center_end[i] =
          static_cast<int>(std::clamp(cross, double(std::min(x, m)), double(std::max(x, m))));
      const int first_tail = g->center_end[i] + s;
      const double p_first = pmf(gen, first_tail);
      if (!discr_rej_value_ok(gen, p_first)) return Round::bad_value;
      g->hat_start[i] = hat_integral(g, i, g->center_end[i] + 1.5 * s) - s * p_first;
      const double z = hat_integral_inv(g, i, g->hat_start[i]);
      if (g->use_squeeze) g->squeeze_tail[i] = s * (z - first_tail);
      tail_area[i] = s * (hat_integral(g, i, b + 0.5 * s) - hat_integral(g, i, z));
    }
    const double p_end = pmf(gen, g->center_end[i]);
    if (!discr_rej_value_ok(gen, p_end)) return Round::bad_value;
    g->center_bound[i] = g->center_end[i] + s * (p_end / pm - 0.5);
  }
  g->area_center = (g->center_bound[1] - g->center_bound[0]) * pm;
  g->area_total = g->area_center + tail_area[0] + tail_area[1];
  g->area_center_right = g->area_center + tail_area[1];

  // the table covers the table_size integers around the mode
  const long long size = g->table_size;
  long long first = std::max<long long>(m - size / 2, domain[0]);
  long long last = first + size - 1;
  if (last > domain[1]) {
    last = domain[1];
    first = last - size + 1;
  }
  g->table_range[0] = static_cast<int>(std::max<long long>(first, INT_MIN));
  g->table_range[1] = static_cast<int>(last);
  if (size > 0) memset(g->table_known, 0, static_cast<size_t>(size));
  return Round::ok;
}

// distance of the construction points from the mode, within [lowest, kMaxDistance]
double distance(double value, double lowest) {
  return std::min(std::max(std::trunc(value), lowest), kMaxDistance);
}

// Hat, squeezes and table.
int dari_hat(MORV_GEN *gen) {
  morv_dari_gen *g = gen_record(gen);
  struct morv_distr_discr &D = gen->distr->data.discr;
  D.mode = std::clamp(D.mode, D.domain[0], D.domain[1]);
  const double sum = D.sum;
  if (!(sum > 0.0)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "sum <= 0");
    return MORV_ERR_GEN_DATA;
  }
  if (!std::isfinite(sum)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "sum not finite");
    return MORV_ERR_GEN_DATA;
  }
  g->mode = D.mode;
  g->pmf_mode = pmf(gen, g->mode);
  if (!discr_rej_value_ok(gen, g->pmf_mode)) return MORV_ERR_GEN_DATA;
  if (!(g->pmf_mode > 0.0)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PMF(mode) <= 0");
    return MORV_ERR_GEN_DATA;
  }

  Round round = hat_round(gen, g, distance(g->cp_factor / (g->pmf_mode / sum), 2.0));
  if (round == Round::bad_value) return MORV_ERR_GEN_DATA;
  if (round == Round::failed || !(g->area_total <= 2.0 * sum)) {
    // second round: the points farther out
    round = hat_round(gen, g, distance(std::trunc(2.0 * sum) / g->pmf_mode, 0.0));
    if (round == Round::bad_value) return MORV_ERR_GEN_DATA;
    if (round == Round::failed) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, kHatError);
      return MORV_ERR_GEN_DATA;
    }
  }
  if (!(g->area_total <= 100.0 * 2.0 * sum) || !(g->area_total > 0.0)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, kHatError);
    return MORV_ERR_GEN_DATA;
  }
  return MORV_OK;
}

int dari_reinit(MORV_GEN *gen) {
  choose_sampler(gen);
  if (int status = dari_check(gen); status != MORV_OK) return status;
  return dari_hat(gen);
}

void dari_free(MORV_GEN *gen) {
  if (!discr_rej_free_ok(gen, MORV_METH_DARI)) return;
  gen->sample.discr = nullptr;
  morv_dari_gen *g = gen_record(gen);
  size_t room_size;
  if (g->table_value != _morv_gen_room(gen, &room_size)) { // a clone's own block
    free(g->table_value);
  }
  _morv_gen_free_common(gen);
}

MORV_GEN *dari_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  const morv_dari_gen *g = gen_record(gen);
  morv_dari_gen *c = gen_record(clone);
  c->table_value = nullptr;
  c->table_known = nullptr;
  if (g->table_size > 0) { // one block of its own for both arrays
    const size_t n = static_cast<size_t>(g->table_size);
    c->table_value = static_cast<double *>(_morv_alloc(n * (sizeof(double) + 1)));
    c->table_known = reinterpret_cast<char *>(c->table_value + n);
    memcpy(c->table_value, g->table_value, n * sizeof(double));
    memcpy(c->table_known, g->table_known, n);
  }
  return clone;
}

void dari_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const morv_dari_gen *g = gen_record(gen);
  const MORV_DISTR *distr = gen->distr;
  const struct morv_distr_discr &D = distr->data.discr;
  const bool mode_numeric = distr->set & MORV_DS_MODE_APPROX;
  const bool sum_known = distr->set & MORV_DS_PMFSUM;

  discr_rej_info_head(gen);
  _morv_textbuf_append(info, "   sum(PMF)  = %g   %s\n", D.sum, sum_known ? "" : "[unkown]");
  _morv_textbuf_append(info, "\n");
  if (help) {
    if (mode_numeric) _morv_textbuf_append(info, "[ Hint: %s ]\n", "You may provide the \"mode\".");
    if (!sum_known) _morv_textbuf_append(info, "[ Hint: %s ]\n", "You may provide the \"pmfsum\".");
    _morv_textbuf_append(info, "\n");
  }

  _morv_textbuf_append(info, "method: DARI (Discrete Automatic Rejection Inversion)\n");
  if (g->table_size > 0)
    _morv_textbuf_append(info, "   use table of size %d\n", g->table_size);
  else
    _morv_textbuf_append(info, "   no table\n");
  if (g->use_squeeze) _morv_textbuf_append(info, "   use squeeze\n");
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   sum(hat) = %g\n", g->area_total);
  _morv_textbuf_append(info, "   rejection constant ");
  if (sum_known)
    _morv_textbuf_append(info, "= %g\n", g->area_total / D.sum);
  else
    _morv_textbuf_append(info, "= %.2f  [approx.]\n",
                         morv_test_count_urn(gen, 10000, 0, nullptr) / 10000.0);
  _morv_textbuf_append(info, "\n");

  if (help) {
    _morv_textbuf_append(info, "parameters:\n");
    _morv_textbuf_append(info, "   tablesize = %d  %s\n", g->table_size,
                         (gen->set & DARI_SET_TABLESIZE) ? "" : "[default]");
    if (g->use_squeeze) _morv_textbuf_append(info, "   squeeze = on\n");
    if (gen->set & DARI_SET_CPFACTOR)
      _morv_textbuf_append(info, "   cpfactor = %g\n", g->cp_factor);
    if (gen->variant & DARI_VARFLAG_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
    _morv_textbuf_append(info, "\n");
  }
}

MORV_GEN *dari_init(MORV_PAR *par) {
  if (check_par(par) != MORV_OK) return nullptr;
  const morv_dari_par *p = par_record(par);
  // no more entries than the domain has integers
  const int *domain = par->distr->data.discr.domain;
  const unsigned span = static_cast<unsigned>(domain[1]) - static_cast<unsigned>(domain[0]);
  const int asked = p->table_size;
  int table_size = std::min(asked, kMaxTableSize);
  if (span <= 2147483646u && static_cast<long long>(span) + 1 < table_size)
    table_size = static_cast<int>(span) + 1;
  // both arrays live in the generator's own block
  const size_t n = static_cast<size_t>(table_size);
  MORV_GEN *gen = _morv_gen_create_room(par, sizeof(morv_dari_gen), n * (sizeof(double) + 1));
  _morv_gen_set_genid(gen, kName);
  if (asked > kMaxTableSize)
    _morv_warning(gen->genid, MORV_ERR_PAR_SET_FAILED, "table size > 1048576, 1048576 used");
  morv_dari_gen *g = gen_record(gen);
  g->use_squeeze = p->use_squeeze;
  g->cp_factor = p->cp_factor;
  g->table_size = table_size;
  if (table_size > 0) {
    size_t room_size;
    g->table_value = static_cast<double *>(_morv_gen_room(gen, &room_size));
    g->table_known = reinterpret_cast<char *>(g->table_value + n);
  }
  choose_sampler(gen);
  gen->destroy = dari_free;
  gen->clone = dari_clone;
  gen->reinit = dari_reinit;
  gen->info = dari_info;
  _morv_par_free(par);

  if (dari_check(gen) != MORV_OK || dari_hat(gen) != MORV_OK) {
    dari_free(gen);
    return nullptr;
  }
  return gen;
}

} // namespace

extern "C" {

MORV_PAR *morv_dari_new(const MORV_DISTR *distr) {
  if (!discr_rej_check_distr(distr, kName, true)) return nullptr;
  if (distr->data.discr.domain[0] < 0) {
    _morv_error(kName, MORV_ERR_DISTR_NO_PROPERTY, "domain contains negative numbers");
    return nullptr;
  }
  MORV_PAR *par = discr_rej_par_new(distr, sizeof(morv_dari_par), MORV_METH_DARI, dari_init);
  morv_dari_par *p = par_record(par);
  p->use_squeeze = 0;
  p->table_size = 100;
  p->cp_factor = 0.664;
  return par;
}

int morv_dari_set_squeeze(MORV_PAR *par, int squeeze) {
  if (int status = check_par(par); status != MORV_OK) return status;
  par_record(par)->use_squeeze = squeeze;
  return MORV_OK;
}

int morv_dari_set_tablesize(MORV_PAR *par, int size) {
  if (int status = check_par(par); status != MORV_OK) return status;
  if (size < 0) {
    _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, "invalid table size");
    return MORV_ERR_PAR_SET_FAILED;
  }
  par_record(par)->table_size = size;
  par->set |= DARI_SET_TABLESIZE;
  return MORV_OK;
}

int morv_dari_set_cpfactor(MORV_PAR *par, double factor) {
  if (int status = check_par(par); status != MORV_OK) return status;
  if (!(factor > 0.0) || !std::isfinite(factor)) { // NaN and infinity too
    _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, "cp-factor <= 0");
    return MORV_ERR_PAR_SET_FAILED;
  }
  if (factor > 2.1)
    _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, "cp-factor > 2 not recommended. skip");
  par_record(par)->cp_factor = factor;
  par->set |= DARI_SET_CPFACTOR;
  return MORV_OK;
}

int morv_dari_set_verify(MORV_PAR *par, int verify) {
  if (int status = check_par(par); status != MORV_OK) return status;
  discr_rej_set_bit(par->variant, DARI_VARFLAG_VERIFY, verify);
  return MORV_OK;
}

int morv_dari_chg_verify(MORV_GEN *gen, int verify) {
  return discr_rej_chg_verify(gen, MORV_METH_DARI, kName, DARI_VARFLAG_VERIFY, verify,
                              choose_sampler);
}

} // extern "C"
