// UTDR: universal transformed density rejection with three points (a constant
// around the mode, two tangents of -1/sqrt(f) in the tails): constructor,
// setters, change calls, set-up, sampling, reinitialisation, clone,
// information text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "methods/rou_int.h"
#include "methods/utdr_int.h"
#include "utils/numerics_int.h"

namespace {

constexpr const char *kName = "UTDR";
constexpr double kSqrtEps = 1.4901161193847656e-08;
// a design point where the density is below this has no tail beyond it
constexpr double kNegligible = 1e-50;
constexpr const char *kHatFailed =
    "; Area below hat too large or zero!! possible reasons: PDF, mode or area below PDF wrong;  "
    "density not T-concave\n";

morv_utdr_par *par_of(MORV_PAR *par, int *status) {
  return _morv_rou_par(par, MORV_METH_UTDR, kName, status) ? UTDR_PAR(par) : nullptr;
}

inline double pdf(const MORV_GEN *gen, double x) {
  return gen->distr->data.cont.pdf(x, gen->distr);
}

// the transformation of the hat
inline double T(double y) { return -1. / std::sqrt(y); }

/* ---- sampling ------------------------------------------------------------------ */

void report_violation(MORV_GEN *gen, const char *reason, double x, double fx, double hat,
                      double squeeze) {
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, reason);
  std::fprintf(morv_get_stream(), "x %e PDF(x) %e hat(x) %e squeeze(x) %e\n", x, fx, hat, squeeze);
}

template <bool VERIFY> struct Draw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &urng, A &) {
    const morv_utdr_gen *G = UTDR_GEN(gen);
    const morv_distr_cont &D = gen->distr->data.cont;
    const double m = D.mode, lo = D.domain[0], hi = D.domain[1];
    for (long trial = 0; trial < MORV_ROU_MAX_TRIALS; ++trial) {
      const double u = urng() * G->vol_total;
      double x, hat;
      if (u <= G->vol_l) {
        const double w = (G->vol_l - u) - G->const_l;
        x = G->inv_sq_slope_l / w - G->shift_l;
        hat = (w * G->slope_l) * (w * G->slope_l);
      } else if (u <= G->vol_lc) {
        x = (u - G->vol_l) * G->center_scale + G->center_l;
        hat = G->pdfatmode;
      } else {
        const double w = (u - G->vol_lc) - G->const_r;
        x = -G->shift_r - G->inv_sq_slope_r / w;
        hat = (w * G->slope_r) * (w * G->slope_r);
      }
      const double V = urng();
      // a point rounded beyond the domain, or to infinity where the hat
      // vanishes, is no candidate
      if (!(x >= lo && x <= hi) || !std::isfinite(x)) continue;
      // the squeeze: the chord of the transformed density from the mode to
      // the design point on the side of x (design_l <= m <= design_r)
      const bool in_squeeze = (G->design_l <= x) & (x <= G->design_r);
      const double q = G->t_mode - (m - x) * (x >= m ? G->sq_slope_r : G->sq_slope_l);
      if (VERIFY) {
        const double fx = pdf(gen, x);
        const double squeeze = in_squeeze ? 1. / (q * q) : 0.;
        if (_morv_FP_less(hat, fx)) report_violation(gen, "PDF(x) > hat(x)", x, fx, hat, squeeze);
        if (_morv_FP_less(fx, squeeze))
          report_violation(gen, "PDF(x) < squeeze(x)", x, fx, hat, squeeze);
        if (_morv_rou_accept(V * hat, fx)) return x;
        continue;
      }
      if (in_squeeze & (q * q * V * hat <= 1.)) return x;
      if (_morv_rou_accept(V * hat, pdf(gen, x))) return x;
    }
    return _morv_rou_too_many_trials(gen);
  }
};

void choose_sampler(MORV_GEN *gen) {
  if (gen->variant & UTDR_VARIANT_VERIFY)
    _morv_gen_set_sampler_cont(gen, _morv_rou_sample_one<Draw<true>>, nullptr);
  else
    _morv_rou_set_sampler<Draw<false>>(gen);
}

/* ---- the hat ----------------------------------------------------------------------- */

