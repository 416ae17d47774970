/* The combined multiple-recursive stream generator MRG32k3a with streams and
   substreams, and its wrapper as a uniform generator object. */
#ifndef MORVEL_RNGSTREAM_H
#define MORVEL_RNGSTREAM_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

struct RngStream_InfoState {
  double Cg[6], Bg[6], Ig[6];
  int Anti;
  int IncPrec;
  char *name;
};
typedef struct RngStream_InfoState *RngStream;

RngStream RngStream_CreateStream(const char name[]);
void RngStream_DeleteStream(RngStream *pg);
void RngStream_ResetStartStream(RngStream g);
void RngStream_ResetStartSubstream(RngStream g);
void RngStream_ResetNextSubstream(RngStream g);
void RngStream_SetAntithetic(RngStream g, int a);
void RngStream_IncreasedPrecis(RngStream g, int incp);
int RngStream_SetPackageSeed(const unsigned long seed[6]);
int RngStream_SetSeed(RngStream g, const unsigned long seed[6]);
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
