/** @file
 * Parameter and generator objects: method identifiers and the generic calls.
 *
 * The road of every use: a distribution, a method constructor
 * morv_<method>_new() giving a parameter object, its setters, morv_init()
 * giving the generator, then the sampling calls; morv_free() at the end.
 */
#ifndef MORVEL_METHODS_H
#define MORVEL_METHODS_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/** Kind of generator (top byte of a method identifier): discrete. */
#define MORV_METH_KIND_DISCR 0x01000000u
/** Kind of generator (top byte of a method identifier): continuous univariate. */
#define MORV_METH_KIND_CONT 0x02000000u
/** Kind of generator (top byte of a method identifier): continuous empirical univariate. */
#define MORV_METH_KIND_CEMP 0x04000000u
/** Kind of generator (top byte of a method identifier): continuous multivariate. */
#define MORV_METH_KIND_VEC 0x08000000u
/** Kind of generator (top byte of a method identifier): multivariate empirical. */
#define MORV_METH_KIND_CVEMP 0x10000000u
/** Kind of generator (top byte of a method identifier): matrix. */
#define MORV_METH_KIND_MATR 0x20000000u
/** Mask of the kind of generator in a method identifier. */
#define MORV_METH_KIND_MASK 0xff000000u

/** Method identifier of DARI: discrete automatic rejection inversion. */
#define MORV_METH_DARI 0x01000001u
/** Method identifier of DAU: alias-urn method. */
#define MORV_METH_DAU 0x01000002u
/** Method identifier of DGT: guide table method (discrete inversion). */
#define MORV_METH_DGT 0x01000003u
/** Method identifier of DSROU: discrete simple ratio-of-uniforms. */
#define MORV_METH_DSROU 0x01000004u
/** Method identifier of DSS: discrete sequential search. */
#define MORV_METH_DSS 0x01000005u
/** Method identifier of DSTD: special generators of the standard discrete families. */
#define MORV_METH_DSTD 0x0100f200u
/** Method identifier of DEXT: wrapper for an external discrete generator. */
#define MORV_METH_DEXT 0x0100f500u
/** Method identifier of AROU: automatic ratio-of-uniforms. */
#define MORV_METH_AROU 0x02000100u
/** Method identifier of HINV: Hermite interpolation inversion. */
#define MORV_METH_HINV 0x02000200u
/** Method identifier of HRB: hazard rate, bounded. */
#define MORV_METH_HRB 0x02000300u
/** Method identifier of HRD: hazard rate, decreasing. */
#define MORV_METH_HRD 0x02000400u
/** Method identifier of HRI: hazard rate, increasing. */
#define MORV_METH_HRI 0x02000500u
/** Method identifier of NINV: numerical inversion. */
#define MORV_METH_NINV 0x02000600u
/** Method identifier of NROU: naive ratio-of-uniforms. */
#define MORV_METH_NROU 0x02000700u
/** Method identifier of ITDR: inverse transformed density rejection. */
#define MORV_METH_ITDR 0x02000800u
/** Method identifier of SROU: simple ratio-of-uniforms. */
#define MORV_METH_SROU 0x02000900u
/** Method identifier of SSR: simple universal rejection with a three-piece hat. */
#define MORV_METH_SSR 0x02000a00u
/** Method identifier of TABL: table method with piecewise constant hats. */
#define MORV_METH_TABL 0x02000b00u
/** Method identifier of TDR: transformed density rejection. */
#define MORV_METH_TDR 0x02000c00u
/** Method identifier of ARS: adaptive rejection sampling. */
#define MORV_METH_ARS 0x02000d00u
/** Method identifier of UNIF: the uniform generator as a generator. */
#define MORV_METH_UNIF 0x02000e00u
/** Method identifier of UTDR: universal transformed density rejection (three points). */
#define MORV_METH_UTDR 0x02000f00u
/** Method identifier of CSTD: special generators of the standard continuous families. */
#define MORV_METH_CSTD 0x0200f100u
/** Method identifier of CEXT: wrapper for an external continuous generator. */
#define MORV_METH_CEXT 0x0200f400u
/** Method identifier of EMPK: empirical distribution with kernel smoothing. */
#define MORV_METH_EMPK 0x04001100u
/** Method identifier of EMPL: empirical distribution with linear interpolation. */
#define MORV_METH_EMPL 0x04001200u
/** Method identifier of HIST: histogram. */
#define MORV_METH_HIST 0x04001300u
/** Method identifier of MVTDR: multivariate transformed density rejection. */
#define MORV_METH_MVTDR 0x08010000u
/** Method identifier of VNROU: multivariate naive ratio-of-uniforms. */
#define MORV_METH_VNROU 0x08030000u
/** Method identifier of NORTA: normal to anything. */
#define MORV_METH_NORTA 0x08050000u
/** Method identifier of GIBBS: Gibbs sampler. */
#define MORV_METH_GIBBS 0x08060000u
/** Method identifier of HITRO: hit-and-run ratio-of-uniforms. */
#define MORV_METH_HITRO 0x08070000u
/** Method identifier of MVSTD: special generators of the standard multivariate families. */
#define MORV_METH_MVSTD 0x0800f300u
/** Method identifier of VEMPK: multivariate empirical distribution with kernel smoothing. */
#define MORV_METH_VEMPK 0x10010000u
/** Method identifier of MCORR: random correlation matrices. */
#define MORV_METH_MCORR 0x20010000u
/** Method identifier of AUTO: automatic choice of a method. */
#define MORV_METH_AUTO 0x00a00000u

