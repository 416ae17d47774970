// Printing of the diagnostic tools to the caller's stream.
#include <cstdarg>

#include "tests/tests_int.h"

extern "C" void _morv_test_print(FILE *out, const char *format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(out ? out : stdout, format, args);
  va_end(args);
}
