// A stream of the stream generator as a uniform generator object. The object
// owns the stream: freeing the object deletes it.
#include "uniform/rngstream_int.h"
#include "urng/urng_int.h"

namespace {
// Lets a stream serve as a uniform generator object. The stream pointer is kept as the object's
// untyped state, and each callback casts it back before passing the call on. Both named
// constructors end in the pointer variant, which installs the callbacks.
RngStream stream(void *state) { return static_cast<RngStream>(state); }
void reset_stream(void *state) { RngStream_ResetStartStream(stream(state)); }
void next_substream(void *state) { RngStream_ResetNextSubstream(stream(state)); }
void reset_substream(void *state) { RngStream_ResetStartSubstream(stream(state)); }
void set_anti(void *state, int anti) { RngStream_SetAntithetic(stream(state), anti); }
void seed_stream(void *state, unsigned long seed) {
  unsigned long s[6];
  morv_rngstream_expand_seed(seed, s);
  RngStream_SetSeed(stream(state), s); // always valid
}
// RngStream_DeleteStream takes the address of a handle, so it gets a local copy; whatever it
// writes there does not reach the object's state field.
void delete_stream(void *state) {
  RngStream g = stream(state);
  RngStream_DeleteStream(&g);
}
} // namespace

extern "C" {

MORV_URNG *morv_urng_rngstreamptr_new(RngStream rngstream) {
  // This test also catches a null result from the stream constructors that the two functions below
  // pass straight in.
  if (rngstream == nullptr) {
    _morv_error("URNG", MORV_ERR_NULL_POINTER, "Cannot create RNGSTREAM object");
    return nullptr;
  }
  MORV_URNG *urng = morv_urng_new(_morv_rngstream_sample, rngstream);
  morv_urng_set_reset(urng, reset_stream);
  morv_urng_set_nextsub(urng, next_substream);
  morv_urng_set_resetsub(urng, reset_substream);
  morv_urng_set_anti(urng, set_anti);
  morv_urng_set_delete(urng, delete_stream);
  return urng;
}

MORV_URNG *morv_urng_rngstream_new(const char *urngstr) {
  return morv_urng_rngstreamptr_new(RngStream_CreateStream(urngstr));
}

MORV_URNG *morv_urng_rngstream_seed_new(const char *name, uint64_t seed) {
  MORV_URNG *urng = morv_urng_rngstreamptr_new(morv_rngstream_new_seeded(name, seed));
  // Only this constructor installs a seed routine here.
  morv_urng_set_seed(urng, seed_stream);
  return urng;
}

} // extern "C"
