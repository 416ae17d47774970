/** @file
 * ARS: adaptive rejection sampling for log-concave densities given by their
 * logarithm.
 *
 * The hat is made of tangents of the log-density between neighbouring
 * construction points, the squeeze of the secants; every area is kept on the
 * log scale, so that densities whose values under- or overflow the
 * floating-point range (very large or very small normalising constants) can be
 * sampled. Every rejected point splits its interval while the hat has fewer
 * than max_intervals intervals. The method is exact.
 *
 * The setters report with identifier "ARS": a null parameter object
 * MORV_ERR_NULL_POINTER, one of another method MORV_ERR_PAR_INVALID (errors),
 * a refused value the warning MORV_ERR_PAR_SET_FAILED, after which the
 * previous value stays.
 */
#ifndef MORVEL_ARS_H
#define MORVEL_ARS_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Makes an ARS parameter object for a continuous distribution with a logPDF
 * and its derivative, with the defaults: 2 construction points (placed
 * equiangularly; with the ends of the domain they start the hat), at most 200
 * intervals, 30 equiangular points when a reinitialisation needs them, no
 * percentiles for reinitialisation. It borrows the distribution, which must
 * stay valid until morv_init(), and the main default uniform generator.
 * @param distribution a continuous distribution with logPDF and dlogPDF.
 * @return the parameter object, consumed by morv_init() or freed with
 *         morv_par_free(); null after an error (identifier "ARS"): a null
 *         distribution (MORV_ERR_NULL_POINTER), one of another kind
 *         (MORV_ERR_DISTR_INVALID), or one without "logPDF" or "derivative of
 *         logPDF" (MORV_ERR_DISTR_INCOMPLETE).
 *
 * Reports of morv_init() on an ARS parameter object, all errors with the
 * generator identifier: MORV_ERR_GEN_CONDITION "PDF not unimodal!", "PDF not
 * T-concave!", "Squeeze too steep/flat. PDF not T-concave!" or "dTfx0 < dTfx1
 * (x0<x1). PDF not log-concave!": the density is not log-concave;
 * MORV_ERR_GEN_CONDITION "cannot create bounded hat!": no bounded hat within
 * max_intervals intervals; MORV_ERR_GEN_DATA "logPDF(x) overflow": logPDF is
 * +infinity or not a number at a construction point; MORV_ERR_GEN_DATA "bad
 * construction points.": the hat has no positive finite area.
 */
MORV_PAR *morv_ars_new(const MORV_DISTR *distribution);

/**
 * Sets the largest number of intervals of the hat; splitting at rejected
 * points stops there. It is raised at set-up to twice the number of
 * construction points and to the number of intervals set-up made.
 * @param par     the parameter object.
 * @param max_ivs the limit (default 200), 1 to 100000.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning, "maximum number of
 *         intervals < 1" or "> 100000") for values outside that range.
 */
int morv_ars_set_max_intervals(MORV_PAR *par, int max_ivs);

/**
 * Sets the number of construction points, or the points themselves.
 * @param par   the parameter object.
 * @param n_stp the number of points (default 2); fewer than 2 warns
 *              ("number of starting points < 2. using defaults") and uses 2
 *              equiangular points. Without stp they are placed equiangularly
 *              around 0 (at most 1000000).
 * @param stp   the points, strictly increasing, or null; the array is
 *              borrowed and must stay valid until morv_init(), which copies
 *              it. Points outside the domain are skipped with a warning at
 *              set-up.
 * @return MORV_OK (also after the warning for n_stp < 2);
 *         MORV_ERR_PAR_SET_FAILED (warning) for points not strictly
 *         increasing or too many equiangular points.
 */
int morv_ars_set_cpoints(MORV_PAR *par, int n_stp, const double *stp);

