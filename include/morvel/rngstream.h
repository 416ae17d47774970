/** @file
 * The combined multiple-recursive stream generator MRG32k3a with streams and
 * substreams, and its wrapper as a uniform generator object.
 *
 * The period of about 2^191 is cut into streams of 2^127 numbers, each stream
 * into substreams of 2^76 numbers. Every stream created by
 * RngStream_CreateStream() takes the next stream after the package seed. The
 * numbers are bit for bit those of the generator's double-precision form.
 *
 * A state (a seed) is six integers: values 0 to 2 of the first component, each
 * below m1 = 4294967087 and not all 0, and values 3 to 5 of the second
 * component, each below m2 = 4294944443 and not all 0.
 *
 * Streams for reproducible runs come either from the package seed, in the
 * order of their creation, or from a single 64-bit seed each
 * (morv_urng_rngstream_seed_new()), which is independent of any order and of
 * the package seed.
 */
#ifndef MORVEL_RNGSTREAM_H
#define MORVEL_RNGSTREAM_H

#include <stdint.h>

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * A stream of the generator. The state vectors hold exact integers, kept as
 * integers rather than doubles so that one step runs on integer arithmetic
 * alone. Change the fields only through the RngStream_ calls.
 */
struct RngStream_InfoState {
  /** The current state. */
  unsigned long Cg[6];
  /** The start of the current substream. */
  unsigned long Bg[6];
  /** The start of the stream. */
  unsigned long Ig[6];
  /** 1: the numbers are 1 - u. */
  int Anti;
  /** 1: 53-bit numbers, each made of two steps. */
  int IncPrec;
  /** The stream's name, an owned copy, or null. */
  char *name;
};

/** A stream: made by RngStream_CreateStream(), freed by RngStream_DeleteStream(). */
typedef struct RngStream_InfoState *RngStream;

/**
 * Creates a stream that starts at the package seed, and advances the package
 * seed to the next stream. So the n-th stream created in a process is the
 * same in every run, as long as the streams are created in the same order.
 * Safe to call from several threads at once (each gets a stream of its own;
 * which one depends on the order).
 * @param name a name for printing, copied; may be null.
 * @return the new stream, freed with RngStream_DeleteStream(). When memory is
 *         exhausted the process ends with exit status 1 after the text
 *         "RngStream_CreateStream: No more memory" on the standard output.
 */
RngStream RngStream_CreateStream(const char name[]);

/**
 * Frees a stream and sets the caller's variable to null.
 * @param pg the address of the stream variable; a null pointer or a null
 *           stream does nothing.
 */
void RngStream_DeleteStream(RngStream *pg);

/**
 * Goes back to the start of the stream: the current state and the start of
 * the substream become the start of the stream.
 * @param g the stream.
 */
void RngStream_ResetStartStream(RngStream g);

/**
 * Goes back to the start of the current substream.
 * @param g the stream.
 */
void RngStream_ResetStartSubstream(RngStream g);

/**
 * Jumps to the start of the next substream (2^76 steps after the start of the
 * current one).
 * @param g the stream.
 */
void RngStream_ResetNextSubstream(RngStream g);

/**
 * Switches antithetic numbers: with it each number is 1 - u.
 * @param g the stream.
 * @param a 1 for on, 0 for off.
 */
void RngStream_SetAntithetic(RngStream g, int a);

/**
 * Switches increased precision: each number is then made of two steps and has
 * 53 random bits instead of 32.
 * @param g    the stream.
 * @param incp 1 for on, 0 for off.
 */
void RngStream_IncreasedPrecis(RngStream g, int incp);

/**
 * Sets the package seed, the start of the next stream that
 * RngStream_CreateStream() makes. Safe to call from several threads, but the
 * streams created then depend on the order of the calls.
 * @param seed the six state values (see the file description).
 * @return 0; -1 for an invalid seed, which changes nothing and prints a framed
 *         message to the standard error stream (not through the error
 *         handler).
 */
int RngStream_SetPackageSeed(const unsigned long seed[6]);

/**
 * Sets the state of one stream: its current state, the start of its
 * substream and the start of the stream all become the seed. The package seed
 * is not touched.
 * @param g    the stream.
 * @param seed the six state values.
 * @return 0; -1 for an invalid seed, which changes nothing and prints a framed
 *         message to the standard error stream.
 */
int RngStream_SetSeed(RngStream g, const unsigned long seed[6]);

/**
 * Moves the current state by n steps: n = 2^e + c for e > 0, -2^-e + c for
 * e < 0 and c for e = 0 (c may be negative). The starts of the stream and of
 * the substream stay.
 * @param g the stream.
 * @param e the exponent of the power of two.
 * @param c the number of further steps.
 */
