// Floating-point comparison, finiteness tests, arc-mean, vectors and the pointer list.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "support/morvel_test.h"
#include "utils/numerics_int.h"
#include "utils/utils_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FpCmp, RelativeToTheSmallerMagnitude) {
  // The tolerance is eps times the smaller magnitude. For 100 and 102 it is 1, less than the
  // difference of 2, so the result is -1. Against 0 it shrinks to 0. Equal infinities need care,
  // because their difference is NaN.
  const struct {
    double a, b, eps;
    int expected;
  } cases[] = {
      {1., 1. + 1e-17, MORV_EPSILON, 0},  // below one epsilon
      {1., 1. + 4e-16, MORV_EPSILON, -1}, // two ulps apart
      {1. + 4e-16, 1., MORV_EPSILON, 1},
      {1., 1. + 4e-16, MORV_EPSILON_100, 0},
      {0., 1e-300, 0.5, -1}, // against 0 the test is exact
      {1e-300, 0., 0.5, 1},
      {0., 0., 0., 0},
      {-0., 0., 0., 0},
      {100., 101., 0.01, 0}, // |a - b| = 1 <= 0.01 * 100
      {100., 102., 0.01, -1},
      {-5., -5. - 1e-15, MORV_EPSILON_100, 0},
      {kInf, kInf, MORV_EPSILON, 0},
      {-kInf, -kInf, MORV_EPSILON, 0},
      {-kInf, kInf, MORV_EPSILON, -1}, // opposite infinities are never equal
      {kInf, -kInf, MORV_EPSILON, 1},
      {kInf, 1e308, MORV_EPSILON, 1},
      {-kInf, -1e308, MORV_EPSILON, -1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(_morv_fp_cmp(c.a, c.b, c.eps), c.expected) << c.a << " vs " << c.b;
  // Near 2 neighbouring doubles are about 4.4e-16 apart, so 2 + 1e-16 rounds back to 2, while 2 +
  // 1e-15 lands two steps away. That is too far for _morv_FP_same but still within the wider
  // tolerance of _morv_FP_equal.
  EXPECT_TRUE(_morv_FP_same(2., 2. + 1e-16));
  EXPECT_FALSE(_morv_FP_same(2., 2. + 1e-15));
  EXPECT_TRUE(_morv_FP_equal(2., 2. + 1e-15));
  EXPECT_TRUE(_morv_FP_less(1., 1.1));
  // Less means less beyond the tolerance: values that count as equal are not ordered.
  EXPECT_FALSE(_morv_FP_less(1., 1. + 1e-15));
  EXPECT_TRUE(_morv_FP_greater(1.1, 1.));
}

TEST(FiniteTests, ClassifyEveryKindOfValue) {
  // The infinity test returns the sign, 1 or -1, and not just true. The smallest subnormal,
  // 5e-324, still counts as finite, and the sign of a NaN makes no difference.
  const struct {
    double x;
    int finite, nan, inf;
  } cases[] = {
      {0., 1, 0, 0},   {-1.5, 1, 0, 0},   {1e308, 1, 0, 0}, {5e-324, 1, 0, 0},
      {kInf, 0, 0, 1}, {-kInf, 0, 0, -1}, {kNaN, 0, 1, 0},  {-kNaN, 0, 1, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(_morv_isfinite(c.x), c.finite) << c.x;
    EXPECT_EQ(_morv_isnan(c.x), c.nan) << c.x;
    EXPECT_EQ(_morv_isinf(c.x), c.inf) << c.x;
  }
}

TEST(ArcMean, MidpointsOnFiniteAndInfiniteIntervals) {
  // The arc-mean is the tangent of the mean of the two arc tangents: (0.7854 + 1.2490) / 2 =
  // 1.0172, whose tangent is about 1.618, below the arithmetic mean of 2.
  const double tan_mid_1_3 = std::tan((std::atan(1.) + std::atan(3.)) / 2.);
  const struct {
    double x0, x1, expected;
  } cases[] = {
      {1., 3., tan_mid_1_3},
      {3., 1., tan_mid_1_3}, // order does not matter
      {-kInf, kInf, 0.},
      {0., kInf, 1.}, // tan(pi/4)
      {-kInf, 0., -1.},
      {2000., 4000., 8000. / 3.}, // harmonic mean 2/(1/2000 + 1/4000)
      {-4000., -2000., -8000. / 3.},
      {1500., kInf, 3000.}, // harmonic mean with 1/inf = 0
      {-1., 1., 0.},
      {5., 5., 5.},
  };
  for (const auto &c : cases) {
    const double m = _morv_arcmean(c.x0, c.x1);
    // Where the expected value is 0 this comparison is exact, so the symmetric intervals must give
    // 0 without any rounding error. Elsewhere 1e-14 is a relative tolerance.
    EXPECT_EQ(_morv_fp_cmp(m, c.expected, 1e-14), 0) << c.x0 << ", " << c.x1 << " -> " << m;
  }
  const double m = _morv_arcmean(1., 3.);
  EXPECT_GT(m, 1.);
  EXPECT_LT(m, 3.);
}

TEST(Vector, NormScalesAndHandlesDegenerateVectors) {
  // The squares would be 9e400 and 1.6e401, beyond the range of a double, and those of the small
  // vector below would vanish to 0. The results 5e200 and 5e-200 are reached only if the entries
  // are scaled before squaring.
  const double big[] = {3e200, 4e200};
  EXPECT_DOUBLE_EQ(_morv_vector_norm(2, big), 5e200);
  const double small[] = {3e-200, -4e-200};
  EXPECT_DOUBLE_EQ(_morv_vector_norm(2, small), 5e-200);
  const double v[] = {1., 2., 2.};
  EXPECT_DOUBLE_EQ(_morv_vector_norm(3, v), 3.);
  const double zero[] = {0., 0., 0.};
  EXPECT_EQ(_morv_vector_norm(3, zero), 0.);
  EXPECT_EQ(_morv_vector_norm(3, nullptr), 0.);
  EXPECT_EQ(_morv_vector_norm(0, v), 0.);
  EXPECT_EQ(_morv_vector_norm(-1, v), 0.);
  const double with_inf[] = {1., -kInf};
  // Dividing infinity by itself would give NaN, so an infinite entry must not go through ordinary
  // scaling. The norm is positive infinity even for a negative entry.
  EXPECT_EQ(_morv_vector_norm(2, with_inf), kInf);
  const double with_nan[] = {1., kNaN};
  EXPECT_TRUE(std::isnan(_morv_vector_norm(2, with_nan)));
}

TEST(Vector, NormalizeAndScalarProduct) {
  // The norm is 5e200, hence 0.6 and -0.8. The entries are overwritten in place.
  double v[] = {3e200, -4e200};
  _morv_vector_normalize(2, v);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[1], -0.8);
  double zero[] = {0., 0.};
  _morv_vector_normalize(2, zero); // left alone, no NaN
  EXPECT_EQ(zero[0], 0.);
  EXPECT_EQ(zero[1], 0.);
  _morv_vector_normalize(2, nullptr);

  const double a[] = {1., 2., 3.}, b[] = {4., -5., 6.};
  // 1 * 4 - 2 * 5 + 3 * 6 = 12. A null vector or a dimension of 0 gives 0 instead.
  EXPECT_DOUBLE_EQ(_morv_vector_scalar_product(3, a, b), 12.);
  EXPECT_EQ(_morv_vector_scalar_product(3, nullptr, b), 0.);
  EXPECT_EQ(_morv_vector_scalar_product(3, a, nullptr), 0.);
  EXPECT_EQ(_morv_vector_scalar_product(0, a, b), 0.);
}

TEST(SList, AppendGrowsByOneAndFreeReleasesNonNullItems) {
  morv_slist *list = _morv_slist_new();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->items, nullptr);
  EXPECT_EQ(list->n_items, 0);
  // Appending hands the block over to the list, and _morv_slist_free releases it, so the test must
  // not free p1 or p3 itself. A null item is stored and counted like the others.
  void *p1 = _morv_alloc(16);
  void *p3 = _morv_alloc(32);
  _morv_slist_append(list, p1);
  _morv_slist_append(list, nullptr);
  _morv_slist_append(list, p3);
  ASSERT_EQ(list->n_items, 3);
  EXPECT_EQ(list->items[0], p1);
  EXPECT_EQ(list->items[1], nullptr);
  EXPECT_EQ(list->items[2], p3);
  // the sanitizer build checks that the two items and the array are released
  // and that the null item is not touched
  _morv_slist_free(list);
  _morv_slist_free(nullptr);

  // A list that was never appended to has a null item array, and freeing it must cope with that.
  morv_slist *empty = _morv_slist_new();
  _morv_slist_free(empty);
}

} // namespace
