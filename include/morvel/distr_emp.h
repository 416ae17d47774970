/** @file
 * Empirical distributions (samples and histograms, univariate and
   multivariate) and matrix distributions. */
#ifndef MORVEL_DISTR_EMP_H
#define MORVEL_DISTR_EMP_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Makes a continuous empirical univariate distribution without data.
 *
 * The object has the name "(empirical)", no sample and no histogram.
 *
 * @return the new object, which the caller frees with morv_distr_free; it does
 *         not fail.
 */
MORV_DISTR *morv_distr_cemp_new(void);

/**
 * Sets the sample of observations.
 *
 * An earlier sample is freed.
 *
 * @param distr    the distribution.
 * @param sample   n_sample observations (copied).
 * @param n_sample number of observations, at least 1.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (error) for a null object or array;
 *         MORV_ERR_DISTR_INVALID (warning) for another kind;
 *         MORV_ERR_DISTR_SET_FAILED (error, "sample size") for n_sample <= 0.
 */
int morv_distr_cemp_set_data(MORV_DISTR *distr, const double *sample, int n_sample);

/**
 * Reads the sample of observations from a data file.
 *
 * A data line starts with a digit, ".", "+" or "-" and holds the observation
 * as its first number; other lines (comments, blank lines, lines starting with
 * a blank) are skipped; lines may be of any length. Numbers are read
 * independently of the locale (a decimal point), and are refused when they lie
 * beyond the range of a double. An earlier sample is replaced only when the
 * file was read.
 *
 * @param distr    the distribution.
 * @param filename path of the file.
 * @return MORV_OK; MORV_ERR_DISTR_DATA_MISSING when no observation was read,
 *         after an error of the reader (identifier "read_data"): "cannot open
 *         file" (MORV_ERR_GENERIC), "data file not valid" or "no data in file"
 *         (MORV_ERR_GEN_DATA); MORV_ERR_NULL_POINTER / MORV_ERR_DISTR_INVALID
 *         after the report of a null object or another kind.
 */
int morv_distr_cemp_read_data(MORV_DISTR *distr, const char *filename);

/**
 * The sample of observations.
 *
 * @param distr  the distribution.
 * @param sample receives the observations (owned by the object) or null.
 * @return the number of observations; 0 (and null) after the report of a null
 *         object or another kind.
 */
int morv_distr_cemp_get_data(const MORV_DISTR *distr, const double **sample);

/**
 * Sets the probabilities (weights) of the bins of a histogram.
 *
 * Earlier bin boundaries are dropped when the number of bins changes.
 *
 * @param distr  the distribution.
 * @param prob   n_prob weights (copied).
 * @param n_prob number of bins, at least 1.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (error) for a null object or array;
 *         MORV_ERR_DISTR_INVALID (warning) for another kind;
 *         MORV_ERR_DISTR_SET_FAILED (error, "histogram size") for n_prob <= 0.
 */
int morv_distr_cemp_set_hist_prob(MORV_DISTR *distr, const double *prob, int n_prob);

/**
 * Sets the range of a histogram, which equal bins divide.
 *
 * Sets the MORV_DS_DOMAIN flag.
 *
 * @param distr the distribution.
 * @param xmin  left end, finite.
 * @param xmax  right end, finite and above xmin.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED after an error "histogram, min >=
 *         max" or "histogram, unbounded domain"; MORV_ERR_NULL_POINTER /
 *         MORV_ERR_DISTR_INVALID after the report of a null object or another
 *         kind.
 */
int morv_distr_cemp_set_hist_domain(MORV_DISTR *distr, double xmin, double xmax);

/**
 * Sets the boundaries of bins that are not all equal.
 *
 * The probabilities must be set first. The range becomes the first and last
 * boundary, and the MORV_DS_DOMAIN flag is set.
 *
 * @param distr  the distribution.
 * @param bins   n_bins strictly increasing finite boundaries (copied).
 * @param n_bins the number of bins plus one.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (error) for a null object or array;
 *         MORV_ERR_DISTR_INVALID (warning) for another kind;
 *         MORV_ERR_DISTR_SET_FAILED after an error "probabilities of histogram
 *         not set", "histogram size" (n_bins is not the number of bins plus
 *         one), "bins not strictly increasing" or one of
 *         morv_distr_cemp_set_hist_domain.
 */
