// Functions of a continuous distribution given as text.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "distr/distr_int.h"
#include "support/morvel_test.h"

namespace {

// Holding the object in a unique_ptr matters because a failed ASSERT returns from the test body at
// once; the destructor still calls morv_distr_free then.
struct DistrDeleter {
  void operator()(MORV_DISTR *d) const { morv_distr_free(d); }
};
using Distr = std::unique_ptr<MORV_DISTR, DistrDeleter>;

Distr cont() { return Distr(morv_distr_cont_new()); }

// the text the caller gets (and frees); "<null>" for none
std::string take(char *text) {
  // Building a std::string from a null pointer is undefined, so a missing text becomes a marker
  // that EXPECT_EQ can compare and print. Otherwise the text is copied first and freed after,
  // since the copy reads the buffer.
  if (text == nullptr) return "<null>";
  std::string s(text);
  free(text);
  return s;
}

// Passed as a plain function pointer, so an object using it has a density but no expression tree.
// The tests also compare its address to see whether the setter left it in place.
double std_normal_kernel(double x, const MORV_DISTR *) { return std::exp(-x * x / 2); }

// Both signs and zero are covered, so the derivative -x * f is checked where it is positive, zero
// and negative.
const double kPoints[] = {-2.5, -1.0, -0.3, 0.0, 0.4, 1.7, 3.2};

class ContStr : public morvtest::WithReports {};

TEST_F(ContStr, DensityTextGivesDensityAndDerivative) {
  Distr d = cont();
  EXPECT_EQ(morv_distr_cont_set_pdfstr(d.get(), "exp(-x^2/2)"), MORV_OK);
  for (double x : kPoints) {
    const double f = std::exp(-x * x / 2);
    EXPECT_NEAR(morv_distr_cont_eval_pdf(x, d.get()), f, 1e-15);
    EXPECT_NEAR(morv_distr_cont_eval_dpdf(x, d.get()), -x * f, 1e-15);
  }
  // The text is written out from the parsed tree, not echoed: spacing differs from the input and a
  // leading minus is printed as " - ".
  EXPECT_EQ(take(morv_distr_cont_get_pdfstr(d.get())), "exp( - x^2 / 2)");
  // The derivative is kept in quotient rule form and not reduced. At x = 1.7 the factor is ((2 *
  // 1.7) * 2) / 4 = 1.7, so the whole is -x * f as checked in the loop.
  EXPECT_EQ(take(morv_distr_cont_get_dpdfstr(d.get())), " - exp( - x^2 / 2) * (((2 * x) * 2) / 4)");
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(ContStr, ADensityGivenAsTextMayBeReplaced) {
  Distr d = cont();
  ASSERT_EQ(morv_distr_cont_set_pdfstr(d.get(), "exp(-x^2/2)"), MORV_OK);
  ASSERT_EQ(morv_distr_cont_set_pdfstr(d.get(), "1/(1+x^2)"), MORV_OK);
  // At x = 1 the new text gives 1 / (1 + 1) = 0.5, where the first one would give exp(-0.5), about
  // 0.607.
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(1.0, d.get()), 0.5);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_dpdf(1.0, d.get()), -0.5); // -2x / (1 + x^2)^2
  // a log-density given as text is replaced by a density as well
  ASSERT_EQ(morv_distr_cont_set_logpdfstr(d.get(), "-x^2"), MORV_OK);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(1.0, d.get()), std::exp(-1.0));
  ASSERT_EQ(morv_distr_cont_set_pdfstr(d.get(), "2*x"), MORV_OK);
  // Going back to a density must drop the log-density and its derivative too, or the object would
  // describe two different laws. The slope 2 of 2*x, checked last, shows that the derivative was
  // renewed as well.
  EXPECT_EQ(morv_distr_cont_get_logpdf(d.get()), nullptr);
  EXPECT_EQ(morv_distr_cont_get_dlogpdf(d.get()), nullptr);
  EXPECT_EQ(take(morv_distr_cont_get_logpdfstr(d.get())), "<null>");
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_dpdf(5.0, d.get()), 2.0);
}

