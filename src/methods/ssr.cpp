// SSR: simple universal rejection from a hat of three pieces (a constant
// around the mode, tails proportional to 1/x^2): constructor, setters, change
// calls, set-up, sampling, reinitialisation, clone, information text.
#include <cmath>
#include <limits>

#include "methods/rou_int.h"
#include "methods/ssr_int.h"

namespace {

// Draws from a density with known mode and area by inverting the area below a fixed hat, so no
// tables are needed. A parameter object is created, refined by the setters and turned into a
// generator by _morv_ssr_init, which frees it and has make_hat compute the hat. The sampler then
// works from the numbers make_hat left in the generator's record, plus the density, mode and
// domain. The change calls for the density and the CDF at the mode only store values, so reinit
// has to follow before the next draw.
constexpr const char *kName = "SSR";
constexpr double kInf = std::numeric_limits<double>::infinity();
// Relative slack of 2.22e-14 for the verify checks: h and the density are both rounded, so a
// density that just touches the hat must not be reported.
constexpr double kTolUp = 1.0000000000000222, kTolDown = 0.9999999999999778;

morv_ssr_par *par_of(MORV_PAR *par, int *status) {
  return _morv_rou_par(par, MORV_METH_SSR, kName, status) ? SSR_PAR(par) : nullptr;
}

int set_variant_bit(MORV_PAR *par, unsigned bit, int on) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  _morv_rou_set_bit(&par->variant, bit, on);
  return MORV_OK;
}

inline double pdf(const MORV_GEN *gen, double x) {
  return gen->distr->data.cont.pdf(x, gen->distr);
}

/* ---- sampling ------------------------------------------------------------------ */

template <bool VERIFY> struct Draw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &urng, A &) {
    // locals: the calls of the loop cannot change them, so they stay in registers
    const morv_ssr_gen G_ = *SSR_GEN(gen);
    const morv_ssr_gen *G = &G_;
    const double m = gen->distr->data.cont.mode;
    const double lo = gen->distr->data.cont.domain[0], hi = gen->distr->data.cont.domain[1];
    const bool squeeze = gen->variant & MORV_SSR_VARFLAG_SQUEEZE;
    for (long trial = 0; trial < MORV_ROU_MAX_TRIALS; ++trial) {
      // Turns the uniform number into an area coordinate over the domain. With area 1, fm 1, no
      // F(mode) and an unbounded domain, U runs from 0 to 4 and the pieces meet at 1 and 3.
      const double U = urng() * G->A_in + G->A_left;
      if (U == 0.) continue; // never divided by
      double x, h;
      if (U < G->al) {
        // Inverts the left tail, where the hat is vl^2/x^2 and its area up to x is -vl^2/x, with x
        // counted from the mode. With vl = -1, U = 0.5 gives x = -2 and h = 0.25.
        x = -G->vl * G->vl / U;
        const double y = U / G->vl;
        h = y * y;
      } else if (U <= G->ar) {
        x = (U - G->al) / G->fm + G->xl;
        h = G->fm;
      } else {
        // The denominator equals A - U, the hat area still to the right. With vr = um = 1, ar = 3
        // and A = 4, U = 3.5 gives x = 1 / 0.5 = 2 and h = 0.25.
        x = G->vr * G->vr / (G->vr * G->um - (U - G->ar));
        const double y = (G->A - U) / G->vr;
        h = y * y;
      }
      const double X = m + x;
      // a point at infinity (U rounded to the end of the hat) or beyond the
      // domain is no candidate
      if (!(X >= lo && X <= hi) || !std::isfinite(X)) continue;
      const double W = urng() * h;
      // The squeeze is the constant fm / 4 from xl / 2 to xr / 2. Below it a point is accepted
      // without a density call, which is its whole gain.
      const bool in_squeeze = squeeze && G->xl <= 2. * x && 2. * x <= G->xr;
      double fx = 0.;
      if (VERIFY) {
        fx = pdf(gen, X);
        if (h * kTolUp < fx) _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF(x) > hat(x)");
        if (in_squeeze && fx < G->fm * kTolDown / 4.)
          _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF(x) < squeeze(x)");
      }
      if (in_squeeze && W <= G->fm / 4.) return X;
      if (_morv_rou_accept(W, VERIFY ? fx : pdf(gen, X))) return X;
    }
    return _morv_rou_too_many_trials(gen);
  }
};

void choose_sampler(MORV_GEN *gen) {
  if (gen->variant & MORV_SSR_VARFLAG_VERIFY)
    _morv_gen_set_sampler_cont(gen, _morv_rou_sample_one<Draw<true>>, nullptr);
  else
    _morv_rou_set_sampler<Draw<false>>(gen);
}

/* ---- the hat ----------------------------------------------------------------------- */

