/** @file
 * Standard distributions: identifiers and constructors of the families.
 *
 * A family's identifier has its lowest bit set (a standard distribution) and
 * numbers the family in the next byte. The objects are ordinary continuous
 * distributions: every method for continuous distributions accepts them, and
 * morv_distr_cont_set_pdfparams() changes their parameters with the same
 * checks as the constructor.
 *
 * The multivariate families (numbered in the fourth byte) make continuous
 * multivariate objects; the correlation family makes a matrix distribution.
 */
#ifndef MORVEL_DISTRIBUTIONS_H
#define MORVEL_DISTRIBUTIONS_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Identifier of the standard family beta. */
#define MORV_DISTR_BETA 0x0101u
/** Identifier of the standard family cauchy. */
#define MORV_DISTR_CAUCHY 0x0201u
/** Identifier of the standard family chi. */
#define MORV_DISTR_CHI 0x0301u
/** Identifier of the standard family chisquare. */
#define MORV_DISTR_CHISQUARE 0x0401u
/** Identifier of the standard family exponential. */
#define MORV_DISTR_EXPONENTIAL 0x0601u
/** Identifier of the standard family extremeI. */
#define MORV_DISTR_EXTREME_I 0x0701u
/** Identifier of the standard family extremeII. */
#define MORV_DISTR_EXTREME_II 0x0801u
/** Identifier of the standard family F. */
#define MORV_DISTR_F 0x0901u
/** Identifier of the standard family gamma. */
#define MORV_DISTR_GAMMA 0x0a01u
/** Identifier of the standard family gig. */
#define MORV_DISTR_GIG 0x0b01u
/** Identifier of the standard family laplace. */
#define MORV_DISTR_LAPLACE 0x0c01u
/** Identifier of the standard family logistic. */
#define MORV_DISTR_LOGISTIC 0x0d01u
/** Identifier of the standard family lognormal. */
#define MORV_DISTR_LOGNORMAL 0x0e01u
/** Identifier of the standard family lomax. */
#define MORV_DISTR_LOMAX 0x0f01u
/** Identifier of the standard family normal. */
#define MORV_DISTR_NORMAL 0x1001u
/** Identifier of the standard family pareto. */
#define MORV_DISTR_PARETO 0x1101u
/** Identifier of the standard family powerexponential. */
#define MORV_DISTR_POWEREXPONENTIAL 0x1201u
/** Identifier of the standard family rayleigh. */
#define MORV_DISTR_RAYLEIGH 0x1301u
/** Identifier of the standard family slash. */
#define MORV_DISTR_SLASH 0x1401u
/** Identifier of the standard family student. */
#define MORV_DISTR_STUDENT 0x1501u
/** Identifier of the standard family triangular. */
#define MORV_DISTR_TRIANGULAR 0x1601u
/** Identifier of the standard family weibull. */
#define MORV_DISTR_WEIBULL 0x1801u
/** Identifier of the standard family uniform. */
#define MORV_DISTR_UNIFORM 0x2001u
/** Identifier of the standard Burr family, type I. */
#define MORV_DISTR_BURR_I 0xb001u
/** Identifier of the standard Burr family, type II. */
#define MORV_DISTR_BURR_II 0xb101u
/** Identifier of the standard Burr family, type III. */
#define MORV_DISTR_BURR_III 0xb201u
/** Identifier of the standard Burr family, type IV. */
#define MORV_DISTR_BURR_IV 0xb301u
/** Identifier of the standard Burr family, type V. */
#define MORV_DISTR_BURR_V 0xb401u
/** Identifier of the standard Burr family, type VI. */
#define MORV_DISTR_BURR_VI 0xb501u
/** Identifier of the standard Burr family, type VII. */
#define MORV_DISTR_BURR_VII 0xb601u
/** Identifier of the standard Burr family, type VIII. */
#define MORV_DISTR_BURR_VIII 0xb701u
/** Identifier of the standard Burr family, type IX. */
#define MORV_DISTR_BURR_IX 0xb801u
/** Identifier of the standard Burr family, type X. */
#define MORV_DISTR_BURR_X 0xb901u
/** Identifier of the standard Burr family, type XI. */
#define MORV_DISTR_BURR_XI 0xba01u
/** Identifier of the standard Burr family, type XII. */
#define MORV_DISTR_BURR_XII 0xbb01u

