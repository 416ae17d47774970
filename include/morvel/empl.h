/** @file
 * EMPL: sampling from the linear interpolation of the empirical distribution
   function of an observed sample. */
#ifndef MORVEL_EMPL_H
#define MORVEL_EMPL_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method EMPL for an empirical distribution
 * with a sample of at least two observations.
 *
 * The distribution function of the variates is the piecewise linear
 * interpolation through (x_(j), j/(n-1)), j = 0..n-1, of the sorted sample:
 * every variate lies between the smallest and the largest observation. The
 * method has no settings; it uses the library's default uniform generator.
 *
 * @param distribution a continuous empirical distribution (borrowed: it must
 *        stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or
 *         null after an error: MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID
 *         (another kind), MORV_ERR_DISTR_INCOMPLETE "observed sample" (no
 *         sample) or "number of observed sample" (fewer than two)
 */
MORV_PAR *morv_empl_new(const MORV_DISTR *distribution);

#ifdef __cplusplus
}
#endif

#endif
