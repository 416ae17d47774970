/* Pieces shared by the ratio-of-uniforms methods (AROU, SROU, SSR, NROU):
   the checks of their setters, change calls and getters, and the bound on
   the trials of a rejection loop. Each includer defines its reports' source
   through MORV_SRCPATH, so these are inline and report from there. */
#ifndef MORVEL_ROU_INT_H
#define MORVEL_ROU_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus

/* trials of one draw before a sampler gives up: with any usable hat the
   chance of reaching it is nil, so reaching it means the density, its mode or
   area, or the uniform generator is wrong */
constexpr long MORV_ROU_MAX_TRIALS = 10000000L;

/* the checks of a setter: null or another method's object is reported and
   its code stored in *status; null then, else the object */
static inline MORV_PAR *_morv_rou_par(MORV_PAR *par, unsigned method, const char *name,
                                      int *status) {
  if (par == nullptr) {
    _morv_error(name, MORV_ERR_NULL_POINTER, "");
    *status = MORV_ERR_NULL_POINTER;
    return nullptr;
  }
  if (par->method != method) {
    _morv_error(name, MORV_ERR_PAR_INVALID, "");
    *status = MORV_ERR_PAR_INVALID;
    return nullptr;
  }
  return par;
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

/* the report of a sampler whose loop reached MORV_ROU_MAX_TRIALS; the error
   value */
static inline double _morv_rou_too_many_trials(const MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "too many trials: hat or density wrong");
  return __builtin_inf();
}

#endif

#endif
