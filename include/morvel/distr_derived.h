/** @file
 * Distributions derived from others: order statistics, transformed variables
 * and conditional distributions of multivariate distributions.
 */
#ifndef MORVEL_DISTR_DERIVED_H
#define MORVEL_DISTR_DERIVED_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The distribution of the k-th smallest of n independent variates of a
 * continuous distribution (identifier MORV_DISTR_CORDER). It keeps a private
 * copy of the distribution; its distribution function needs the base's, its
 * density also the base's density, its derivative also the base's derivative.
 * @param distribution continuous distribution (copied).
 * @param n sample size, at least 2.
 * @param k rank, 1 to n.
 * @return a new continuous distribution (free it with morv_distr_free), or
 *         null after a report: MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID
 *         (not continuous; an order statistic, as a warning "No order
 *         statistics of order statistics allowed"; "n < 2 or k < 1 or k > n").
 */
MORV_DISTR *morv_distr_corder_new(const MORV_DISTR *distribution, int n, int k);

/**
 * Changes sample size and rank of an order statistic (the area is recomputed,
 * the mode forgotten).
 * @param distribution an order statistic.
 * @param n sample size, at least 2.
 * @param k rank, 1 to n.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED (warning "n < 2 or k < 1 or
 *         k > n", nothing changed); MORV_ERR_DISTR_INVALID (error) for another object.
 */
int morv_distr_corder_set_rank(MORV_DISTR *distribution, int n, int k);

/**
 * Sample size and rank of an order statistic.
 * @param distribution an order statistic.
 * @param n receives the sample size.
 * @param k receives the rank.
 * @return MORV_OK, or MORV_ERR_DISTR_INVALID / MORV_ERR_NULL_POINTER (reported).
 */
int morv_distr_corder_get_rank(const MORV_DISTR *distribution, int *n, int *k);

/**
 * The distribution an order statistic is made of.
 * @param distribution an order statistic.
 * @return its base (owned by the order statistic), or null after the error
 *         MORV_ERR_DISTR_INVALID / MORV_ERR_NULL_POINTER.
 */
const MORV_DISTR *morv_distr_corder_get_distribution(const MORV_DISTR *distribution);

/**
 * The distribution of Y = phi((X - mu)/sigma) for X of a continuous
 * distribution (identifier MORV_DISTR_CXTRANS), phi(z) = sign(z)|z|^alpha
 * for 0 < alpha < infinity, log z for alpha = 0, exp z for alpha = infinity.
 * Defaults alpha = 1, mu = 0, sigma = 1 (Y = X). Each of the distribution
 * function, density, log-density and their derivatives is installed when the
 * base has it.
 * @param distribution continuous distribution (copied).
 * @return a new continuous distribution (free it with morv_distr_free), or
 *         null after the error MORV_ERR_NULL_POINTER or MORV_ERR_DISTR_INVALID.
 */
MORV_DISTR *morv_distr_cxtrans_new(const MORV_DISTR *distribution);

/**
 * Sets the exponent alpha and recomputes the domain from the base's, taken in
 * the coordinates (x - mu)/sigma.
 * @param distribution a transformed variable.
 * @param alpha 0 (logarithm), positive, or INFINITY (exponential).
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED with "alpha < 0" or, for
 *         alpha = 0 with a standardised domain reaching below 0, "invalid
 *         domain" (the old alpha is kept); MORV_ERR_DISTR_INVALID or
 *         MORV_ERR_NULL_POINTER for a wrong object.
 */
int morv_distr_cxtrans_set_alpha(MORV_DISTR *distribution, double alpha);

/**
 * Sets location and scale of the standardisation and recomputes the domain.
 * @param distribution a transformed variable.
 * @param mu location (finite).
 * @param sigma scale, positive and finite.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED ("sigma <= 0", or the domain
 *         reports of morv_distr_cxtrans_set_alpha; nothing changed);
 *         MORV_ERR_DISTR_INVALID or MORV_ERR_NULL_POINTER for a wrong object.
 */
int morv_distr_cxtrans_set_rescale(MORV_DISTR *distribution, double mu, double sigma);

/**
 * Sets the values that the log-density and its derivative take at poles
 * (defaults -infinity and +infinity); the density there is exp(logpdfpole).
 * @param distribution a transformed variable.
 * @param logpdfpole value of the log-density at a pole.
 * @param dlogpdfpole value of its derivative at a pole.
 * @return MORV_OK, or MORV_ERR_DISTR_INVALID / MORV_ERR_NULL_POINTER.
 */
int morv_distr_cxtrans_set_logpdfpole(MORV_DISTR *distribution, double logpdfpole,
                                      double dlogpdfpole);

/**
 * Sets the domain of a transformed variable (as morv_distr_cont_set_domain).
 * @param distribution a transformed variable.
 * @param left left end; for alpha = infinity not below 0.
 * @param right right end.
 * @return MORV_OK; MORV_ERR_DISTR_SET_FAILED ("domain, left < 0", or the
 *         reports of morv_distr_cont_set_domain).
 */
int morv_distr_cxtrans_set_domain(MORV_DISTR *distribution, double left, double right);

/**
 * The exponent alpha of a transformed variable.
 * @param distribution a transformed variable.
 * @return alpha, or -infinity after a report.
 */
double morv_distr_cxtrans_get_alpha(const MORV_DISTR *distribution);

/**
 * The location mu of a transformed variable.
 * @param distribution a transformed variable.
 * @return mu, or -infinity after a report.
 */
double morv_distr_cxtrans_get_mu(const MORV_DISTR *distribution);

/**
 * The scale sigma of a transformed variable.
 * @param distribution a transformed variable.
 * @return sigma, or -infinity after a report.
 */
double morv_distr_cxtrans_get_sigma(const MORV_DISTR *distribution);

/**
 * The distribution a transformed variable is made of.
 * @param distribution a transformed variable.
 * @return its base (owned by the transformed variable), or null after a report.
 */
const MORV_DISTR *morv_distr_cxtrans_get_distribution(const MORV_DISTR *distribution);

/**
 * The conditional distribution of a continuous multivariate distribution
 * (identifier MORV_DISTR_CONDI): of t along the line pos + t dir, or, without
 * a direction, of coordinate k with the others fixed at pos. The density and
 * log-density (and their derivatives, from the gradients) are installed when
 * the base has them; the base's rectangular domain is honoured.
 * @param distribution continuous multivariate distribution (copied).
 * @param pos position, dim values (copied).
 * @param dir direction, dim values (copied), or null.
 * @param k coordinate, 0 to dim - 1 (used without a direction).
 * @return a new continuous distribution (free it with morv_distr_free), or
 *         null after an error: MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID
 *         (not multivariate; "k < 0 or k >= dim").
 */
MORV_DISTR *morv_distr_condi_new(const MORV_DISTR *distribution, const double *pos,
                                 const double *dir, int k);

/**
 * Changes the condition of a conditional distribution (the mode is forgotten).
 * @param distribution a conditional distribution.
 * @param pos position, dim values (copied).
 * @param dir direction, dim values (copied), or null.
 * @param k coordinate, 0 to dim - 1 (used without a direction).
 * @return MORV_OK; MORV_ERR_DISTR_INVALID (another object, or "k < 0 or
 *         k >= dim"), MORV_ERR_NULL_POINTER (null position); nothing changed then.
 */
int morv_distr_condi_set_condition(MORV_DISTR *distribution, const double *pos, const double *dir,
                                   int k);

/**
 * The condition of a conditional distribution.
 * @param distribution a conditional distribution.
 * @param pos receives the position (owned by the object), or null.
 * @param dir receives the direction (null when there is none), or null.
 * @param k receives the coordinate, or null.
 * @return MORV_OK, or MORV_ERR_DISTR_INVALID (reported).
 */
int morv_distr_condi_get_condition(const MORV_DISTR *distribution, const double **pos,
                                   const double **dir, int *k);

/**
 * The multivariate distribution a conditional distribution is made of.
 * @param distribution a conditional distribution.
 * @return its base (owned by the conditional object), or null after a report.
 */
const MORV_DISTR *morv_distr_condi_get_distribution(const MORV_DISTR *distribution);

#ifdef __cplusplus
}
#endif

#endif
