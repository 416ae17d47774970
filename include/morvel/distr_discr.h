/** @file
 * Discrete univariate distributions.
 *
 * A discrete distribution is given by a probability vector (PV) over
 * consecutive integers starting at the left end of the domain, or by a PMF
 * and/or a CDF over a domain of integers; not both. The calls report a null
 * object as the error MORV_ERR_NULL_POINTER and an object of another kind as
 * the warning MORV_ERR_DISTR_INVALID, and return that code (or the error
 * value of their result type).
 */
#ifndef MORVEL_DISTR_DISCR_H
#define MORVEL_DISTR_DISCR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Makes an empty discrete distribution: no vector or functions, domain
 * [0, INT_MAX], mode unknown, sum 1 assumed, name "unknown".
 * @return the new object, owned by the caller and freed with morv_distr_free().
 */
MORV_DISTR *morv_distr_discr_new(void);

/**
 * Sets the probability vector: pv[i] is the probability (or a weight: the sum
 * need not be 1) of left + i, where left is the left end of the domain. The
 * domain's right end becomes left + n_pv - 1.
 * @param distr the distribution.
 * @param pv    the probabilities, copied.
 * @param n_pv  their number; 0 removes the vector.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (reported) when a PMF or CDF is
 *         set ("PMF/CDF given, cannot set PV"), for a negative length or one
 *         that overflows the domain; MORV_ERR_NULL_POINTER for a null array.
 */
int morv_distr_discr_set_pv(MORV_DISTR *distr, const double *pv, int n_pv);

/**
 * Tabulates the probability vector from the PMF (or the CDF) over the
 * domain. A domain of 100000 points or more is tabulated until the sum
 * reaches 1 - 1e-8 of the known sum (morv_distr_discr_set_pmfsum()), or up to
 * 100000 entries.
 * @param distr the distribution.
 * @return the length of the vector; minus that length when it was cut short
 *         before the known sum was reached (warning MORV_ERR_DISTR_GET_FAILED
 *         "PV truncated"); 0 after an error (MORV_ERR_DISTR_GET_FAILED "PMF
 *         or CDF" when neither is set).
 */
int morv_distr_discr_make_pv(MORV_DISTR *distr);

/**
 * The probability vector of a distribution.
 * @param distr the distribution.
 * @param pv    receives a pointer to the vector (owned by the object), or null.
 * @return its length; 0 when there is none or after a report.
 */
int morv_distr_discr_get_pv(const MORV_DISTR *distr, const double **pv);

/**
 * The probability of k: from the vector when there is one (0 outside the
 * domain), else from the PMF.
 * @param k     the point.
 * @param distr the distribution.
 * @return the probability; 0 after the warning MORV_ERR_DISTR_DATA_MISSING
 *         "PMF returns NaN"; positive infinity after the warning
 *         MORV_ERR_DISTR_DATA_MISSING when there is neither.
 */
double morv_distr_discr_eval_pv(int k, const MORV_DISTR *distr);

/**
 * Sets the PMF, which need not be normalised. An existing vector is removed
 * (warning "delete exisiting PV").
 * @param distr the distribution.
 * @param pmf   the function.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument;
 *         MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of PMF not allowed")
 *         when one is set.
 */
int morv_distr_discr_set_pmf(MORV_DISTR *distr, MORV_DISCR_FN *pmf);

/**
 * Sets the CDF. An existing vector is removed (warning "delete exisiting PV").
 * @param distr the distribution.
 * @param cdf   the function.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument;
 *         MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of CDF not allowed")
 *         when one is set.
 */
int morv_distr_discr_set_cdf(MORV_DISTR *distr, MORV_DISCR_FN *cdf);

/**
 * The PMF of a distribution.
 * @param distr the distribution.
 * @return the function, or null when it is not set or after a report.
 */
MORV_DISCR_FN *morv_distr_discr_get_pmf(const MORV_DISTR *distr);

/**
 * The CDF of a distribution.
 * @param distr the distribution.
 * @return the function, or null when it is not set or after a report.
 */
