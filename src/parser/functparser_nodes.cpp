// Creation of tree nodes with simplification (constant folding, identities
// with 0 and 1, rewriting of unary minus), and the numbers of the trees.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "parser/fparse_int.h"

namespace {

bool is_const(const fparse_node *n) {
  return n != nullptr && (n->kind == SYM_NUMBER || n->kind == SYM_SYSCONST);
}
bool is_const_value(const fparse_node *n, double v) { return is_const(n) && n->value == v; }
bool is_leaf(const fparse_node *n) { return n->left == nullptr && n->right == nullptr; }

// a "-" node whose left operand is the number 0
bool is_unary_minus(const fparse_node *n) {
  return n != nullptr && n->index == S_MINUS && n->left != nullptr && n->left->kind == SYM_NUMBER &&
         n->left->value == 0.0;
}

void set_symbol(fparse_node *n, int symbol) {
  n->index = symbol;
  n->name = fparse_symbols[symbol].name;
  n->kind = fparse_symbols[symbol].kind;
}

// turns a node into the number v; its operands are freed
void make_number(fparse_node *n, double v) {
  _morv_fparse_free(n->left);
  _morv_fparse_free(n->right);
  n->left = n->right = nullptr;
  set_symbol(n, S_UCONST);
  n->value = v;
}

double folded(int symbol, const fparse_node *l, const fparse_node *r) {
  return fparse_symbols[symbol].eval(l ? l->value : 0.0, r->value);
}

bool foldable(int symbol, const fparse_node *l, const fparse_node *r) {
  return (l == nullptr || is_const(l)) && is_const(r) && symbol != S_COMMA;
}

// Value of a number token (digits, an optional fraction and an optional
// exponent). Independent of the caller's locale; a value beyond the range of
// double becomes infinity or 0 as its decimal exponent says.
double read_number(const char *text) {
  double v = 0.0;
  const char *end = text + strlen(text);
  const auto res = std::from_chars(text, end, v, std::chars_format::general);
  if (res.ec != std::errc::result_out_of_range) return v;
  // decimal exponent of the leading significant digit
  long e10 = 0;
  bool seen_point = false, seen_digit = false;
  const char *p = text;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p == '.') {
      seen_point = true;
    } else if (!seen_digit && *p == '0') {
      if (seen_point) --e10;
    } else {
      if (!seen_digit && seen_point) --e10;
      if (!seen_point && seen_digit) ++e10;
      seen_digit = true;
    }
  }
  if (*p == 'e') {
    ++p;
    const bool neg = (*p == '-');
    if (*p == '-' || *p == '+') ++p;
    long ex = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
      if (ex < 100000000L) ex = 10 * ex + (*p - '0');
    e10 += neg ? -ex : ex;
  }
  return e10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// First set of rules: tried in order when the symbol's text is given.
fparse_node *simplify_first(int symbol, fparse_node *l, fparse_node *r, bool *done) {
  *done = true;
  if (l == nullptr && r != nullptr && r->index == S_COMMA) {
    set_symbol(r, symbol); // a function of two arguments
    return r;
  }
  if (r != nullptr && foldable(symbol, l, r)) {
    const double v = folded(symbol, l, r);
    _morv_fparse_free(l);
    make_number(r, v);
    return r;
  }
  if ((is_const_value(l, 0.0) && symbol == S_PLUS) || (is_const_value(l, 1.0) && symbol == S_MUL)) {
    _morv_fparse_free(l);
    return r;
  }
  if (l != nullptr &&
      ((is_const_value(r, 0.0) && (symbol == S_PLUS || symbol == S_MINUS)) ||
       (is_const_value(r, 1.0) && (symbol == S_MUL || symbol == S_DIV || symbol == S_POW)))) {
    _morv_fparse_free(r);
    return l;
  }
  if (is_const_value(l, 0.0) && (symbol == S_MUL || symbol == S_DIV || symbol == S_POW)) {
    _morv_fparse_free(r);
    return l;
  }
  if (is_const_value(r, 0.0) && (symbol == S_MUL || symbol == S_POW)) {
    _morv_fparse_free(l);
    if (symbol == S_POW) make_number(r, 1.0);
    return r;
  }
  if (is_const_value(l, 1.0) && symbol == S_POW) {
    _morv_fparse_free(r);
    return l;
  }
  if (symbol == S_DIV && l != nullptr && r != nullptr && is_leaf(l) && is_leaf(r) &&
      strcmp(l->name, r->name) == 0) {
    _morv_fparse_free(r);
    make_number(l, 1.0);
    return l;
  }
  *done = false;
  return nullptr;
}

// Second set of rules, applied to every new or simplified node.
void simplify_second(fparse_node *n) {
  if (n->right != nullptr && foldable(n->index, n->left, n->right)) {
    make_number(n, folded(n->index, n->left, n->right));
    return;
  }
  if (is_unary_minus(n->right) && (n->index == S_PLUS || n->index == S_MINUS)) {
    // a + (-b) -> a - b,  a - (-b) -> a + b
    fparse_node *u = n->right;
    n->right = u->right;
    u->right = nullptr;
    _morv_fparse_free(u);
    set_symbol(n, n->index == S_PLUS ? S_MINUS : S_PLUS);
  }
  if (is_unary_minus(n->left) && n->index == S_PLUS) {
    // (-a) + b -> b - a
    fparse_node *u = n->left;
    fparse_node *a = u->right;
    u->right = nullptr;
    _morv_fparse_free(u);
    n->left = n->right;
    n->right = a;
    set_symbol(n, S_MINUS);
  }
  if (is_unary_minus(n->right) && n->index == S_MUL) {
    // a * (-b) -> -(a * b), reusing the unary node as the product
    fparse_node *u = n->right;
    fparse_node *zero = u->left;
    u->left = n->left;
    set_symbol(u, S_MUL);
    n->left = zero;
    set_symbol(n, S_MINUS);
  }
}

} // namespace

extern "C" {

fparse_node *_morv_fstr_create_node(int symbol, const char *text, double number, fparse_node *left,
                                    fparse_node *right) {
  fparse_node *n = nullptr;
  bool done = false;
  if (text != nullptr) n = simplify_first(symbol, left, right, &done);
  if (!done) {
    n = static_cast<fparse_node *>(_morv_alloc(sizeof(fparse_node)));
    set_symbol(n, symbol);
    switch (n->kind) {
    case SYM_SYSCONST: n->value = fparse_symbols[symbol].value; break;
    case SYM_NUMBER: n->value = text ? read_number(text) : number; break;
    default: n->value = 0.0;
    }
    n->left = left;
    n->right = right;
  }
  simplify_second(n);
  return n;
}

fparse_node *_morv_fparse_clone(const fparse_node *root) {
  if (root == nullptr) return nullptr;
  auto *n = static_cast<fparse_node *>(_morv_alloc(sizeof(fparse_node)));
  *n = *root;
  n->left = _morv_fparse_clone(root->left);
  n->right = _morv_fparse_clone(root->right);
  return n;
}

void _morv_fparse_free(fparse_node *root) {
  if (root == nullptr) return;
  _morv_fparse_free(root->left);
  _morv_fparse_free(root->right);
  free(root);
}

} // extern "C"
