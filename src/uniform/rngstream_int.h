/* Internal calls of the stream generator. */
#ifndef MORVEL_RNGSTREAM_INT_H
#define MORVEL_RNGSTREAM_INT_H

#include "utils/utils_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* RngStream_RandU01 on a stream given as the opaque state of a uniform
   generator object: the sampling routine of the wrapped stream, so that a
   draw through the object costs one indirect call and no more. */
double _morv_rngstream_sample(void *state);

#ifdef __cplusplus
}
#endif

#endif
