// ARS: the constructor, setters, change calls, getters and the inverse of the
// hat's distribution function.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "methods/ars_int.h"
#include "methods/rou_int.h"
#include "methods/tdr_int.h"

namespace {

// Creates the parameter object that set-up consumes, lets callers tune it first, and later changes
// or evaluates a finished generator. Setters store a value only once it has passed their checks,
// then mark it in the set bits. On the parameter side the caller's array pointers are merely kept,
// so the arrays must stay alive until set-up has read them; the change call for percentiles fills
// memory the generator owns. The two evaluation functions read the scaled areas and return
// infinity for a refused generator.
constexpr const char *kName = "ARS";
constexpr double kInf = std::numeric_limits<double>::infinity();

// Most equiangular construction points a count may ask for: each is a record
// built at set-up, and a count such as INT_MAX would exhaust the memory
// before anything is reported.
constexpr int kMaxEquiangularPoints = 1000000;
// Largest limit of the number of intervals a caller may set: set-up may
// insert that many records to bound the hat.
constexpr int kMaxIntervals = 100000;

// Null means the object was refused, and the caller then returns the code left in status. The cast
// is made only after the method check, because method_par carries no type of its own.
morv_ars_par *par_of(MORV_PAR *par, int *status) {
  return _morv_rou_par(par, MORV_METH_ARS, kName, status) ? ARS_PAR(par) : nullptr;
}

int refuse(const char *reason) { return _morv_rou_refuse(kName, reason); }

int set_variant_bit(MORV_PAR *par, unsigned bit, int on) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  _morv_rou_set_bit(&par->variant, bit, on);
  return MORV_OK;
}

} // namespace

extern "C" {

int _morv_ars_check_gen(const MORV_GEN *gen) {
  return _morv_rou_check_gen(gen, MORV_METH_ARS, kName);
}

/* ---- constructor ------------------------------------------------------------ */

MORV_PAR *morv_ars_new(const MORV_DISTR *distr) {
  // The order of the tests matters: distr is dereferenced only after the null test, and data.cont
  // is read only for a continuous distribution. The derivative is required as well as the logPDF
  // because the hat is built from tangents.
  if (distr == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  if (distr->data.cont.logpdf == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "logPDF");
    return nullptr;
  }
  if (distr->data.cont.dlogpdf == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "derivative of logPDF");
    return nullptr;
  }

  MORV_PAR *par = _morv_par_create(sizeof(morv_ars_par));
  morv_ars_par *P = ARS_PAR(par);
  P->starting_cpoints = nullptr;
  // A count with a null array asks for computed points. The set bits stay 0 below, so defaults
  // remain distinguishable from the caller's choices.
  P->n_starting_cpoints = 2;
  P->percentiles = nullptr;
  P->n_percentiles = 2;
  P->retry_ncpoints = 30;
  P->max_intervals = 200;

  // Only the pointer is stored here, so the distribution must still exist when set-up runs.
  par->distr = distr;
  par->method = MORV_METH_ARS;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = par->urng;
  par->debug = _morv_default_debugflags;
  par->init = _morv_ars_init;
  return par;
}

/* ---- setters ------------------------------------------------------------------ */

int morv_ars_set_max_intervals(MORV_PAR *par, int max_ivs) {
  int status = MORV_OK;
  morv_ars_par *P = par_of(par, &status);
  if (!P) return status;
  if (max_ivs <= 0) return refuse("maximum number of intervals < 1");
  if (max_ivs > kMaxIntervals) return refuse("maximum number of intervals > 100000");
  P->max_intervals = max_ivs;
  par->set |= MORV_ARS_SET_MAX_IVS;
  return MORV_OK;
}

int morv_ars_set_cpoints(MORV_PAR *par, int n_stp, const double *stp) {
  int status = MORV_OK;
  morv_ars_par *P = par_of(par, &status);
  if (!P) return status;
  // Too small a count is not refused: the array is dropped too, so a count of 1 with an array ends
  // as 2 computed points and MORV_OK.
  if (n_stp < 2) {
    _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, "number of starting points < 2. using defaults");
    n_stp = 2;
    stp = nullptr;
  }
  // The limit applies to computed points only; a caller's own array may be longer.
  if (stp == nullptr && n_stp > kMaxEquiangularPoints)
    return refuse("number of starting points > 1000000");
  // The negated comparison also refuses duplicates and NaN, since 1 < NaN is false.
  if (stp)
    for (int i = 1; i < n_stp; ++i)
      if (!(stp[i - 1] < stp[i]))
        return refuse("starting points not strictly monotonically increasing");
  P->n_starting_cpoints = n_stp;
  P->starting_cpoints = stp;
  par->set |= MORV_ARS_SET_N_CPOINTS;
  // The bit follows the latest call, so a null array withdraws one set earlier.
  _morv_rou_set_bit(&par->set, MORV_ARS_SET_CPOINTS, stp != nullptr);
  return MORV_OK;
}

int morv_ars_set_reinit_percentiles(MORV_PAR *par, int n_percentiles, const double *percentiles) {
  int status = MORV_OK;
  morv_ars_par *P = par_of(par, &status);
  if (!P) return status;
  // Count and array go in by address, so the values stored below are those the check leaves
  // behind.
  status = _morv_tdr_check_percentiles(kName, &n_percentiles, &percentiles);
  if (status != MORV_OK) return status;
  P->n_percentiles = n_percentiles;
  P->percentiles = percentiles;
  par->set |= MORV_ARS_SET_N_PERCENTILES;
  _morv_rou_set_bit(&par->set, MORV_ARS_SET_PERCENTILES, percentiles != nullptr);
  return MORV_OK;
}

