// Hooke-Jeeves direct search.
#include <cmath>

#include "support/morvel_test.h"
#include "utils/numerics_int.h"

namespace {

int g_calls = 0;

double rosenbrock(double *x, void *) {
  ++g_calls;
  const double a = x[1] - x[0] * x[0], b = 1. - x[0];
  return 100. * a * a + b * b;
}

// sum of c_i (x_i - m_i)^2 with the centre m in data
double bowl(double *x, void *data) {
  ++g_calls;
  const double *m = static_cast<const double *>(data);
  double s = 0.;
  for (int i = 0; i < 3; ++i)
    s += (i + 1.) * (x[i] - m[i]) * (x[i] - m[i]);
  return s;
}

TEST(Hooke, FindsTheMinimum) {
  double centre[] = {3., -2., 0.5};
  const struct {
    const char *name;
    MORV_FUNCT_VGENERIC *f;
    void *data;
    int n;
    double start[3];
    double minimum[3];
    double tol;
  } cases[] = {
      {"Rosenbrock", rosenbrock, nullptr, 2, {-1.2, 1., 0.}, {1., 1., 0.}, 1e-3},
      {"bowl from 0", bowl, centre, 3, {0., 0., 0.}, {3., -2., 0.5}, 1e-5},
      {"bowl from far", bowl, centre, 3, {100., 50., -70.}, {3., -2., 0.5}, 1e-5},
  };
  for (const auto &c : cases) {
    double end[3] = {0., 0., 0.};
    const int iters = _morv_hooke(c.f, c.data, c.n, c.start, end, 0.5, 1e-8, 5000);
    EXPECT_GT(iters, 0) << c.name;
    EXPECT_LT(iters, 5000) << c.name;
    for (int i = 0; i < c.n; ++i)
      EXPECT_NEAR(end[i], c.minimum[i], c.tol) << c.name << " " << i;
  }
}

TEST(Hooke, IterationLimitAndBestPoint) {
  double centre[] = {3., -2., 0.5};
  const double start[] = {0., 0., 0.};
  double start_copy[] = {0., 0., 0.};
  double end[3];
  // stopped after a few iterations, the end point is still no worse than the start
  for (int itermax : {1, 2, 5}) {
    g_calls = 0;
    EXPECT_EQ(_morv_hooke(bowl, centre, 3, start, end, 0.5, 1e-8, itermax), itermax);
    EXPECT_GT(g_calls, 0);
    EXPECT_LE(bowl(end, centre), bowl(start_copy, centre));
  }
  // no iteration at all when the step is already below epsilon
  EXPECT_EQ(_morv_hooke(bowl, centre, 3, start, end, 0.5, 1., 100), 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(end[i], start[i]);
}

} // namespace
