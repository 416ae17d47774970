/** @file
 * TABL: the table method with piecewise constant hats for continuous
 * densities that are monotone on each of a number of intervals. */
#ifndef MORVEL_TABL_H
#define MORVEL_TABL_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object of method TABL for a continuous distribution.
 *
 * On every interval where the density is monotone the hat is the constant
 * density at the larger end and the squeeze the constant density at the
 * smaller end. The intervals come from slopes (morv_tabl_set_slopes), from
 * construction points (morv_tabl_set_cpoints) or from the distribution's
 * mode. Defaults: immediate acceptance, splitting at midpoints, the
 * equal-area rule and DARS. Both uniform generators are the library's default.
 *
 * @param distribution a continuous distribution with a density (borrowed: it
 *        must stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or
 *         null: error MORV_ERR_NULL_POINTER (null distribution),
 *         MORV_ERR_DISTR_INVALID (not continuous), MORV_ERR_DISTR_INCOMPLETE
 *         "PDF"
 */
MORV_PAR *morv_tabl_new(const MORV_DISTR *distribution);

/**
 * Chooses immediate acceptance (default) or acceptance/rejection.
 *
 * Immediate acceptance returns points below the squeeze from one uniform
 * number; acceptance/rejection takes two per trial but can be truncated.
 *
 * @param par a TABL parameter object
 * @param ia non-zero for immediate acceptance
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID (object of
 *         another method), reported as errors
 */
int morv_tabl_set_variant_ia(MORV_PAR *par, int ia);

/**
 * Switches the equal-area rule on or off (default on): at set-up every
 * interval is split until its hat area is at most the area fraction times
 * the area below the density.
 *
 * @param par a TABL parameter object
 * @param useear non-zero to use the rule
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_useear(MORV_PAR *par, int useear);

/**
 * Switches derandomized adaptive rejection sampling (DARS) at set-up on or
 * off (default on).
 *
 * @param par a TABL parameter object
 * @param usedars non-zero to split the worst intervals before sampling starts
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_usedars(MORV_PAR *par, int usedars);

/**
 * Sets the DARS factor: intervals whose area between hat and squeeze exceeds
 * this factor times the average are split (default 0.99).
 *
 * @param par a TABL parameter object
 * @param factor a value >= 0 (infinity switches DARS off)
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "DARS factor < 0"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_darsfactor(MORV_PAR *par, double factor);

/**
 * Chooses where intervals are split during DARS and at rejected points:
 * 1 at the rejected point, 2 at the interval's midpoint (default), 3 at the
 * arc-mean of its ends.
 *
 * @param par a TABL parameter object
 * @param splitmode 1, 2 or 3
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "invalid variant"
 *         (no split mode is left set then); MORV_ERR_NULL_POINTER or
 *         MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_variant_splitmode(MORV_PAR *par, unsigned splitmode);

/**
 * Sets the target ratio (area of the squeeze)/(area of the hat): intervals
 * are split until it is reached or the number of intervals hits its maximum
 * (default 0.9).
 *
 * @param par a TABL parameter object
 * @param max_ratio a value in [0, 1]
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "ratio
 *         A(squeeze)/A(hat) not in [0,1]" (value kept); MORV_ERR_NULL_POINTER
 *         or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_max_sqhratio(MORV_PAR *par, double max_ratio);

/**
 * Sets the largest number of intervals (default 1000).
 *
 * @param par a TABL parameter object
 * @param max_ivs a value >= 1
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "maximum number of
 *         intervals < 1" (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_max_intervals(MORV_PAR *par, int max_ivs);

/**
 * Sets the fraction of the area below the density that the equal-area rule
 * allows as the hat area of one interval (default 0.1).
 *
 * @param par a TABL parameter object
 * @param fraction a value > 0
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "area factor <= 0"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_areafraction(MORV_PAR *par, double fraction);

/**
 * Sets construction points, or only their number.
 *
 * With points, the intervals run from the left boundary through the points
 * to the right boundary (morv_tabl_set_boundary); the density must be
 * monotone between neighbours. The array is not copied: it must stay valid
 * until morv_init. Without points only the number is stored.
 *
 * @param par a TABL parameter object
 * @param n_stp number of points (> 0)
 * @param stp null, or n_stp strictly increasing points (borrowed)
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "number of starting
 *         points <= 0" or "starting points not strictly monotonically
 *         increasing" (settings kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_cpoints(MORV_PAR *par, int n_stp, const double *stp);

/**
 * Sets the number of construction points used when none are given (default
 * 30; stored only).
 *
 * @param par a TABL parameter object
 * @param n_stp a value >= 0
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "number of starting
 *         points < 0" (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_nstp(MORV_PAR *par, int n_stp);

/**
 * Gives the monotone pieces of the density: n_slopes pairs (point with the
 * larger density, point with the smaller density), in ascending order and
 * not overlapping. Pieces outside the domain are skipped, pieces crossing
 * its ends cut at them. The array is not copied: it must stay valid until
 * morv_init.
 *
 * @param par a TABL parameter object
 * @param slopes 2 n_slopes numbers (borrowed)
 * @param n_slopes number of pieces (> 0)
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the error "number of slopes <=
 *         0", "slopes (overlapping or not in ascending order)" or "slopes must
 *         be bounded" (settings kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_slopes(MORV_PAR *par, const double *slopes, int n_slopes);

/**
 * Sets the size of the guide table relative to the number of intervals
 * (default 1; 0 gives a table of one entry).
 *
 * @param par a TABL parameter object
 * @param factor a value >= 0
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "guide table size <
 *         0" (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_guidefactor(MORV_PAR *par, double factor);

/**
 * Sets the computational boundary used with construction points (default
 * (-1e20, 1e20), clamped into the distribution's domain).
 *
 * @param par a TABL parameter object
 * @param left left end (finite)
 * @param right right end (finite, > left)
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "domain" or
 *         "domain (+/- INFINITY not allowed)" (values kept);
 *         MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_boundary(MORV_PAR *par, double left, double right);

/**
 * Switches verify mode: every draw compares the density with hat and squeeze
 * of its interval and warns "PDF > hat. PDF not monotone in interval" or
 * "PDF < squeeze. PDF not monotone in interval" (MORV_ERR_GEN_CONDITION).
 *
 * @param par a TABL parameter object
 * @param verify non-zero to check
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_verify(MORV_PAR *par, int verify);

/**
 * Switches pedantic mode: a draw during which splitting an interval failed
 * returns infinity (the generator is disabled by such a failure in every mode).
 *
 * @param par a TABL parameter object
 * @param pedantic non-zero for pedantic mode
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_tabl_set_pedantic(MORV_PAR *par, int pedantic);

/**
 * Switches verify mode of a generator and installs the matching sampler.
 *
 * @param gen a TABL generator
 * @param verify non-zero to check every draw
 * @return MORV_OK; MORV_FAILURE for a disabled generator (left unchanged);
 *         MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID (generator of another
 *         method), reported as errors
 */
int morv_tabl_chg_verify(MORV_GEN *gen, int verify);

/**
 * Truncates the generator's distribution to [left, right] without a new
 * set-up. Splitting at rejected points stops (warning "adaptive rejection
 * sampling disabled for truncated distribution") and immediate acceptance
 * gives way to acceptance/rejection (warning MORV_ERR_GEN_DATA "cannot use IA
 * for truncated distribution, switch to RH").
 *
 * @param gen a TABL generator
 * @param left left end (raised to the domain's with a warning)
 * @param right right end (lowered to the domain's with a warning)
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED ("domain, left >= right", "CDF
 *         values very close"; generator unchanged), MORV_ERR_SHOULD_NOT_HAPPEN,
 *         MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_tabl_chg_truncated(MORV_GEN *gen, double left, double right);

/**
 * Ratio (area of the squeeze)/(area of the hat).
 *
 * @param gen a TABL generator
 * @return the ratio; infinity with error MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
double morv_tabl_get_sqhratio(const MORV_GEN *gen);

/**
 * Area below the hat.
 *
 * @param gen a TABL generator
 * @return the area; infinity with error MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
double morv_tabl_get_hatarea(const MORV_GEN *gen);

/**
 * Area below the squeeze.
 *
 * @param gen a TABL generator
 * @return the area; infinity with error MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
double morv_tabl_get_squeezearea(const MORV_GEN *gen);

/**
 * Number of intervals of the hat.
 *
 * @param gen a TABL generator
 * @return the number; 0 with error MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_tabl_get_n_intervals(const MORV_GEN *gen);

#ifdef __cplusplus
}
#endif

#endif
