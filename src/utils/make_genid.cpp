// Generator identifiers such as "TDR.001".
#include <cstring>

#include "utils/utils_int.h"

extern "C" {

static int genid_counter = 0;

char *_morv_write_genid(char *buf, const char *gentype) {
  // the name, a dot and the counter as three digits: written by hand, since
  // formatted output would cost more than the rest of a small set-up
  char *p = buf;
  while (*gentype)
    *p++ = *gentype++;
  genid_counter = genid_counter == 999 ? 0 : genid_counter + 1;
  const int c = genid_counter;
  p[0] = '.';
  p[1] = static_cast<char>('0' + c / 100);
  p[2] = static_cast<char>('0' + c / 10 % 10);
  p[3] = static_cast<char>('0' + c % 10);
  p[4] = '\0';
  return buf;
}

char *_morv_make_genid(const char *gentype) {
  return _morv_write_genid(static_cast<char *>(_morv_alloc(strlen(gentype) + 6)), gentype);
}

} // extern "C"
