// Recursive-descent parser of the function parser: builds the tree from the
// token list.
//
//   Expression       ::= SimpleExpression [ RelationOperator SimpleExpression ]
//   SimpleExpression ::= STerm { AddingOperator Term }
//   STerm            ::= [ "+" | "-" ] Term
//   Term             ::= Factor { MultiplyingOperator Factor }
//   Factor           ::= Base [ "^" Base ]
//   Base             ::= FunctionDesignator | SystemConstant | Variable | Number
//                      | "(" Expression ")"
//   FunctionDesignator ::= FunctionName "(" Expression { "," Expression } ")"
#include <algorithm>

#include "parser/fparse_int.h"

namespace {

enum ParseError {
  ERR_INCOMPLETE = 1,
  ERR_UNKNOWN = 2,
  ERR_EXPECT_EQUAL = 3,
  ERR_EXPECT_OPEN = 4,
  ERR_EXPECT_CLOSE = 5,
  ERR_N_PARAMS = 6,
  ERR_EXPECT_FUNCT = 7,
  ERR_EXPECT_VAR = 8,
  ERR_MORE_TOKENS = 9,
  ERR_TOO_DEEP = 10
};

const char *error_text(int err) {
  switch (err) {
  case ERR_INCOMPLETE: return "incomplete. not all tokens parsed";
  case ERR_UNKNOWN: return "unknown symbol in function string";
  case ERR_EXPECT_EQUAL: return "expected symbol: '='";
  case ERR_EXPECT_OPEN: return "expected symbol: '('";
  case ERR_EXPECT_CLOSE: return "expected symbol: ')'";
  case ERR_N_PARAMS: return "invalid number of parameters for function";
  case ERR_EXPECT_FUNCT: return "function (name) expected";
  case ERR_EXPECT_VAR: return "user identifier (variable name) expected";
  case ERR_MORE_TOKENS: return "more tokens expected";
  case ERR_TOO_DEEP: return "expression nested too deeply";
  default: return "unknown error";
  }
}

// A subtree together with an upper bound of its depth; a failed parse has
// no node and depth -1, an absent operand no node and depth 0.
struct Sub {
  fparse_node *node;
  int depth;
};
constexpr Sub kFailed{nullptr, -1};

class Parser {
public:
  explicit Parser(fparse_pdata *p) : p_(p) {}

  fparse_node *run() {
    Sub e = expression();
    if (e.node != nullptr && p_->tno < p_->n_tokens) fail(ERR_INCOMPLETE, p_->tno);
    if (p_->perrno != 0) {
      _morv_fparse_free(e.node);
      return nullptr;
    }
    return e.node;
  }

private:
  fparse_pdata *p_;

  int symbol() const { return p_->tno < p_->n_tokens ? p_->token[p_->tno] : -1; }
  int kind() const { return p_->tno < p_->n_tokens ? fparse_symbols[symbol()].kind : -1; }

  // Reports the first error with the token list, the failing token marked.
  Sub fail(int err, int pos) {
    if (p_->perrno != 0) return kFailed;
    p_->perrno = err;
    morv_textbuf *buf = _morv_textbuf_new();
    _morv_textbuf_append_text(buf, error_text(err));
    _morv_textbuf_append_text(buf, ": ");
    for (int i = 0; i < pos && i < p_->n_tokens; ++i) {
      _morv_textbuf_append_text(buf, p_->tpos[i]);
      _morv_textbuf_append_text(buf, " ");
    }
    _morv_textbuf_append_text(buf, " -->");
    if (pos < p_->n_tokens) _morv_textbuf_append_text(buf, p_->tpos[pos]);
    _morv_textbuf_append_text(buf, "<--  ");
    for (int i = pos + 1; i < p_->n_tokens; ++i) {
      _morv_textbuf_append_text(buf, p_->tpos[i]);
      _morv_textbuf_append_text(buf, " ");
    }
    _morv_error(FPARSE_ID, MORV_ERR_FSTR_SYNTAX, buf->text);
    _morv_textbuf_free(buf);
    return kFailed;
  }

  // Node of symbol op (written at token position pos) over the operands l
  // (may be absent) and r; frees both on failure.
  Sub node(int op, const char *optext, int pos, Sub l, Sub r) {
    if (l.depth < 0 || r.node == nullptr) {
      _morv_fparse_free(l.node);
      _morv_fparse_free(r.node);
      return kFailed;
    }
    if (1 + std::max(l.depth, r.depth) > FPARSE_MAX_DEPTH) {
      _morv_fparse_free(l.node);
      _morv_fparse_free(r.node);
      return fail(ERR_TOO_DEEP, pos);
    }
    fparse_node *n = _morv_fstr_create_node(op, optext, 0.0, l.node, r.node);
    // Simplification may have folded the node, kept one operand, or (for a
    // product with a negated factor) moved the minus one level up.
    int depth = 1 + std::max(l.depth, r.depth);
    if (n->left == nullptr && n->right == nullptr) {
      depth = 1;
    } else if (n == l.node) {
      depth = l.depth;
    } else if (n == r.node) {
      depth = r.depth;
    } else if (n->index != op) {
      depth += 1;
      if (depth > FPARSE_MAX_DEPTH) {
        _morv_fparse_free(n);
        return fail(ERR_TOO_DEEP, pos);
      }
    }
    return Sub{n, depth};
  }

