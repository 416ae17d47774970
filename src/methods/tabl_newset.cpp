// TABL: the constructor, setters, change calls and getters.
#include <algorithm>
#include <cmath>
#include <limits>

#include "methods/rou_int.h"
#include "methods/tabl_int.h"

namespace {

constexpr const char *kName = "TABL";
constexpr double kInf = std::numeric_limits<double>::infinity();

// Checks par through the shared helper before the unchecked cast in TABL_PAR. On a null result the
// code to hand back is in *status, so the setters return status at once and touch nothing.
morv_tabl_par *par_of(MORV_PAR *par, int *status) {
  return _morv_rou_par(par, MORV_METH_TABL, kName, status) ? TABL_PAR(par) : nullptr;
}

// The setters call this before they store anything in the method's record, so the earlier value
// there stays in force and the returned code goes straight to the caller.
int refuse(const char *reason) { return _morv_rou_refuse(kName, reason); }

// Reports through _morv_error and returns the same code it reported; the checks of the slopes use
// it.
int refuse_error(const char *reason) {
  _morv_error(kName, MORV_ERR_PAR_SET_FAILED, reason);
  return MORV_ERR_PAR_SET_FAILED;
}

// a variant bit without a check of its value; set flag `set` too (0: none)
int set_variant_bit(MORV_PAR *par, unsigned bit, int on, unsigned set = 0u) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  _morv_rou_set_bit(&par->variant, bit, on);
  // With set 0 this changes nothing: the IA, verify and pedantic switches leave no mark in
  // par->set.
  par->set |= set;
  return MORV_OK;
}

} // namespace

extern "C" {

// TABL_GEN casts without a check, so the change calls and getters below go through this test
// first.
int _morv_tabl_check_gen(const MORV_GEN *gen) {
  return _morv_rou_check_gen(gen, MORV_METH_TABL, kName);
}

// Fills in the defaults and leaves the set-up itself to par->init. Only the pointer to distr is
// stored here, so the distribution has to stay alive as long as the parameter object is used.
MORV_PAR *morv_tabl_new(const MORV_DISTR *distr) {
  if (!_morv_rou_check_distr(distr, kName)) return nullptr;
  MORV_PAR *par = _morv_par_create(sizeof(morv_tabl_par));
  morv_tabl_par *P = TABL_PAR(par);
  P->slopes = nullptr;
  P->n_slopes = 0;
  // The default bounds are large but finite, in line with morv_tabl_set_boundary, which takes no
  // infinite ends.
  P->bleft = -1.e20;
  P->bright = 1.e20;
  P->max_sqhratio = 0.9;
  P->max_intervals = 1000;
  P->area_fract = 0.1;
  P->darsfactor = 0.99;
  P->guide_factor = 1.;
  P->cpoints = nullptr;
  P->n_cpoints = 0;
  P->n_stp = 30;

  par->distr = distr;
  par->method = MORV_METH_TABL;
  par->variant = MORV_TABL_VARFLAG_IA | MORV_TABL_VARFLAG_SPLIT_MEAN | MORV_TABL_VARFLAG_USEEAR |
                 MORV_TABL_VARFLAG_USEDARS;
  // No set flag is raised yet, so the values above count as defaults until a setter marks its own.
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = par->urng;
  par->debug = _morv_default_debugflags;
  par->init = _morv_tabl_init;
  return par;
}

int morv_tabl_set_variant_ia(MORV_PAR *par, int ia) {
  return set_variant_bit(par, MORV_TABL_VARFLAG_IA, ia);
}

int morv_tabl_set_useear(MORV_PAR *par, int useear) {
  return set_variant_bit(par, MORV_TABL_VARFLAG_USEEAR, useear, MORV_TABL_SET_USE_EAR);
}

int morv_tabl_set_usedars(MORV_PAR *par, int usedars) {
  return set_variant_bit(par, MORV_TABL_VARFLAG_USEDARS, usedars, MORV_TABL_SET_USE_DARS);
}

int morv_tabl_set_darsfactor(MORV_PAR *par, double factor) {
  int status = MORV_OK;
  morv_tabl_par *P = par_of(par, &status);
  if (!P) return status;
  // Written as a negated comparison so that NaN is refused too; the other range checks on doubles
  // follow the same pattern. Zero is accepted.
  if (!(factor >= 0.)) return refuse("DARS factor < 0");
  P->darsfactor = factor;
  par->set |= MORV_TABL_SET_DARS_FACTOR;
  return MORV_OK;
}

int morv_tabl_set_variant_splitmode(MORV_PAR *par, unsigned splitmode) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  // The old split bits go first, so that modes cannot pile up. From the default variant 0x321,
  // mode 3 gives 0x301 here and 0x341 after the switch.
  par->variant &= ~MORV_TABL_VARMASK_SPLIT;
  switch (splitmode) {
  case 1: par->variant |= MORV_TABL_VARFLAG_SPLIT_POINT; return MORV_OK;
  case 2: par->variant |= MORV_TABL_VARFLAG_SPLIT_MEAN; return MORV_OK;
  case 3: par->variant |= MORV_TABL_VARFLAG_SPLIT_ARC; return MORV_OK;
  default: return refuse("invalid variant");
  }
}

