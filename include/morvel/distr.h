/** @file
 * The distribution object: kinds, flags and the calls valid for every kind.
 *
 * A distribution object is made by a kind constructor (morv_distr_cont_new(),
 * morv_distr_discr_new()) or a standard family (morv_distr_normal() and the
 * others) and belongs to the caller, who frees it with morv_distr_free().
 * Method constructors borrow it; morv_init() copies it into the generator, so
 * it may be freed once the generator is made (unless
 * morv_set_use_distr_privatecopy() turned the copy off).
 */
#ifndef MORVEL_DISTR_H
#define MORVEL_DISTR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Kind: continuous univariate distribution. */
#define MORV_DISTR_CONT 0x010u
/** Kind: continuous empirical univariate distribution (a sample). */
#define MORV_DISTR_CEMP 0x011u
/** Kind: discrete distribution. */
#define MORV_DISTR_DISCR 0x020u
/** Kind: continuous multivariate distribution. */
#define MORV_DISTR_CVEC 0x110u
/** Kind: continuous empirical multivariate distribution. */
#define MORV_DISTR_CVEMP 0x111u
/** Kind: matrix distribution. */
#define MORV_DISTR_MATR 0x210u

/** Identifier of a distribution that is not a standard family. */
#define MORV_DISTR_GENERIC 0x0u
/** Identifier of the distribution of an order statistic. */
#define MORV_DISTR_CORDER 0x10u
/** Identifier of a transformed continuous distribution. */
#define MORV_DISTR_CXTRANS 0x20u
/** Identifier of a full conditional distribution. */
#define MORV_DISTR_CONDI 0x30u

/** Flag: the mode is known. */
#define MORV_DS_MODE 0x00000001u
/** Flag: a center is set. */
#define MORV_DS_CENTER 0x00000002u
/** Flag: the area below the PDF is known. */
#define MORV_DS_PDFAREA 0x00000004u
/** Flag: the sum of the PMF is known. */
#define MORV_DS_PMFSUM 0x00000008u
/** Flag: the mode was found numerically. */
#define MORV_DS_MODE_APPROX 0x00000020u
/** Mask of the derived properties, which changing a function or a parameter clears. */
#define MORV_DS_MASK_DERIVED 0x0000ffffu
/** Flag: the domain is set. */
#define MORV_DS_DOMAIN 0x00010000u
/** Flag: the domain is bounded. */
#define MORV_DS_DOMAINBOUNDED 0x00020000u
/** Flag: the domain is a standard family's own. */
#define MORV_DS_STDDOMAIN 0x00040000u
/** Flag: the distribution is truncated (after set-up). */
#define MORV_DS_TRUNCATED 0x00080000u

/**
 * Frees a distribution object with everything it owns.
 * @param distr the object; null does nothing.
 */
void morv_distr_free(MORV_DISTR *distr);

/**
 * Copies a distribution object with its functions, parameters, vectors and
 * known properties.
 * @param distr the object.
 * @return the copy, owned by the caller; null after the error
 *         MORV_ERR_NULL_POINTER (identifier "Clone") for null.
 */
MORV_DISTR *morv_distr_clone(const MORV_DISTR *distr);

/**
 * Sets the name of a distribution, used in its reports and information text.
 * @param distr the object.
 * @param name  the name, copied.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument.
 */
int morv_distr_set_name(MORV_DISTR *distr, const char *name);

/**
 * The name of a distribution: the family's name, the one set, or "unknown".
 * @param distr the object.
 * @return the name, owned by the object; null after the error
 *         MORV_ERR_NULL_POINTER for null.
 */
const char *morv_distr_get_name(const MORV_DISTR *distr);

/**
 * The dimension of a distribution.
 * @param distr the object.
 * @return 1 for univariate kinds, the dimension of multivariate ones; 0 after
 *         the error MORV_ERR_NULL_POINTER for null.
 */
int morv_distr_get_dim(const MORV_DISTR *distr);

/**
 * The kind of a distribution.
 * @param distr the object.
 * @return MORV_DISTR_CONT, MORV_DISTR_DISCR and so on; 0 after the error
 *         MORV_ERR_NULL_POINTER for null.
 */
unsigned int morv_distr_get_type(const MORV_DISTR *distr);

/**
 * Tests whether a distribution is of the kind MORV_DISTR_CONT (continuous univariate).
 * @param distr the object.
 * @return 1 or 0; 0 after the error MORV_ERR_NULL_POINTER for null.
 */
int morv_distr_is_cont(const MORV_DISTR *distr);

/**
 * Tests whether a distribution is of the kind MORV_DISTR_CEMP (continuous empirical).
 * @param distr the object.
 * @return 1 or 0; 0 after the error MORV_ERR_NULL_POINTER for null.
 */
int morv_distr_is_cemp(const MORV_DISTR *distr);

/**
 * Tests whether a distribution is of the kind MORV_DISTR_DISCR (discrete).
 * @param distr the object.
 * @return 1 or 0; 0 after the error MORV_ERR_NULL_POINTER for null.
 */
int morv_distr_is_discr(const MORV_DISTR *distr);

/**
 * Tests whether a distribution is of the kind MORV_DISTR_CVEC (continuous multivariate).
 * @param distr the object.
 * @return 1 or 0; 0 after the error MORV_ERR_NULL_POINTER for null.
 */
int morv_distr_is_cvec(const MORV_DISTR *distr);

/**
 * Tests whether a distribution is of the kind MORV_DISTR_CVEMP (multivariate empirical).
 * @param distr the object.
 * @return 1 or 0; 0 after the error MORV_ERR_NULL_POINTER for null.
 */
int morv_distr_is_cvemp(const MORV_DISTR *distr);

/**
 * Tests whether a distribution is of the kind MORV_DISTR_MATR (matrix).
 * @param distr the object.
 * @return 1 or 0; 0 after the error MORV_ERR_NULL_POINTER for null.
 */
int morv_distr_is_matr(const MORV_DISTR *distr);

/**
 * Attaches an object of the caller to a distribution, for the caller's
 * functions to read with morv_distr_get_extobj(). Copies of the distribution
 * (also the private copy in a generator) point to the same object.
 * @param distr  the distribution.
 * @param extobj the caller's object, borrowed: it must outlive every copy.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null distribution.
 */
int morv_distr_set_extobj(MORV_DISTR *distr, const void *extobj);

/**
 * The caller's object attached with morv_distr_set_extobj().
 * @param distr the distribution.
 * @return the object, or null when none is attached or after the error
 *         MORV_ERR_NULL_POINTER for a null distribution.
 */
const void *morv_distr_get_extobj(const MORV_DISTR *distr);

#ifdef __cplusplus
}
#endif

#endif
