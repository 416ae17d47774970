// TDR: the constructor, setters, change calls, getters, truncation after
// set-up and the hat's distribution function and its inverse.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "methods/tdr_int.h"

namespace {

constexpr const char *kName = "TDR";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = MORV_EPSILON;
constexpr double kEps100 = MORV_EPSILON_100;

using iv_t = morv_tdr_interval;

// Most equiangular construction points a count may ask for: each is a record
// built at set-up, and a count such as INT_MAX would exhaust the memory
// before anything is reported.
constexpr int kMaxEquiangularPoints = 1000000;
// Largest limit of the number of intervals a caller may set.
constexpr int kMaxIntervals = 100000;

// common checks of every setter; null when the object cannot be used
morv_tdr_par *par_of(MORV_PAR *par, int *status) {
  if (par == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    *status = MORV_ERR_NULL_POINTER;
    return nullptr;
  }
  // The method is checked before TDR_PAR is applied, because the data block behind the object is
  // read as morv_tdr_par only if TDR created it. status is written on failure alone, so callers
  // start it at MORV_OK.
  if (par->method != MORV_METH_TDR) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    *status = MORV_ERR_PAR_INVALID;
    return nullptr;
  }
  return TDR_PAR(par);
}

// Ends a setter with a warning and the matching code. Setters call it before they store anything,
// so a refused value leaves the former setting and its set bit in place.
int refuse(const char *reason) {
  _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, reason);
  return MORV_ERR_PAR_SET_FAILED;
}

// Any nonzero value of on sets the bit, so a rule number such as 3 can be passed directly as the
// switch.
void set_bit(unsigned *bits, unsigned bit, int on) {
  if (on)
    *bits |= bit;
  else
    *bits &= ~bit;
}

} // namespace

