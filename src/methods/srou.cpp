// SROU: simple ratio-of-uniforms with a fixed enclosing region (a rectangle
// for r = 1, a region bounded by a curve for r > 1): constructor, setters,
// change calls, set-up, sampling, reinitialisation, clone, information text.
#include <algorithm>
#include <cmath>
#include <limits>

#include "methods/rou_int.h"
#include "methods/srou_int.h"
#include "utils/numerics_int.h"

namespace {

// Draws variates by rejection from a region fitted to the mode, the area below the density and,
// when known, the CDF at the mode. For r = 1 the region is a rectangle, used either plainly with
// an optional squeeze or together with the mirror image of the density; for r > 1 a curve bounds
// it. Settings pass from a parameter object into a generator, where a sampler is chosen from the
// settled variant and make_region computes the bounds that the draws read. Bounds derived from
// values altered by a change call follow at the next reinitialisation.
constexpr const char *kName = "SROU";
constexpr double kEps = MORV_EPSILON;
constexpr double kTolUp = 1.0000000000000222, kTolDown = 0.9999999999999778;

morv_srou_par *par_of(MORV_PAR *par, int *status) {
  return _morv_rou_par(par, MORV_METH_SROU, kName, status) ? SROU_PAR(par) : nullptr;
}

// Records the request; settled_variant later drops a squeeze or mirror that the other settings
// rule out.
int set_variant_bit(MORV_PAR *par, unsigned bit, int on) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  _morv_rou_set_bit(&par->variant, bit, on);
  return MORV_OK;
}

bool generalised(const MORV_GEN *gen) { return gen->set & MORV_SROU_SET_R; }

// squeeze and mirror where they can be used: r = 1, the squeeze with and the
// mirror without the CDF at the mode
unsigned settled_variant(unsigned variant, unsigned set) {
  if (set & MORV_SROU_SET_R) variant &= ~(MORV_SROU_VARFLAG_SQUEEZE | MORV_SROU_VARFLAG_MIRROR);
  if (set & MORV_SROU_SET_CDFMODE)
    variant &= ~MORV_SROU_VARFLAG_MIRROR;
  else
    variant &= ~MORV_SROU_VARFLAG_SQUEEZE;
  return variant;
}

/* ---- sampling ------------------------------------------------------------------ */

inline double pdf(const MORV_GEN *gen, double x) {
  return gen->distr->data.cont.pdf(x, gen->distr);
}

inline bool in_domain(const MORV_GEN *gen, double x) {
  const double *dom = gen->distr->data.cont.domain;
  return x >= dom[0] && x <= dom[1] && std::isfinite(x);
}

// the density, 0 outside the domain
inline double pdf_in(const MORV_GEN *gen, double x) { return in_domain(gen, x) ? pdf(gen, x) : 0.; }

void hat_violated(const MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF(x) > hat(x)");
}

// r = 1: the rectangle [vl, vr] x (0, um], shifted to the mode
template <bool VERIFY> struct PlainDraw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &urng, A &) {
    // locals: the calls of the loop cannot change them, so they stay in registers
    const morv_srou_gen G_ = *SROU_GEN(gen);
    const morv_srou_gen *G = &G_;
    const double lo = gen->distr->data.cont.domain[0], hi = gen->distr->data.cont.domain[1];
    const double mode = gen->distr->data.cont.mode;
    const bool squeeze = gen->variant & MORV_SROU_VARFLAG_SQUEEZE;
    for (long trial = 0; trial < MORV_ROU_MAX_TRIALS; ++trial) {
      double V = urng();
      if (V == 0.) continue; // never divided by
      V *= G->um;
      const double U = G->vl + urng() * (G->vr - G->vl);
      // With um = 0.5, a first uniform of 0.8 and U = 0.2, V is 0.4 and x is 0.5; the point is
      // then accepted if 0.16 is at most the density at mode + 0.5.
      const double x = U / V, X = mode + x;
      // Should V have underflowed to 0 in the scaling by um, the quotient is infinite or NaN and
      // is rejected here, before the density is called.
      if (!(X >= lo && X <= hi) || !std::isfinite(X)) continue;
      double fx = 0.;
      if (VERIFY) {
        fx = pdf(gen, X);
        // (y, s) is the boundary point of the acceptance region at x; it must lie in the rectangle
        // up to rounding.
        const double s = std::sqrt(fx), y = x * s;
        if (s > G->um * (1. + kEps) || y < G->vl * kTolUp || y > G->vr * kTolUp) hat_violated(gen);
        // The same boundary point must not lie strictly inside the squeeze region, which would
        // mean that the squeeze accepts points above the density. The bounds are shrunk slightly
        // so that rounding alone raises no report.
        if (squeeze && G->xl <= x && x <= G->xr && s < G->um) {
          const double z = y / (G->um - s);
          if (G->xl * kTolDown < z && z < G->xr * kTolDown)
            _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF(x) < squeeze(x)");
        }
      }
      // Accepts without calling the density inside the quadrilateral with corners (0, 0), (vl/2,
      // um/2), (0, um) and (vr/2, um/2). With um = 1, xl = -0.5 and xr = 0.5, the point U = 0.2, V
      // = 0.5 gives 0.4 in both tests and is accepted; V = 0.8 gives 0.25 and 1, so the density
      // decides. V < um keeps the second divisor positive.
      if (squeeze && G->xl <= x && x <= G->xr && V < G->um) {
        const double xx = U / (G->um - V);
        if (G->xl <= xx && xx <= G->xr) return X;
      }
      if (_morv_rou_accept(V * V, VERIFY ? fx : pdf(gen, X))) return X;
    }
    return _morv_rou_too_many_trials(gen);
  }
};

