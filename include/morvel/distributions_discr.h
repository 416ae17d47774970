/** @file
 * Standard discrete distributions: identifiers and constructors of the seven
 * discrete families.
 *
 * The objects are ordinary discrete distributions (MORV_DISTR_DISCR): every
 * method for discrete distributions accepts them, and
 * morv_distr_discr_set_pmfparams() changes their parameters with the same
 * checks as the constructor. All but negativebinomial carry special
 * generators, which the DSTD method runs (morvel/dstd.h). The largest int,
 * 2147483647, stands for an unbounded right end of a domain.
 */
#ifndef MORVEL_DISTRIBUTIONS_DISCR_H
#define MORVEL_DISTRIBUTIONS_DISCR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Identifier of the standard discrete family binomial. */
#define MORV_DISTR_BINOMIAL 0x00010001u
/** Identifier of the standard discrete family geometric. */
#define MORV_DISTR_GEOMETRIC 0x00020001u
/** Identifier of the standard discrete family hypergeometric. */
#define MORV_DISTR_HYPERGEOMETRIC 0x00030001u
/** Identifier of the standard discrete family logarithmic. */
#define MORV_DISTR_LOGARITHMIC 0x00040001u
/** Identifier of the standard discrete family negativebinomial. */
#define MORV_DISTR_NEGATIVEBINOMIAL 0x00050001u
/** Identifier of the standard discrete family poisson. */
#define MORV_DISTR_POISSON 0x00060001u
/** Identifier of the standard discrete family zipf. */
#define MORV_DISTR_ZIPF 0x00070001u

/**
 * Makes a binomial distribution: a discrete distribution object named
 * "binomial" with PMF, CDF, mode (integer part of (n+1) p) and sum 1.
 * Parameters in this order: n (rounded to the nearest integer), p.
 * Domain: [0, n].
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "binomial":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", MORV_ERR_DISTR_PARAM_DOMAIN
 *         "p <= 0 || p >= 1 || n <= 0", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         "n too large" for an n beyond the largest int. A rounded n that moved
 *         by more than 0.001 warns MORV_ERR_DISTR_PARAM_DOMAIN "n was rounded to
 *         the closest integer value"; surplus parameters warn "too many".
 */
MORV_DISTR *morv_distr_binomial(const double *params, int n_params);

/**
 * Makes a geometric distribution, P(k) = p (1-p)^k: a discrete distribution
 * object named "geometric" with PMF, CDF, mode 0 and sum 1.
 * Parameters: p. Domain: [0, 2147483647].
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "geometric":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         "p <= 0 || p >= 1". Surplus parameters warn "too many".
 */
MORV_DISTR *morv_distr_geometric(const double *params, int n_params);

/**
 * Makes a hypergeometric distribution (n draws without replacement from N
 * items of which M are marked): a discrete distribution object named
 * "hypergeometric" with PMF, mode (integer part of (n+1)(M+1)/(N+2)) and sum 1.
 * Parameters in this order, each rounded to the nearest integer: N, M, n.
 * Domain: [max(0, n - N + M), min(n, M)].
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 3.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier
 *         "hypergeometric": MORV_ERR_DISTR_NUM_PARAMS "too few", or
 *         MORV_ERR_DISTR_PARAM_DOMAIN "M, N, n must be > 0 and n<N M<N" (also for
 *         values beyond the largest int). Each rounded parameter that moved by more
 *         than 0.001 warns "n was rounded to the closest integer value"; surplus
 *         parameters warn "too many".
 */
MORV_DISTR *morv_distr_hypergeometric(const double *params, int n_params);

/**
 * Makes a logarithmic distribution, P(k) = -theta^k / (k log(1 - theta)): a
 * discrete distribution object named "logarithmic" with PMF, mode 1 and sum 1.
 * Parameters: theta. Domain: [1, 2147483647].
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "logarithmic":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         "theta <= 0 || theta >= 1". Surplus parameters warn "too many".
 */
MORV_DISTR *morv_distr_logarithmic(const double *params, int n_params);

/**
 * Makes a negative binomial distribution, P(k) = Gamma(k + r) / (Gamma(r) k!)
 * p^r (1-p)^k: a discrete distribution object named "negativebinomial" with
 * PMF, mode and sum 1. It has no special generator.
 * Parameters in this order: p, r. Domain: [0, 2147483647].
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier
 *         "negativebinomial": MORV_ERR_DISTR_NUM_PARAMS "too few", or
 *         MORV_ERR_DISTR_PARAM_DOMAIN "p <= 0 || p >= 1 || r <= 0". Surplus
 *         parameters warn "too many".
 */
MORV_DISTR *morv_distr_negativebinomial(const double *params, int n_params);

/**
 * Makes a Poisson distribution with mean theta: a discrete distribution object
 * named "poisson" with PMF, CDF, mode (integer part of theta) and sum 1.
 * Parameters: theta. Domain: [0, 2147483647].
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "poisson":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", MORV_ERR_DISTR_PARAM_DOMAIN
 *         "theta <= 0", or MORV_ERR_DISTR_PARAM_DOMAIN "theta too large" for a
 *         mean whose mode lies beyond the largest int. Surplus parameters warn
 *         "too many".
 */
MORV_DISTR *morv_distr_poisson(const double *params, int n_params);

/**
 * Makes a Zipf distribution, P(k) proportional to (k + tau)^(-(rho+1)): a
 * discrete distribution object named "zipf" with an unnormalised PMF and
 * mode 1; its sum is not known (MORV_DS_PMFSUM is not set).
 * Parameters in this order, defaults in brackets: rho, tau (0); two are
 * stored either way. Domain: [1, 2147483647].
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1 or 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "zipf":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         "rho <= 0" or "tau < 0". Surplus parameters warn "too many".
 */
MORV_DISTR *morv_distr_zipf(const double *params, int n_params);

#ifdef __cplusplus
}
#endif

#endif
