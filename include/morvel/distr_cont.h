/** @file
 * Continuous univariate distributions.
 *
 * An object made by morv_distr_cont_new() is filled with setters: functions,
 * parameters that the functions read, a domain, and known properties (mode,
 * center, area). Changing a function or a parameter clears the derived
 * properties (mode, area). The calls report a null object as the error
 * MORV_ERR_NULL_POINTER and an object of another kind as the warning
 * MORV_ERR_DISTR_INVALID, and return that code (or the error value of their
 * result type).
 */
#ifndef MORVEL_DISTR_CONT_H
#define MORVEL_DISTR_CONT_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Makes an empty continuous univariate distribution: no functions, domain
 * (-inf, inf), no known mode, area 1 assumed, name "unknown".
 * @return the new object, owned by the caller and freed with morv_distr_free().
 */
MORV_DISTR *morv_distr_cont_new(void);

/**
 * Sets the PDF: the density; it need not be normalised.
 * @param distr the distribution.
 * @param pdf the function; it receives the distribution object, so it can read
 *              the parameters (morv_distr_cont_get_pdfparams()) and the caller's
 *              object (morv_distr_get_extobj()).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument;
 *         MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of PDF not allowed")
 *         when it is already set (also through its logarithm or its
 *         exponential form).
 */
int morv_distr_cont_set_pdf(MORV_DISTR *distr, MORV_CONT_FN *pdf);

/**
 * Sets the dPDF: the derivative of the density.
 * @param distr the distribution.
 * @param dpdf the function; it receives the distribution object, so it can read
 *              the parameters (morv_distr_cont_get_pdfparams()) and the caller's
 *              object (morv_distr_get_extobj()).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument;
 *         MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of dPDF not allowed")
 *         when it is already set (also through its logarithm or its
 *         exponential form).
 */
int morv_distr_cont_set_dpdf(MORV_DISTR *distr, MORV_CONT_FN *dpdf);

/**
 * Sets the CDF: the distribution function.
 * @param distr the distribution.
 * @param cdf the function; it receives the distribution object, so it can read
 *              the parameters (morv_distr_cont_get_pdfparams()) and the caller's
 *              object (morv_distr_get_extobj()).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument;
 *         MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of CDF not allowed")
 *         when it is already set (also through its logarithm or its
 *         exponential form).
 */
int morv_distr_cont_set_cdf(MORV_DISTR *distr, MORV_CONT_FN *cdf);

/**
 * Sets the HR: the hazard rate.
 * @param distr the distribution.
 * @param hr the function; it receives the distribution object, so it can read
 *              the parameters (morv_distr_cont_get_pdfparams()) and the caller's
 *              object (morv_distr_get_extobj()).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument;
 *         MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of HR not allowed")
 *         when it is already set (also through its logarithm or its
 *         exponential form).
 */
int morv_distr_cont_set_hr(MORV_DISTR *distr, MORV_CONT_FN *hr);

/**
 * Sets the logPDF: the logarithm of the density; the PDF becomes exp(logPDF).
 * @param distr the distribution.
 * @param logpdf the function; it receives the distribution object, so it can read
 *              the parameters (morv_distr_cont_get_pdfparams()) and the caller's
 *              object (morv_distr_get_extobj()).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument;
 *         MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of logPDF not allowed")
 *         when it is already set (also through its logarithm or its
 *         exponential form).
 */
int morv_distr_cont_set_logpdf(MORV_DISTR *distr, MORV_CONT_FN *logpdf);

/**
 * Sets the dlogPDF: the derivative of the log-density; the dPDF becomes PDF times dlogPDF.
 * @param distr the distribution.
 * @param dlogpdf the function; it receives the distribution object, so it can read
 *              the parameters (morv_distr_cont_get_pdfparams()) and the caller's
 *              object (morv_distr_get_extobj()).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument;
 *         MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of dlogPDF not allowed")
 *         when it is already set (also through its logarithm or its
 *         exponential form).
 */
int morv_distr_cont_set_dlogpdf(MORV_DISTR *distr, MORV_CONT_FN *dlogpdf);

/**
 * Sets the logCDF: the logarithm of the distribution function; the CDF becomes exp(logCDF).
 * @param distr the distribution.
 * @param logcdf the function; it receives the distribution object, so it can read
 *              the parameters (morv_distr_cont_get_pdfparams()) and the caller's
 *              object (morv_distr_get_extobj()).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument;
 *         MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of logCDF not allowed")
 *         when it is already set (also through its logarithm or its
 *         exponential form).
 */
int morv_distr_cont_set_logcdf(MORV_DISTR *distr, MORV_CONT_FN *logcdf);

/**
 * The PDF of a distribution.
 * @param distr the distribution.
 * @return the function (for a family, its own routine), or null when it is
 *         not set.
 */
