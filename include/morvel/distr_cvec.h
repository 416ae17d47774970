/** @file
 * Continuous multivariate distributions. Vectors are arrays of d doubles,
   matrices d x d arrays of doubles stored row after row. */
#ifndef MORVEL_DISTR_CVEC_H
#define MORVEL_DISTR_CVEC_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Flag of a distribution's set word: the volume below the density is known. */
#define MORV_DS_PDFVOLUME 0x00000010u
/** Flag of a distribution's set word: the marginal distributions are set. */
#define MORV_DS_MARGINAL 0x00200000u
/** Flag of a distribution's set word: the mean vector is set. */
#define MORV_DS_MEAN 0x01000000u
/** Flag of a distribution's set word: the covariance matrix is set. */
#define MORV_DS_COVAR 0x02000000u
/** Flag of a distribution's set word: the inverse of the covariance matrix is known. */
#define MORV_DS_COVAR_INV 0x04000000u
/** Flag of a distribution's set word: the Cholesky factor of the covariance matrix is known. */
#define MORV_DS_CHOLESKY 0x08000000u
/** Flag of a distribution's set word: the rank-correlation matrix is set. */
#define MORV_DS_RANKCORR 0x10000000u
/** Flag of a distribution's set word: the Cholesky factor of the rank correlation is known. */
#define MORV_DS_RK_CHOLESKY 0x20000000u
/** Flag of a distribution's set word: the covariance matrix is the identity. */
#define MORV_DS_COVAR_IDENT 0x40000000u

/**
 * Makes a continuous multivariate distribution without any property set.
 *
 * The object has the name "unknown", volume +infinity, no functions, no
 * domain (all of R^d) and no moments.
 *
 * @param dim the dimension d, at least 1.
 * @return the new object, which the caller frees with morv_distr_free; null
 *         after an error (MORV_ERR_DISTR_SET_FAILED, "dimension < 1").
 */
MORV_DISTR *morv_distr_cvec_new(int dim);

/**
 * Sets the density.
 *
 * Clears the derived properties (mode, center, volume).
 *
 * @param distr the distribution.
 * @param pdf   the density; it receives a vector of d coordinates.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (error) for a null object or
 *         function; MORV_ERR_DISTR_INVALID (warning) for another kind;
 *         MORV_ERR_DISTR_SET_FAILED (warning, "Overwriting of PDF not allowed")
 *         when a density or log-density is already set.
 */
int morv_distr_cvec_set_pdf(MORV_DISTR *distr, MORV_CVEC_FN *pdf);

/**
 * Sets the gradient of the density.
 *
 * Clears the derived properties.
 *
 * @param distr the distribution.
 * @param dpdf  the gradient; it writes d values into its result vector and
 *              returns MORV_OK or an error code.
 * @return MORV_OK; MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID as for
 *         morv_distr_cvec_set_pdf; MORV_ERR_DISTR_SET_FAILED (warning,
 *         "Overwriting of dPDF not allowed") when a gradient of the density or
 *         of the log-density is already set.
 */
int morv_distr_cvec_set_dpdf(MORV_DISTR *distr, MORV_CVEC_GRAD_FN *dpdf);

/**
 * Sets the partial derivatives of the density.
 *
 * Clears the derived properties.
 *
 * @param distr the distribution.
 * @param pdpdf the partial derivative along a coordinate 0 to d-1.
 * @return MORV_OK; MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID as for
 *         morv_distr_cvec_set_pdf; MORV_ERR_DISTR_SET_FAILED (warning,
 *         "Overwriting of pdPDF not allowed") when a partial derivative of the
 *         density or of the log-density is already set.
 */
int morv_distr_cvec_set_pdpdf(MORV_DISTR *distr, MORV_CVEC_PDERIV_FN *pdpdf);

/**
 * Sets the log-density, and the density as its exponential.
 *
 * Clears the derived properties. The installed density warns
 * (MORV_ERR_DISTR_DATA_MISSING) and returns +infinity when the log-density is
 * missing.
 *
 * @param distr  the distribution.
 * @param logpdf the logarithm of the density.
 * @return MORV_OK; MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID as for
 *         morv_distr_cvec_set_pdf; MORV_ERR_DISTR_SET_FAILED (warning,
 *         "Overwriting of logPDF not allowed") when a density or log-density is
 *         already set.
 */
