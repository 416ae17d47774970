// Generator identifiers such as "TDR.001".
#include <atomic>
#include <cstring>

#include "utils/utils_int.h"

extern "C" {

// the counter of identifiers; generators may be made in several threads at once
static std::atomic<unsigned> genid_counter{0};

char *_morv_write_genid(char *buf, const char *gentype) {
  // the name, a dot and the counter: written by hand, since formatted output
  // would cost more than the rest of a small set-up
  char *p = buf;
  while (*gentype)
    *p++ = *gentype++;
  // the counter goes round from 999 to 000
  const unsigned n = (genid_counter.fetch_add(1, std::memory_order_relaxed) + 1) % 1000;
  p[0] = '.';
  p[1] = static_cast<char>('0' + n / 100);
  p[2] = static_cast<char>('0' + n / 10 % 10);
  p[3] = static_cast<char>('0' + n % 10);
  p[4] = '\0';
  return buf;
}

char *_morv_make_genid(const char *gentype) {
  return _morv_write_genid(static_cast<char *>(_morv_alloc(strlen(gentype) + 6)), gentype);
}

} // extern "C"
