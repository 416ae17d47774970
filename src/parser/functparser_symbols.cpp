// Symbol table of the function parser: operators, functions and constants
// with their evaluation and derivative rules.
#include <cmath>
#include <cstring>
#include <limits>

#include "parser/fparse_int.h"
#include "utils/numerics_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Stands in for rows that compute nothing from operands: markers, punctuation, names, numbers and
// constants. Calling it for "pi" gives 0; the constant itself is in the row's fourth column.
double ev_zero(double, double) { return 0.0; }
// Relations yield 1.0 or 0.0, so a parenthesised one can act as a factor: (x<2)*x is x below 2 and
// 0 from there on. A NaN operand gives 0.
double ev_less(double l, double r) { return l < r ? 1.0 : 0.0; }
// equality relative to the smaller magnitude, so a comparison with 0 is exact
double ev_equal(double l, double r) { return _morv_FP_same(l, r) ? 1.0 : 0.0; }
double ev_greater(double l, double r) { return l > r ? 1.0 : 0.0; }
double ev_less_eq(double l, double r) { return l <= r ? 1.0 : 0.0; }
// Uses the same test as ev_equal, so exactly one of "=" and "<>" yields 1 for a given pair.
double ev_unequal(double l, double r) { return _morv_FP_same(l, r) ? 0.0 : 1.0; }
double ev_greater_eq(double l, double r) { return l >= r ? 1.0 : 0.0; }
double ev_plus(double l, double r) { return l + r; }
double ev_minus(double l, double r) { return l - r; }
double ev_mul(double l, double r) { return l * r; }
// A zero divisor is left to IEEE arithmetic: 1/0 is infinity and 0/0 is NaN. The string writer
// relies on this when it writes those values as "(1/0)" and "(0/0)".
double ev_div(double l, double r) { return l / r; }
double ev_power(double l, double r) { return std::pow(l, r); }
// Remainder of the operands truncated toward zero. Computed in floating point
// so that operands beyond the int range and a zero divisor (NaN) are safe.
double ev_mod(double l, double r) { return std::fmod(std::trunc(l), std::trunc(r)) + 0.0; }
// One-argument functions read r, because the parser hangs a single argument on the right and
// leaves the left operand absent.
double ev_exp(double, double r) { return std::exp(r); }
// Zero and negative arguments give +infinity, also at 0, where std::log would return -infinity.
// NaN fails the comparison and passes through.
double ev_log(double, double r) { return r <= 0.0 ? kInf : std::log(r); }
// +infinity is passed on instead of becoming the NaN of std::sin; ev_cos, ev_tan and ev_sec do the
// same.
double ev_sin(double, double r) { return r == kInf ? kInf : std::sin(r); }
double ev_cos(double, double r) { return r == kInf ? kInf : std::cos(r); }
double ev_tan(double, double r) { return r == kInf ? kInf : std::tan(r); }
double ev_sec(double, double r) {
  if (r == kInf) return kInf;
  const double c = std::cos(r);
  return c == 0.0 ? kInf : 1.0 / c;
}
double ev_sqrt(double, double r) { return r < 0.0 ? kInf : std::sqrt(r); }
double ev_abs(double, double r) { return std::fabs(r); }
double ev_sgn(double, double r) { return r < 0.0 ? -1.0 : (r > 0.0 ? 1.0 : 0.0); }

} // namespace

