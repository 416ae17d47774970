/** @file
 * Diagnostics: goodness-of-fit test, moments, quartiles, correlations, printed
   samples and timing of generators. */
#ifndef MORVEL_TESTS_H
#define MORVEL_TESTS_H

#include <stdio.h>

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Chi-square goodness-of-fit test of a generator against its own distribution.
 *
 * Draws a sample, counts the values in classes and merges neighbouring classes
 * until each expects at least @p classmin values (only the last one may expect
 * fewer). Discrete generators are counted on the points of the probability
 * vector (made from the mass function, and freed again, when the distribution
 * has none); continuous generators in equiprobable classes of the distribution
 * function on the (truncated) domain; empirical univariate generators in
 * equiprobable classes of the standard normal distribution; continuous
 * multivariate generators coordinate by coordinate after decorrelation through
 * the Cholesky factor of the covariance, against their marginal distributions;
 * empirical multivariate generators coordinate by coordinate against the
 * standard normal distribution.
 *
 * Values outside the domain are counted in the nearest end class with a
 * warning each (`MORV_ERR_GENERIC`, "F(x) > Fmax (out of domain).", "F(x) < 0
 * (out of domain).", for discrete generators "k > right end of probability
 * vector (out of domain)." and "k < left end of probability vector (out of
 * domain)."); a value whose distribution function is NaN goes into the last
 * class with a warning (`MORV_ERR_NAN`, "F(x) is NaN (out of domain).").
 *
 * Reports (identifier "Chi^2-Test" unless stated): a null generator
 * (`MORV_ERR_NULL_POINTER`); another kind of generator (`MORV_ERR_GENERIC`,
 * "Not implemented for such distributions!"); a generator without a
 * distribution or a continuous one without distribution function
 * (`MORV_ERR_GENERIC`, "CDF required for continuous random variates!"); an
 * empty truncated domain (generator's id, `MORV_ERR_GENERIC`, "Fdelta <=
 * 0."); at most one class (`MORV_ERR_GENERIC`, "too few classes!"); a
 * multivariate distribution without marginals (distribution's name,
 * `MORV_ERR_DISTR_INCOMPLETE`, "marginals") or with a marginal without
 * distribution function ("CDF of continuous standardized marginal"); a
 * dimension below 1 ("distribution dimension < 1 ?"); a Cholesky factor that
 * cannot be inverted (`MORV_ERR_DISTR_DATA_MISSING`, "cannot compute inverse of
 * Cholesky factor"); a multivariate distribution with a bounded rectangular
 * domain and correlated coordinates (warning, "correlated and domain truncated
 * --> test might fail").
 *
 * @param gen the generator; it is run, and its distribution is left as it was
 * @param intervals number of classes for continuous, empirical and
 *        multivariate generators (2 or less: 50)
 * @param samplesize number of draws (0 or less: 1000000 for discrete, the
 *        square of @p intervals for continuous and empirical univariate, 10000
 *        for multivariate generators); at most 1000000
 * @param classmin smallest expected count of a merged class (below 1: 20)
 * @param verbose 0 prints nothing, 1 a summary, 2 also every class, 3 also every
 *        sampled value
 * @param out stream of the printed texts (the caller's); null means the standard
 *        output
 * @return the p-value; for multivariate generators the smallest p-value of the
 *         coordinates times the dimension (which may exceed 1); -1 when the
 *         test cannot run; -2 (or another negative value for multivariate
 *         generators) when the distribution lacks what the test needs
 */
double morv_test_chi2(MORV_GEN *gen, int intervals, int samplesize, int classmin, int verbose,
                      FILE *out);

/**
 * Central moments of a generator's variates, computed in one pass.
 *
 * For each coordinate (one for univariate generators, the dimension for
 * vector generators) @p moments receives @p n_moments + 1 values: 1, the
 * mean, and the second to @p n_moments-th central moment (sums of powers of the
 * deviations divided by the sample size). The rows of the coordinates follow
 * each other.
 *
 * Reports (identifier "Moments"): a null generator or array
 * (`MORV_ERR_NULL_POINTER`); a generator of another kind than discrete,
 * continuous, empirical or vector (`MORV_ERR_GENERIC`, "dont know how to
 * compute moments for distribution"); @p n_moments outside 1 to 4
 * (`MORV_ERR_GENERIC`, "number of moments < 1 or > 4").
 *
 * @param gen the generator to run
 * @param moments the caller's array of (@p n_moments + 1) times the dimension
 *        doubles
 * @param n_moments highest moment, 1 to 4
 * @param samplesize number of draws (at least 10 are drawn)
 * @param verbose non-zero prints the moments
 * @param out stream of the printed texts; null means the standard output
 * @return `MORV_OK`, or the code of the report
 */
int morv_test_moments(MORV_GEN *gen, double *moments, int n_moments, int samplesize, int verbose,
                      FILE *out);

/**
 * Minimum, quartiles and maximum of a univariate generator's variates.
 *
 * The minimum and maximum are exact; the quartiles are estimated on the fly
 * with five markers moved by piecewise-parabolic prediction (P-square), so
 * that no sample is stored. Discrete values are taken as doubles.
 *
 * Reports (identifier "Quantiles"): a null generator or result pointer
 * (`MORV_ERR_NULL_POINTER`); a generator that is not univariate
 * (`MORV_ERR_GENERIC`, "dont know how to compute quartiles for distribution").
 *
 * @param gen the generator to run
 * @param q0 receives the minimum
 * @param q1 receives the estimate of the lower quartile
 * @param q2 receives the estimate of the median
 * @param q3 receives the estimate of the upper quartile
 * @param q4 receives the maximum
 * @param samplesize number of draws (at least 10 are drawn)
 * @param verbose non-zero prints the five values
 * @param out stream of the printed texts; null means the standard output
 * @return `MORV_OK`, or the code of the report
 */
int morv_test_quartiles(MORV_GEN *gen, double *q0, double *q1, double *q2, double *q3, double *q4,
                        int samplesize, int verbose, FILE *out);

/**
 * Correlation coefficient of the variates of two univariate generators, drawn
 * in pairs (first @p gen1, then @p gen2) and accumulated in one pass.
 *
 * Discrete values are taken as doubles. Reports (identifier "Correlation"): a
 * null generator (`MORV_ERR_NULL_POINTER`); a generator that is not univariate
 * (`MORV_ERR_GENERIC`, "dont know how to compute correlation coefficient for
 * distribution").
 *
 * @param gen1 the generator of the first coordinate
 * @param gen2 the generator of the second coordinate
 * @param samplesize number of pairs (below 1: 10000; at most 10000000)
 * @param verbose non-zero prints the coefficient
 * @param out stream of the printed text; null means the standard output
 * @return the correlation coefficient; -3 for a null generator, -2 for a
 *         generator of another kind
 */
double morv_test_correlation(MORV_GEN *gen1, MORV_GEN *gen2, int samplesize, int verbose,
                             FILE *out);

/**
 * Prints a small sample of a generator after the label "SAMPLE: ".
 *
 * Discrete generators print @p n_rows rows of @p n_cols values ("%04d"),
 * continuous and empirical univariate ones rows of @p n_cols values ("%8.5f"),
 * vector generators one vector "( x1, x2, ... )" per row (@p n_cols is not
 * used). Reports (identifier "Sample"): a null generator
 * (`MORV_ERR_NULL_POINTER`); another kind (`MORV_ERR_GENERIC`, "method
 * unknown!"); nothing is printed then.
 *
 * @param gen the generator to run
 * @param n_rows number of rows
 * @param n_cols number of values per row of univariate generators
 * @param out stream of the printed text; null means the standard output
 */
void morv_test_printsample(MORV_GEN *gen, int n_rows, int n_cols, FILE *out);

#ifdef __cplusplus
}
#endif

#endif
