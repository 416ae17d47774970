/** @file
 * The uniform generator object and the two default uniform generators.
 *
 * No method makes uniform random numbers itself: every generator draws them
 * through a MORV_URNG, a small table of routines around an opaque state. Only
 * the sampling routine is required; the calls that need a missing optional
 * routine report MORV_ERR_URNG_MISSING (identifier "URNG") and return that
 * code. In every call below that acts on an object (morv_urng_sample() to
 * morv_urng_resetsub()), a null object stands for the main default generator.
 */
#ifndef MORVEL_URNG_H
#define MORVEL_URNG_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Sampling routine of a uniform generator.
 * @param state the generator's state.
 * @return the next number, in the open interval (0,1).
 */
typedef double MORV_URNG_SAMPLE_FN(void *state);

/**
 * Array routine of a uniform generator.
 * @param state the generator's state.
 * @param x     array to fill.
 * @param n     room in x.
 * @return the count of numbers written (at most n).
 */
typedef int MORV_URNG_SAMPLE_ARRAY_FN(void *state, double *x, int n);

/**
 * Synchronising routine of a generator that buffers numbers: skips what is
 * buffered.
 * @param state the generator's state.
 */
typedef void MORV_URNG_SYNC_FN(void *state);

/**
 * Seeding routine of a uniform generator.
 * @param state the generator's state.
 * @param seed  the seed.
 */
typedef void MORV_URNG_SEED_FN(void *state, unsigned long seed);

/**
 * Reset routine: back to the start of the stream (also the shape of the
 * routines for the next substream and the start of the substream).
 * @param state the generator's state.
 */
typedef void MORV_URNG_RESET_FN(void *state);

/**
 * Switches antithetic numbers (1 - u instead of u) on or off.
 * @param state the generator's state.
 * @param anti  non-zero for on.
 */
typedef void MORV_URNG_ANTI_FN(void *state, int anti);

/**
 * Releases the state when the object is freed.
 * @param state the generator's state.
 */
typedef void MORV_URNG_DELETE_FN(void *state);

/**
 * Makes a uniform generator object around a sampling routine and its state.
 * Every optional routine starts empty; the last seed is -1 (none).
 * @param sampleunif the sampling routine; required.
 * @param state      the state passed to every routine; the object does not
 *                   own it unless a delete routine is set
 *                   (morv_urng_set_delete()).
 * @return the new object, which the caller frees with morv_urng_free(); null
 *         after the error MORV_ERR_NULL_POINTER (identifier "URNG") for a null
 *         routine.
 */
MORV_URNG *morv_urng_new(MORV_URNG_SAMPLE_FN *sampleunif, void *state);

/**
 * Sets the array routine, used by morv_urng_sample_array().
 * @param urng        the object.
 * @param samplearray the routine (null removes it).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null object.
 */
int morv_urng_set_sample_array(MORV_URNG *urng, MORV_URNG_SAMPLE_ARRAY_FN *samplearray);

/**
 * Sets the synchronising routine, used by morv_urng_sync().
 * @param urng the object.
 * @param sync the routine (null removes it).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null object.
 */
int morv_urng_set_sync(MORV_URNG *urng, MORV_URNG_SYNC_FN *sync);

/**
 * Sets the seeding routine, used by morv_urng_seed() and, without a reset
 * routine, by morv_urng_reset().
 * @param urng    the object.
 * @param setseed the routine (null removes it).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null object.
 */
int morv_urng_set_seed(MORV_URNG *urng, MORV_URNG_SEED_FN *setseed);

/**
 * Sets the routine that switches antithetic numbers, used by morv_urng_anti().
 * @param urng    the object.
 * @param setanti the routine (null removes it).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null object.
 */
int morv_urng_set_anti(MORV_URNG *urng, MORV_URNG_ANTI_FN *setanti);

/**
 * Sets the reset routine, used by morv_urng_reset().
 * @param urng  the object.
 * @param reset the routine (null removes it).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null object.
 */
int morv_urng_set_reset(MORV_URNG *urng, MORV_URNG_RESET_FN *reset);

/**
 * Sets the routine that jumps to the next substream, used by
 * morv_urng_nextsub().
 * @param urng    the object.
 * @param nextsub the routine (null removes it).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null object.
 */
int morv_urng_set_nextsub(MORV_URNG *urng, MORV_URNG_RESET_FN *nextsub);

/**
 * Sets the routine that goes back to the start of the substream, used by
 * morv_urng_resetsub().
 * @param urng     the object.
 * @param resetsub the routine (null removes it).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null object.
 */
int morv_urng_set_resetsub(MORV_URNG *urng, MORV_URNG_RESET_FN *resetsub);

/**
 * Sets the routine that releases the state when the object is freed; with
 * it the object owns its state.
 * @param urng     the object.
 * @param fpdelete the routine (null removes it).
 * @return MORV_OK; MORV_ERR_NULL_POINTER (reported) for a null object.
 */
