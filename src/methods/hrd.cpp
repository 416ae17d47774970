// HRD: a distribution on [0, infinity) given by a decreasing hazard rate, by
// thinning with a rate that is lowered to the hazard rate at each rejected
// point: constructor, setter, change call, set-up, sampling,
// reinitialisation, clone, information text.
#include <cmath>
#include <limits>

#include "methods/hr_int.h"

namespace {

constexpr const char *kName = "HRD";
constexpr double kInf = std::numeric_limits<double>::infinity();

/* ---- sampling ------------------------------------------------------------------ */

// A decreasing hazard rate bounds itself to the right of every point, so the
// rate of the process drops to HR(X) after a rejection at X. A hazard rate
// that reaches 0 (or is not a number) leaves no mass to the right: the draw
// fails with a report. A point of hazard rate 0 is never accepted.
template <bool VERIFY> struct Draw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &urng, A &) {
    double r = HRD_GEN(gen)->hr_bound, mean = 1. / r;
    const morv_hr_fn HR(gen);
    double X = HRD_GEN(gen)->left_border;
    for (long it = 0; it < MORV_HR_MAX_ITERATIONS; ++it) {
      double E;
      if (!_morv_hr_spacing(urng(), mean, &E)) continue;
      X += E;
      if (__builtin_expect(!(X < kInf), 0)) return _morv_hr_at_infinity(gen);
      const double h = HR(X);
      if (VERIFY && h > MORV_HR_TOL_UP * r)
        _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "HR not decreasing");
      const double V = urng();
      if ((h >= r * V) & (h > 0.)) return X;
      if (!(h > 0.)) {
        _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "HR not valid");
        return kInf;
      }
      r = h;
      mean = 1. / h;
    }
    return _morv_hr_too_many(gen);
  }
};

void choose_sampler(MORV_GEN *gen) { _morv_hr_choose_sampler<Draw>(gen); }

/* ---- set-up check, reinitialisation, clone, destroy, information -------------- */

int check(MORV_GEN *gen) {
  morv_hrd_gen *G = HRD_GEN(gen);
  G->left_border = _morv_hr_domain_step(gen);
  G->hr_bound = _morv_hr_eval(gen, G->left_border);
  return _morv_hr_check_rate(gen, G->hr_bound, "no valid upper bound for HR at left boundary");
}

int hrd_reinit(MORV_GEN *gen) {
  choose_sampler(gen);
  return check(gen);
}

MORV_GEN *hrd_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

void hrd_free(MORV_GEN *gen) { _morv_hr_free(gen, MORV_METH_HRD); }

void hrd_info(MORV_GEN *gen, int help) {
  _morv_hr_info_head(gen, "HRD (Hazard Rate Decreasing)");
  if (help) _morv_hr_info_params(gen, nullptr, nullptr);
}

void copy_par(MORV_GEN *gen, MORV_PAR *) {
  HRD_GEN(gen)->hr_bound = kInf;
  HRD_GEN(gen)->left_border = 0.;
}

} // namespace

extern "C" {

MORV_PAR *morv_hrd_new(const MORV_DISTR *distr) {
  return _morv_hr_new(distr, kName, MORV_METH_HRD, 0, _morv_hrd_init);
}

int morv_hrd_set_verify(MORV_PAR *par, int verify) {
  return _morv_hr_set_verify(par, MORV_METH_HRD, kName, verify);
}

int morv_hrd_chg_verify(MORV_GEN *gen, int verify) {
  return _morv_hr_chg_verify(gen, MORV_METH_HRD, kName, verify, choose_sampler);
}

MORV_GEN *_morv_hrd_init(MORV_PAR *par) {
  static const morv_hr_routines routines = {
      MORV_METH_HRD, kName,     sizeof(morv_hrd_gen), copy_par, choose_sampler, check,
      hrd_free,      hrd_clone, hrd_reinit,           hrd_info};
  return _morv_hr_init(par, routines);
}

} // extern "C"
