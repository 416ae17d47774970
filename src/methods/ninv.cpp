// NINV: the constructor, setters and change calls, the set-up steps (ends of
// the domain, starting points, table of starting points), initialisation,
// reinitialisation, clone, destruction, truncation and the approximate inverse.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "methods/ninv_int.h"

namespace {

// Sets up and maintains generators that sample a continuous distribution by solving CDF(x) = u
// numerically. Setters edit a parameter object; _morv_ninv_init copies it into a generator and
// runs _morv_ninv_boundary first, because the table and the starting points are both placed
// relative to cdf_min and cdf_max. Those two steps use _morv_ninv_regula themselves to find good
// places for later searches to begin. The truncated range (trunc, u_min, u_max) is kept apart from
// the full one (domain, cdf_min, cdf_max), so a new truncation needs no new table or starting
// points.
constexpr const char *kName = "NINV";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = MORV_EPSILON;
constexpr double kEps100 = MORV_EPSILON_100;

// Returns a writable reference even for a const generator: the set-up steps change the truncation
// through it.
inline morv_distr_cont &distr_of(const MORV_GEN *gen) { return gen->distr->data.cont; }
inline double cdf(const MORV_GEN *gen, double x) { return distr_of(gen).cdf(x, gen->distr); }

// common checks of the setters; null when the object cannot be used
morv_ninv_par *par_of(MORV_PAR *par, int *status) {
  // The status is written only on failure, so callers preset it to MORV_OK and return it when they
  // get null.
  if (par == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    *status = MORV_ERR_NULL_POINTER;
    return nullptr;
  }
  if (par->method != MORV_METH_NINV) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    *status = MORV_ERR_PAR_INVALID;
    return nullptr;
  }
  return NINV_PAR(par);
}

// A resolution is a small relative tolerance. Above 0.01 the stopping rules
// accept almost any point (Newton's method, from a median found that
// loosely, returned points where the density is 0, without a report).
constexpr double kMaxXres = 0.01;
bool xres_valid(double x_resolution) {
  return x_resolution >= kEps && x_resolution <= kMaxXres; // refuses NaN too
}

// Callers return this result before storing anything, so a refused value leaves the old setting in
// force.
int refuse(const char *id, const char *reason) {
  _morv_warning(id, MORV_ERR_PAR_SET_FAILED, reason);
  return MORV_ERR_PAR_SET_FAILED;
}

// a table of more entries saves no iterations but costs an inversion each
constexpr int kMaxTable = 100000;

// at least 10 entries; a larger size than kMaxTable is lowered with a warning
int table_size_of(const char *id, int n) {
  if (n > kMaxTable) {
    _morv_warning(id, MORV_ERR_PAR_SET_FAILED, "table size > 100000, using 100000");
    return kMaxTable;
  }
  // Small, zero and negative sizes are raised without a report: 4 becomes 10. The table code
  // relies on this minimum, as it divides by n - 1 and fills both ends separately.
  return (n > 9) ? n : 10;
}

// A value of the distribution function outside [0, 1] (or NaN) makes every
// later inversion meaningless: it is refused where the set-up meets it.
bool cdf_value_bad(const MORV_GEN *gen, double v) {
  if (std::isnan(v)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "CDF(x) is NaN");
    return true;
  }
  // The slack of kEps100 on both sides lets values pass that miss 0 or 1 only by rounding.
  if (v < -kEps100) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "CDF(x) < 0.");
    return true;
  }
  if (v > 1. + kEps100) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "CDF(x) > 1.");
    return true;
  }
  return false;
}

// The starting points and the table span the full domain: while they are
// computed the searches run on the full domain, and a truncation is put back
// afterwards.
class FullDomain {
public:
  // The limits have to be widened together: _morv_ninv_regula clips its result into trunc and
  // takes u_min and u_max as the CDF values at those ends. With a truncation left in place,
  // quantiles outside it would all collapse onto its ends.
  explicit FullDomain(MORV_GEN *gen) : gen_(gen), G_(NINV_GEN(gen)) {
    const morv_distr_cont &D = distr_of(gen);
    trunc_[0] = D.trunc[0];
    trunc_[1] = D.trunc[1];
    u_[0] = G_->u_min;
    u_[1] = G_->u_max;
    distr_of(gen).trunc[0] = D.domain[0];
    distr_of(gen).trunc[1] = D.domain[1];
    G_->u_min = G_->cdf_min;
    G_->u_max = G_->cdf_max;
  }
  // Restoring in the destructor covers the early error returns of the set-up steps too.
  ~FullDomain() {
    distr_of(gen_).trunc[0] = trunc_[0];
    distr_of(gen_).trunc[1] = trunc_[1];
    G_->u_min = u_[0];
    G_->u_max = u_[1];
  }
  // A copy would restore the saved limits a second time, perhaps over newer ones.
  FullDomain(const FullDomain &) = delete;
  FullDomain &operator=(const FullDomain &) = delete;

private:
  MORV_GEN *gen_;
  morv_ninv_gen *G_;
  double trunc_[2], u_[2];
};

