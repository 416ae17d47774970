// The contract of HINV: the error in u, |F(X(u)) - u|, stays below the
// requested u-resolution everywhere, for several families, orders and
// resolutions, with and without a known mode; the interpolant is monotone for
// orders 1 and 3; the generator's own estimate of the error agrees.
#include <cmath>
#include <string>
#include <vector>

#include "hinv/inversion_test.h"

namespace {

using namespace invtest;

struct Case {
  std::string family;
  int order;
  double u_resolution;
  bool standard; // the library's object, which knows the mode
};

// Order 1 is paired with 1e-8 alone, while orders 3 and 5 run at three resolutions, so a family
// adds 2 * (1 + 2 * 3) = 14 cases.
std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const Family &f : families())
    for (bool standard : {true, false}) {
      cases.push_back({f.name, 1, 1e-8, standard});
      for (int order : {3, 5})
        for (double res : {1e-8, 1e-10, 1e-12})
          cases.push_back({f.name, order, res, standard});
    }
  return cases;
}

std::string case_name(const testing::TestParamInfo<Case> &info) {
  const Case &c = info.param;
  // The exponent is rounded, not truncated: 1e-8 gives 8 + 0.5, cast to 8, even if log10 comes out
  // a hair below 8. Names must differ between cases, hence all four fields go in.
  return c.family + "_order" + std::to_string(c.order) + "_res" +
         std::to_string(static_cast<int>(-std::log10(c.u_resolution) + 0.5)) +
         (c.standard ? "_mode" : "_nomode");
}

class HinvAccuracy : public testing::TestWithParam<Case> {
protected:
  morvtest::ReportRecorder rec;
};

constexpr int kGrid = 1000000;

TEST_P(HinvAccuracy, UErrorBelowResolutionEverywhere) {
  const Case &c = GetParam();
  const Family &f = family(c.family);
  MORV_DISTR *distr = c.standard ? f.standard() : own_distr(f);
  ASSERT_NE(distr, nullptr);
  MORV_PAR *par = morv_hinv_new(distr);
  ASSERT_EQ(morv_hinv_set_order(par, c.order), MORV_OK);
  ASSERT_EQ(morv_hinv_set_u_resolution(par, c.u_resolution), MORV_OK);
  MORV_URNG *urng = morvtest::mt_urng(17);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(rec.size(), 0u) << rec.last().reason;

  const auto F = normalised_cdf(f);
  // Starting prev at -kInf keeps the first point from counting as a decrease.
  double worst = 0., worst_u = 0., prev = -kInf;
  int decreasing = 0;
  for (double u : stratified_u(kGrid, 99)) {
    const double x = morv_hinv_eval_approxinvcdf(gen, u);
    ASSERT_TRUE(x >= f.left && x <= f.right) << "u = " << u << " x = " << x;
    const double err = std::fabs(F(x) - u);
    if (err > worst) {
      worst = err;
      worst_u = u;
    }
    // Counting drops in x tests monotonicity only if the points u arrive in ascending order; a
    // shuffled grid would break this check but not the error check.
    if (x < prev) ++decreasing;
    prev = x;
  }
  EXPECT_LE(worst, c.u_resolution) << "at u = " << worst_u << ", ratio " << worst / c.u_resolution
                                   << ", intervals " << morv_hinv_get_n_intervals(gen);
  if (c.order < 5) {
    EXPECT_EQ(decreasing, 0);
  }

  // Both outputs start at -1, so an estimate that leaves them unwritten fails the checks below.
  double max_error = -1., mae = -1.;
  ASSERT_EQ(morv_hinv_estimate_error(gen, 100000, &max_error, &mae), MORV_OK);
  EXPECT_LE(max_error, c.u_resolution);
  // The estimate uses its own points and may miss the worst one, so it may fall short of the
  // measured maximum, but by no more than a factor of four.
  EXPECT_GE(max_error, 0.25 * worst);
  EXPECT_GT(mae, 0.);
  EXPECT_LE(mae, max_error);

  morv_free(gen);
  morv_distr_free(distr);
  morv_urng_free(urng);
}

INSTANTIATE_TEST_SUITE_P(Families, HinvAccuracy, testing::ValuesIn(all_cases()), case_name);

} // namespace