// r = 1 without the CDF at the mode: the density and its mirror image about
// the mode share one rectangle
template <bool VERIFY> struct MirrorDraw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &urng, A &) {
    // locals: the calls of the loop cannot change them, so they stay in registers
    const morv_srou_gen G_ = *SROU_GEN(gen);
    const morv_srou_gen *G = &G_;
    const double mode = gen->distr->data.cont.mode;
    for (long trial = 0; trial < MORV_ROU_MAX_TRIALS; ++trial) {
      double V = urng();
      if (V == 0.) continue;
      // The test compares V^2 with the sum of two densities, which can reach 2 um^2 at the mode,
      // so V has to range up to sqrt(2) um.
      V *= G->um * M_SQRT2;
      if (!(V > 0.)) continue; // below the smallest double
      const double U = 2. * (urng() - 0.5) * G->vr;
      const double x = U / V;
      // No domain check is needed before this: a point outside the domain, or an infinite one,
      // counts with density 0.
      const double f1 = pdf_in(gen, mode + x), f2 = pdf_in(gen, mode - x);
      if (VERIFY) {
        const double y1 = std::sqrt(f1) * x, y2 = -std::sqrt(f2) * x;
        const double lo = G->vl * kTolUp, hi = G->vr * kTolUp;
        if (f1 + f2 > 2.000000000000001 * G->um * G->um || y1 < lo || y1 > hi || y2 < lo || y2 > hi)
          hat_violated(gen);
      }
      const double V2 = V * V;
      if (_morv_rou_accept(V2, f1)) return mode + x;
      // The two densities are stacked: with f1 = 0.3 and f2 = 0.2, a V^2 of 0.25 returns mode + x,
      // 0.4 returns mode - x and 0.6 is rejected. The test of f2 matters when V^2 underflows to 0
      // and both densities are 0.
      if (V2 <= f1 + f2 && f2 > 0.) return mode - x;
    }
    return _morv_rou_too_many_trials(gen);
  }
};

// r > 1: v has the density proportional to 1/|a + b v/um| on (0, um], u is
// uniform on -[vl, vr] / (a + b v/um) (a and a + b are negative)
template <bool VERIFY> struct GenDraw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &urng, A &) {
    // locals: the calls of the loop cannot change them, so they stay in registers
    const morv_srou_gen G_ = *SROU_GEN(gen);
    const morv_srou_gen *G = &G_;
    const double lo = gen->distr->data.cont.domain[0], hi = gen->distr->data.cont.domain[1];
    const double mode = gen->distr->data.cont.mode;
    for (long trial = 0; trial < MORV_ROU_MAX_TRIALS; ++trial) {
      const double u1 = urng();
      const double u2 = urng();
      // Inversion for v/um: log_ab is log(a/(a + b)), so u1 = 0 gives t = 0 and u1 = 1 gives
      // (a/b)(b/a) = 1. expm1 keeps the digits that exp(...) - 1 would lose for a small u1.
      const double t = std::expm1(-u1 * G->log_ab) * G->a / G->b;
      const double v = t * G->um;
      const double w = std::pow(v, G->r);
      if (!(w > 0.)) continue; // a uniform 0, or v^r below the smallest double: never divided by
      // a + b t is negative, so the minus sign makes the factor of the interval positive and X
      // lies on the side of the mode that the sign of vl + u2 (vr - vl) tells.
      const double X = mode - (G->vl + u2 * (G->vr - G->vl)) / ((G->a + G->b * t) * w);
      if (!(X >= lo && X <= hi) || !std::isfinite(X)) continue;
      const double fx = pdf(gen, X);
      if (VERIFY) {
        const double vf = std::pow(fx, 1. / (G->r + 1.));
        const double c = (X - mode) * std::pow(fx, G->r / (G->r + 1.));
        // This is the curve's denominator at the boundary point. It is negative, so -vl/scale is
        // the lower bound for c and -vr/scale the upper one.
        const double scale = vf / G->um * G->b + G->a;
        if (vf > G->um * (1. + kEps) || c < -G->vl * kTolUp / scale || c > -G->vr * kTolUp / scale)
          hat_violated(gen);
      }
      if (_morv_rou_accept(w * v, fx)) return X;
    }
    return _morv_rou_too_many_trials(gen);
  }
};