TEST_F(ContStr, AFunctionOfTheCallerIsNotOverwritten) {
  Distr d = cont();
  ASSERT_EQ(morv_distr_cont_set_pdf(d.get(), std_normal_kernel), MORV_OK);
  rec.clear();
  // Text may replace text, but not a function pointer set by the caller. The refusal is a warning,
  // and the pointer comparison below shows that the old function is still installed.
  EXPECT_EQ(morv_distr_cont_set_pdfstr(d.get(), "x"), MORV_ERR_DISTR_SET_FAILED);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().objid, "unknown");
  EXPECT_EQ(rec.last().reason, "Overwriting of PDF not allowed");
  EXPECT_EQ(morv_distr_cont_get_pdf(d.get()), std_normal_kernel);
  // The log-density setter is refused although only a density was set: either form would redefine
  // the same function.
  EXPECT_EQ(morv_distr_cont_set_logpdfstr(d.get(), "x"), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of logPDF not allowed");
  // no tree: the text getter has nothing to give
  rec.clear();
  EXPECT_EQ(take(morv_distr_cont_get_pdfstr(d.get())), "<null>");
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().type, "error");
  // The getter reports against "(null)" because the missing tree is the null pointer here, while
  // the setter's warning above names the object "unknown".
  EXPECT_EQ(rec.last().objid, "(null)");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
}

TEST_F(ContStr, DistributionFunctionTextInstallsDensityAndItsDerivative) {
  // exponential distribution: CDF 1 - exp(-x), density exp(-x), derivative -exp(-x)
  Distr d = cont();
  // One text feeds three functions: it is differentiated once for the density and once more for
  // the density's derivative. The checks after the loop show that both derived trees can be
  // printed too.
  ASSERT_EQ(morv_distr_cont_set_cdfstr(d.get(), "1-exp(-x)"), MORV_OK);
  for (double x : {0.0, 0.5, 1.0, 4.0}) {
    EXPECT_NEAR(morv_distr_cont_eval_cdf(x, d.get()), 1 - std::exp(-x), 1e-15);
    EXPECT_NEAR(morv_distr_cont_eval_pdf(x, d.get()), std::exp(-x), 1e-15);
    EXPECT_NEAR(morv_distr_cont_eval_dpdf(x, d.get()), -std::exp(-x), 1e-15);
  }
  EXPECT_EQ(take(morv_distr_cont_get_cdfstr(d.get())), "1 - exp( - x)");
  EXPECT_NE(take(morv_distr_cont_get_pdfstr(d.get())), "<null>");
  EXPECT_NE(take(morv_distr_cont_get_dpdfstr(d.get())), "<null>");
  EXPECT_EQ(rec.size(), 0u);

  // a density of the caller is replaced by the derivative
  Distr c = cont();
  ASSERT_EQ(morv_distr_cont_set_pdf(c.get(), std_normal_kernel), MORV_OK);
  ASSERT_EQ(morv_distr_cont_set_cdfstr(c.get(), "x^3"), MORV_OK);
  // x^3 gives the density 3 * x^2 = 12 and the derivative 6 * x = 12 at x = 2; the caller's kernel
  // would have given exp(-2), about 0.135.
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(2.0, c.get()), 12.0);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_dpdf(2.0, c.get()), 12.0);
  // but a density given as text stays
  Distr t = cont();
  ASSERT_EQ(morv_distr_cont_set_pdfstr(t.get(), "3*x^2"), MORV_OK);
  ASSERT_EQ(morv_distr_cont_set_cdfstr(t.get(), "x^4"), MORV_OK);
  // The derivative of x^4 would be 4 * 8 = 32 at x = 2, so 12 proves that the density text 3*x^2
  // was kept. A second CDF text is refused, unlike a second density text.
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(2.0, t.get()), 12.0);
  EXPECT_EQ(morv_distr_cont_set_cdfstr(t.get(), "x"), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of CDF not allowed");
}

TEST_F(ContStr, CdfTextWithoutDerivativeIsStillSet) {
  Distr d = cont();
  // Base and exponent both depend on x, which the symbolic derivative cannot handle. The setter
  // still returns MORV_OK: the CDF works, 1 - 2^(-2) = 0.75, and only the density and its
  // derivative stay null.
  EXPECT_EQ(morv_distr_cont_set_cdfstr(d.get(), "1-x^(-x)"), MORV_OK);
  EXPECT_TRUE(rec.has(MORV_ERR_FSTR_DERIV, "cannot derivate subtree at '^'"));
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_cdf(2.0, d.get()), 0.75);
  EXPECT_EQ(morv_distr_cont_get_pdf(d.get()), nullptr);
  EXPECT_EQ(morv_distr_cont_get_dpdf(d.get()), nullptr);
}

