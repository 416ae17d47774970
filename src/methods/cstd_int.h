/* CSTD: the generator record shared with the special generators of the
   continuous families, and the helpers those generators use. */
#ifndef MORVEL_CSTD_INT_H
#define MORVEL_CSTD_INT_H

#include <cmath>

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* set bit of the parameter object: the variant was chosen by the caller */
#define CSTD_SET_VARIANT 0x01u

struct morv_cstd_par {
  char unused; /* the method has no setting besides the variant */
};

struct morv_cstd_gen {
  double *gen_param; /* set-up constants of the special generator, owned */
  int n_gen_param;
  int flag;    /* pair state of the generators that make two variates at a time */
  double umin; /* distribution function at the ends of the truncated domain */
  double umax;
  int is_inversion;                /* 1 for generators that invert the distribution function */
  const char *sample_routine_name; /* not owned */
};

/* Family side of the special generators, called with a parameter object and
   no generator (is the variant valid?) or with a generator and no parameter
   object (install the sampler). */
int _morv_cstd_variant(const MORV_PAR *par, const MORV_GEN *gen);
const MORV_DISTR *_morv_cstd_distr(const MORV_PAR *par, const MORV_GEN *gen);
/* unknown variant: a warning when a generator was given; MORV_FAILURE */
int _morv_cstd_unknown_variant(const MORV_GEN *gen);
/* a failed family condition: error MORV_ERR_GEN_CONDITION, returned */
int _morv_cstd_condition_failed(void);
/* installs the sampling routine and its name; inversion generators also
   raise is_inversion */
void _morv_cstd_set_sampler(MORV_GEN *gen, double (*sample)(MORV_GEN *), const char *name,
                            int is_inversion, MORV_SAMPLE_CONT_ARRAY_FN *sample_array);
/* The families with one generator, under variants 0 and 1: unknown variants
   and a failed family condition (ok false) are refused; with a generator the
   sampler is installed and its set-up run (null: none), whose status is the
   result. */
int _morv_cstd_single_init(const MORV_PAR *par, MORV_GEN *gen, int ok, double (*sample)(MORV_GEN *),
                           const char *name, int (*setup)(MORV_GEN *));
/* gen_param of at least n entries, allocated on first use and kept over
   reinitialisations */
double *_morv_cstd_gen_param(MORV_GEN *gen, int n);
/* the auxiliary standard normal generator, made when there is none yet;
   MORV_OK or MORV_ERR_NULL_POINTER after a report */
int _morv_cstd_make_normal_aux(MORV_GEN *gen);
/* A sampling loop that made no progress (the uniform generator only gives
   numbers every trial rejects): error MORV_ERR_GEN_SAMPLING; +infinity. */
double _morv_cstd_no_progress(MORV_GEN *gen);

/* A variate that is not finite: beyond the range of doubles (reported, the
   largest double of its sign returned) or NaN (reported, +infinity). */
double _morv_cstd_not_finite(MORV_GEN *gen, double x);

#ifdef __cplusplus
}
#endif

#define CSTD_GEN(gen) (static_cast<morv_cstd_gen *>((gen)->method_gen))
#define CSTD_SINGLE_INIT(par, gen, ok, routine, setup)                                             \
  _morv_cstd_single_init(par, gen, ok, routine, #routine, setup)

/* installs a sampling routine under its own name */
#define CSTD_SET_SAMPLER(gen, routine, inversion)                                                  \
  _morv_cstd_set_sampler(gen, routine, #routine, inversion, nullptr)

/* Bound of every rejection loop: every valid set-up accepts a trial with a
   probability far above 400 / 2^22, so only a broken uniform generator
   reaches it. */
constexpr long kCstdMaxTrials = 1L << 22;
/* bound of the redraws of a uniform number at an end of (0, 1) */
constexpr int kCstdMaxRedraws = 1000;

/* a uniform number of the generator */
inline double _morv_cstd_u(MORV_GEN *gen) { return _morv_call_urng(gen->urng); }

/* every variate leaves a sampler through this test */
inline double _morv_cstd_finite(MORV_GEN *gen, double x) {
  if (__builtin_expect(x - x == 0.0, 1)) return x; // finite
  return _morv_cstd_not_finite(gen, x);
}

/* -log(1 - U) for U in (0, 1): through log1p where 1 - U would lose digits
   of a small result, else through the faster log (1 - U then rounds by at
   most 2^-54, a few units in the last place of the result). */
inline double _morv_cstd_neg_log1m(double U) {
  return U < 0.0625 ? -std::log1p(-U) : -std::log(1.0 - U);
}

/* A variate of an inversion generator kept inside the (truncated) domain,
   where rounding of F^-1(F(x)) could leave it. */
inline double _morv_cstd_in_domain(MORV_GEN *gen, double x) {
  const double *t = gen->distr->data.cont.trunc;
  x = x < t[0] ? t[0] : (x > t[1] ? t[1] : x);
  return _morv_cstd_finite(gen, x);
}

#endif
