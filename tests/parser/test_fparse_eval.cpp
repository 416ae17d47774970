// Parsing and evaluation: every operator, precedence and associativity rule,
// unary minus, every function and constant, against the same formula in C.
#include <clocale>
#include <cmath>
#include <limits>
#include <vector>

#include "parser_support.h"
#include "support/morvel_test.h"

namespace {

using fptest::parse;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

// the functions as the formulas define them
double lg(double r) { return r <= 0 ? kInf : std::log(r); }
// Below 0 the result is +infinity where std::sqrt gives NaN: sq(-4) is kInf, sq(0) is 0.
double sq(double r) { return r < 0 ? kInf : std::sqrt(r); }
double sc(double r) { return 1.0 / std::cos(r); }
double sg(double r) { return r < 0 ? -1.0 : (r > 0 ? 1.0 : 0.0); }
// Both operands are cut toward zero before the remainder is taken, and the result has the sign of
// the dividend: md(7.9, -3.2) is 7 % -3 = 1, md(-7, 3) is -1. The divisor's integer part must not
// be 0 and both values must fit an int. With kPoints, x+4 runs from 2.3 to 6.5, so its integer
// part stays within 2 to 6.
double md(double l, double r) {
  return static_cast<double>(static_cast<int>(l) % static_cast<int>(r));
}
// A relation counts as the number 1 or 0 and can be added or multiplied: (x<1)+(x>0)*2 is 1 + 2 =
// 3 at x = 0.3.
double b(bool v) { return v ? 1.0 : 0.0; }

// The lambdas in the table capture nothing, so they convert to this plain function pointer.
struct Case {
  const char *text;
  double (*f)(double);
};

// Each lambda spells out the grouping the parser must find. A leading minus covers the whole
// product or power after it: -x^2 is -6.25 at x = 2.5, while (-x)^2 is 6.25. A new mod row needs a
// divisor whose integer part is nonzero at every one of kPoints.
const Case kCases[] = {
    // operators
    {"x+2", [](double x) { return x + 2; }},
    {"x-2", [](double x) { return x - 2; }},
    {"x*3", [](double x) { return x * 3; }},
    {"x/4", [](double x) { return x / 4; }},
    {"x^3", [](double x) { return std::pow(x, 3); }},
    {"2^x", [](double x) { return std::pow(2, x); }},
    {"x^x", [](double x) { return std::pow(x, x); }},
    // precedence
    {"1+2*x", [](double x) { return 1 + 2 * x; }},
    {"1-x/2", [](double x) { return 1 - x / 2; }},
    {"2*x^2", [](double x) { return 2 * std::pow(x, 2); }},
    {"x^2/3+1", [](double x) { return std::pow(x, 2) / 3 + 1; }},
    {"(1+x)*2", [](double x) { return (1 + x) * 2; }},
    {"(x+1)^2", [](double x) { return std::pow(x + 1, 2); }},
    {"x^(1+1)", [](double x) { return std::pow(x, 2); }},
    {"x+1<2*x", [](double x) { return b(x + 1 < 2 * x); }},
    {"x*2>=x+1", [](double x) { return b(x * 2 >= x + 1); }},
    {"(x<1)+(x>0)*2", [](double x) { return b(x < 1) + b(x > 0) * 2; }},
    // associativity: all binary operators group to the left
    {"x-3-x", [](double x) { return (x - 3) - x; }},
    {"x-(3-x)", [](double x) { return x - (3 - x); }},
    {"x/2/x", [](double x) { return (x / 2) / x; }},
    {"x/(2/x)", [](double x) { return x / (2 / x); }},
    {"x-1+x", [](double x) { return (x - 1) + x; }},
    {"x/3*x", [](double x) { return (x / 3) * x; }},
    {"(x^2)^3", [](double x) { return std::pow(std::pow(x, 2), 3); }},
    {"x^(2^x)", [](double x) { return std::pow(x, std::pow(2, x)); }},
    // unary minus and plus
    {"-x", [](double x) { return -x; }},
    {"+x", [](double x) { return x; }},
    {"-x^2", [](double x) { return -std::pow(x, 2); }},
    {"(-x)^2", [](double x) { return std::pow(-x, 2); }},
    {"-x*3+1", [](double x) { return -(x * 3) + 1; }},
    {"-(x+1)", [](double x) { return -(x + 1); }},
    {"x*(-2)", [](double x) { return x * -2; }},
    {"x-(-x)", [](double x) { return x + x; }},
    {"x+(-x)", [](double x) { return x - x; }},
    {"-x+3", [](double x) { return 3 - x; }},
    {"3*(-x)", [](double x) { return -(3 * x); }},
    {"-(-x)", [](double x) { return x; }},
    {"x<-1", [](double x) { return b(x < -1); }},
    // relations
    {"x<1", [](double x) { return b(x < 1); }},
    {"x>1", [](double x) { return b(x > 1); }},
    {"x<=1", [](double x) { return b(x <= 1); }},
    {"x>=1", [](double x) { return b(x >= 1); }},
    {"x=1", [](double x) { return b(x == 1); }},
    {"x==1", [](double x) { return b(x == 1); }},
    {"x<>1", [](double x) { return b(x != 1); }},
    {"x!=1", [](double x) { return b(x != 1); }},
    {"x=0", [](double x) { return b(x == 0); }},
    // functions and constants
    {"exp(x)", [](double x) { return std::exp(x); }},
    {"log(x)", [](double x) { return lg(x); }},
    {"sin(x)", [](double x) { return std::sin(x); }},
    {"cos(x)", [](double x) { return std::cos(x); }},
    {"tan(x)", [](double x) { return std::tan(x); }},
    {"sec(x)", [](double x) { return sc(x); }},
    {"sqrt(x)", [](double x) { return sq(x); }},
    {"abs(x)", [](double x) { return std::fabs(x); }},
    {"sgn(x)", [](double x) { return sg(x); }},
    {"mod(7*x,3)", [](double x) { return md(7 * x, 3); }},
    {"mod(x*10,x+4)", [](double x) { return md(x * 10, x + 4); }},
    {"pi*x", [](double x) { return kPi * x; }},
    {"e^x", [](double x) { return std::pow(kE, x); }},
    {"x*pi+e", [](double x) { return x * kPi + kE; }},
    {"exp(-x^2/2)/sqrt(2*pi)", [](double x) { return std::exp(-x * x / 2) / std::sqrt(2 * kPi); }},
    {"log(1+x^2)*sin(x)/cos(x)+tan(x)",
     [](double x) { return lg(1 + x * x) * std::sin(x) / std::cos(x) + std::tan(x); }},
    {"sqrt(abs(x))*sgn(x)-mod(x,2)",
     [](double x) { return std::sqrt(std::fabs(x)) * sg(x) - md(x, 2); }},
    {"exp(sin(cos(x)))", [](double x) { return std::exp(std::sin(std::cos(x))); }},
    // numbers, names, case and blanks
    {".5*x+5.", [](double x) { return 0.5 * x + 5.; }},
    {"1e2*x-2.5e+1+1.5E-1", [](double x) { return 1e2 * x - 2.5e+1 + 1.5e-1; }},
    {"  EXP( -X^2 / 2 ) ", [](double x) { return std::exp(-x * x / 2); }},
    {"t^2+t", [](double x) { return x * x + x; }},
    {"mu_1 * 2 + Mu_1", [](double x) { return x * 2 + x; }},
    {"e1*2", [](double x) { return x * 2; }},
    {"X\t*\n2", [](double x) { return x * 2; }},
};

// The points reach the edges of the formulas: negative values leave the domain of log and sqrt,
// 0.0 divides by zero, and 1.0 hits the equal case of the relations. Some expected values are
// therefore not finite. For x/2/x at 0 it is 0/0, a NaN, which the comparison has to match with a
// NaN.
const double kPoints[] = {-1.7, -0.5, 0.0, 0.3, 1.0, 2.5};

class FparseEval : public morvtest::WithReports {};

TEST_F(FparseEval, FormulasAgreeWithTheSameFormulaInC) {
  for (const Case &c : kCases) {
    auto tree = parse(c.text);
    ASSERT_NE(tree, nullptr) << c.text;
    for (double x : kPoints)
      EXPECT_TRUE(fptest::close(_morv_fparse_eval(tree.get(), x), c.f(x), 1e-15))
          << c.text << " at " << x << ": " << _morv_fparse_eval(tree.get(), x) << " vs " << c.f(x);
  }
  // Leaving a domain is no error: log(x) at -1.7 yields infinity and must not add a report.
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(FparseEval, ConstantTextsFoldToOneNumber) {
  // Numbers out of range are read as their limits: 1e999 as infinity, and 0.000001e-320, which is
  // 1e-326 and below the smallest denormal, as 0. The trigonometric functions of an infinite
  // argument give +infinity, not the NaN of the C library.
  const struct {
    const char *text;
    double value;
  } cases[] = {
      {"2*3+4", 10},        {"2^10", 1024},     {"-2^2", -4},         {"(-2)^2", 4},
      {"7-2-1", 4},         {"8/2/2", 2},       {"mod(7,3)", 1},      {"mod(-7,3)", -1},
      {"mod(7.9,-3.2)", 1}, {"exp(0)", 1},      {"2*pi", 2 * kPi},    {"e", kE},
      {"1<2", 1},           {"2<=1", 0},        {"log(0)", kInf},     {"log(-1)", kInf},
      {"sqrt(-4)", kInf},   {"sqrt(16)", 4},    {"abs(-3)", 3},       {"sgn(-2)", -1},
      {"sgn(0)", 0},        {"1e999", kInf},    {"1e-999", 0},        {"0.000001e-320", 0},
      {"1/0", kInf},        {"-1/0", -kInf},    {"sin(1e999)", kInf}, {"cos(1/0)", kInf},
      {"tan(1/0)", kInf},   {"sec(1/0)", kInf}, {"sec(0)", 1},        {"0.1+0.2=0.3", 1},
  };
  for (const auto &c : cases) {
    auto tree = parse(c.text);
    ASSERT_NE(tree, nullptr) << c.text;
    // Folding must leave a single leaf without children. Either kind of leaf will do, a number or
    // a named constant.
    EXPECT_TRUE(tree->kind == SYM_NUMBER || tree->kind == SYM_SYSCONST) << c.text;
    EXPECT_EQ(tree->left, nullptr);
    EXPECT_EQ(tree->right, nullptr);
    // The argument 0.7 is arbitrary, since no variable is left in the tree.
    EXPECT_TRUE(fptest::close(_morv_fparse_eval(tree.get(), 0.7), c.value, 1e-15)) << c.text;
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(FparseEval, EqualityComparesRelativeToTheSmallerMagnitude) {
  auto eq = parse("x=0.3");
  auto ne = parse("x<>0.3");
  const double sum = 0.1 + 0.2; // 0.30000000000000004
  // The two numbers differ by about 5.6e-17, relative to 0.3 about 1.9e-16, which must still count
  // as equal.
  EXPECT_EQ(_morv_fparse_eval(eq.get(), sum), 1.0);
  EXPECT_EQ(_morv_fparse_eval(ne.get(), sum), 0.0);
  // Here the relative difference is about 3.3e-13, which must already count as different.
  EXPECT_EQ(_morv_fparse_eval(eq.get(), 0.3000000000001), 0.0);
  EXPECT_EQ(_morv_fparse_eval(ne.get(), 0.3000000000001), 1.0);
  // a comparison with 0 is exact
  auto zero = parse("x=0");
  // The smaller magnitude is 0, so a tolerance relative to it vanishes and even 1e-300 differs.
  EXPECT_EQ(_morv_fparse_eval(zero.get(), 1e-300), 0.0);
  EXPECT_EQ(_morv_fparse_eval(zero.get(), 0.0), 1.0);
}

TEST_F(FparseEval, RelationsAndDomainsAtTheirEdges) {
  auto le = parse("x<=1");
  EXPECT_EQ(_morv_fparse_eval(le.get(), 1.0), 1.0);
  EXPECT_EQ(_morv_fparse_eval(le.get(), 1.5), 0.0);
  auto lg0 = parse("log(x)");
  // The sign matters: std::log(0.0) would be -infinity.
  EXPECT_EQ(_morv_fparse_eval(lg0.get(), 0.0), kInf);
  auto sq0 = parse("sqrt(x)");
  EXPECT_EQ(_morv_fparse_eval(sq0.get(), -1e-300), kInf);
  EXPECT_EQ(_morv_fparse_eval(sq0.get(), 0.0), 0.0);
  auto sn = parse("sin(x)");
  EXPECT_EQ(_morv_fparse_eval(sn.get(), kInf), kInf);
}

TEST_F(FparseEval, ModIsSafeForZeroAndHugeDivisors) {
  auto m = parse("mod(x,x-3)");
  EXPECT_TRUE(std::isnan(_morv_fparse_eval(m.get(), 3.5))); // integer part of 0.5 is 0
  // At 1e300 the 3 is lost to rounding, so dividend and divisor are the same number and the
  // remainder is 0.
  EXPECT_EQ(_morv_fparse_eval(m.get(), 1e300), 0.0);
  auto big = parse("mod(x,7)");
  // 1e30 fits no int, so md cannot supply the expected value and std::fmod does.
  EXPECT_EQ(_morv_fparse_eval(big.get(), 1e30), std::fmod(1e30, 7.0));
  EXPECT_TRUE(std::isnan(_morv_fparse_eval(big.get(), kInf)));
}

TEST_F(FparseEval, CloneIsDeepAndOutlivesTheOriginal) {
  fparse_node *orig = _morv_fparse_to_tree("exp(-x^2/2)*mod(x,3)+sin(x)");
  ASSERT_NE(orig, nullptr);
  // Value and text are taken now because orig is gone before the copy is checked.
  const double at = _morv_fparse_eval(orig, 1.3);
  const std::string text = fptest::str(orig);
  fparse_node *copy = _morv_fparse_clone(orig);
  // Freed before the copy is used, so that a node shared by both trees would show up as a use
  // after free.
  _morv_fparse_free(orig);
  // Exact equality is right here, as the same operations run on the same numbers.
  EXPECT_EQ(_morv_fparse_eval(copy, 1.3), at);
  EXPECT_EQ(fptest::str(copy), text);
  _morv_fparse_free(copy);
  EXPECT_EQ(_morv_fparse_clone(nullptr), nullptr);
  _morv_fparse_free(nullptr);
}

TEST_F(FparseEval, ParsesTheSameInAnyLocale) {
  // the caller's locale must not change how numbers are read or written
  const char *old = setlocale(LC_NUMERIC, nullptr);
  // Copied into a string because a later setlocale call may overwrite the buffer behind the
  // returned pointer.
  const std::string saved = old ? old : "C";
  // The second name is tried only when the first is not installed. A failed setlocale leaves the
  // locale as it was, so skipping needs no restore.
  if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
    GTEST_SKIP() << "no locale with a decimal comma installed";
  // Reading and writing both happen while the decimal comma is in force.
  auto t = parse("0.5*x+1.25");
  const std::string text = fptest::str(t.get());
  // Restored before the first assertion, which returns on failure and would leave the comma locale
  // to later tests.
  setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_NE(t, nullptr);
  // 0.5 * 2 + 1.25 is exact in binary, so no tolerance is needed.
  EXPECT_EQ(_morv_fparse_eval(t.get(), 2.0), 2.25);
  EXPECT_EQ(text, "0.5 * x + 1.25");
}

} // namespace
