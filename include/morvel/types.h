/* Object types, callback shapes and common constants of the library. */
#ifndef MORVEL_TYPES_H
#define MORVEL_TYPES_H

#include <math.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct morv_distr MORV_DISTR;
typedef struct morv_par MORV_PAR;
typedef struct morv_gen MORV_GEN;
typedef struct morv_urng MORV_URNG;

typedef double MORV_CONT_FN(double x, const MORV_DISTR *distr);
typedef double MORV_DISCR_FN(int k, const MORV_DISTR *distr);
typedef int MORV_DISCR_INVCDF_FN(double u, const MORV_DISTR *distr);
typedef double MORV_CONT_INVCDF_FN(double u, const MORV_DISTR *distr);
typedef double MORV_CVEC_FN(const double *x, const MORV_DISTR *distr);
typedef int MORV_CVEC_GRAD_FN(double *result, const double *x, const MORV_DISTR *distr);
typedef double MORV_CVEC_PDERIV_FN(const double *x, int coord, const MORV_DISTR *distr);
typedef void MORV_ERROR_HANDLER(const char *objid, const char *file, int line,
                                const char *errortype, int errcode, const char *reason);

/* generic failure result of calls that return a status */
#define MORV_FAILURE 1

/* largest number of parameters of a distribution */
#define MORV_MAX_PARAMS 5

#ifdef INFINITY
#define MORV_INFINITY ((double)INFINITY)
#else
#define MORV_INFINITY HUGE_VAL
#endif

#ifdef __cplusplus
}
#endif

#endif