int morv_tabl_set_max_sqhratio(MORV_PAR *par, double max_ratio) {
  int status = MORV_OK;
  morv_tabl_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(max_ratio >= 0. && max_ratio <= 1.)) return refuse("ratio A(squeeze)/A(hat) not in [0,1]");
  P->max_sqhratio = max_ratio;
  par->set |= MORV_TABL_SET_MAX_SQHRATIO;
  return MORV_OK;
}

int morv_tabl_set_max_intervals(MORV_PAR *par, int max_ivs) {
  int status = MORV_OK;
  morv_tabl_par *P = par_of(par, &status);
  if (!P) return status;
  if (max_ivs <= 0) return refuse("maximum number of intervals < 1");
  P->max_intervals = max_ivs;
  par->set |= MORV_TABL_SET_MAX_IVS;
  return MORV_OK;
}

int morv_tabl_set_areafraction(MORV_PAR *par, double fraction) {
  int status = MORV_OK;
  morv_tabl_par *P = par_of(par, &status);
  if (!P) return status;
  // There is no upper limit: a fraction above 1 is accepted.
  if (!(fraction > 0.)) return refuse("area factor <= 0");
  P->area_fract = fraction;
  par->set |= MORV_TABL_SET_AREAFRACTION;
  return MORV_OK;
}

// Works in two ways: with an array, the pointer and its length are kept and n_stp stays as it was;
// with a null stp, only the number of points is stored and flagged. The array must outlive the
// parameter object's use.
int morv_tabl_set_cpoints(MORV_PAR *par, int n_stp, const double *stp) {
  int status = MORV_OK;
  morv_tabl_par *P = par_of(par, &status);
  if (!P) return status;
  if (n_stp <= 0) return refuse("number of starting points <= 0");
  if (stp) {
    for (int i = 1; i < n_stp; ++i)
      if (!(stp[i - 1] < stp[i]))
        return refuse("starting points not strictly monotonically increasing");
    // With a single point the loop above makes no comparison, so a NaN there needs its own test.
    // Infinite end points pass.
    if (std::isnan(stp[0])) return refuse("starting points not strictly monotonically increasing");
    P->cpoints = stp;
    P->n_cpoints = n_stp;
  } else {
    P->n_stp = n_stp;
    par->set |= MORV_TABL_SET_N_STP;
  }
  return MORV_OK;
}

int morv_tabl_set_nstp(MORV_PAR *par, int n_stp) {
  int status = MORV_OK;
  morv_tabl_par *P = par_of(par, &status);
  if (!P) return status;
  // Zero is allowed here, while morv_tabl_set_cpoints wants at least one point.
  if (n_stp < 0) return refuse("number of starting points < 0");
  P->n_stp = n_stp;
  par->set |= MORV_TABL_SET_N_STP;
  return MORV_OK;
}

