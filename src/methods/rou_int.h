/* Pieces shared by the ratio-of-uniforms methods (AROU, SROU, SSR, NROU):
   the checks of their setters, change calls and getters, and the bound on
   the trials of a rejection loop. Each includer defines its reports' source
   through MORV_SRCPATH, so these are inline and report from there. */
#ifndef MORVEL_ROU_INT_H
#define MORVEL_ROU_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
#include <cmath>

#include "methods/x_gen_bulk_int.h"
#endif

#ifdef __cplusplus

/* trials of one draw before a sampler gives up: with any usable hat the
   chance of reaching it is nil, so reaching it means the density, its mode or
   area, or the uniform generator is wrong */
constexpr long MORV_ROU_MAX_TRIALS = 100000L;

/* the checks of a setter: null or another method's object is reported and
   its code stored in *status; null then, else the object */
static inline MORV_PAR *_morv_rou_par(MORV_PAR *par, unsigned method, const char *name,
                                      int *status) {
  const int rc = _morv_par_check(par, method, name);
  if (rc == MORV_OK) return par;
  *status = rc;
  return nullptr;
}

/* the checks of a change call or getter: the code reported, or MORV_OK */
static inline int _morv_rou_check_gen(const MORV_GEN *gen, unsigned method, const char *name) {
  if (gen == nullptr) {
    _morv_error(name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (gen->method != method) {
    _morv_error(name, MORV_ERR_GEN_INVALID, "");
    return MORV_ERR_GEN_INVALID;
  }
  return MORV_OK;
}

/* Single and bulk sampling share one draw: a type D with
     static constexpr size_t least;  the main uniforms a variate takes at least
     template <typename M, typename A> static double draw(MORV_GEN *, M &main, A &aux);
   that takes the first numbers of a variate from main and, for methods with
   an auxiliary uniform generator, the numbers after a rejection from aux. */
namespace {

/* the auxiliary source of single calls: the generator's auxiliary uniform
   generator, looked up when it is needed */
struct RouAuxCall {
  const MORV_GEN *gen;
  double operator()() const { return _morv_call_urng(gen->urng_aux); }
  void ahead(size_t) const {}
};

template <typename D> double _morv_rou_sample_one(MORV_GEN *gen) {
  UrngCall main{gen->urng};
  RouAuxCall aux{gen};
  return D::draw(gen, main, aux);
}

/* the bulk routine: the same draws with the sources that fit the uniform
   generators; it stops once the sampling routine was replaced (pedantic mode) */
template <typename D> size_t _morv_rou_sample_many(MORV_GEN *gen, double *x, size_t n) {
  return with_urng_sources(gen, [gen, x, n](auto &main, auto &aux) -> size_t {
    for (size_t i = 0; i < n; ++i) {
      main.ahead(numbers_after(i, n, D::least));
      x[i] = D::draw(gen, main, aux);
      if (__builtin_expect(gen->sample.cont != _morv_rou_sample_one<D>, 0)) return i + 1;
    }
    return n;
  });
}

/* installs the sampler of D and its bulk routine */
template <typename D> void _morv_rou_set_sampler(MORV_GEN *gen) {
  _morv_gen_set_sampler_cont(gen, _morv_rou_sample_one<D>, _morv_rou_sample_many<D>);
}

} // namespace

/* the acceptance test bound <= f(x) of a trial: a point of zero density is
   never accepted, also when the bound has underflowed to 0 */
static inline bool _morv_rou_accept(double bound, double fx) { return bound <= fx && fx > 0.; }

/* a refused value of a setter or change call */
static inline int _morv_rou_refuse(const char *id, const char *reason) {
  _morv_warning(id, MORV_ERR_PAR_SET_FAILED, reason);
  return MORV_ERR_PAR_SET_FAILED;
}

static inline void _morv_rou_set_bit(unsigned *bits, unsigned bit, int on) {
  if (on)
    *bits |= bit;
  else
    *bits &= ~bit;
}

/* the constructor's checks of a continuous distribution with a density:
   false (reported) when it cannot be used */
static inline bool _morv_rou_check_distr(const MORV_DISTR *distr, const char *name) {
  if (distr == nullptr) {
    _morv_error(name, MORV_ERR_NULL_POINTER, "");
    return false;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_error(name, MORV_ERR_DISTR_INVALID, "");
    return false;
  }
  if (distr->data.cont.pdf == nullptr) {
    _morv_error(name, MORV_ERR_DISTR_INCOMPLETE, "PDF");
    return false;
  }
  return true;
}

extern "C" {
/* the report (MORV_ERR_GEN_SAMPLING, reason) of a sampler whose loop reached
   its bound, which switches the generator off; the error value */
double _morv_rou_switch_off(MORV_GEN *gen, const char *reason);
/* the same after MORV_ROU_MAX_TRIALS trials */
double _morv_rou_too_many_trials(MORV_GEN *gen);
/* true for a generator whose reinitialisation failed or that was switched off */
int _morv_rou_disabled(const MORV_GEN *gen);
}

/* SROU and SSR: the mode (found numerically when missing) and the area below
   the density must be known, the mode is put into the domain; the code
   reported, or MORV_OK */
static inline int _morv_rou_check_mode_area(MORV_GEN *gen, const char *name) {
  MORV_DISTR *distr = gen->distr;
  morv_distr_cont &D = distr->data.cont;
  if (!(distr->set & MORV_DS_MODE)) {
    _morv_warning(name, MORV_ERR_DISTR_INCOMPLETE, "mode: try finding it (numerically)");
    if (morv_distr_cont_upd_mode(distr) != MORV_OK) {
      _morv_error(name, MORV_ERR_DISTR_INCOMPLETE, "mode");
      return MORV_ERR_DISTR_INCOMPLETE;
    }
  }
  if (!(distr->set & MORV_DS_PDFAREA) && morv_distr_cont_upd_pdfarea(distr) != MORV_OK) {
    _morv_error(name, MORV_ERR_DISTR_INCOMPLETE, "area below PDF");
    return MORV_ERR_DISTR_INCOMPLETE;
  }
  if (D.mode < D.domain[0] || D.mode > D.domain[1]) {
    _morv_warning(name, MORV_ERR_GEN_DATA, "area and/or CDF at mode");
    D.mode = D.mode < D.domain[0] ? D.domain[0] : D.domain[1];
  }
  return MORV_OK;
}

/* SROU and SSR: the checks of a density at the mode given by a setter or a
   change call; overflow_id names the source of the overflow warning */
static inline int _morv_rou_check_pdfatmode(const char *id, const char *overflow_id, double fm) {
  if (!(fm > 0.)) return _morv_rou_refuse(id, "PDF(mode)");
  if (!std::isfinite(fm)) return _morv_rou_refuse(overflow_id, "PDF(mode) overflow");
  return MORV_OK;
}

/* SROU and SSR: the head and the distribution block of the information text,
   with the CDF at the mode when known, and the hint on a mode found numerically */
static inline void _morv_rou_info_distr(MORV_GEN *gen, int help, bool has_Fmode, double Fmode) {
  morv_textbuf *info = gen->info_text;
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const bool approx = distr->set & MORV_DS_MODE_APPROX;
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = PDF\n");
  _morv_textbuf_append(info, "   domain    = (%g, %g)\n", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "   mode      = %g   %s\n", D.mode, approx ? "[numeric.]" : "");
  _morv_textbuf_append(info, "   area(PDF) = %g\n", D.area);
  if (has_Fmode)
    _morv_textbuf_append(info, "   F(mode)   = %g\n", Fmode);
  else
    _morv_textbuf_append(info, "   F(mode)   = [unknown]\n");
  if (help && approx)
    _morv_textbuf_append(info, "\n[ Hint: %s ]\n", "You may provide the \"mode\"");
  _morv_textbuf_append(info, "\n");
}

/* SROU and SSR: the hint on the CDF at the mode */
static inline void _morv_rou_info_cdfatmode_hint(MORV_GEN *gen, bool has_Fmode) {
  if (!has_Fmode)
    _morv_textbuf_append(gen->info_text, "[ Hint: %s ]\n",
                         "You can set \"cdfatmode\" to reduce the rejection constant.");
  _morv_textbuf_append(gen->info_text, "\n");
}

#endif

#endif
