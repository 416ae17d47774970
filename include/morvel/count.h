/** @file
 * Counting tools: uniform random numbers and function evaluations that a
   generator uses. */
#ifndef MORVEL_COUNT_H
#define MORVEL_COUNT_H

#include <stdio.h>

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Counts the uniform random numbers that a generator uses for a number of draws.
 *
 * While the count runs, the sampling routine of the generator's uniform
 * generator object is replaced by a counting wrapper, and the generator's
 * auxiliary uniform generator (if it has one) is pointed at the same object, so
 * that every uniform it draws passes the wrapper. Both are restored on every
 * way out. Every other generator that shares the uniform generator object is
 * counted too while the count runs; no other thread may use it meanwhile.
 * Draws go through the sampling call of the generator's kind: discrete,
 * continuous or empirical univariate, or vector (into a scratch vector of the
 * generator's dimension).
 *
 * @param gen        the generator; it draws samplesize variates and so advances
 *                   its uniform streams.
 * @param samplesize number of variates to draw.
 * @param verbose    when non-zero, prints
 *                   "COUNT: %g urng per generated number (total = %ld)".
 * @param out        stream for that line; null means the standard output.
 * @return the number of uniform random numbers used, or -1 after an error
 *         report with identifier "CountURN": a null generator or a generator
 *         without uniform generator (MORV_ERR_NULL_POINTER), or a kind of
 *         generator that cannot be sampled here, such as a matrix generator
 *         (MORV_ERR_GENERIC, "method unknown!").
 */
long morv_test_count_urn(MORV_GEN *gen, int samplesize, int verbose, FILE *out);

/**
 * Counts the evaluations of the distribution's functions while a generator
 * draws a number of variates.
 *
 * Works on a clone of the generator with its own copy of the distribution, in
 * which the functions that are present are replaced by counting wrappers
 * (continuous: PDF, dPDF, logPDF, dlogPDF, CDF, HR; discrete: PMF, CDF;
 * multivariate: PDF, dPDF, pdPDF, logPDF, dlogPDF, pdlogPDF). The caller's
 * generator and distribution are left untouched; they share the uniform
 * generator with the clone, whose draws therefore advance it.
 *
 * @param gen        the generator to count on.
 * @param samplesize number of variates to draw from the clone.
 * @param verbose    when non-zero, prints the block "COUNT: Running Generator:"
 *                   with the total and the count of each function, each with
 *                   its value per draw.
 * @param out        stream for that block; null means the standard output.
 * @return the total number of function evaluations, or -1: after an error
 *         report with identifier "CountPDF" for a null generator
 *         (MORV_ERR_NULL_POINTER), a generator without a distribution such as
 *         UNIF (MORV_ERR_DISTR_DATA_MISSING, "generator has no distribution"), a
 *         kind of generator that cannot be sampled here (MORV_ERR_GENERIC,
 *         "cannot run test for method!"), a generator that cannot be cloned;
 *         and, without report, for a distribution of a kind without functions
 *         to count (verbose prints "COUNT-PDF: cannot count PDF for
 *         distribution type)").
 */
long morv_test_count_pdf(MORV_GEN *gen, int samplesize, int verbose, FILE *out);

/**
 * Counts the evaluations of the distribution's functions during the set-up of
 * a generator and while it draws a number of variates.
 *
 * Initialises a generator from a copy of the parameter object whose
 * distribution is a copy with counting wrappers (as in morv_test_count_pdf),
 * counts the evaluations of the set-up, then those of samplesize draws, and
 * frees that generator. The caller keeps its parameter object, which stays
 * valid and unchanged; its uniform generator is shared and advances.
 *
 * @param par        the parameter object (not consumed).
 * @param samplesize number of variates to draw.
 * @param verbose    when non-zero, prints the block "COUNT: Initializing
 *                   Generator:" with the counts of the set-up, then the block
 *                   "COUNT: Running Generator:" as morv_test_count_pdf does.
 * @param out        stream for those blocks; null means the standard output.
 * @return the total number of function evaluations of the draws (the set-up is
 *         only printed), or -1: after an error report for a null parameter
 *         object (MORV_ERR_NULL_POINTER), one without distribution
 *         (MORV_ERR_DISTR_DATA_MISSING), a failed set-up (the method's own
 *         reports) or a kind of generator that cannot be sampled here
 *         (MORV_ERR_GENERIC, "cannot run test for method!"); without report for
 *         a distribution of a kind without functions to count.
 */
long morv_test_par_count_pdf(MORV_PAR *par, int samplesize, int verbose, FILE *out);

#ifdef __cplusplus
}
#endif

#endif
