// The main and the auxiliary default uniform generators, created on first use.
#include <cstdlib>

#include "urng/urng_int.h"

extern "C" {

static MORV_URNG *urng_default = nullptr;
static MORV_URNG *urng_aux_default = nullptr;

MORV_URNG *morv_get_default_urng(void) {
  if (urng_default == nullptr) {
    urng_default = morv_urng_rngstream_new("URNG_main");
    if (urng_default == nullptr) {
      _morv_error("URNG", MORV_ERR_NULL_POINTER, "Cannot set default URNG. EXIT !!!");
      exit(EXIT_FAILURE);
    }
  }
  return urng_default;
}

MORV_URNG *morv_set_default_urng(MORV_URNG *urng_new) {
  MORV_URNG *previous = urng_default;
  if (urng_new == nullptr) {
    _morv_error("URNG", MORV_ERR_NULL_POINTER, "");
    return urng_default;
  }
  urng_default = urng_new;
  return previous;
}

MORV_URNG *morv_get_default_urng_aux(void) {
  if (urng_aux_default == nullptr) {
    urng_aux_default = morv_urng_rngstream_new("URNG_aux");
    if (urng_aux_default == nullptr) {
      _morv_error("URNG", MORV_ERR_NULL_POINTER, "Cannot set default auxilliary URNG. EXIT !!!");
      exit(EXIT_FAILURE);
    }
  }
  return urng_aux_default;
}

MORV_URNG *morv_set_default_urng_aux(MORV_URNG *urng_new) {
  MORV_URNG *previous = urng_aux_default;
  if (urng_new == nullptr) {
    _morv_error("URNG", MORV_ERR_NULL_POINTER, "");
    return urng_aux_default;
  }
  urng_aux_default = urng_new;
  return previous;
}

} // extern "C"
