// Simplification while trees are built, and the text written back from trees.
#include <string>

#include "parser_support.h"
#include "support/morvel_test.h"

namespace {

using fptest::parse;
using fptest::str;

struct Written {
  const char *text;
  const char *spaced;  // written with blanks
  const char *compact; // written without
};

const Written kWritten[] = {
    // rules of the written form
    {"  EXP( -X^2 / 2 ) ", "exp( - x^2 / 2)", "exp(-x^2/2)"},
    {"x-(1-x)", "x - (1 - x)", "x-(1-x)"},
    {"(x-1)-x", "x - 1 - x", "x-1-x"},
    {"(x-1)+x", "x - 1 + x", "x-1+x"},
    {"x/(2*x)", "x / (2 * x)", "x/(2*x)"},
    {"x*2*x", "(x * 2) * x", "(x*2)*x"},
    {"(x+1)*x", "(x + 1) * x", "(x+1)*x"},
    {"x*x+1", "x * x + 1", "x*x+1"},
    {"(x+1)^2", "(x + 1)^2", "(x+1)^2"},
    {"(x^2)^3", "(x^2)^3", "(x^2)^3"},
    {"x^(x^2)", "x^(x^2)", "x^(x^2)"},
    {"-x^2", " - x^2", "-x^2"},
    {"(-x)^2", "( - x)^2", "(-x)^2"},
    {"x^(-x)", "x^( - x)", "x^(-x)"},
    {"(-x)/x", "( - x) / x", "(-x)/x"},
    {"mod(x,2)+sgn(x)", "mod(x,2) + sgn(x)", "mod(x,2)+sgn(x)"},
    {"x<=1", "x <= 1", "x<=1"},
    {"x+1<>2*x", "x + 1 <> 2 * x", "x+1<>2*x"},
    {"(x<1)+(x>=2)", "(x < 1) + (x >= 2)", "(x<1)+(x>=2)"},
    {"(x<1)<2", "(x < 1) < 2", "(x<1)<2"},
    {"pi*x+e", "pi * x + e", "pi*x+e"},
    // sixteen digits: 1e-20 is the double 9.99999999999999945e-21
    {"x*0.1+1e-20+1e20", "x * 0.1 + 9.999999999999999e-21 + 1e+20",
     "x*0.1+9.999999999999999e-21+1e+20"},
    {"x*(1/3)", "x * 0.3333333333333333", "x*0.3333333333333333"},
    // negative numbers after an operator or as a base: in parentheses
    {"x*(-2)", "x * (-2)", "x*(-2)"},
    {"(x^2)^(-0.5)", "(x^2)^(-0.5)", "(x^2)^(-0.5)"},
    {"x-(-2)", "x - (-2)", "x-(-2)"},
    {"x+(2-5)", "x + (-3)", "x+(-3)"},
    {"(-2)^x", "(-2)^x", "(-2)^x"},
    {"x/(-2)*x", "(x / (-2)) * x", "(x/(-2))*x"},
    // ... and before "*", "/" and "^", where a leading minus would negate
    // the product: -3 * x is read as -(3 * x)
    {"(2-5)*x", "(-3) * x", "(-3)*x"},
    {"(2-5)/x+1", "(-3) / x + 1", "(-3)/x+1"},
    {"x<(2-5)*x", "x < (-3) * x", "x<(-3)*x"},
    // but not where a leading sign is read as part of the number

    {"(2-5)+x", "-3 + x", "-3+x"},
    {"x<(2-5)", "x < -3", "x<-3"},
    {"exp(2-5+x)", "exp(-3 + x)", "exp(-3+x)"},
    {"mod(2-5,x)", "mod(-3,x)", "mod(-3,x)"},
    {"-2", "-2", "-2"},
    // values without a number form
    {"1e999*x", "(1/0) * x", "(1/0)*x"},
    {"x-1e999", "x - (1/0)", "x-(1/0)"},
    {"x*(0/0)", "x * (0/0)", "x*(0/0)"},
    {"-1e999+x", "(-1/0) + x", "(-1/0)+x"},
};

class FparseString : public morvtest::WithReports {};

TEST_F(FparseString, TreesAreWrittenByTheRulesOfTheWrittenForm) {
  for (const Written &c : kWritten) {
    auto tree = parse(c.text);
    ASSERT_NE(tree, nullptr) << c.text;
    EXPECT_EQ(str(tree.get(), 1), c.spaced) << c.text;
    EXPECT_EQ(str(tree.get(), 0), c.compact) << c.text;
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(FparseString, VariableAndFunctionNamesAreTheCallers) {
  auto tree = parse("t^2+sin(t)");
  char *s = _morv_fparse_to_string(tree.get(), "u", "PDF", 0);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s, "u^2+sin(u)");
  free(s);
}

// the simplification rules applied while the tree is built
TEST_F(FparseString, SimplificationRules) {
  const struct {
    const char *text;
    const char *result;
  } cases[] = {
      {"mod(7,3)", "1"},  // a two-argument function, folded
      {"2*3+x", "6 + x"}, // constant folding
      {"exp(0)", "1"},        {"0+x", "x"},
      {"1*x", "x"}, // 0 + a, 1 * a
      {"x+0", "x"},           {"x-0", "x"},
      {"x*1", "x"},                         // a + 0, a - 0, a * 1
      {"x/1", "x"},           {"x^1", "x"}, // a / 1, a ^ 1
      {"0*x", "0"},           {"0/x", "0"},
      {"0^x", "0"},                                             // 0 * a, 0 / a, 0 ^ a
      {"x*0", "0"},           {"x^0", "1"},                     // a * 0, a ^ 0
      {"1^x", "1"},           {"x/x", "1"},                     // 1 ^ a, a / a
      {"x+(-x)", "x - x"},    {"x-(-x)", "x + x"},              // a + (-b), a - (-b)
      {"-x+2", "2 - x"},      {"-x-(-2*x)", "2 * x - x"},       // (-a) + b
      {"2*(-x)", " - 2 * x"}, {"x*(-sin(x))", " - x * sin(x)"}, // a * (-b)
      {"-(-x)", "0 + x"},     {"(-x)*2", "( - x) * 2"},
  };
  for (const auto &c : cases) {
    auto tree = parse(c.text);
    ASSERT_NE(tree, nullptr) << c.text;
    EXPECT_EQ(str(tree.get()), c.result) << c.text;
  }
  // 2*3+x is the tree 6 + x; x*(-2) the product with the number -2
  auto t = parse("2*3+x");
  ASSERT_EQ(t->index, S_PLUS);
  EXPECT_EQ(t->left->kind, SYM_NUMBER);
  EXPECT_EQ(t->left->value, 6.0);
  EXPECT_EQ(t->right->kind, SYM_VARIABLE);
  auto m = parse("x*(-2)");
  ASSERT_EQ(m->index, S_MUL);
  EXPECT_EQ(m->right->kind, SYM_NUMBER);
  EXPECT_EQ(m->right->value, -2.0);
}

// The text of a tree parses again to a tree with the same values (not
// always to the very same tree: "0 + x" is read as x, and numbers keep 16
// digits); from then on the text stays the same.
void expect_round_trip(const fparse_node *tree, const std::string &what) {
  const double points[] = {-2.3, -1.0, -0.4, 0.0, 0.7, 1.0, 1.9, 3.1};
  for (int spaces = 0; spaces <= 1; ++spaces) {
    const std::string text = str(tree, spaces);
    auto again = parse(text);
    ASSERT_NE(again, nullptr) << what << " written as " << text;
    for (double x : points) {
      const double a = _morv_fparse_eval(tree, x), b = _morv_fparse_eval(again.get(), x);
      EXPECT_TRUE(fptest::close(a, b, 1e-14)) << what << " as " << text << " at " << x;
    }
    const std::string text2 = str(again.get(), spaces);
    auto third = parse(text2);
    ASSERT_NE(third, nullptr) << what << " written as " << text2;
    EXPECT_EQ(str(third.get(), spaces), text2) << what;
  }
}

const char *kRoundTrip[] = {
    "exp(-x^2/2)/sqrt(2*pi)",
    "x*(-2)",
    "(x^2)^(-0.5)",
    "x-(-2)/x",
    "x^(-1)+x^(-2.5)",
    "(-x)^3*(-1)",
    "-(x-1)^2/(-4)",
    "x<(-1)",
    "x>=-1+x",
    "(x<1)*(-3)",
    "mod(x,-3)*(-x)",
    "1/(1+exp(-x))",
    "abs(x-2)*sgn(x)",
    "sec(x)+tan(x)-cos(x)*sin(x)",
    "log(x^2+1)",
    "x^e*e^x",
    "2^(-x)",
    "-x*(-x)",
    "x/(-x+1)",
    "1e999*x",
    "x+0/0",
    "-1e-300*x",
    "0.1*x+0.2*x^2+0.30000000000000004*x^3",
    "123456789012345678*x",
    "x*1e-310",
};

TEST_F(FparseString, WrittenTextParsesBackToTheSameValues) {
  for (const char *text : kRoundTrip) {
    auto tree = parse(text);
    ASSERT_NE(tree, nullptr) << text;
    expect_round_trip(tree.get(), text);
    // derivatives contain folded negative numbers and unary minus after operators
    fparse_node *d = _morv_fparse_derivative(tree.get());
    if (d != nullptr) expect_round_trip(d, std::string("derivative of ") + text);
    _morv_fparse_free(d);
  }
}

} // namespace
