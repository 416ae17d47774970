/** @file
 * AROU: automatic ratio-of-uniforms for T-concave continuous densities
   (T(f) = -1/sqrt(f)). */
#ifndef MORVEL_AROU_H
#define MORVEL_AROU_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method AROU for a continuous distribution.
 *
 * The region {(u, v): 0 < v <= sqrt(PDF(u/v))} of a T-concave density is
 * convex; the method covers it by a fan of triangles (the squeeze) and outer
 * triangles bounded by tangents (the hat), and draws X = u/v of a uniform point
 * of it. The object borrows the distribution and uses the library's default
 * uniform generator for both the first and the auxiliary uniforms.
 *
 * @param distribution a continuous distribution with a density and its
 *        derivative (borrowed: it must stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or null:
 *         error MORV_ERR_NULL_POINTER (null distribution), MORV_ERR_DISTR_INVALID
 *         (not continuous), MORV_ERR_DISTR_INCOMPLETE "PDF" or "derivative of PDF"
 */
MORV_PAR *morv_arou_new(const MORV_DISTR *distribution);

/**
 * Switches derandomized adaptive rejection sampling (DARS) during set-up on
 * or off (default: off).
 *
 * @param par an AROU parameter object
 * @param usedars non-zero: split the worst segments before sampling starts
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID (object of
 *         another method), reported as errors
 */
int morv_arou_set_usedars(MORV_PAR *par, int usedars);

/**
 * Sets the DARS factor: segments whose outer area exceeds this factor times
 * the average are split by DARS; during sampling a segment is split at a
 * rejected point only when its outer area is at least this factor times the
 * average (default 0.99).
 *
 * @param par an AROU parameter object
 * @param factor a value >= 0 (infinity switches DARS off)
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "DARS factor < 0"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_arou_set_darsfactor(MORV_PAR *par, double factor);

/**
 * Sets the number of construction points, or the points themselves.
 *
 * Without points the construction points are equiangular around the
 * distribution's center. The array is not copied: it must stay valid until
 * morv_init.
 *
 * @param par an AROU parameter object
 * @param n_stp number of points (>= 0)
 * @param stp null, or n_stp strictly increasing points (borrowed)
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "number of starting
 *         points < 0" or "starting points not strictly monotonically
 *         increasing" (settings kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_arou_set_cpoints(MORV_PAR *par, int n_stp, const double *stp);

/**
 * Sets the size of the guide table relative to the number of segments
 * (default 2; 0 gives a table of one entry).
 *
 * @param par an AROU parameter object
 * @param factor a value >= 0
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "guide table size <
 *         0" (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_arou_set_guidefactor(MORV_PAR *par, double factor);

/**
 * Sets the target ratio (area of the squeeze)/(area of the hat): the envelope
 * is refined until it is reached or the number of segments hits its maximum
 * (default 0.99).
 *
 * @param par an AROU parameter object
 * @param max_ratio a value in [0, 1]
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "ratio
 *         A(squeeze)/A(hat) not in [0,1]" (value kept); MORV_ERR_NULL_POINTER
 *         or MORV_ERR_PAR_INVALID
 */
int morv_arou_set_max_sqhratio(MORV_PAR *par, double max_ratio);

/**
 * Sets the largest number of segments of the envelope (default 100).
 *
 * @param par an AROU parameter object
 * @param max_segs a value >= 1
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "maximum number of
 *         segments < 1" (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_arou_set_max_segments(MORV_PAR *par, int max_segs);

/**
 * Makes the distribution's center (or mode) one of the construction points
 * (default: on, when the distribution knows its center or mode).
 *
 * @param par an AROU parameter object
 * @param usecenter non-zero to use the center
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_arou_set_usecenter(MORV_PAR *par, int usecenter);

/**
 * Switches verify mode: every draw compares the density with hat and squeeze
 * and reports "PDF not T-concave." (MORV_ERR_GEN_CONDITION) where they
 * contradict it; sampling goes on.
 *
 * @param par an AROU parameter object
 * @param verify non-zero to check
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_arou_set_verify(MORV_PAR *par, int verify);

/**
 * Switches pedantic mode: a failed split of a segment during sampling (the
 * density is not T-concave) disables the generator, which from then on
 * returns infinity and sets MORV_ERR_GEN_CONDITION.
 *
 * @param par an AROU parameter object
 * @param pedantic non-zero for pedantic mode
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_arou_set_pedantic(MORV_PAR *par, int pedantic);

/**
 * Switches verify mode of a generator and installs the matching sampler.
 *
 * @param gen an AROU generator
 * @param verify non-zero to check every draw
 * @return MORV_OK; MORV_FAILURE for a generator disabled by pedantic mode
 *         (left unchanged); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 *         (generator of another method), reported as errors
 */
int morv_arou_chg_verify(MORV_GEN *gen, int verify);

/**
 * Ratio (area of the squeeze)/(area of the hat) of the current envelope.
 *
 * @param gen an AROU generator
 * @return the ratio in [0, 1]; infinity with error MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
double morv_arou_get_sqhratio(const MORV_GEN *gen);

/**
 * Area of the hat region in the (u, v) plane (half the area below the hat of
 * the density).
 *
 * @param gen an AROU generator
 * @return the area; infinity with error MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
double morv_arou_get_hatarea(const MORV_GEN *gen);

/**
 * Area of the squeeze region in the (u, v) plane.
 *
 * @param gen an AROU generator
 * @return the area; infinity with error MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
double morv_arou_get_squeezearea(const MORV_GEN *gen);

#ifdef __cplusplus
}
#endif

#endif
