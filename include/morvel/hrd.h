/** @file
 * HRD: sampling a distribution on [0, infinity) from its hazard rate when the
   hazard rate is decreasing, by thinning with a rate that falls to the hazard
   rate at each rejected point. */
#ifndef MORVEL_HRD_H
#define MORVEL_HRD_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method HRD for a continuous distribution given
 * by a decreasing (non-increasing) hazard rate.
 *
 * The generator draws points of a Poisson process from the left end of the
 * domain with the hazard rate there as its first rate, accepts each with
 * probability HR(x)/rate and after a rejection lowers the rate to HR(x). The
 * method samples on [max(left end, 0), infinity): set-up changes the
 * generator's distribution to that domain. The object borrows the
 * distribution and uses the library's default uniform generator.
 *
 * Set-up (morv_init) and morv_reinit() fail with the error
 * MORV_ERR_GEN_CONDITION "no valid upper bound for HR at left boundary" when
 * the hazard rate at the left end is not positive and finite (a hazard rate
 * that is infinite at 0, such as the Weibull's of shape below 1, needs a left
 * end above 0).
 *
 * @param distribution a continuous distribution with a hazard rate
 *        (morv_distr_cont_set_hr; borrowed: it must stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or null:
 *         error MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID (not continuous)
 *         or MORV_ERR_DISTR_INCOMPLETE "HR"
 */
MORV_PAR *morv_hrd_new(const MORV_DISTR *distribution);

/**
 * Switches verify mode: every candidate point checks that the hazard rate has
 * not risen above the current rate and reports "HR not decreasing"
 * (MORV_ERR_GEN_CONDITION) when it has; sampling goes on.
 *
 * @param par an HRD parameter object
 * @param verify non-zero to check
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_hrd_set_verify(MORV_PAR *par, int verify);

/**
 * Switches verify mode of a generator and installs the matching sampler.
 *
 * @param gen an HRD generator
 * @param verify non-zero to check every candidate point
 * @return MORV_OK; MORV_FAILURE for a generator whose reinitialisation failed
 *         or that was switched off (left unchanged); MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
int morv_hrd_chg_verify(MORV_GEN *gen, int verify);

#ifdef __cplusplus
}
#endif

#endif
