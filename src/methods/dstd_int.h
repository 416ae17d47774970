/* DSTD: the generator record shared with the special generators of the
   discrete families, and the helpers those generators use. */
#ifndef MORVEL_DSTD_INT_H
#define MORVEL_DSTD_INT_H

#include <climits>

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* set bit of the parameter object: the variant was chosen by the caller */
#define DSTD_SET_VARIANT 0x01u

struct morv_dstd_par {
  char unused; /* the method has no setting besides the variant */
};

struct morv_dstd_gen {
  double *gen_param; /* set-up constants of the special generator, owned */
  int n_gen_param;
  int *gen_iparam; /* integer set-up values and state, owned */
  int n_gen_iparam;
  double umin; /* 0 and 1: DSTD samples no truncated domain */
  double umax;
  int is_inversion;                /* 1 for generators that work by inversion */
  const char *sample_routine_name; /* not owned */
};

/* Family side of the special generators, called with a parameter object and
   no generator (is the variant valid?) or with a generator and no parameter
   object (install the sampler). The variant and the distribution come from
   whichever object was given. */
int _morv_dstd_variant(const MORV_PAR *par, const MORV_GEN *gen);
const MORV_DISTR *_morv_dstd_distr(const MORV_PAR *par, const MORV_GEN *gen);
/* unknown variant: a warning MORV_ERR_SHOULD_NOT_HAPPEN when a generator was
   given; MORV_FAILURE */
int _morv_dstd_unknown_variant(const MORV_GEN *gen);
/* installs the sampling routine and its name; inversion generators also
   raise is_inversion */
void _morv_dstd_set_sampler(MORV_GEN *gen, int (*sample)(MORV_GEN *), const char *name,
                            int is_inversion);
/* gen_param of n entries and gen_iparam of n ints, allocated on first use
   and kept over reinitialisations; every entry is 0 on return */
double *_morv_dstd_gen_param(MORV_GEN *gen, int n);
int *_morv_dstd_gen_iparam(MORV_GEN *gen, int n);
/* A sampling loop that made no progress (the uniform generator only gives
   numbers every trial rejects, or parameters that double precision cannot
   serve): error MORV_ERR_GEN_SAMPLING, the generator is switched off (every
   later draw reports MORV_ERR_GEN_CONDITION) until morv_reinit succeeds;
   returns the error value 0. */
int _morv_dstd_no_progress(MORV_GEN *gen);

#ifdef __cplusplus
}
#endif

#define DSTD_GEN(gen) (static_cast<morv_dstd_gen *>((gen)->method_gen))

/* installs a sampling routine under its own name */
#define DSTD_SET_SAMPLER(gen, routine, inversion)                                                  \
  _morv_dstd_set_sampler(gen, routine, #routine, inversion)

/* Bound of every rejection loop: every valid set-up accepts a trial with a
   probability far above 400 / 2^22, so only a broken uniform generator (or
   parameters beyond what the generator's formulas hold) reaches it. */
constexpr long kDstdMaxTrials = 1L << 22;

/* a uniform number of the generator */
inline double _morv_dstd_u(MORV_GEN *gen) { return _morv_call_urng(gen->urng); }

/* A variate computed in double converted to int: values from the largest int
   on (and NaN, which no valid set-up gives) stand for the unbounded right
   end, 2147483647. The argument must be >= 0 (callers test that first). */
inline int _morv_dstd_to_int(double x) {
  return x < static_cast<double>(INT_MAX) ? static_cast<int>(x) : INT_MAX;
}

#endif