/**
 * Makes a beta distribution: a continuous distribution object named "beta"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: p, q, a (0), b (1).
 * Domain: [a, b].
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 2 or 4 (with 3 a warning, and the first two are used).
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "beta":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (p > 0 and q > 0; a < b). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_beta(const double *params, int n_params);
/**
 * Makes a Burr, types I to XII distribution: a continuous distribution object named "burr"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: type, k, c.
 * Domain: by type; the object has a CDF only (no PDF, mode or area), so only methods that need a
 * CDF can use it.
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 2 or 3 (types III, IV, V, VI, IX and XII need 3; the other types
 * warn "too many" for a third).
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "burr":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (type, rounded, in 1..12; k > 0; c > 0). Surplus parameters warn
 * "too many" and are ignored.
 */
MORV_DISTR *morv_distr_burr(const double *params, int n_params);
/**
 * Makes a Cauchy distribution: a continuous distribution object named "cauchy"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: theta (0), lambda (1).
 * Domain: (-inf, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 0 to 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "cauchy":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (lambda > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_cauchy(const double *params, int n_params);
/**
 * Makes a chi distribution: a continuous distribution object named "chi"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: nu.
 * Domain: [0, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "chi":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (nu > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_chi(const double *params, int n_params);
/**
 * Makes a chi-square distribution: a continuous distribution object named "chisquare"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: nu.
 * Domain: [0, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "chisquare":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (nu > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_chisquare(const double *params, int n_params);
/**
 * Makes a exponential distribution: a continuous distribution object named "exponential"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: sigma (1), theta (0).
 * Domain: [theta, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 0 to 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "exponential":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (sigma > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_exponential(const double *params, int n_params);
/**
 * Makes a extreme value type I (Gumbel) distribution: a continuous distribution object named
 * "extremeI" with the family's functions, domain and, where known, mode and area. Parameters in
 * this order, defaults in brackets: zeta (0), theta (1). Domain: (-inf, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 0 to 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "extremeI":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (theta > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_extremeI(const double *params, int n_params);
/**
 * Makes a extreme value type II (Frechet) distribution: a continuous distribution object named
 * "extremeII" with the family's functions, domain and, where known, mode and area. Parameters in
 * this order, defaults in brackets: k, zeta (0), theta (1). Domain: [zeta, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1 to 3.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "extremeII":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (k > 0; theta > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_extremeII(const double *params, int n_params);
/**
 * Makes a F distribution: a continuous distribution object named "F"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: nu1, nu2.
 * Domain: [0, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "F":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (nu1 > 0 and nu2 > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_F(const double *params, int n_params);
/**
 * Makes a gamma distribution: a continuous distribution object named "gamma"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: alpha, beta (1), gamma (0).
 * Domain: [gamma, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1 to 3.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "gamma":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (alpha > 0; beta > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_gamma(const double *params, int n_params);
/**
 * Makes a generalised inverse Gaussian distribution: a continuous distribution object named "gig"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: theta, omega, eta (1).
 * Domain: [0, inf); the density is not normalised, and mode and area are not known in advance.
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 2 or 3.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "gig":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (omega > 0; eta > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_gig(const double *params, int n_params);
/**
 * Makes a Laplace distribution: a continuous distribution object named "laplace"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: theta (0), phi (1).
 * Domain: (-inf, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 0 to 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "laplace":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (phi > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_laplace(const double *params, int n_params);
/**
 * Makes a logistic distribution: a continuous distribution object named "logistic"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: alpha (0), beta (1).
 * Domain: (-inf, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 0 to 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "logistic":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (beta > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_logistic(const double *params, int n_params);
/**
 * Makes a log-normal distribution: a continuous distribution object named "lognormal"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: zeta, sigma, theta (0).
 * Domain: [theta, inf); the mode is not known in advance.
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 2 or 3.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "lognormal":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (sigma > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_lognormal(const double *params, int n_params);
/**
 * Makes a Lomax (Pareto of the second kind) distribution: a continuous distribution object named
 * "lomax" with the family's functions, domain and, where known, mode and area. Parameters in this
 * order, defaults in brackets: a, C (1). Domain: [0, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1 or 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "lomax":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (a > 0; C > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_lomax(const double *params, int n_params);
/**
 * Makes a normal distribution: a continuous distribution object named "normal"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: mu (0), sigma (1).
 * Domain: (-inf, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 0 to 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "normal":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (sigma > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_normal(const double *params, int n_params);
/**
 * Makes a Pareto of the first kind distribution: a continuous distribution object named "pareto"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: k, a.
 * Domain: [k, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "pareto":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (k > 0; a > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_pareto(const double *params, int n_params);
/**
 * Makes a power-exponential distribution: a continuous distribution object named "powerexponential"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: tau.
 * Domain: (-inf, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "powerexponential":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (tau > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_powerexponential(const double *params, int n_params);
/**
 * Makes a Rayleigh distribution: a continuous distribution object named "rayleigh"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: sigma.
 * Domain: [0, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "rayleigh":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (sigma > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_rayleigh(const double *params, int n_params);
/**
 * Makes a slash distribution: a continuous distribution object named "slash"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: none.
 * Domain: (-inf, inf); the mode is not known in advance.
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 0 (parameters warn "too many").
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "slash":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (none). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_slash(const double *params, int n_params);
/**
 * Makes a Student's t distribution: a continuous distribution object named "student"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: nu.
 * Domain: (-inf, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "student":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (nu > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_student(const double *params, int n_params);
/**
 * Makes a triangular distribution: a continuous distribution object named "triangular"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: H (0.5).
 * Domain: [0, 1].
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 0 or 1.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "triangular":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (0 <= H <= 1). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_triangular(const double *params, int n_params);
/**
 * Makes a uniform distribution: a continuous distribution object named "uniform"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: a (0), b (1).
 * Domain: [a, b].
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 0 or 2.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "uniform":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (a < b). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_uniform(const double *params, int n_params);
/**
 * Makes a Weibull distribution: a continuous distribution object named "weibull"
 * with the family's functions, domain and, where known, mode and area.
 * Parameters in this order, defaults in brackets: c, alpha (1), zeta (0).
 * Domain: [zeta, inf).
 * @param params   the parameters; may be null when n_params is 0.
 * @param n_params their number: 1 to 3.
 * @return the new object, owned by the caller and freed with
 *         morv_distr_free(); null after an error with identifier "weibull":
 *         MORV_ERR_DISTR_NUM_PARAMS "too few", or MORV_ERR_DISTR_PARAM_DOMAIN
 *         when a condition fails (c > 0; alpha > 0). Surplus parameters warn "too many"
 *         and are ignored.
 */
