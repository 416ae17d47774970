// HRI: a distribution on [0, infinity) given by an increasing hazard rate,
// by thinning with the rate HR(p0) below a design point p0, composed with a
// second process above it: constructor, setters, change call, set-up,
// sampling, reinitialisation, clone, information text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "methods/hr_int.h"

namespace {

constexpr const char *kName = "HRI";
constexpr double kInf = std::numeric_limits<double>::infinity();

/* ---- sampling ------------------------------------------------------------------ */

// Phase 1 thins the process of rate r0 = HR(p0): below p0 that bounds the
// hazard rate, above p0 every point is accepted. Its result X1 is exact when
// it is at most p0; above p0 it misses the rate HR - r0, which phase 2 adds:
// a process from p0 with the rate HR - r0 on [p0, X1], thinned with the bound
// r1 = HR(X1) - r0. The first of the two points is the variate. A phase-2
// point at or past X1 cannot change the result, so phase 2 ends there (for an
// increasing hazard rate it would accept that point anyway).
template <bool VERIFY> struct Draw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &urng, A &) {
    const morv_hri_gen *G = HRI_GEN(gen);
    const double p0 = G->p0, r0 = G->hr_p0, mean0 = 1. / r0;
    const morv_hr_fn HR(gen);
    auto not_increasing = [gen] {
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "HR not increasing");
    };
    long it = 0;
    double X = G->left_border, h;
    for (;; ++it) {
      if (it >= MORV_HR_MAX_ITERATIONS) return _morv_hr_too_many(gen);
      double E;
      if (!_morv_hr_spacing(urng(), mean0, &E)) continue;
      X += E;
      if (__builtin_expect(!(X < kInf), 0)) return _morv_hr_at_infinity(gen);
      h = HR(X);
      if (VERIFY &&
          ((X <= p0 && h > MORV_HR_TOL_UP * r0) || (X >= p0 && h < MORV_HR_TOL_DOWN * r0)))
        not_increasing();
      const double V = urng();
      if ((h >= r0 * V) & (h > 0.)) break;
    }
    const double X1 = X;
    if (X1 <= p0) return X1;
    const double r1 = h - r0;
    if (!(r1 > 0.)) return X1;
    if (!(r1 < kInf)) {
      // the bound of phase 2 is lost
      _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "HR not valid");
      return kInf;
    }
    const double h1 = r0 + r1, mean1 = 1. / r1;
    double Y = p0;
    for (;; ++it) {
      if (it >= MORV_HR_MAX_ITERATIONS) return _morv_hr_too_many(gen);
      double E;
      if (!_morv_hr_spacing(urng(), mean1, &E)) continue;
      Y += E;
      const double t = r0 + r1 * urng();
      if (VERIFY) {
        const double hY = HR(Y);
        if ((Y <= X1 && hY > MORV_HR_TOL_UP * h1) || (Y >= X1 && hY < MORV_HR_TOL_DOWN * h1))
          not_increasing();
        if (r0 >= t || Y >= X1 || hY >= t) break;
      } else if (((r0 >= t) | (Y >= X1)) || HR(Y) >= t) {
        break;
      }
    }
    return std::min(X1, Y);
  }
};

void choose_sampler(MORV_GEN *gen) { _morv_hr_choose_sampler<Draw>(gen); }

/* ---- set-up check, reinitialisation, clone, destroy, information -------------- */

int check(MORV_GEN *gen) {
  morv_hri_gen *G = HRI_GEN(gen);
  G->left_border = _morv_hr_domain_step(gen);
  if (!(gen->set & MORV_HRI_SET_P0))
    G->p0 = G->left_border + 1.;
  else if (!(G->left_border < G->p0)) {
    _morv_warning(gen->genid, MORV_ERR_PAR_SET_FAILED, "p0 <= left boundary");
    G->p0 = G->left_border + 1.;
  }
  G->hr_p0 = _morv_hr_eval(gen, G->p0);
  return _morv_hr_check_rate(gen, G->hr_p0, "design point p0 not valid");
}

int hri_reinit(MORV_GEN *gen) {
  choose_sampler(gen);
  return check(gen);
}

MORV_GEN *hri_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

void hri_free(MORV_GEN *gen) { _morv_hr_free(gen, MORV_METH_HRI); }

void hri_info(MORV_GEN *gen, int help) {
  _morv_hr_info_head(gen, "HRI (Hazard Rate Increasing)");
  if (!help) return;
  const bool set = gen->set & MORV_HRI_SET_P0;
  char line[64];
  snprintf(line, sizeof line, "   p0 = %g  %s\n", HRI_GEN(gen)->p0, set ? "" : "[default]");
  _morv_hr_info_params(
      gen, line, set ? nullptr : "You can set the design point \"p0\" to increase performance.");
}

void copy_par(MORV_GEN *gen, MORV_PAR *par) {
  HRI_GEN(gen)->p0 = HRI_PAR(par)->p0;
  HRI_GEN(gen)->left_border = 0.;
  HRI_GEN(gen)->hr_p0 = kInf;
}

} // namespace

extern "C" {

MORV_PAR *morv_hri_new(const MORV_DISTR *distr) {
  MORV_PAR *par = _morv_hr_new(distr, kName, MORV_METH_HRI, sizeof(morv_hri_par), _morv_hri_init);
  if (par) HRI_PAR(par)->p0 = 1.;
  return par;
}

int morv_hri_set_p0(MORV_PAR *par, double p0) {
  const int status = _morv_par_check(par, MORV_METH_HRI, kName);
  if (status != MORV_OK) return status;
  // NaN is refused with the values at or below the left end
  if (!(p0 > par->distr->data.cont.domain[0]))
    return _morv_rou_refuse(kName, "p0 <= left boundary");
  HRI_PAR(par)->p0 = p0;
  par->set |= MORV_HRI_SET_P0;
  return MORV_OK;
}

int morv_hri_set_verify(MORV_PAR *par, int verify) {
  return _morv_hr_set_verify(par, MORV_METH_HRI, kName, verify);
}

int morv_hri_chg_verify(MORV_GEN *gen, int verify) {
  return _morv_hr_chg_verify(gen, MORV_METH_HRI, kName, verify, choose_sampler);
}

MORV_GEN *_morv_hri_init(MORV_PAR *par) {
  static const morv_hr_routines routines = {
      MORV_METH_HRI, kName,     sizeof(morv_hri_gen), copy_par, choose_sampler, check,
      hri_free,      hri_clone, hri_reinit,           hri_info};
  return _morv_hr_init(par, routines);
}

} // extern "C"
