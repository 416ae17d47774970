// Helpers shared by the tests of the function parser.
#ifndef MORVEL_TESTS_PARSER_SUPPORT_H
#define MORVEL_TESTS_PARSER_SUPPORT_H

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "parser/fparse_int.h"

namespace fptest {

struct TreeDeleter {
  void operator()(fparse_node *n) const { _morv_fparse_free(n); }
};
using Tree = std::unique_ptr<fparse_node, TreeDeleter>;

inline Tree parse(const std::string &text) { return Tree(_morv_fparse_to_tree(text.c_str())); }

// text of a tree with variable "x"; "<null>" when there is none
inline std::string str(const fparse_node *n, int spaces = 1) {
  char *s = _morv_fparse_to_string(n, "x", "f", spaces);
  if (s == nullptr) return "<null>";
  std::string out(s);
  free(s);
  return out;
}

// same value: both NaN, equal infinities, or relatively close
inline bool close(double a, double b, double rel) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  if (std::isinf(a) || std::isinf(b)) return a == b;
  return std::fabs(a - b) <= rel * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

} // namespace fptest

#endif
