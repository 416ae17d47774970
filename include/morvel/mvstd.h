/** @file
 * MVSTD: the special generator of a standard multivariate family (the multinormal one). */
#ifndef MORVEL_MVSTD_H
#define MORVEL_MVSTD_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Makes a parameter object of the MVSTD method (special generator for a multivariate continuous
 * standard distribution) for a distribution made by a multivariate family that has a special
 * generator: only morv_distr_multinormal() has one. Its generator draws mu + L z, where L is the
 * lower triangular Cholesky factor of the covariance matrix and z a vector of independent
 * standard normal variates from an auxiliary CSTD generator (default variant) on the same
 * uniform generator. The method has no settings.
 *
 * The object has the default uniform generator and the default debugging flags. It borrows the
 * distribution, which must stay valid until morv_init(); morv_init() takes ownership of the
 * parameter object (it frees it), otherwise the caller frees it with morv_par_free().
 * morv_init() refuses a distribution with a rectangular domain (errors
 * MORV_ERR_GEN_CONDITION "truncated domain not allowed", then MORV_ERR_GEN_DATA "variant for
 * special generator") and returns null.
 *
 * Reports (identifier "MVSTD"): error MORV_ERR_NULL_POINTER for a null distribution; error
 * MORV_ERR_DISTR_INVALID for a distribution that is not continuous multivariate (empty reason)
 * or not a standard one (reason "standard distribution"); error MORV_ERR_DISTR_INCOMPLETE,
 * reason "init() for special generators", for a family without a special generator
 * (multicauchy, multistudent, multiexponential, copula).
 *
 * @param distribution a continuous multivariate standard distribution (borrowed)
 * @return the new parameter object, or null after a reported error
 */
MORV_PAR *morv_mvstd_new(const MORV_DISTR *distribution);

#ifdef __cplusplus
}
#endif

#endif