int morv_distr_cvec_set_logpdf(MORV_DISTR *distr, MORV_CVEC_FN *logpdf);

/**
 * Sets the gradient of the log-density, and the gradient of the density made
 * from it (exp(logPDF(x)) times each component).
 *
 * Clears the derived properties. The installed gradient returns
 * MORV_ERR_DISTR_DATA_MISSING when the log-density or its gradient is missing
 * (with a warning) or when exp(logPDF(x)) is not finite.
 *
 * @param distr   the distribution.
 * @param dlogpdf the gradient of the log-density.
 * @return MORV_OK; MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID as for
 *         morv_distr_cvec_set_pdf; MORV_ERR_DISTR_SET_FAILED (warning,
 *         "Overwriting of dlogPDF not allowed") when a gradient is already set.
 */
int morv_distr_cvec_set_dlogpdf(MORV_DISTR *distr, MORV_CVEC_GRAD_FN *dlogpdf);

/**
 * Sets the partial derivatives of the log-density, and those of the density
 * made from them (exp(logPDF(x)) times the partial derivative).
 *
 * Clears the derived properties. The installed partial derivative returns
 * +infinity after a warning when a function it needs is missing
 * (MORV_ERR_DISTR_DATA_MISSING) or the coordinate is not in 0 to d-1
 * (MORV_ERR_DISTR_PARAM_DOMAIN, "invalid coordinate"), and without a warning
 * when exp(logPDF(x)) is not finite.
 *
 * @param distr    the distribution.
 * @param pdlogpdf the partial derivative of the log-density.
 * @return MORV_OK; MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID as for
 *         morv_distr_cvec_set_pdf; MORV_ERR_DISTR_SET_FAILED (warning,
 *         "Overwriting of pdlogPDF not allowed") when a partial derivative is
 *         already set.
 */
int morv_distr_cvec_set_pdlogpdf(MORV_DISTR *distr, MORV_CVEC_PDERIV_FN *pdlogpdf);

/**
 * The installed density.
 *
 * @param distr the distribution.
 * @return the density (possibly the one made from the log-density) or null;
 *         null also after the report of a null object (error) or another kind
 *         (warning).
 */
MORV_CVEC_FN *morv_distr_cvec_get_pdf(const MORV_DISTR *distr);

/**
 * The installed gradient of the density.
 *
 * @param distr the distribution.
 * @return the gradient or null; null also after the report of a null object or
 *         another kind.
 */
MORV_CVEC_GRAD_FN *morv_distr_cvec_get_dpdf(const MORV_DISTR *distr);

/**
 * The installed partial derivative of the density.
 *
 * @param distr the distribution.
 * @return the partial derivative or null; null also after the report of a null
 *         object or another kind.
 */
MORV_CVEC_PDERIV_FN *morv_distr_cvec_get_pdpdf(const MORV_DISTR *distr);

/**
 * The installed log-density.
 *
 * @param distr the distribution.
 * @return the log-density or null; null also after the report of a null object
 *         or another kind.
 */
MORV_CVEC_FN *morv_distr_cvec_get_logpdf(const MORV_DISTR *distr);

/**
 * The installed gradient of the log-density.
 *
 * @param distr the distribution.
 * @return the gradient or null; null also after the report of a null object or
 *         another kind.
 */
MORV_CVEC_GRAD_FN *morv_distr_cvec_get_dlogpdf(const MORV_DISTR *distr);

/**
 * The installed partial derivative of the log-density.
 *
 * @param distr the distribution.
 * @return the partial derivative or null; null also after the report of a null
 *         object or another kind.
 */
MORV_CVEC_PDERIV_FN *morv_distr_cvec_get_pdlogpdf(const MORV_DISTR *distr);