TEST_F(ContStr, LogDensityText) {
  Distr d = cont();
  ASSERT_EQ(morv_distr_cont_set_logpdfstr(d.get(), "-x^2/2"), MORV_OK);
  for (double x : kPoints) {
    const double f = std::exp(-x * x / 2);
    EXPECT_NEAR(morv_distr_cont_eval_logpdf(x, d.get()), -x * x / 2, 1e-15);
    EXPECT_NEAR(morv_distr_cont_eval_dlogpdf(x, d.get()), -x, 1e-15);
    // No density text was given, so the density is the exponential of the log-density and its
    // derivative is -x times that. This is why the density has values but its text getter returns
    // nothing.
    EXPECT_NEAR(morv_distr_cont_eval_pdf(x, d.get()), f, 1e-15);
    EXPECT_NEAR(morv_distr_cont_eval_dpdf(x, d.get()), -x * f, 1e-15);
  }
  EXPECT_EQ(take(morv_distr_cont_get_logpdfstr(d.get())), " - x^2 / 2");
  EXPECT_EQ(take(morv_distr_cont_get_dlogpdfstr(d.get())), " - ((2 * x) * 2) / 4");
  EXPECT_EQ(take(morv_distr_cont_get_pdfstr(d.get())), "<null>");
  // without a derivative the log-density stays
  Distr e = cont();
  // Unlike the CDF setter, this one reports the missing derivative in its return code. The
  // function is installed all the same: x^x is 4 at x = 2, so the density is exp(4).
  EXPECT_EQ(morv_distr_cont_set_logpdfstr(e.get(), "x^x"), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(2.0, e.get()), std::exp(4.0));
  EXPECT_EQ(morv_distr_cont_get_dpdf(e.get()), nullptr);
}

TEST_F(ContStr, LogCdfAndHazardRateTexts) {
  Distr d = cont();
  // Gumbel distribution: log CDF -exp(-x)
  ASSERT_EQ(morv_distr_cont_set_logcdfstr(d.get(), "-exp(-x)"), MORV_OK);
  // The CDF is obtained by exponentiating the log CDF.
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_cdf(0.5, d.get()), std::exp(-std::exp(-0.5)));
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_logcdf(0.5, d.get()), -std::exp(-0.5));
  EXPECT_EQ(take(morv_distr_cont_get_logcdfstr(d.get())), " - exp( - x)");
  EXPECT_EQ(morv_distr_cont_set_logcdfstr(d.get(), "x"), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of logCDF not allowed");
  // Weibull with shape 2: hazard rate 2 x
  ASSERT_EQ(morv_distr_cont_set_hrstr(d.get(), "2*x"), MORV_OK);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_hr(1.5, d.get()), 3.0);
  EXPECT_EQ(take(morv_distr_cont_get_hrstr(d.get())), "2 * x");
  EXPECT_EQ(morv_distr_cont_set_hrstr(d.get(), "x"), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of HR not allowed");
}

TEST_F(ContStr, SyntaxErrorLeavesTheFunctionUnset) {
  Distr d = cont();
  ASSERT_EQ(morv_distr_cont_set_mode(d.get(), 0.0), MORV_OK);
  // Guards the check further down: without the flag set here, finding it cleared after the failed
  // call would prove nothing.
  ASSERT_TRUE(d->set & MORV_DS_MODE);
  rec.clear();
  EXPECT_EQ(morv_distr_cont_set_pdfstr(d.get(), "exp(x"), MORV_ERR_DISTR_SET_FAILED);
  // Order matters in this check: the parser reports the unclosed parenthesis first, then the
  // setter adds its own report for the object.
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.reports()[0].objid, "FSTRING");
  EXPECT_EQ(rec.reports()[0].code, MORV_ERR_FSTR_SYNTAX);
  EXPECT_EQ(rec.reports()[1].objid, "unknown");
  EXPECT_EQ(rec.reports()[1].type, "error");
  EXPECT_EQ(rec.reports()[1].code, MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.reports()[1].reason, "Syntax error in function string");
  EXPECT_EQ(rec.reports()[1].file, "src/distr/cont_str");
  EXPECT_EQ(morv_distr_cont_get_pdf(d.get()), nullptr);
  EXPECT_FALSE(d->set & MORV_DS_MODE); // the derived part is cleared before the parse
  // every setter reports a syntax error the same way
  int (*setters[])(MORV_DISTR *,
                   const char *) = {morv_distr_cont_set_logpdfstr, morv_distr_cont_set_cdfstr,
                                    morv_distr_cont_set_logcdfstr, morv_distr_cont_set_hrstr};
  // The setters can share one object because a failed parse installs nothing that could make the
  // next call refuse for another reason. In "x*y" the name y is what the parser rejects.
  for (auto set : setters) {
    rec.clear();
    EXPECT_EQ(set(d.get(), "x*y"), MORV_ERR_DISTR_SET_FAILED);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_SET_FAILED, "Syntax error in function string"));
  }
  EXPECT_EQ(morv_distr_cont_get_cdf(d.get()), nullptr);
  EXPECT_EQ(morv_distr_cont_get_hr(d.get()), nullptr);
}

