// Allocation that never returns null: running out of memory ends the process.
#include <cstdlib>

#include "utils/utils_int.h"

extern "C" {

[[noreturn]] static void out_of_memory(void) {
  _morv_error(nullptr, MORV_ERR_NO_MEMORY, "");
  exit(EXIT_FAILURE);
}

void *_morv_alloc(size_t size) {
  // a request of 0 bytes still yields a unique pointer
  void *p = malloc(size ? size : 1);
  if (p == nullptr) out_of_memory();
  return p;
}

void *_morv_realloc(void *ptr, size_t size) {
  void *p = realloc(ptr, size ? size : 1);
  if (p == nullptr) out_of_memory();
  return p;
}

} // extern "C"