/**
 * Evaluates the density at x.
 *
 * Outside a rectangular domain the result is 0 and the density is not called.
 *
 * @param x     vector of d coordinates.
 * @param distr the distribution.
 * @return the density; +infinity after the report of a null object (error),
 *         another kind (warning) or a missing density (warning with the
 *         distribution's name, MORV_ERR_DISTR_DATA_MISSING).
 */
double morv_distr_cvec_eval_pdf(const double *x, const MORV_DISTR *distr);

/**
 * Evaluates the log-density at x.
 *
 * Outside a rectangular domain the result is -infinity and the log-density is
 * not called.
 *
 * @param x     vector of d coordinates.
 * @param distr the distribution.
 * @return the log-density; +infinity after the reports of
 *         morv_distr_cvec_eval_pdf (for a missing log-density).
 */
double morv_distr_cvec_eval_logpdf(const double *x, const MORV_DISTR *distr);

/**
 * Evaluates the gradient of the density at x.
 *
 * Outside a rectangular domain the result is the zero vector with MORV_OK.
 *
 * @param result receives d values.
 * @param x      vector of d coordinates.
 * @param distr  the distribution.
 * @return the gradient's status; MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID
 *         or MORV_ERR_DISTR_DATA_MISSING after the reports of
 *         morv_distr_cvec_eval_pdf.
 */
int morv_distr_cvec_eval_dpdf(double *result, const double *x, const MORV_DISTR *distr);

/**
 * Evaluates the gradient of the log-density at x.
 *
 * Outside a rectangular domain the result is the zero vector with MORV_OK.
 *
 * @param result receives d values.
 * @param x      vector of d coordinates.
 * @param distr  the distribution.
 * @return as morv_distr_cvec_eval_dpdf.
 */
int morv_distr_cvec_eval_dlogpdf(double *result, const double *x, const MORV_DISTR *distr);

/**
 * Evaluates the partial derivative of the density along one coordinate.
 *
 * Outside a rectangular domain the result is 0.
 *
 * @param x     vector of d coordinates.
 * @param coord the coordinate, 0 to d-1.
 * @param distr the distribution.
 * @return the partial derivative; +infinity after the reports of
 *         morv_distr_cvec_eval_pdf or for a coordinate outside 0 to d-1
 *         (warning, MORV_ERR_DISTR_PARAM_DOMAIN, "invalid coordinate").
 */
double morv_distr_cvec_eval_pdpdf(const double *x, int coord, const MORV_DISTR *distr);

/**
 * Evaluates the partial derivative of the log-density along one coordinate.
 *
 * Outside a rectangular domain the result is 0.
 *
 * @param x     vector of d coordinates.
 * @param coord the coordinate, 0 to d-1.
 * @param distr the distribution.
 * @return as morv_distr_cvec_eval_pdpdf.
 */
double morv_distr_cvec_eval_pdlogpdf(const double *x, int coord, const MORV_DISTR *distr);

/**
 * Restricts the distribution to a rectangle.
 *
 * Each upper bound must exceed its lower bound by a relative margin of 2^-26
 * of the upper bound's magnitude (bounds of either sign); infinite bounds are
 * allowed. On success the domain flags are set, the standard-domain flag and
 * the derived properties are cleared, and a base distribution loses them too
 * (a multivariate base gets the same rectangle).
 *
 * @param distr      the distribution.
 * @param lowerleft  d lower bounds (copied).
 * @param upperright d upper bounds (copied).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (error) for a null array or object;
 *         MORV_ERR_DISTR_INVALID (warning) for another kind;
 *         MORV_ERR_DISTR_SET_FAILED (error, "domain, left >= right") for bounds
 *         out of order, leaving the object unchanged, or when the rectangle
 *         cannot be set on the base.
 */
int morv_distr_cvec_set_domain_rect(MORV_DISTR *distr, const double *lowerleft,
                                    const double *upperright);

/**
 * Tells whether x lies in the rectangular domain (bounds included).
 *
 * @param x     vector of d coordinates.
 * @param distr the distribution.
 * @return 1 when there is no rectangle or x lies in it, else 0; 0 also after
 *         the report of a null object or another kind.
 */
int morv_distr_cvec_is_indomain(const double *x, const MORV_DISTR *distr);

