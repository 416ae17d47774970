/** @file
 * Object types, callback shapes and common constants of the library.
 *
 * The four object types are incomplete: they are made, changed and freed only
 * through the library's calls.
 */
#ifndef MORVEL_TYPES_H
#define MORVEL_TYPES_H

#include <math.h>

#ifdef __cplusplus
extern "C" {
#endif

/**
 * A distribution object: a continuous, discrete, multivariate, empirical or
 * matrix distribution with its functions and known properties. Made by a kind
 * constructor such as morv_distr_cont_new() or a family such as
 * morv_distr_normal(); the caller frees it with morv_distr_free().
 */
typedef struct morv_distr MORV_DISTR;

/**
 * A parameter object: a method with its settings for one distribution, made
 * by a method constructor such as morv_tdr_new(). It borrows the distribution
 * and the uniform generator. morv_init() consumes it; one that is not passed
 * to morv_init() is freed with morv_par_free().
 */
typedef struct morv_par MORV_PAR;

/**
 * A generator object, made by morv_init(): draws variates with the sampling
 * calls such as morv_sample_cont(). It owns a private copy of its distribution
 * (unless morv_set_use_distr_privatecopy() said otherwise) and borrows its
 * uniform generator. The caller frees it with morv_free().
 */
typedef struct morv_gen MORV_GEN;

/**
 * A uniform generator object: the source of the uniform random numbers in
 * (0,1) that generators draw from. Made by morv_urng_new(),
 * morv_urng_rngstream_new() or morv_urng_rngstream_seed_new(); the caller
 * frees its own objects with morv_urng_free().
 */
typedef struct morv_urng MORV_URNG;

/**
 * A function of a continuous univariate distribution (PDF, its derivative,
 * logPDF, its derivative, CDF, logCDF, hazard rate).
 * @param x     the argument.
 * @param distr the distribution object it belongs to: its parameters are at
 *              hand through morv_distr_cont_get_pdfparams() and its caller's
 *              data through morv_distr_get_extobj().
 * @return the value at x.
 */
typedef double MORV_CONT_FN(double x, const MORV_DISTR *distr);

/**
 * A function of a discrete distribution (PMF or CDF).
 * @param k     the argument.
 * @param distr the distribution object it belongs to.
 * @return the value at k.
 */
typedef double MORV_DISCR_FN(int k, const MORV_DISTR *distr);

/**
 * The inverse of the CDF of a discrete distribution.
 * @param u     a probability in [0,1].
 * @param distr the distribution object it belongs to.
 * @return the smallest k with CDF(k) >= u.
 */
typedef int MORV_DISCR_INVCDF_FN(double u, const MORV_DISTR *distr);

/**
 * The inverse of the CDF of a continuous distribution.
 * @param u     a probability in [0,1].
 * @param distr the distribution object it belongs to.
 * @return the point x with CDF(x) = u.
 */
typedef double MORV_CONT_INVCDF_FN(double u, const MORV_DISTR *distr);

/**
 * A function of a multivariate distribution (PDF or logPDF).
 * @param x     the point, an array of the distribution's dimension.
 * @param distr the distribution object it belongs to.
 * @return the value at x.
 */
typedef double MORV_CVEC_FN(const double *x, const MORV_DISTR *distr);

/**
 * The gradient of a function of a multivariate distribution.
 * @param result receives the gradient, an array of the dimension.
 * @param x      the point.
 * @param distr  the distribution object it belongs to.
 * @return MORV_OK, or an error code.
 */
typedef int MORV_CVEC_GRAD_FN(double *result, const double *x, const MORV_DISTR *distr);

/**
 * One partial derivative of a function of a multivariate distribution.
 * @param x     the point.
 * @param coord the coordinate, 0 to dimension - 1.
 * @param distr the distribution object it belongs to.
 * @return the partial derivative at x.
 */
typedef double MORV_CVEC_PDERIV_FN(const double *x, int coord, const MORV_DISTR *distr);

/**
 * An error handler: receives every error and warning that the library
 * reports, before the error number is set (see morv_set_error_handler()).
 * @param objid     identifier of the reporting object: a generator
 *                  identifier such as "TDR.001", a distribution name, or a
 *                  fixed name such as "URNG"; may be null.
 * @param file      the library's source path of the report, such as
 *                  "src/methods/tdr_init".
 * @param line      the source line of the report.
 * @param errortype "error" or "warning".
 * @param errcode   the error code, one of MORV_ERR_...
 * @param reason    a short text; may be empty.
 */
typedef void MORV_ERROR_HANDLER(const char *objid, const char *file, int line,
                                const char *errortype, int errcode, const char *reason);

/** Generic failure result of calls that return a status. */
#define MORV_FAILURE 1

/** Largest number of parameters of a univariate distribution. */
#define MORV_MAX_PARAMS 5

/** Positive infinity as a double: the error result of calls returning a double. */
#ifdef INFINITY
#define MORV_INFINITY ((double)INFINITY)
#else
#define MORV_INFINITY HUGE_VAL
#endif

#ifdef __cplusplus
}
#endif

#endif