void choose_sampler(MORV_GEN *gen) {
  // r > 1 takes precedence over the mirror bit. The checks are template arguments, so this must
  // run again after a change of the variant or of the flag for r.
  const bool verify = gen->variant & MORV_SROU_VARFLAG_VERIFY;
  // verify mode draws through single calls only
  if (verify)
    _morv_gen_set_sampler_cont(gen,
                               generalised(gen) ? _morv_rou_sample_one<GenDraw<true>>
                               : (gen->variant & MORV_SROU_VARFLAG_MIRROR)
                                   ? _morv_rou_sample_one<MirrorDraw<true>>
                                   : _morv_rou_sample_one<PlainDraw<true>>,
                               nullptr);
  else if (generalised(gen))
    _morv_rou_set_sampler<GenDraw<false>>(gen);
  else if (gen->variant & MORV_SROU_VARFLAG_MIRROR)
    _morv_rou_set_sampler<MirrorDraw<false>>(gen);
  else
    _morv_rou_set_sampler<PlainDraw<false>>(gen);
}

/* ---- the enclosing region -------------------------------------------------------- */

int make_region(MORV_GEN *gen) {
  morv_srou_gen *G = SROU_GEN(gen);
  // This may move the mode into the domain, so it has to come before the density at the mode is
  // evaluated.
  const int status = _morv_rou_check_mode_area(gen, kName);
  if (status != MORV_OK) return status;
  const morv_distr_cont &D = gen->distr->data.cont;
  const bool gen_r = generalised(gen);

  if (!(gen->set & MORV_SROU_SET_PDFMODE)) {
    const double fm = pdf(gen, D.mode);
    if (fm <= 0.) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PDF(mode) <= 0.");
      return MORV_ERR_GEN_DATA;
    }
    if (!std::isfinite(fm)) {
      _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, "PDF(mode) overflow");
      return MORV_ERR_PAR_SET_FAILED;
    }
    G->um = gen_r ? std::pow(fm, 1. / (G->r + 1.)) : std::sqrt(fm);
  }
  // For r = 1, area 1 and um = 0.5, vm is 2. A CDF of 0.3 at the mode then splits it into vl =
  // -0.6 and vr = 1.4; without the CDF the whole width is needed on both sides, from -2 to 2.
  const double vm = gen_r ? D.area / (G->r * G->um) : D.area / G->um;
  if (gen->set & MORV_SROU_SET_CDFMODE) {
    G->vl = -G->Fmode * vm;
    G->vr = vm + G->vl;
  } else {
    G->vl = -vm;
    G->vr = vm;
    gen->variant &= ~MORV_SROU_VARFLAG_SQUEEZE;
  }
  G->xl = G->vl / G->um;
  G->xr = G->vr / G->um;

  if (gen_r) {
    const double r = G->r;
    // These constants depend on r alone and are computed once for the draws. For r = 2, p is about
    // 0.62, b about 0.38, a about -0.85 and log_ab about 0.59; the logarithm needs a and a + b to
    // have the same sign.
    G->p = 1. - 2.187 / std::pow(r + 5. - 1.28 / r, 0.946);
    const double q = std::pow(G->p, r);
    G->b = (1. - r * q / G->p + (r - 1.) * q) / ((q - 1.) * (q - 1.));
    G->a = -(G->p - 1.) / (q - 1.) - G->p * G->b;
    G->log_ab = std::log(G->a / (G->a + G->b));
  }
  return MORV_OK;
}

