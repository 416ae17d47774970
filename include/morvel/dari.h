/** @file
 * DARI: discrete automatic rejection inversion. */
#ifndef MORVEL_DARI_H
#define MORVEL_DARI_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Parameter object of DARI (discrete automatic rejection inversion) for a
 * discrete distribution with a mass function that is T-concave for
 * T(p) = -1/sqrt(p) on a domain of non-negative integers. Mode and sum of the
 * mass function are found at initialisation when the distribution lacks them.
 * @param distribution the distribution, borrowed until morv_init.
 * @return a new parameter object (consumed by morv_init or freed with
 *         morv_par_free), or null after an error report: MORV_ERR_NULL_POINTER,
 *         MORV_ERR_DISTR_INVALID (not discrete), MORV_ERR_DISTR_INCOMPLETE
 *         ("PMF"), MORV_ERR_DISTR_NO_PROPERTY ("domain contains negative numbers").
 */
MORV_PAR *morv_dari_new(const MORV_DISTR *distribution);

/**
 * Switches the squeezes on (non-zero) or off (0, the default). Squeezes accept
 * some variates without evaluating the mass function; the variates are the
 * same either way.
 * @param par parameter object of DARI.
 * @param squeeze the switch.
 * @return MORV_OK, or MORV_ERR_NULL_POINTER / MORV_ERR_PAR_INVALID (reported).
 */
int morv_dari_set_squeeze(MORV_PAR *par, int squeeze);

/**
 * Sets the number of table entries that cache hat-minus-PMF values of the
 * integers nearest the mode (default 100; 0: no table). The table fills as
 * sampling meets its integers and is never larger than the domain, nor than
 * 2^20 entries (morv_init warns "table size > 1048576, 1048576 used").
 * @param par parameter object of DARI.
 * @param size number of entries, at least 0.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning "invalid table size",
 *         nothing changed) for a negative size; MORV_ERR_NULL_POINTER or
 *         MORV_ERR_PAR_INVALID (reported).
 */
int morv_dari_set_tablesize(MORV_PAR *par, int size);

/**
 * Sets the factor of the construction points' distance from the mode
 * (default 0.664).
 * @param par parameter object of DARI.
 * @param factor positive factor; values above 2.1 are stored with the warning
 *        "cp-factor > 2 not recommended. skip".
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning "cp-factor <= 0", nothing
 *         changed) for a factor that is not positive and finite;
 *         MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID (reported).
 */
int morv_dari_set_cpfactor(MORV_PAR *par, double factor);

/**
 * Switches verify mode: every draw checks the mass function against the hat
 * and reports violations (MORV_ERR_GEN_CONDITION) while sampling goes on.
 * @param par parameter object of DARI.
 * @param verify non-zero: on; 0: off.
 * @return MORV_OK, or MORV_ERR_NULL_POINTER / MORV_ERR_PAR_INVALID (reported).
 */
int morv_dari_set_verify(MORV_PAR *par, int verify);

/**
 * Switches verify mode of a DARI generator.
 * @param gen generator of DARI.
 * @param verify non-zero: on; 0: off.
 * @return MORV_OK; MORV_FAILURE (nothing changed) for a generator whose
 *         reinitialisation failed; MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID (reported).
 */
int morv_dari_chg_verify(MORV_GEN *gen, int verify);

#ifdef __cplusplus
}
#endif

#endif