/**
 * Builds a generator from a parameter object: checks the distribution, copies
 * it into the generator (unless morv_set_use_distr_privatecopy() said no) and
 * builds the method's tables or hat.
 *
 * The parameter object is consumed: morv_init() frees it whether the set-up
 * succeeds or fails, so it must not be used or freed afterwards. (Only a
 * parameter object whose method does not match its set-up routine, reported
 * as MORV_ERR_PAR_INVALID, is left to the caller.) The distribution that the
 * parameter object borrowed stays the caller's.
 *
 * @param par the parameter object.
 * @return the generator, freed with morv_free(); null after an error report:
 *         MORV_ERR_NULL_POINTER for a null object, or the method's reports on
 *         a set-up that failed (for example MORV_ERR_GEN_CONDITION "PDF not
 *         T-concave!" from TDR); see the method's documentation.
 */
MORV_GEN *morv_init(MORV_PAR *par);

/**
 * Draws one variate from a continuous univariate generator (also empirical
 * ones). Calling it on a generator of another kind is undefined.
 * @param gen the generator; must not be null.
 * @return the variate. A generator that cannot sample (after a failed
 *         morv_reinit(), or in pedantic mode after a violated condition)
 *         returns positive infinity and sets the error number to
 *         MORV_ERR_GEN_CONDITION.
 */
double morv_sample_cont(MORV_GEN *gen);

/**
 * Draws one variate from a discrete generator. Calling it on a generator of
 * another kind is undefined.
 * @param gen the generator; must not be null.
 * @return the variate. A generator that cannot sample returns 0 and sets the
 *         error number to MORV_ERR_GEN_CONDITION.
 */
int morv_sample_discr(MORV_GEN *gen);

/**
 * Draws one random vector from a multivariate generator. Calling it on a
 * generator of another kind is undefined.
 * @param gen the generator; must not be null.
 * @param vec receives the vector: an array of morv_get_dimension(gen) doubles.
 * @return MORV_OK; a generator that cannot sample fills vec with positive
 *         infinity, sets the error number to MORV_ERR_GEN_CONDITION and
 *         returns MORV_FAILURE.
 */
int morv_sample_vec(MORV_GEN *gen, double *vec);

/**
 * Draws one random matrix from a matrix generator. Calling it on a generator
 * of another kind is undefined.
 * @param gen the generator; must not be null.
 * @param mat receives the matrix, row after row.
 * @return MORV_OK; a generator that cannot sample fills mat with positive
 *         infinity, sets the error number to MORV_ERR_GEN_CONDITION and
 *         returns MORV_FAILURE.
 */