/**
 * Sets the mean vector.
 *
 * @param distr the distribution.
 * @param mean  d values (copied), or null for the origin.
 * @return MORV_OK, or MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID after the
 *         report of a null object or another kind.
 */
int morv_distr_cvec_set_mean(MORV_DISTR *distr, const double *mean);

/**
 * The mean vector.
 *
 * @param distr the distribution.
 * @return the mean (owned by the object), or null after a warning
 *         (MORV_ERR_DISTR_GET_FAILED, "mean") when it is not set, or the
 *         report of a null object or another kind.
 */
const double *morv_distr_cvec_get_mean(const MORV_DISTR *distr);

/**
 * Sets the covariance matrix and computes its Cholesky factor.
 *
 * Clears the flags of the covariance, its inverse, its factor and the
 * identity first; they stay cleared after a failure.
 *
 * @param distr the distribution.
 * @param covar d x d matrix (copied), or null for the identity (then the
 *              MORV_DS_COVAR_IDENT flag is set).
 * @return MORV_OK; MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID after the
 *         report of a null object or another kind; MORV_ERR_DISTR_PARAM_DOMAIN
 *         after an error "variance <= 0", "covariance matrix not symmetric"
 *         (entries further apart than one machine epsilon, relative) or
 *         "covariance matrix not positive definite".
 */
int morv_distr_cvec_set_covar(MORV_DISTR *distr, const double *covar);

/**
 * The covariance matrix.
 *
 * @param distr the distribution.
 * @return the matrix (owned by the object), or null after a warning
 *         (MORV_ERR_DISTR_GET_FAILED, "covariance matrix") when it is not set,
 *         or the report of a null object or another kind.
 */
const double *morv_distr_cvec_get_covar(const MORV_DISTR *distr);

/**
 * The lower triangular Cholesky factor L of the covariance matrix (L L^T).
 *
 * @param distr the distribution.
 * @return the factor (owned by the object), or null after a warning
 *         (MORV_ERR_DISTR_GET_FAILED, "covariance matrix") when it is not
 *         known, or the report of a null object or another kind.
 */
const double *morv_distr_cvec_get_cholesky(const MORV_DISTR *distr);

/**
 * Sets the inverse of the covariance matrix.
 *
 * It is not checked against the covariance matrix.
 *
 * @param distr     the distribution.
 * @param covar_inv d x d matrix (copied), or null for the identity.
 * @return MORV_OK; MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID after the
 *         report of a null object or another kind; MORV_ERR_DISTR_PARAM_DOMAIN
 *         after an error "diagonals <= 0" or "inverse of covariance matrix not
 *         symmetric" (the inverse's flag is then cleared).
 */
int morv_distr_cvec_set_covar_inv(MORV_DISTR *distr, const double *covar_inv);

/**
 * The inverse of the covariance matrix, computed on first use.
 *
 * @param distr the distribution.
 * @return the inverse (owned by the object); null after a warning
 *         (MORV_ERR_DISTR_GET_FAILED, "covariance matrix not known") when no
 *         covariance is set, an error (MORV_ERR_DISTR_PARAM_DOMAIN, "cannot
 *         compute inverse of covariance") when the inversion fails, or the
 *         report of a null object or another kind.
 */
const double *morv_distr_cvec_get_covar_inv(MORV_DISTR *distr);

/**
 * Sets the rank-correlation matrix and computes its Cholesky factor.
 *
 * @param distr    the distribution.
 * @param rankcorr d x d matrix with unit diagonal (copied), or null for the
 *                 identity.
 * @return MORV_OK; MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID after the
 *         report of a null object or another kind; MORV_ERR_DISTR_PARAM_DOMAIN
 *         after an error "diagonals != 1", "rank-correlation matrix not
 *         symmetric" or "rankcorriance matrix not positive definite" (both
 *         flags then stay cleared).
 */
int morv_distr_cvec_set_rankcorr(MORV_DISTR *distr, const double *rankcorr);