// Point and CDF value are stored as a pair because the searches read start_cdf instead of
// evaluating the CDF again; a stale value would give them a wrong bracket.
void set_start(morv_ninv_gen *G, int k, double x, double fx) {
  G->start[k] = x;
  G->start_cdf[k] = fx;
}

void choose_sampler(MORV_GEN *gen) {
  gen->sample.cont =
      (gen->variant == NINV_VARIANT_NEWTON) ? _morv_ninv_sample_newton : _morv_ninv_sample_regula;
}

} // namespace

extern "C" {

int _morv_ninv_check_gen(const MORV_GEN *gen) {
  if (gen == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (gen->method != MORV_METH_NINV) {
    _morv_error(gen->genid, MORV_ERR_GEN_INVALID, "");
    return MORV_ERR_GEN_INVALID;
  }
  return MORV_OK;
}

/* ---- constructor and setters ---------------------------------------------------- */

MORV_PAR *morv_ninv_new(const MORV_DISTR *distr) {
  if (distr == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  if (distr->data.cont.cdf == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "CDF");
    return nullptr;
  }
  MORV_PAR *par = _morv_par_create(sizeof(morv_ninv_par));
  morv_ninv_par *P = NINV_PAR(par);
  P->max_iter = 40;
  P->x_resolution = 1.e-8;
  // Equal starting points mean "none given": _morv_ninv_compute_start then works out its own.
  P->start[0] = P->start[1] = 0.;
  P->use_table = 0;
  P->table_size = 0;

  par->distr = distr;
  par->method = MORV_METH_NINV;
  par->variant = NINV_VARIANT_REGULA;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = _morv_ninv_init;
  return par;
}

int morv_ninv_set_usenewton(MORV_PAR *par) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  // Newton's method divides by the density, so without one the parameter object falls back to
  // regula falsi and the caller gets a code that says so.
  if (par->distr->data.cont.pdf == nullptr) {
    _morv_warning(kName, MORV_ERR_DISTR_INCOMPLETE, "PDF");
    par->variant = NINV_VARIANT_REGULA;
    return MORV_ERR_DISTR_INCOMPLETE;
  }
  par->variant = NINV_VARIANT_NEWTON;
  return MORV_OK;
}

int morv_ninv_set_useregula(MORV_PAR *par) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  par->variant = NINV_VARIANT_REGULA;
  return MORV_OK;
}

int morv_ninv_set_max_iter(MORV_PAR *par, int max_iter) {
  int status = MORV_OK;
  morv_ninv_par *P = par_of(par, &status);
  if (!P) return status;
  if (max_iter <= 0) return refuse(kName, "maximal iterations");
  P->max_iter = max_iter;
  par->set |= NINV_FLAG_MAXITER;
  return MORV_OK;
}

int morv_ninv_chg_max_iter(MORV_GEN *gen, int max_iter) {
  const int status = _morv_ninv_check_gen(gen);
  if (status != MORV_OK) return status;
  if (max_iter <= 0) return refuse(gen->genid, "maximal iterations");
  NINV_GEN(gen)->max_iter = max_iter;
  gen->set |= NINV_FLAG_MAXITER;
  return MORV_OK;
}

int morv_ninv_set_x_resolution(MORV_PAR *par, double x_resolution) {
  int status = MORV_OK;
  morv_ninv_par *P = par_of(par, &status);
  if (!P) return status;
  if (!xres_valid(x_resolution)) return refuse(kName, "x resolution");
  P->x_resolution = x_resolution;
  par->set |= NINV_FLAG_XRES;
  return MORV_OK;
}