int morv_sample_matr(MORV_GEN *gen, double *mat);

/**
 * Builds a generator's tables again from its distribution, for example after
 * the parameters of its private copy were changed. If that fails the
 * generator stays usable as an object but samples only the error value
 * (see morv_sample_cont()) until a later morv_reinit() succeeds.
 * @param gen the generator.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for null;
 *         MORV_ERR_GEN_NO_REINIT (reported) for a method without
 *         reinitialisation; otherwise the code of the method's failure.
 */
int morv_reinit(MORV_GEN *gen);

/**
 * Frees a generator with its private copy of the distribution and its
 * auxiliary generators. Its uniform generators are not freed.
 * @param gen the generator; null does nothing.
 */
void morv_free(MORV_GEN *gen);

/**
 * Frees a parameter object that was not passed to morv_init(). The
 * distribution and the uniform generators it borrows are not freed.
 * @param par the parameter object; null gives the error MORV_ERR_NULL_POINTER
 *            (identifier "free").
 */
void morv_par_free(MORV_PAR *par);

/**
 * Copies a generator: its tables, state of adaptation, a private copy of the
 * distribution and clones of its auxiliary generators. The copy shares the
 * uniform generators of the original; give it another with morv_chg_urng()
 * to let both run at once in different threads.
 * @param gen the generator.
 * @return the copy with a new identifier, freed with morv_free(); null after
 *         the error MORV_ERR_NULL_POINTER (identifier "Clone") for null.
 */
MORV_GEN *morv_gen_clone(const MORV_GEN *gen);

/**
 * A text about the generator: its identifier, the distribution, the method,
 * its performance characteristics and, on request, its parameters with hints.
 * @param gen  the generator.
 * @param help non-zero adds the parameters and hints.
 * @return the text, owned by the generator and valid until the next call of
 *         morv_gen_info() on it or until it is freed; null for a method
 *         without such a text, and after the error MORV_ERR_NULL_POINTER for
 *         a null generator.
 */
const char *morv_gen_info(MORV_GEN *gen, int help);

/**
 * The dimension of a generator's variates.
 * @param gen the generator; must not be null.
 * @return the dimension of its distribution; 1 for univariate generators and
 *         for generators without distribution (UNIF).
 */
int morv_get_dimension(const MORV_GEN *gen);

/**
 * A generator's identifier, such as "TDR.001": the method's name and a
 * counter of the generators made in the process (which wraps after 999).
 * @param gen the generator; must not be null.
 * @return the identifier, owned by the generator.
 */
const char *morv_get_genid(const MORV_GEN *gen);

/**
 * The distribution of a generator.
 * @param gen the generator; must not be null.
 * @return its private copy (owned by the generator, valid while it lives), or
 *         the caller's own object when no private copy was made; null for
 *         generators without distribution (UNIF).
 */
const MORV_DISTR *morv_get_distr(const MORV_GEN *gen);

/**
 * Chooses whether the generator made by morv_init() copies the distribution.
 * Without a copy (0) the generator uses the caller's distribution object,
 * which must then outlive the generator and not change while it is used.
 * @param par             the parameter object.
 * @param use_privatecopy 1 (the default) for a private copy, 0 for none.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for null.
 */
int morv_set_use_distr_privatecopy(MORV_PAR *par, int use_privatecopy);

/**
 * Draws one number of a generator's uniform generator.
 * @param gen the generator; null means the main default uniform generator.
 * @return a number in (0,1).
 */
double morv_sample_urng(MORV_GEN *gen);

/**
 * morv_urng_sync() on a generator's uniform generator.
 * @param gen the generator.
 * @return as morv_urng_sync(); MORV_ERR_NULL_POINTER (reported) for null.
 */
int morv_gen_sync(MORV_GEN *gen);

/**
 * morv_urng_seed() on a generator's uniform generator (which every generator
 * sharing it sees).
 * @param gen  the generator.
 * @param seed the seed.
 * @return as morv_urng_seed(); MORV_ERR_NULL_POINTER (reported) for null.
 */
