// Transformed density rejection on densities given as text: the derivative
// the method needs comes from the symbolic derivative of the text.
#include <cmath>
#include <vector>

#include "support/morvel_test.h"

namespace {

struct Case {
  const char *pdf;
  double left, right;
  double (*cdf)(double);
};

const Case kCases[] = {
    // standard normal, unnormalised
    {"exp(-x^2/2)", -INFINITY, INFINITY,
     [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }},
    // gamma with shape 3: the derivative uses the product rule
    {"x^2*exp(-x)/2", 0, INFINITY, [](double x) { return 1 - std::exp(-x) * (1 + x + x * x / 2); }},
    // logistic density, a quotient
    {"exp(-x)/(1+exp(-x))^2", -INFINITY, INFINITY, [](double x) { return 1 / (1 + std::exp(-x)); }},
};

class TdrText : public morvtest::WithReports {};

TEST_F(TdrText, SamplesFollowTheTextDensity) {
  for (const Case &c : kCases) {
    MORV_DISTR *d = morv_distr_cont_new();
    ASSERT_EQ(morv_distr_cont_set_pdfstr(d, c.pdf), MORV_OK) << c.pdf;
    ASSERT_NE(morv_distr_cont_get_dpdf(d), nullptr);
    if (c.left > -INFINITY || c.right < INFINITY) {
      ASSERT_EQ(morv_distr_cont_set_domain(d, c.left, c.right), MORV_OK);
    }
    MORV_PAR *par = morv_tdr_new(d);
    ASSERT_NE(par, nullptr) << c.pdf;
    MORV_URNG *urng = morvtest::mt_urng(20261222);
    morv_set_urng(par, urng);
    MORV_GEN *gen = morv_init(par);
    ASSERT_NE(gen, nullptr) << c.pdf;
    std::vector<double> xs(100000);
    for (double &x : xs)
      x = morv_sample_cont(gen);
    EXPECT_GT(morvtest::ks_pvalue(xs, c.cdf), 1e-4) << c.pdf;
    morv_free(gen);
    morv_urng_free(urng);
    morv_distr_free(d);
  }
  EXPECT_EQ(rec.size(), 0u);
}

} // namespace
