// Symbolic derivative of function trees. Every new node goes through the
// node-creation routine and so through its simplification rules.
#include <algorithm>

#include "parser/fparse_int.h"

namespace {

// Largest sum of the subtree sizes of a tree that is differentiated. The rules
// copy the operands of every node, so the derivative grows with this sum; the
// bound keeps its memory small. (A tree of depth d has a sum of at least
// d^2 / 2, so it also bounds the recursion.)
constexpr long kMaxWork = 500000;

fparse_node *num(double v) {
  return _morv_fstr_create_node(S_UCONST, nullptr, v, nullptr, nullptr);
}
fparse_node *op(int symbol, fparse_node *l, fparse_node *r) {
  return _morv_fstr_create_node(symbol, fparse_symbols[symbol].name, 0.0, l, r);
}
fparse_node *fn(int symbol, fparse_node *arg) { return op(symbol, nullptr, arg); }
fparse_node *cp(const fparse_node *n) { return _morv_fparse_clone(n); }

int sym(const char *name) { return _morv_fstr_find_symbol(name, S_ANS, S_END); }

fparse_node *d(const fparse_node *n, int *error) {
  if (n == nullptr) return nullptr;
  return fparse_symbols[n->index].deriv(n, error);
}

bool is_const(const fparse_node *n) {
  return n != nullptr && (n->kind == SYM_NUMBER || n->kind == SYM_SYSCONST);
}

// sum over all nodes of the size of their subtree; stops counting past limit
long work(const fparse_node *n, long *size, long limit) {
  if (n == nullptr) {
    *size = 0;
    return 0;
  }
  long sl = 0, sr = 0;
  long w = work(n->left, &sl, limit);
  if (w <= limit) w += work(n->right, &sr, limit);
  *size = 1 + sl + sr;
  return w + *size;
}

int depth(const fparse_node *n) {
  if (n == nullptr) return 0;
  return 1 + std::max(depth(n->left), depth(n->right));
}

fparse_node *too_large() {
  _morv_error(FPARSE_ID, MORV_ERR_FSTR_DERIV, "function too large for symbolic derivative");
  return nullptr;
}

fparse_node *fail(const fparse_node *n, int *error) {
  morv_textbuf *buf = _morv_textbuf_new();
  _morv_textbuf_append(buf, "cannot derivate subtree at '%s'", n->name);
  _morv_error(FPARSE_ID, MORV_ERR_FSTR_DERIV, buf->text);
  _morv_textbuf_free(buf);
  *error = 1;
  return nullptr;
}

// Derivative of the argument of a function node; null after a failure.
fparse_node *d_arg(const fparse_node *n, int *error) {
  if (n->right == nullptr) return fail(n, error);
  return d(n->right, error);
}

// Derivatives of both operands (for binary operators that need both).
bool d_both(const fparse_node *n, int *error, fparse_node **du, fparse_node **dv) {
  *du = *dv = nullptr;
  if (n->left == nullptr || n->right == nullptr) {
    fail(n, error);
    return false;
  }
  *du = d(n->left, error);
  if (*error) return false;
  *dv = d(n->right, error);
  if (!*error) return true;
  _morv_fparse_free(*du);
  *du = nullptr;
  return false;
}

} // namespace