int morv_gen_seed(MORV_GEN *gen, unsigned long seed);

/**
 * morv_urng_anti() on a generator's uniform generator.
 * @param gen  the generator.
 * @param anti non-zero for antithetic numbers.
 * @return as morv_urng_anti(); MORV_ERR_NULL_POINTER (reported) for null.
 */
int morv_gen_anti(MORV_GEN *gen, int anti);

/**
 * morv_urng_reset() on a generator's uniform generator. A generator that
 * adapts while it samples (TDR adds construction points) does not forget its
 * adaptation, so its variates after the reset may differ from the first ones.
 * @param gen the generator.
 * @return as morv_urng_reset(); MORV_ERR_NULL_POINTER (reported) for null.
 */
int morv_gen_reset(MORV_GEN *gen);

/**
 * morv_urng_nextsub() on a generator's uniform generator.
 * @param gen the generator.
 * @return as morv_urng_nextsub(); MORV_ERR_NULL_POINTER (reported) for null.
 */
int morv_gen_nextsub(MORV_GEN *gen);

/**
 * morv_urng_resetsub() on a generator's uniform generator.
 * @param gen the generator.
 * @return as morv_urng_resetsub(); MORV_ERR_NULL_POINTER (reported) for null.
 */
int morv_gen_resetsub(MORV_GEN *gen);

/**
 * Sets the uniform generator of a parameter object (and its auxiliary one,
 * when the method uses one). The generator made from it borrows it.
 * @param par  the parameter object.
 * @param urng the uniform generator; the caller keeps ownership and must keep
 *             it alive while the generator lives.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument.
 */
int morv_set_urng(MORV_PAR *par, MORV_URNG *urng);

/**
 * Sets the auxiliary uniform generator of a parameter object.
 * @param par      the parameter object.
 * @param urng_aux the auxiliary uniform generator, borrowed.
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null argument;
 *         MORV_ERR_GENERIC (not reported) when the method uses none.
 */
int morv_set_urng_aux(MORV_PAR *par, MORV_URNG *urng_aux);

/**
 * Makes a parameter object use the auxiliary default uniform generator
 * (morv_get_default_urng_aux()) as its auxiliary one.
 * @param par the parameter object; must not be null.
 * @return MORV_OK; MORV_ERR_GENERIC (not reported) when the method uses no
 *         auxiliary uniform generator.
 */
int morv_use_urng_aux_default(MORV_PAR *par);

/**
 * The uniform generator of a generator.
 * @param gen the generator; must not be null.
 * @return the uniform generator, borrowed by the generator.
 */
MORV_URNG *morv_get_urng(MORV_GEN *gen);

/**
 * Changes the uniform generator of a generator and of its auxiliary
 * generators (and its auxiliary uniform generator, when it has one).
 * @param gen  the generator; must not be null.
 * @param urng the new uniform generator, borrowed; the caller keeps ownership.
 * @return the previous uniform generator, which is not freed.
 */
MORV_URNG *morv_chg_urng(MORV_GEN *gen, MORV_URNG *urng);

/**
 * The auxiliary uniform generator of a generator.
 * @param gen the generator; must not be null.
 * @return the auxiliary uniform generator, or null when the method uses none.
 */
MORV_URNG *morv_get_urng_aux(MORV_GEN *gen);

/**
 * Changes the auxiliary uniform generator of a generator and of its
 * auxiliary generators.
 * @param gen      the generator; must not be null.
 * @param urng_aux the new auxiliary uniform generator, borrowed.
 * @return the previous one, which is not freed; null (nothing changed) when
 *         the method uses none.
 */
MORV_URNG *morv_chg_urng_aux(MORV_GEN *gen, MORV_URNG *urng_aux);

/**
 * Makes a generator use the auxiliary default uniform generator as its
 * auxiliary one.
 * @param gen the generator; must not be null.
 * @return MORV_OK; MORV_ERR_GENERIC (not reported) when the method uses none.
 */
int morv_chgto_urng_aux_default(MORV_GEN *gen);

#ifdef __cplusplus
}
#endif

#endif