// The step of the numerical slope at a design point: scale times the
// relative step, else times the square root of the machine epsilon, and never
// more than a hundredth of the distance to the mode.
double slope_step(MORV_GEN *gen, double scale, double d0, int code) {
  const morv_utdr_gen *G = UTDR_GEN(gen);
  double s = scale * G->deltafactor;
  if (s > d0 / 100.) {
    s = scale * kSqrtEps;
    if (s > d0 / 100.) {
      _morv_warning(gen->genid, code,
                    "Delta larger than c/100!!, perhaps you can use a mode closer to 0 to remove "
                    "this problem?");
      s = d0 / 100.;
    }
  }
  return s;
}

// The squeeze slope from the mode to a point x of the domain where the tail
// has no tangent; x becomes the mode when the density there is negligible.
void chord_squeeze(MORV_GEN *gen, double m, double &design, double &sq_slope) {
  const morv_utdr_gen *G = UTDR_GEN(gen);
  const double f = pdf(gen, design);
  if (!(f > kNegligible)) {
    design = m;
    return;
  }
  sq_slope = (G->t_mode - T(f)) / (m - design);
}

// One try of the hat with the design points at c area/f(mode) from the mode.
// False when a tangent has the wrong sign or a piece of the hat is not a
// finite non-negative area.
bool try_hat(MORV_GEN *gen, double c) {
  morv_utdr_gen *G = UTDR_GEN(gen);
  const morv_distr_cont &D = gen->distr->data.cont;
  const double m = D.mode, A = D.area;
  const double cpf = G->cpfactor, delta = G->deltafactor, fm = G->pdfatmode, tm = G->t_mode;
  // every try starts afresh (a tail cut off by the previous one included)
  *G = morv_utdr_gen{};
  G->dom_left = D.domain[0];
  G->dom_right = D.domain[1];
  G->pdfatmode = fm;
  G->t_mode = tm;
  G->cpfactor = cpf;
  G->deltafactor = delta;

  const double d0 = A * c / fm;
  G->design_l = m - d0;
  G->design_r = m + d0;
  double dl = 0., dr = 0., vr = 0.;
  bool ok = true;

  // left tail
  if (G->dom_left <= G->design_l) {
    const double f = pdf(gen, G->design_l);
    if (f < kNegligible) {
      G->dom_left = G->design_l;
      G->center_l = G->dom_left;
      G->slope_l = 0.;
      G->vol_l = 0.;
      G->design_l = m;
    } else {
      const double t = T(f);
      G->sq_slope_l = (tm - t) / (m - G->design_l);
      const double tp = (G->sq_slope_l > 0.) ? t / G->sq_slope_l : t;
      const double s =
          slope_step(gen, std::max(std::fabs(G->design_l), -tp), d0, MORV_ERR_GEN_DATA);
      const double t2 = T(pdf(gen, G->design_l + s));
      G->slope_l = (t2 - t) / s;
      if (!(G->slope_l > 0.))
        ok = false;
      else {
        G->center_l = G->design_l + (tm - t2) / G->slope_l;
        dl = t2 - G->design_l * G->slope_l;
        G->const_l = G->vol_l = -1. / (tm * G->slope_l);
        if (std::isfinite(G->dom_left))
          G->vol_l += 1. / ((G->dom_left * G->slope_l + dl) * G->slope_l);
      }
    }
  } else {
    // the domain starts right of the design point: no left tail
    G->center_l = G->dom_left;
    G->slope_l = 0.;
    G->vol_l = 0.;
    if (G->dom_left < m) {
      G->design_l = m + 0.6 * (G->dom_left - m);
      chord_squeeze(gen, m, G->design_l, G->sq_slope_l);
    }
  }

  // right tail (the mirror image)
  if (ok) {
    if (G->design_r <= G->dom_right) {
      const double f = pdf(gen, G->design_r);
      if (f < kNegligible) {
        G->dom_right = G->design_r;
        G->center_r = G->dom_right;
        G->slope_r = 0.;
        vr = 0.;
        G->design_r = m;
      } else {
        const double t = T(f);
        G->sq_slope_r = (tm - t) / (m - G->design_r);
        const double tpp = (G->sq_slope_r >= 0.) ? -t : t / G->sq_slope_r;
        const double s =
            slope_step(gen, std::max(std::fabs(G->design_r), tpp), d0, MORV_ERR_ROUNDOFF);
        const double t2 = T(pdf(gen, G->design_r - s));
        G->slope_r = (t - t2) / s;
        if (!(G->slope_r < 0.))
          ok = false;
        else {
          G->center_r = G->design_r + (tm - t2) / G->slope_r;
          dr = t2 - G->design_r * G->slope_r;
          vr = G->const_r = 1. / (tm * G->slope_r);
          if (std::isfinite(G->dom_right))
            vr -= 1. / ((G->slope_r * G->dom_right + dr) * G->slope_r);
        }
      }
    } else {
      G->center_r = G->dom_right;
      G->slope_r = 0.;
      vr = 0.;
      if (m < G->dom_right) {
        G->design_r = m + 0.6 * (G->dom_right - m);
        chord_squeeze(gen, m, G->design_r, G->sq_slope_r);
      }
    }
  }

  // totals
  const double vc = (G->center_r - G->center_l) * fm;
  G->vol_lc = G->vol_l + vc;
  G->vol_total = G->vol_lc + vr;
  if (vc > 0.) G->center_scale = (G->center_r - G->center_l) / vc;
  if (G->slope_r != 0.) {
    G->shift_r = dr / G->slope_r;
    G->inv_sq_slope_r = 1. / (G->slope_r * G->slope_r);
  }
  if (G->slope_l != 0.) {
    G->shift_l = dl / G->slope_l;
    G->inv_sq_slope_l = 1. / (G->slope_l * G->slope_l);
  }
  const auto area = [](double v) { return std::isfinite(v) && v >= 0.; };
  return ok && area(G->vol_l) && area(vc) && area(vr) && std::isfinite(G->vol_total);
}

