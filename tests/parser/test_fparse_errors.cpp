// Malformed texts: each gets exactly one report and no tree.
#include <string>

#include "parser_support.h"
#include "support/morvel_test.h"

namespace {

using fptest::parse;

// One malformed text with the parts of its report that differ from row to row. The object id and
// the type are the same for all rows, so the test holds them itself.
struct Bad {
  std::string text;
  int code;
  const char *file;
  std::string reason;
};

// The scanner's reasons show the text accepted so far, four spaces, then the rest. Blanks are
// dropped and letters lowered, so "x + Y2 - x" is reported as "x+    y2-x". Bytes that cannot be
// printed appear as \x escapes.
const char *kScanner = "src/parser/functparser_scanner";
// The parser's reasons show the tokens separated by spaces, with the one it stopped at between
// arrows. Empty arrows mean that the text ended too early.
const char *kParser = "src/parser/functparser_parser";
// An empty text or one of white space only is refused before it reaches the scanner or the parser,
// and with a different code.
const char *kInit = "src/parser/functparser_init";

// The whole text is scanned before it is parsed: f(x)+g(x) is refused for its second unknown name,
// while f(x) alone passes the scanner and fails in the parser. Powers and comparisons do not
// chain, so 2^3^2 stops at the second '^'. A sign may only open an expression, so x^-2 is refused
// although x^(-2) is valid. In "2e" the e is a separate token left over after 2, not the start of
// an exponent.
const Bad kBad[] = {
    {"", MORV_ERR_STR_INVALID_STRING, kInit, "empty string"},
    {" \t\n\r\v\f ", MORV_ERR_STR_INVALID_STRING, kInit, "empty string"},
    // unknown symbols (scanner)
    {"x*y", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol 'y': x*    y"},
    {"x + Y2 - x", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol 'y2': x+    y2-x"},
    {"f(x)+g(x)", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol 'g': f(x)+    g(x)"},
    {"x=<1", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol '=<': x    =<1"},
    {"x ! 1", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol '!': x    !1"},
    {"x#2", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol '#': x    #2"},
    {"_x", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol '_':     _x"},
    {".", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol '.':     ."},
    {"x+'a'", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol '\"': x+    \"a\""},
    {"2*x\xc3\xa9", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol '\\xc3': 2*x    \\xc3\\xa9"},
    {"x\x1b[2J", MORV_ERR_FSTR_SYNTAX, kScanner, "unknown symbol '\\x1b': x    \\x1b[2j"},
    // grammar (parser)
    {"sin(x,1)", MORV_ERR_FSTR_SYNTAX, kParser,
     "invalid number of parameters for function: sin ( x  -->,<--  1 ) "},
    {"mod(x)", MORV_ERR_FSTR_SYNTAX, kParser,
     "invalid number of parameters for function: mod ( x  -->)<--  "},
    {"mod(x,1,2)", MORV_ERR_FSTR_SYNTAX, kParser,
     "invalid number of parameters for function: mod ( x , 1  -->,<--  2 ) "},
    {"2^3^2", MORV_ERR_FSTR_SYNTAX, kParser,
     "incomplete. not all tokens parsed: 2 ^ 3  -->^<--  2 "},
    {"x)", MORV_ERR_FSTR_SYNTAX, kParser, "incomplete. not all tokens parsed: x  -->)<--  "},
    {"x,1", MORV_ERR_FSTR_SYNTAX, kParser, "incomplete. not all tokens parsed: x  -->,<--  1 "},
    {"x<1<2", MORV_ERR_FSTR_SYNTAX, kParser,
     "incomplete. not all tokens parsed: x < 1  --><<--  2 "},
    {"2e", MORV_ERR_FSTR_SYNTAX, kParser, "incomplete. not all tokens parsed: 2  -->e<--  "},
    {"(x+1", MORV_ERR_FSTR_SYNTAX, kParser, "expected symbol: ')': ( x + 1  --><--  "},
    {"((x)", MORV_ERR_FSTR_SYNTAX, kParser, "expected symbol: ')': ( ( x )  --><--  "},
    {"sin(x", MORV_ERR_FSTR_SYNTAX, kParser, "expected symbol: ')': sin ( x  --><--  "},
    {"exp", MORV_ERR_FSTR_SYNTAX, kParser, "expected symbol: '(': exp  --><--  "},
    {"exp+1", MORV_ERR_FSTR_SYNTAX, kParser, "expected symbol: '(': exp  -->+<--  1 "},
    {"x+", MORV_ERR_FSTR_SYNTAX, kParser, "more tokens expected: x +  --><--  "},
    {"-", MORV_ERR_FSTR_SYNTAX, kParser, "more tokens expected: -  --><--  "},
    {"x^", MORV_ERR_FSTR_SYNTAX, kParser, "more tokens expected: x ^  --><--  "},
    {"x+*2", MORV_ERR_FSTR_SYNTAX, kParser, "unknown symbol in function string: x +  -->*<--  2 "},
    {"x**2", MORV_ERR_FSTR_SYNTAX, kParser, "unknown symbol in function string: x *  -->*<--  2 "},
    {"x*-2", MORV_ERR_FSTR_SYNTAX, kParser, "unknown symbol in function string: x *  -->-<--  2 "},
    {"x^-2", MORV_ERR_FSTR_SYNTAX, kParser, "unknown symbol in function string: x ^  -->-<--  2 "},
    {"--x", MORV_ERR_FSTR_SYNTAX, kParser, "unknown symbol in function string: -  -->-<--  x "},
    {"()", MORV_ERR_FSTR_SYNTAX, kParser, "unknown symbol in function string: (  -->)<--  "},
    {"<1", MORV_ERR_FSTR_SYNTAX, kParser, "unknown symbol in function string:  --><<--  1 "},
    {"f(x)", MORV_ERR_FSTR_SYNTAX, kParser, "unknown symbol in function string:  -->f<--  ( x ) "},
    {"sin(,x)", MORV_ERR_FSTR_SYNTAX, kParser,
     "unknown symbol in function string: sin (  -->,<--  x ) "},
};

class FparseErrors : public morvtest::WithReports {};

TEST_F(FparseErrors, MalformedTextsGetOneReportAndNoTree) {
  for (const Bad &c : kBad) {
    rec.clear();
    // The error number outlives a call, so it is reset for each row; otherwise the last check of
    // the loop could pass on the code of the row before.
    morv_reset_errno();
    auto tree = parse(c.text);
    EXPECT_EQ(tree, nullptr) << c.text;
    // The count is asserted before the report is read. A row with no report, or with a second one,
    // ends the test here and names its text.
    ASSERT_EQ(rec.size(), 1u) << c.text;
    const auto &r = rec.last();
    EXPECT_EQ(r.objid, "FSTRING") << c.text;
    EXPECT_EQ(r.type, "error") << c.text;
    EXPECT_EQ(r.code, c.code) << c.text;
    EXPECT_EQ(r.file, c.file) << c.text;
    EXPECT_EQ(r.reason, c.reason) << c.text;
    EXPECT_EQ(morv_get_errno(), c.code) << c.text;
  }
}

TEST_F(FparseErrors, NullTextAndNullTree) {
  // The library is called directly because the parse helper takes a std::string, which cannot be
  // built from a null pointer. Null is reported as a null pointer with an empty reason, unlike the
  // empty string in the table above.
  EXPECT_EQ(_morv_fparse_to_tree(nullptr), nullptr);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().objid, "FSTRING");
  EXPECT_EQ(rec.last().reason, "");
  // The str helper would turn this null result into the text "<null>", so it is bypassed as well.
  EXPECT_EQ(_morv_fparse_to_string(nullptr, "x", "f", 1), nullptr);
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().file, "src/parser/functparser_init");
}

// Joins n copies of s; an n of 0 or less gives an empty string.
std::string repeat(const std::string &s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// The parser recurses on parentheses and function arguments and every tree
// routine on the tree's depth: both are bounded and refused beyond the bound.
TEST_F(FparseErrors, NestingIsBounded) {
  // These texts reach the bound without passing it. In the second, n - 1 functions and the
  // innermost x make a tree of n levels. The mixed text has only 120 brackets, but its tree has 60
  // sums, 60 sines, 60 products and a last x, 181 levels in all.
  const int n = FPARSE_MAX_DEPTH;
  const std::string ok[] = {
      repeat("(", n) + "x" + repeat(")", n),
      repeat("sin(", n - 1) + "x" + repeat(")", n - 1),
      repeat("(x+", 60) + repeat("sin(x*", 60) + "x" + repeat(")", 120),
  };
  for (const std::string &text : ok)
    EXPECT_NE(parse(text), nullptr);
  EXPECT_EQ(rec.size(), 0u);

  // The unbalanced texts must be refused for their depth, not for the missing bracket. The fifth
  // has 160 brackets but 60 + 100 + 100 + 1 = 261 tree levels. The last has n brackets, a number
  // allowed above on its own, yet its n powers and the final x make n + 1 levels.
  const std::string too_deep[] = {
      repeat("(", n + 1) + "x" + repeat(")", n + 1),
      repeat("(", 1000) + "x" + repeat(")", 1000),
      repeat("(", 100000),        // unbalanced
      repeat("exp(", 2000) + "x", // unbalanced functions
      repeat("(x+", 60) + repeat("sin(x*", 100) + "x" + repeat(")", 160),
      repeat("x^(", n) + "x" + repeat(")", n),
  };
  for (const std::string &text : too_deep) {
    rec.clear();
    EXPECT_EQ(parse(text), nullptr);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().code, MORV_ERR_FSTR_SYNTAX);
    // Searching backwards from position 0 can only match at the start, so this tests a prefix.
    // What follows the prefix depends on the text and is not compared.
    EXPECT_EQ(rec.last().reason.rfind("expression nested too deeply: ", 0), 0u);
  }
}

TEST_F(FparseErrors, LongTextsAreParsedOrRefusedWithoutHarm) {
  // 100,000 characters: a chain of operators deeper than the bound is refused
  rec.clear();
  // No brackets are involved here, so it is the depth of the tree, one level for each operator,
  // that goes beyond the bound.
  EXPECT_EQ(parse(repeat("x+", 50000) + "x"), nullptr);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().reason.rfind("expression nested too deeply: ", 0), 0u);
  // a chain up to the bound is a tree of that depth
  rec.clear();
  // FPARSE_MAX_DEPTH - 1 operators join FPARSE_MAX_DEPTH copies of x, which is exactly the deepest
  // tree allowed. Sums of 0.5 are exact in a double, so the value can be compared without a
  // tolerance.
  auto chain = parse(repeat("x+", FPARSE_MAX_DEPTH - 1) + "x");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(_morv_fparse_eval(chain.get(), 0.5), 0.5 * FPARSE_MAX_DEPTH);
  // constants fold as they are read, so a long constant sum is one number
  auto sum = parse(repeat("1+", 50000) + "1");
  // The text has as many operators as the chain refused above. It passes because each addition is
  // replaced by its result at once and the tree does not grow. The value is 50000 + 1.
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->kind, SYM_NUMBER);
  EXPECT_EQ(sum->value, 50001.0);
  // a 100,000-digit number and a 100,000-letter name
  auto big = parse(repeat("9", 100000));
  ASSERT_NE(big, nullptr);
  // The number lies far beyond the largest double, about 1.8e308. It becomes infinity without a
  // report.
  EXPECT_EQ(_morv_fparse_eval(big.get(), 0), std::numeric_limits<double>::infinity());
  auto name = parse(repeat("v", 100000) + "*2");
  ASSERT_NE(name, nullptr);
  // The long name is taken as the variable, so evaluating at 3 gives 3 * 2. Only a second,
  // different name would be unknown, as y is in x*y.
  EXPECT_EQ(_morv_fparse_eval(name.get(), 3), 6.0);
  // Nothing has been cleared since the chain at the bound, so this covers all four accepted texts.
  EXPECT_EQ(rec.size(), 0u);
  // 100,000 bytes outside ASCII: one report, escaped
  EXPECT_EQ(parse(repeat("\xff", 100000)), nullptr);
  ASSERT_EQ(rec.size(), 1u);
  // Only the start of the reason is compared: the symbol, the empty accepted part with its four
  // spaces, and the first two escaped bytes.
  EXPECT_EQ(rec.last().reason.rfind("unknown symbol '\\xff':     \\xff\\xff", 0), 0u);
}

} // namespace
