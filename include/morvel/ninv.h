/** @file
 * NINV: numerical inversion of a continuous distribution function. */
#ifndef MORVEL_NINV_H
#define MORVEL_NINV_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Creates a parameter object for numerical inversion of the distribution function.
 *
 * The root of CDF(x) = u is found by a safeguarded regula falsi (the default) or by a
 * damped Newton iteration that also uses the density. The parameter object borrows the
 * distribution and uses the default uniform generator; `morv_init` consumes it.
 *
 * @param distribution a continuous univariate distribution with a distribution function
 *        (borrowed; the generator keeps its own copy).
 * @return the parameter object (freed by `morv_init` or `morv_par_free`), or null after an
 *         error: `MORV_ERR_NULL_POINTER` for a null distribution, `MORV_ERR_DISTR_INVALID`
 *         for a distribution of another kind, `MORV_ERR_DISTR_INCOMPLETE` ("CDF") without a
 *         distribution function.
 */
MORV_PAR *morv_ninv_new(const MORV_DISTR *distribution);

/**
 * Chooses the damped Newton iteration, which needs the density.
 *
 * @param par a NINV parameter object.
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER` for null; `MORV_ERR_PAR_INVALID` (error) for a
 *         parameter object of another method; `MORV_ERR_DISTR_INCOMPLETE` (warning "PDF")
 *         when the distribution has no density, in which case regula falsi stays in force.
 */
int morv_ninv_set_usenewton(MORV_PAR *par);

/**
 * Chooses the safeguarded regula falsi, which needs only the distribution function (the
 * default).
 *
 * @param par a NINV parameter object.
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER` for null; `MORV_ERR_PAR_INVALID` for a
 *         parameter object of another method.
 */
int morv_ninv_set_useregula(MORV_PAR *par);

/**
 * Sets the largest number of iterations of one inversion (default 40).
 *
 * @param par a NINV parameter object.
 * @param max_iter the bound, at least 1.
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_PAR_INVALID`;
 *         `MORV_ERR_PAR_SET_FAILED` (warning "maximal iterations") for max_iter <= 0, the
 *         previous value kept.
 */
int morv_ninv_set_max_iter(MORV_PAR *par, int max_iter);

/**
 * Changes the largest number of iterations of one inversion of a generator.
 *
 * @param gen a NINV generator.
 * @param max_iter the bound, at least 1.
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_GEN_INVALID` for a generator of
 *         another method; `MORV_ERR_PAR_SET_FAILED` (warning "maximal iterations") for
 *         max_iter <= 0, the previous value kept.
 */
int morv_ninv_chg_max_iter(MORV_GEN *gen, int max_iter);

/**
 * Sets the relative resolution in x (default 1e-8). Regula falsi also stops when the
 * error in u is at most (u_max - u_min) x_resolution, Newton's method only when it is
 * below x_resolution.
 *
 * @param par a NINV parameter object.
 * @param x_resolution the resolution, at least the machine epsilon 2.220446049250313e-16
 *        and at most 0.01 (a larger tolerance would accept almost any point).
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_PAR_INVALID`;
 *         `MORV_ERR_PAR_SET_FAILED` (warning "x resolution") for a value outside that range
 *         (or NaN), the previous value kept.
 */
int morv_ninv_set_x_resolution(MORV_PAR *par, double x_resolution);

/**
 * Changes the relative resolution in x of a generator.
 *
 * @param gen a NINV generator.
 * @param x_resolution the resolution, in [2.220446049250313e-16, 0.01].
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_GEN_INVALID`;
 *         `MORV_ERR_PAR_SET_FAILED` (warning "x resolution"), the previous value kept.
 */
int morv_ninv_chg_x_resolution(MORV_GEN *gen, double x_resolution);