MORV_DISTR *morv_distr_weibull(const double *params, int n_params);

/** Identifier of the standard multivariate family multicauchy. */
#define MORV_DISTR_MULTICAUCHY 0x01000001u
/** Identifier of the standard multivariate family multinormal. */
#define MORV_DISTR_MULTINORMAL 0x02000001u
/** Identifier of the standard multivariate family multistudent. */
#define MORV_DISTR_MULTISTUDENT 0x03000001u
/** Identifier of the standard multivariate family multiexponential. */
#define MORV_DISTR_MULTIEXPONENTIAL 0x04000001u
/** Identifier of the standard multivariate copula. */
#define MORV_DISTR_COPULA 0x05000001u
/** Identifier of the standard matrix distribution of random correlation matrices. */
#define MORV_DISTR_CORRELATION 0x10000001u

/**
 * Makes a multinormal distribution: a continuous multivariate object named "multinormal" with
 * the log-density LNC - q/2, q = (x - mu)^T Sigma^-1 (x - mu), LNC = -(log det Sigma + dim
 * log(2 pi))/2 (kept as the object's normalisation constant), its gradient and partial
 * derivatives (the plain density and its derivatives are made from them), mode = mean and
 * volume 1. It has a special generator: the MVSTD method samples it.
 *
 * After a later change of the covariance matrix, morv_distr_cvec_upd_pdfvol() recomputes LNC.
 * @param dim   the dimension, at least 1.
 * @param mean  dim doubles, copied; null: the origin.
 * @param covar dim x dim doubles row by row, copied; null: the identity. It must be symmetric
 *              and positive definite.
 * @return the new object, owned by the caller and freed with morv_distr_free(); null after an
 *         error: MORV_ERR_DISTR_SET_FAILED "dimension < 1", or the report of
 *         morv_distr_cvec_set_covar() for a refused matrix (MORV_ERR_DISTR_PARAM_DOMAIN
 *         "variance <= 0", "covariance matrix not symmetric", "covariance matrix not positive
 *         definite").
 */
MORV_DISTR *morv_distr_multinormal(int dim, const double *mean, const double *covar);

