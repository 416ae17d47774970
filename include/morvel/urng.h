/* Uniform generator object and the default uniform generators. */
#ifndef MORVEL_URNG_H
#define MORVEL_URNG_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef double MORV_URNG_SAMPLE_FN(void *state);
typedef int MORV_URNG_SAMPLE_ARRAY_FN(void *state, double *x, int n);
typedef void MORV_URNG_SYNC_FN(void *state);
typedef void MORV_URNG_SEED_FN(void *state, unsigned long seed);
typedef void MORV_URNG_RESET_FN(void *state);
typedef void MORV_URNG_ANTI_FN(void *state, int anti);
typedef void MORV_URNG_DELETE_FN(void *state);

MORV_URNG *morv_urng_new(MORV_URNG_SAMPLE_FN *sampleunif, void *state);
int morv_urng_set_sample_array(MORV_URNG *urng, MORV_URNG_SAMPLE_ARRAY_FN *samplearray);
int morv_urng_set_sync(MORV_URNG *urng, MORV_URNG_SYNC_FN *sync);
int morv_urng_set_seed(MORV_URNG *urng, MORV_URNG_SEED_FN *setseed);
int morv_urng_set_anti(MORV_URNG *urng, MORV_URNG_ANTI_FN *setanti);
int morv_urng_set_reset(MORV_URNG *urng, MORV_URNG_RESET_FN *reset);
int morv_urng_set_nextsub(MORV_URNG *urng, MORV_URNG_RESET_FN *nextsub);
int morv_urng_set_resetsub(MORV_URNG *urng, MORV_URNG_RESET_FN *resetsub);
int morv_urng_set_delete(MORV_URNG *urng, MORV_URNG_DELETE_FN *fpdelete);
void morv_urng_free(MORV_URNG *urng);

double morv_urng_sample(MORV_URNG *urng);
int morv_urng_sample_array(MORV_URNG *urng, double *x, int n);
int morv_urng_sync(MORV_URNG *urng);
int morv_urng_seed(MORV_URNG *urng, unsigned long seed);
int morv_urng_anti(MORV_URNG *urng, int anti);
int morv_urng_reset(MORV_URNG *urng);
int morv_urng_nextsub(MORV_URNG *urng);
int morv_urng_resetsub(MORV_URNG *urng);

MORV_URNG *morv_get_default_urng(void);
MORV_URNG *morv_set_default_urng(MORV_URNG *urng_new);
MORV_URNG *morv_get_default_urng_aux(void);
MORV_URNG *morv_set_default_urng_aux(MORV_URNG *urng_new);

#ifdef __cplusplus
}
#endif

#endif
