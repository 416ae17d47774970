/** @file
 * TDR: transformed density rejection for T-concave continuous densities.
 *
 * Needs a PDF and its derivative (or logPDF and its derivative); a mode, a
 * center and a bounded domain help. The density must be T-concave: T(f) =
 * -1/sqrt(f) (c = -1/2, the default) or T(f) = log f (c = 0, log-concave) is
 * concave. From construction points the method builds a hat of tangents and a
 * squeeze, and samples exactly by rejection. Variants: PS (proportional
 * squeeze, the default), GW (squeeze of secants) and IA (immediate
 * acceptance). While sampling, a rejected point may become a new construction
 * point (adaptive rejection), until the hat has max_intervals intervals or the
 * ratio of the areas below squeeze and hat reaches max_sqhratio.
 *
 * The setters report with identifier "TDR": a null parameter object
 * MORV_ERR_NULL_POINTER, one of another method MORV_ERR_PAR_INVALID (errors),
 * a refused value the warning MORV_ERR_PAR_SET_FAILED, after which the
 * previous value stays.
 */
#ifndef MORVEL_TDR_H
#define MORVEL_TDR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Makes a TDR parameter object for a continuous distribution, with the
 * defaults: variant PS, c = -0.5, 30 construction points, 100 intervals at
 * most, squeeze/hat ratio 0.99, guide factor 2, center and mode used as
 * construction points when known, derandomised adaptive rejection sampling
 * (DARS) during set-up. It borrows the distribution, which must stay valid
 * until morv_init(), and the main default uniform generator.
 * @param distribution a continuous distribution with PDF and dPDF.
 * @return the parameter object, consumed by morv_init() or freed with
 *         morv_par_free(); null after an error (identifier "TDR"): a null
 *         distribution (MORV_ERR_NULL_POINTER), one of another kind
 *         (MORV_ERR_DISTR_INVALID), or one without "PDF" or "derivative of
 *         PDF" (MORV_ERR_DISTR_INCOMPLETE).
 *
 * Reports of morv_init() on a TDR parameter object, all errors with the
 * generator identifier: MORV_ERR_GEN_CONDITION "PDF not T-concave!" (or the
 * forms "Squeeze too steep/flat. PDF not T-concave!", "A(squeeze) > A(hat).
 * PDF not T-concave!", "dTfx0 < dTfx1 (x0<x1). PDF not T-concave!"): the
 * density is not T-concave for this c, try c = 0 only if it is log-concave,
 * otherwise another method; MORV_ERR_GEN_CONDITION "PDF not unimodal!";
 * MORV_ERR_GEN_CONDITION "cannot create bounded hat!": the tails are too heavy
 * for this c; MORV_ERR_GEN_DATA "PDF(x) overflow", "PDF(x) < 0.!", "PDF(x) is
 * NaN": the density misbehaves at a construction point; MORV_ERR_GEN_DATA
 * "bad construction points.": no hat with positive finite area could be
 * built from the given points.
 */
MORV_PAR *morv_tdr_new(const MORV_DISTR *distribution);

/**
 * Sets the number of construction points, or the points themselves.
 * @param par   the parameter object.
 * @param n_stp the number of points (default 30); without stp they are
 *              placed equiangularly around the center.
 * @param stp   the points, strictly increasing, or null; the array is
 *              borrowed and must stay valid until morv_init(), which copies it.
 *              Given points turn DARS off unless morv_tdr_set_usedars() says
 *              otherwise.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) for n_stp < 0 or points
 *         not strictly increasing.
 */
int morv_tdr_set_cpoints(MORV_PAR *par, int n_stp, const double *stp);

/**
 * Sets the percentiles whose points the hat is built from again when
 * morv_reinit() runs.
 * @param par           the parameter object.
 * @param n_percentiles their number, 2 to 100 (default 2: 0.25 and 0.75);
 *                      fewer than 2 warns and uses the defaults, more than
 *                      100 warns and uses 100.
 * @param percentiles   strictly increasing values in [0.01, 0.99], or null
 *                      for equidistant ones; borrowed until morv_init().
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) for values not strictly
 *         increasing or out of range.
 */
int morv_tdr_set_reinit_percentiles(MORV_PAR *par, int n_percentiles, const double *percentiles);

/**
 * Sets the number of construction points used when a reinitialisation from
 * the percentiles fails.
 * @param par      the parameter object.
 * @param ncpoints the number, at least 10 (default 50).
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) below 10.
 */
int morv_tdr_set_reinit_ncpoints(MORV_PAR *par, int ncpoints);

/**
 * Sets the relative size of the guide table (entries per interval).
 * @param par    the parameter object.
 * @param factor the size, >= 0 (default 2); 0 means no guide table.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) for negative values or NaN.
 */
int morv_tdr_set_guidefactor(MORV_PAR *par, double factor);

/**
 * Sets the ratio (area below squeeze)/(area below hat) at which adaptive
 * refinement stops. Higher ratios mean fewer evaluations of the density per
 * variate and a longer set-up.
 * @param par       the parameter object.
 * @param max_ratio the ratio, in [0,1] (default 0.99); 0 stops adaptation.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) outside [0,1].
 */
int morv_tdr_set_max_sqhratio(MORV_PAR *par, double max_ratio);

/**
 * Sets the largest number of intervals of the hat.
 * @param par     the parameter object.
 * @param max_ivs the number, >= 1 (default 100); it is raised to twice the
 *                number of construction points when lower.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) below 1.
 */
int morv_tdr_set_max_intervals(MORV_PAR *par, int max_ivs);

/**
 * Chooses whether the center of the distribution becomes a construction
 * point (when the distribution knows a center or a mode).
 * @param par       the parameter object.
 * @param usecenter 1 (default) or 0.
 * @return MORV_OK, or the error of the common checks.
 */
int morv_tdr_set_usecenter(MORV_PAR *par, int usecenter);

/**
 * Chooses whether the mode becomes a construction point (when known and in
 * the domain).
 * @param par     the parameter object.
 * @param usemode 1 (default) or 0.
 * @return MORV_OK, or the error of the common checks.
 */
int morv_tdr_set_usemode(MORV_PAR *par, int usemode);

/**
 * Selects the variant GW: intervals between construction points, squeezes of
 * secants; slower sampling, suited to densities that are expensive to
 * evaluate.
 * @param par the parameter object.
 * @return MORV_OK, or the error of the common checks.
 */
int morv_tdr_set_variant_gw(MORV_PAR *par);

/**
 * Selects the variant PS (the default): intervals around construction points,
 * proportional squeezes.
 * @param par the parameter object.
 * @return MORV_OK, or the error of the common checks.
 */
int morv_tdr_set_variant_ps(MORV_PAR *par);

/**
 * Selects the variant IA: as PS, with immediate acceptance below the squeeze
 * (usually the fastest sampling; cannot be truncated after set-up).
 * @param par the parameter object.
 * @return MORV_OK, or the error of the common checks.
 */
int morv_tdr_set_variant_ia(MORV_PAR *par);

/**
 * Sets the rule of derandomised adaptive rejection sampling (DARS) during
 * set-up, which splits the intervals with the largest hat-squeeze areas.
 * @param par     the parameter object.
 * @param usedars 0 (no DARS), or the first rule for the splitting point
 *                (later rules serve when one fails): 1 (the default, the
 *                mean point of hat - squeeze over the interval), 2 (the arc
 *                mean of its ends) or 3 (the mean of its ends).
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) for other values.
 */
int morv_tdr_set_usedars(MORV_PAR *par, int usedars);

/**
 * Sets the DARS threshold factor: intervals whose hat-squeeze area exceeds
 * this factor times the average are split.
 * @param par    the parameter object.
 * @param factor the factor, >= 0 (default 0.99).
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) for negative values.
 */
int morv_tdr_set_darsfactor(MORV_PAR *par, double factor);

/**
 * Sets the transformation parameter c.
 * @param par the parameter object.
 * @param c   -0.5 (default, T(f) = -1/sqrt(f)) or 0 (T(f) = log f, for
 *            log-concave densities, with lighter tails required).
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED for c > 0 (warning, "c > 0"), for
 *         c < -0.5 (error, "c < -0.5 not implemented yet"); a value between
 *         -0.5 and 0 warns and uses -0.5, returning MORV_OK.
 */
int morv_tdr_set_c(MORV_PAR *par, double c);

/**
 * Switches verify mode: every draw checks squeeze <= PDF <= hat and warns
 * "PDF > hat. Not T-concave!" or "PDF < squeeze. Not T-concave!"
 * (MORV_ERR_GEN_CONDITION) while sampling goes on. Slower; for testing.
 * @param par    the parameter object.
 * @param verify 1 for on, 0 for off (default).
 * @return MORV_OK, or the error of the common checks.
 */
int morv_tdr_set_verify(MORV_PAR *par, int verify);

/**
 * Switches pedantic mode: a density found not T-concave while sampling
 * switches the generator to its error sampler (positive infinity and
 * MORV_ERR_GEN_CONDITION) instead of going on with a possibly wrong hat.
 * @param par      the parameter object.
 * @param pedantic 1 for on, 0 for off (default).
 * @return MORV_OK, or the error of the common checks.
 */
int morv_tdr_set_pedantic(MORV_PAR *par, int pedantic);

/**
 * Switches verify mode of a generator (see morv_tdr_set_verify()).
 * @param gen    a TDR generator.
 * @param verify 1 for on, 0 for off.
 * @return MORV_OK; MORV_FAILURE when the generator is disabled (error
 *         sampler); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID (reported)
 *         for null or a generator of another method.
 */
int morv_tdr_chg_verify(MORV_GEN *gen, int verify);

/**
 * Changes the percentiles used by morv_reinit() (see
 * morv_tdr_set_reinit_percentiles()); the values are copied.
 * @param gen           a TDR generator.
 * @param n_percentiles their number, 2 to 100.
 * @param percentiles   the values, or null for equidistant ones.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) for bad values;
 *         MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID (reported).
 */
int morv_tdr_chg_reinit_percentiles(MORV_GEN *gen, int n_percentiles, const double *percentiles);

/**
 * Changes the number of construction points used when a reinitialisation
 * from the percentiles fails.
 * @param gen      a TDR generator.
 * @param ncpoints the number, at least 10.
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED (warning) below 10;
 *         MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID (reported).
 */
int morv_tdr_chg_reinit_ncpoints(MORV_GEN *gen, int ncpoints);

/**
 * Truncates the distribution of a generator to [left, right] without a new
 * set-up: sampling then inverts only the part of the hat over the new domain.
 * Adaptive refinement is switched off (warning MORV_ERR_GEN_DATA) and the
 * variant IA becomes PS (warning).
 * @param gen   a TDR generator.
 * @param left  the new left bound, clipped to the domain (warning).
 * @param right the new right bound, clipped to the domain (warning).
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (warning "domain, left >= right")
 *         for an empty interval; MORV_ERR_GEN_DATA for an empty generator;
 *         MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID (reported).
 */
int morv_tdr_chg_truncated(MORV_GEN *gen, double left, double right);

/**
 * The ratio (area below squeeze)/(area below hat) of a generator; its inverse
 * bounds the expected number of density evaluations per variate.
 * @param gen a TDR generator.
 * @return the ratio; positive infinity after an error for null or another
 *         method.
 */
double morv_tdr_get_sqhratio(const MORV_GEN *gen);

/**
 * The area below the hat of a generator.
 * @param gen a TDR generator.
 * @return the area; positive infinity after an error for null or another
 *         method.
 */
double morv_tdr_get_hatarea(const MORV_GEN *gen);

/**
 * The area below the squeeze of a generator.
 * @param gen a TDR generator.
 * @return the area; positive infinity after an error for null or another
 *         method.
 */
double morv_tdr_get_squeezearea(const MORV_GEN *gen);

/**
 * The inverse of the hat's distribution function.
 * @param gen a TDR generator.
 * @param u   a probability in [0,1]; outside it warns MORV_ERR_ARG_DOMAIN and
 *            is clipped (NaN gives positive infinity).
 * @param hx  receives the hat at the result; may be null.
 * @param fx  receives the density at the result; may be null.
 * @param sqx receives the squeeze at the result; may be null.
 * @return the point; positive infinity after an error (null, another method,
 *         MORV_ERR_GEN_DATA "empty generator object").
 */
double morv_tdr_eval_invcdfhat(const MORV_GEN *gen, double u, double *hx, double *fx, double *sqx);

#ifdef __cplusplus
}
#endif

#endif
