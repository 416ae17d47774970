// Generator identifiers such as "TDR.001".
#include <cstdio>
#include <cstring>

#include "utils/utils_int.h"

extern "C" {

static int genid_counter = 0;

char *_morv_make_genid(const char *gentype) {
  const size_t len = strlen(gentype) + 6;
  char *genid = static_cast<char *>(_morv_alloc(len));
  genid_counter = (genid_counter + 1) % 1000;
  snprintf(genid, len, "%s.%03d", gentype, genid_counter);
  return genid;
}

} // extern "C"
