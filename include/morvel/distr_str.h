/** @file
 * Functions of continuous and discrete distributions given as text: a formula
 * in the variable x, such as "exp(-x^2/2)" (the grammar is in the user guide,
 * docs/guide.md). The formula is parsed once into a tree that the
 * distribution owns; derivatives are formed symbolically.
 *
 * The setters report a null object or text as the error
 * MORV_ERR_NULL_POINTER, an object of another kind as the warning
 * MORV_ERR_DISTR_INVALID, and a formula that does not parse as the error
 * MORV_ERR_DISTR_SET_FAILED "Syntax error in function string" (after the
 * parser's own report MORV_ERR_FSTR_SYNTAX naming the place). The getters
 * return a newly allocated text that the caller frees with free(), or null
 * (after the error MORV_ERR_NULL_POINTER) when the function was not given as
 * text.
 */
#ifndef MORVEL_DISTR_STR_H
#define MORVEL_DISTR_STR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Sets the PDF of a continuous distribution from a formula.
 * Its derivative is formed symbolically and becomes the dPDF. A density
 * given as text before is replaced; one given as a routine is not.
 * @param distr the distribution.
 * @param pdfstr the formula in x.
 * @return MORV_OK; MORV_ERR_DISTR_DATA_MISSING when the derivative cannot be
 *         formed (the PDF is set then, the dPDF is not); MORV_ERR_DISTR_SET_FAILED (warning
 * "Overwriting of PDF not allowed") when it is already set, or for a syntax error; see the file
 * description for the other reports.
 */
int morv_distr_cont_set_pdfstr(MORV_DISTR *distr, const char *pdfstr);

/**
 * Sets the logPDF of a continuous distribution from a formula.
 * The PDF becomes exp(logPDF); the symbolic derivative of the formula
 * becomes the dlogPDF.
 * @param distr the distribution.
 * @param logpdfstr the formula in x.
 * @return MORV_OK; MORV_ERR_DISTR_DATA_MISSING when the derivative cannot be
 *         formed; MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of logPDF
 *         not allowed") when it is already set, or for a syntax error; see
 *         the file description for the other reports.
 */
int morv_distr_cont_set_logpdfstr(MORV_DISTR *distr, const char *logpdfstr);

/**
 * Sets the CDF of a continuous distribution from a formula.
 * Unless the PDF was given as text, the symbolic derivative of the formula
 * becomes the PDF, and its derivative the dPDF.
 * @param distr the distribution.
 * @param cdfstr the formula in x.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of CDF
 *         not allowed") when it is already set, or for a syntax error; see
 *         the file description for the other reports.
 */
int morv_distr_cont_set_cdfstr(MORV_DISTR *distr, const char *cdfstr);

/**
 * Sets the logCDF of a continuous distribution from a formula.
 * The CDF becomes exp(logCDF).
 * @param distr the distribution.
 * @param logcdfstr the formula in x.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of logCDF
 *         not allowed") when it is already set, or for a syntax error; see
 *         the file description for the other reports.
 */
int morv_distr_cont_set_logcdfstr(MORV_DISTR *distr, const char *logcdfstr);

/**
 * Sets the HR of a continuous distribution from a formula. (the hazard rate)
 * @param distr the distribution.
 * @param hrstr the formula in x.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of HR
 *         not allowed") when it is already set, or for a syntax error; see
 *         the file description for the other reports.
 */
int morv_distr_cont_set_hrstr(MORV_DISTR *distr, const char *hrstr);

/**
 * The PDF of a continuous distribution as a formula.
 * @param distr the distribution.
 * @return the text, which the caller frees with free(); null after a report.
 */
char *morv_distr_cont_get_pdfstr(const MORV_DISTR *distr);

/**
 * The dPDF of a continuous distribution as a formula (given or formed symbolically).
 * @param distr the distribution.
 * @return the text, which the caller frees with free(); null after a report.
 */
char *morv_distr_cont_get_dpdfstr(const MORV_DISTR *distr);

/**
 * The logPDF of a continuous distribution as a formula.
 * @param distr the distribution.
 * @return the text, which the caller frees with free(); null after a report.
 */
char *morv_distr_cont_get_logpdfstr(const MORV_DISTR *distr);

/**
 * The dlogPDF of a continuous distribution as a formula (formed symbolically).
 * @param distr the distribution.
 * @return the text, which the caller frees with free(); null after a report.
 */
char *morv_distr_cont_get_dlogpdfstr(const MORV_DISTR *distr);

/**
 * The CDF of a continuous distribution as a formula.
 * @param distr the distribution.
 * @return the text, which the caller frees with free(); null after a report.
 */
char *morv_distr_cont_get_cdfstr(const MORV_DISTR *distr);

/**
 * The logCDF of a continuous distribution as a formula.
 * @param distr the distribution.
 * @return the text, which the caller frees with free(); null after a report.
 */
char *morv_distr_cont_get_logcdfstr(const MORV_DISTR *distr);

/**
 * The HR of a continuous distribution as a formula.
 * @param distr the distribution.
 * @return the text, which the caller frees with free(); null after a report.
 */
char *morv_distr_cont_get_hrstr(const MORV_DISTR *distr);

/**
 * Sets the PMF of a discrete distribution from a formula.
 * @param distr the distribution.
 * @param pmfstr the formula in x.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (error "PV given, cannot set
 *         PMF") when the distribution has a probability vector; MORV_ERR_DISTR_SET_FAILED (warning
 * "Overwriting of PMF not allowed") when it is already set, or for a syntax error; see the file
 * description for the other reports.
 */
int morv_distr_discr_set_pmfstr(MORV_DISTR *distr, const char *pmfstr);

/**
 * Sets the CDF of a discrete distribution from a formula.
 * @param distr the distribution.
 * @param cdfstr the formula in x.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (warning "Overwriting of CDF
 *         not allowed") when it is already set, or for a syntax error; see
 *         the file description for the other reports.
 */
int morv_distr_discr_set_cdfstr(MORV_DISTR *distr, const char *cdfstr);

/**
 * The PMF of a discrete distribution as a formula.
 * @param distr the distribution.
 * @return the text, which the caller frees with free(); null after a report.
 */
char *morv_distr_discr_get_pmfstr(const MORV_DISTR *distr);

/**
 * The CDF of a discrete distribution as a formula.
 * @param distr the distribution.
 * @return the text, which the caller frees with free(); null after a report.
 */
char *morv_distr_discr_get_cdfstr(const MORV_DISTR *distr);

#ifdef __cplusplus
}
#endif

#endif
