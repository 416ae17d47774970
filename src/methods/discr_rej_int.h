/* Pieces shared by the rejection methods for discrete mass functions (DARI,
   DSROU, DSS). Header-only so that reports name the file of the method. */
#ifndef MORVEL_DISCR_REJ_INT_H
#define MORVEL_DISCR_REJ_INT_H

#include <cmath>

#include "methods/x_gen_int.h"

namespace {

// Constructor checks: a discrete distribution, with a mass function when
// need_pmf. Reports and returns false otherwise.
inline bool discr_rej_check_distr(const MORV_DISTR *distr, const char *name, bool need_pmf) {
  if (distr == nullptr) {
    _morv_error(name, MORV_ERR_NULL_POINTER, "");
    return false;
  }
  if (distr->type != MORV_DISTR_DISCR) {
    _morv_error(name, MORV_ERR_DISTR_INVALID, "");
    return false;
  }
  if (need_pmf && distr->data.discr.pmf == nullptr) {
    _morv_error(name, MORV_ERR_DISTR_INCOMPLETE, "PMF");
    return false;
  }
  return true;
}

// Parameter object with the method's defaults that every method shares.
inline MORV_PAR *discr_rej_par_new(const MORV_DISTR *distr, int record_size, unsigned method,
                                   MORV_GEN *(*init)(MORV_PAR *)) {
  return _morv_par_new_default(distr, record_size, method, init);
}

// Preamble of a setter: MORV_OK, or the code of the error reported.
inline int discr_rej_check_par(const MORV_PAR *par, unsigned method, const char *name) {
  return _morv_par_check(par, method, name);
}

// Preamble of a change call: MORV_OK, or the code of the error reported.
inline int discr_rej_check_gen(const MORV_GEN *gen, unsigned method, const char *name) {
  return _morv_gen_check(gen, method, name);
}

inline void discr_rej_set_bit(unsigned &bits, unsigned bit, int on) {
  bits = on ? (bits | bit) : (bits & ~bit);
}

// Sampler of a generator switched off by a failure while sampling: every
// draw gives 0 with a report, so that no value passes unnoticed.
inline int discr_rej_off_sample(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "generator switched off: reinitialise it");
  return 0;
}

// Switches a generator off after the report of a failure while sampling, so
// that further draws do not run into the same bound again; morv_reinit with
// right data revives it. Returns the error value 0.
inline int discr_rej_switch_off(MORV_GEN *gen) {
  gen->sample.discr = discr_rej_off_sample;
  return 0;
}

// Switches the verify bit of a generator and its sampler; a generator left
// with the error sampler by a failed reinitialisation is not touched.
inline int discr_rej_chg_verify(MORV_GEN *gen, unsigned method, const char *name, unsigned bit,
                                int verify, void (*choose_sampler)(MORV_GEN *)) {
  if (int status = discr_rej_check_gen(gen, method, name); status != MORV_OK) return status;
  if (gen->sample.discr == _morv_sample_discr_error || gen->sample.discr == discr_rej_off_sample)
    return MORV_FAILURE;
  discr_rej_set_bit(gen->variant, bit, verify);
  choose_sampler(gen);
  return MORV_OK;
}

// Destroy routine's preamble: false for null, and for another method's
// generator after a warning.
inline bool discr_rej_free_ok(const MORV_GEN *gen, unsigned method) {
  if (gen == nullptr) return false;
  if (gen->method != method) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return false;
  }
  return true;
}

// A mass function value met in a set-up: false after a report when it is not
// a finite number >= 0.
inline bool discr_rej_value_ok(const MORV_GEN *gen, double p) {
  if (p >= 0.0 && std::isfinite(p)) return true;
  _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PMF(k) not a finite number >= 0");
  return false;
}

// Mode of the distribution, searched for when not known (with the warning
// every method gives). Returns MORV_OK or the code of the error reported.
inline int discr_rej_need_mode(MORV_GEN *gen) {
  if (gen->distr->set & MORV_DS_MODE) return MORV_OK;
  _morv_warning(gen->genid, MORV_ERR_DISTR_INCOMPLETE, "mode: try finding it (numerically)");
  if (morv_distr_discr_upd_mode(gen->distr) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_DISTR_INCOMPLETE, "mode");
    return MORV_ERR_DISTR_INCOMPLETE;
  }
  return MORV_OK;
}

// Head of the information text of DARI and DSROU: identifier, distribution
// block, domain and mode (with "[numeric.]" for a mode found numerically).
inline void discr_rej_info_head(const MORV_GEN *gen) {
  morv_textbuf *info = gen->info_text;
  const struct morv_distr_discr &D = gen->distr->data.discr;
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = PMF\n");
  _morv_textbuf_append(info, "   domain    = (%d, %d)\n", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "   mode      = %d   %s\n", D.mode,
                       (gen->distr->set & MORV_DS_MODE_APPROX) ? "[numeric.]" : "");
}

// Sampling loops give up after this many trials. With a right mode and sum
// the set-ups bound the acceptance probability of a trial below by 1/200, so
// a correct generator reaches it with probability below e^-50; it is reached
// when mode or sum are wrong, or the mass function misbehaves while sampling
// (NaN, or larger than at set-up), and then a draw costs a bounded time.
constexpr long kDiscrRejMaxTrials = 10000;

inline int discr_rej_give_up(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "too many rejections: PMF wrong?");
  return discr_rej_switch_off(gen);
}

} // namespace

#endif
