/** @file
 * CSTD: special generators of the standard continuous families. */
#ifndef MORVEL_CSTD_H
#define MORVEL_CSTD_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Variant number of a family's default special generator (the same in every family). */
#define MORV_STDGEN_DEFAULT 0

/** Variant number of inversion of the distribution function, offered by the families whose
    default generator is inversion and by the normal family; only inversion generators accept a
    truncated domain. */
#define MORV_STDGEN_INVERSION (-1)

/**
 * Makes a parameter object of the CSTD method (special generator for a continuous standard
 * distribution) for a distribution made by one of the standard family constructors.
 *
 * The object has the default variant (`MORV_STDGEN_DEFAULT`), the default uniform generator
 * and the default debugging flags. It borrows the distribution, which must stay valid until
 * `morv_init`; `morv_init` takes ownership of the parameter object (it frees it), otherwise
 * the caller frees it with `morv_par_free`.
 *
 * Reports (identifier "CSTD"): error `MORV_ERR_NULL_POINTER` for a null distribution; error
 * `MORV_ERR_DISTR_INVALID` for a distribution that is not continuous (empty reason) or not a
 * standard distribution (reason "standard distribution"); error `MORV_ERR_DISTR_INCOMPLETE`,
 * reason "init() for special generators", for a family without special generators
 * (chisquare, F, lognormal, rayleigh).
 *
 * @param distribution a continuous standard distribution (borrowed)
 * @return the new parameter object, or null after a reported error
 */
MORV_PAR *morv_cstd_new(const MORV_DISTR *distribution);

/**
 * Chooses the special generator of the family by its variant number. The family is asked
 * whether it knows the variant for the distribution's parameters before the choice is kept.
 *
 * Reports: error `MORV_ERR_NULL_POINTER` for a null parameter object or one without a
 * distribution; error `MORV_ERR_PAR_INVALID` for a parameter object of another method;
 * warning `MORV_ERR_PAR_VARIANT` (empty reason) for a variant the family does not offer, in
 * which case the previous variant is kept.
 *
 * @param par CSTD parameter object
 * @param variant the family's variant number (`MORV_STDGEN_DEFAULT`, `MORV_STDGEN_INVERSION`
 *        or a number of the family's table)
 * @return `MORV_OK`, or the code of the report
 */
int morv_cstd_set_variant(MORV_PAR *par, int variant);

/**
 * Truncates the domain of a CSTD generator that works by inversion to [left, right]; sampling
 * then inverts the distribution function on [F(left), F(right)]. The truncation holds until
 * the next `morv_reinit`, which restores the domain of the distribution object.
 *
 * Reports: error `MORV_ERR_NULL_POINTER` for a null generator; error `MORV_ERR_GEN_INVALID`
 * for a generator of another method; warning `MORV_ERR_GEN_DATA` when the generator does not
 * work by inversion (reason "truncated domain for non inversion method") or the distribution
 * has no distribution function ("truncated domain, CDF required"); warning
 * `MORV_ERR_DISTR_SET_FAILED` when an end lies outside the domain (it is moved to the domain's
 * end, "truncated domain too large"), when right <= left ("domain, left >= right"), when the
 * two values of the distribution function are very close ("CDF values very close") and, then
 * failing, when they also lie at 0 or 1 or the interval has no probability in double
 * precision ("CDF values at boundary points too close"). On failure nothing changes.
 *
 * @param gen CSTD generator
 * @param left left end of the new domain (may be -infinity)
 * @param right right end of the new domain (may be +infinity)
 * @return `MORV_OK`, or the code of the report
 */
int morv_cstd_chg_truncated(MORV_GEN *gen, double left, double right);

#ifdef __cplusplus
}
#endif

#endif