/* ---- reinitialisation, clone, destroy, information ------------------------------- */

int srou_reinit(MORV_GEN *gen) {
  // A change call may have supplied the CDF at the mode since the last set-up, which rules out the
  // mirror. The variant must therefore be settled before the sampler is chosen.
  gen->variant = settled_variant(gen->variant, gen->set);
  choose_sampler(gen);
  return make_region(gen);
}

MORV_GEN *srou_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

void srou_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_SROU) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  _morv_gen_free_common(gen);
}

void srou_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const morv_srou_gen *G = SROU_GEN(gen);
  const bool gen_r = generalised(gen);
  const bool cdf = gen->set & MORV_SROU_SET_CDFMODE;
  const bool squeeze = gen->variant & MORV_SROU_VARFLAG_SQUEEZE;
  const bool mirror = gen->variant & MORV_SROU_VARFLAG_MIRROR;
  _morv_rou_info_distr(gen, help, cdf, G->Fmode);

  _morv_textbuf_append(info, "method: SROU (Simple Ratio-Of-Uniforms)\n");
  _morv_textbuf_append(info, "   r = %g  %s\n", G->r, gen_r ? "[generalized version]" : "");
  if (cdf) _morv_textbuf_append(info, "   use CDF at mode\n");
  if (squeeze) _morv_textbuf_append(info, "   use squeeze\n");
  if (mirror) _morv_textbuf_append(info, "   use mirror principle\n");
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "performance characteristics:\n");
  if (gen_r) {
    _morv_textbuf_append(info, "   enveloping rectangle = (%g,%g) x (%g,%g)\n", G->vl, G->vr, 0.,
                         G->um);
    _morv_textbuf_append(info, "   rejection constant = %.2f  [approx.]\n",
                         morv_test_count_urn(gen, 10000, 0, nullptr) / 20000.);
  } else {
    _morv_textbuf_append(info, "   bounding rectangle = (%g,%g) x (%g,%g)\n", G->vl, G->vr, 0.,
                         G->um);
    _morv_textbuf_append(info, "   area(hat) = %g\n", (G->vr - G->vl) * G->um);
    // The acceptance region for r = 1 has half the area below the density. The rectangle has that
    // area once with the CDF and twice without it, hence 2 and 4. The mirror draws from sqrt(2)
    // times the larger rectangle for two regions, about 2.83.
    _morv_textbuf_append(info, "   rejection constant = %g\n", cdf ? 2. : mirror ? 2.829 : 4.);
  }
  _morv_textbuf_append(info, "\n");

  if (!help) return;
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, "     r = %g  %s\n", G->r, gen_r ? "" : "[default]");
  if (cdf)
    _morv_textbuf_append(info, "   cdfatmode = %g\n", G->Fmode);
  else
    _morv_textbuf_append(info, "   cdfatmode = [not set]\n");
  if (squeeze) _morv_textbuf_append(info, "   usesqueeze\n");
  if (mirror) _morv_textbuf_append(info, "   usemirror\n");
  if (gen->variant & MORV_SROU_VARFLAG_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
  _morv_textbuf_append(info, "\n");
  _morv_rou_info_cdfatmode_hint(gen, cdf);
}

double um_of(double fmode, bool gen_r, double r) {
  return gen_r ? std::pow(fmode, 1. / (r + 1.)) : std::sqrt(fmode);
}

} // namespace

extern "C" {

// The values of -1 mean "not given" and count as input only once the matching set flag is on. The
// distribution is stored as a pointer, so it must outlive the parameter object.
MORV_PAR *morv_srou_new(const MORV_DISTR *distr) {
  if (!_morv_rou_check_distr(distr, kName)) return nullptr;
  MORV_PAR *par = _morv_par_create(sizeof(morv_srou_par));
  morv_srou_par *P = SROU_PAR(par);
  P->r = 1.;
  P->Fmode = -1.;
  P->um = -1.;
  par->distr = distr;
  par->method = MORV_METH_SROU;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = _morv_srou_init;
  return par;
}

int morv_srou_set_r(MORV_PAR *par, double r) {
  int status = MORV_OK;
  morv_srou_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(r >= 1.)) return _morv_rou_refuse(kName, "r < 1");
  if (r == 1.) {
    P->r = 1.;
    par->set &= ~MORV_SROU_SET_R;
  } else {
    // Values between 1 and 1.01 are raised to 1.01. At r = 1 the formulas of make_region give q =
    // p and thus b = 0, by which GenDraw divides.
    P->r = std::max(r, 1.01);
    par->set |= MORV_SROU_SET_R;
  }
  // A density at the mode given earlier is thereby forgotten, so r has to be set first.
  par->set &= ~MORV_SROU_SET_PDFMODE; // um depends on r
  return MORV_OK;
}