int morv_ninv_chg_x_resolution(MORV_GEN *gen, double x_resolution) {
  const int status = _morv_ninv_check_gen(gen);
  if (status != MORV_OK) return status;
  if (!xres_valid(x_resolution)) return refuse(gen->genid, "x resolution");
  NINV_GEN(gen)->x_resolution = x_resolution;
  gen->set |= NINV_FLAG_XRES;
  return MORV_OK;
}

int morv_ninv_set_start(MORV_PAR *par, double s1, double s2) {
  int status = MORV_OK;
  morv_ninv_par *P = par_of(par, &status);
  if (!P) return status;
  // An infinite or NaN point cannot begin an iteration. Equal finite points are accepted and
  // select the computed defaults.
  if (!std::isfinite(s1) || !std::isfinite(s2)) return refuse(kName, "starting points not finite");
  P->start[0] = std::min(s1, s2);
  P->start[1] = std::max(s1, s2);
  par->set |= NINV_FLAG_START;
  return MORV_OK;
}

int morv_ninv_chg_start(MORV_GEN *gen, double s1, double s2) {
  const int status = _morv_ninv_check_gen(gen);
  if (status != MORV_OK) return status;
  if (!std::isfinite(s1) || !std::isfinite(s2))
    return refuse(gen->genid, "starting points not finite");
  morv_ninv_gen *G = NINV_GEN(gen);
  G->start[0] = std::min(s1, s2);
  G->start[1] = std::max(s1, s2);
  // Has to be cleared before the next call, which returns at once while a table is in use. The
  // table arrays stay allocated, and a later reinitialisation builds the table again from them.
  G->use_table = 0;
  _morv_ninv_compute_start(gen); // reports its own problems
  gen->set |= NINV_FLAG_START;
  return MORV_OK;
}

int morv_ninv_set_table(MORV_PAR *par, int n) {
  int status = MORV_OK;
  morv_ninv_par *P = par_of(par, &status);
  if (!P) return status;
  P->table_size = table_size_of(kName, n);
  // A table takes precedence over starting points: _morv_ninv_init runs only one of the two set-up
  // steps.
  P->use_table = 1;
  return MORV_OK;
}

int morv_ninv_chg_table(MORV_GEN *gen, int n) {
  const int status = _morv_ninv_check_gen(gen);
  if (status != MORV_OK) return status;
  // The size is stored first because _morv_ninv_create_table takes it from the generator to resize
  // both arrays.
  NINV_GEN(gen)->table_size = table_size_of(gen->genid, n);
  return _morv_ninv_create_table(gen);
}

/* ---- set-up steps -------------------------------------------------------------- */

int _morv_ninv_boundary(MORV_GEN *gen) {
  morv_ninv_gen *G = NINV_GEN(gen);
  morv_distr_cont &D = distr_of(gen);
  // Any earlier truncation is dropped here, so a reinitialised generator samples the full domain
  // until it is truncated again.
  D.trunc[0] = D.domain[0];
  D.trunc[1] = D.domain[1];
  gen->distr->set &= ~MORV_DS_TRUNCATED;
  // The CDF is not evaluated at an infinite end, where its limit 0 or 1 is used. For the domain
  // (0, inf) this calls cdf(0) and sets cdf_max to 1.
  G->u_min = G->cdf_min = (D.domain[0] > -kInf) ? cdf(gen, D.domain[0]) : 0.;
  G->u_max = G->cdf_max = (D.domain[1] < kInf) ? cdf(gen, D.domain[1]) : 1.;
  if (cdf_value_bad(gen, G->cdf_min) || cdf_value_bad(gen, G->cdf_max)) return MORV_ERR_GEN_DATA;
  // Compared with a tolerance, so that rounding alone does not reject a distribution; equal values
  // pass as well.
  if (_morv_fp_cmp(G->cdf_min, G->cdf_max, kEps100) > 0) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "CDF not increasing");
    return MORV_ERR_GEN_DATA;
  }
  return MORV_OK;
}