extern "C" {

fparse_node *_morv_fstr_d_error(const fparse_node *node, int *error) { return fail(node, error); }

fparse_node *_morv_fstr_d_const(const fparse_node *, int *) { return num(0.0); }

fparse_node *_morv_fstr_d_var(const fparse_node *, int *) { return num(1.0); }

// (u + v)' = u' + v',  (u - v)' = u' - v'
fparse_node *_morv_fstr_d_add(const fparse_node *node, int *error) {
  fparse_node *du = d(node->left, error);
  if (*error) return nullptr;
  fparse_node *dv = d(node->right, error);
  if (*error) {
    _morv_fparse_free(du);
    return nullptr;
  }
  return op(node->index, du, dv);
}

// (u v)' = u' v + u v'
fparse_node *_morv_fstr_d_mul(const fparse_node *node, int *error) {
  fparse_node *du, *dv;
  if (!d_both(node, error, &du, &dv)) return nullptr;
  const fparse_node *u = node->left, *v = node->right;
  return op(S_PLUS, op(S_MUL, du, cp(v)), op(S_MUL, cp(u), dv));
}

// (u / v)' = (u' v - u v') / v^2
fparse_node *_morv_fstr_d_div(const fparse_node *node, int *error) {
  fparse_node *du, *dv;
  if (!d_both(node, error, &du, &dv)) return nullptr;
  const fparse_node *u = node->left, *v = node->right;
  return op(S_DIV, op(S_MINUS, op(S_MUL, du, cp(v)), op(S_MUL, cp(u), dv)),
            op(S_POW, cp(v), num(2.0)));
}

// (u^c)' = u' c u^(c-1),  (a^v)' = v' a^v log(a); other powers have no rule
fparse_node *_morv_fstr_d_power(const fparse_node *node, int *error) {
  const fparse_node *u = node->left, *v = node->right;
  if (u == nullptr || v == nullptr) return fail(node, error);
  if (is_const(v)) {
    fparse_node *du = d(u, error);
    if (*error) return nullptr;
    return op(S_MUL, du, op(S_MUL, cp(v), op(S_POW, cp(u), num(v->value - 1.0))));
  }
  if (is_const(u)) {
    fparse_node *dv = d(v, error);
    if (*error) return nullptr;
    return op(S_MUL, dv, op(S_MUL, op(S_POW, cp(u), cp(v)), fn(sym("log"), cp(u))));
  }
  return fail(node, error);
}

// exp(v)' = exp(v) v'
fparse_node *_morv_fstr_d_exp(const fparse_node *node, int *error) {
  fparse_node *dv = d_arg(node, error);
  if (*error) return nullptr;
  return op(S_MUL, fn(node->index, cp(node->right)), dv);
}

// log(v)' = v' / v
fparse_node *_morv_fstr_d_log(const fparse_node *node, int *error) {
  fparse_node *dv = d_arg(node, error);
  if (*error) return nullptr;
  return op(S_DIV, dv, cp(node->right));
}

// sin(v)' = v' cos(v); the product is made without the symbol's text, so only
// the second set of simplification rules applies to it
fparse_node *_morv_fstr_d_sin(const fparse_node *node, int *error) {
  fparse_node *dv = d_arg(node, error);
  if (*error) return nullptr;
  return _morv_fstr_create_node(S_MUL, nullptr, 0.0, dv, fn(sym("cos"), cp(node->right)));
}

// cos(v)' = (0 - v') sin(v)
fparse_node *_morv_fstr_d_cos(const fparse_node *node, int *error) {
  fparse_node *dv = d_arg(node, error);
  if (*error) return nullptr;
  return op(S_MUL, op(S_MINUS, num(0.0), dv), fn(sym("sin"), cp(node->right)));
}

// tan(v)' = v' sec(v)^2
fparse_node *_morv_fstr_d_tan(const fparse_node *node, int *error) {
  fparse_node *dv = d_arg(node, error);
  if (*error) return nullptr;
  return op(S_MUL, dv, op(S_POW, fn(sym("sec"), cp(node->right)), num(2.0)));
}

// sec(v)' = v' sec(v) tan(v)
fparse_node *_morv_fstr_d_sec(const fparse_node *node, int *error) {
  fparse_node *dv = d_arg(node, error);
  if (*error) return nullptr;
  return op(S_MUL, dv,
            op(S_MUL, fn(node->index, cp(node->right)), fn(sym("tan"), cp(node->right))));
}

// sqrt(v)' = v' / (sqrt(v) 2)
fparse_node *_morv_fstr_d_sqrt(const fparse_node *node, int *error) {
  fparse_node *dv = d_arg(node, error);
  if (*error) return nullptr;
  return op(S_DIV, dv, op(S_MUL, fn(node->index, cp(node->right)), num(2.0)));
}

// abs(v)' = v' sgn(v)
fparse_node *_morv_fstr_d_abs(const fparse_node *node, int *error) {
  fparse_node *dv = d_arg(node, error);
  if (*error) return nullptr;
  return op(S_MUL, dv, fn(sym("sgn"), cp(node->right)));
}

fparse_node *_morv_fparse_derivative(const fparse_node *root) {
  if (root == nullptr) {
    _morv_error(FPARSE_ID, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  long size = 0;
  if (work(root, &size, kMaxWork) > kMaxWork) return too_large();
  int error = 0;
  fparse_node *result = d(root, &error);
  if (error) {
    _morv_errno = MORV_ERR_FSTR_DERIV;
    _morv_fparse_free(result);
    return nullptr;
  }
  // no tree may be deeper than the parser reads back
  if (depth(result) > FPARSE_MAX_DEPTH) {
    _morv_fparse_free(result);
    return too_large();
  }
  return result;
}

} // extern "C"
