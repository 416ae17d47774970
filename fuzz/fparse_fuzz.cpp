// libFuzzer target: scanner, parser, evaluation, text output, copy and
// derivative of the function parser on arbitrary bytes.
#include <cstdio>
#include <cstdlib>

#include "fparse_fuzz_one.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  morv_set_error_handler_off();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (const char *failure = fparse_fuzz::run_one(data, size)) {
    fprintf(stderr, "fparse_fuzz: %s\n", failure);
    abort();
  }
  return 0;
}
