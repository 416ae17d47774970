/** @file
 * HINV: inversion by piecewise Hermite interpolation of the inverse distribution function. */
#ifndef MORVEL_HINV_H
#define MORVEL_HINV_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object for Hermite interpolation inversion: at set-up the inverse
 * of the distribution function is approximated by linear, cubic or quintic Hermite
 * polynomials on intervals refined until the error in u is below the u-resolution;
 * sampling then evaluates the interpolant at a uniform number.
 *
 * @param distribution a continuous univariate distribution with a distribution function
 *        (borrowed; the generator keeps its own copy). A density, if given, must be the
 *        derivative of the distribution function (the same normalisation).
 * @return the parameter object (freed by `morv_init` or `morv_par_free`) with order 3 when
 *         the distribution has a density and 1 otherwise, u-resolution 1e-10, guide factor
 *         4, boundary (-1e20, 1e20) and at most 1000000 intervals; null after an error:
 *         `MORV_ERR_NULL_POINTER`, `MORV_ERR_DISTR_INVALID` (not continuous univariate),
 *         `MORV_ERR_DISTR_INCOMPLETE` ("CDF").
 */
MORV_PAR *morv_hinv_new(const MORV_DISTR *distribution);

/**
 * Sets the order of the interpolating polynomials: 1 (linear, the distribution function
 * only), 3 (cubic, needs the density) or 5 (quintic, needs the density and its
 * derivative). Higher orders need far fewer intervals.
 *
 * @param par a HINV parameter object.
 * @param order 1, 3 or 5.
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_PAR_INVALID`; the order is kept
 *         after a warning `MORV_ERR_PAR_SET_FAILED` ("order") for another value, or
 *         `MORV_ERR_DISTR_INCOMPLETE` ("PDF" or "dPDF") when a needed function is missing.
 */
int morv_hinv_set_order(MORV_PAR *par, int order);

/**
 * Sets the largest tolerated error in u, |CDF(X(u)) - u| (default 1e-10).
 *
 * @param par a HINV parameter object.
 * @param u_resolution the resolution, at most 0.01; values below 1.1102230246251565e-15
 *        are raised to it (warning `MORV_ERR_PAR_SET_FAILED`); values below
 *        2.220446049250313e-14 give the warning "u-resolution so small that problems may
 *        occur".
 * @return `MORV_OK` when the value (possibly raised) is stored; `MORV_ERR_NULL_POINTER`;
 *         `MORV_ERR_PAR_INVALID`; `MORV_ERR_PAR_SET_FAILED` (warning "u-resolution") for a
 *         value above 0.01 or NaN, the previous value kept.
 */
int morv_hinv_set_u_resolution(MORV_PAR *par, double u_resolution);

/**
 * Gives points that become nodes of the interpolation (points where the density has a
 * peak, a kink or a pole help the refinement). Without them a known mode is used.
 *
 * @param par a HINV parameter object.
 * @param cpoints strictly increasing points; the array is not copied and must stay valid
 *        until `morv_init`.
 * @param n_cpoints number of points, at least 1.
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_PAR_INVALID`;
 *         `MORV_ERR_PAR_SET_FAILED` (warning "number of starting points < 1" or "starting
 *         points not strictly monotonically increasing"), nothing stored.
 */
int morv_hinv_set_cpoints(MORV_PAR *par, const double *cpoints, int n_cpoints);

/**
 * Sets the finite interval in which the set-up looks for the computational ends of the
 * domain (default (-1e20, 1e20)); tails of probability below the cut-off are left out.
 *
 * @param par a HINV parameter object.
 * @param left finite left end.
 * @param right finite right end, greater than left.
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_PAR_INVALID`;
 *         `MORV_ERR_PAR_SET_FAILED` (warning "domain" when left >= right, "domain (+/-
 *         INFINITY not allowed)" for an infinite end), the previous values kept.
 */
int morv_hinv_set_boundary(MORV_PAR *par, double left, double right);

/**
 * Sets the size of the guide table relative to the number of intervals (default 4: a
 * larger table makes the search after the look-up shorter).
 *
 * @param par a HINV parameter object.
 * @param factor the relative size, at least 0 (0 gives a guide table of one entry).
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_PAR_INVALID`;
 *         `MORV_ERR_PAR_SET_FAILED` (warning "guide table size < 0"), the previous value
 *         kept.
 */
int morv_hinv_set_guidefactor(MORV_PAR *par, double factor);

/**
 * Sets the largest number of intervals the set-up may create (default 1000000).
 *
 * @param par a HINV parameter object.
 * @param max_ivs the bound, at least 1000.
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_PAR_INVALID`;
 *         `MORV_ERR_PAR_SET_FAILED` (warning "maximum number of intervals < 1000"), the
 *         previous value kept.
 */
int morv_hinv_set_max_intervals(MORV_PAR *par, int max_ivs);

/**
 * Gives the number of nodes of the interpolation, one more than the number of intervals.
 *
 * @param gen a HINV generator.
 * @return the number of nodes (0 after a failed reinitialisation); 0 after an error
 *         `MORV_ERR_NULL_POINTER` or `MORV_ERR_GEN_INVALID`.
 */
int morv_hinv_get_n_intervals(const MORV_GEN *gen);

/**
 * Restricts sampling to (left, right) until the next reinitialisation; the interpolant
 * stays.
 *
 * @param gen a HINV generator.
 * @param left left end; below the computed left end of the table it is raised to it
 *        (warning `MORV_ERR_DISTR_SET_FAILED` "domain, increase left boundary").
 * @param right right end; lowered likewise ("domain, decrease right boundary").
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_GEN_INVALID`;
 *         `MORV_ERR_DISTR_SET_FAILED` ("domain, left >= right", or "CDF values at boundary
 *         points too close" after "CDF values very close"), nothing changed;
 *         `MORV_ERR_SHOULD_NOT_HAPPEN` when CDF(right) < CDF(left); `MORV_ERR_GEN_DATA` for
 *         a generator without a table (after a failed reinitialisation).
 */
int morv_hinv_chg_truncated(MORV_GEN *gen, double left, double right);

/**
 * Evaluates the interpolant of the inverse distribution function at u.
 *
 * @param gen a HINV generator.
 * @param u the argument in [0, 1]; u <= 0 gives the domain's left end, u >= 1 its right
 *        end, with a warning `MORV_ERR_ARG_DOMAIN` ("argument u not in [0,1]") for values
 *        outside [0, 1]; in a cut-off tail the last node of the table is returned.
 * @return the approximate quantile clipped into the domain; +infinity after an error
 *         (`MORV_ERR_NULL_POINTER`, `MORV_ERR_GEN_INVALID`, `MORV_ERR_GEN_DATA` without a
 *         table, or a NaN argument).
 */
double morv_hinv_eval_approxinvcdf(const MORV_GEN *gen, double u);

/**
 * Estimates the error in u of a generator: draws u uniformly from its sampling range
 * with the generator's uniform generator, evaluates the interpolant, and compares the
 * normalised distribution function there with u.
 *
 * @param gen a HINV generator.
 * @param samplesize number of points, at least 1.
 * @param max_error receives the largest error.
 * @param mae receives the mean absolute error.
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER` (also for null results);
 *         `MORV_ERR_GEN_INVALID`; `MORV_ERR_GEN_DATA` without a table; `MORV_ERR_ARG_DOMAIN`
 *         ("sample size < 1"), the results untouched.
 */
int morv_hinv_estimate_error(const MORV_GEN *gen, int samplesize, double *max_error, double *mae);

#ifdef __cplusplus
}
#endif

#endif
