/* The uniform generator object. */
#ifndef MORVEL_URNG_INT_H
#define MORVEL_URNG_INT_H

#include "utils/utils_int.h"

#ifdef __cplusplus
extern "C" {
#endif

struct morv_urng {
  MORV_URNG_SAMPLE_FN *sample; /* required */
  void *state;                 /* not owned; released by delete_state */
  MORV_URNG_SAMPLE_ARRAY_FN *sample_array;
  MORV_URNG_SYNC_FN *sync;
  long last_seed; /* -1 when never seeded */
  MORV_URNG_SEED_FN *seed;
  MORV_URNG_RESET_FN *reset;
  MORV_URNG_RESET_FN *nextsub;
  MORV_URNG_RESET_FN *resetsub;
  MORV_URNG_ANTI_FN *anti;
  MORV_URNG_DELETE_FN *delete_state; /* the "delete" routine; renamed, a C++ keyword */
};

/* inline sampling for the hot paths of the methods */
static inline double _morv_call_urng(MORV_URNG *urng) { return urng->sample(urng->state); }

#ifdef __cplusplus
}
#endif

#endif