/**
 * Sets the two starting points: the bracket of regula falsi, or (the smaller one) the
 * start of Newton's method. Two equal values let the set-up compute defaults (the
 * quartiles for regula falsi, the median for Newton).
 *
 * @param par a NINV parameter object.
 * @param s1 one starting point (finite).
 * @param s2 the other starting point (finite; the pair is stored in increasing order).
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_PAR_INVALID`;
 *         `MORV_ERR_PAR_SET_FAILED` (warning "starting points not finite"), nothing stored.
 */
int morv_ninv_set_start(MORV_PAR *par, double s1, double s2);

/**
 * Changes the starting points of a generator and switches its table of starting points
 * off (the table stays allocated; a reinitialisation rebuilds it). Two equal values
 * restore the default starting points.
 *
 * @param gen a NINV generator.
 * @param s1 one starting point (finite).
 * @param s2 the other starting point (finite).
 * @return `MORV_OK` (also when computing the defaults reported a problem);
 *         `MORV_ERR_NULL_POINTER`; `MORV_ERR_GEN_INVALID`; `MORV_ERR_PAR_SET_FAILED`
 *         (warning "starting points not finite"), nothing changed.
 */
int morv_ninv_chg_start(MORV_GEN *gen, double s1, double s2);

/**
 * Asks for a table of approximate quantiles, built at set-up, as the source of starting
 * points; it makes each later inversion cheaper.
 *
 * @param par a NINV parameter object.
 * @param n number of table entries; values below 10 give 10, values above 100000 give
 *        100000 (warning `MORV_ERR_PAR_SET_FAILED` "table size > 100000, using 100000").
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_PAR_INVALID`.
 */
int morv_ninv_set_table(MORV_PAR *par, int n);

/**
 * Builds a new table of starting points for a generator and switches it on.
 *
 * @param gen a NINV generator.
 * @param n number of table entries; values below 10 give 10, above 100000 give 100000
 *        (with a warning).
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_GEN_INVALID`; `MORV_ERR_GEN_DATA`
 *         when the distribution function gives a value outside [0, 1] or NaN at an entry
 *         (the previous starting points then stay in use).
 */
int morv_ninv_chg_table(MORV_GEN *gen, int n);

/**
 * Restricts sampling to the interval (left, right) of the domain until the next
 * reinitialisation; the table and the starting points stay.
 *
 * @param gen a NINV generator.
 * @param left left end of the truncated domain (raised to the domain's left end with a
 *        warning `MORV_ERR_DISTR_SET_FAILED` "truncated domain too large").
 * @param right right end (lowered to the domain's right end likewise).
 * @return `MORV_OK`; `MORV_ERR_NULL_POINTER`; `MORV_ERR_GEN_INVALID`;
 *         `MORV_ERR_DISTR_SET_FAILED` (warning "domain, left >= right" when right <= left,
 *         or "CDF values at boundary points too close" after "CDF values very close" when
 *         the interval has no probability at an end of the distribution), nothing changed;
 *         `MORV_ERR_SHOULD_NOT_HAPPEN` when CDF(right) < CDF(left).
 */
int morv_ninv_chg_truncated(MORV_GEN *gen, double left, double right);

/**
 * Evaluates the approximate inverse of the distribution function at u over the full
 * domain (not rescaled to a truncated domain).
 *
 * @param gen a NINV generator.
 * @param u the argument in [0, 1]; u <= 0 gives the domain's left end, u >= 1 its right
 *        end, with a warning `MORV_ERR_ARG_DOMAIN` ("argument u not in [0,1]") for values
 *        outside [0, 1].
 * @return the approximate quantile clipped into the domain; +infinity after an error
 *         (`MORV_ERR_NULL_POINTER`, `MORV_ERR_GEN_INVALID`). A search that fails reports
 *         `MORV_ERR_GEN_SAMPLING` and returns its best point.
 */
double morv_ninv_eval_approxinvcdf(const MORV_GEN *gen, double u);

#ifdef __cplusplus
}
#endif

#endif
