/** @file
 * HRB: sampling a distribution on [0, infinity) from its hazard rate when the
   hazard rate is bounded, by thinning a Poisson process of constant rate. */
#ifndef MORVEL_HRB_H
#define MORVEL_HRB_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method HRB for a continuous distribution given
 * by its hazard rate.
 *
 * The generator draws the points of a Poisson process with a constant rate,
 * the upper bound of the hazard rate, from the left end of the domain and
 * accepts each with probability HR(x)/bound. The method samples on
 * [max(left end, 0), infinity): set-up changes the generator's distribution to
 * that domain. Without morv_hrb_set_upperbound() the bound is the hazard rate
 * at the left end, which is right for a decreasing hazard rate only. The
 * object borrows the distribution and uses the library's default uniform
 * generator.
 *
 * Set-up (morv_init) and morv_reinit() fail with the error
 * MORV_ERR_GEN_CONDITION "no valid upper bound for HR at left boundary" when
 * the bound is not given and the hazard rate at the left end is not positive
 * and finite.
 *
 * @param distribution a continuous distribution with a hazard rate
 *        (morv_distr_cont_set_hr; borrowed: it must stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or null:
 *         error MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID (not continuous)
 *         or MORV_ERR_DISTR_INCOMPLETE "HR"
 */
MORV_PAR *morv_hrb_new(const MORV_DISTR *distribution);

/**
 * Sets the upper bound of the hazard rate on the domain: the rate of the
 * thinned process. Each draw takes about bound times the mean distance from
 * the left end candidate points, so a tight bound is fast; a bound below the
 * hazard rate gives a wrong distribution, which verify mode reports.
 *
 * @param par an HRB parameter object
 * @param upperbound a positive finite number
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "bound for hazard
 *         rate" (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_hrb_set_upperbound(MORV_PAR *par, double upperbound);

/**
 * Switches verify mode: every candidate point checks the hazard rate against
 * the bound and reports "upper bound not valid" (MORV_ERR_GEN_CONDITION) when
 * it is above; sampling goes on.
 *
 * @param par an HRB parameter object
 * @param verify non-zero to check
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_hrb_set_verify(MORV_PAR *par, int verify);

/**
 * Switches verify mode of a generator and installs the matching sampler.
 *
 * @param gen an HRB generator
 * @param verify non-zero to check every candidate point
 * @return MORV_OK; MORV_FAILURE for a generator whose reinitialisation failed
 *         or that was switched off (left unchanged); MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
int morv_hrb_chg_verify(MORV_GEN *gen, int verify);

#ifdef __cplusplus
}
#endif

#endif