extern "C" {

// checks of the number and values of percentiles, shared by the setter and
// the change call; n may be clamped (with a warning), p dropped
int _morv_tdr_check_percentiles(const char *id, int *n, const double **p) {
  // Too small a count is replaced, not refused, and the caller's values go with it: n = 1 with one
  // value becomes n = 2 with p null, which _morv_tdr_fill_percentiles turns into 0.25 and 0.75.
  if (*n < 2) {
    _morv_warning(id, MORV_ERR_PAR_SET_FAILED, "number of percentiles < 2. using defaults");
    *n = 2;
    *p = nullptr;
  }
  // The count is cut before the values are looked at, so of a longer list only the first 100
  // entries are checked and used.
  if (*n > 100) {
    _morv_warning(id, MORV_ERR_PAR_SET_FAILED, "number of percentiles > 100. using 100");
    *n = 100;
  }
  // Both tests are written negated so that a NaN, for which each comparison is false, is refused
  // as well. The order is tested first, and equal neighbours count as an error.
  if (*p) {
    for (int i = 1; i < *n; ++i)
      if (!((*p)[i - 1] < (*p)[i])) {
        _morv_warning(id, MORV_ERR_PAR_SET_FAILED,
                      "percentiles not strictly monotonically increasing");
        return MORV_ERR_PAR_SET_FAILED;
      }
    for (int i = 0; i < *n; ++i)
      if (!((*p)[i] >= 0.01 && (*p)[i] <= 0.99)) {
        _morv_warning(id, MORV_ERR_PAR_SET_FAILED, "percentiles out of range");
        return MORV_ERR_PAR_SET_FAILED;
      }
  }
  return MORV_OK;
}

// Writes n values to dst, which must have room for them. Without given values they are equally
// spaced inside (0,1): n = 4 gives 0.2, 0.4, 0.6, 0.8. Two values are the exception, quartiles
// instead of 1/3 and 2/3.
void _morv_tdr_fill_percentiles(double *dst, int n, const double *p) {
  if (p)
    memcpy(dst, p, sizeof(double) * n);
  else if (n == 2) {
    dst[0] = 0.25;
    dst[1] = 0.75;
  } else
    for (int i = 0; i < n; ++i)
      dst[i] = (i + 1.) / (n + 1.);
}

// Guards the calls on a finished generator. The method must match before TDR_GEN is used on the
// object, just as par_of does for parameters.
int _morv_tdr_check_gen(const MORV_GEN *gen) {
  if (gen == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (gen->method != MORV_METH_TDR) {
    _morv_error(kName, MORV_ERR_GEN_INVALID, "");
    return MORV_ERR_GEN_INVALID;
  }
  return MORV_OK;
}

/* ---- constructor ------------------------------------------------------------ */

MORV_PAR *morv_tdr_new(const MORV_DISTR *distr) {
  if (distr == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  if (distr->data.cont.pdf == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "PDF");
    return nullptr;
  }
  if (distr->data.cont.dpdf == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "derivative of PDF");
    return nullptr;
  }

  // Allocated only after all checks of the distribution have passed, so the early returns above
  // have nothing to release.
  MORV_PAR *par = _morv_par_create(sizeof(morv_tdr_par));
  morv_tdr_par *P = TDR_PAR(par);
  P->guide_factor = 2.;
  P->starting_cpoints = nullptr;
  P->n_starting_cpoints = 30;
  P->percentiles = nullptr;
  P->n_percentiles = 2;
  P->retry_ncpoints = 50;
  P->max_intervals = 100;
  P->max_sqhratio = 0.99;
  P->bound_for_adding = 0.5;
  P->c_T = -0.5;
  P->darsfactor = 0.99;
  P->darsrule = 1;

  // The distribution is referenced, not copied: the caller must keep it alive as long as the
  // parameter object is in use.
  par->distr = distr;
  par->method = MORV_METH_TDR;
  // Proportional squeezes are the default variant, with center and mode switched on. The bits for
  // DARS, verify and pedantic start cleared.
  par->variant = MORV_TDR_VARIANT_PS | MORV_TDR_VARFLAG_USECENTER | MORV_TDR_VARFLAG_USEMODE;
  // No bit set means that the values above are defaults. Setters that store a parameter mark it
  // here, which keeps a chosen value apart from an equal default.
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = par->urng;
  par->debug = _morv_default_debugflags;
  par->init = _morv_tdr_init;
  return par;
}

/* ---- setters ------------------------------------------------------------------ */

int morv_tdr_set_cpoints(MORV_PAR *par, int n_stp, const double *stp) {
  int status = MORV_OK;
  morv_tdr_par *P = par_of(par, &status);
  if (!P) return status;
  // A count of 0 is accepted. The upper limit below applies only without an array, when the points
  // would have to be constructed from the count.
  if (n_stp < 0) return refuse("number of starting points < 0");
  if (stp == nullptr && n_stp > kMaxEquiangularPoints)
    return refuse("number of starting points > 1000000");
  if (stp)
    for (int i = 1; i < n_stp; ++i)
      if (!(stp[i - 1] < stp[i]))
        return refuse("starting points not strictly monotonically increasing");
  // Only the pointer is kept, so the caller's array must stay valid and unchanged while the
  // parameter object refers to it. Passing null later clears the CPOINTS bit again but still
  // records the count.
  P->n_starting_cpoints = n_stp;
  P->starting_cpoints = stp;
  par->set |= MORV_TDR_SET_N_CPOINTS;
  set_bit(&par->set, MORV_TDR_SET_CPOINTS, stp != nullptr);
  return MORV_OK;
}

int morv_tdr_set_reinit_percentiles(MORV_PAR *par, int n_percentiles, const double *percentiles) {
  int status = MORV_OK;
  morv_tdr_par *P = par_of(par, &status);
  if (!P) return status;
  // The check may change both local arguments, so what is stored below is the corrected pair and
  // not necessarily what the caller passed. As with the construction points, the array itself is
  // not copied here.
  status = _morv_tdr_check_percentiles(kName, &n_percentiles, &percentiles);
  if (status != MORV_OK) return status;
  P->n_percentiles = n_percentiles;
  P->percentiles = percentiles;
  par->set |= MORV_TDR_SET_N_PERCENTILES;
  set_bit(&par->set, MORV_TDR_SET_PERCENTILES, percentiles != nullptr);
  return MORV_OK;
}

int morv_tdr_set_reinit_ncpoints(MORV_PAR *par, int ncpoints) {
  int status = MORV_OK;
  morv_tdr_par *P = par_of(par, &status);
  if (!P) return status;
  if (ncpoints < 10) return refuse("number of construction points < 10");
  if (ncpoints > kMaxEquiangularPoints) return refuse("number of construction points > 1000000");
  P->retry_ncpoints = ncpoints;
  par->set |= MORV_TDR_SET_RETRY_NCPOINTS;
  return MORV_OK;
}

int morv_tdr_set_guidefactor(MORV_PAR *par, double factor) {
  int status = MORV_OK;
  morv_tdr_par *P = par_of(par, &status);
  if (!P) return status;
  // Written as a negated comparison so that NaN is refused too; 0 is a valid factor.
  if (!(factor >= 0.)) return refuse("guide table size < 0");
  P->guide_factor = factor;
  par->set |= MORV_TDR_SET_GUIDEFACTOR;
  return MORV_OK;
}

// The bound at which refinement of the hat ends. During sampling, improve_hat fixes the number of
// intervals once max_sqhratio * A_total <= A_squeeze: with a ratio of 0.99 and a hat area of 2,
// that is from a squeeze area of 1.98 on. A ratio of 0 therefore ends it at the first attempt.
int morv_tdr_set_max_sqhratio(MORV_PAR *par, double max_ratio) {
  int status = MORV_OK;
  morv_tdr_par *P = par_of(par, &status);
  if (!P) return status;
  // The small allowance above 1 accepts a ratio that was meant as 1 but was computed with
  // round-off.
  if (!(max_ratio >= 0. && max_ratio <= 1. + kEps))
    return refuse("ratio A(squeeze)/A(hat) not in [0,1]");
  P->max_sqhratio = max_ratio;
  par->set |= MORV_TDR_SET_MAX_SQHRATIO;
  return MORV_OK;
}

// Besides bounding set-up, this limit governs sampling: rejected points split an interval only
// while n_intervals is below max_intervals.
int morv_tdr_set_max_intervals(MORV_PAR *par, int max_ivs) {
  int status = MORV_OK;
  morv_tdr_par *P = par_of(par, &status);
  if (!P) return status;
  if (max_ivs < 1) return refuse("maximum number of intervals < 1");
  // each interval may be built at set-up (DARS splits until the target ratio
  // or this limit is reached): a count such as INT_MAX would not end
  if (max_ivs > kMaxIntervals) return refuse("maximum number of intervals > 100000");
  P->max_intervals = max_ivs;
  par->set |= MORV_TDR_SET_MAX_IVS;
  return MORV_OK;
}

int morv_tdr_set_usecenter(MORV_PAR *par, int usecenter) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  set_bit(&par->variant, MORV_TDR_VARFLAG_USECENTER, usecenter);
  return MORV_OK;
}

