/** @file
 * DSTD: special generators of the standard discrete families. */
#ifndef MORVEL_DSTD_H
#define MORVEL_DSTD_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Makes a parameter object of the DSTD method (special generator for a discrete standard
 * distribution) for a distribution made by one of the standard discrete family constructors
 * (binomial, geometric, hypergeometric, logarithmic, poisson, zipf).
 *
 * The object has the default variant (`MORV_STDGEN_DEFAULT`), the default uniform generator
 * and the default debugging flags. It borrows the distribution, which must stay valid until
 * `morv_init`; `morv_init` takes ownership of the parameter object (it frees it), otherwise
 * the caller frees it with `morv_par_free`. The generator samples the family's own domain
 * only: `morv_init` and `morv_reinit` fail (error `MORV_ERR_GEN_DATA`, reason "domain
 * changed") after the caller changed the domain.
 *
 * Reports (identifier "DSTD"): error `MORV_ERR_NULL_POINTER` for a null distribution; error
 * `MORV_ERR_DISTR_INVALID` for a distribution that is not discrete (empty reason) or not a
 * standard distribution (reason "standard distribution"); error `MORV_ERR_DISTR_INCOMPLETE`,
 * reason "init() for special generators", for a family without special generators
 * (negativebinomial).
 *
 * @param distribution a discrete standard distribution (borrowed)
 * @return the new parameter object, or null after a reported error
 */
MORV_PAR *morv_dstd_new(const MORV_DISTR *distribution);

/**
 * Chooses the special generator of the family by its variant number. The family is asked
 * whether it knows the variant before the choice is kept. Variants: binomial 0, 1 (BRUEC);
 * geometric 0, -1 (inversion); hypergeometric 0, 1 (HRUEC); logarithmic 0, 1 (LS and LK);
 * poisson 0, 1 (table look-up below mean 10, else PD) and 2 (table look-up, else PPRSC);
 * zipf 0, 1 (ZET).
 *
 * Reports (identifier "DSTD"): error `MORV_ERR_NULL_POINTER` for a null parameter object or
 * one without a distribution; error `MORV_ERR_PAR_INVALID` for a parameter object of another
 * method; warning `MORV_ERR_PAR_VARIANT` (empty reason) for a variant the family does not
 * offer, in which case the previous variant is kept.
 *
 * @param par DSTD parameter object
 * @param variant the family's variant number
 * @return `MORV_OK`, or the code of the report
 */
int morv_dstd_set_variant(MORV_PAR *par, int variant);

#ifdef __cplusplus
}
#endif

#endif