MORV_CONT_FN *morv_distr_cont_get_pdf(const MORV_DISTR *distr);

/**
 * The dPDF of a distribution.
 * @param distr the distribution.
 * @return the function (for a family, its own routine), or null when it is
 *         not set.
 */
MORV_CONT_FN *morv_distr_cont_get_dpdf(const MORV_DISTR *distr);

/**
 * The logPDF of a distribution.
 * @param distr the distribution.
 * @return the function (for a family, its own routine), or null when it is
 *         not set.
 */
MORV_CONT_FN *morv_distr_cont_get_logpdf(const MORV_DISTR *distr);

/**
 * The dlogPDF of a distribution.
 * @param distr the distribution.
 * @return the function (for a family, its own routine), or null when it is
 *         not set.
 */
MORV_CONT_FN *morv_distr_cont_get_dlogpdf(const MORV_DISTR *distr);

/**
 * The CDF of a distribution.
 * @param distr the distribution.
 * @return the function (for a family, its own routine), or null when it is
 *         not set.
 */
MORV_CONT_FN *morv_distr_cont_get_cdf(const MORV_DISTR *distr);

/**
 * The logCDF of a distribution.
 * @param distr the distribution.
 * @return the function (for a family, its own routine), or null when it is
 *         not set.
 */
MORV_CONT_FN *morv_distr_cont_get_logcdf(const MORV_DISTR *distr);

/**
 * The HR of a distribution.
 * @param distr the distribution.
 * @return the function (for a family, its own routine), or null when it is
 *         not set.
 */
MORV_CONT_FN *morv_distr_cont_get_hr(const MORV_DISTR *distr);

/**
 * Evaluates the PDF of a distribution.
 * @param x     the argument.
 * @param distr the distribution.
 * @return the value; positive infinity after the warning
 *         MORV_ERR_DISTR_DATA_MISSING when the function is not set.
 */
double morv_distr_cont_eval_pdf(double x, const MORV_DISTR *distr);

/**
 * Evaluates the dPDF of a distribution.
 * @param x     the argument.
 * @param distr the distribution.
 * @return the value; positive infinity after the warning
 *         MORV_ERR_DISTR_DATA_MISSING when the function is not set.
 */
double morv_distr_cont_eval_dpdf(double x, const MORV_DISTR *distr);

/**
 * Evaluates the logPDF of a distribution.
 * @param x     the argument.
 * @param distr the distribution.
 * @return the value; positive infinity after the warning
 *         MORV_ERR_DISTR_DATA_MISSING when the function is not set.
 */
double morv_distr_cont_eval_logpdf(double x, const MORV_DISTR *distr);

/**
 * Evaluates the dlogPDF of a distribution.
 * @param x     the argument.
 * @param distr the distribution.
 * @return the value; positive infinity after the warning
 *         MORV_ERR_DISTR_DATA_MISSING when the function is not set.
 */
double morv_distr_cont_eval_dlogpdf(double x, const MORV_DISTR *distr);

/**
 * Evaluates the CDF of a distribution.
 * @param x     the argument.
 * @param distr the distribution.
 * @return the value; positive infinity after the warning
 *         MORV_ERR_DISTR_DATA_MISSING when the function is not set.
 */
double morv_distr_cont_eval_cdf(double x, const MORV_DISTR *distr);

/**
 * Evaluates the logCDF of a distribution.
 * @param x     the argument.
 * @param distr the distribution.
 * @return the value; positive infinity after the warning
 *         MORV_ERR_DISTR_DATA_MISSING when the function is not set.
 */
double morv_distr_cont_eval_logcdf(double x, const MORV_DISTR *distr);

/**
 * Evaluates the HR of a distribution.
 * @param x     the argument.
 * @param distr the distribution.
 * @return the value; positive infinity after the warning
 *         MORV_ERR_DISTR_DATA_MISSING when the function is not set.
 */
double morv_distr_cont_eval_hr(double x, const MORV_DISTR *distr);

/**
 * Sets the parameters that the distribution's functions read. For a standard
 * family the family checks them (as its constructor does) and keeps the old
 * ones on failure; its domain follows the new parameters unless the caller
 * set a domain.
 * @param distr    the distribution.
 * @param params   the parameters, copied; may be null when n_params is 0.
 * @param n_params their number, 0 to MORV_MAX_PARAMS.
 * @return MORV_OK; MORV_ERR_NULL_POINTER for a null array with n_params > 0;
 *         MORV_ERR_DISTR_NUM_PARAMS for a count out of range; a family's
 *         MORV_ERR_DISTR_NUM_PARAMS or MORV_ERR_DISTR_PARAM_DOMAIN (all
 *         reported).
 */
int morv_distr_cont_set_pdfparams(MORV_DISTR *distr, const double *params, int n_params);

/**
 * The parameters of a distribution.
 * @param distr  the distribution.
 * @param params receives a pointer to them (owned by the object, valid until
 *               the parameters change), or null when there are none.
 * @return their number; 0 after a report.
 */
