/* Internal calls of the stream generator, and its step as an inline routine
   for the sampling loops of the methods. */
#ifndef MORVEL_RNGSTREAM_INT_H
#define MORVEL_RNGSTREAM_INT_H

#include <stdint.h>

#include "utils/utils_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* RngStream_RandU01 on a stream given as the opaque state of a uniform
   generator object: the sampling routine of the wrapped stream, so that a
   draw through the object costs one indirect call and no more. A uniform
   generator object whose sampling routine is this one has a stream as its
   state. */
double _morv_rngstream_sample(void *state);

/* the number of increased precision, made of two steps (out of line, so that
   the common path stays small) */
double _morv_rngstream_u53(RngStream g);

#ifdef __cplusplus
}
#endif

/* ---- the step -----------------------------------------------------------

   The state values are exact integers below the moduli, and every operation
   on them is exact 64-bit integer arithmetic: a product of two values below
   2^32 fits in 64 bits, and one step of a component, a12*s1 - a13n*s0 made
   nonnegative by adding a13n*m1, stays below 2^54. The reduction by a constant
   modulus compiles to a multiplication. So the states are the very integers
   that the double-precision form of the generator computes, and each number
   is then formed by the same double operations, (p1 - p2) * norm or
   (p1 - p2 + m1) * norm: the output is the same bit for bit. */

#define MORV_RNGSTREAM_M1 UINT64_C(4294967087)
#define MORV_RNGSTREAM_M2 UINT64_C(4294944443)
#define MORV_RNGSTREAM_NORM 2.328306549295728e-10 /* 1/(m1+1) */

#if defined(__GNUC__)
/* Keeps a loaded state value in a register of its own. Without it the
   compiler moves two neighbouring values with one wide load, which cannot take
   its data from the two narrow stores of the previous step and stalls the
   chain of steps. */
#define MORV_SCALAR(x) __asm__("" : "+r"(x))
#else
#define MORV_SCALAR(x) ((void)0)
#endif

/* Returns x rounded to double as it stands: a compiler that fuses the product
   with the following 1 - u into one multiply-add would change the last bit of
   antithetic numbers. */
static inline double _morv_rngstream_rounded(double x) {
#if defined(__GNUC__) && defined(__SSE2_MATH__)
  __asm__("" : "+x"(x));
#elif defined(__GNUC__) && defined(__aarch64__)
  __asm__("" : "+w"(x));
#endif
  return x;
}

/* the basic step: one number, Cg advanced by one */
static inline double _morv_rngstream_step(RngStream g) {
  unsigned long *s = g->Cg;
  uint64_t c0 = s[0], c1 = s[1], c2 = s[2];
  MORV_SCALAR(c1);
  MORV_SCALAR(c2);
  const uint64_t p1 =
      (UINT64_C(1403580) * c1 + UINT64_C(810728) * (MORV_RNGSTREAM_M1 - c0)) % MORV_RNGSTREAM_M1;
  s[0] = (unsigned long)c1;
  s[1] = (unsigned long)c2;
  s[2] = (unsigned long)p1;

  uint64_t c3 = s[3], c4 = s[4], c5 = s[5];
  MORV_SCALAR(c4);
  MORV_SCALAR(c5);
  const uint64_t p2 =
      (UINT64_C(527612) * c5 + UINT64_C(1370589) * (MORV_RNGSTREAM_M2 - c3)) % MORV_RNGSTREAM_M2;
  s[3] = (unsigned long)c4;
  s[4] = (unsigned long)c5;
  s[5] = (unsigned long)p2;

  int64_t d = (int64_t)p1 - (int64_t)p2;
  if (d <= 0) d += (int64_t)MORV_RNGSTREAM_M1;
  const double u = _morv_rngstream_rounded((double)d * MORV_RNGSTREAM_NORM);
  return g->Anti ? 1.0 - u : u;
}

/* the next number of the stream, as RngStream_RandU01 gives it */
static inline double _morv_rngstream_next(RngStream g) {
  return g->IncPrec ? _morv_rngstream_u53(g) : _morv_rngstream_step(g);
}

#endif