int morv_ars_set_reinit_ncpoints(MORV_PAR *par, int ncpoints) {
  int status = MORV_OK;
  morv_ars_par *P = par_of(par, &status);
  if (!P) return status;
  if (ncpoints < 10) return refuse("number of construction points < 10");
  if (ncpoints > kMaxEquiangularPoints) return refuse("number of construction points > 1000000");
  P->retry_ncpoints = ncpoints;
  par->set |= MORV_ARS_SET_RETRY_NCPOINTS;
  return MORV_OK;
}

int morv_ars_set_verify(MORV_PAR *par, int verify) {
  return set_variant_bit(par, MORV_ARS_VARFLAG_VERIFY, verify);
}

int morv_ars_set_pedantic(MORV_PAR *par, int pedantic) {
  return set_variant_bit(par, MORV_ARS_VARFLAG_PEDANTIC, pedantic);
}

/* ---- change calls and getters --------------------------------------------------- */

int morv_ars_chg_verify(MORV_GEN *gen, int verify) {
  const int status = _morv_ars_check_gen(gen);
  if (status != MORV_OK) return status;
  // Choosing a sampler again would revive a generator that sampling had switched off.
  if (gen->sample.cont == _morv_sample_cont_error) return MORV_FAILURE; // disabled
  _morv_rou_set_bit(&gen->variant, MORV_ARS_VARFLAG_VERIFY, verify);
  // The bit alone changes nothing, as checking is compiled into a separate sampler that has to be
  // installed.
  _morv_ars_choose_sampler(gen);
  return MORV_OK;
}

int morv_ars_chg_reinit_percentiles(MORV_GEN *gen, int n_percentiles, const double *percentiles) {
  int status = _morv_ars_check_gen(gen);
  if (status != MORV_OK) return status;
  status = _morv_tdr_check_percentiles(gen->genid, &n_percentiles, &percentiles);
  if (status != MORV_OK) return status;
  morv_ars_gen *G = ARS_GEN(gen);
  G->n_percentiles = n_percentiles;
  // Reached only after the check, so a refused call keeps the old percentiles. The present hat is
  // not touched.
  G->percentiles =
      static_cast<double *>(_morv_realloc(G->percentiles, sizeof(double) * n_percentiles));
  _morv_tdr_fill_percentiles(G->percentiles, n_percentiles, percentiles);
  gen->set |= MORV_ARS_SET_N_PERCENTILES;
  _morv_rou_set_bit(&gen->set, MORV_ARS_SET_PERCENTILES, percentiles != nullptr);
  return MORV_OK;
}

int morv_ars_chg_reinit_ncpoints(MORV_GEN *gen, int ncpoints) {
  const int status = _morv_ars_check_gen(gen);
  if (status != MORV_OK) return status;
  if (ncpoints < 10) return _morv_rou_refuse(gen->genid, "number of construction points < 10");
  if (ncpoints > kMaxEquiangularPoints)
    return _morv_rou_refuse(gen->genid, "number of construction points > 1000000");
  ARS_GEN(gen)->retry_ncpoints = ncpoints;
  gen->set |= MORV_ARS_SET_RETRY_NCPOINTS;
  return MORV_OK;
}

double morv_ars_get_loghatarea(const MORV_GEN *gen) {
  if (_morv_ars_check_gen(gen) != MORV_OK) return kInf;
  const morv_ars_gen *G = ARS_GEN(gen);
  // Adding logA_max undoes the scaling without overflow: two intervals of log area 1000 have
  // scaled areas 1 and 1, giving log(2) + 1000, although exp(1000) is not representable.
  return std::log(G->A_total) + G->logA_max;
}

double morv_ars_eval_invcdfhat(const MORV_GEN *gen, double u) {
  if (_morv_ars_check_gen(gen) != MORV_OK) return kInf;
  const morv_ars_gen *G = ARS_GEN(gen);
  // Written negated so that NaN is caught. Other values outside the range are only warned about
  // and end at a domain boundary, so 1.5 gives dom[1].
  if (!(u >= 0. && u <= 1.)) {
    _morv_warning(gen->genid, MORV_ERR_ARG_DOMAIN, "argument u not in [0,1]");
    if (std::isnan(u)) return kInf;
  }
  if (G->intervals == nullptr) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "empty generator object");
    return kInf;
  }
  const double *dom = gen->distr->data.cont.domain;
  // The ends are answered directly because the hat's point is defined for U below A_total, which u
  // = 1 would reach.
  if (u <= 0.) return dom[0];
  if (u >= 1.) return dom[1];
  morv_ars_interval *L;
  const morv_ars_interval *P;
  // With cumulated areas 1.5 and 4, u = 0.25 gives U = 1 in the first interval, 0.5 short of its
  // end; if more than 0.5 of its area lies right of the intersection, the successor's tangent is
  // inverted. L and P are not needed here.
  const double X = _morv_ars_hat_point(gen, u * G->A_total, &L, &P);
  return X < dom[0] ? dom[0] : (X > dom[1] ? dom[1] : X); // round-off at the ends
}

} // extern "C"