int _morv_ninv_compute_start(MORV_GEN *gen) {
  morv_ninv_gen *G = NINV_GEN(gen);
  if (G->use_table) return MORV_OK;
  const morv_distr_cont &D = distr_of(gen);
  FullDomain full(gen);

  // Points that differ were chosen by the caller and are kept; only their CDF values are filled
  // in.
  if (!_morv_FP_same(G->start[0], G->start[1])) {
    G->start_cdf[0] = cdf(gen, G->start[0]);
    G->start_cdf[1] = cdf(gen, G->start[1]);
  } else {
    const double range = G->cdf_max - G->cdf_min;
    switch (gen->variant) {
    case NINV_VARIANT_NEWTON: {
      // A first rough bracket of width 20, cut to the domain, just to get the search for the
      // median going. For the domain (0, inf) it is 0 and 20.
      const double x0 = std::max(D.domain[0], -9.987655);
      const double x1 = std::min(D.domain[1], x0 + 20.);
      set_start(G, 0, x0, cdf(gen, x0));
      set_start(G, 1, x1, cdf(gen, x1));
      // Newton's method begins from a single point, start[0], which becomes the point halfway in
      // probability. The search reads the rough bracket set just above, so that has to be stored
      // first.
      const double median = _morv_ninv_regula(gen, (G->cdf_min + G->cdf_max) / 2.);
      set_start(G, 0, median, cdf(gen, median));
      break;
    }
    case NINV_VARIANT_REGULA: {
      const double x0 = std::max(D.domain[0], -10.);
      const double x1 = std::min(D.domain[1], x0 + 20.);
      set_start(G, 0, x0, cdf(gen, x0));
      set_start(G, 1, x1, cdf(gen, x1));
      // Regula falsi gets the quartiles as its bracket, measured within the CDF range of the
      // domain. With cdf_min = 0.2 and cdf_max = 1 the range is 0.8, and the two targets are 0.4
      // and 0.8.
      const double q1 = _morv_ninv_regula(gen, G->cdf_min + 0.25 * range);
      set_start(G, 0, q1, cdf(gen, q1));
      // The upper point is moved to at most 20 above the first quartile before the second search,
      // so that this begins near the mass of the distribution even when the rough bracket lay far
      // from it.
      const double x2 = std::min(D.domain[1], q1 + 20.);
      set_start(G, 1, x2, cdf(gen, x2));
      const double q3 = _morv_ninv_regula(gen, G->cdf_min + 0.75 * range);
      set_start(G, 1, q3, cdf(gen, q3));
      break;
    }
    default:
      _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
      return MORV_ERR_SHOULD_NOT_HAPPEN;
    }
  }
  // Checked once for both branches, since a caller's points can meet a bad CDF value just as
  // computed ones can.
  if (cdf_value_bad(gen, G->start_cdf[0]) || cdf_value_bad(gen, G->start_cdf[1]))
    return MORV_ERR_GEN_DATA;
  return MORV_OK;
}

int _morv_ninv_create_table(MORV_GEN *gen) {
  const int status = _morv_ninv_check_gen(gen);
  if (status != MORV_OK) return status;
  morv_ninv_gen *G = NINV_GEN(gen);
  const morv_distr_cont &D = distr_of(gen);
  const int n = G->table_size;
  // Reallocation serves the first build, where both pointers are null, as well as a change of
  // size. The old entries are not reused; each one is written again below.
  G->x_table = static_cast<double *>(_morv_realloc(G->x_table, sizeof(double) * n));
  G->cdf_table = static_cast<double *>(_morv_realloc(G->cdf_table, sizeof(double) * n));

  // the starting points in use, put back if the table cannot be used
  const double kept[4] = {G->start[0], G->start_cdf[0], G->start[1], G->start_cdf[1]};
  const int kept_use_table = G->use_table;
  FullDomain full(gen);

  // Rough outer bracket for the first two searches; the loop below tightens it.
  const double x0 = std::max(D.domain[0], -10.);
  const double x1 = std::min(D.domain[1], x0 + 20.);
  set_start(G, 0, x0, cdf(gen, x0));
  set_start(G, 1, x1, cdf(gen, x1));
  G->use_table = 0; // the searches start from the closing bracket

  const double range = G->cdf_max - G->cdf_min;
  const auto entry = [&](int i) {
    // Entries are equally spaced in probability, not in x. With n = 11 and a CDF range from 0 to
    // 1, entry 3 is the 0.3 quantile. The cast-free product range * i / (n - 1.) is computed in
    // doubles.
    G->x_table[i] = _morv_ninv_regula(gen, G->cdf_min + range * i / (n - 1.));
    G->cdf_table[i] = cdf(gen, G->x_table[i]);
  };
  // The end entries are the ends of the domain and may be infinite; the inverses handle that when
  // they read the table.
  G->x_table[0] = D.domain[0];
  G->cdf_table[0] = G->cdf_min;
  G->x_table[n - 1] = D.domain[1];
  G->cdf_table[n - 1] = G->cdf_max;
  // Works from both ends towards the middle. Each pair of quantiles becomes the bracket for the
  // next pair, which lies between them, so the searches start from ever closer points. With n = 10
  // the pairs are (1, 8), (2, 7), (3, 6) and (4, 5).
  for (int i = 1; i < n / 2; ++i) {
    const int j = n - 1 - i;
    entry(i);
    entry(j);
    // Only finite points may become starting points, so an infinite quantile leaves the previous
    // bracket end in place.
    if (G->x_table[i] > -kInf) set_start(G, 0, G->x_table[i], G->cdf_table[i]);
    if (G->x_table[j] < kInf) set_start(G, 1, G->x_table[j], G->cdf_table[j]);
  }
  // An odd size leaves one middle entry that no pair covers: with n = 11 the loop stops at (4, 6)
  // and entry 5 is filled here.
  if (n % 2) entry(n / 2);

  for (int i = 1; i < n - 1; ++i)
    if (cdf_value_bad(gen, G->cdf_table[i])) {
      set_start(G, 0, kept[0], kept[1]);
      set_start(G, 1, kept[2], kept[3]);
      G->use_table = kept_use_table;
      return MORV_ERR_GEN_DATA;
    }
  // Set only after the entries have passed the check, since the searches read the table as soon as
  // this is 1.
  G->use_table = 1;
  return MORV_OK;
}