MORV_DISCR_FN *morv_distr_discr_get_cdf(const MORV_DISTR *distr);

/**
 * Evaluates the PMF.
 * @param k     the point.
 * @param distr the distribution.
 * @return the value; positive infinity after the warning
 *         MORV_ERR_DISTR_DATA_MISSING when no PMF is set.
 */
double morv_distr_discr_eval_pmf(int k, const MORV_DISTR *distr);

/**
 * Evaluates the CDF.
 * @param k     the point.
 * @param distr the distribution.
 * @return the value; positive infinity after the warning
 *         MORV_ERR_DISTR_DATA_MISSING when no CDF is set.
 */
double morv_distr_discr_eval_cdf(int k, const MORV_DISTR *distr);

/**
 * Sets the parameters that the PMF and CDF read.
 * @param distr    the distribution.
 * @param params   the parameters, copied; may be null when n_params is 0.
 * @param n_params their number, 0 to MORV_MAX_PARAMS.
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_DISTR_NUM_PARAMS
 *         (reported).
 */
int morv_distr_discr_set_pmfparams(MORV_DISTR *distr, const double *params, int n_params);

/**
 * The parameters of a distribution.
 * @param distr  the distribution.
 * @param params receives a pointer to them (owned by the object), or null.
 * @return their number; 0 after a report.
 */
int morv_distr_discr_get_pmfparams(const MORV_DISTR *distr, const double **params);

/**
 * Sets the domain. With a probability vector only the left end counts: the
 * right end follows from the vector's length.
 * @param distr the distribution.
 * @param left  the left end; may be INT_MIN.
 * @param right the right end; may be INT_MAX.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (reported) unless left < right,
 *         or when the vector would overflow INT_MAX.
 */
int morv_distr_discr_set_domain(MORV_DISTR *distr, int left, int right);

/**
 * The domain of a distribution.
 * @param distr the distribution.
 * @param left  receives the left end (INT_MIN after a report); may be null.
 * @param right receives the right end (INT_MAX after a report); may be null.
 * @return MORV_OK, or the code of the report.
 */
int morv_distr_discr_get_domain(const MORV_DISTR *distr, int *left, int *right);

/**
 * Sets the mode.
 * @param distr the distribution.
 * @param mode  the mode.
 * @return MORV_OK, or the code of the report.
 */
int morv_distr_discr_set_mode(MORV_DISTR *distr, int mode);

/**
 * Computes the mode by a search over the vector or the PMF (the result is
 * marked as approximate).
 * @param distr the distribution.
 * @return MORV_OK; MORV_ERR_DISTR_DATA_MISSING (reported) when it cannot be
 *         found, for example for a PMF that is not unimodal.
 */
int morv_distr_discr_upd_mode(MORV_DISTR *distr);

/**
 * The mode of a distribution, computed when not known.
 * @param distr the distribution.
 * @return the mode; INT_MAX after the error MORV_ERR_DISTR_GET_FAILED ("mode").
 */
int morv_distr_discr_get_mode(MORV_DISTR *distr);

/**
 * Sets the sum of the PMF (or of the vector).
 * @param distr the distribution.
 * @param sum   the sum, > 0 and finite.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (reported, "pmf sum <= 0").
 */
int morv_distr_discr_set_pmfsum(MORV_DISTR *distr, double sum);

/**
 * Computes the sum of the PMF: from the CDF, the vector, or by summing a PMF
 * over a domain of at most 1000 points.
 * @param distr the distribution.
 * @return MORV_OK; MORV_ERR_DISTR_DATA_MISSING (reported, "Cannot compute
 *         sum") otherwise.
 */
int morv_distr_discr_upd_pmfsum(MORV_DISTR *distr);

/**
 * The sum of the PMF, computed when not known.
 * @param distr the distribution.
 * @return the sum; positive infinity after the error
 *         MORV_ERR_DISTR_GET_FAILED ("sum").
 */
double morv_distr_discr_get_pmfsum(MORV_DISTR *distr);

#ifdef __cplusplus
}
#endif

#endif