TEST_F(ContStr, DensityWithoutDerivative) {
  Distr d = cont();
  // The return code alone tells the caller that the derivative is missing; the setter adds no
  // report to the one from the derivation. Value and text of x^x remain usable, with 2^2 = 4.
  EXPECT_EQ(morv_distr_cont_set_pdfstr(d.get(), "x^x"), MORV_ERR_DISTR_DATA_MISSING);
  ASSERT_EQ(rec.size(), 1u); // the derivative's own report
  EXPECT_EQ(rec.last().code, MORV_ERR_FSTR_DERIV);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(2.0, d.get()), 4.0);
  EXPECT_EQ(morv_distr_cont_get_dpdf(d.get()), nullptr);
  EXPECT_EQ(take(morv_distr_cont_get_pdfstr(d.get())), "x^x");
  EXPECT_EQ(take(morv_distr_cont_get_dpdfstr(d.get())), "<null>");
}

TEST_F(ContStr, NullObjectsTextsAndOtherKinds) {
  EXPECT_EQ(morv_distr_cont_set_pdfstr(nullptr, "x"), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().objid, "(null)");
  Distr d = cont();
  int (*setters[])(MORV_DISTR *, const char *) = {
      morv_distr_cont_set_pdfstr, morv_distr_cont_set_logpdfstr, morv_distr_cont_set_cdfstr,
      morv_distr_cont_set_logcdfstr, morv_distr_cont_set_hrstr};
  MORV_DISTR *discrete = morv_distr_discr_new();
  for (auto set : setters) {
    rec.clear();
    // A null text is an error, while an object of the wrong kind is only a warning. Neither call
    // installs anything, which the getter loop below relies on when it expects d to have no tree.
    EXPECT_EQ(set(d.get(), nullptr), MORV_ERR_NULL_POINTER);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().objid, "(null)");
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(set(discrete, "x"), MORV_ERR_DISTR_INVALID);
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  }
  char *(*getters[])(const MORV_DISTR *) = {
      morv_distr_cont_get_pdfstr,     morv_distr_cont_get_dpdfstr, morv_distr_cont_get_logpdfstr,
      morv_distr_cont_get_dlogpdfstr, morv_distr_cont_get_cdfstr,  morv_distr_cont_get_logcdfstr,
      morv_distr_cont_get_hrstr};
  for (auto get : getters) {
    rec.clear();
    EXPECT_EQ(get(nullptr), nullptr);
    EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
    EXPECT_EQ(get(d.get()), nullptr); // no tree
    EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
    EXPECT_EQ(get(discrete), nullptr);
    EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
    EXPECT_EQ(rec.last().type, "warning");
  }
  morv_distr_free(discrete);
}

TEST_F(ContStr, DerivedObjectsRefuseADensityWithoutReport) {
  Distr d = cont();
  // Setting base directly makes d a derived object. Freeing d releases the base too, so it must
  // not be freed here.
  d->base = morv_distr_cont_new(); // owned by d
  // The return code is the only sign of the refusal, hence the check that nothing was recorded.
  EXPECT_EQ(morv_distr_cont_set_pdfstr(d.get(), "x"), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(morv_distr_cont_set_logpdfstr(d.get(), "x"), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.size(), 0u);
  EXPECT_EQ(morv_distr_cont_get_pdf(d.get()), nullptr);
}

// Raw pointers are used because the original has to be freed in the middle of the test, before the
// clone is evaluated.
TEST_F(ContStr, CloneOwnsItsTrees) {
  MORV_DISTR *d = morv_distr_cont_new();
  ASSERT_EQ(morv_distr_cont_set_pdfstr(d, "exp(-abs(x))"), MORV_OK);
  ASSERT_EQ(morv_distr_cont_set_cdfstr(d, "x/2"), MORV_OK);
  ASSERT_EQ(morv_distr_cont_set_logcdfstr(d, "x"), MORV_ERR_DISTR_SET_FAILED);
  ASSERT_EQ(morv_distr_cont_set_hrstr(d, "sqrt(x)"), MORV_OK);
  MORV_DISTR *c = morv_distr_clone(d);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->data.cont.pdf_tree, d->data.cont.pdf_tree);
  // If the clone shared any tree with the original, the evaluations below would read freed memory,
  // and freeing the clone would release that tree twice.
  morv_distr_free(d);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(-1.0, c), std::exp(-1.0));
  // The derivative of exp(-abs(x)) is positive left of zero, so at x = -1 it equals the density,
  // exp(-1).
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_dpdf(-1.0, c), std::exp(-1.0));
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_cdf(1.0, c), 0.5);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_hr(4.0, c), 2.0);
  EXPECT_EQ(take(morv_distr_cont_get_pdfstr(c)), "exp( - abs(x))");
  morv_distr_free(c);
}

} // namespace
