// AROU: the constructor, setters, change calls and getters.
#include <cmath>
#include <limits>

#include "methods/arou_int.h"
#include "methods/rou_int.h"

namespace {

// Collects and checks the settings for the AROU method and answers area queries on a finished
// generator. The constructor fills a parameter object with defaults and hooks in _morv_arou_init,
// which later turns it into a generator. The setters check the object first and the value second,
// and write only when both pass, so a refused call leaves the parameters as they were. The change
// call and the getters take a generator instead and start with _morv_arou_check_gen.
constexpr const char *kName = "AROU";
constexpr double kInf = std::numeric_limits<double>::infinity();

// On a null result the reason is in *status alone, and the setters hand it back unchanged.
morv_arou_par *par_of(MORV_PAR *par, int *status) {
  return _morv_rou_par(par, MORV_METH_AROU, kName, status) ? AROU_PAR(par) : nullptr;
}

int refuse(const char *reason) { return _morv_rou_refuse(kName, reason); }

// a variant bit without a check of its value
int set_variant_bit(MORV_PAR *par, unsigned bit, int on) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  _morv_rou_set_bit(&par->variant, bit, on);
  return MORV_OK;
}

} // namespace

extern "C" {

int _morv_arou_check_gen(const MORV_GEN *gen) {
  return _morv_rou_check_gen(gen, MORV_METH_AROU, kName);
}

MORV_PAR *morv_arou_new(const MORV_DISTR *distr) {
  if (!_morv_rou_check_distr(distr, kName)) return nullptr;
  // Each record stores the tangent at its touching point, which takes the derivative; testing here
  // means nothing has been allocated yet.
  if (distr->data.cont.dpdf == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "derivative of PDF");
    return nullptr;
  }
  MORV_PAR *par = _morv_par_create(sizeof(morv_arou_par));
  morv_arou_par *P = AROU_PAR(par);
  P->guide_factor = 2.;
  P->max_sqhratio = 0.99;
  P->n_starting_cpoints = 30;
  P->starting_cpoints = nullptr;
  P->max_segments = 100;
  P->darsfactor = 0.99;

  par->distr = distr;
  par->method = MORV_METH_AROU;
  par->variant = MORV_AROU_VARFLAG_USECENTER;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  // Both streams start as the same one. Checked sampling reads its first uniform from urng and,
  // once a point falls outside the squeeze, the following ones from urng_aux.
  par->urng_aux = par->urng;
  par->debug = _morv_default_debugflags;
  par->init = _morv_arou_init;
  return par;
}

int morv_arou_set_usedars(MORV_PAR *par, int usedars) {
  const int status = set_variant_bit(par, MORV_AROU_VARFLAG_USEDARS, usedars);
  // Marked even when usedars is 0, so an explicit "off" can be told from the default.
  if (status == MORV_OK) par->set |= MORV_AROU_SET_USE_DARS;
  return status;
}

int morv_arou_set_darsfactor(MORV_PAR *par, double factor) {
  int status = MORV_OK;
  morv_arou_par *P = par_of(par, &status);
  if (!P) return status;
  // The negated comparison also refuses NaN, which a plain factor < 0. would let through.
  if (!(factor >= 0.)) return refuse("DARS factor < 0");
  P->darsfactor = factor;
  par->set |= MORV_AROU_SET_DARS_FACTOR;
  return MORV_OK;
}

int morv_arou_set_cpoints(MORV_PAR *par, int n_stp, const double *stp) {
  int status = MORV_OK;
  morv_arou_par *P = par_of(par, &status);
  if (!P) return status;
  if (n_stp < 0) return refuse("number of starting points < 0");
  // Equal neighbours are refused as well: 1, 1, 2 fails at i = 1. A null array skips the test,
  // since then only the count is given.
  if (stp)
    for (int i = 1; i < n_stp; ++i)
      if (!(stp[i - 1] < stp[i]))
        return refuse("starting points not strictly monotonically increasing");
  P->n_starting_cpoints = n_stp;
  // Only the pointer is kept, so the caller's array has to stay alive and unchanged until the
  // parameters are used.
  P->starting_cpoints = stp;
  par->set |= MORV_AROU_SET_N_STP;
  // A later call with a null array clears the bit again, undoing an earlier explicit list.
  _morv_rou_set_bit(&par->set, MORV_AROU_SET_STP, stp != nullptr);
  return MORV_OK;
}