int make_hat(MORV_GEN *gen) {
  morv_utdr_gen *G = UTDR_GEN(gen);
  const int status = _morv_rou_check_mode_area(gen, kName);
  if (status != MORV_OK) return status;
  const morv_distr_cont &D = gen->distr->data.cont;
  if (!(gen->set & UTDR_FLAG_PDFATMODE)) {
    G->pdfatmode = pdf(gen, D.mode);
    if (!(G->pdfatmode > 0.)) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(mode) <= 0.");
      return MORV_ERR_GEN_DATA;
    }
    G->t_mode = T(G->pdfatmode);
  }
  const double A = D.area;
  // the first try with the caller's factor; a second one with the design
  // points further out, which must give a hat of a usable area, else the
  // density, its mode or its area is wrong and there is no generator
  if (try_hat(gen, G->cpfactor) && 0.5 * A <= G->vol_total && G->vol_total <= 4. * A)
    return MORV_OK;
  if (try_hat(gen, 2.) && 0.5 * A <= G->vol_total && G->vol_total <= 8. * A) return MORV_OK;
  _morv_error(gen->genid, MORV_ERR_GEN_DATA, kHatFailed);
  return MORV_ERR_GEN_DATA;
}

/* ---- reinitialisation, clone, destroy, information ------------------------------- */

int utdr_reinit(MORV_GEN *gen) {
  choose_sampler(gen);
  return make_hat(gen);
}

MORV_GEN *utdr_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

void utdr_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_UTDR) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  _morv_gen_free_common(gen);
}

void utdr_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const morv_utdr_gen *G = UTDR_GEN(gen);
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = PDF\n");
  _morv_textbuf_append(info, "   domain    = (%g, %g)\n", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "   mode      = %g   %s\n", D.mode,
                       (distr->set & MORV_DS_MODE_APPROX) ? "[numeric.]" : "");
  _morv_textbuf_append(info, "   area(PDF) = %g\n", D.area);
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(
      info, "method: UTDR (Universal Transformed Density Rejection -- 3 point method)\n");
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   rejection constant = %.2f  [approx]\n",
                       morv_test_count_urn(gen, 10000, 0, nullptr) / 20000.);
  _morv_textbuf_append(info, "\n");
  if (!help) return;
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, "   deltafactor = %g  %s\n", G->deltafactor,
                       (gen->set & UTDR_FLAG_DELTAFACTOR) ? "" : "[default]");
  if (gen->set & UTDR_FLAG_PDFATMODE)
    _morv_textbuf_append(info, "   pdfatmode = %g\n", G->pdfatmode);
  if (gen->set & UTDR_FLAG_CPFACTOR) _morv_textbuf_append(info, "   cpfactor = %g\n", G->cpfactor);
  if (gen->variant & UTDR_VARIANT_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
  _morv_textbuf_append(info, "\n");
}

} // namespace