/* ---- initialisation, reinitialisation, clone, destruction ----------------------------- */

MORV_GEN *_morv_ninv_init(MORV_PAR *par) {
  if (par == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (par->method != MORV_METH_NINV) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  // Repeated from the setter because par->distr is a plain pointer, and choose_sampler below must
  // not install the Newton sampler without a density.
  if (par->variant == NINV_VARIANT_NEWTON && par->distr->data.cont.pdf == nullptr) {
    _morv_warning(kName, MORV_ERR_DISTR_INCOMPLETE, "PDF");
    par->variant = NINV_VARIANT_REGULA;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_ninv_gen));
  _morv_gen_set_genid(gen, kName);
  choose_sampler(gen);
  gen->destroy = _morv_ninv_free;
  gen->clone = _morv_ninv_clone;
  gen->reinit = _morv_ninv_reinit;
  gen->info = _morv_ninv_info;

  const morv_ninv_par *P = NINV_PAR(par);
  morv_ninv_gen *G = NINV_GEN(gen);
  G->max_iter = P->max_iter;
  G->x_resolution = P->x_resolution;
  G->use_table = P->use_table;
  G->table_size = P->table_size;
  G->start[0] = P->start[0];
  G->start[1] = P->start[1];
  // Must be null before the first step that can fail: _morv_ninv_free releases both arrays, and
  // _morv_ninv_create_table passes them to a reallocation.
  G->x_table = G->cdf_table = nullptr;
  // P points into this object and must not be used after this line.
  _morv_par_free(par);

  // Fills cdf_min and cdf_max, and resets the truncation, before either of the steps below reads
  // them.
  int status = _morv_ninv_boundary(gen);
  if (status == MORV_OK)
    status = G->use_table ? _morv_ninv_create_table(gen) : _morv_ninv_compute_start(gen);
  if (status != MORV_OK) {
    _morv_ninv_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}

int _morv_ninv_reinit(MORV_GEN *gen) {
  int status = _morv_ninv_check_gen(gen);
  if (status != MORV_OK) return status;
  choose_sampler(gen);
  status = _morv_ninv_boundary(gen);
  if (status != MORV_OK) return status;
  MORV_DISTR *distr = gen->distr;
  morv_distr_cont &D = distr_of(gen);
  // Optional hook of the distribution. The negated comparison refuses a zero, negative or NaN
  // area.
  if (D.upd_pdfarea) {
    if (D.upd_pdfarea(distr) != MORV_OK || !(D.area > 0.)) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "cannot compute normalization constant");
      return MORV_ERR_GEN_DATA;
    }
    distr->set |= MORV_DS_PDFAREA;
  }
  morv_ninv_gen *G = NINV_GEN(gen);
  // Decided by the array, not by use_table: a generator that once had a table gets it back here,
  // even if morv_ninv_chg_start had switched it off.
  if (G->x_table) return _morv_ninv_create_table(gen);
  // Equal values make the next call compute fresh defaults, as the old points may not suit the
  // changed parameters.
  G->start[0] = G->start[1] = 0.;
  G->use_table = 0;
  gen->set |= NINV_FLAG_START;
  return _morv_ninv_compute_start(gen);
}

