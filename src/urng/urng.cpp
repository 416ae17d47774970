// The uniform generator object: creation, optional routines, and the calls
// that act on it. A null object stands for the main default generator.
#include <cstdlib>

#include "urng/urng_int.h"

namespace {
// Each generator object is a table of function pointers plus an opaque state that is handed to
// every routine. Creation requires a sampling routine, while the setters fill the optional slots
// afterwards. The acting calls first resolve a null object, then check the slot they need and
// return an error code if it is empty. Setters, by contrast, reject a null object, so the default
// generator cannot be altered by accident through them.
MORV_URNG *or_default(MORV_URNG *urng) { return urng ? urng : morv_get_default_urng(); }

// The member pointer selects the slot, so one body serves all setters. A null value is accepted
// and empties the slot, which makes the routine count as missing again.
template <typename Fn> int store(MORV_URNG *urng, Fn MORV_URNG::*field, Fn value) {
  if (urng == nullptr) {
    _morv_error("URNG", MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  urng->*field = value;
  return MORV_OK;
}

int missing(const char *what) {
  _morv_error("URNG", MORV_ERR_URNG_MISSING, what);
  return MORV_ERR_URNG_MISSING;
}
} // namespace

extern "C" {

MORV_URNG *morv_urng_new(MORV_URNG_SAMPLE_FN *sampleunif, void *state) {
  if (sampleunif == nullptr) {
    _morv_error("URNG", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  auto *urng = static_cast<MORV_URNG *>(_morv_alloc(sizeof(MORV_URNG)));
  *urng = MORV_URNG{};
  urng->sample = sampleunif;
  urng->state = state;
  // -1 marks that no seed has been set through morv_urng_seed; morv_urng_reset relies on this
  // mark.
  urng->last_seed = -1;
  return urng;
}

int morv_urng_set_sample_array(MORV_URNG *urng, MORV_URNG_SAMPLE_ARRAY_FN *fn) {
  return store(urng, &MORV_URNG::sample_array, fn);
}
int morv_urng_set_sync(MORV_URNG *urng, MORV_URNG_SYNC_FN *fn) {
  return store(urng, &MORV_URNG::sync, fn);
}
int morv_urng_set_seed(MORV_URNG *urng, MORV_URNG_SEED_FN *fn) {
  return store(urng, &MORV_URNG::seed, fn);
}
int morv_urng_set_anti(MORV_URNG *urng, MORV_URNG_ANTI_FN *fn) {
  return store(urng, &MORV_URNG::anti, fn);
}
int morv_urng_set_reset(MORV_URNG *urng, MORV_URNG_RESET_FN *fn) {
  return store(urng, &MORV_URNG::reset, fn);
}
int morv_urng_set_nextsub(MORV_URNG *urng, MORV_URNG_RESET_FN *fn) {
  return store(urng, &MORV_URNG::nextsub, fn);
}
int morv_urng_set_resetsub(MORV_URNG *urng, MORV_URNG_RESET_FN *fn) {
  return store(urng, &MORV_URNG::resetsub, fn);
}
int morv_urng_set_delete(MORV_URNG *urng, MORV_URNG_DELETE_FN *fn) {
  return store(urng, &MORV_URNG::delete_state, fn);
}

void morv_urng_free(MORV_URNG *urng) {
  if (urng == nullptr) return;
  // The state must go before the object that points to it. Without a delete routine the state is
  // left alone and remains the caller's to release.
  if (urng->delete_state) urng->delete_state(urng->state);
  free(urng);
}

double morv_urng_sample(MORV_URNG *urng) {
  urng = or_default(urng);
  return urng->sample(urng->state);
}

int morv_urng_sample_array(MORV_URNG *urng, double *x, int n) {
  urng = or_default(urng);
  // The count may be below n: a random shift object with dim 3 asked for 10 numbers returns 3, so
  // callers must use the result.
  if (urng->sample_array) return urng->sample_array(urng->state, x, n);
  for (int i = 0; i < n; ++i) x[i] = urng->sample(urng->state);
  return n < 0 ? 0 : n;
}

int morv_urng_sync(MORV_URNG *urng) {
  urng = or_default(urng);
  if (urng->sync == nullptr) return missing("sync");
  urng->sync(urng->state);
  return MORV_OK;
}

int morv_urng_seed(MORV_URNG *urng, unsigned long seed) {
  urng = or_default(urng);
  if (urng->seed == nullptr) return missing("seeding function");
  urng->seed(urng->state, seed);
  urng->last_seed = static_cast<long>(seed);
  return MORV_OK;
}

int morv_urng_anti(MORV_URNG *urng, int anti) {
  urng = or_default(urng);
  if (urng->anti == nullptr) return missing("antithetic flag");
  urng->anti(urng->state, anti);
  return MORV_OK;
}

int morv_urng_reset(MORV_URNG *urng) {
  urng = or_default(urng);
  if (urng->reset) {
    urng->reset(urng->state);
    return MORV_OK;
  }
  // Without a reset routine, seeding again with the remembered value restarts the sequence: after
  // seed 42, a reset calls the seeding routine with 42.
  if (urng->seed && urng->last_seed != -1)
    return morv_urng_seed(urng, static_cast<unsigned long>(urng->last_seed));
  return missing("reset");
}

int morv_urng_nextsub(MORV_URNG *urng) {
  urng = or_default(urng);
  if (urng->nextsub == nullptr) return missing("next substream");
  urng->nextsub(urng->state);
  return MORV_OK;
}

int morv_urng_resetsub(MORV_URNG *urng) {
  urng = or_default(urng);
  if (urng->resetsub == nullptr) return missing("reset substream");
  urng->resetsub(urng->state);
  return MORV_OK;
}

} // extern "C"
