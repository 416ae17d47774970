/** @file
 * SROU: simple ratio-of-uniforms for T-concave continuous densities, from the
   mode, the density there and the area below the density. */
#ifndef MORVEL_SROU_H
#define MORVEL_SROU_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method SROU for a continuous distribution.
 *
 * The method encloses the region of the ratio-of-uniforms method in a
 * rectangle (r = 1) or a region bounded by a fixed curve (r > 1), computed
 * from the mode, the density there and the area below the density in
 * constant time; it has no tables, so set-up and reinitialisation are cheap.
 * The distribution must know its area (or be able to compute it); a missing
 * mode is searched numerically at set-up. The object borrows the distribution
 * and uses the library's default uniform generator.
 *
 * @param distribution a continuous distribution with a density (borrowed: it
 *        must stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or null:
 *         error MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID (not continuous)
 *         or MORV_ERR_DISTR_INCOMPLETE "PDF"
 */
MORV_PAR *morv_srou_new(const MORV_DISTR *distribution);

/**
 * Sets the parameter r of the generalised ratio-of-uniforms method: r = 1 is
 * the plain method with a rectangle (for T(f) = -1/sqrt(f)), r > 1 the
 * generalised one for densities that are T-concave with
 * T(f) = -f^(-r/(r+1)); values between 1 and 1.01 are stored as 1.01. A
 * density at the mode given before must be given again afterwards.
 *
 * @param par an SROU parameter object
 * @param r a value >= 1 (default 1)
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "r < 1" (value
 *         kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_srou_set_r(MORV_PAR *par, double r);

/**
 * Sets the value of the distribution function at the mode: it halves the
 * enclosing region and allows the squeeze.
 *
 * @param par an SROU parameter object
 * @param Fmode a value in [0, 1]
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "CDF(mode)"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_srou_set_cdfatmode(MORV_PAR *par, double Fmode);

/**
 * Sets the density at the mode (saves its evaluation at set-up). Set r first:
 * a later morv_srou_set_r discards it.
 *
 * @param par an SROU parameter object
 * @param fmode a positive finite value
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "PDF(mode)" (not
 *         positive) or "PDF(mode) overflow" (not finite), value kept;
 *         MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_srou_set_pdfatmode(MORV_PAR *par, double fmode);

/**
 * Switches verify mode: every trial compares the density with the enclosing
 * region (and the squeeze) and reports "PDF(x) > hat(x)" or "PDF(x) <
 * squeeze(x)" (MORV_ERR_GEN_CONDITION); sampling goes on.
 *
 * @param par an SROU parameter object
 * @param verify non-zero to check
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_srou_set_verify(MORV_PAR *par, int verify);

/**
 * Switches the squeeze on or off. It is used only with r = 1 and the CDF at
 * the mode set.
 *
 * @param par an SROU parameter object
 * @param usesqueeze non-zero to use the squeeze
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_srou_set_usesqueeze(MORV_PAR *par, int usesqueeze);

/**
 * Switches the mirror principle on or off: the density is evaluated at x and
 * at its mirror image about the mode, which lowers the rejection constant from
 * 4 to about 2.83. It is used only with r = 1 and without the CDF at the mode.
 *
 * @param par an SROU parameter object
 * @param usemirror non-zero to use the mirror principle
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_srou_set_usemirror(MORV_PAR *par, int usemirror);

/**
 * Changes the CDF at the mode of a generator; it takes effect at the next
 * morv_reinit.
 *
 * @param gen an SROU generator
 * @param Fmode a value in [0, 1]
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "CDF(mode)"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_srou_chg_cdfatmode(MORV_GEN *gen, double Fmode);

/**
 * Changes the density at the mode of a generator; it takes effect at the next
 * morv_reinit.
 *
 * @param gen an SROU generator
 * @param fmode a positive finite value
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "PDF(mode)" or
 *         "PDF(mode) overflow" (value kept); MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
int morv_srou_chg_pdfatmode(MORV_GEN *gen, double fmode);

/**
 * Switches verify mode of a generator and installs the matching sampler.
 *
 * @param gen an SROU generator
 * @param verify non-zero to check every trial
 * @return MORV_OK; MORV_FAILURE for a generator whose reinitialisation failed
 *         (left unchanged); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_srou_chg_verify(MORV_GEN *gen, int verify);

#ifdef __cplusplus
}
#endif

#endif
