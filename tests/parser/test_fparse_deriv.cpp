// Symbolic derivatives: against central finite differences of the formula,
// their simplified form, and the texts that have none.
#include <cmath>
#include <string>

#include "parser_support.h"
#include "support/morvel_test.h"

namespace {

using fptest::parse;
using fptest::str;
using fptest::Tree;

// Takes ownership of the new tree, while the argument stays with the caller. A refused derivative
// arrives as an empty Tree, so the tests compare the result with nullptr directly.
Tree deriv(const fparse_node *n) { return Tree(_morv_fparse_derivative(n)); }

struct DCase {
  const char *text;
  bool positive; // the formula is differentiable only for x > 0
};

// every operator and function of the symbol table, alone and combined
const DCase kDerivs[] = {
    {"x+3", false},
    {"3-x", false},
    {"-x", false},
    {"+x*2", false},
    {"x*x", false},
    {"3*x", false},
    {"x/3", false},
    {"3/x", false},
    {"x/(1+x^2)", false},
    {"x^3", false},
    {"x^(-2)", false},
    {"x^pi", true},
    {"x^e", true},
    {"x^0.5", true},
    {"2^x", false},
    {"e^x", false},
    {"pi^x", false},
    {"(1+x^2)^0.5", false},
    {"exp(x)", false},
    {"exp(-x^2/2)", false},
    {"log(x)", true},
    {"log(1+x^2)", false},
    {"sin(x)", false},
    {"cos(x)", false},
    {"tan(x)", false},
    {"sec(x)", false},
    {"sqrt(x)", true},
    {"sqrt(1+x^2)", false},
    {"abs(x)", false},
    {"abs(x-1)*x", false},
    {"sgn(x)*x^2", false},
    {"mod(x,3)+x", false},
    {"(x<1)*x", false},
    {"x+(x>=1)", false},
    {"x*(x=2)+(x<>2)", false},
    {"sin(x)^2+cos(x)^2", false},
    {"exp(sin(x))*cos(x^2)", false},
    {"tan(x/2)*sec(x/3)", false},
    {"sqrt(exp(x)+x^4)/log(2+x^2)", false},
    {"x*exp(-x)*sin(3*x)", false},
    {"1/(1+exp(-x))", false},
    {"(x^2+1)^(-1.5)", false},
    {"e^(-x^2)", false},
    {"-(x-1)^3/(-4)", false},
    {"2*pi*x-e", false},
    {"mod(7,3)*x", false},
    {"x*x*x*x", false},
    {"cos(sin(tan(x/4)))", false},
    {"sec(x)^3", false},
    {"log(x)*sqrt(x)/x^(-1.25)", true},
    {"x*(-sin(x))-(-x)", false},
};

// No point is a whole number, because abs, sgn and the comparisons of the table have their kinks
// and jumps at 0, 1 or 2. The poles of tan and sec at about -1.571 and 1.571 also lie between
// points. A step of about 1e-5 to either side therefore stays on one smooth piece of the formula.
const double kPoints[] = {-1.7, -0.6, 0.3, 0.9, 1.4, 2.2};

class FparseDeriv : public morvtest::WithReports {};

TEST_F(FparseDeriv, AgreesWithCentralDifferences) {
  for (const DCase &c : kDerivs) {
    auto f = parse(c.text);
    ASSERT_NE(f, nullptr) << c.text;
    // The rules build the derivative from operands of the input, so the text taken here shows
    // afterwards whether one of them was altered in place.
    const std::string before = str(f.get());
    auto df = deriv(f.get());
    ASSERT_NE(df, nullptr) << c.text;
    EXPECT_EQ(str(f.get()), before) << "the input tree is not changed";
    for (double x : kPoints) {
      // The formulas marked positive skip -1.7 and -0.6 and are checked at the remaining four
      // points.
      if (c.positive && x <= 0) continue;
      // The step grows with |x| above 1: it is 1e-5 at 0.3 and 2.2e-5 at 2.2. The central
      // difference has an error of order h^2, near 1e-10, plus round-off near 1e-16 / h, about
      // 1e-11. Both leave room below the tolerance of 1e-6 used for the comparison.
      const double h = 1e-5 * std::fmax(1.0, std::fabs(x));
      const double fd =
          (_morv_fparse_eval(f.get(), x + h) - _morv_fparse_eval(f.get(), x - h)) / (2 * h);
      const double d = _morv_fparse_eval(df.get(), x);
      EXPECT_TRUE(fptest::close(d, fd, 1e-6))
          << c.text << "' = " << str(df.get()) << " at " << x << ": " << d << " vs " << fd;
    }
  }
  // The recorder is not cleared between formulas, so this count covers the whole table.
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(FparseDeriv, ResultsAreSimplified) {
  // The texts are compared character by character, so a derivative with the right value but
  // another shape fails. For exp(-x^2/2) the quotient rule leaves its marks: the inner factor 2 is
  // the denominator and 4 is its square. At x = 1 the factor is (2 * 1 * 2) / 4 = 1, which gives
  // -exp(-1/2), the value expected in the next test.
  const struct {
    const char *text;
    const char *derivative;
  } cases[] = {
      {"x^2", "2 * x"},
      {"3*x", "3"},
      {"sin(x)", "1 * cos(x)"}, // made without the symbol's text: not simplified
      {"cos(x)", "(-1) * sin(x)"},
      {"exp(-x^2/2)", " - exp( - x^2 / 2) * (((2 * x) * 2) / 4)"},
      {"2^x", "2^x * 0.6931471805599453"},
      {"x^(-0.5)", "(-0.5) * x^(-1.5)"},
      {"log(x)", "1 / x"},
      {"sqrt(x)", "1 / (sqrt(x) * 2)"},
      {"abs(x)", "sgn(x)"},
      {"tan(x)", "sec(x)^2"},
      {"sec(x)", "sec(x) * tan(x)"},
      {"x-x^3", "1 - 3 * x^2"},
  };
  for (const auto &c : cases) {
    auto f = parse(c.text);
    auto df = deriv(f.get());
    ASSERT_NE(df, nullptr) << c.text;
    EXPECT_EQ(str(df.get()), c.derivative) << c.text;
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(FparseDeriv, ValuesAtGivenPoints) {
  // Comparisons, sgn and mod are expected to have slope 0 here, as step functions do away from
  // their jumps. The expected values are at most 1 in size, so the tolerance of 1e-15 acts as an
  // absolute one.
  const struct {
    const char *text;
    double x, value;
  } cases[] = {
      {"log(x)", 2, 0.5},
      {"sqrt(x)", 4, 0.25},
      {"abs(x)", -3, -1},
      {"x<1", 0.5, 0},
      {"x<1", 7, 0},
      {"sgn(x)", 2, 0},
      {"mod(x,2)", 0.5, 0},
      // -exp(-1/2)
      {"exp(-x^2/2)", 1, -0.6065306597126334},
  };
  for (const auto &c : cases) {
    auto f = parse(c.text);
    auto df = deriv(f.get());
    ASSERT_NE(df, nullptr) << c.text;
    EXPECT_TRUE(fptest::close(_morv_fparse_eval(df.get(), c.x), c.value, 1e-15)) << c.text;
  }
  // the derivative of a constant expression is the number 0
  auto f = parse("2*pi");
  // A derivative that is zero is still a node. A null result is kept for failure, so callers can
  // tell the two apart.
  auto df = deriv(f.get());
  ASSERT_NE(df, nullptr);
  EXPECT_EQ(df->kind, SYM_NUMBER);
  EXPECT_EQ(df->value, 0.0);
}

TEST_F(FparseDeriv, PowersOfTheVariableInBothPartsHaveNoDerivative) {
  // A power can be derived when only its base or only its exponent varies, as in x^3 or 2^x; here
  // both do. The other texts bury such a power in a function, a sum or a product, so the failure
  // has to travel up to the root. The sum holds two of them and must still give a single report.
  const char *texts[] = {"x^x", "sin(x^x)", "x^x+x^(2*x)", "exp(x)*x^sin(x)"};
  for (const char *text : texts) {
    rec.clear();
    // Both the recorder and the error number are reset, so that the checks below cannot pass on
    // what the previous text left behind.
    morv_reset_errno();
    auto f = parse(text);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(deriv(f.get()), nullptr) << text;
    ASSERT_EQ(rec.size(), 1u) << text; // reported once, where it failed
    EXPECT_EQ(rec.last().objid, "FSTRING");
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(rec.last().code, MORV_ERR_FSTR_DERIV);
    EXPECT_EQ(rec.last().file, "src/parser/functparser_deriv");
    EXPECT_EQ(rec.last().reason, "cannot derivate subtree at '^'");
    EXPECT_EQ(morv_get_errno(), MORV_ERR_FSTR_DERIV);
  }
}

TEST_F(FparseDeriv, NodesWithoutARule) {
  // a comma node never survives parsing; made by hand it has no derivative
  fparse_node *x = _morv_fstr_create_node(S_VAR, "x", 0, nullptr, nullptr);
  // Both operands are raw pointers handed to the comma node. They are not freed here on their own;
  // only the comma node is, through its Tree.
  fparse_node *two = _morv_fstr_create_node(S_UCONST, "2", 0, nullptr, nullptr);
  Tree comma(_morv_fstr_create_node(S_COMMA, ",", 0, x, two));
  EXPECT_EQ(deriv(comma.get()), nullptr);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().reason, "cannot derivate subtree at ','");

  // A null tree is a different error from a missing rule: it has its own code and an empty reason.
  // The recorder still holds the comma's report, hence the count of 2.
  EXPECT_EQ(_morv_fparse_derivative(nullptr), nullptr);
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().reason, "");
}

// Gives n factors joined by n - 1 operators, so 3 yields x*x*x. Any n below 2 yields a plain x.
std::string product_chain(int n) {
  std::string s = "x";
  for (int i = 1; i < n; ++i)
    s += "*x";
  return s;
}

// The rules copy the operands of every node, so for long chains the
// derivative grows with the square of the length; large trees, and
// derivatives deeper than a parsed tree may be, are refused.
TEST_F(FparseDeriv, LargeTreesAreRefused) {
  // A chain of 100 factors is still accepted. It is x^100, whose derivative 100 * x^99 is 100 at x
  // = 1.
  auto ok = parse(product_chain(100));
  auto dok = deriv(ok.get());
  ASSERT_NE(dok, nullptr);
  EXPECT_TRUE(fptest::close(_morv_fparse_eval(dok.get(), 1.0), 100.0, 1e-13));
  EXPECT_EQ(rec.size(), 0u);

  std::string sum = "x";
  // The inserted plus makes each term ready to append. The sum becomes x followed by 200 products
  // of 25 factors, which is 1 + 200 * 25 = 5001 occurrences of x.
  const std::string term = product_chain(25).insert(0, 1, '+');
  for (int i = 0; i < 200; ++i)
    sum += term;
  auto many = parse(product_chain(200));
  auto big = parse(sum);
  ASSERT_NE(many, nullptr);
  ASSERT_NE(big, nullptr);
  // One tree is a single long product, the other a long sum of short products. Both were parsed
  // without trouble, so the refusal comes from the derivative alone. The loop borrows raw
  // pointers, and the two Trees keep ownership.
  for (const fparse_node *tree : {many.get(), big.get()}) {
    rec.clear();
    EXPECT_EQ(deriv(tree), nullptr);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().code, MORV_ERR_FSTR_DERIV);
    EXPECT_EQ(rec.last().reason, "function too large for symbolic derivative");
  }
}

// The second pass works on a tree built by the derivative rules instead of the parser, so those
// nodes must be complete enough to be derived and evaluated again. The cos node that comes from
// sin(x) is one such case.
TEST_F(FparseDeriv, SecondDerivatives) {
  const struct {
    const char *text;
    double (*f2)(double);
  } cases[] = {
      {"exp(-x^2/2)", [](double x) { return (x * x - 1) * std::exp(-x * x / 2); }},
      {"sin(x)*x", [](double x) { return 2 * std::cos(x) - x * std::sin(x); }},
      {"1/(1+x^2)", [](double x) { return (6 * x * x - 2) / std::pow(1 + x * x, 3); }},
  };
  for (const auto &c : cases) {
    auto f = parse(c.text);
    auto d1 = deriv(f.get());
    // The first derivative needs no check of its own: a null d1 would make this call return null
    // as well, and the assertion below would catch it.
    auto d2 = deriv(d1.get());
    ASSERT_NE(d2, nullptr) << c.text;
    // The comparison is with a closed form, not a finite difference, which is why the tolerance
    // can be as tight as 1e-13.
    for (double x : kPoints)
      EXPECT_TRUE(fptest::close(_morv_fparse_eval(d2.get(), x), c.f2(x), 1e-13)) << c.text;
  }
}

} // namespace
