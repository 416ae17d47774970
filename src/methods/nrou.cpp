// NROU: naive ratio-of-uniforms with a bounding rectangle, given or found
// numerically: constructor, setters, the rectangle, sampling,
// reinitialisation, clone, information text.
#include <cmath>
#include <limits>

#include "methods/nrou_int.h"
#include "methods/rou_int.h"
#include "utils/numerics_int.h"

namespace {

// Draws variates by rejection from a rectangle in the (u, v) plane: a uniform point becomes x =
// u/v^r + center and is kept when v^(r+1) is at most the density at x. A parameter object collects
// the settings; initialisation copies them into a generator, installs a sampler, settles the
// center and then computes the bounds that were not given. The center has to come before the
// rectangle because u is measured from it. Set flags tell given values from computed ones.
constexpr const char *kName = "NROU";
constexpr double kInf = std::numeric_limits<double>::infinity();
// stand-ins for infinite ends of the domain in the searches of the rectangle
constexpr double kHugeEnd = 1.7976931348623156e+305;
// an end of the search interval is moved towards 0 until below this
constexpr double kTinyEnd = 2.220446049250313e-14;
// widening of the bounds in u, relative to their distance
constexpr double kWiden = 0.00005;
constexpr double kVmaxFactor = 1.0001;

morv_nrou_rect *par_of(MORV_PAR *par, int *status) {
  return _morv_rou_par(par, MORV_METH_NROU, kName, status) ? NROU_PAR(par) : nullptr;
}

inline double pdf(const MORV_GEN *gen, double x) {
  return gen->distr->data.cont.pdf(x, gen->distr);
}

/* ---- the bounding rectangle ------------------------------------------------------ */

// u(x) = (x - c) PDF(x)^(r/(r+1)) and its negative, for the searches
struct Search {
  const MORV_GEN *gen;
  // With -1 the search for a maximum finds the minimum of u; the final u is evaluated without the
  // sign.
  double sign;
};

// For r = 1 the exponent r/(r+1) is 1/2, hence the square root. With r = 1, center 0 and a density
// of 0.25 at x = 2 the result is 2 * 0.5 = 1.
double u_of(const MORV_GEN *gen, double x) {
  const morv_nrou_rect *G = NROU_GEN(gen);
  const double f = pdf(gen, x);
  return (x - G->center) * (G->r == 1. ? std::sqrt(f) : std::pow(f, G->r / (G->r + 1.)));
}

double signed_u(double x, void *data) {
  const auto *s = static_cast<const Search *>(data);
  return s->sign * u_of(s->gen, x);
}

// the extreme value of u between the center and the domain end (sign -1: the
// minimum on the left, +1: the maximum on the right)
double extreme_u(const MORV_GEN *gen, double end, double sign) {
  const double c = NROU_GEN(gen)->center;
  if (!std::isfinite(end)) end = sign * kHugeEnd;
  if (_morv_fp_cmp(end, c, MORV_EPSILON) == 0) return u_of(gen, c);
  Search s{gen, sign};
  const double lo = sign < 0 ? end : c, hi = sign < 0 ? c : end;
  // Halfway is no useful start on a practically unbounded side, so the search begins one unit from
  // the center there. For center 0 it starts at 1 if the right end is infinite, and at 2 if that
  // end is 4.
  double guess = (std::fabs(end) >= kHugeEnd) ? c + sign : (c + end) / 2.;
  double x = _morv_find_max(signed_u, &s, lo, hi, guess);
  // no maximum found: the search interval shrinks towards 0
  while (!std::isfinite(x) && std::fabs(end) >= kTinyEnd) {
    // The loop gives up once the end is below kTinyEnd. If x is still not finite then, u is not
    // finite either and bounding_rectangle reports the failure.
    end /= 10.;
    guess = end / 2.;
    x = _morv_find_max(signed_u, &s, sign < 0 ? end : c, sign < 0 ? c : end, guess);
  }
  return u_of(gen, x);
}

// Computes just the bounds whose set flag is missing; given ones are used as they are, without any
// widening. The flags stay untouched, so the information text can still mark computed values.
int bounding_rectangle(MORV_GEN *gen) {
  morv_nrou_rect *G = NROU_GEN(gen);
  if ((gen->set & NROU_FLAG_U) && (gen->set & NROU_FLAG_V)) return MORV_OK;

  if (!(gen->set & NROU_FLAG_V)) {
    // v = f(x)^(1/(r+1)) grows with the density, so it is largest at the mode. For r = 1 and a
    // density of 0.25 there, vmax becomes 0.5 * 1.0001 = 0.50005.
    const double m = morv_distr_cont_get_mode(gen->distr);
    if (!std::isfinite(m)) return MORV_ERR_GENERIC;
    const double fm = pdf(gen, m);
    G->vmax = (G->r == 1. ? std::sqrt(fm) : std::pow(fm, 1. / (G->r + 1.))) * kVmaxFactor;
    if (!std::isfinite(G->vmax)) {
      _morv_error(gen->genid, MORV_ERR_GENERIC, "vmax not finite");
      return MORV_ERR_GENERIC;
    }
  }
  if (gen->set & NROU_FLAG_U) return MORV_OK;

  const double *dom = gen->distr->data.cont.domain;
  G->umin = extreme_u(gen, dom[0], -1.);
  G->umax = extreme_u(gen, dom[1], 1.);
  // The search finds the extremes approximately, so both bounds move outwards: (-1, 1) becomes
  // about (-1.0001, 1.0001).
  G->umin -= kWiden * (G->umax - G->umin);
  G->umax += kWiden * (G->umax - G->umin);
  if (!std::isfinite(G->umin) || !std::isfinite(G->umax)) {
    _morv_error(gen->genid, MORV_ERR_GENERIC, "umin or umax not finite");
    return MORV_ERR_GENERIC;
  }
  return MORV_OK;
}

/* ---- sampling -------------------------------------------------------------------- */

template <bool VERIFY> struct Draw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &urng, A &) {
    // locals: the calls of the loop cannot change them, so they stay in registers
    const morv_nrou_rect G_ = *NROU_GEN(gen);
    const morv_nrou_rect *G = &G_;
    const double dom[2] = {gen->distr->data.cont.domain[0], gen->distr->data.cont.domain[1]};
    const bool plain = G->r == 1.;
    for (long trial = 0; trial < MORV_ROU_MAX_TRIALS; ++trial) {
      const double V = urng();
      if (V == 0.) continue; // never divided by
      const double v = V * G->vmax;
      const double u = G->umin + urng() * (G->umax - G->umin);
      // Solves u = (x - center) f^(r/(r+1)), v = f^(1/(r+1)) for x. With center 0, u = 0.3 and v =
      // 0.5 this gives 0.6 for r = 1 and 0.3/0.25 = 1.2 for r = 2.
      const double x = (plain ? u / v : u / std::pow(v, G->r)) + G->center;
      // The negated comparison also rejects NaN, and the finiteness test rejects infinity when the
      // domain is unbounded. Both come before the density, which is thus not evaluated outside the
      // domain.
      if (!(x >= dom[0] && x <= dom[1]) || !std::isfinite(x)) continue;
      const double fx = pdf(gen, x);
      if (VERIFY) {
        // (w, s) is the boundary point of the acceptance region at x and must lie in the rectangle
        // up to rounding. A violation is reported, but the trial goes on as usual.
        const double s = plain ? std::sqrt(fx) : std::pow(fx, 1. / (G->r + 1.));
        const double w = (x - G->center) * (plain ? s : std::pow(fx, G->r / (G->r + 1.)));
        if (s > 1.0000000000000002 * G->vmax || w < 1.0000000000000222 * G->umin ||
            w > 1.0000000000000222 * G->umax)
          _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF(x) > hat(x)");
      }
      if (plain ? _morv_rou_accept(v * v, fx) : fx > 0. && std::pow(fx, 1. / (G->r + 1.)) >= v)
        return x;
    }
    return _morv_rou_too_many_trials(gen);
  }
};