int morv_urng_set_delete(MORV_URNG *urng, MORV_URNG_DELETE_FN *fpdelete);

/**
 * Frees a uniform generator object: calls its delete routine on the state,
 * when it has one, then frees the object. No generator or parameter object
 * that uses it may be used afterwards; the library never frees a uniform
 * generator by itself.
 * @param urng the object; null does nothing.
 */
void morv_urng_free(MORV_URNG *urng);

/**
 * Draws one uniform random number.
 * @param urng the object; null means the main default.
 * @return a number in (0,1).
 */
double morv_urng_sample(MORV_URNG *urng);

/**
 * Fills an array with uniform random numbers: through the array routine when
 * the object has one, otherwise one by one.
 * @param urng the object; null means the main default.
 * @param x    the array.
 * @param n    its length.
 * @return the count written: the array routine's result, or n (0 for n < 0).
 */
int morv_urng_sample_array(MORV_URNG *urng, double *x, int n);

/**
 * Synchronises a generator that buffers numbers.
 * @param urng the object; null means the main default.
 * @return MORV_OK; MORV_ERR_URNG_MISSING (reported, reason "sync") without a
 *         synchronising routine.
 */
int morv_urng_sync(MORV_URNG *urng);

/**
 * Seeds a uniform generator and remembers the seed for morv_urng_reset().
 * Stream generators made by morv_urng_rngstream_new() have no seeding routine;
 * those made by morv_urng_rngstream_seed_new() have one.
 * @param urng the object; null means the main default.
 * @param seed the seed, passed to the seeding routine as it is.
 * @return MORV_OK (also when the routine itself rejected the seed with a
 *         report of its own); MORV_ERR_URNG_MISSING (reported, reason
 *         "seeding function") without a seeding routine, the last seed then
 *         unchanged.
 */
int morv_urng_seed(MORV_URNG *urng, unsigned long seed);

/**
 * Switches antithetic numbers (1 - u) on or off.
 * @param urng the object; null means the main default.
 * @param anti non-zero for on.
 * @return MORV_OK; MORV_ERR_URNG_MISSING (reported, reason "antithetic flag")
 *         without such a routine.
 */
int morv_urng_anti(MORV_URNG *urng, int anti);

/**
 * Resets a uniform generator to its starting point: with its reset routine,
 * or else by seeding it again with the last seed given to morv_urng_seed().
 * @param urng the object; null means the main default.
 * @return MORV_OK; MORV_ERR_URNG_MISSING (reported, reason "reset") without a
 *         reset routine and without a seed to repeat.
 */
int morv_urng_reset(MORV_URNG *urng);

/**
 * Jumps to the start of the next substream.
 * @param urng the object; null means the main default.
 * @return MORV_OK; MORV_ERR_URNG_MISSING (reported, reason "next substream")
 *         without such a routine.
 */
int morv_urng_nextsub(MORV_URNG *urng);

/**
 * Goes back to the start of the current substream.
 * @param urng the object; null means the main default.
 * @return MORV_OK; MORV_ERR_URNG_MISSING (reported, reason "reset substream")
 *         without such a routine.
 */
int morv_urng_resetsub(MORV_URNG *urng);

/**
 * The main default uniform generator, which every method constructor puts
 * into its parameter object. Created on the first call as a stream generator
 * named "URNG_main" (morv_urng_rngstream_new()); it lives until the process
 * ends. Safe to call from several threads at once: they all get the same
 * object.
 * @return the main default; if it cannot be created the process ends with
 *         exit status 1 after the error MORV_ERR_NULL_POINTER.
 */
MORV_URNG *morv_get_default_urng(void);

/**
 * Replaces the main default uniform generator for parameter objects made from
 * now on; those made before keep theirs.
 * @param urng_new the new default; the caller keeps ownership and must keep it
 *                 alive while it is in use.
 * @return the previous default, which is not freed; for a null argument the
 *         current default, unchanged, after the error MORV_ERR_NULL_POINTER.
 */
MORV_URNG *morv_set_default_urng(MORV_URNG *urng_new);

/**
 * The auxiliary default uniform generator, used by the few methods that draw
 * auxiliary uniforms. Created on the first call as a stream generator named
 * "URNG_aux"; it lives until the process ends. Safe to call from several
 * threads at once.
 * @return the auxiliary default; if it cannot be created the process ends
 *         with exit status 1 after the error MORV_ERR_NULL_POINTER.
 */
MORV_URNG *morv_get_default_urng_aux(void);

/**
 * Replaces the auxiliary default uniform generator.
 * @param urng_new the new auxiliary default; the caller keeps ownership.
 * @return the previous auxiliary default, which is not freed; for a null
 *         argument the current one, unchanged, after the error
 *         MORV_ERR_NULL_POINTER.
 */
MORV_URNG *morv_set_default_urng_aux(MORV_URNG *urng_new);

#ifdef __cplusplus
}
#endif

#endif