/**
 * Makes a multivariate Cauchy distribution: a continuous multivariate object named
 * "multicauchy" with the log-density LNC - ((dim+1)/2) log(1 + q), q as for the multinormal,
 * LNC = lgamma((dim+1)/2) - (log det Sigma + (dim+1) log pi)/2, its gradient and partial
 * derivatives, mode = mean and volume 1. It has no special generator (MVSTD refuses it).
 * @param dim   the dimension, at least 1.
 * @param mean  dim doubles (the location), copied; null: the origin.
 * @param covar dim x dim doubles (the scale matrix), copied; null: the identity.
 * @return the new object, owned by the caller; null after an error as for
 *         morv_distr_multinormal().
 */
MORV_DISTR *morv_distr_multicauchy(int dim, const double *mean, const double *covar);

/**
 * Makes a multivariate Student distribution: a continuous multivariate object named
 * "multistudent" with nu degrees of freedom (its only parameter), the log-density
 * LNC - ((dim+nu)/2) log(1 + q/nu), LNC = lgamma((dim+nu)/2) - lgamma(nu/2) - (log det Sigma +
 * dim log(nu pi))/2, its gradient and partial derivatives, mode = mean and volume 1. It has no
 * special generator.
 * @param dim   the dimension, at least 1.
 * @param nu    the degrees of freedom, a finite number > 0.
 * @param mean  dim doubles (the location), copied; null: the origin.
 * @param covar dim x dim doubles (the scale matrix), copied; null: the identity.
 * @return the new object, owned by the caller; null after an error as for
 *         morv_distr_multinormal() or, with identifier "multistudent",
 *         MORV_ERR_DISTR_PARAM_DOMAIN "nu <= 0" (also for NaN) or "parameter not finite".
 */
MORV_DISTR *morv_distr_multistudent(int dim, double nu, const double *mean, const double *covar);

/**
 * Makes a multiexponential distribution, the joint law of ordered exponential spacings: with
 * d_0 = x_0 - theta_0 and d_i = (x_i - x_(i-1)) - (theta_i - theta_(i-1)), the spacings d_i are
 * independent exponential with means sigma_i/(dim - i); the density is 0 when some d_i < 0 and
 * else exp(LNC - sum (dim - i) d_i / sigma_i) with LNC = sum log((dim - i)/sigma_i), so that it
 * integrates to 1. The gradient of the log-density is the constant of the exponent inside the
 * support; the mode is theta, the volume 1. In dimension 1 the marginal is the exponential
 * distribution with scale sigma_0 and location theta_0; in higher dimensions no marginals are
 * attached (the coordinates beyond the first are not standard families). No special generator.
 * sigma and theta are the object's parameter vectors 0 and 1.
 * @param dim   the dimension, at least 1.
 * @param sigma dim scale values, each above 2.220446049250313e-14, copied; null: all 1.
 * @param theta dim locations, copied; null: all 0.
 * @return the new object, owned by the caller; null after an error: MORV_ERR_DISTR_SET_FAILED
 *         "dimension < 1", or, with identifier "multiexponential", MORV_ERR_DISTR_PARAM_DOMAIN
 *         "sigma is too low" (also for NaN) or "parameter not finite".
 */
MORV_DISTR *morv_distr_multiexponential(int dim, const double *sigma, const double *theta);

/**
 * Makes a copula: a continuous multivariate object named "copula" without a density, whose
 * marginals are all the uniform distribution on (0, 1) and whose rank correlation is the given
 * matrix (the NORTA method samples it).
 * @param dim      the dimension, at least 1.
 * @param rankcorr dim x dim doubles row by row, copied: unit diagonal, symmetric, positive
 *                 definite; null: the identity.
 * @return the new object, owned by the caller; null after an error: MORV_ERR_DISTR_SET_FAILED
 *         "dimension < 1", or the report of morv_distr_cvec_set_rankcorr() for a refused matrix.
 */
MORV_DISTR *morv_distr_copula(int dim, const double *rankcorr);

/**
 * Makes the matrix distribution of random correlation matrices of n times n, named
 * "correlation"; it carries no functions (the MCORR method samples it).
 * @param n the number of rows and columns, at least 1.
 * @return the new object, owned by the caller; null after an error of morv_distr_matr_new().
 */
MORV_DISTR *morv_distr_correlation(int n);

#ifdef __cplusplus
}
#endif

#endif