int morv_distr_cemp_set_hist_bins(MORV_DISTR *distr, const double *bins, int n_bins);

/**
 * Sets a histogram of equal bins: range and probabilities.
 *
 * Earlier bin boundaries are dropped. When the probabilities are refused, the
 * MORV_DS_DOMAIN flag is cleared again.
 *
 * @param distr  the distribution.
 * @param prob   n_prob weights (copied).
 * @param n_prob number of bins, at least 1.
 * @param xmin   left end of the range.
 * @param xmax   right end of the range.
 * @return MORV_OK or the failure of morv_distr_cemp_set_hist_domain or
 *         morv_distr_cemp_set_hist_prob.
 */
int morv_distr_cemp_set_hist(MORV_DISTR *distr, const double *prob, int n_prob, double xmin,
                             double xmax);

/**
 * Makes a continuous empirical multivariate distribution without data.
 *
 * The object has the name "(empirical)".
 *
 * @param dim the dimension, at least 2.
 * @return the new object, which the caller frees with morv_distr_free; null
 *         after an error (MORV_ERR_DISTR_SET_FAILED, "dimension < 2").
 */
MORV_DISTR *morv_distr_cvemp_new(int dim);

/**
 * Sets the sample of vectors.
 *
 * An earlier sample is freed.
 *
 * @param distr    the distribution.
 * @param sample   n_sample x dim values, observation after observation
 *                 (copied).
 * @param n_sample number of observations, at least 1.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (error) for a null object or array;
 *         MORV_ERR_DISTR_INVALID (warning) for another kind;
 *         MORV_ERR_DISTR_SET_FAILED (error, "sample size") for n_sample <= 0.
 */
int morv_distr_cvemp_set_data(MORV_DISTR *distr, const double *sample, int n_sample);

/**
 * Reads the sample of vectors from a data file: the first dim numbers of each
 * data line (dim at most 1000), with the line rules of
 * morv_distr_cemp_read_data.
 *
 * @param distr    the distribution.
 * @param filename path of the file.
 * @return MORV_OK; MORV_ERR_DISTR_DATA_MISSING when no observation was read,
 *         after an error of the reader (identifier "read_data"): those of
 *         morv_distr_cemp_read_data, and "No of entries > max datasize"
 *         (MORV_ERR_GEN_DATA) for a dimension above 1000; a line with fewer
 *         than dim numbers is "data file not valid".
 */
int morv_distr_cvemp_read_data(MORV_DISTR *distr, const char *filename);

/**
 * The sample of vectors.
 *
 * @param distr  the distribution.
 * @param sample receives the n_sample x dim values (owned by the object) or
 *               null.
 * @return the number of observations; 0 (and null) after the report of a null
 *         object or another kind.
 */
int morv_distr_cvemp_get_data(const MORV_DISTR *distr, const double **sample);

/**
 * Makes a matrix distribution, which records the shape of a random matrix.
 *
 * The dimension of the object is n_rows x n_cols; its name is "unknown".
 *
 * @param n_rows number of rows, at least 1.
 * @param n_cols number of columns, at least 1.
 * @return the new object, which the caller frees with morv_distr_free; null
 *         after an error (MORV_ERR_DISTR_SET_FAILED) "n_rows or n_cols < 1", or
 *         "n_rows x n_cols too large" when the number of entries exceeds the
 *         range of an int.
 */
MORV_DISTR *morv_distr_matr_new(int n_rows, int n_cols);

/**
 * The shape of a matrix distribution.
 *
 * @param distr  the distribution.
 * @param n_rows receives the number of rows.
 * @param n_cols receives the number of columns.
 * @return n_rows x n_cols; 0 after the report of a null object or another kind
 *         (the out-parameters are then unchanged).
 */
int morv_distr_matr_get_dim(const MORV_DISTR *distr, int *n_rows, int *n_cols);

#ifdef __cplusplus
}
#endif

#endif
