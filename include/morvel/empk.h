/** @file
 * EMPK: sampling from a kernel density estimate of an observed sample (an
   observation chosen at random plus a scaled kernel variate). */
#ifndef MORVEL_EMPK_H
#define MORVEL_EMPK_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Kernel code of the Epanechnikov kernel (3/4)(1 - x^2) on [-1, 1], drawn by AROU. */
#define MORV_KERNEL_EPANECHNIKOV 0x0501u
/** Kernel code of the standard logistic kernel, drawn by CSTD. */
#define MORV_KERNEL_LOGISTIC 0x0d01u
/** Kernel code of the Gaussian kernel (standard normal), drawn by CSTD; the default. */
#define MORV_KERNEL_GAUSSIAN 0x1001u
/** Kernel code of the kernel of Student's t with 3 degrees of freedom, drawn by CSTD. */
#define MORV_KERNEL_STUDENT 0x1501u
/** Kernel code of the boxcar kernel (uniform on (-1, 1)), drawn by CSTD. */
#define MORV_KERNEL_BOXCAR 0x2001u

/**
 * Creates a parameter object of method EMPK for an empirical distribution
 * with a sample of at least two observations.
 *
 * A variate is an observation chosen at random plus the window width times
 * a variate of the kernel. The window width is alpha beta min(s, IQR/1.34)
 * n^(-1/5) times the smoothing factor, with s the sample's standard
 * deviation and IQR its interquartile range (s alone when the IQR is 0).
 * Defaults: the Gaussian kernel, beta 1.3637439 (normal reference density),
 * smoothing 1, no variance correction, no mirroring; the library's default
 * uniform generator.
 *
 * @param distribution a continuous empirical distribution (borrowed: it must
 *        stay valid until morv_init)
 * @return a new parameter object (freed by morv_init or morv_par_free), or
 *         null after an error: MORV_ERR_NULL_POINTER, MORV_ERR_DISTR_INVALID
 *         (another kind), MORV_ERR_DISTR_INCOMPLETE "observed sample" (no
 *         sample) or "number of observed sample" (fewer than two)
 */
MORV_PAR *morv_empk_new(const MORV_DISTR *distribution);

/**
 * Chooses one of the standard kernels and builds its generator at once.
 *
 * Only one kernel can be chosen per parameter object; the call replaces a
 * kernel generator given by morv_empk_set_kernelgen(). The kernel's
 * bandwidth constant alpha and its variance are set with it.
 *
 * @param par an EMPK parameter object
 * @param kernel MORV_KERNEL_GAUSSIAN, MORV_KERNEL_EPANECHNIKOV,
 *        MORV_KERNEL_BOXCAR, MORV_KERNEL_STUDENT or MORV_KERNEL_LOGISTIC
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "Cannot
 *         overwrite kernel" (a kernel was chosen before) or "Unknown kernel.
 *         make it manually" (another code), nothing changed;
 *         MORV_ERR_SHOULD_NOT_HAPPEN "Could not initialize kernel generator";
 *         MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID (errors)
 */
int morv_empk_set_kernel(MORV_PAR *par, unsigned kernel);

/**
 * Uses the caller's generator for the kernel.
 *
 * The generator is cloned at morv_init (the clone gets the parameter
 * object's uniform generator), so the caller keeps and frees the original.
 * The kernel should be symmetric around 0.
 *
 * @param par an EMPK parameter object
 * @param kernelgen a generator of a continuous univariate distribution
 *        (borrowed until morv_init)
 * @param alpha the kernel's bandwidth constant, > 0
 * @param kernelvar the kernel's variance; a value that is not positive and
 *        finite means unknown, which rules out variance correction
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "Cannot
 *         overwrite kernel" (a standard kernel was chosen) or "alpha <= 0",
 *         nothing changed; MORV_ERR_DISTR_INVALID (error: not a continuous
 *         univariate generator); MORV_ERR_NULL_POINTER or
 *         MORV_ERR_PAR_INVALID (errors)
 */
int morv_empk_set_kernelgen(MORV_PAR *par, const MORV_GEN *kernelgen, double alpha,
                            double kernelvar);

/**
 * Sets the bandwidth constant of the reference density (default 1.3637439,
 * the normal distribution's).
 *
 * @param par an EMPK parameter object
 * @param beta a positive value
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "beta <= 0"
 *         (value kept); MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_empk_set_beta(MORV_PAR *par, double beta);

/**
 * Sets the smoothing factor, which multiplies the optimal window width
 * (default 1; 0 resamples the observations).
 *
 * @param par an EMPK parameter object
 * @param smoothing a value >= 0
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "smoothing
 *         factor < 0" (value kept); MORV_ERR_NULL_POINTER or
 *         MORV_ERR_PAR_INVALID
 */
int morv_empk_set_smoothing(MORV_PAR *par, double smoothing);

/**
 * Changes the smoothing factor of a generator: the window width becomes the
 * factor times the optimal one, and the variance correction factor follows.
 *
 * @param gen an EMPK generator
 * @param smoothing a value >= 0
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "smoothing
 *         factor < 0" or "smoothing factor too large" (the window width
 *         would not be finite), nothing changed; MORV_ERR_NULL_POINTER or
 *         MORV_ERR_GEN_INVALID
 */
int morv_empk_chg_smoothing(MORV_GEN *gen, double smoothing);

/**
 * Switches variance correction: the variates are rescaled around the
 * sample mean so that their variance is the sample's. It needs the
 * kernel's variance (known for the standard kernels); without it morv_init
 * warns "variance correction disabled" (MORV_ERR_GEN_DATA) and goes on
 * without.
 *
 * @param par an EMPK parameter object
 * @param varcor non-zero to correct
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_empk_set_varcor(MORV_PAR *par, int varcor);

/**
 * Switches variance correction of a generator.
 *
 * @param gen an EMPK generator
 * @param varcor non-zero to correct
 * @return MORV_OK; MORV_ERR_PAR_SET_FAILED with the warning "variance
 *         correction disabled" when the kernel's variance is unknown (nothing
 *         changed); MORV_ERR_NULL_POINTER or MORV_ERR_GEN_INVALID
 */
int morv_empk_chg_varcor(MORV_GEN *gen, int varcor);

/**
 * Switches mirroring at 0 for positive variables: a negative variate X is
 * returned as -X, so that no mass is put below 0.
 *
 * @param par an EMPK parameter object
 * @param positive non-zero to mirror
 * @return MORV_OK; MORV_ERR_NULL_POINTER or MORV_ERR_PAR_INVALID
 */
int morv_empk_set_positive(MORV_PAR *par, int positive);

#ifdef __cplusplus
}
#endif

#endif