int morv_arou_set_guidefactor(MORV_PAR *par, double factor) {
  int status = MORV_OK;
  morv_arou_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(factor >= 0.)) return refuse("guide table size < 0");
  P->guide_factor = factor;
  par->set |= MORV_AROU_SET_GUIDEFACTOR;
  return MORV_OK;
}

int morv_arou_set_max_sqhratio(MORV_PAR *par, double max_ratio) {
  int status = MORV_OK;
  morv_arou_par *P = par_of(par, &status);
  if (!P) return status;
  // Both ends are allowed. With 0 sampling never splits a segment, because 0 > A_squeeze is false;
  // with 1 it goes on splitting until max_segments or until the squeeze area reaches the hat area.
  if (!(max_ratio >= 0. && max_ratio <= 1.)) return refuse("ratio A(squeeze)/A(hat) not in [0,1]");
  P->max_sqhratio = max_ratio;
  par->set |= MORV_AROU_SET_MAX_SQHRATIO;
  return MORV_OK;
}

int morv_arou_set_max_segments(MORV_PAR *par, int max_segs) {
  int status = MORV_OK;
  morv_arou_par *P = par_of(par, &status);
  if (!P) return status;
  if (max_segs <= 0) return refuse("maximum number of segments < 1");
  P->max_segments = max_segs;
  par->set |= MORV_AROU_SET_MAX_SEGMENTS;
  return MORV_OK;
}

int morv_arou_set_usecenter(MORV_PAR *par, int usecenter) {
  return set_variant_bit(par, MORV_AROU_VARFLAG_USECENTER, usecenter);
}

int morv_arou_set_verify(MORV_PAR *par, int verify) {
  return set_variant_bit(par, MORV_AROU_VARFLAG_VERIFY, verify);
}

int morv_arou_set_pedantic(MORV_PAR *par, int pedantic) {
  return set_variant_bit(par, MORV_AROU_VARFLAG_PEDANTIC, pedantic);
}

int morv_arou_chg_verify(MORV_GEN *gen, int verify) {
  const int status = _morv_arou_check_gen(gen);
  if (status != MORV_OK) return status;
  // Pedantic mode disables a generator by swapping in the error sampler; choosing a sampler below
  // would bring it back into use.
  if (_morv_rou_disabled(gen)) return MORV_FAILURE; // disabled
  _morv_rou_set_bit(&gen->variant, MORV_AROU_VARFLAG_VERIFY, verify);
  // The bit alone changes nothing: draws go through the installed sampler, which is picked from
  // the variant here.
  _morv_arou_choose_sampler(gen);
  return MORV_OK;
}

double morv_arou_get_sqhratio(const MORV_GEN *gen) {
  if (_morv_arou_check_gen(gen) != MORV_OK) return kInf;
  // Computed from the current areas, the same pair that too_small compares during refinement.
  return AROU_GEN(gen)->A_squeeze / AROU_GEN(gen)->A_total;
}

double morv_arou_get_hatarea(const MORV_GEN *gen) {
  if (_morv_arou_check_gen(gen) != MORV_OK) return kInf;
  return AROU_GEN(gen)->A_total;
}

double morv_arou_get_squeezearea(const MORV_GEN *gen) {
  if (_morv_arou_check_gen(gen) != MORV_OK) return kInf;
  return AROU_GEN(gen)->A_squeeze;
}

} // extern "C"