int morv_tdr_set_usemode(MORV_PAR *par, int usemode) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  set_bit(&par->variant, MORV_TDR_VARFLAG_USEMODE, usemode);
  return MORV_OK;
}

static int set_variant(MORV_PAR *par, unsigned variant) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  // Only the bits that select the variant are replaced; the flags such as USECENTER, VERIFY or
  // PEDANTIC survive, so these setters can be called in any order with the flag setters.
  par->variant = (par->variant & ~MORV_TDR_VARMASK_VARIANT) | variant;
  return MORV_OK;
}

int morv_tdr_set_variant_gw(MORV_PAR *par) { return set_variant(par, MORV_TDR_VARIANT_GW); }
int morv_tdr_set_variant_ps(MORV_PAR *par) { return set_variant(par, MORV_TDR_VARIANT_PS); }
int morv_tdr_set_variant_ia(MORV_PAR *par) { return set_variant(par, MORV_TDR_VARIANT_IA); }

int morv_tdr_set_usedars(MORV_PAR *par, int usedars) {
  int status = MORV_OK;
  morv_tdr_par *P = par_of(par, &status);
  if (!P) return status;
  // The cast turns negative numbers into very large ones, so one comparison limits the rule to 0
  // through 3. Rule 0 switches DARS off, since set_bit then clears the flag.
  if (static_cast<unsigned>(usedars) > 3u) return refuse("invalid rule for DARS");
  P->darsrule = usedars;
  set_bit(&par->variant, MORV_TDR_VARFLAG_USEDARS, usedars);
  par->set |= MORV_TDR_SET_USE_DARS;
  return MORV_OK;
}

int morv_tdr_set_darsfactor(MORV_PAR *par, double factor) {
  int status = MORV_OK;
  morv_tdr_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(factor >= 0.)) return refuse("DARS factor < 0");
  P->darsfactor = factor;
  par->set |= MORV_TDR_SET_DARS_FACTOR;
  return MORV_OK;
}