int make_hat(MORV_GEN *gen) {
  morv_ssr_gen *G = SSR_GEN(gen);
  const int status = _morv_rou_check_mode_area(gen, kName);
  if (status != MORV_OK) return status;
  const morv_distr_cont &D = gen->distr->data.cont;

  // A density value given by the user is kept; otherwise it is evaluated at each run, so reinit
  // follows a changed mode or density.
  if (!(gen->set & MORV_SSR_SET_PDFMODE)) {
    G->fm = pdf(gen, D.mode);
    if (G->fm <= 0.) {
      _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "PDF(mode) <= 0.");
      return MORV_ERR_GEN_DATA;
    }
    // Also catches NaN, which slips through the test for <= 0 above.
    if (!std::isfinite(G->fm)) {
      _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, "PDF(mode) overflow");
      return MORV_ERR_PAR_SET_FAILED;
    }
    G->um = std::sqrt(G->fm);
  }
  const double area = D.area, m = D.mode, a = D.domain[0], b = D.domain[1];
  const double vm = area / G->um;
  double right;
  if (gen->set & MORV_SSR_SET_CDFMODE) {
    // The tails get hat areas F * area and (1 - F) * area, the centre gets area. For area 1, fm
    // 0.25 and F 0.5: um = 0.5, vm = 2, vl = -1, vr = 1, xl = -2, xr = 2, al = 0.5, ar = 1.5.
    G->vl = -G->Fmode * vm;
    G->vr = vm + G->vl;
    G->xl = G->vl / G->um;
    G->xr = G->vr / G->um;
    G->A = 2. * area;
    G->al = (m > a) ? area * G->Fmode : 0.;
    G->ar = (m < b) ? G->al + area : G->A;
    // No comparison with xl is needed here: left of the mode the density is at most fm, so F *
    // area <= fm * (m - a), and the domain's end cannot fall inside the centre piece.
    G->A_left = (a > -kInf && a < m) ? G->vl * G->vl / (m - a) : 0.;
    right = (m < b && b < kInf) ? G->A - G->vr * G->vr / (b - m) : G->A;
  } else {
    // Without F(mode) all the mass may lie on one side, so each side gets the bound for the whole
    // area, which doubles the hat.
    G->vl = -vm;
    G->vr = vm;
    G->xl = G->vl / G->um;
    G->xr = G->vr / G->um;
    G->A = 4. * area;
    G->al = area;
    G->ar = 3. * area;
    if (a <= -kInf)
      G->A_left = 0.;
    else {
      const double d = a - m;
      // The domain's end may cut the tail or the centre piece. With area 1 and fm 1, a = m gives d
      // = 0, xl = -1 and A_left = (0 + 1) * 1 + 1 = 2, half of the hat.
      G->A_left = (d < G->xl) ? G->vl * G->vl / (-d) : (d - G->xl) * G->fm + G->al;
    }
    if (b >= kInf)
      right = G->A;
    else {
      const double d = b - m;
      right = (d > G->xr) ? G->A - G->vr * G->vr / d : G->ar - (G->xr - d) * G->fm;
    }
  }
  G->A_in = right - G->A_left;
  return MORV_OK;
}

/* ---- reinitialisation, clone, destroy, information ------------------------------- */

int ssr_reinit(MORV_GEN *gen) {
  choose_sampler(gen);
  return make_hat(gen);
}

MORV_GEN *ssr_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

void ssr_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_SSR) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  _morv_gen_free_common(gen);
}

void ssr_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const morv_ssr_gen *G = SSR_GEN(gen);
  const morv_distr_cont &D = gen->distr->data.cont;
  const bool cdf = gen->set & MORV_SSR_SET_CDFMODE;
  const bool squeeze = gen->variant & MORV_SSR_VARFLAG_SQUEEZE;
  _morv_rou_info_distr(gen, help, cdf, G->Fmode);

  _morv_textbuf_append(info, "method: SSR (Simple Ratio-Of-Uniforms)\n");
  if (cdf) _morv_textbuf_append(info, "   use CDF at mode\n");
  if (squeeze) _morv_textbuf_append(info, "   use squeeze\n");
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "performance characteristics:\n");
  // Hat area over density area before the domain cuts the hat. With a finite end an estimate is
  // added, at two uniform numbers per trial: 45000 numbers for 10000 variates print as 2.25.
  const double c = cdf ? 2. : 4.;
  if (std::isfinite(D.domain[0]) || std::isfinite(D.domain[1]))
    _morv_textbuf_append(info, "   rejection constant <= %g  [approx. = %.2f]\n", c,
                         morv_test_count_urn(gen, 10000, 0, nullptr) / 20000.);
  else
    _morv_textbuf_append(info, "   rejection constant = %g\n", c);
  _morv_textbuf_append(info, "\n");

  if (!help) return;
  _morv_textbuf_append(info, "parameters:\n");
  if (cdf)
    _morv_textbuf_append(info, "   cdfatmode = %g\n", G->Fmode);
  else
    _morv_textbuf_append(info, "   cdfatmode = [not set]\n");
  if (squeeze) _morv_textbuf_append(info, "   usesqueeze\n");
  if (gen->variant & MORV_SSR_VARFLAG_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
  _morv_textbuf_append(info, "\n");
  _morv_rou_info_cdfatmode_hint(gen, cdf);
}

} // namespace

