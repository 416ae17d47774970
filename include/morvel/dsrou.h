/** @file
 * DSROU: discrete simple ratio-of-uniforms. */
#ifndef MORVEL_DSROU_H
#define MORVEL_DSROU_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Parameter object of DSROU (discrete simple ratio-of-uniforms) for a
 * discrete distribution with a T-concave mass function (T(p) = -1/sqrt(p)).
 * It needs the mode and the sum of the mass function (found at
 * initialisation when missing); set-up takes constant time.
 * @param distribution the distribution, borrowed until morv_init.
 * @return a new parameter object (consumed by morv_init or freed with
 *         morv_par_free), or null after an error report: MORV_ERR_NULL_POINTER,
 *         MORV_ERR_DISTR_INVALID (not discrete), MORV_ERR_DISTR_INCOMPLETE ("PMF").
 */
MORV_PAR *morv_dsrou_new(const MORV_DISTR *distribution);

/**
 * Gives the distribution function at the mode, which halves the area of the
 * enveloping rectangles.
 * @param par parameter object of DSROU.
 * @param cdf_at_mode F(mode) in [0, 1].
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning "CDF(mode)", nothing
 *         changed) for a value outside [0, 1]; MORV_ERR_NULL_POINTER or
 *         MORV_ERR_PAR_INVALID (reported).
 */
int morv_dsrou_set_cdfatmode(MORV_PAR *par, double cdf_at_mode);

/**
 * Switches verify mode: every draw checks the mass function against the hat
 * and reports "PMF(x) > hat(x)" (MORV_ERR_GEN_CONDITION) while sampling goes on.
 * @param par parameter object of DSROU.
 * @param verify non-zero: on; 0: off.
 * @return MORV_OK, or MORV_ERR_NULL_POINTER / MORV_ERR_PAR_INVALID (reported).
 */
int morv_dsrou_set_verify(MORV_PAR *par, int verify);

/**
 * Changes the distribution function at the mode of a DSROU generator; the
 * rectangles change at the next morv_reinit.
 * @param gen generator of DSROU.
 * @param cdf_at_mode F(mode) in [0, 1].
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning "CDF(mode)") for a value
 *         outside [0, 1]; MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID (reported).
 */
int morv_dsrou_chg_cdfatmode(MORV_GEN *gen, double cdf_at_mode);

/**
 * Switches verify mode of a DSROU generator.
 * @param gen generator of DSROU.
 * @param verify non-zero: on; 0: off.
 * @return MORV_OK; MORV_FAILURE (nothing changed) for a generator whose
 *         reinitialisation failed; MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID (reported).
 */
int morv_dsrou_chg_verify(MORV_GEN *gen, int verify);

#ifdef __cplusplus
}
#endif

#endif