/**
 * The rank-correlation matrix.
 *
 * @param distr the distribution.
 * @return the matrix (owned by the object), or null after a warning
 *         (MORV_ERR_DISTR_GET_FAILED, "rank-correlation matrix") when it is not
 *         set, or the report of a null object or another kind.
 */
const double *morv_distr_cvec_get_rankcorr(const MORV_DISTR *distr);

/**
 * The Cholesky factor of the rank-correlation matrix.
 *
 * @param distr the distribution.
 * @return the factor (owned by the object), or null after a warning
 *         (MORV_ERR_DISTR_GET_FAILED, "rank correlation matrix") when it is not
 *         known, or the report of a null object or another kind.
 */
const double *morv_distr_cvec_get_rk_cholesky(const MORV_DISTR *distr);

/**
 * Sets one continuous univariate distribution as every marginal.
 *
 * The object keeps one clone shared by all d entries; the caller keeps its
 * object. Earlier marginals are freed.
 *
 * @param distr    the distribution.
 * @param marginal a continuous univariate distribution.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (error) for a null object or marginal;
 *         MORV_ERR_DISTR_INVALID (warning) for another kind of object or of
 *         marginal.
 */
int morv_distr_cvec_set_marginals(MORV_DISTR *distr, MORV_DISTR *marginal);

/**
 * Sets the d marginals from an array.
 *
 * The object stores a clone of each entry; the caller keeps its objects.
 * Earlier marginals are freed.
 *
 * @param distr     the distribution.
 * @param marginals array of d continuous univariate distributions.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (error) for a null object, array or
 *         entry; MORV_ERR_DISTR_INVALID (warning) for another kind of object or
 *         of entry. Nothing changes after a failure.
 */
int morv_distr_cvec_set_marginal_array(MORV_DISTR *distr, MORV_DISTR **marginals);

/**
 * Sets the d marginals from d further arguments, taking ownership of them.
 *
 * Each argument (a MORV_DISTR pointer) is cloned into its entry and then
 * destroyed, so the marginals can be made inside the call; an object given
 * more than once is destroyed once. The arguments are destroyed also when the
 * call fails; the earlier marginals then stay. With a null or non-multivariate
 * object no argument is read (the number of arguments is unknown) and none is
 * destroyed.
 *
 * @param distr the distribution, followed by d continuous univariate
 *              distributions.
 * @return MORV_OK; MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID after the
 *         report of a null object or another kind; MORV_ERR_DISTR_SET_FAILED
 *         (error, "marginals == NULL") when an argument is null;
 *         MORV_ERR_DISTR_INVALID (warning) when an argument is not continuous
 *         univariate.
 */
int morv_distr_cvec_set_marginal_list(MORV_DISTR *distr, ...);

/**
 * The n-th marginal distribution (1-based).
 *
 * @param distr the distribution.
 * @param n     1 to d.
 * @return the marginal, still owned by the object; null after an error
 *         (MORV_ERR_DISTR_GET_FAILED, "n not in 1 .. dim"), a warning
 *         (MORV_ERR_DISTR_GET_FAILED, "marginals") when none are set, or the
 *         report of a null object or another kind.
 */
const MORV_DISTR *morv_distr_cvec_get_marginal(const MORV_DISTR *distr, int n);

/**
 * Sets the parameter list of the density.
 *
 * Clears the derived properties.
 *
 * @param distr    the distribution.
 * @param params   n values (copied).
 * @param n_params number of values, 0 to 5.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (error) for a null object or array;
 *         MORV_ERR_DISTR_INVALID (warning) for another kind;
 *         MORV_ERR_DISTR_NUM_PARAMS (error) for a count outside 0 to 5.
 */
int morv_distr_cvec_set_pdfparams(MORV_DISTR *distr, const double *params, int n_params);

/**
 * The parameter list of the density.
 *
 * @param distr  the distribution.
 * @param params receives a pointer to the list (owned by the object), or null
 *               when it is empty.
 * @return the number of parameters; 0 after the report of a null object or
 *         another kind.
 */
int morv_distr_cvec_get_pdfparams(const MORV_DISTR *distr, const double **params);

