// HRB: a distribution on [0, infinity) given by a bounded hazard rate, by
// thinning a Poisson process with the bound as its constant rate:
// constructor, setters, change call, set-up, sampling, reinitialisation,
// clone, information text.
#include <cmath>
#include <cstdio>
#include <limits>

#include "methods/hr_int.h"

namespace {

// Set-up copies the bound out of the parameter object, installs the sampler and then runs the
// check, which fixes the left border and, if no bound was set, takes the hazard rate there as the
// rate. Each draw reads these two values and walks right from the border until a point is
// accepted. The verify bit selects between two instantiations of the same loop, so changing it
// means installing the sampler again.
constexpr const char *kName = "HRB";
constexpr double kInf = std::numeric_limits<double>::infinity();

/* ---- sampling ------------------------------------------------------------------ */

// From the left border, points of the process with rate r; each is accepted
// with probability HR(X)/r. A point of hazard rate 0 (density 0) is never
// accepted.
template <bool VERIFY> struct Draw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &urng, A &) {
    const double r = HRB_GEN(gen)->upper_bound, mean = 1. / r;
    const morv_hr_fn HR(gen);
    double X = HRB_GEN(gen)->left_border;
    for (long it = 0; it < MORV_HR_MAX_ITERATIONS; ++it) {
      double E;
      // A skipped uniform still uses up an iteration, so a source that keeps returning 1 cannot
      // loop for ever.
      if (!_morv_hr_spacing(urng(), mean, &E)) continue;
      // X carries on from a rejected point; going back to the border would change the
      // distribution. With r = 2 and u = 0.5 the step is 0.693 * 0.5, about 0.347.
      X += E;
      if (__builtin_expect(!(X < kInf), 0)) return _morv_hr_at_infinity(gen);
      const double h = HR(X);
      if (VERIFY && h > MORV_HR_TOL_UP * r)
        _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "upper bound not valid");
      const double V = urng();
      // With r = 2 and V = 0.3 a point needs a hazard rate of at least 0.6. The second test
      // matters when V is 0, where a rate of 0 would pass the first; NaN fails both.
      if ((h >= r * V) & (h > 0.)) return X;
    }
    return _morv_hr_too_many(gen);
  }
};

void choose_sampler(MORV_GEN *gen) { _morv_hr_choose_sampler<Draw>(gen); }

/* ---- set-up check, reinitialisation, clone, destroy, information -------------- */

int check(MORV_GEN *gen) {
  morv_hrb_gen *G = HRB_GEN(gen);
  G->left_border = _morv_hr_domain_step(gen);
  // The domain step has to come first, as it may raise a negative border to 0. This default bounds
  // the hazard rate only if the rate is nowhere larger than at the border.
  if (!(gen->set & MORV_HRB_SET_UPPERBOUND)) G->upper_bound = _morv_hr_eval(gen, G->left_border);
  return _morv_hr_check_rate(gen, G->upper_bound, "no valid upper bound for HR at left boundary");
}

int hrb_reinit(MORV_GEN *gen) {
  choose_sampler(gen);
  return check(gen);
}

MORV_GEN *hrb_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

void hrb_free(MORV_GEN *gen) { _morv_hr_free(gen, MORV_METH_HRB); }

void hrb_info(MORV_GEN *gen, int help) {
  _morv_hr_info_head(gen, "HRB (Hazard Rate Bounded)");
  if (!help) return;
  const bool set = gen->set & MORV_HRB_SET_UPPERBOUND;
  char line[64];
  snprintf(line, sizeof line, "  upperbound = %g  %s\n", HRB_GEN(gen)->upper_bound,
           set ? "" : "[default]");
  _morv_hr_info_params(gen, line,
                       set ? nullptr : "You should set \"upperbound\" for the given hazard rate.");
}

void copy_par(MORV_GEN *gen, MORV_PAR *par) {
  HRB_GEN(gen)->upper_bound = HRB_PAR(par)->upper_bound;
  HRB_GEN(gen)->left_border = 0.;
}

} // namespace

extern "C" {

MORV_PAR *morv_hrb_new(const MORV_DISTR *distr) {
  MORV_PAR *par = _morv_hr_new(distr, kName, MORV_METH_HRB, sizeof(morv_hrb_par), _morv_hrb_init);
  // Infinity is replaced in the check unless the setter has raised its flag.
  if (par) HRB_PAR(par)->upper_bound = kInf;
  return par;
}

int morv_hrb_set_upperbound(MORV_PAR *par, double upperbound) {
  const int status = _morv_par_check(par, MORV_METH_HRB, kName);
  if (status != MORV_OK) return status;
  if (!_morv_hr_valid_rate(upperbound)) return _morv_rou_refuse(kName, "bound for hazard rate");
  HRB_PAR(par)->upper_bound = upperbound;
  par->set |= MORV_HRB_SET_UPPERBOUND;
  return MORV_OK;
}

int morv_hrb_set_verify(MORV_PAR *par, int verify) {
  return _morv_hr_set_verify(par, MORV_METH_HRB, kName, verify);
}

int morv_hrb_chg_verify(MORV_GEN *gen, int verify) {
  return _morv_hr_chg_verify(gen, MORV_METH_HRB, kName, verify, choose_sampler);
}

MORV_GEN *_morv_hrb_init(MORV_PAR *par) {
  static const morv_hr_routines routines = {
      MORV_METH_HRB, kName,     sizeof(morv_hrb_gen), copy_par, choose_sampler, check,
      hrb_free,      hrb_clone, hrb_reinit,           hrb_info};
  return _morv_hr_init(par, routines);
}

} // extern "C"
