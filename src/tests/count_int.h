/* Shared routine of the counting tools. */
#ifndef MORVEL_COUNT_INT_H
#define MORVEL_COUNT_INT_H

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Draws samplesize variates from gen through the sampling call of its kind
   (the top byte of its method identifier). MORV_OK, or MORV_ERR_GENERIC
   without a report when the kind has no sampling call that can be counted. */
int _morv_test_count_draw(MORV_GEN *gen, int samplesize);

#ifdef __cplusplus
}
#endif

#endif
