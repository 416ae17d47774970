// One run of the function parser on an arbitrary text, checking what must
// hold for every input. Shared by the fuzz target and the unit test that
// replays the kept inputs.
#ifndef MORVEL_FUZZ_FPARSE_FUZZ_ONE_H
#define MORVEL_FUZZ_FPARSE_FUZZ_ONE_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "parser/fparse_int.h"

namespace fparse_fuzz {

inline bool same_bits(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

inline std::string text_of(const fparse_node *tree, int spaces) {
  char *text = _morv_fparse_to_string(tree, "x", "f", spaces);
  std::string s = text ? text : "";
  free(text);
  return s;
}

// The text written from a tree must parse again, and from then on stay the
// same; returns a failure or null.
inline const char *check_written(const fparse_node *tree) {
  for (int spaces = 0; spaces <= 1; ++spaces) {
    const std::string text = text_of(tree, spaces);
    if (text.empty()) return "no text for a tree";
    fparse_node *again = _morv_fparse_to_tree(text.c_str());
    if (again == nullptr) return "written text does not parse";
    const std::string text2 = text_of(again, spaces);
    _morv_fparse_free(again);
    fparse_node *third = _morv_fparse_to_tree(text2.c_str());
    if (third == nullptr) return "text written twice does not parse";
    const bool same = text_of(third, spaces) == text2;
    _morv_fparse_free(third);
    if (!same) return "written text changes when read and written again";
  }
  return nullptr;
}

// Returns null when every check holds, else what failed.
inline const char *run_one(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  fparse_node *tree = _morv_fparse_to_tree(text.c_str());
  if (tree == nullptr) return nullptr;
  const double points[] = {-1.5, 0.0, 0.5, 2.0};
  const char *failure = check_written(tree);
  fparse_node *copy = _morv_fparse_clone(tree);
  for (double x : points)
    if (!failure && !same_bits(_morv_fparse_eval(tree, x), _morv_fparse_eval(copy, x)))
      failure = "copy evaluates differently";
  _morv_fparse_free(copy);
  fparse_node *d = failure ? nullptr : _morv_fparse_derivative(tree);
  if (d != nullptr) {
    for (double x : points)
      (void)_morv_fparse_eval(d, x);
    failure = check_written(d);
    _morv_fparse_free(d);
  }
  _morv_fparse_free(tree);
  return failure;
}

} // namespace fparse_fuzz

#endif
