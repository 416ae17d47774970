// libFuzzer target: the public calls on arbitrary bytes (a density given as
// text to TDR with fuzzed domain, mode, center, points and settings; a
// log-density given as text to ARS with fuzzed domain, points and settings; fuzzed
// probability vectors to DGT and DAU; draws, clone, reinitialisation,
// truncation, information text). See api_fuzz_one.h.
#include <cstdio>
#include <cstdlib>

#include "api_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (const char *failure = api_fuzz::run_one(data, size)) {
    fprintf(stderr, "api_fuzz: %s\n", failure);
    abort();
  }
  return 0;
}
