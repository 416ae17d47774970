// The main and the auxiliary default uniform generators, created on first use.
//
// Threads: the first use may come from several threads at once; a lock makes
// sure that one object is created and every thread gets it. Once created, a
// default is read without the lock.
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "urng/urng_int.h"

namespace {

std::mutex default_lock;
std::atomic<MORV_URNG *> urng_default{nullptr};
std::atomic<MORV_URNG *> urng_aux_default{nullptr};

MORV_URNG *get_default(std::atomic<MORV_URNG *> &slot, const char *name, const char *failure) {
  MORV_URNG *urng = slot.load(std::memory_order_acquire);
  if (urng != nullptr) return urng;
  {
    std::lock_guard<std::mutex> hold(default_lock);
    urng = slot.load(std::memory_order_relaxed);
    if (urng == nullptr) {
      urng = morv_urng_rngstream_new(name);
      if (urng != nullptr) slot.store(urng, std::memory_order_release);
    }
  }
  if (urng == nullptr) { // reported outside the lock: the handler may call in again
    _morv_error("URNG", MORV_ERR_NULL_POINTER, failure);
    exit(EXIT_FAILURE);
  }
  return urng;
}

MORV_URNG *set_default(std::atomic<MORV_URNG *> &slot, MORV_URNG *urng_new) {
  if (urng_new == nullptr) {
    _morv_error("URNG", MORV_ERR_NULL_POINTER, "");
    return slot.load(std::memory_order_acquire);
  }
  // under the lock, so that a default being created at this moment is not lost
  std::lock_guard<std::mutex> hold(default_lock);
  return slot.exchange(urng_new, std::memory_order_acq_rel);
}

} // namespace

extern "C" {

MORV_URNG *morv_get_default_urng(void) {
  return get_default(urng_default, "URNG_main", "Cannot set default URNG. EXIT !!!");
}

MORV_URNG *morv_set_default_urng(MORV_URNG *urng_new) {
  return set_default(urng_default, urng_new);
}

MORV_URNG *morv_get_default_urng_aux(void) {
  return get_default(urng_aux_default, "URNG_aux", "Cannot set default auxilliary URNG. EXIT !!!");
}

MORV_URNG *morv_set_default_urng_aux(MORV_URNG *urng_new) {
  return set_default(urng_aux_default, urng_new);
}

} // extern "C"
