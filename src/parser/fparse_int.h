/* Function parser: trees of formulas given as text, their evaluation,
   symbolic derivative, text output, copy and release. */
#ifndef MORVEL_FPARSE_INT_H
#define MORVEL_FPARSE_INT_H

#include "utils/utils_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* identifier of every report of the function parser */
#define FPARSE_ID "FSTRING"

/* kinds of symbols */
enum {
  SYM_MARKER = 0,   /* empty first entry and section markers */
  SYM_SYSFUNC = 1,  /* system functions */
  SYM_SYSCONST = 2, /* system constants */
  SYM_VARIABLE = 3, /* the user's variable */
  SYM_USERFUNC = 4, /* a user function name */
  SYM_NUMBER = 5,   /* numeric constant */
  SYM_RELOP = 6,    /* relation operators */
  SYM_ADDOP = 7,    /* additive operators */
  SYM_MULOP = 8,    /* multiplicative operators */
  SYM_POWOP = 9,    /* power operator */
  SYM_OTHER = 10    /* parentheses and comma */
};

typedef struct fparse_node fparse_node;

struct fparse_node {
  const char *name; /* name of the node's symbol-table entry */
  int index;        /* symbol index */
  int kind;         /* symbol kind, copied from the table */
  double value;     /* number or constant's value, else 0 */
  fparse_node *left;
  fparse_node *right;
};

typedef double FPARSE_EVAL_FN(double l, double r);
typedef fparse_node *FPARSE_DERIV_FN(const fparse_node *node, int *error);

struct fparse_symbol {
  char name[12];
  int kind;
  int info; /* priority of an operator, or number of arguments of a function */
  double value;
  FPARSE_EVAL_FN *eval;
  FPARSE_DERIV_FN *deriv;
};

/* The symbol table; the position of an entry is its token number. */
extern const struct fparse_symbol fparse_symbols[];

/* Positions of the entries the parser refers to by name (checked against the
   table where it is defined). */
enum {
  S_UCONST = 1,
  S_UFUNCT = 2,
  S_VAR = 3,
  S_ROS = 4,
  S_NAS = 13,
  S_LPAREN = 14,
  S_RPAREN = 15,
  S_COMMA = 16,
  S_PLUS = 17,
  S_MINUS = 18,
  S_MUL = 19,
  S_DIV = 20,
  S_POW = 21,
  S_ANS = 22,
  S_END = 35
};

/* Parses a text into a new tree; null after a report. */
fparse_node *_morv_fparse_to_tree(const char *text);
/* Value of the tree with the variable set to x. */
double _morv_fparse_eval(const fparse_node *root, double x);
/* Newly allocated text of the tree (the caller frees it); null after a report. */
char *_morv_fparse_to_string(const fparse_node *root, const char *variable, const char *function,
                             int spaces);
/* Deep copy; null for null. */
fparse_node *_morv_fparse_clone(const fparse_node *root);
/* Frees a tree; null is ignored. */
void _morv_fparse_free(fparse_node *root);
/* New tree of the derivative with respect to the variable; null after a report. */
fparse_node *_morv_fparse_derivative(const fparse_node *root);

/* Node creation with simplification. With a text (the symbol as written, or
   the text of a number) both sets of rules apply; without one only the second,
   and a number takes `number` as its value. Takes ownership of both operands. */
fparse_node *_morv_fstr_create_node(int symbol, const char *text, double number, fparse_node *left,
                                    fparse_node *right);

/* Index of a symbol of the table section between two markers, -1 if none. */
int _morv_fstr_find_symbol(const char *name, int first_marker, int last_marker);

/* Derivative rules of the symbol table. */
FPARSE_DERIV_FN _morv_fstr_d_error;
FPARSE_DERIV_FN _morv_fstr_d_const;
FPARSE_DERIV_FN _morv_fstr_d_var;
FPARSE_DERIV_FN _morv_fstr_d_add;
FPARSE_DERIV_FN _morv_fstr_d_mul;
FPARSE_DERIV_FN _morv_fstr_d_div;
FPARSE_DERIV_FN _morv_fstr_d_power;
FPARSE_DERIV_FN _morv_fstr_d_exp;
FPARSE_DERIV_FN _morv_fstr_d_log;
FPARSE_DERIV_FN _morv_fstr_d_sin;
FPARSE_DERIV_FN _morv_fstr_d_cos;
FPARSE_DERIV_FN _morv_fstr_d_tan;
FPARSE_DERIV_FN _morv_fstr_d_sec;
FPARSE_DERIV_FN _morv_fstr_d_sqrt;
FPARSE_DERIV_FN _morv_fstr_d_abs;

/* Scanner state of one parse. */
struct fparse_pdata {
  char *fstr;          /* preprocessed text (owned) */
  int len_fstr;        /* its length */
  int *token;          /* symbol index of each token (owned) */
  char **tpos;         /* text of each token, inside tstr (owned) */
  char *tstr;          /* buffer of the token texts, 2 len_fstr + 1 bytes (owned) */
  int n_tokens;        /* tokens found */
  int tno;             /* the parser's current token position */
  int scanpos;         /* scan position */
  int lastpos;         /* start of the current token */
  int perrno;          /* first error code, 0 = none */
  char *variable_name; /* the user's variable (owned), null until seen */
  char *function_name; /* the user function (owned), null until seen */
  int depth;           /* current nesting of the parser */
};

/* Tokenises the preprocessed text; 0 on success, else a report was made. */
int _morv_fstr_tokenize(struct fparse_pdata *pdata);
/* Parses the token list into a tree; null after a report. */
fparse_node *_morv_fstr_parse(struct fparse_pdata *pdata);
/* Appends the text of the tree to a buffer. */
void _morv_fstr_node2string(morv_textbuf *out, const fparse_node *node, const char *variable,
                            const char *function, int spaces);

/* Deepest nesting of parentheses and function arguments the parser accepts,
   and deepest tree any routine makes: every tree routine recurses, and the text
   of a tree nests no deeper than the tree, so it always parses again. */
#define FPARSE_MAX_DEPTH 250

#ifdef __cplusplus
}
#endif

#endif