// The verifying sampler has no bulk routine. The check is a template argument, so this must run
// again whenever the verify bit changes.
void choose_sampler(MORV_GEN *gen) {
  if (gen->variant & NROU_VARIANT_VERIFY)
    _morv_gen_set_sampler_cont(gen, _morv_rou_sample_one<Draw<true>>, nullptr);
  else
    _morv_rou_set_sampler<Draw<false>>(gen);
}

void take_center(MORV_GEN *gen) {
  if (!(gen->set & NROU_FLAG_CENTER))
    NROU_GEN(gen)->center = morv_distr_cont_get_center(gen->distr);
}

/* ---- reinitialisation, clone, destroy, information ------------------------------------ */

int nrou_reinit(MORV_GEN *gen) {
  // With the flags left set, bounding_rectangle would return early and keep bounds of the former
  // density. Bounds given by the caller are dropped as well.
  gen->set &= ~(NROU_FLAG_U | NROU_FLAG_V); // the rectangle is always recomputed
  // This also puts a working sampler back into a generator that was switched off after too many
  // trials.
  choose_sampler(gen);
  take_center(gen);
  return bounding_rectangle(gen);
}

MORV_GEN *nrou_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

void nrou_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_NROU) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  _morv_gen_free_common(gen);
}

void nrou_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const morv_nrou_rect *G = NROU_GEN(gen);

  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = PDF\n");
  _morv_textbuf_append(info, "   domain    = (%g, %g)\n", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "   center    = %g", morv_distr_cont_get_center(distr));
  if (!(distr->set & MORV_DS_CENTER))
    _morv_textbuf_append(info, "%s", (distr->set & MORV_DS_MODE) ? "  [= mode]" : "  [default]");
  _morv_textbuf_append(info, "\n");
  if (help && (distr->set & MORV_DS_MODE_APPROX))
    _morv_textbuf_append(info, "\n[ Hint: %s\n\t%s ]\n", "You may provide the \"mode\" or at least",
                         "the \"center\" (a point near the mode).");
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "method: NROU (Naive Ratio-Of-Uniforms)\n");
  _morv_textbuf_append(info, "   r = %g\n\n", G->r);

  const double hat = (G->umax - G->umin) * G->vmax;
  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   bounding rectangle = (%g,%g) x (%g,%g)\n", G->umin, G->umax, 0.,
                       G->vmax);
  _morv_textbuf_append(info, "   area(hat) = %g\n", hat);
  // With a known area the constant is computed: r = 1, a rectangle of area 1.2 and an area of 1
  // below the density give 2.4. Otherwise it is estimated from a count of uniforms, where 20000 is
  // 10000 variates times two uniforms a trial.
  _morv_textbuf_append(info, "   rejection constant ");
  // the region of the method has the area (area below the density)/(r+1)
  if (distr->set & MORV_DS_PDFAREA)
    _morv_textbuf_append(info, "= %g\n", (G->r + 1.) * hat / D.area);
  else
    _morv_textbuf_append(info, "= %.2f [approx.]\n",
                         morv_test_count_urn(gen, 10000, 0, nullptr) / 20000.);
  _morv_textbuf_append(info, "\n");

  if (!help) return;
  const auto mark = [gen](unsigned flag, const char *text) {
    return (gen->set & flag) ? "" : text;
  };
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, "   r = %g  %s\n", G->r, mark(NROU_FLAG_R, "[default]"));
  _morv_textbuf_append(info, "   center = %g  %s\n", G->center,
                       mark(NROU_FLAG_CENTER, "[default]"));
  _morv_textbuf_append(info, "   v = %g  %s\n", G->vmax, mark(NROU_FLAG_V, "[numeric.]"));
  _morv_textbuf_append(info, "   u = (%g, %g)  %s\n", G->umin, G->umax,
                       mark(NROU_FLAG_U, "[numeric.]"));
  if (gen->variant & NROU_VARIANT_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
  _morv_textbuf_append(info, "\n");
  if (!(gen->set & NROU_FLAG_V))
    _morv_textbuf_append(info, "[ Hint: %s ]\n", "You can set \"v\" to avoid numerical estimate.");
  if (!(gen->set & NROU_FLAG_U))
    _morv_textbuf_append(info, "[ Hint: %s ]\n",
                         "You can set \"u\" to avoid slow (and inexact) numerical estimates.");
  _morv_textbuf_append(info, "\n");
}

} // namespace

