/* The combined multiple-recursive stream generator MRG32k3a with streams and
   substreams, and its wrapper as a uniform generator object.

   The period of about 2^191 is cut into streams of 2^127 numbers, each stream
   into substreams of 2^76 numbers. Every stream created takes the next stream
   after the package seed. The numbers are bit for bit those of the generator's
   double-precision form. */
#ifndef MORVEL_RNGSTREAM_H
#define MORVEL_RNGSTREAM_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* State vectors hold exact integers: values 0 to 2 (< m1 = 4294967087) of the
   first component, values 3 to 5 (< m2 = 4294944443) of the second. They are
   kept as integers rather than doubles so that one step runs on integer
   arithmetic alone. */
struct RngStream_InfoState {
  unsigned long Cg[6]; /* current state */
  unsigned long Bg[6]; /* start of the current substream */
  unsigned long Ig[6]; /* start of the stream */
  int Anti;            /* 1: numbers are 1 - u */
  int IncPrec;         /* 1: 53-bit numbers made of two steps */
  char *name;          /* owned copy, or null */
};
typedef struct RngStream_InfoState *RngStream;

RngStream RngStream_CreateStream(const char name[]);
void RngStream_DeleteStream(RngStream *pg);
void RngStream_ResetStartStream(RngStream g);
void RngStream_ResetStartSubstream(RngStream g);
void RngStream_ResetNextSubstream(RngStream g);
void RngStream_SetAntithetic(RngStream g, int a);
void RngStream_IncreasedPrecis(RngStream g, int incp);
/* Seeds: seed[0..2] < m1 and not all 0, seed[3..5] < m2 and not all 0.
   Return 0, or -1 (with a message on stderr) for an invalid seed. */
int RngStream_SetPackageSeed(const unsigned long seed[6]);
int RngStream_SetSeed(RngStream g, const unsigned long seed[6]);
/* Moves Cg by n steps, n = 2^e + c for e > 0, -2^-e + c for e < 0 and c for
   e = 0 (c may be negative); Bg and Ig stay. */
void RngStream_AdvanceState(RngStream g, long e, long c);
void RngStream_GetState(RngStream g, unsigned long seed[6]);
void RngStream_WriteState(RngStream g);
void RngStream_WriteStateFull(RngStream g);
double RngStream_RandU01(RngStream g);
int RngStream_RandInt(RngStream g, int i, int j);

MORV_URNG *morv_urng_rngstreamptr_new(RngStream rngstream);
MORV_URNG *morv_urng_rngstream_new(const char *urngstr);

#ifdef __cplusplus
}
#endif

#endif
