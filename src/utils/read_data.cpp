// The reader of data files of samples.
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "utils/read_data_int.h"

namespace {
constexpr const char *kId = "read_data";
constexpr size_t kLineRoom = 1024;    // first size of the line buffer
constexpr size_t kInitialRoom = 1000; // values

bool is_data_line(char first) {
  return std::isdigit(static_cast<unsigned char>(first)) || first == '.' || first == '+' ||
         first == '-';
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One number as the standard conversion reads it (leading white space, an
// optional sign, decimal, hexadecimal, infinity or NaN), independent of the
// caller's locale. Returns the position after it, or null when there is none
// or it lies beyond the range of a double (where the standard conversion
// would silently give an infinity or zero).
const char *read_number(const char *p, const char *end, double *value) {
  while (p < end && is_blank(*p))
    ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end || *p == '+' || *p == '-') return nullptr;
  double v = 0.0;
  std::from_chars_result res;
  const bool hex = end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                   (std::isxdigit(static_cast<unsigned char>(p[2])) || p[2] == '.');
  if (hex)
    res = std::from_chars(p + 2, end, v, std::chars_format::hex);
  else
    res = std::from_chars(p, end, v, std::chars_format::general);
  if (res.ec != std::errc()) return nullptr;
  *value = negative ? -v : v;
  return res.ptr;
}

// Reads the next line of any length into buf (without a guarantee of a final
// line break). False at the end of the file.
bool next_line(FILE *f, std::vector<char> &buf, size_t &len) {
  len = 0;
  for (;;) {
    if (fgets(buf.data() + len, static_cast<int>(buf.size() - len), f) == nullptr) return len > 0;
    len += strlen(buf.data() + len);
    if (len > 0 && buf[len - 1] == '\n') return true;
    // a line longer than the buffer has filled it: make room and read on;
    // otherwise the line ended without a line break (or at a NUL)
    if (len + 1 < buf.size()) return true;
    buf.resize(2 * buf.size());
  }
}

int fail(FILE *f, double *data, int code, const char *reason) {
  _morv_error(kId, code, reason);
  if (f) fclose(f);
  free(data);
  return 0;
}
} // namespace

extern "C" int _morv_read_data(const char *filename, int no_of_entries, double **array) {
  *array = nullptr;
  if (no_of_entries > MORV_READ_DATA_MAX_ENTRIES) {
    _morv_error(kId, MORV_ERR_GEN_DATA, "No of entries > max datasize");
    return 0;
  }
  const size_t k = no_of_entries > 0 ? static_cast<size_t>(no_of_entries) : 0;
  FILE *f = filename ? fopen(filename, "r") : nullptr;
  if (f == nullptr) return fail(nullptr, nullptr, MORV_ERR_GENERIC, "cannot open file");

  size_t room = kInitialRoom, n_values = 0;
  auto *data = static_cast<double *>(_morv_alloc(room * sizeof(double)));
  std::vector<char> buf(kLineRoom);
  size_t len;
  int n_lines = 0;
  while (next_line(f, buf, len)) {
    if (!is_data_line(buf[0])) continue;
    if (n_lines == INT_MAX) return fail(f, data, MORV_ERR_GEN_DATA, "data file too large");
    if (n_values + k > room) {
      room = 2 * room + k; // geometric growth keeps long files linear
      data = static_cast<double *>(_morv_realloc(data, room * sizeof(double)));
    }
    const char *p = buf.data(), *end = buf.data() + len;
    for (size_t j = 0; j < k; ++j) {
      p = read_number(p, end, data + n_values + j);
      if (p == nullptr) return fail(f, data, MORV_ERR_GEN_DATA, "data file not valid");
    }
    n_values += k;
    ++n_lines;
  }
  fclose(f);
  if (n_lines == 0) return fail(nullptr, data, MORV_ERR_GEN_DATA, "no data in file");
  *array = static_cast<double *>(_morv_realloc(data, (n_values + 1) * sizeof(double)));
  return n_lines;
}