int morv_distr_cont_get_pdfparams(const MORV_DISTR *distr, const double **params);

/**
 * Sets a parameter that is a vector.
 * @param distr       the distribution.
 * @param par         the parameter's position, 0 to MORV_MAX_PARAMS - 1.
 * @param param_vec   the values, copied; null (or n_param_vec <= 0) removes
 *                    the vector.
 * @param n_param_vec their number.
 * @return MORV_OK; MORV_ERR_DISTR_NUM_PARAMS (reported, "invalid parameter
 *         position") for a position out of range.
 */
int morv_distr_cont_set_pdfparams_vec(MORV_DISTR *distr, int par, const double *param_vec,
                                      int n_param_vec);

/**
 * A parameter that is a vector.
 * @param distr     the distribution.
 * @param par       the parameter's position, 0 to MORV_MAX_PARAMS - 1.
 * @param param_vec receives a pointer to the values (owned by the object), or
 *                  null.
 * @return their number; 0 when there is none or after a report (a position
 *         out of range gives MORV_ERR_DISTR_NUM_PARAMS).
 */
int morv_distr_cont_get_pdfparams_vec(const MORV_DISTR *distr, int par, const double **param_vec);

/**
 * Sets the domain. A known mode outside a narrower domain moves to its
 * nearest end.
 * @param distr the distribution.
 * @param left  the left bound; may be -MORV_INFINITY.
 * @param right the right bound; may be MORV_INFINITY.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (reported, "domain, left >=
 *         right") unless left < right.
 */
int morv_distr_cont_set_domain(MORV_DISTR *distr, double left, double right);

/**
 * The domain of a distribution.
 * @param distr the distribution.
 * @param left  receives the left bound (-infinity after a report).
 * @param right receives the right bound (infinity after a report).
 * @return MORV_OK, or the code of the report.
 */
int morv_distr_cont_get_domain(const MORV_DISTR *distr, double *left, double *right);

/**
 * The truncated domain of a distribution (set by a generator's truncation),
 * or the domain when it is not truncated.
 * @param distr the distribution.
 * @param left  receives the left bound.
 * @param right receives the right bound.
 * @return MORV_OK, or the code of the report.
 */
int morv_distr_cont_get_truncated(const MORV_DISTR *distr, double *left, double *right);

/**
 * Sets the mode.
 * @param distr the distribution.
 * @param mode  the mode, in the domain.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (reported, "mode not in domain").
 */
int morv_distr_cont_set_mode(MORV_DISTR *distr, double mode);

/**
 * Computes the mode: a family's formula, otherwise a numerical search on the
 * PDF (the result is then marked as approximate).
 * @param distr the distribution.
 * @return MORV_OK; MORV_ERR_DISTR_DATA_MISSING (reported) when it cannot be
 *         found.
 */
int morv_distr_cont_upd_mode(MORV_DISTR *distr);

/**
 * The mode of a distribution, computed when not known (morv_distr_cont_upd_mode()).
 * @param distr the distribution.
 * @return the mode; positive infinity after the error
 *         MORV_ERR_DISTR_GET_FAILED ("mode").
 */
double morv_distr_cont_get_mode(MORV_DISTR *distr);

/**
 * Sets a center: a point where the density is not too small, used by methods
 * as a starting point when the mode is not known.
 * @param distr  the distribution.
 * @param center the center.
 * @return MORV_OK, or the code of the report.
 */
int morv_distr_cont_set_center(MORV_DISTR *distr, double center);

/**
 * The center of a distribution: the one set, else the mode when known, else 0.
 * @param distr the distribution.
 * @return the center; 0 after a report.
 */
double morv_distr_cont_get_center(const MORV_DISTR *distr);

/**
 * Sets the area below the PDF (for a density that is not normalised).
 * @param distr the distribution.
 * @param area  the area, > 0.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (reported, "pdf area <= 0").
 */
int morv_distr_cont_set_pdfarea(MORV_DISTR *distr, double area);

/**
 * Computes the area below the PDF with the family's routine (standard
 * families only; over a domain the caller narrowed it is CDF(right) -
 * CDF(left)).
 * @param distr the distribution.
 * @return MORV_OK; MORV_ERR_DISTR_DATA_MISSING (reported) without such a
 *         routine; MORV_ERR_DISTR_SET_FAILED (reported, "upd area <= 0").
 */
int morv_distr_cont_upd_pdfarea(MORV_DISTR *distr);

/**
 * The area below the PDF, computed when not known.
 * @param distr the distribution.
 * @return the area; positive infinity after the error
 *         MORV_ERR_DISTR_GET_FAILED ("area").
 */
double morv_distr_cont_get_pdfarea(MORV_DISTR *distr);

#ifdef __cplusplus
}
#endif

#endif
