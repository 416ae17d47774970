/** @file
 * DGT: the guide table method for discrete distributions (inversion).
 *
 * Needs a finite probability vector (PV), or a PMF over a domain from which
 * one can be tabulated at set-up. Exact, by inversion: a variate is the
 * smallest k whose cumulated probability reaches a uniform number, found by a
 * sequential search that starts where a guide table points. Set-up is linear
 * in the length of the vector; sampling takes about 1 + 1/guidefactor
 * look-ups on average.
 *
 * The setters report with identifier "DGT": a null parameter object
 * MORV_ERR_NULL_POINTER, one of another method MORV_ERR_PAR_INVALID (errors).
 */
#ifndef MORVEL_DGT_H
#define MORVEL_DGT_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Makes a DGT parameter object for a discrete distribution (guide factor 1).
 * It borrows the distribution, which must stay valid until morv_init(), and
 * the main default uniform generator.
 * @param distribution a discrete distribution with a PV, or with a PMF whose
 *                     vector can be made (a domain of fewer than 100000
 *                     points, or a known sum; the warning
 *                     MORV_ERR_DISTR_INCOMPLETE "PV. Try to compute it." says
 *                     that it will be).
 * @return the parameter object, consumed by morv_init() or freed with
 *         morv_par_free(); null after an error (identifier "DGT"): a null
 *         distribution (MORV_ERR_NULL_POINTER), one of another kind
 *         (MORV_ERR_DISTR_INVALID), or one without a usable vector
 *         (MORV_ERR_DISTR_INCOMPLETE "PV").
 *
 * Reports of morv_init() on a DGT parameter object, errors with the generator
 * identifier and MORV_ERR_GEN_DATA: "probability < 0", "probability not
 * finite", "sum of probabilities not finite", "sum of probabilities = 0".
 */
MORV_PAR *morv_dgt_new(const MORV_DISTR *distribution);

/**
 * Sets the relative size of the guide table (entries per point of the
 * vector). Larger tables mean fewer look-ups.
 * @param par    the parameter object.
 * @param factor the size, >= 0 (default 1); 0 means a plain sequential
 *               search; above 100 morv_init() warns and uses 100.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning, "relative table size <
 *         0") for negative values or NaN, keeping the previous one.
 */
int morv_dgt_set_guidefactor(MORV_PAR *par, double factor);

/**
 * Sets the variant of the table's construction; without it vectors of up to
 * 1000 points take variant 2, longer ones variant 1.
 * @param par     the parameter object.
 * @param variant 1 (table entries found by dividing the cumulated sums) or 2
 *                (by adding up the steps).
 * @return MORV_OK; MORV_ERR_PAR_VARIANT (warning) for other values.
 */
int morv_dgt_set_variant(MORV_PAR *par, unsigned variant);

#ifdef __cplusplus
}
#endif

#endif
