/** @file
 * Built-in uniform generators (fish, mstd, MRG31k3p) with global states, and
 * the random shift of a uniform generator.
 */
#ifndef MORVEL_URNG_BUILTIN_H
#define MORVEL_URNG_BUILTIN_H

#include "types.h"
#include "urng.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Next number of the fish generator, x = 742938285 x mod (2^31 - 1), scaled
 * by 1/(2^31 - 1). The state is global: every user shares one stream, and
 * concurrent use from several threads races on it.
 * @param state ignored.
 * @return a number in (0, 1).
 */
double morv_urng_fish(void *state);

/**
 * Seeds the fish generator; the seed is also what morv_urng_fish_reset restores.
 * @param state ignored.
 * @param seed 1 to 2^31 - 2; 0 is refused with the error "seed = 0", larger
 *        values with "seed out of range" (MORV_ERR_GENERIC), the state unchanged.
 */
void morv_urng_fish_seed(void *state, unsigned long seed);

/**
 * Resets the fish generator to its last seed (initially 12345).
 * @param state ignored.
 */
void morv_urng_fish_reset(void *state);

/**
 * Next number of the minimal standard generator, x = 16807 x mod (2^31 - 1),
 * scaled by 1/(2^31 - 1). Global state, as morv_urng_fish.
 * @param state ignored.
 * @return a number in (0, 1).
 */
double morv_urng_mstd(void *state);

/**
 * Seeds the minimal standard generator.
 * @param state ignored.
 * @param seed 1 to 2^31 - 2; others are refused as for morv_urng_fish_seed.
 */
void morv_urng_mstd_seed(void *state, unsigned long seed);

/**
 * Resets the minimal standard generator to its last seed (initially 1804289).
 * @param state ignored.
 */
void morv_urng_mstd_reset(void *state);

/**
 * Next number of the combined multiple recursive generator MRG31k3p (moduli
 * 2^31 - 1 and 2147462579), scaled by 2^-31. Global state, as morv_urng_fish.
 * @param state ignored.
 * @return a number in (0, 1).
 */
double morv_urng_MRG31k3p(void *state);

/**
 * Seeds MRG31k3p: all six state values become the seed.
 * @param state ignored.
 * @param seed 1 to 2147462578; others are refused as for morv_urng_fish_seed.
 */
void morv_urng_MRG31k3p_seed(void *state, unsigned long seed);

/**
 * Resets MRG31k3p to its last seed (initially the state 12345, 23456, 34067,
 * 45678, 56789, 67890).
 * @param state ignored.
 */
void morv_urng_MRG31k3p_reset(void *state);

/**
 * Makes a uniform generator object from routines without a state.
 * @param sample the sampling routine (called with a null state).
 * @param reset the reset routine, or null.
 * @return the new object (free it with morv_urng_free), or null after the
 *         error MORV_ERR_NULL_POINTER for a null sampling routine.
 */
MORV_URNG *morv_urng_fvoid_new(MORV_URNG_SAMPLE_FN *sample, MORV_URNG_RESET_FN *reset);

/**
 * A uniform generator object around MRG31k3p, with its seeding and reset
 * routines. All such objects share one stream.
 * @return the new object; the caller frees it with morv_urng_free.
 */
MORV_URNG *morv_urng_builtin(void);

/**
 * A uniform generator object around fish, with its seeding and reset
 * routines. All such objects share one stream.
 * @return the new object; the caller frees it with morv_urng_free.
 */
MORV_URNG *morv_urng_builtin_aux(void);

/**
 * A randomly shifted uniform generator: numbers come in groups of dim, each
 * group the next dim numbers of urng plus a shift vector modulo 1; the shift
 * is drawn from urng_shift now and by morv_urng_randomshift_nextshift. Its
 * array routine gives the first min(n, dim) coordinates of a new point; its
 * reset resets both generators (the shift stays), its sync starts a new group.
 * @param urng generator of the point set, borrowed (must outlive the object).
 * @param urng_shift generator of the shift, borrowed.
 * @param dim dimension of the points, at least 1.
 * @return the new object (the caller frees it with morv_urng_free), or null
 *         after an error: MORV_ERR_NULL_POINTER, MORV_ERR_GENERIC ("dim < 1").
 */
MORV_URNG *morv_urng_randomshift_new(MORV_URNG *urng, MORV_URNG *urng_shift, int dim);

/**
 * Draws a new shift, resets the point generator and starts a new group, so
 * that the same point set follows with the new shift.
 * @param urng a random shift generator.
 * @return MORV_OK; MORV_ERR_NULL_POINTER, or MORV_ERR_URNG_GENERIC for an
 *         object that is not a random shift generator (both reported).
 */
int morv_urng_randomshift_nextshift(MORV_URNG *urng);

#ifdef __cplusplus
}
#endif

#endif
