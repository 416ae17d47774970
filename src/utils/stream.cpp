// The log stream of the default error handler: one for the process, read and
// replaced atomically.
#include <atomic>

#include "utils/utils_int.h"

extern "C" {

static std::atomic<FILE *> log_stream{nullptr};

FILE *morv_set_stream(FILE *new_stream) {
  if (new_stream == nullptr) {
    _morv_error("MORVEL", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  return log_stream.exchange(new_stream, std::memory_order_acq_rel);
}

FILE *morv_get_stream(void) {
  FILE *stream = log_stream.load(std::memory_order_acquire);
  if (stream != nullptr) return stream;
  // first use: the standard error stream, unless another thread set one
  FILE *expected = nullptr;
  if (log_stream.compare_exchange_strong(expected, stderr, std::memory_order_acq_rel))
    return stderr;
  return expected;
}

} // extern "C"