MORV_GEN *_morv_ninv_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  const morv_ninv_gen *G = NINV_GEN(gen);
  morv_ninv_gen *C = NINV_GEN(clone);
  // Each generator frees its own arrays in _morv_ninv_free, so the clone needs separate copies.
  // Testing x_table is enough, because both arrays are allocated together.
  if (G->x_table) {
    C->x_table = _morv_distr_dup_array(G->x_table, static_cast<size_t>(G->table_size));
    C->cdf_table = _morv_distr_dup_array(G->cdf_table, static_cast<size_t>(G->table_size));
  }
  return clone;
}

void _morv_ninv_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  // The method is tested before NINV_GEN casts the record, which would be misread for a generator
  // of another method.
  if (gen->method != MORV_METH_NINV) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  free(NINV_GEN(gen)->x_table);
  free(NINV_GEN(gen)->cdf_table);
  _morv_gen_free_common(gen);
}

/* ---- truncation and the approximate inverse ------------------------------------------ */

int morv_ninv_chg_truncated(MORV_GEN *gen, double left, double right) {
  const int status = _morv_ninv_check_gen(gen);
  if (status != MORV_OK) return status;
  morv_ninv_gen *G = NINV_GEN(gen);
  morv_distr_cont &D = distr_of(gen);
  // A limit outside the domain is pulled back to its end with a warning instead of being refused.
  if (left < D.domain[0]) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "truncated domain too large");
    left = D.domain[0];
  }
  if (right > D.domain[1]) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "truncated domain too large");
    right = D.domain[1];
  }
  if (!(left < right)) { // also refuses NaN
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "domain, left >= right");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  // Infinite limits use 0 and 1, as in _morv_ninv_boundary. The new limits stay in locals until
  // the tests are passed, so a refused truncation leaves the generator as it was.
  const double ul = (left > -kInf) ? cdf(gen, left) : 0.;
  const double ur = (right < kInf) ? cdf(gen, right) : 1.;
  // Written as a negation so that a NaN from the CDF ends here too.
  if (!(ur >= ul)) {
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return MORV_ERR_SHOULD_NOT_HAPPEN;
  }
  if (_morv_fp_cmp(ul, ur, kEps100) == 0) {
    _morv_warning(gen->genid, MORV_ERR_DISTR_SET_FAILED, "CDF values very close");
    // Nearly equal CDF values are refused only in the tails, where ul is 0 or ur is 1. Elsewhere,
    // say with both near 0.3, the truncation goes ahead after the warning.
    if (ul == 0. || _morv_FP_same(ur, 1.)) {
      _morv_warning(gen->genid, MORV_ERR_DISTR_SET_FAILED,
                    "CDF values at boundary points too close");
      return MORV_ERR_DISTR_SET_FAILED;
    }
  }
  // Limits, flag and CDF values change together: the samplers map a uniform U to u_min + U *
  // (u_max - u_min) and the searches clip into trunc, so the two have to describe the same
  // interval.
  D.trunc[0] = left;
  D.trunc[1] = right;
  gen->distr->set |= MORV_DS_TRUNCATED;
  G->u_min = ul;
  G->u_max = ur;
  return MORV_OK;
}

double morv_ninv_eval_approxinvcdf(const MORV_GEN *gen, double u) {
  if (_morv_ninv_check_gen(gen) != MORV_OK) return kInf;
  const morv_distr_cont &D = distr_of(gen);
  // Catches NaN as well, which gives infinity. Other values outside the range are reported and
  // then treated as the nearest end: 1.5 returns the right end of the domain.
  if (!(u >= 0. && u <= 1.)) {
    _morv_warning(gen->genid, MORV_ERR_ARG_DOMAIN, "argument u not in [0,1]");
    if (std::isnan(u)) return kInf;
  }
  // The ends are answered directly, without a search, and may be infinite.
  if (u <= 0.) return D.domain[0];
  if (u >= 1.) return D.domain[1];
  const double x =
      (gen->variant == NINV_VARIANT_NEWTON) ? _morv_ninv_newton(gen, u) : _morv_ninv_regula(gen, u);
  return std::min(std::max(x, D.domain[0]), D.domain[1]);
}

} // extern "C"