extern "C" {

MORV_PAR *morv_utdr_new(const MORV_DISTR *distr) {
  if (!_morv_rou_check_distr(distr, kName)) return nullptr;
  MORV_PAR *par = _morv_par_create(sizeof(morv_utdr_par));
  morv_utdr_par *P = UTDR_PAR(par);
  P->pdfatmode = -1.;
  P->t_mode = -1.;
  P->cpfactor = 0.664;
  P->deltafactor = 0.00001;
  par->distr = distr;
  par->method = MORV_METH_UTDR;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = _morv_utdr_init;
  return par;
}

int morv_utdr_set_pdfatmode(MORV_PAR *par, double fmode) {
  int status = MORV_OK;
  morv_utdr_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(fmode > 0.)) return _morv_rou_refuse(kName, "PDF(mode)");
  P->pdfatmode = fmode;
  P->t_mode = T(fmode);
  par->set |= UTDR_FLAG_PDFATMODE;
  return MORV_OK;
}

int morv_utdr_chg_pdfatmode(MORV_GEN *gen, double fmode) {
  const int status = _morv_rou_check_gen(gen, MORV_METH_UTDR, kName);
  if (status != MORV_OK) return status;
  if (!(fmode > 0.)) return _morv_rou_refuse(gen->genid, "PDF(mode)");
  UTDR_GEN(gen)->pdfatmode = fmode;
  UTDR_GEN(gen)->t_mode = T(fmode);
  gen->set |= UTDR_FLAG_PDFATMODE;
  return MORV_OK;
}

int morv_utdr_set_cpfactor(MORV_PAR *par, double factor) {
  int status = MORV_OK;
  morv_utdr_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(factor > 0.)) return _morv_rou_refuse(kName, "cp-factor <= 0");
  status = MORV_OK;
  // stored all the same: the second try uses 2 anyway
  if (factor > 2.1) status = _morv_rou_refuse(kName, "cp-factor > 2 not recommended. skip");
  P->cpfactor = factor;
  par->set |= UTDR_FLAG_CPFACTOR;
  return status;
}

int morv_utdr_set_deltafactor(MORV_PAR *par, double delta) {
  int status = MORV_OK;
  morv_utdr_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(delta > 0.)) return _morv_rou_refuse(kName, "delta <= 0");
  if (delta > 0.1) return _morv_rou_refuse(kName, "delta must be small");
  P->deltafactor = delta;
  par->set |= UTDR_FLAG_DELTAFACTOR;
  return MORV_OK;
}

int morv_utdr_set_verify(MORV_PAR *par, int verify) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  _morv_rou_set_bit(&par->variant, UTDR_VARIANT_VERIFY, verify);
  return MORV_OK;
}

int morv_utdr_chg_verify(MORV_GEN *gen, int verify) {
  const int status = _morv_rou_check_gen(gen, MORV_METH_UTDR, kName);
  if (status != MORV_OK) return status;
  if (_morv_rou_disabled(gen)) return MORV_FAILURE;
  _morv_rou_set_bit(&gen->variant, UTDR_VARIANT_VERIFY, verify);
  choose_sampler(gen);
  return MORV_OK;
}

MORV_GEN *_morv_utdr_init(MORV_PAR *par) {
  if (par->method != MORV_METH_UTDR) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_utdr_gen));
  _morv_gen_set_genid(gen, kName);
  const morv_utdr_par *P = UTDR_PAR(par);
  morv_utdr_gen *G = UTDR_GEN(gen);
  G->dom_left = par->distr->data.cont.domain[0];
  G->dom_right = par->distr->data.cont.domain[1];
  G->pdfatmode = P->pdfatmode;
  G->t_mode = P->t_mode;
  G->cpfactor = P->cpfactor;
  G->deltafactor = P->deltafactor;
  choose_sampler(gen);
  gen->destroy = utdr_free;
  gen->clone = utdr_clone;
  gen->reinit = utdr_reinit;
  gen->info = utdr_info;
  _morv_par_free(par);
  if (make_hat(gen) != MORV_OK) {
    utdr_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}

} // extern "C"
