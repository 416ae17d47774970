/* Diagnostics: goodness-of-fit test, moments, quartiles, correlations, printed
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

#ifdef __cplusplus
}
#endif

#endif