// Only two values can end up in c_T: 0 and -0.5. A value between them, such as -0.2, is replaced
// by -0.5 with a warning, and the call still returns MORV_OK; values above 0 or below -0.5 and NaN
// are refused.
int morv_tdr_set_c(MORV_PAR *par, double c) {
  int status = MORV_OK;
  morv_tdr_par *P = par_of(par, &status);
  if (!P) return status;
  if (c > 0. || std::isnan(c)) return refuse("c > 0");
  if (c < -0.5) {
    _morv_error(kName, MORV_ERR_PAR_SET_FAILED, "c < -0.5 not implemented yet");
    return MORV_ERR_PAR_SET_FAILED;
  }
  if (c != 0. && c > -0.5) {
    _morv_warning(kName, MORV_ERR_PAR_SET_FAILED,
                  "-0.5 < c < 0 not recommended. using c = -0.5 instead.");
    c = -0.5;
  }
  P->c_T = c;
  par->set |= MORV_TDR_SET_C;
  return MORV_OK;
}

int morv_tdr_set_verify(MORV_PAR *par, int verify) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  set_bit(&par->variant, MORV_TDR_VARFLAG_VERIFY, verify);
  return MORV_OK;
}

int morv_tdr_set_pedantic(MORV_PAR *par, int pedantic) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  set_bit(&par->variant, MORV_TDR_VARFLAG_PEDANTIC, pedantic);
  return MORV_OK;
}

/* ---- change calls and getters --------------------------------------------------- */

int morv_tdr_chg_verify(MORV_GEN *gen, int verify) {
  const int status = _morv_tdr_check_gen(gen);
  if (status != MORV_OK) return status;
  // Must come before the sampler is chosen: _morv_tdr_choose_sampler installs a working routine
  // and would bring a generator back to life that a failure had switched off.
  if (gen->sample.cont == _morv_sample_cont_error) return MORV_FAILURE; // disabled
  set_bit(&gen->variant, MORV_TDR_VARFLAG_VERIFY, verify);
  _morv_tdr_choose_sampler(gen);
  return MORV_OK;
}

int morv_tdr_chg_reinit_percentiles(MORV_GEN *gen, int n_percentiles, const double *percentiles) {
  int status = _morv_tdr_check_gen(gen);
  if (status != MORV_OK) return status;
  // Checked before the table is resized, so refused percentiles leave the generator's own table as
  // it was.
  status = _morv_tdr_check_percentiles(gen->genid, &n_percentiles, &percentiles);
  if (status != MORV_OK) return status;
  morv_tdr_gen *G = TDR_GEN(gen);
  G->n_percentiles = n_percentiles;
  G->percentiles =
      static_cast<double *>(_morv_realloc(G->percentiles, sizeof(double) * n_percentiles));
  // Unlike the setter, the change call copies the values into memory of the generator, so the
  // caller's array is no longer needed afterwards.
  _morv_tdr_fill_percentiles(G->percentiles, n_percentiles, percentiles);
  gen->set |= MORV_TDR_SET_N_PERCENTILES;
  set_bit(&gen->set, MORV_TDR_SET_PERCENTILES, percentiles != nullptr);
  return MORV_OK;
}

int morv_tdr_chg_reinit_ncpoints(MORV_GEN *gen, int ncpoints) {
  const int status = _morv_tdr_check_gen(gen);
  if (status != MORV_OK) return status;
  if (ncpoints < 10) {
    _morv_warning(gen->genid, MORV_ERR_PAR_SET_FAILED, "number of construction points < 10");
    return MORV_ERR_PAR_SET_FAILED;
  }
  if (ncpoints > kMaxEquiangularPoints) {
    _morv_warning(gen->genid, MORV_ERR_PAR_SET_FAILED, "number of construction points > 1000000");
    return MORV_ERR_PAR_SET_FAILED;
  }
  TDR_GEN(gen)->retry_ncpoints = ncpoints;
  gen->set |= MORV_TDR_SET_RETRY_NCPOINTS;
  return MORV_OK;
}

// Both areas are held in the same internal units, so their ratio needs no conversion, unlike the
// two area getters below. Infinity reports an unusable object, as a double has no room for an
// error code.
double morv_tdr_get_sqhratio(const MORV_GEN *gen) {
  if (_morv_tdr_check_gen(gen) != MORV_OK) return kInf;
  return TDR_GEN(gen)->A_squeeze / TDR_GEN(gen)->A_total;
}

