/* Hazard-rate methods HRB (bounded), HRD (decreasing) and HRI (increasing):
   their records and the pieces the three share. Each includer defines its
   reports' source through MORV_SRCPATH, so the helpers are inline and report
   from there. */
#ifndef MORVEL_HR_INT_H
#define MORVEL_HR_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* variant bit of all three */
#define MORV_HR_VARIANT_VERIFY 0x001u

/* set flags */
#define MORV_HRB_SET_UPPERBOUND 0x001u
#define MORV_HRI_SET_P0 0x001u

struct morv_hrb_par {
  double upper_bound; /* +infinity: not given */
};

struct morv_hrb_gen {
  double upper_bound; /* rate of the thinned process */
  double left_border;
};

struct morv_hrd_gen {
  double hr_bound; /* HR at the left border: the first rate */
  double left_border;
};

struct morv_hri_par {
  double p0; /* design point */
};

struct morv_hri_gen {
  double p0;
  double left_border;
  double hr_p0; /* HR(p0): the rate below p0 */
};

#define HRB_PAR(par) ((struct morv_hrb_par *)((par)->method_par))
#define HRB_GEN(gen) ((struct morv_hrb_gen *)((gen)->method_gen))
#define HRD_GEN(gen) ((struct morv_hrd_gen *)((gen)->method_gen))
#define HRI_PAR(par) ((struct morv_hri_par *)((par)->method_par))
#define HRI_GEN(gen) ((struct morv_hri_gen *)((gen)->method_gen))

MORV_GEN *_morv_hrb_init(MORV_PAR *par);
MORV_GEN *_morv_hrd_init(MORV_PAR *par);
MORV_GEN *_morv_hri_init(MORV_PAR *par);

#ifdef __cplusplus
}

#include <cmath>
#include <limits>

#include "methods/rou_int.h"

/* Candidate points of one draw (uniforms of 1 drawn again count as well)
   before a sampler gives up and switches the generator off. A draw of HRB
   takes about rate times the mean distance from the left border; a bound or
   design point that needs more than this is wrong by orders of magnitude, as
   is a hazard rate that is NaN or stays below the rate for ever. At some
   40 ns a point the bound costs under half a second. */
constexpr long MORV_HR_MAX_ITERATIONS = 10000000L;

/* relative tolerances of the verify checks */
constexpr double MORV_HR_TOL_UP = 1.0000000000000222;
constexpr double MORV_HR_TOL_DOWN = 0.9999999999999778;

/* true for a positive finite value (false for NaN) */
static inline bool _morv_hr_valid_rate(double r) {
  return r > 0. && r < std::numeric_limits<double>::infinity();
}

/* a rate of the process found at set-up: MORV_OK, or the error reported */
static inline int _morv_hr_check_rate(const MORV_GEN *gen, double rate, const char *reason) {
  if (_morv_hr_valid_rate(rate)) return MORV_OK;
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, reason);
  return MORV_ERR_GEN_CONDITION;
}

/* installs the sampler of a method's draw D<verify> by its verify bit */
template <template <bool> class D> void _morv_hr_choose_sampler(MORV_GEN *gen) {
  if (gen->variant & MORV_HR_VARIANT_VERIFY)
    _morv_rou_set_sampler<D<true>>(gen);
  else
    _morv_rou_set_sampler<D<false>>(gen);
}

/* the hazard rate of the generator's distribution at x */
static inline double _morv_hr_eval(const MORV_GEN *gen, double x) {
  return gen->distr->data.cont.hr(x, gen->distr);
}

/* The constructor of each method: the checks of the distribution and a
   parameter object with the defaults; null after a report. */