void RngStream_AdvanceState(RngStream g, long e, long c);

/**
 * Reads the current state.
 * @param g    the stream.
 * @param seed receives the six state values.
 */
void RngStream_GetState(RngStream g, unsigned long seed[6]);

/**
 * Prints the current state to the standard output.
 * @param g the stream; null prints nothing.
 */
void RngStream_WriteState(RngStream g);

/**
 * Prints the stream's flags, the start of the stream, the start of the
 * substream and the current state to the standard output.
 * @param g the stream; null prints nothing.
 */
void RngStream_WriteStateFull(RngStream g);

/**
 * Draws the next number of a stream.
 * @param g the stream.
 * @return a number in (0,1).
 */
double RngStream_RandU01(RngStream g);

/**
 * Draws an integer uniformly from i to j: i + (int)((j - i + 1) u).
 * @param g the stream.
 * @param i the smallest value.
 * @param j the largest value.
 * @return a number from i to j.
 */
int RngStream_RandInt(RngStream g, int i, int j);

/**
 * Expands a 64-bit seed into a valid state of the generator, the same on
 * every platform. The mixing function is fixed: SplitMix64, that is, with
 * x = seed and for i = 0 to 5, x = x + 0x9e3779b97f4a7c15 (mod 2^64),
 * z = x, z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9, z = (z ^ (z >> 27)) *
 * 0x94d049bb133111eb, w = z ^ (z >> 31) (all mod 2^64); then state[i] =
 * floor(w m / 2^64) with m = m1 for i < 3 and m = m2 otherwise, so every
 * value is below its modulus. Should the three values of a component all be
 * 0, the last of them becomes 1. Every seed, 0 and 2^64 - 1 included, gives a
 * valid state; different seeds give different states in all practical use.
 * @param seed  the seed.
 * @param state receives the six state values.
 */
void morv_rngstream_expand_seed(uint64_t seed, unsigned long state[6]);

/**
 * Creates a stream that starts at the state expanded from a 64-bit seed
 * (morv_rngstream_expand_seed()). The package seed is neither read nor
 * changed, so the stream is the same whatever other streams were created
 * before, in this thread or in others.
 * @param name a name for printing, copied; may be null.
 * @param seed the seed.
 * @return the new stream, freed with RngStream_DeleteStream(). When memory is
 *         exhausted the process ends as in RngStream_CreateStream().
 */
RngStream morv_rngstream_new_seeded(const char *name, uint64_t seed);

/**
 * Wraps a stream as a uniform generator object: it samples with
 * RngStream_RandU01(), resets to the start of the stream, goes to the next
 * substream and to the start of the substream, and switches antithetic
 * numbers; it has no seeding routine.
 * @param rngstream the stream; the object takes ownership and deletes it when
 *                  freed with morv_urng_free().
 * @return the new object; null after the error MORV_ERR_NULL_POINTER
 *         (identifier "URNG", "Cannot create RNGSTREAM object") for a null
 *         stream.
 */
MORV_URNG *morv_urng_rngstreamptr_new(RngStream rngstream);

/**
 * Creates the next stream (RngStream_CreateStream()) and wraps it as a
 * uniform generator object (morv_urng_rngstreamptr_new()).
 * @param urngstr the stream's name, copied; may be null.
 * @return the new object, freed with morv_urng_free().
 */
MORV_URNG *morv_urng_rngstream_new(const char *urngstr);

/**
 * Makes a uniform generator object around a stream that starts at the state
 * expanded from a 64-bit seed (morv_rngstream_new_seeded()): the same numbers
 * for the same seed on every platform and in every run, whatever else the
 * program does. It has the routines of morv_urng_rngstream_new() (reset to
 * its start, substreams, antithetic numbers) and, in addition, a seeding
 * routine: morv_urng_seed() (or morv_gen_seed() on a generator using it)
 * restarts it as morv_urng_rngstream_seed_new() with that seed would (that
 * seed is an unsigned long, 64 bits wide on most platforms).
 *
 * Streams from different seeds start at unrelated points of the period of
 * about 2^191; overlaps are possible in principle but not in practice. For
 * parallel streams that are disjoint by construction, take the substreams of
 * one seeded generator (morv_urng_nextsub()) or the streams of the package
 * seed.
 * @param name the stream's name, copied; may be null.
 * @param seed the seed.
 * @return the new object, which owns its stream; freed with morv_urng_free().
 */
MORV_URNG *morv_urng_rngstream_seed_new(const char *name, uint64_t seed);

#ifdef __cplusplus
}
#endif

#endif
