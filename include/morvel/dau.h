/** @file
 * DAU: the alias-urn method for discrete distributions.
 *
 * Needs a finite probability vector (PV), or a PMF over a domain from which
 * one can be tabulated at set-up. Exact; sampling takes one uniform number
 * and at most two look-ups whatever the vector, set-up is linear in its
 * length. Not an inversion: the variates are not monotone in the uniform
 * numbers.
 *
 * The setter reports with identifier "DAU": a null parameter object
 * MORV_ERR_NULL_POINTER, one of another method MORV_ERR_PAR_INVALID (errors).
 */
#ifndef MORVEL_DAU_H
#define MORVEL_DAU_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Makes a DAU parameter object for a discrete distribution (urn factor 1).
 * It borrows the distribution, which must stay valid until morv_init(), and
 * the main default uniform generator.
 * @param distribution a discrete distribution with a PV, or with a PMF whose
 *                     vector can be made (see morv_dgt_new()).
 * @return the parameter object, consumed by morv_init() or freed with
 *         morv_par_free(); null after an error (identifier "DAU"): a null
 *         distribution (MORV_ERR_NULL_POINTER), one of another kind
 *         (MORV_ERR_DISTR_INVALID), or one without a usable vector
 *         (MORV_ERR_DISTR_INCOMPLETE "PV").
 *
 * Reports of morv_init() on a DAU parameter object, errors with the generator
 * identifier and MORV_ERR_GEN_DATA: "probability < 0", "probability not
 * finite", "sum of probabilities not finite", "sum of probabilities = 0".
 */
MORV_PAR *morv_dau_new(const MORV_DISTR *distribution);

/**
 * Sets the relative size of the urn (urns per point of the vector).
 * @param par    the parameter object.
 * @param factor the size, >= 1 (default 1); above 100 morv_init() warns and
 *               uses 100.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning, "relative urn size < 1.")
 *         below 1 or for NaN, keeping the previous value.
 */
int morv_dau_set_urnfactor(MORV_PAR *par, double factor);

#ifdef __cplusplus
}
#endif

#endif