extern "C" {

// The zero bounds and center are replaced during initialisation unless the caller sets them, while
// r = 1 is a usable default. The distribution is stored as a pointer, so it must stay valid until
// the generator has been created.
MORV_PAR *morv_nrou_new(const MORV_DISTR *distr) {
  if (!_morv_rou_check_distr(distr, kName)) return nullptr;
  MORV_PAR *par = _morv_par_create(sizeof(morv_nrou_rect));
  morv_nrou_rect *P = NROU_PAR(par);
  P->umin = P->umax = 0.;
  P->vmax = 0.;
  P->center = 0.;
  P->r = 1.;
  par->distr = distr;
  par->method = MORV_METH_NROU;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = _morv_nrou_init;
  return par;
}

// The bounds are those of u, measured from the center, not of x. A refused pair leaves earlier
// bounds and the flag unchanged.
int morv_nrou_set_u(MORV_PAR *par, double umin, double umax) {
  int status = MORV_OK;
  morv_nrou_rect *P = par_of(par, &status);
  if (!P) return status;
  if (!_morv_FP_greater(umax, umin)) return _morv_rou_refuse(kName, "umax <= umin");
  P->umin = umin;
  P->umax = umax;
  par->set |= NROU_FLAG_U;
  return MORV_OK;
}

int morv_nrou_set_v(MORV_PAR *par, double vmax) {
  int status = MORV_OK;
  morv_nrou_rect *P = par_of(par, &status);
  if (!P) return status;
  if (!(vmax > 0.)) return _morv_rou_refuse(kName, "vmax <= 0");
  P->vmax = vmax;
  par->set |= NROU_FLAG_V;
  return MORV_OK;
}

int morv_nrou_set_center(MORV_PAR *par, double center) {
  int status = MORV_OK;
  morv_nrou_rect *P = par_of(par, &status);
  if (!P) return status;
  P->center = center;
  par->set |= NROU_FLAG_CENTER;
  return MORV_OK;
}

// Both coordinates depend on r, so bounds given for u and v must have been worked out for the same
// r.
int morv_nrou_set_r(MORV_PAR *par, double r) {
  int status = MORV_OK;
  morv_nrou_rect *P = par_of(par, &status);
  if (!P) return status;
  if (!(r > 0.)) return _morv_rou_refuse(kName, "r<=0");
  P->r = r;
  par->set |= NROU_FLAG_R;
  return MORV_OK;
}

int morv_nrou_set_verify(MORV_PAR *par, int verify) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  _morv_rou_set_bit(&par->variant, NROU_VARIANT_VERIFY, verify);
  return MORV_OK;
}

int morv_nrou_chg_verify(MORV_GEN *gen, int verify) {
  const int status = _morv_rou_check_gen(gen, MORV_METH_NROU, kName);
  if (status != MORV_OK) return status;
  // choose_sampler would install a working sampler again, so a disabled generator is refused here
  // and has to be reinitialised first.
  if (_morv_rou_disabled(gen)) return MORV_FAILURE;
  _morv_rou_set_bit(&gen->variant, NROU_VARIANT_VERIFY, verify);
  choose_sampler(gen);
  return MORV_OK;
}

MORV_GEN *_morv_nrou_init(MORV_PAR *par) {
  if (par->method != MORV_METH_NROU) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_nrou_rect));
  _morv_gen_set_genid(gen, kName);
  *NROU_GEN(gen) = *NROU_PAR(par);
  choose_sampler(gen);
  gen->destroy = nrou_free;
  gen->clone = nrou_clone;
  gen->reinit = nrou_reinit;
  gen->info = nrou_info;
  // The record has been copied by now. The caller's parameter object is gone from here on, even
  // when the rectangle cannot be computed.
  _morv_par_free(par);
  take_center(gen);
  if (bounding_rectangle(gen) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "Cannot compute bounding rectangle");
    nrou_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}

} // extern "C"