// Takes n_slopes pairs of end points. The ends of a pair may come in either order, but the pieces
// must ascend: {1,0, 1,3} passes, while {0,2, 1,3} is refused because 1 lies below the previous
// upper end 2.
int morv_tabl_set_slopes(MORV_PAR *par, const double *slopes, int n_slopes) {
  int status = MORV_OK;
  morv_tabl_par *P = par_of(par, &status);
  if (!P) return status;
  if (n_slopes <= 0) return refuse_error("number of slopes <= 0");
  if (slopes == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "slopes");
    return MORV_ERR_NULL_POINTER;
  }
  // a NaN anywhere leaves the pieces undefined: it is no bound either
  for (int i = 0; i < 2 * n_slopes; ++i)
    if (std::isnan(slopes[i])) return refuse_error("slopes must be bounded");
  // Starting at minus infinity lets the first piece pass the order test.
  double hi_prev = -kInf;
  for (int i = 0; i < n_slopes; ++i) {
    const double lo = std::min(slopes[2 * i], slopes[2 * i + 1]);
    // pieces may meet within the rounding of one end, but not overlap
    if (lo < hi_prev && _morv_fp_cmp(lo, hi_prev, MORV_EPSILON) != 0)
      return refuse_error("slopes (overlapping or not in ascending order)");
    hi_prev = std::max(slopes[2 * i], slopes[2 * i + 1]);
  }
  // The pieces are in ascending order by now, so the two outermost ends bound all the others and
  // only these need the finiteness test.
  const double first = std::min(slopes[0], slopes[1]);
  const double last = std::max(slopes[2 * n_slopes - 2], slopes[2 * n_slopes - 1]);
  if (!std::isfinite(first) || !std::isfinite(last)) return refuse_error("slopes must be bounded");
  P->slopes = slopes;
  P->n_slopes = n_slopes;
  par->set |= MORV_TABL_SET_SLOPES;
  return MORV_OK;
}

int morv_tabl_set_guidefactor(MORV_PAR *par, double factor) {
  int status = MORV_OK;
  morv_tabl_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(factor >= 0.)) return refuse("guide table size < 0");
  P->guide_factor = factor;
  par->set |= MORV_TABL_SET_GUIDEFACTOR;
  return MORV_OK;
}

int morv_tabl_set_boundary(MORV_PAR *par, double left, double right) {
  int status = MORV_OK;
  morv_tabl_par *P = par_of(par, &status);
  if (!P) return status;
  // Refuses equal ends and NaN as well. Once left < right holds, only left can be minus infinity
  // and only right plus infinity, which is what the next line tests.
  if (!(left < right)) return refuse("domain");
  if (left <= -kInf || right >= kInf) return refuse("domain (+/- INFINITY not allowed)");
  P->bleft = left;
  P->bright = right;
  par->set |= MORV_TABL_SET_BOUNDARY;
  return MORV_OK;
}

int morv_tabl_set_verify(MORV_PAR *par, int verify) {
  return set_variant_bit(par, MORV_TABL_VARFLAG_VERIFY, verify);
}

int morv_tabl_set_pedantic(MORV_PAR *par, int pedantic) {
  return set_variant_bit(par, MORV_TABL_VARFLAG_PEDANTIC, pedantic);
}

int morv_tabl_chg_verify(MORV_GEN *gen, int verify) {
  const int status = _morv_tabl_check_gen(gen);
  if (status != MORV_OK) return status;
  if (gen->sample.cont == _morv_sample_cont_error) return MORV_FAILURE; // disabled
  // The bit must be set before the sampler is chosen, since the chooser is given nothing but the
  // generator.
  _morv_rou_set_bit(&gen->variant, MORV_TABL_VARFLAG_VERIFY, verify);
  _morv_tabl_choose_sampler(gen);
  return MORV_OK;
}

