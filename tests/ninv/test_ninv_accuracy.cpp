// The accuracy of NINV's inverses over (0, 1). Regula falsi stops when the
// error in u is at most (u_max - u_min) x_res or when its bracket is shorter
// than x_res |x|, so its error is at most x_res max(1, f(x)|x|); Newton's
// method stops only when the error is below x_res. Regula falsi must end
// within the default number of iterations on these distributions, down to
// tails of probability 1e-8 (further out, in the Cauchy tails say, both need
// more iterations than the default allows). Newton's method may run out of
// iterations where its relative step cannot get below x_res (a root near 0
// at x_res 1e-12), but its result must still be within the bound.
#include <cmath>
#include <string>
#include <vector>

#include "hinv/inversion_test.h"

namespace {

using namespace invtest;

struct Case {
  std::string family;
  double x_resolution;
  bool newton;
  bool table;
};

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const Family &f : families())
    for (double res : {1e-8, 1e-10, 1e-12})
      for (bool newton : {false, true})
        for (bool table : {false, true})
          cases.push_back({f.name, res, newton, table});
  return cases;
}

std::string case_name(const testing::TestParamInfo<Case> &info) {
  const Case &c = info.param;
  return c.family + "_res" + std::to_string(static_cast<int>(-std::log10(c.x_resolution) + 0.5)) +
         (c.newton ? "_newton" : "_regula") + (c.table ? "_table" : "");
}

class NinvAccuracy : public testing::TestWithParam<Case> {
protected:
  morvtest::ReportRecorder rec;
};

constexpr int kGrid = 20000;

TEST_P(NinvAccuracy, ErrorInUWithinTheResolution) {
  const Case &c = GetParam();
  const Family &f = family(c.family);
  MORV_DISTR *distr = f.standard();
  MORV_PAR *par = morv_ninv_new(distr);
  if (c.newton) {
    ASSERT_EQ(morv_ninv_set_usenewton(par), MORV_OK);
  }
  if (c.table) morv_ninv_set_table(par, 100);
  ASSERT_EQ(morv_ninv_set_x_resolution(par, c.x_resolution), MORV_OK);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);

  // the inverse works on the distribution function itself, which on a
  // truncated domain covers only [lo, hi]
  const double lo = (f.left > -kInf) ? f.cdf(f.left) : 0.;
  const double hi = (f.right < kInf) ? f.cdf(f.right) : 1.;
  double worst = 0., worst_u = 0.;
  for (double v : stratified_u(kGrid, 7, {1e-8, 1e-6})) {
    const double u = lo + v * (hi - lo);
    const double x = morv_ninv_eval_approxinvcdf(gen, u);
    ASSERT_TRUE(x >= f.left && x <= f.right) << "u = " << u << " x = " << x;
    const double bound =
        c.newton ? c.x_resolution : c.x_resolution * std::max(1., f.pdf(x) * std::fabs(x));
    // the test's and the library's distribution functions differ by round-off
    const double ratio = std::max(std::fabs(f.cdf(x) - u) - 4e-16, 0.) / bound;
    if (ratio > worst) {
      worst = ratio;
      worst_u = u;
    }
  }
  EXPECT_LE(worst, 1.) << "at u = " << worst_u;
  if (!c.newton) {
    EXPECT_FALSE(rec.has(MORV_ERR_GEN_SAMPLING)) << rec.last().reason;
  }
  morv_free(gen);
  morv_distr_free(distr);
}

INSTANTIATE_TEST_SUITE_P(Families, NinvAccuracy, testing::ValuesIn(all_cases()), case_name);

} // namespace
