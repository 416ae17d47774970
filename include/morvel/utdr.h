/** @file
 * UTDR: universal transformed density rejection with three points, a hat of
 * three pieces for T-concave continuous densities (T(f) = -1/sqrt(f)) built in
 * constant time from the mode, the density there and the area below the
 * density. */
#ifndef MORVEL_UTDR_H
#define MORVEL_UTDR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method UTDR for a continuous distribution.
 *
 * The hat is the density at the mode on a centre piece and, in each tail, the
 * inverse square of a line touching -1/sqrt(f) near a design point at a
 * distance cpfactor * area / f(mode) from the mode; the chords of -1/sqrt(f)
 * between the mode and the design points are squeezes. The set-up needs the
 * mode and the area below the density (a missing mode is searched
 * numerically, a missing area computed when the distribution can), takes
 * constant time and a few evaluations of the density, so the method suits
 * distributions whose parameters change often (morv_reinit). The object
 * borrows the distribution and uses the library's default uniform generator.
 *
 * @param distribution a continuous distribution with a density (borrowed: it
 *        must stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or
 *         null: error MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID (not
 *         continuous) or MORV_ERR_DISTR_INCOMPLETE "PDF"
 */
MORV_PAR *morv_utdr_new(const MORV_DISTR *distribution);

/**
 * Sets the density at the mode, which the set-up then uses instead of
 * evaluating it.
 *
 * @param par a UTDR parameter object
 * @param fmode the density at the mode, > 0
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "PDF(mode)"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_utdr_set_pdfatmode(MORV_PAR *par, double fmode);

/**
 * Changes the density at the mode of a generator; the hat is rebuilt with it
 * at the next morv_reinit.
 *
 * @param gen a UTDR generator
 * @param fmode the density at the mode, > 0
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "PDF(mode)"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_utdr_chg_pdfatmode(MORV_GEN *gen, double fmode);

/**
 * Sets the factor of the distance between the mode and the design points
 * (default 0.664, in units of area / f(mode)).
 *
 * @param par a UTDR parameter object
 * @param factor a value > 0; values above 2.1 are stored with a warning
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "cp-factor <= 0"
 *         (value kept) or "cp-factor > 2 not recommended. skip" (value stored
 *         all the same); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_utdr_set_cpfactor(MORV_PAR *par, double factor);

/**
 * Sets the relative step of the numerical slope of the tangents (default
 * 0.00001).
 *
 * @param par a UTDR parameter object
 * @param delta a value in (0, 0.1]
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "delta <= 0" or
 *         "delta must be small" (value kept); MORV_ERR_NULL_POINTER or
 *         MORV_ERR_PAR_INVALID
 */
int morv_utdr_set_deltafactor(MORV_PAR *par, double delta);

/**
 * Switches verify mode: every trial compares the density with hat and squeeze
 * and reports "PDF(x) > hat(x)" or "PDF(x) < squeeze(x)"
 * (MORV_ERR_GEN_CONDITION, with a line "x .. PDF(x) .. hat(x) .. squeeze(x)
 * .." on the log stream); sampling goes on.
 *
 * @param par a UTDR parameter object
 * @param verify non-zero to check
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_utdr_set_verify(MORV_PAR *par, int verify);

/**
 * Switches verify mode of a generator and installs the matching sampler.
 *
 * @param gen a UTDR generator
 * @param verify non-zero to check every trial
 * @return MORV_OK; MORV_FAILURE for a generator whose reinitialisation failed
 *         (left unchanged); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_utdr_chg_verify(MORV_GEN *gen, int verify);

#ifdef __cplusplus
}
#endif

#endif