double morv_tdr_get_hatarea(const MORV_GEN *gen) {
  if (_morv_tdr_check_gen(gen) != MORV_OK) return kInf;
  return _morv_tdr_area_in_x(TDR_GEN(gen), TDR_GEN(gen)->A_total);
}

double morv_tdr_get_squeezearea(const MORV_GEN *gen) {
  if (_morv_tdr_check_gen(gen) != MORV_OK) return kInf;
  return _morv_tdr_area_in_x(TDR_GEN(gen), TDR_GEN(gen)->A_squeeze);
}

/* ---- the hat's distribution function and its inverse ------------------------------ */

double _morv_tdr_eval_cdfhat(const MORV_GEN *gen, double x) {
  // x is a point of the internal variable y, not of the caller's variable: it is compared with
  // ydom, and callers convert with _morv_tdr_to_y first.
  const morv_tdr_gen *G = TDR_GEN(gen);
  const double *dom = G->ydom;
  if (x <= dom[0]) return 0.;
  if (x >= dom[1]) return 1.;
  const iv_t *L = G->intervals;
  double A;
  if ((gen->variant & MORV_TDR_VARMASK_VARIANT) == MORV_TDR_VARIANT_GW) {
    // In GW an interval runs from one construction point to the next and ip divides it: left of ip
    // the hat is the tangent at L, right of it the tangent at the successor. The walk stops at the
    // interval with L->x <= x < next->x.
    while (L->next && L->next->x <= x)
      L = L->next;
    if (L->next == nullptr) return 1.;
    if (x < L->ip) {
      double a = _morv_tdr_interval_area(gen, L, L->dTfx, x);
      if (!std::isfinite(a)) a = 0.;
      A = a + (L->prev ? L->prev->A_cum : 0.);
    } else {
      // The right part is measured backwards from the interval's end. If A_cum is 5 and the area
      // between x and R->x is 0.5, the area up to x is 4.5; with a total of 10 the result is 0.45.
      const iv_t *R = L->next;
      double a = _morv_tdr_interval_area(gen, R, R->dTfx, x);
      if (!std::isfinite(a)) a = 0.;
      A = L->A_cum - a;
    }
  } else {
    // In PS and IA an interval runs from its ip to the ip of its successor, and one tangent,
    // touching at L->x, covers it on both sides.
    while (L->next && x > L->next->ip)
      L = L->next;
    if (L->next == nullptr) return 1.;
    double a = _morv_tdr_interval_area(gen, L, L->dTfx, x);
    if (!std::isfinite(a)) a = 0.;
    // The area is measured from L->x, so it counts negative to the left. A_cum - A_hat_right is
    // the area up to L->x: with A_cum 5, A_hat_right 2 and a = 0.5, a point on the left gets 2.5
    // and one on the right 3.5.
    if (x <= L->x) a = -a;
    A = a + L->A_cum - L->A_hat_right;
  }
  // Differences of areas can round to slightly below 0 or above the total; the result is kept
  // within [0,1].
  if (A < 0.) A = 0.;
  return std::min(1., A / G->A_total);
}

double morv_tdr_eval_invcdfhat(const MORV_GEN *gen, double u, double *hx, double *fx, double *sqx) {
  if (_morv_tdr_check_gen(gen) != MORV_OK) return kInf;
  const morv_tdr_gen *G = TDR_GEN(gen);
  if (G->intervals == nullptr) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "empty generator object");
    return kInf;
  }
  const double *dom = gen->distr->data.cont.domain;
  // Values outside [0,1] only cause a warning and then give the nearer end of the domain. NaN has
  // no nearer end and returns infinity.
  if (!(u >= 0. && u <= 1.)) {
    _morv_warning(gen->genid, MORV_ERR_ARG_DOMAIN, "argument u not in [0,1]");
    if (std::isnan(u)) return kInf;
  }
  if (u <= 0.) return dom[0];
  if (u >= 1.) return dom[1];

  // u refers to the area of the whole hat and is not rescaled to U_min and U_max, so a truncation
  // does not change the answer for a given u.
  iv_t *L;
  double h, s;
  const double Y = ((gen->variant & MORV_TDR_VARMASK_VARIANT) == MORV_TDR_VARIANT_GW)
                       ? _morv_tdr_gw_hat_point(gen, u, &L, &h, &s)
                       : _morv_tdr_ps_hat_point(gen, u, &L, &h, &s);
  // the hat of g(y) = fscale f(x) is fscale times the hat of f
  const double fscale = G->mapped ? G->fscale : 1.;
  const double X = _morv_tdr_to_x(gen, Y);
  if (hx) *hx = h / fscale;
  if (fx) *fx = gen->distr->data.cont.pdf(X, gen->distr);
  if (sqx) *sqx = s / fscale;
  return X;
}