static inline MORV_PAR *_morv_hr_new(const MORV_DISTR *distr, const char *name, unsigned method,
                                     int par_size, MORV_GEN *(*init)(MORV_PAR *)) {
  if (distr == nullptr) {
    _morv_error(name, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_error(name, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  if (distr->data.cont.hr == nullptr) {
    _morv_error(name, MORV_ERR_DISTR_INCOMPLETE, "HR");
    return nullptr;
  }
  MORV_PAR *par = _morv_par_create(par_size);
  par->distr = distr;
  par->method = method;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = init;
  return par;
}

/* set_verify of each method */
static inline int _morv_hr_set_verify(MORV_PAR *par, unsigned method, const char *name,
                                      int verify) {
  const int status = _morv_par_check(par, method, name);
  if (status != MORV_OK) return status;
  _morv_rou_set_bit(&par->variant, MORV_HR_VARIANT_VERIFY, verify);
  return MORV_OK;
}

/* chg_verify of each method: choose installs the sampler of the variant */
static inline int _morv_hr_chg_verify(MORV_GEN *gen, unsigned method, const char *name, int verify,
                                      void (*choose)(MORV_GEN *)) {
  const int status = _morv_rou_check_gen(gen, method, name);
  if (status != MORV_OK) return status;
  if (_morv_rou_disabled(gen)) return MORV_FAILURE;
  _morv_rou_set_bit(&gen->variant, MORV_HR_VARIANT_VERIFY, verify);
  choose(gen);
  return MORV_OK;
}

/* The routines of a method that its set-up installs or runs. */
struct morv_hr_routines {
  unsigned method;
  const char *name;
  int gen_size;
  void (*copy_par)(MORV_GEN *gen, MORV_PAR *par); /* the parameter record into the generator's */
  void (*choose)(MORV_GEN *gen);                  /* installs the sampler of the variant */
  int (*check)(MORV_GEN *gen);                    /* the set-up check: MORV_OK or reported */
  void (*destroy)(MORV_GEN *gen);
  MORV_GEN *(*clone)(const MORV_GEN *gen);
  int (*reinit)(MORV_GEN *gen);
  void (*info)(MORV_GEN *gen, int help);
};

/* The set-up of each method: the parameter object must be the method's; the
   generator with its identifier, routines and parameters; the parameter
   object freed; the method's check. Null after a report. */
static inline MORV_GEN *_morv_hr_init(MORV_PAR *par, const morv_hr_routines &R) {
  if (par->method != R.method) {
    _morv_error(R.name, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, R.gen_size);
  _morv_gen_set_genid(gen, R.name);
  R.copy_par(gen, par);
  R.choose(gen);
  gen->destroy = R.destroy;
  gen->clone = R.clone;
  gen->reinit = R.reinit;
  gen->info = R.info;
  _morv_par_free(par);
  if (R.check(gen) != MORV_OK) {
    R.destroy(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}

/* destroy of each method */
static inline void _morv_hr_free(MORV_GEN *gen, unsigned method) {
  if (gen == nullptr) return;
  if (gen->method != method) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  _morv_gen_free_common(gen);
}

/* The domain step of set-up and reinitialisation: the methods sample on
   [max(left end, 0), infinity), and the generator's distribution says so.
   Returns the left border. */
static inline double _morv_hr_domain_step(MORV_GEN *gen) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  morv_distr_cont &D = gen->distr->data.cont;
  if (D.domain[0] < 0.) D.domain[0] = 0.;
  D.domain[1] = inf;
  D.trunc[0] = D.domain[0];
  D.trunc[1] = D.domain[1];
  return D.domain[0];
}

/* A candidate point that has run off to infinity (the rate of the thinned
   process underflowed the spacing's scale): reported, the error value. */
static inline double _morv_hr_at_infinity(const MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "point at infinity: rate too small");
  return std::numeric_limits<double>::infinity();
}

/* a draw that reached MORV_HR_MAX_ITERATIONS */
static inline double _morv_hr_too_many(MORV_GEN *gen) {
  return _morv_rou_switch_off(gen, "too many iterations: rate or hazard rate wrong");
}

/* The spacing of a Poisson process from a uniform u: -log(1 - u) times the
   mean spacing (1/rate, computed once per process: a product is quicker than
   a quotient in the loop); false when 1 - u is 0 and another uniform is
   needed. */
static inline bool _morv_hr_spacing(double u, double mean, double *spacing) {
  const double e = 1. - u;
  if (__builtin_expect(e == 0., 0)) return false;
  *spacing = -std::log(e) * mean;
  return true;
}

/* the hazard rate and its distribution, kept in registers by a sampling loop */
struct morv_hr_fn {
  MORV_CONT_FN *hr;
  const MORV_DISTR *distr;
  explicit morv_hr_fn(const MORV_GEN *gen) : hr(gen->distr->data.cont.hr), distr(gen->distr) {}
  double operator()(double x) const { return hr(x, distr); }
};

/* The information text up to the performance characteristics, which give
   the counted uniforms per variate. */
static inline void _morv_hr_info_head(MORV_GEN *gen, const char *method_line) {
  morv_textbuf *info = gen->info_text;
  const morv_distr_cont &D = gen->distr->data.cont;
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = HR\n");
  _morv_textbuf_append(info, "   domain    = (%g, %g)\n\n", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "method: %s\n\n", method_line);
  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   E[#interations] = %.2f  [approx.]\n\n",
                       morv_test_count_urn(gen, 10000, 0, nullptr) / 10000.);
}

/* The parameters block (help only): the method's own line (may be null), the
   verify line, an empty line, the hint (null: none) and an empty line. */
static inline void _morv_hr_info_params(MORV_GEN *gen, const char *param_line, const char *hint) {
  morv_textbuf *info = gen->info_text;
  _morv_textbuf_append(info, "parameters:\n");
  if (param_line) _morv_textbuf_append(info, "%s", param_line);
  if (gen->variant & MORV_HR_VARIANT_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
  _morv_textbuf_append(info, "\n");
  if (hint) _morv_textbuf_append(info, "[ Hint: %s ]\n", hint);
  _morv_textbuf_append(info, "\n");
}

#endif

#endif
