/* EMPK, EMPL and HIST (methods for empirical univariate distributions):
   records and the pieces they share. Header-only helpers, so that reports
   name the file of the method that uses them. */
#ifndef MORVEL_EMPIRICAL_INT_H
#define MORVEL_EMPIRICAL_INT_H

#include <cmath>

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* EMPK set flags */
#define EMPK_FLAG_KERNVAR 0x001u /* kernel variance known */
#define EMPK_FLAG_ALPHA 0x002u
#define EMPK_FLAG_BETA 0x004u
#define EMPK_FLAG_SMOOTH 0x008u
#define EMPK_FLAG_KERNEL 0x010u  /* standard kernel chosen */
#define EMPK_FLAG_KERNGEN 0x020u /* caller's kernel generator */

/* EMPK variant bits */
#define EMPK_VARIANT_VARCOR 0x001u   /* variance correction */
#define EMPK_VARIANT_POSITIVE 0x002u /* mirroring at 0 */

struct empk_par {
  const MORV_GEN *kerngen; /* the caller's kernel generator, not owned; cloned at set-up */
  MORV_GEN *kernel;        /* made by morv_empk_set_kernel, owned; handed to the generator */
  double alpha;            /* bandwidth constant of the kernel */
  double beta;             /* bandwidth constant of the reference density */
  double smoothing;
  double kernvar; /* variance of the kernel */
};

struct empk_gen {
  double *observ; /* sorted sample, inside the generator's distribution */
  int n_observ;
  MORV_GEN *kernel; /* the kernel generator, which is also aux_gen */
  double smoothing;
  double kernvar;
  double bwidth;     /* window width in use */
  double bwidth_opt; /* window width for smoothing 1 */
  double mean_observ;
  double stddev_observ;
  double sconst; /* variance correction factor */
  double alpha;
  double beta;
};

struct empl_gen {
  double *observ; /* sorted sample, inside the generator's distribution */
  int n_observ;
};

struct hist_gen {
  int n_hist;
  double *prob; /* inside the generator's distribution */
  double *bins; /* n_hist + 1 boundaries inside the distribution, or null for equal bins */
  double hmin, hmax, hwidth;
  double sum;    /* total probability */
  double *cumpv; /* n_hist cumulated probabilities, owned */
  int *guide;    /* n_hist entries, owned (one block with cumpv) */
  double vmax;   /* the largest u sum that the search may see: below sum */
};

#define EMPK_PAR(par) (static_cast<struct empk_par *>((par)->method_par))
#define EMPK_GEN(gen) (static_cast<struct empk_gen *>((gen)->method_gen))
#define EMPL_GEN(gen) (static_cast<struct empl_gen *>((gen)->method_gen))
#define HIST_GEN(gen) (static_cast<struct hist_gen *>((gen)->method_gen))

MORV_GEN *_morv_empk_init(MORV_PAR *par);
MORV_GEN *_morv_empl_init(MORV_PAR *par);
MORV_GEN *_morv_hist_init(MORV_PAR *par);

#ifdef __cplusplus
}

namespace {

// A distribution for a method that needs a sample: an empirical univariate
// one with at least two observations. Reports and returns false otherwise.
inline bool emp_check_sample_distr(const MORV_DISTR *distr, const char *name) {
  if (distr == nullptr) {
    _morv_error(name, MORV_ERR_NULL_POINTER, "");
    return false;
  }
  if (distr->type != MORV_DISTR_CEMP) {
    _morv_error(name, MORV_ERR_DISTR_INVALID, "");
    return false;
  }
  if (distr->data.cemp.sample == nullptr) {
    _morv_error(name, MORV_ERR_DISTR_INCOMPLETE, "observed sample");
    return false;
  }
  if (distr->data.cemp.n_sample <= 1) {
    _morv_error(name, MORV_ERR_DISTR_INCOMPLETE, "number of observed sample");
    return false;
  }
  return true;
}

// A generator of an empirical method (the parameter object is not freed):
// its identifier and routines; no reinitialisation.
inline MORV_GEN *emp_gen_create(MORV_PAR *par, int record_size, const char *name,
                                void (*destroy)(MORV_GEN *), MORV_GEN *(*clone)(const MORV_GEN *),
                                void (*info)(MORV_GEN *, int)) {
  MORV_GEN *gen = _morv_gen_create(par, record_size);
  _morv_gen_set_genid(gen, name);
  gen->destroy = destroy;
  gen->clone = clone;
  gen->reinit = nullptr;
  gen->info = info;
  return gen;
}

// Destroy routine of the three methods: frees what free_tables owns (if
// anything) and the generic part.
inline void emp_free(MORV_GEN *gen, unsigned method, void (*free_tables)(MORV_GEN *)) {
  if (gen == nullptr) return;
  if (gen->method != method) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  if (free_tables) free_tables(gen);
  _morv_gen_free_common(gen);
}

// The sample in the generator's distribution at set-up (the caller may have
// changed it since the constructor): at least two observations, all finite
// (a NaN would also break the sorting). Reports and returns false otherwise.
inline bool emp_observ_ok(const MORV_GEN *gen, const double *x, int n) {
  if (x == nullptr || n <= 1) {
    _morv_error(gen->genid, MORV_ERR_DISTR_INCOMPLETE,
                x ? "number of observed sample" : "observed sample");
    return false;
  }
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(x[i])) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "observation not finite");
      return false;
    }
  return true;
}

// Head of the information text: identifier and the distribution block;
// what describes the data ("length=%d", "histogram of size=%d").
inline void emp_info_head(MORV_GEN *gen, const char *what, int n) {
  morv_textbuf *info = gen->info_text;
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = DATA  [");
  _morv_textbuf_append(info, what, n);
  _morv_textbuf_append(info, "]\n\n");
}

} // namespace
#endif

#endif
