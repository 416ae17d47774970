// Evaluation of a function tree at a point.
#include <limits>

#include "parser/fparse_int.h"

extern "C" {

double _morv_fparse_eval(const fparse_node *root, double x) {
  if (root == nullptr) return std::numeric_limits<double>::infinity();
  switch (root->kind) {
  case SYM_NUMBER:
  case SYM_SYSCONST: return root->value;
  case SYM_VARIABLE: return x;
  default: break;
  }
  const double l = root->left ? _morv_fparse_eval(root->left, x) : 0.0;
  const double r = root->right ? _morv_fparse_eval(root->right, x) : 0.0;
  // the arithmetic operators directly, everything else through the table
  switch (root->index) {
  case S_PLUS: return l + r;
  case S_MINUS: return l - r;
  case S_MUL: return l * r;
  case S_DIV: return l / r;
  case S_POW: return r == 2.0 ? l * l : fparse_symbols[S_POW].eval(l, r); // square: exact
  default: return fparse_symbols[root->index].eval(l, r);
  }
}

} // extern "C"