extern "C" {

MORV_PAR *morv_ssr_new(const MORV_DISTR *distr) {
  if (!_morv_rou_check_distr(distr, kName)) return nullptr;
  MORV_PAR *par = _morv_par_create(sizeof(morv_ssr_par));
  morv_ssr_par *P = SSR_PAR(par);
  P->Fmode = -1.;
  P->fm = -1.;
  P->um = -1.;
  par->distr = distr;
  par->method = MORV_METH_SSR;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = _morv_ssr_init;
  return par;
}

int morv_ssr_set_cdfatmode(MORV_PAR *par, double Fmode) {
  int status = MORV_OK;
  morv_ssr_par *P = par_of(par, &status);
  if (!P) return status;
  // Written as a negation so that NaN is refused too.
  if (!(Fmode >= 0. && Fmode <= 1.)) return _morv_rou_refuse(kName, "CDF(mode)");
  P->Fmode = Fmode;
  par->set |= MORV_SSR_SET_CDFMODE;
  return MORV_OK;
}

int morv_ssr_set_pdfatmode(MORV_PAR *par, double fmode) {
  int status = MORV_OK;
  morv_ssr_par *P = par_of(par, &status);
  if (!P) return status;
  status = _morv_rou_check_pdfatmode(kName, kName, fmode);
  if (status != MORV_OK) return status;
  P->fm = fmode;
  P->um = std::sqrt(fmode);
  par->set |= MORV_SSR_SET_PDFMODE;
  return MORV_OK;
}

int morv_ssr_set_verify(MORV_PAR *par, int verify) {
  return set_variant_bit(par, MORV_SSR_VARFLAG_VERIFY, verify);
}

int morv_ssr_set_usesqueeze(MORV_PAR *par, int usesqueeze) {
  return set_variant_bit(par, MORV_SSR_VARFLAG_SQUEEZE, usesqueeze);
}

int morv_ssr_chg_cdfatmode(MORV_GEN *gen, double Fmode) {
  const int status = _morv_rou_check_gen(gen, MORV_METH_SSR, kName);
  if (status != MORV_OK) return status;
  if (!(Fmode >= 0. && Fmode <= 1.)) return _morv_rou_refuse(gen->genid, "CDF(mode)");
  SSR_GEN(gen)->Fmode = Fmode;
  gen->set |= MORV_SSR_SET_CDFMODE;
  return MORV_OK;
}

int morv_ssr_chg_pdfatmode(MORV_GEN *gen, double fmode) {
  int status = _morv_rou_check_gen(gen, MORV_METH_SSR, kName);
  if (status != MORV_OK) return status;
  status = _morv_rou_check_pdfatmode(gen->genid, kName, fmode);
  if (status != MORV_OK) return status;
  // The sampler reads fm and um directly, while vl, vr and the areas still belong to the old value
  // until reinit runs make_hat.
  SSR_GEN(gen)->fm = fmode;
  SSR_GEN(gen)->um = std::sqrt(fmode);
  gen->set |= MORV_SSR_SET_PDFMODE;
  return MORV_OK;
}

int morv_ssr_chg_verify(MORV_GEN *gen, int verify) {
  const int status = _morv_rou_check_gen(gen, MORV_METH_SSR, kName);
  if (status != MORV_OK) return status;
  if (_morv_rou_disabled(gen)) return MORV_FAILURE;
  _morv_rou_set_bit(&gen->variant, MORV_SSR_VARFLAG_VERIFY, verify);
  choose_sampler(gen);
  return MORV_OK;
}

MORV_GEN *_morv_ssr_init(MORV_PAR *par) {
  if (par->method != MORV_METH_SSR) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  // The squeeze holds only with vl and vr taken from F(mode). The symmetric bounds used otherwise
  // would put it on both sides of the mode, even where the density is zero.
  if (!(par->set & MORV_SSR_SET_CDFMODE)) par->variant &= ~MORV_SSR_VARFLAG_SQUEEZE;
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_ssr_gen));
  _morv_gen_set_genid(gen, kName);
  const morv_ssr_par *P = SSR_PAR(par);
  morv_ssr_gen *G = SSR_GEN(gen);
  G->Fmode = P->Fmode;
  G->fm = P->fm;
  G->um = P->um;
  choose_sampler(gen);
  gen->destroy = ssr_free;
  gen->clone = ssr_clone;
  gen->reinit = ssr_reinit;
  gen->info = ssr_info;
  // The parameter object is used up whether or not the hat can be made; P must not be read from
  // here on.
  _morv_par_free(par);
  if (make_hat(gen) != MORV_OK) {
    ssr_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}

} // extern "C"
