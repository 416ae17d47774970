/** @file
 * ITDR: inverse transformed density rejection for monotone continuous
 * densities with an integrable pole at one end of the domain. */
#ifndef MORVEL_ITDR_H
#define MORVEL_ITDR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method ITDR for a continuous distribution.
 *
 * The density must be monotone with its pole (or mode) at one end of the
 * domain. The hat has three pieces: near the pole a hat of the inverse
 * density built with T(y) = -y^cp, a constant centre piece up to the split
 * point xi, and a tail from a tangent of -f^ct. The split point and both
 * exponents are computed from the density and its derivative unless they are
 * set. The object borrows the distribution and uses the library's default
 * uniform generator.
 *
 * @param distribution a continuous distribution with density, derivative and
 *        mode (borrowed: it must stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or
 *         null: error MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID (not
 *         continuous), MORV_ERR_DISTR_INCOMPLETE "PDF", "dPDF" or "mode
 *         (pole)", MORV_ERR_DISTR_NO_PROPERTY "pole not on boundary of domain"
 */
MORV_PAR *morv_itdr_new(const MORV_DISTR *distribution);

/**
 * Sets the split point between the pole region and the tail.
 *
 * @param par an ITDR parameter object
 * @param xi a point strictly inside the domain
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "xi out of
 *         domain" (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_itdr_set_xi(MORV_PAR *par, double xi);

/**
 * Sets the exponent of the transformation of the pole region.
 *
 * @param par an ITDR parameter object
 * @param cp a value in (-1, -0.1]
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "cp > -0.1 or <=
 *         -1" (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_itdr_set_cp(MORV_PAR *par, double cp);

/**
 * Sets the exponent of the transformation of the tail.
 *
 * @param par an ITDR parameter object
 * @param ct a value <= -0.1, and > -1 on a domain of infinite length
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "ct > -0.1 or <=
 *         -1" (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_itdr_set_ct(MORV_PAR *par, double ct);

/**
 * Switches verify mode: every trial compares the density with hat and squeeze
 * and reports "PDF(x) > hat(x)" or "PDF(x) < squeeze(x)"
 * (MORV_ERR_GEN_CONDITION); sampling goes on.
 *
 * @param par an ITDR parameter object
 * @param verify non-zero to check
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_itdr_set_verify(MORV_PAR *par, int verify);

/**
 * Switches verify mode of a generator and installs the matching sampler.
 *
 * @param gen an ITDR generator
 * @param verify non-zero to check every trial
 * @return MORV_OK; MORV_FAILURE for a generator whose reinitialisation failed
 *         (left unchanged); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_itdr_chg_verify(MORV_GEN *gen, int verify);

/**
 * The split point between pole region and tail that the generator uses.
 *
 * @param gen an ITDR generator
 * @return xi; infinity with error MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
double morv_itdr_get_xi(const MORV_GEN *gen);

/**
 * The exponent of the transformation of the pole region.
 *
 * @param gen an ITDR generator
 * @return cp; infinity with error MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
double morv_itdr_get_cp(const MORV_GEN *gen);

/**
 * The exponent of the transformation of the tail (infinity when the domain
 * ends at the split point and there is no tail).
 *
 * @param gen an ITDR generator
 * @return ct; infinity with error MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
double morv_itdr_get_ct(const MORV_GEN *gen);

/**
 * The area below the hat.
 *
 * @param gen an ITDR generator
 * @return the area; infinity with error MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
double morv_itdr_get_area(const MORV_GEN *gen);

#ifdef __cplusplus
}
#endif

#endif