/**
 * Sets a parameter vector of the density.
 *
 * Clears the derived properties.
 *
 * @param distr       the distribution.
 * @param par         position 0 to 4.
 * @param param_vec   n values (copied), or null to remove the vector.
 * @param n_param_vec number of values; 0 or less removes the vector.
 * @return MORV_OK; MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID after the
 *         report of a null object or another kind; MORV_ERR_DISTR_NUM_PARAMS
 *         (error) for a position outside 0 to 4.
 */
int morv_distr_cvec_set_pdfparams_vec(MORV_DISTR *distr, int par, const double *param_vec,
                                      int n_param_vec);

/**
 * A parameter vector of the density.
 *
 * @param distr      the distribution.
 * @param par        position 0 to 4.
 * @param param_vecs receives the vector (owned by the object) or null.
 * @return its length; 0 after the report of a null object, another kind or a
 *         bad position (MORV_ERR_DISTR_NUM_PARAMS).
 */
int morv_distr_cvec_get_pdfparams_vec(const MORV_DISTR *distr, int par, const double **param_vecs);

/**
 * Sets the mode.
 *
 * @param distr the distribution.
 * @param mode  d values (copied), or null for the origin.
 * @return MORV_OK, or MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID after the
 *         report of a null object or another kind.
 */
int morv_distr_cvec_set_mode(MORV_DISTR *distr, const double *mode);

/**
 * Computes the mode with the distribution's own routine (standard families).
 *
 * @param distr the distribution.
 * @return MORV_OK; MORV_ERR_DISTR_DATA_MISSING after an error when there is no
 *         such routine or it fails; MORV_ERR_NULL_POINTER /
 *         MORV_ERR_DISTR_INVALID after the report of a null object or another
 *         kind.
 */
int morv_distr_cvec_upd_mode(MORV_DISTR *distr);

/**
 * The mode, computed when it is not known and the distribution can do so.
 *
 * @param distr the distribution.
 * @return the mode (owned by the object); null after an error
 *         (MORV_ERR_DISTR_GET_FAILED, "mode") when it is unknown, or the report
 *         of a null object or another kind.
 */
const double *morv_distr_cvec_get_mode(MORV_DISTR *distr);

/**
 * Sets the center, a point in the main part of the distribution.
 *
 * @param distr  the distribution.
 * @param center d values (copied), or null for the origin.
 * @return MORV_OK, or MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID after the
 *         report of a null object or another kind.
 */
int morv_distr_cvec_set_center(MORV_DISTR *distr, const double *center);

/**
 * The center: the one set, else the mode, else the mean, else the origin
 * (without marking the center as known).
 *
 * @param distr the distribution.
 * @return the vector (owned by the object); null only after the report of a
 *         null object or another kind.
 */
const double *morv_distr_cvec_get_center(MORV_DISTR *distr);

/**
 * Sets the volume below the density.
 *
 * @param distr  the distribution.
 * @param volume the volume, above 0.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED after an error ("PDF volume <=
 *         0"); MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID after the report
 *         of a null object or another kind.
 */
int morv_distr_cvec_set_pdfvol(MORV_DISTR *distr, double volume);

/**
 * Computes the volume below the density with the distribution's own routine.
 *
 * @param distr the distribution.
 * @return MORV_OK; MORV_ERR_DISTR_DATA_MISSING after an error when there is no
 *         such routine; MORV_ERR_DISTR_SET_FAILED after an error ("upd volume
 *         <= 0") when it fails, leaving the volume 1 and not known;
 *         MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID after the report of a
 *         null object or another kind.
 */
int morv_distr_cvec_upd_pdfvol(MORV_DISTR *distr);

/**
 * The volume below the density, computed when it is not known and the
 * distribution has a routine for it (1 after a failed computation).
 *
 * @param distr the distribution.
 * @return the volume; +infinity after an error (MORV_ERR_DISTR_GET_FAILED,
 *         "volume") when it is unknown, or the report of a null object or
 *         another kind.
 */
double morv_distr_cvec_get_pdfvol(MORV_DISTR *distr);

#ifdef __cplusplus
}
#endif

#endif