/* ---- truncation after set-up ----------------------------------------------------------- */

int morv_tdr_chg_truncated(MORV_GEN *gen, double left, double right) {
  const int status = _morv_tdr_check_gen(gen);
  if (status != MORV_OK) return status;
  morv_tdr_gen *G = TDR_GEN(gen);

  // Everything that can refuse comes first: a refused truncation leaves the
  // generator as it was.
  morv_distr_cont &D = gen->distr->data.cont;
  // The limits are compared with the full domain and not with an earlier truncation, so a later
  // call may widen the range again. Limits outside the domain are pulled back to it.
  if (left < D.domain[0]) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "truncated domain not subset of domain");
    left = D.domain[0];
  }
  if (right > D.domain[1]) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "truncated domain not subset of domain");
    right = D.domain[1];
  }
  // Also refuses NaN limits, which pass both comparisons above unchanged.
  if (!(left < right)) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "domain, left >= right");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  if (G->intervals == nullptr) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "empty generator object");
    return MORV_ERR_GEN_DATA;
  }

  // The truncation is carried out on the uniform numbers: samplers draw U between U_l and U_r. If
  // the hat has areas 0.2 and 0.7 of the total below left and right, U = 0.2 + 0.5 * u.
  const double U_l = _morv_tdr_eval_cdfhat(gen, _morv_tdr_to_y(gen, left));
  const double U_r =
      (right >= D.domain[1]) ? 1. : _morv_tdr_eval_cdfhat(gen, _morv_tdr_to_y(gen, right));
  if (U_l > U_r) {
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return MORV_ERR_SHOULD_NOT_HAPPEN;
  }
  if (_morv_fp_cmp(U_l, U_r, kEps100) == 0) {
    // the hat's distribution function cannot tell points of so narrow a
    // range apart: its variates would not lie inside it
    _morv_warning(gen->genid, MORV_ERR_DISTR_SET_FAILED, "CDF values very close");
    if (U_l == 0. || _morv_fp_cmp(U_r, 1., kEps) == 0)
      _morv_warning(gen->genid, MORV_ERR_DISTR_SET_FAILED,
                    "CDF values at boundary points too close");
    return MORV_ERR_DISTR_SET_FAILED;
  }

  // Further splits would change the hat's areas, and U_min and U_max computed from the present hat
  // would no longer belong to left and right. Setting the limit to the present count stops them
  // for good.
  if (G->n_intervals < G->max_intervals) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA,
                  "adaptive rejection sampling disabled for truncated distribution");
    G->max_intervals = G->n_intervals;
  }
  // The IA samplers use their uniform number as it is, without U_min and U_max, and would draw
  // from the whole domain. PS works on the same intervals, so no new hat is needed.
  if ((gen->variant & MORV_TDR_VARMASK_VARIANT) == MORV_TDR_VARIANT_IA) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA,
                  "cannot use IA for truncated distribution, switch to PS");
    gen->variant = (gen->variant & ~MORV_TDR_VARMASK_VARIANT) | MORV_TDR_VARIANT_PS;
  }

  D.trunc[0] = left;
  D.trunc[1] = right;
  G->U_min = U_l;
  G->U_max = U_r;
  // This bit has to be set before the sampler is chosen below, since it makes
  // _morv_tdr_choose_sampler put sample_in_x, which tests against xtrunc, in front of the
  // variant's routine.
  gen->distr->set |= MORV_DS_TRUNCATED;
  G->xtrunc[0] = left;
  G->xtrunc[1] = right;
  _morv_tdr_make_rows(gen); // PS reads other constants than IA, and U_range
  // the variates now go through the check of the truncated domain
  if (gen->sample.cont != _morv_sample_cont_error) _morv_tdr_choose_sampler(gen);
  return MORV_OK;
}

} // extern "C"