  Sub expression() {
    Sub l = simple_expression();
    if (l.node == nullptr || kind() != SYM_RELOP) return l;
    const int pos = p_->tno++;
    Sub r = simple_expression();
    return node(p_->token[pos], p_->tpos[pos], pos, l, r);
  }

  // l { operator of the kind next }, grouped to the left
  Sub left_assoc(Sub l, int op_kind, Sub (Parser::*next)()) {
    while (l.node != nullptr && kind() == op_kind) {
      const int pos = p_->tno++;
      Sub r = (this->*next)();
      l = node(p_->token[pos], p_->tpos[pos], pos, l, r);
    }
    return l;
  }

  Sub simple_expression() { return left_assoc(sterm(), SYM_ADDOP, &Parser::term); }

  Sub sterm() {
    if (symbol() == S_PLUS) {
      ++p_->tno;
      return term();
    }
    if (symbol() == S_MINUS) {
      const int pos = p_->tno++;
      Sub zero{_morv_fstr_create_node(S_UCONST, nullptr, 0.0, nullptr, nullptr), 1};
      return node(S_MINUS, p_->tpos[pos], pos, zero, term());
    }
    return term();
  }

  Sub term() { return left_assoc(factor(), SYM_MULOP, &Parser::factor); }

  Sub factor() {
    Sub b = base();
    if (b.node == nullptr || symbol() != S_POW) return b;
    const int pos = p_->tno++;
    return node(S_POW, p_->tpos[pos], pos, b, base());
  }

  // Enters a parenthesis or a function's argument list at position pos.
  bool enter(int pos) {
    if (++p_->depth <= FPARSE_MAX_DEPTH) return true;
    fail(ERR_TOO_DEEP, pos);
    return false;
  }

  Sub base() {
    if (p_->tno >= p_->n_tokens) return fail(ERR_MORE_TOKENS, p_->tno);
    switch (kind()) {
    case SYM_SYSFUNC: return function_designator();
    case SYM_SYSCONST:
    case SYM_VARIABLE:
    case SYM_NUMBER: {
      const int pos = p_->tno++;
      return Sub{_morv_fstr_create_node(p_->token[pos], p_->tpos[pos], 0.0, nullptr, nullptr), 1};
    }
    default: break;
    }
    if (symbol() != S_LPAREN) return fail(ERR_UNKNOWN, p_->tno);
    if (!enter(p_->tno)) return kFailed;
    ++p_->tno;
    Sub e = expression();
    --p_->depth;
    if (e.node == nullptr) return e;
    if (symbol() != S_RPAREN) {
      _morv_fparse_free(e.node);
      return fail(ERR_EXPECT_CLOSE, p_->tno);
    }
    ++p_->tno;
    return e;
  }

  Sub function_designator() {
    const int fpos = p_->tno++;
    const int fsym = p_->token[fpos];
    const int n_args = fparse_symbols[fsym].info;
    if (symbol() != S_LPAREN) return fail(ERR_EXPECT_OPEN, p_->tno);
    if (!enter(p_->tno)) return kFailed;
    ++p_->tno;
    Sub args[2] = {kFailed, kFailed};
    int n = 0;
    bool ok = true;
    for (;;) {
      Sub e = expression();
      if (e.node == nullptr) {
        ok = false;
        break;
      }
      args[n++] = e;
      if (symbol() == S_COMMA && n < n_args && n < 2) {
        ++p_->tno;
        continue;
      }
      if (symbol() == S_COMMA || (symbol() == S_RPAREN && n < n_args)) {
        fail(ERR_N_PARAMS, p_->tno);
        ok = false;
      } else if (symbol() != S_RPAREN) {
        fail(ERR_EXPECT_CLOSE, p_->tno);
        ok = false;
      }
      break;
    }
    --p_->depth;
    if (!ok) {
      for (Sub &a : args)
        _morv_fparse_free(a.node);
      return kFailed;
    }
    ++p_->tno;
    const Sub none{nullptr, 0};
    // two arguments: the comma node becomes the function node
    const Sub arg =
        n_args == 1 ? args[0] : node(S_COMMA, fparse_symbols[S_COMMA].name, fpos, args[0], args[1]);
    return node(fsym, p_->tpos[fpos], fpos, none, arg);
  }
};

} // namespace

extern "C" {

fparse_node *_morv_fstr_parse(fparse_pdata *p) {
  p->tno = 0;
  p->depth = 0;
  p->perrno = 0;
  return Parser(p).run();
}

} // extern "C"
