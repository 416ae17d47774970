// Debugging calls: debugging output is not built into the library.
#include "utils/utils_int.h"

extern "C" {

unsigned _morv_default_debugflags = 1u;

int morv_set_default_debug(unsigned debug) {
  _morv_default_debugflags = debug;
  return MORV_OK;
}

int morv_set_debug(MORV_PAR *, unsigned) {
  _morv_warning("DEBUG", MORV_ERR_NOT_COMPILED, "debugging not enabled");
  return MORV_ERR_NOT_COMPILED;
}

int morv_chg_debug(MORV_GEN *, unsigned) {
  _morv_warning("DEBUG", MORV_ERR_NOT_COMPILED, "debugging not enabled");
  return MORV_ERR_NOT_COMPILED;
}

} // extern "C"
