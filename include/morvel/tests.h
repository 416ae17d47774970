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
 * Rank correlations of the coordinates of a multivariate generator's vectors.
 *
 * Each coordinate X_k is mapped to u_k = F_k(X_k) by the distribution
 * function of its marginal distribution, and the correlation coefficients of
 * the u_k are accumulated in one pass. With @p verbose the matrix is printed
 * after "Rank correlations of random vector:" with the label "rank
 * correlation =".
 *
 * Reports (identifier "Correlation" unless stated): a null generator or array
 * (`MORV_ERR_NULL_POINTER`); a dimension below 1 (`MORV_ERR_GENERIC`,
 * "distribution dimension < 1 ?"); a generator that is not a continuous
 * multivariate one (`MORV_ERR_GENERIC`, "rank correlation coefficients cannot
 * be computed"); no marginals (distribution's name,
 * `MORV_ERR_DISTR_INCOMPLETE`, "marginal distributions"); a marginal without
 * distribution function (`MORV_ERR_DISTR_INCOMPLETE`, "CDF of continuous
 * marginal").
 *
 * @param rc the caller's array of d x d doubles (d the dimension), receives
 *        the matrix row after row, 1 on the diagonal
 * @param gen the multivariate generator to run
 * @param samplesize number of vectors (0 or less: 10000; at most 10000000)
 * @param verbose non-zero prints the matrix
 * @param out stream of the printed texts; null means the standard output
 * @return `MORV_OK`, or the code of the report
 */
int morv_test_cvec_rankcorr(double *rc, MORV_GEN *gen, int samplesize, int verbose, FILE *out);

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

/**
 * Time for one uniform random number: a UNIF generator on the uniform
 * generator of @p par draws 10^@p log10_samplesize numbers 21 times, and the
 * middle one of the 21 times per number is kept.
 *
 * The value is computed once and kept for all later calls (a kept value above
 * 0 is returned directly, whatever the arguments); the cache makes the call
 * unsafe in two threads at once. Reports (identifier "Timing"): a null
 * parameter object or a generator that cannot be built
 * (`MORV_ERR_NULL_POINTER`).
 *
 * @param par parameter object whose uniform generator is timed (not changed)
 * @param log10_samplesize decimal logarithm of the number of draws per run
 * @return microseconds per uniform number, or -1
 */
double morv_test_timing_uniform(const MORV_PAR *par, int log10_samplesize);

/**
 * Time for one exponential variate: a CSTD generator of the standard
 * exponential distribution by inversion (variant -1) on the uniform generator
 * of @p par, timed and kept as in morv_test_timing_uniform().
 *
 * @param par parameter object whose uniform generator is used (not changed)
 * @param log10_samplesize decimal logarithm of the number of draws per run
 * @return microseconds per exponential variate, or -1 (null parameter object
 *         or a generator that cannot be built: `MORV_ERR_NULL_POINTER`)
 */
double morv_test_timing_exponential(const MORV_PAR *par, int log10_samplesize);

/**
 * Initialises a generator from @p par and times its set-up and its sampling.
 *
 * After the reference timings of morv_test_timing_uniform() and
 * morv_test_timing_exponential(), the set-up is timed, then the generator
 * draws in stages up to 10, 100, ... 10^k variates in total, k =
 * @p log10_samplesize (below 2: 2), with the process clock read after each
 * stage. The time per variate is that of the last stage (0.9 10^k draws).
 * With @p verbose a table gives both times and the average time per variate,
 * set-up included, for each 10^j, each also relative to the two references.
 *
 * Reports (identifier "Timing"): a null parameter object
 * (`MORV_ERR_NULL_POINTER`); a generator of a kind that cannot be sampled
 * here (`MORV_ERR_SHOULD_NOT_HAPPEN`; the generator is freed). A failed
 * initialisation gives the method's own reports.
 *
 * @param par the parameter object; consumed (as by morv_init())
 * @param log10_samplesize decimal logarithm of the total number of draws
 * @param time_setup receives the set-up time in microseconds (may be null)
 * @param time_sample receives the time per variate in microseconds (may be
 *        null)
 * @param verbose non-zero prints the table
 * @param out stream of the table; null means the standard output
 * @return the generator, which the caller frees, or null
 */
MORV_GEN *morv_test_timing(MORV_PAR *par, int log10_samplesize, double *time_setup,
                           double *time_sample, int verbose, FILE *out);

/**
 * Estimates the total time of initialising a generator from @p par and
 * drawing @p samplesize variates, within a time budget for the measurement.
 *
 * Each measured run initialises a copy of @p par and draws; the middle value
 * of several runs is taken. Short runs of min(@p samplesize, 1000) and twice
 * as many variates give the set-up time and the time per variate; when the
 * whole run fits into the budget it is timed directly (at least 4 and at most
 * 1000 runs), otherwise the estimate is extrapolated from runs that fit.
 *
 * Reports (identifier "Timing"): a null parameter object
 * (`MORV_ERR_NULL_POINTER`); @p samplesize below 1 (`MORV_ERR_GENERIC`,
 * "samplesize < 1").
 *
 * @param par the parameter object; not consumed and not changed
 * @param samplesize number of variates of the run to estimate, at least 1
 * @param avg_duration budget of the measurement in seconds (below 0.001:
 *        0.001)
 * @return the estimated time in microseconds, or -1 (a report above, a
 *         generator that cannot be built, or a negative time)
 */
double morv_test_timing_total(const MORV_PAR *par, int samplesize, double avg_duration);

/** Test bit of morv_run_tests(): time set-up and sampling (verbose). */
#define TESTS_TIMING 0x1u
/** Test bit of morv_run_tests(): count the uniform numbers per variate. */
#define TESTS_COUNT_URN 0x2u
/** Test bit of morv_run_tests(): count the evaluations of the distribution's functions. */
#define TESTS_COUNT_PDF 0x4u
/** Test bit of morv_run_tests(): chi-square goodness-of-fit test. */
#define TESTS_CHI2 0x8u
/** Test bit of morv_run_tests(): print a sample of 10 by 10 values. */
#define TESTS_SAMPLE 0x10u

/**
 * Combined test run on a parameter object.
 *
 * Prints the kind of distribution ("TYPE:") and the method ("METHOD:"), then
 * builds the generator, by morv_test_timing() with 10^5 draws and its table
 * when @p tests has `TESTS_TIMING`, else by morv_init(), and runs on it the
 * tools that the other bits ask for: morv_test_count_urn() and
 * morv_test_par_count_pdf() with 100000 draws (`TESTS_COUNT_URN`,
 * `TESTS_COUNT_PDF`), morv_test_printsample() with 10 rows of 10 values
 * (`TESTS_SAMPLE`) and morv_test_chi2() with 100 classes (`TESTS_CHI2`), all
 * verbose. The generator is freed at the end.
 *
 * Reports (identifier "Tests"): a null parameter object
 * (`MORV_ERR_NULL_POINTER`); a kind of distribution not listed above
 * (`MORV_ERR_GENERIC`, "type of method unknown!"); a method without a line of
 * its own, such as ARS (`MORV_ERR_GENERIC`, "method unknown!"). Nothing more
 * runs then.
 *
 * @param par the parameter object; consumed on every way out
 * @param tests bits `TESTS_TIMING`, `TESTS_COUNT_URN`, `TESTS_COUNT_PDF`,
 *        `TESTS_CHI2`, `TESTS_SAMPLE`
 * @param out stream of the printed texts; null means the standard output
 */
void morv_run_tests(MORV_PAR *par, unsigned tests, FILE *out);

#ifdef __cplusplus
}
#endif

#endif
