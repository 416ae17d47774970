// Generator identifiers such as "TDR.001".
#include <cstring>

#include "utils/utils_int.h"

extern "C" {

// the counter of identifiers, as its three decimal digits
static char genid_digits[3] = {'0', '0', '0'};

char *_morv_write_genid(char *buf, const char *gentype) {
  // the name, a dot and the counter: written by hand, since formatted output
  // would cost more than the rest of a small set-up
  char *p = buf;
  while (*gentype)
    *p++ = *gentype++;
  // the counter goes round from 999 to 000
  for (int d = 2; d >= 0 && ++genid_digits[d] > '9'; --d)
    genid_digits[d] = '0';
  p[0] = '.';
  p[1] = genid_digits[0];
  p[2] = genid_digits[1];
  p[3] = genid_digits[2];
  p[4] = '\0';
  return buf;
}

char *_morv_make_genid(const char *gentype) {
  return _morv_write_genid(static_cast<char *>(_morv_alloc(strlen(gentype) + 6)), gentype);
}

} // extern "C"
