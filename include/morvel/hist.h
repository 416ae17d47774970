/** @file
 * HIST: sampling from a histogram, uniformly inside a bin chosen by its
   probability. */
#ifndef MORVEL_HIST_H
#define MORVEL_HIST_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method HIST for an empirical distribution
 * with a histogram: bin probabilities (weights, need not sum to 1) and either
 * a range of equal bins (morv_distr_cemp_set_hist) or bin boundaries
 * (morv_distr_cemp_set_hist_bins).
 *
 * A bin is found by inversion through a guide table, the variate is uniform
 * inside it; a bin of probability 0 is never drawn. The method has no
 * settings; it uses the library's default uniform generator. morv_init fails
 * with the error MORV_ERR_GEN_DATA "probability < 0", "probability not
 * finite", "sum of probabilities = 0" or "sum of probabilities not finite".
 *
 * @param distribution a continuous empirical distribution (borrowed: it must
 *        stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or
 *         null after an error: MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID
 *         (another kind), MORV_ERR_DISTR_INCOMPLETE "histogram" (no
 *         probabilities or no range)
 */
MORV_PAR *morv_hist_new(const MORV_DISTR *distribution);

#ifdef __cplusplus
}
#endif

#endif