// Restricts sampling by mapping both ends through the hat's distribution function to the range
// U_min to U_max; the hat itself is kept. Ends are measured against the full domain, not an
// earlier truncation, so a later call may widen the range again.
int morv_tabl_chg_truncated(MORV_GEN *gen, double left, double right) {
  const int status = _morv_tabl_check_gen(gen);
  if (status != MORV_OK) return status;
  morv_tabl_gen *G = TABL_GEN(gen);

  // everything that can refuse comes first: a refused truncation leaves the
  // generator as it was
  morv_distr_cont &D = gen->distr->data.cont;
  if (left < D.domain[0]) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "truncated domain not subset of domain");
    left = D.domain[0];
  }
  if (right > D.domain[1]) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "truncated domain not subset of domain");
    right = D.domain[1];
  }
  // Also catches NaN and ranges outside the domain: for the domain [0,10], the call (12,15) has
  // right cut to 10 and fails here, while (-1,4) goes on as (0,4).
  if (!(left < right)) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "domain, left >= right");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  const double U_l = _morv_tabl_eval_cdfhat(gen, left);
  const double U_r = _morv_tabl_eval_cdfhat(gen, right);
  if (U_l > U_r) {
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return MORV_ERR_SHOULD_NOT_HAPPEN;
  }
  // Nearly equal values leave hardly any hat area between the ends to sample from. The second
  // warning is added when they sit at 0 or 1, in the far tail of the hat.
  if (_morv_fp_cmp(U_l, U_r, MORV_EPSILON_100) == 0) {
    _morv_warning(gen->genid, MORV_ERR_DISTR_SET_FAILED, "CDF values very close");
    if (U_l == 0. || _morv_fp_cmp(U_r, 1., MORV_EPSILON) == 0)
      _morv_warning(gen->genid, MORV_ERR_DISTR_SET_FAILED,
                    "CDF values at boundary points too close");
    return MORV_ERR_DISTR_SET_FAILED;
  }

  // A further split would change the hat's areas and make the stored U_min and U_max stale, so the
  // limit is frozen at the present count. A repeated call finds the two equal and does not warn
  // again.
  if (G->n_intervals < G->max_intervals) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA,
                  "adaptive rejection sampling disabled for truncated distribution");
    G->max_intervals = G->n_intervals;
  }
  if (gen->variant & MORV_TABL_VARFLAG_IA) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA,
                  "cannot use IA for truncated distribution, switch to RH");
    gen->variant &= ~MORV_TABL_VARFLAG_IA;
  }
  // Nothing below can refuse, so the range, the truncated domain and its flag change together.
  G->U_min = U_l;
  G->U_max = U_r;
  D.trunc[0] = left;
  D.trunc[1] = right;
  gen->distr->set |= MORV_DS_TRUNCATED;
  // Runs after the IA bit is cleared, so that the choice takes it into account. A disabled
  // generator keeps its error routine and only gets the new range.
  if (gen->sample.cont != _morv_sample_cont_error) _morv_tabl_choose_sampler(gen);
  return MORV_OK;
}

// The areas belong to the whole hat: truncation does not alter them, so neither this ratio nor the
// two areas below shrink with it. A bad generator yields infinity, which no valid ratio can equal.
double morv_tabl_get_sqhratio(const MORV_GEN *gen) {
  if (_morv_tabl_check_gen(gen) != MORV_OK) return kInf;
  return TABL_GEN(gen)->A_squeeze / TABL_GEN(gen)->A_total;
}

double morv_tabl_get_hatarea(const MORV_GEN *gen) {
  if (_morv_tabl_check_gen(gen) != MORV_OK) return kInf;
  return TABL_GEN(gen)->A_total;
}

double morv_tabl_get_squeezearea(const MORV_GEN *gen) {
  if (_morv_tabl_check_gen(gen) != MORV_OK) return kInf;
  return TABL_GEN(gen)->A_squeeze;
}

int morv_tabl_get_n_intervals(const MORV_GEN *gen) {
  // An int has no infinity to signal a bad generator, so zero stands for it here.
  if (_morv_tabl_check_gen(gen) != MORV_OK) return 0;
  return TABL_GEN(gen)->n_intervals;
}

} // extern "C"
