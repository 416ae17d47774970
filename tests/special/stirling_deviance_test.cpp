// The Stirling correction of log-gamma and the deviance k log(k/m) + m - k,
// against values computed with mpmath at 700 digits from the same doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "special/special_int.h"

namespace {

TEST(SpecialStirlingError, MatchesReferenceOnBothSidesOfTheSeriesSwitch) {
  struct Case {
    double x, ref;
  };
  const Case table[] = {
      {1e-300, 344.46882541590217985},      {0.5, 0.15342640972002734529},
      {3.0, 0.027677925684998339149},       {9.9, 0.008414653894090263252},
      {10.1, 0.0082481364953130551077},     {1000.0, 0.000083333330555556349206},
      {1e+300, 8.3333333333333328958e-302},
  };
  for (const Case &c : table)
    // the correction is added to logarithms: its absolute error is what counts
    // (below the series it is the rounding of log-gamma)
    EXPECT_NEAR(_morv_special_stirling_error(c.x), c.ref, 8e-15 + 1e-14 * std::fabs(c.ref)) << c.x;
  EXPECT_NEAR(_morv_special_stirling_error(10.1), 0.0082481364953130551077, 1e-17);
  EXPECT_TRUE(std::isnan(_morv_special_stirling_error(0.0)));
  EXPECT_TRUE(std::isnan(_morv_special_stirling_error(std::numeric_limits<double>::infinity())));
}

TEST(SpecialDeviance, MatchesReferenceFromNearlyEqualToFarApart) {
  struct Case {
    double k, m, k_minus_m, ref;
  };
  // k - m is the exact difference of the two doubles, rounded
  const Case table[] = {
      {3.0, 1e-300, 3.0, 2072.6224205606454446},
      {5e+299, 5.000000000005e+299, -5.0000943547565455e+287, 2.5000943556451606646e+275},
      {1e10, 10000100000.0, -100000.0, 0.49999666669166646667},
      {2.5, 3.0, -0.5, 0.044196108015113434471},
      {1e+300, 1.0, 1e+300, 6.8977552789821374147e+302},
      {1.0, 1e+300, -1e+300, 1.0000000000000000525e+300},
      {0.1, 0.10000001, -9.999999994736442e-09, 4.9999996614031334389e-16},
  };
  for (const Case &c : table)
    EXPECT_NEAR(_morv_special_deviance(c.k, c.m, c.k_minus_m), c.ref, 1e-14 * c.ref)
        << c.k << " " << c.m;
  EXPECT_EQ(_morv_special_deviance(2.0, 2.0, 0.0), 0.0);
  EXPECT_EQ(_morv_special_deviance(2.0, 0.0, 2.0), std::numeric_limits<double>::infinity());
}

} // namespace
