// Text of a function tree, written so that it parses back to the same values.
#include <charconv>
#include <cmath>

#include "parser/fparse_int.h"

namespace {

struct Writer {
  morv_textbuf *out;
  const char *variable;
  const char *function;
  bool spaces;

  void put(const char *s) { _morv_textbuf_append_text(out, s); }

  // "%.16g" without regard to the caller's locale. Infinities and NaN have
  // no number form in the grammar; they are written as quotients that fold
  // back to them.
  void number(double v) {
    if (std::isnan(v)) return put("(0/0)");
    if (std::isinf(v)) return put(v > 0 ? "(1/0)" : "(-1/0)");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof(buf) - 1, v, std::chars_format::general, 16);
    *res.ptr = '\0';
    put(buf);
  }

  static int priority(const fparse_node *n) { return fparse_symbols[n->index].info; }

  static bool is_simple(const fparse_node *n) {
    return n->kind == SYM_SYSCONST || n->kind == SYM_NUMBER || n->kind == SYM_SYSFUNC ||
           n->kind == SYM_USERFUNC || n->kind == SYM_VARIABLE;
  }

  static bool starts_with_letter(const fparse_node *n) {
    return n->name[0] >= 'a' && n->name[0] <= 'z';
  }

  // Writes an operand of node n. at_start: the text written so far ends
  // where the grammar accepts a leading sign (start, "(", "," or a relation).
  void operand(const fparse_node *n, const fparse_node *child, bool is_left, bool at_start) {
    bool plain =
        is_simple(child) || (priority(child) > priority(n) && !starts_with_letter(n)) ||
        (is_left && priority(child) == priority(n) && (n->index == S_PLUS || n->index == S_MINUS));
    // A negative number is put in parentheses wherever the grammar would not
    // read it back as that number: after an operator (x * (-2), x^(-0.5)),
    // and before "*", "/" or "^", where the minus would apply to the whole
    // product or power ((-2) * x, (-2)^x). At the start of an expression or
    // before "+", "-" or a relation it stays as it is: -2 + x.
    if (plain && child->kind == SYM_NUMBER && std::signbit(child->value) &&
        std::isfinite(child->value) &&
        (!at_start || (is_left && (n->kind == SYM_MULOP || n->kind == SYM_POWOP))))
      plain = false;
    if (plain) return node(child, at_start);
    put("(");
    node(child, true);
    put(")");
  }

  void node(const fparse_node *n, bool at_start) {
    switch (n->kind) {
    case SYM_SYSFUNC:
    case SYM_USERFUNC:
      put(n->kind == SYM_USERFUNC ? function : n->name);
      put("(");
      if (n->left != nullptr) {
        node(n->left, true);
        put(",");
      }
      if (n->right != nullptr) node(n->right, true);
      put(")");
      return;
    case SYM_NUMBER: return number(n->value);
    case SYM_VARIABLE: return put(variable);
    default: break;
    }
    // the 0 of a unary minus is not written
    const bool unary = n->index == S_MINUS && n->left != nullptr && n->left->kind == SYM_NUMBER &&
                       n->left->value == 0.0;
    if (n->left != nullptr && !unary) operand(n, n->left, true, at_start);
    const bool blanks =
        spaces && (n->kind == SYM_RELOP || n->kind == SYM_ADDOP || n->kind == SYM_MULOP);
    if (blanks) put(" ");
    put(n->name);
    if (blanks) put(" ");
    if (n->right != nullptr) operand(n, n->right, false, n->kind == SYM_RELOP);
  }
};

} // namespace

extern "C" {

void _morv_fstr_node2string(morv_textbuf *out, const fparse_node *node, const char *variable,
                            const char *function, int spaces) {
  Writer w{out, variable, function, spaces != 0};
  w.node(node, true);
}

} // extern "C"
