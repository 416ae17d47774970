// The log stream of the default error handler.
#include "utils/utils_int.h"

extern "C" {

static FILE *log_stream = nullptr;

FILE *morv_set_stream(FILE *new_stream) {
  if (new_stream == nullptr) {
    _morv_error("MORVEL", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  FILE *previous = log_stream;
  log_stream = new_stream;
  return previous;
}

FILE *morv_get_stream(void) {
  if (log_stream == nullptr) log_stream = stderr;
  return log_stream;
}

} // extern "C"