extern "C" {

// The row order must match the S_ constants, which index this array directly. The third column
// depends on the kind: for system functions it is the argument count the parser demands, for
// operators the priority by which the writer sets parentheses ("*" with 4 binds tighter than "+"
// with 2). The marker rows delimit the groups that the scanner searches, so a new name must go
// between the right pair.
constexpr struct fparse_symbol fparse_symbols[] = {
    {"", SYM_MARKER, 0, 0.0, ev_zero, _morv_fstr_d_error},
    {"UCONST", SYM_NUMBER, 9, 0.0, ev_zero, _morv_fstr_d_const},
    {"UFUNCT", SYM_USERFUNC, 0, 0.0, ev_zero, _morv_fstr_d_error},
    {"VAR", SYM_VARIABLE, 9, 0.0, ev_zero, _morv_fstr_d_var},
    {"_ROS", SYM_MARKER, 0, 0.0, ev_zero, _morv_fstr_d_error},
    {"<", SYM_RELOP, 1, 0.0, ev_less, _morv_fstr_d_const},
    {"=", SYM_RELOP, 1, 0.0, ev_equal, _morv_fstr_d_const},
    {"==", SYM_RELOP, 1, 0.0, ev_equal, _morv_fstr_d_const},
    {">", SYM_RELOP, 1, 0.0, ev_greater, _morv_fstr_d_const},
    {"<=", SYM_RELOP, 1, 0.0, ev_less_eq, _morv_fstr_d_const},
    {"<>", SYM_RELOP, 1, 0.0, ev_unequal, _morv_fstr_d_const},
    {"!=", SYM_RELOP, 1, 0.0, ev_unequal, _morv_fstr_d_const},
    {">=", SYM_RELOP, 1, 0.0, ev_greater_eq, _morv_fstr_d_const},
    {"_NAS", SYM_MARKER, 0, 0.0, ev_zero, _morv_fstr_d_error},
    {"(", SYM_OTHER, 0, 0.0, ev_zero, _morv_fstr_d_error},
    {")", SYM_OTHER, 0, 0.0, ev_zero, _morv_fstr_d_error},
    {",", SYM_OTHER, 0, 0.0, ev_zero, _morv_fstr_d_error},
    {"+", SYM_ADDOP, 2, 0.0, ev_plus, _morv_fstr_d_add},
    {"-", SYM_ADDOP, 2, 0.0, ev_minus, _morv_fstr_d_add},
    {"*", SYM_MULOP, 4, 0.0, ev_mul, _morv_fstr_d_mul},
    {"/", SYM_MULOP, 4, 0.0, ev_div, _morv_fstr_d_div},
    {"^", SYM_POWOP, 5, 0.0, ev_power, _morv_fstr_d_power},
    {"_ANS", SYM_MARKER, 0, 0.0, ev_zero, _morv_fstr_d_error},
    {"pi", SYM_SYSCONST, 9, 3.141592653589793, ev_zero, _morv_fstr_d_const},
    {"e", SYM_SYSCONST, 9, 2.718281828459045, ev_zero, _morv_fstr_d_const},
    {"mod", SYM_SYSFUNC, 2, 0.0, ev_mod, _morv_fstr_d_const},
    {"exp", SYM_SYSFUNC, 1, 0.0, ev_exp, _morv_fstr_d_exp},
    {"log", SYM_SYSFUNC, 1, 0.0, ev_log, _morv_fstr_d_log},
    {"sin", SYM_SYSFUNC, 1, 0.0, ev_sin, _morv_fstr_d_sin},
    {"cos", SYM_SYSFUNC, 1, 0.0, ev_cos, _morv_fstr_d_cos},
    {"tan", SYM_SYSFUNC, 1, 0.0, ev_tan, _morv_fstr_d_tan},
    {"sec", SYM_SYSFUNC, 1, 0.0, ev_sec, _morv_fstr_d_sec},
    {"sqrt", SYM_SYSFUNC, 1, 0.0, ev_sqrt, _morv_fstr_d_sqrt},
    {"abs", SYM_SYSFUNC, 1, 0.0, ev_abs, _morv_fstr_d_abs},
    {"sgn", SYM_SYSFUNC, 1, 0.0, ev_sgn, _morv_fstr_d_const},
    {"_END", SYM_MARKER, 0, 0.0, ev_zero, _morv_fstr_d_error},
};

// Compares whole names strictly between the two markers, so "exp" never matches "e" and the
// markers themselves are not found. On -1 the scanner tries a word as a user identifier and
// rejects other text.
int _morv_fstr_find_symbol(const char *name, int first_marker, int last_marker) {
  for (int i = first_marker + 1; i < last_marker; ++i)
    if (strcmp(fparse_symbols[i].name, name) == 0) return i;
  return -1;
}

} // extern "C"

// The parser refers to these entries by position; the positions are fixed at
// compile time instead of being looked up on first use.
namespace {
// Compile-time string equality, as strcmp cannot be used in a static_assert. The final comparison
// catches prefixes: "<" against "<=" ends with '\0' against '=' and is false.
constexpr bool named(int index, const char *name) {
  const char *s = fparse_symbols[index].name;
  while (*s != '\0' && *s == *name)
    ++s, ++name;
  return *s == *name;
}
} // namespace
// A row added without its constant, or the reverse, stops the build here.
static_assert(sizeof(fparse_symbols) / sizeof(fparse_symbols[0]) == S_END + 1);
static_assert(named(S_UCONST, "UCONST") && named(S_UFUNCT, "UFUNCT") && named(S_VAR, "VAR"));
// A shifted marker would make the scanner search the wrong group.
static_assert(named(S_ROS, "_ROS") && named(S_NAS, "_NAS") && named(S_ANS, "_ANS") &&
              named(S_END, "_END"));
static_assert(named(S_LPAREN, "(") && named(S_RPAREN, ")") && named(S_COMMA, ","));
static_assert(named(S_PLUS, "+") && named(S_MINUS, "-") && named(S_MUL, "*") && named(S_DIV, "/") &&
              named(S_POW, "^"));
