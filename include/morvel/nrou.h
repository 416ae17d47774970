/** @file
 * NROU: naive ratio-of-uniforms with a bounding rectangle, for continuous
   densities. */
#ifndef MORVEL_NROU_H
#define MORVEL_NROU_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method NROU for a continuous distribution.
 *
 * The method draws (u, v) uniformly in the rectangle [umin, umax] x (0, vmax]
 * and returns x = u/v^r + center when v <= PDF(x)^(1/(r+1)). The rectangle is
 * given by the caller or computed at set-up from the mode and two
 * one-dimensional maximisations (which need the density to make the region
 * bounded, as for T-concave densities with T(f) = -f^(-r/(r+1))). The object
 * borrows the distribution and uses the library's default uniform generator.
 *
 * @param distribution a continuous distribution with a density (borrowed: it
 *        must stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or null:
 *         error MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID (not continuous)
 *         or MORV_ERR_DISTR_INCOMPLETE "PDF"
 */
MORV_PAR *morv_nrou_new(const MORV_DISTR *distribution);

/**
 * Sets the bounds of the rectangle in u (otherwise computed numerically).
 *
 * @param par an NROU parameter object
 * @param umin lower bound
 * @param umax upper bound, greater than umin
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "umax <= umin"
 *         (values kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_nrou_set_u(MORV_PAR *par, double umin, double umax);

/**
 * Sets the upper bound of the rectangle in v (otherwise computed from the
 * density at the mode).
 *
 * @param par an NROU parameter object
 * @param vmax a positive value, at least sup PDF(x)^(1/(r+1))
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "vmax <= 0"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_nrou_set_v(MORV_PAR *par, double vmax);

/**
 * Sets the center of the method (a point near the mode; default: the
 * distribution's center).
 *
 * @param par an NROU parameter object
 * @param center the center
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_nrou_set_center(MORV_PAR *par, double center);

/**
 * Sets the parameter r of the generalised ratio-of-uniforms method (default 1).
 *
 * @param par an NROU parameter object
 * @param r a positive value
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "r<=0" (value
 *         kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_nrou_set_r(MORV_PAR *par, double r);

/**
 * Switches verify mode: every candidate is compared with the rectangle and
 * "PDF(x) > hat(x)" (MORV_ERR_GEN_CONDITION) is reported where the density's
 * region leaves it; sampling goes on.
 *
 * @param par an NROU parameter object
 * @param verify non-zero to check
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_nrou_set_verify(MORV_PAR *par, int verify);

/**
 * Switches verify mode of a generator and installs the matching sampler.
 *
 * @param gen an NROU generator
 * @param verify non-zero to check every candidate
 * @return MORV_OK; MORV_FAILURE for a generator whose reinitialisation failed
 *         (left unchanged); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_nrou_chg_verify(MORV_GEN *gen, int verify);

#ifdef __cplusplus
}
#endif

#endif
