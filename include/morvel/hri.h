/** @file
 * HRI: sampling a distribution on [0, infinity) from its hazard rate when the
   hazard rate is increasing, by thinning below a design point composed with a
   second process above it. */
#ifndef MORVEL_HRI_H
#define MORVEL_HRI_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method HRI for a continuous distribution given
 * by an increasing (non-decreasing) hazard rate.
 *
 * Below the design point p0 the generator thins a Poisson process of the
 * constant rate HR(p0); a first point above p0 is corrected by a second
 * process from p0 with the rate HR - HR(p0). The method samples on
 * [max(left end, 0), infinity): set-up changes the generator's distribution to
 * that domain. The default design point is the left end plus 1. The object
 * borrows the distribution and uses the library's default uniform generator.
 *
 * Set-up (morv_init) and morv_reinit() fail with the error
 * MORV_ERR_GEN_CONDITION "design point p0 not valid" when HR(p0) is not
 * positive and finite; a p0 given but not above the left end of the domain
 * after the change is replaced by the default with the warning
 * MORV_ERR_PAR_SET_FAILED "p0 <= left boundary".
 *
 * @param distribution a continuous distribution with a hazard rate
 *        (morv_distr_cont_set_hr; borrowed: it must stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or null:
 *         error MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID (not continuous)
 *         or MORV_ERR_DISTR_INCOMPLETE "HR"
 */
MORV_PAR *morv_hri_new(const MORV_DISTR *distribution);

/**
 * Sets the design point p0. A point near the median of the distribution
 * makes the draws fastest.
 *
 * @param par an HRI parameter object
 * @param p0 a number above the left end of the distribution's domain
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "p0 <= left
 *         boundary" for p0 at or below the left end, or not a number (value
 *         kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_hri_set_p0(MORV_PAR *par, double p0);

/**
 * Switches verify mode: every evaluation of the hazard rate checks it
 * against the rates of the two processes and reports "HR not increasing"
 * (MORV_ERR_GEN_CONDITION) when it contradicts them; sampling goes on.
 *
 * @param par an HRI parameter object
 * @param verify non-zero to check
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_hri_set_verify(MORV_PAR *par, int verify);

/**
 * Switches verify mode of a generator and installs the matching sampler.
 *
 * @param gen an HRI generator
 * @param verify non-zero to check every evaluation
 * @return MORV_OK; MORV_FAILURE for a generator whose reinitialisation failed
 *         or that was switched off (left unchanged); MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
int morv_hri_chg_verify(MORV_GEN *gen, int verify);

#ifdef __cplusplus
}
#endif

#endif
