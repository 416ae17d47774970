/** @file
 * UNIF: the uniform generator as a generator object, so that a uniform
 * generator can be used wherever a generator object is expected.
 */
#ifndef MORVEL_UNIF_H
#define MORVEL_UNIF_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Makes a UNIF parameter object: its generator passes the numbers of its
 * uniform generator (the main default unless morv_set_urng() says otherwise)
 * on unchanged, through morv_sample_cont().
 * @param dummy ignored (the generator has no distribution); may be null.
 * @return the parameter object, consumed by morv_init() or freed with
 *         morv_par_free().
 */
MORV_PAR *morv_unif_new(const MORV_DISTR *dummy);

#ifdef __cplusplus
}
#endif

#endif
