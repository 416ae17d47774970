/* Standard distributions: identifiers and constructors of the families. */
#ifndef MORVEL_DISTRIBUTIONS_H
#define MORVEL_DISTRIBUTIONS_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Identifiers of the standard continuous families. The lowest bit marks a
   standard distribution, the next byte numbers the family. */
#define MORV_DISTR_BETA 0x0101u
#define MORV_DISTR_CAUCHY 0x0201u
#define MORV_DISTR_CHI 0x0301u
#define MORV_DISTR_CHISQUARE 0x0401u
#define MORV_DISTR_EXPONENTIAL 0x0601u
#define MORV_DISTR_EXTREME_I 0x0701u
#define MORV_DISTR_EXTREME_II 0x0801u
#define MORV_DISTR_F 0x0901u
#define MORV_DISTR_GAMMA 0x0a01u
#define MORV_DISTR_GIG 0x0b01u
#define MORV_DISTR_LAPLACE 0x0c01u
#define MORV_DISTR_LOGISTIC 0x0d01u
#define MORV_DISTR_LOGNORMAL 0x0e01u
#define MORV_DISTR_LOMAX 0x0f01u
#define MORV_DISTR_NORMAL 0x1001u
#define MORV_DISTR_PARETO 0x1101u
#define MORV_DISTR_POWEREXPONENTIAL 0x1201u
#define MORV_DISTR_RAYLEIGH 0x1301u
#define MORV_DISTR_SLASH 0x1401u
#define MORV_DISTR_STUDENT 0x1501u
#define MORV_DISTR_TRIANGULAR 0x1601u
#define MORV_DISTR_WEIBULL 0x1801u
#define MORV_DISTR_UNIFORM 0x2001u
#define MORV_DISTR_BURR_I 0xb001u
#define MORV_DISTR_BURR_II 0xb101u
#define MORV_DISTR_BURR_III 0xb201u
#define MORV_DISTR_BURR_IV 0xb301u
#define MORV_DISTR_BURR_V 0xb401u
#define MORV_DISTR_BURR_VI 0xb501u
#define MORV_DISTR_BURR_VII 0xb601u
#define MORV_DISTR_BURR_VIII 0xb701u
#define MORV_DISTR_BURR_IX 0xb801u
#define MORV_DISTR_BURR_X 0xb901u
#define MORV_DISTR_BURR_XI 0xba01u
#define MORV_DISTR_BURR_XII 0xbb01u

/* Constructors of the continuous families: a parameter vector (may be null
   when n_params is 0) and its length; null after a reported error. */
MORV_DISTR *morv_distr_beta(const double *params, int n_params);
MORV_DISTR *morv_distr_burr(const double *params, int n_params);
MORV_DISTR *morv_distr_cauchy(const double *params, int n_params);
MORV_DISTR *morv_distr_chi(const double *params, int n_params);
MORV_DISTR *morv_distr_chisquare(const double *params, int n_params);
MORV_DISTR *morv_distr_exponential(const double *params, int n_params);
MORV_DISTR *morv_distr_extremeI(const double *params, int n_params);
MORV_DISTR *morv_distr_extremeII(const double *params, int n_params);
MORV_DISTR *morv_distr_F(const double *params, int n_params);
MORV_DISTR *morv_distr_gamma(const double *params, int n_params);
MORV_DISTR *morv_distr_gig(const double *params, int n_params);
MORV_DISTR *morv_distr_laplace(const double *params, int n_params);
MORV_DISTR *morv_distr_logistic(const double *params, int n_params);
MORV_DISTR *morv_distr_lognormal(const double *params, int n_params);
MORV_DISTR *morv_distr_lomax(const double *params, int n_params);
MORV_DISTR *morv_distr_normal(const double *params, int n_params);
MORV_DISTR *morv_distr_pareto(const double *params, int n_params);
MORV_DISTR *morv_distr_powerexponential(const double *params, int n_params);
MORV_DISTR *morv_distr_rayleigh(const double *params, int n_params);
MORV_DISTR *morv_distr_slash(const double *params, int n_params);
MORV_DISTR *morv_distr_student(const double *params, int n_params);
MORV_DISTR *morv_distr_triangular(const double *params, int n_params);
MORV_DISTR *morv_distr_uniform(const double *params, int n_params);
MORV_DISTR *morv_distr_weibull(const double *params, int n_params);

#ifdef __cplusplus
}
#endif

#endif
