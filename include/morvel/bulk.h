/** @file
 * Bulk sampling: arrays of variates in one call. */
#ifndef MORVEL_BULK_H
#define MORVEL_BULK_H

#include <stddef.h>

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Fills an array with variates of a generator for a univariate continuous
 * (or empirical univariate) distribution.
 *
 * The n values are bit for bit those of n calls of morv_sample_cont(), and
 * the generator's uniform generators are left exactly where those calls would
 * leave them: the same numbers are drawn in the same order, so single and bulk
 * calls can be mixed freely without changing a stream. The call dispatches
 * once and then runs the method's own loop where the method has one. Such a
 * loop may take its uniform numbers in blocks, but never more than the
 * variates still to come are sure to use: the library's stream generator is
 * stepped inline, a uniform generator with an array routine is asked through
 * it (which must give the same numbers as that many single draws), any other
 * is called number by number. Methods without a loop of their own are run by
 * a loop of single calls.
 *
 * Failures: a null generator is reported with MORV_ERR_NULL_POINTER (and the
 * array, if given, is filled with NaN); a null array with n > 0 is reported
 * with MORV_ERR_NULL_POINTER and nothing is written; a generator of another
 * kind is reported with MORV_ERR_GEN_INVALID and the array filled with NaN; a
 * generator that has failed (its reinitialisation did not succeed, or a
 * failure while sampling switched it off) is reported with
 * MORV_ERR_GEN_CONDITION and every entry from the first draw it cannot make
 * on is NaN. Reports made by the method while sampling (a violated condition
 * in verify mode, say) leave the values as single calls give them.
 *
 * @param gen the generator; not changed except for its state of sampling
 * @param x array of at least n doubles, owned by the caller; may be null when
 *          n is 0
 * @param n the number of variates
 * @return MORV_OK when nothing was reported while sampling (the error number
 *         is then left unchanged), else the code of the last report, which is
 *         also the error number
 */
int morv_sample_cont_array(MORV_GEN *gen, double *x, size_t n);

/**
 * Fills an array with variates of a generator for a discrete distribution.
 *
 * The n values are bit for bit those of n calls of morv_sample_discr(),
 * drawing the same uniform numbers in the same order (see
 * morv_sample_cont_array() for the contract and the method loops).
 *
 * Failures: as morv_sample_cont_array(), with 0 in place of NaN: a null
 * generator or array is reported with MORV_ERR_NULL_POINTER, a generator of
 * another kind with MORV_ERR_GEN_INVALID, a failed generator with
 * MORV_ERR_GEN_CONDITION; entries that could not be drawn are 0.
 *
 * @param gen the generator
 * @param k array of at least n ints, owned by the caller; may be null when n
 *          is 0
 * @param n the number of variates
 * @return MORV_OK when nothing was reported while sampling (the error number
 *         is then left unchanged), else the code of the last report
 */
int morv_sample_discr_array(MORV_GEN *gen, int *k, size_t n);

/**
 * Fills an array with n random vectors of a generator for a multivariate
 * continuous (or empirical multivariate) distribution, one after another:
 * vector i occupies x[i*d] to x[i*d + d - 1], d the dimension
 * (morv_get_dimension()).
 *
 * The vectors are bit for bit those of n calls of morv_sample_vec(), drawing
 * the same uniform numbers in the same order (see morv_sample_cont_array()).
 *
 * Failures: as morv_sample_cont_array(): a null generator or array is
 * reported with MORV_ERR_NULL_POINTER (the array of a null generator, if
 * given, gets n NaN entries: its dimension is unknown), a generator of another
 * kind with MORV_ERR_GEN_INVALID (n NaN entries), a failed generator with
 * MORV_ERR_GEN_CONDITION (the vectors it could not draw are NaN); an n whose
 * n*d entries would not fit in memory is reported with MORV_ERR_ARG_DOMAIN and
 * nothing is written. A vector sampler that returns a failure code without a
 * report makes that code the result.
 *
 * @param gen the generator
 * @param x array of at least n*d doubles, owned by the caller; may be null
 *          when n is 0
 * @param n the number of vectors
 * @return MORV_OK when nothing was reported while sampling and every vector
 *         was drawn (the error number is then left unchanged), else the code
 *         of the last report, or the failure code of the vector sampler
 */
int morv_sample_vec_array(MORV_GEN *gen, double *x, size_t n);

#ifdef __cplusplus
}
#endif

#endif