int morv_srou_set_cdfatmode(MORV_PAR *par, double Fmode) {
  int status = MORV_OK;
  morv_srou_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(Fmode >= 0. && Fmode <= 1.)) return _morv_rou_refuse(kName, "CDF(mode)");
  P->Fmode = Fmode;
  par->set |= MORV_SROU_SET_CDFMODE;
  return MORV_OK;
}

int morv_srou_set_pdfatmode(MORV_PAR *par, double fmode) {
  int status = MORV_OK;
  morv_srou_par *P = par_of(par, &status);
  if (!P) return status;
  status = _morv_rou_check_pdfatmode(kName, kName, fmode);
  if (status != MORV_OK) return status;
  P->um = um_of(fmode, par->set & MORV_SROU_SET_R, P->r);
  par->set |= MORV_SROU_SET_PDFMODE;
  return MORV_OK;
}

int morv_srou_set_verify(MORV_PAR *par, int verify) {
  return set_variant_bit(par, MORV_SROU_VARFLAG_VERIFY, verify);
}

int morv_srou_set_usesqueeze(MORV_PAR *par, int usesqueeze) {
  return set_variant_bit(par, MORV_SROU_VARFLAG_SQUEEZE, usesqueeze);
}

int morv_srou_set_usemirror(MORV_PAR *par, int usemirror) {
  return set_variant_bit(par, MORV_SROU_VARFLAG_MIRROR, usemirror);
}

int morv_srou_chg_cdfatmode(MORV_GEN *gen, double Fmode) {
  const int status = _morv_rou_check_gen(gen, MORV_METH_SROU, kName);
  if (status != MORV_OK) return status;
  if (!(Fmode >= 0. && Fmode <= 1.)) return _morv_rou_refuse(gen->genid, "CDF(mode)");
  // The bounds and the sampler still belong to the former value; the generator must be
  // reinitialised before the new one shapes the region.
  SROU_GEN(gen)->Fmode = Fmode;
  gen->set |= MORV_SROU_SET_CDFMODE;
  return MORV_OK;
}

int morv_srou_chg_pdfatmode(MORV_GEN *gen, double fmode) {
  int status = _morv_rou_check_gen(gen, MORV_METH_SROU, kName);
  if (status != MORV_OK) return status;
  status = _morv_rou_check_pdfatmode(gen->genid, kName, fmode);
  if (status != MORV_OK) return status;
  // vl and vr are derived from um in make_region, so reinitialise before drawing. The flag stays
  // set from then on, and later set-ups use this value instead of evaluating the density at the
  // mode.
  SROU_GEN(gen)->um = um_of(fmode, generalised(gen), SROU_GEN(gen)->r);
  gen->set |= MORV_SROU_SET_PDFMODE;
  return MORV_OK;
}

int morv_srou_chg_verify(MORV_GEN *gen, int verify) {
  const int status = _morv_rou_check_gen(gen, MORV_METH_SROU, kName);
  if (status != MORV_OK) return status;
  // Choosing a sampler would bring a switched-off generator back into use without a new set-up.
  if (_morv_rou_disabled(gen)) return MORV_FAILURE;
  _morv_rou_set_bit(&gen->variant, MORV_SROU_VARFLAG_VERIFY, verify);
  choose_sampler(gen);
  return MORV_OK;
}

MORV_GEN *_morv_srou_init(MORV_PAR *par) {
  if (par->method != MORV_METH_SROU) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  // Must precede the creation of the generator, whose variant decides which sampler is chosen
  // below.
  par->variant = settled_variant(par->variant, par->set);
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_srou_gen));
  _morv_gen_set_genid(gen, kName);
  const morv_srou_par *P = SROU_PAR(par);
  morv_srou_gen *G = SROU_GEN(gen);
  G->r = P->r;
  G->Fmode = P->Fmode;
  G->um = P->um;
  choose_sampler(gen);
  gen->destroy = srou_free;
  gen->clone = srou_clone;
  gen->reinit = srou_reinit;
  gen->info = srou_info;
  _morv_par_free(par);
  // The parameter object has already been freed at this point, so a failed set-up leaves the
  // caller with neither object.
  if (make_region(gen) != MORV_OK) {
    srou_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}

} // extern "C"