/**
 * Sets the percentiles of the current hat at which morv_reinit() places the
 * construction points of the new hat.
 * @param par           the parameter object.
 * @param n_percentiles their number, 2 to 100; fewer than 2 warns and uses
 *                      the defaults 0.25 and 0.75, more than 100 warns and
 *                      uses 100.
 * @param percentiles   strictly increasing values in [0.01, 0.99], or null
 *                      for (i+1)/(n+1) (0.25 and 0.75 for two); borrowed until
 *                      morv_init(), which copies them.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning, "percentiles not
 *         strictly monotonically increasing" or "percentiles out of range").
 */
int morv_ars_set_reinit_percentiles(MORV_PAR *par, int n_percentiles, const double *percentiles);

/**
 * Sets the number of equiangular construction points that a reinitialisation
 * uses when its first attempt fails.
 * @param par      the parameter object.
 * @param ncpoints the number (default 30), 10 to 1000000.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning, "number of construction
 *         points < 10") otherwise.
 */
int morv_ars_set_reinit_ncpoints(MORV_PAR *par, int ncpoints);

/**
 * Switches verify mode: every trial compares the density with hat and
 * squeeze and warns (MORV_ERR_GEN_CONDITION "PDF > hat. Not log-concave!" or
 * "PDF < squeeze. Not log-concave!"; MORV_ERR_SHOULD_NOT_HAPPEN "generated
 * point out of domain") while sampling goes on. Slower.
 * @param par    the parameter object.
 * @param verify 1 for on, 0 for off (default).
 * @return MORV_OK, or the error of the common checks.
 */
int morv_ars_set_verify(MORV_PAR *par, int verify);

/**
 * Switches pedantic mode: a split at a rejected point that shows the density
 * is not log-concave switches the generator off (every later draw returns
 * positive infinity with MORV_ERR_GEN_CONDITION).
 * @param par      the parameter object.
 * @param pedantic 1 for on, 0 for off (default).
 * @return MORV_OK, or the error of the common checks.
 */
int morv_ars_set_pedantic(MORV_PAR *par, int pedantic);

/**
 * Switches verify mode of a generator (see morv_ars_set_verify()).
 * @param gen    an ARS generator.
 * @param verify 1 for on, 0 for off.
 * @return MORV_OK; MORV_FAILURE when the generator is disabled (error
 *         sampler); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID (reported)
 *         for null or a generator of another method.
 */
int morv_ars_chg_verify(MORV_GEN *gen, int verify);

/**
 * Changes the percentiles used by morv_reinit() (see
 * morv_ars_set_reinit_percentiles()); the values are copied.
 * @param gen           an ARS generator.
 * @param n_percentiles their number, 2 to 100.
 * @param percentiles   the values, or null for equidistant ones.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) for bad values;
 *         MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID (reported).
 */
int morv_ars_chg_reinit_percentiles(MORV_GEN *gen, int n_percentiles, const double *percentiles);

/**
 * Changes the number of equiangular points of a failed reinitialisation
 * attempt (see morv_ars_set_reinit_ncpoints()).
 * @param gen      an ARS generator.
 * @param ncpoints the number, 10 to 1000000.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) otherwise;
 *         MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID (reported).
 */
int morv_ars_chg_reinit_ncpoints(MORV_GEN *gen, int ncpoints);

/**
 * The logarithm of the area below the hat of a generator: finite also when
 * the area itself under- or overflows.
 * @param gen an ARS generator.
 * @return the log area; positive infinity after an error for null
 *         (MORV_ERR_NULL_POINTER) or another method (MORV_ERR_GEN_INVALID).
 */
double morv_ars_get_loghatarea(const MORV_GEN *gen);

/**
 * The inverse of the hat's distribution function.
 * @param gen an ARS generator.
 * @param u   a probability in [0,1]; outside it warns MORV_ERR_ARG_DOMAIN
 *            "argument u not in [0,1]"; u <= 0 and u >= 1 give the ends of
 *            the domain (NaN gives positive infinity).
 * @return the point; positive infinity after an error (null, another method,
 *         MORV_ERR_GEN_DATA "empty generator object" after a failed
 *         reinitialisation).
 */
double morv_ars_eval_invcdfhat(const MORV_GEN *gen, double u);

#ifdef __cplusplus
}
#endif

#endif
