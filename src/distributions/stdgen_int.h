/* Special generators of the standard continuous families: the routine each
   family installs as its init_special (see methods/cstd_int.h for the
   protocol). */
#ifndef MORVEL_STDGEN_INT_H
#define MORVEL_STDGEN_INT_H

#include "distr/distr_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A routine built on inversion_init may be called with a null gen: it then only tells whether the
   variant exists and sets no sampler. MORV_INVERSION_GENERATOR pastes its family argument into the
   name, so weibull yields _morv_stdgen_weibull_init, and the spelling there must match the
   declaration here. */
int _morv_stdgen_beta_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_burr_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_cauchy_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_chi_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_exponential_init(MORV_PAR *par, MORV_GEN *gen);
/* This and the extremeII routine have the same type, so the compiler accepts either one in a
   family_def; only the name tells them apart. */
int _morv_stdgen_extremeI_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_extremeII_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_gamma_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_gig_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_laplace_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_logistic_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_lomax_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_normal_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_pareto_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_powerexponential_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_slash_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_student_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_triangular_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_uniform_init(MORV_PAR *par, MORV_GEN *gen);
int _morv_stdgen_weibull_init(MORV_PAR *par, MORV_GEN *gen);

/* the normal generators, also used directly by the generators that need
   normal variates */
double _morv_stdgen_sample_normal_acr(MORV_GEN *gen);
double _morv_stdgen_sample_normal_bm(MORV_GEN *gen);
double _morv_stdgen_sample_normal_pol(MORV_GEN *gen);
double _morv_stdgen_sample_normal_kr(MORV_GEN *gen);
double _morv_stdgen_sample_normal_nquo(MORV_GEN *gen);
double _morv_stdgen_sample_normal_quo(MORV_GEN *gen);
double _morv_stdgen_sample_normal_leva(MORV_GEN *gen);
double _morv_stdgen_sample_normal_sum(MORV_GEN *gen);
/* MORV_INVERSION_GENERATOR with the family normal would define this name and
   _morv_stdgen_normal_init together, so it cannot stand beside a separate definition of either. */
double _morv_stdgen_sample_normal_inv(MORV_GEN *gen);

#ifdef __cplusplus
}
#endif

#endif
