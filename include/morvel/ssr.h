/** @file
 * SSR: simple universal rejection with a three-piece hat for T-concave
   continuous densities, from the mode, the density there and the area below
   the density. */
#ifndef MORVEL_SSR_H
#define MORVEL_SSR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method SSR for a continuous distribution.
 *
 * The method rejects from a hat made of a constant f(mode) around the mode and
 * two tails proportional to 1/x^2, computed from the mode, the density there
 * and the area below the density in constant time and inverted in closed form;
 * a truncated domain restricts the hat's range. The distribution must know its
 * area (or be able to compute it); a missing mode is searched numerically at
 * set-up. The object borrows the distribution and uses the library's default
 * uniform generator.
 *
 * @param distribution a continuous distribution with a density (borrowed: it
 *        must stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or null:
 *         error MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID (not continuous)
 *         or MORV_ERR_DISTR_INCOMPLETE "PDF"
 */
MORV_PAR *morv_ssr_new(const MORV_DISTR *distribution);

/**
 * Sets the value of the distribution function at the mode: it halves the hat
 * and allows the squeeze.
 *
 * @param par an SSR parameter object
 * @param Fmode a value in [0, 1]
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "CDF(mode)"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_ssr_set_cdfatmode(MORV_PAR *par, double Fmode);

/**
 * Sets the density at the mode (saves its evaluation at set-up).
 *
 * @param par an SSR parameter object
 * @param fmode a positive finite value
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "PDF(mode)" (not
 *         positive) or "PDF(mode) overflow" (not finite), value kept;
 *         MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_ssr_set_pdfatmode(MORV_PAR *par, double fmode);

/**
 * Switches verify mode: every trial compares the density with hat and
 * squeeze and reports "PDF(x) > hat(x)" or "PDF(x) < squeeze(x)"
 * (MORV_ERR_GEN_CONDITION); sampling goes on.
 *
 * @param par an SSR parameter object
 * @param verify non-zero to check
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_ssr_set_verify(MORV_PAR *par, int verify);

/**
 * Switches the squeeze (a constant f(mode)/4 around the mode) on or off; it is
 * used only with the CDF at the mode set.
 *
 * @param par an SSR parameter object
 * @param usesqueeze non-zero to use the squeeze
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_ssr_set_usesqueeze(MORV_PAR *par, int usesqueeze);

/**
 * Changes the CDF at the mode of a generator; it takes effect at the next
 * morv_reinit.
 *
 * @param gen an SSR generator
 * @param Fmode a value in [0, 1]
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "CDF(mode)"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_ssr_chg_cdfatmode(MORV_GEN *gen, double Fmode);

/**
 * Changes the density at the mode of a generator; it takes effect at the next
 * morv_reinit.
 *
 * @param gen an SSR generator
 * @param fmode a positive finite value
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "PDF(mode)" or
 *         "PDF(mode) overflow" (value kept); MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
int morv_ssr_chg_pdfatmode(MORV_GEN *gen, double fmode);

/**
 * Switches verify mode of a generator and installs the matching sampler.
 *
 * @param gen an SSR generator
 * @param verify non-zero to check every trial
 * @return MORV_OK; MORV_FAILURE for a generator whose reinitialisation failed
 *         (left unchanged); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_ssr_chg_verify(MORV_GEN *gen, int verify);

#ifdef __cplusplus
}
#endif

#endif
