// Generator identifiers such as "TDR.001".
#include <cstring>

#include "utils/utils_int.h"

extern "C" {

static int genid_counter = 0;

char *_morv_write_genid(char *buf, const char *gentype) {
  // the name, a dot and the counter as three digits: written by hand, since
  // formatted output would cost more than the rest of a small set-up
  const size_t name_len = strlen(gentype);
  genid_counter = (genid_counter + 1) % 1000;
  memcpy(buf, gentype, name_len);
  char *p = buf + name_len;
  p[0] = '.';
  p[1] = static_cast<char>('0' + genid_counter / 100);
  p[2] = static_cast<char>('0' + genid_counter / 10 % 10);
  p[3] = static_cast<char>('0' + genid_counter % 10);
  p[4] = '\0';
  return buf;
}

char *_morv_make_genid(const char *gentype) {
  return _morv_write_genid(static_cast<char *>(_morv_alloc(strlen(gentype) + 6)), gentype);
}

} // extern "C"
