/** @file
 * DSS: sequential search for discrete distributions. */
#ifndef MORVEL_DSS_H
#define MORVEL_DSS_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Parameter object of DSS (simple sequential search): exact inversion by
 * summing the probability vector (when its sum is known), else the mass
 * function (when its sum is known), else by evaluating the distribution
 * function, from the left end of the domain. No set-up; the cost of a draw
 * grows with the variate's distance from the left end.
 * @param distribution the distribution, borrowed until morv_init.
 * @return a new parameter object (consumed by morv_init or freed with
 *         morv_par_free), or null after an error report: MORV_ERR_NULL_POINTER,
 *         MORV_ERR_DISTR_INVALID (not discrete), MORV_ERR_DISTR_INCOMPLETE
 *         ("PV+sum, PMF+sum, or CDF").
 */
MORV_PAR *morv_dss_new(const MORV_DISTR *distribution);

#ifdef __cplusplus
}
#endif

#endif
