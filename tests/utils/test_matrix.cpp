// Dense matrix routines: Cholesky factor, inverse, determinant, symmetric
// eigen-decomposition, reassembly and printing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/morvel_test.h"
#include "utils/numerics_int.h"

namespace {

using Mat = std::vector<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Largest absolute entry, used to turn absolute errors into relative ones. An empty matrix gives
// 0.
double max_abs(const Mat &m) {
  double r = 0.;
  for (double x : m)
    r = std::max(r, std::fabs(x));
  return r;
}

// Matrices are stored row by row, entry (i, j) at i * n + j. Only the lower triangle is drawn and
// each value is written to both places, so the symmetry is exact. A scale of 1e300 or 1e-300 moves
// the entries towards the limits of the double range.
Mat random_symmetric(int n, std::mt19937_64 &rng, double scale = 1.) {
  std::normal_distribution<double> N;
  Mat a(static_cast<size_t>(n) * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j)
      a[i * n + j] = a[j * n + i] = scale * N(rng);
  return a;
}

// Q diag(values) Q^T with a random orthogonal Q (product of reflections)
Mat with_eigenvalues(const std::vector<double> &values, std::mt19937_64 &rng) {
  const int n = static_cast<int>(values.size());
  std::normal_distribution<double> N;
  Mat q(static_cast<size_t>(n) * n, 0.);
  for (int i = 0; i < n; ++i)
    q[i * n + i] = 1.;
  // Each round applies the reflection I - 2 v v^T / (v^T v) to the columns of q. A reflection is
  // orthogonal for any nonzero v, so q stays orthogonal up to rounding, starting from the
  // identity.
  for (int r = 0; r < 3; ++r) {
    std::vector<double> v(n);
    double vv = 0.;
    for (double &x : v) {
      x = N(rng);
      vv += x * x;
    }
    for (int c = 0; c < n; ++c) {
      // The product of v with column c is finished before the column is changed, as the update
      // needs the old entries.
      double t = 0.;
      for (int i = 0; i < n; ++i)
        t += v[i] * q[i * n + c];
      for (int i = 0; i < n; ++i)
        q[i * n + c] -= 2. * t * v[i] / vv;
    }
  }
  Mat a(static_cast<size_t>(n) * n);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) {
      // Entry (i, k) is the sum over j of q(i, j) * values[j] * q(k, j), so the columns of q are
      // the eigenvectors.
      double t = 0.;
      for (int j = 0; j < n; ++j)
        t += q[i * n + j] * values[j] * q[k * n + j];
      a[i * n + k] = t;
    }
  // The sums for (i, k) and (k, i) multiply in a different order and may differ in the last bit.
  // Copying the lower triangle upwards makes the matrix exactly symmetric.
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < i; ++k)
      a[k * n + i] = a[i * n + k];
  return a;
}

// Two measures that together judge a decomposition without knowing the true eigenvectors. These
// are not unique: their signs are free, and within a repeated eigenvalue any orthonormal basis
// will do.
struct EigenCheck {
  double reconstruction; // max |V^T diag V - A| / max |A|
  double orthonormality; // max |V V^T - I|
};

EigenCheck check_eigen(int n, const Mat &a, const std::vector<double> &values, const Mat &v) {
  Mat back(static_cast<size_t>(n) * n);
  // The matrix is put together again by the library's own _morv_matrix_from_eigen, so a fault in
  // either routine shows up as a reconstruction error.
  EXPECT_EQ(_morv_matrix_from_eigen(n, v.data(), values.data(), back.data()), MORV_OK);
  EigenCheck c{0., 0.};
  for (int i = 0; i < n * n; ++i)
    c.reconstruction = std::max(c.reconstruction, std::fabs(back[i] - a[i]));
  const double scale = max_abs(a);
  // The zero matrix has scale 0; its error is left absolute to avoid dividing 0 by 0.
  if (scale > 0.) c.reconstruction /= scale;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) {
      // Eigenvectors are the rows of v, so row i begins at i * n. The product of two rows should
      // be 1 for i == k and 0 otherwise.
      const double dot = _morv_vector_scalar_product(n, v.data() + i * n, v.data() + k * n);
      c.orthonormality = std::max(c.orthonormality, std::fabs(dot - (i == k ? 1. : 0.)));
    }
  return c;
}

class Matrix : public morvtest::WithReports {};

TEST_F(Matrix, CholeskyOfTheExamplesAndOfRandomMatrices) {
  const double s[] = {4., 2., 2., 3.};
  // Filled with 9 so that the check of l[1] proves the routine writes the zero above the diagonal.
  // The rest follows by hand: sqrt(4) = 2, 2 / 2 = 1 and sqrt(3 - 1 * 1) = sqrt(2).
  double l[4] = {9., 9., 9., 9.};
  ASSERT_EQ(_morv_matrix_cholesky(2, s, l), MORV_OK);
  EXPECT_DOUBLE_EQ(l[0], 2.);
  EXPECT_EQ(l[1], 0.);
  EXPECT_DOUBLE_EQ(l[2], 1.);
  EXPECT_DOUBLE_EQ(l[3], std::sqrt(2.));

  // A matrix is refused as soon as a pivot is not positive. The indefinite one leaves 1 - 2 * 2 =
  // -3 for the second pivot, the singular one exactly 0. A NaN pivot must fail too, though no
  // comparison with it holds.
  const struct {
    Mat s;
  } not_pd[] = {
      {{1., 2., 2., 1.}},     // indefinite
      {{0., 0., 0., 1.}},     // zero first entry
      {{-4., 0., 0., 1.}},    // negative first entry
      {{1., 1., 1., 1.}},     // singular
      {{1., kNaN, kNaN, 1.}}, // NaN
      {{-1.}},
  };
  for (const auto &c : not_pd) {
    const int n = (c.s.size() == 1) ? 1 : 2;
    Mat out(c.s.size());
    // Refusal is an ordinary result: it returns MORV_FAILURE without a report, as the count of 0
    // at the end of the test confirms.
    EXPECT_EQ(_morv_matrix_cholesky(n, c.s.data(), out.data()), MORV_FAILURE) << c.s[0];
  }

  // random positive definite matrices B B^T + I; only the lower triangle is read,
  // and the factor may overwrite its input
  std::mt19937_64 rng(11);
  for (int n : {1, 3, 8, 15}) {
    Mat b = random_symmetric(n, rng), a(static_cast<size_t>(n) * n, 0.);
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < n; ++k) {
        for (int j = 0; j < n; ++j)
          a[i * n + k] += b[i * n + j] * b[k * n + j];
        // B B^T alone could be nearly singular. Adding the identity lifts each eigenvalue to at
        // least 1, so the factorisation must succeed.
        if (i == k) a[i * n + k] += 1.;
      }
    // NaN above the diagonal would spread into the factor if the routine read any of it. The clean
    // copy in a is kept for comparing with L L^T.
    Mat upper_garbage = a;
    for (int i = 0; i < n; ++i)
      for (int k = i + 1; k < n; ++k)
        upper_garbage[i * n + k] = kNaN;
    Mat l = upper_garbage;
    ASSERT_EQ(_morv_matrix_cholesky(n, l.data(), l.data()), MORV_OK);
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < n; ++k) {
        if (k > i) {
          EXPECT_EQ(l[i * n + k], 0.);
        }
        double t = 0.;
        for (int j = 0; j < n; ++j)
          t += l[i * n + j] * l[k * n + j];
        EXPECT_NEAR(t, a[i * n + k], 1e-12 * max_abs(a));
      }
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Matrix, InverseAndDeterminant) {
  // For the first matrix the determinant is 4 * 3 - 2 * 2 = 8 and the inverse is (3, -2; -2, 4) /
  // 8. Zeros in the leading place can be handled only by exchanging rows, which also changes the
  // sign of the determinant.
  const struct {
    int n;
    Mat a, inverse;
    double det;
  } cases[] = {
      {2, {4., 2., 2., 3.}, {0.375, -0.25, -0.25, 0.5}, 8.},
      {2, {0., 1., 1., 0.}, {0., 1., 1., 0.}, -1.}, // needs a row swap
      {1, {-4.}, {-0.25}, -4.},
      // det by cofactors: 0 - 2 (1 - 0) + 1 (1 - 0) = -1; inverse = adjugate / det
      {3, {0., 2., 1., 1., 0., 0., 3., 1., 1.}, {0., 1., 0., 1., 3., -1., -1., -6., 2.}, -1.},
      {3,
       {2., -1., 0., -1., 2., -1., 0., -1., 2.},
       {0.75, 0.5, 0.25, 0.5, 1., 0.5, 0.25, 0.5, 0.75},
       4.},
  };
  for (const auto &c : cases) {
    Mat inv(c.a.size());
    double det = 0.;
    ASSERT_EQ(_morv_matrix_invert(c.n, c.a.data(), inv.data(), &det), MORV_OK);
    // The tolerance is relative to the expected determinant, none of which is 0 in this table.
    EXPECT_NEAR(det, c.det, 1e-14 * std::fabs(c.det));
    EXPECT_NEAR(_morv_matrix_det(c.n, c.a.data()), c.det, 1e-14 * std::fabs(c.det));
    for (size_t i = 0; i < inv.size(); ++i)
      EXPECT_NEAR(inv[i], c.inverse[i], 1e-14) << i;
  }

  // random matrices: A A^-1 = I; the output may be the input itself
  std::mt19937_64 rng(5);
  std::normal_distribution<double> N;
  for (int n : {4, 10, 20}) {
    Mat a(static_cast<size_t>(n) * n);
    for (double &x : a)
      x = N(rng);
    // The copy is inverted in place, while a stays unchanged for the determinant and the product
    // below.
    Mat inv = a;
    double det;
    ASSERT_EQ(_morv_matrix_invert(n, inv.data(), inv.data(), &det), MORV_OK);
    // Both routines must agree within four units in the last place, whether the determinant comes
    // with the inverse or alone.
    EXPECT_DOUBLE_EQ(_morv_matrix_det(n, a.data()), det);
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < n; ++k) {
        double t = 0.;
        for (int j = 0; j < n; ++j)
          t += a[i * n + j] * inv[j * n + k];
        EXPECT_NEAR(t, i == k ? 1. : 0., 1e-11);
      }
  }

  // a singular matrix: determinant 0 and non-finite entries, no report
  const double sing[] = {1., 2., 2., 4.};
  // Starts at 1 so that the 0 expected below must have been written by the call.
  double inv[4], det = 1.;
  // A singular matrix still returns MORV_OK, so a caller has to look at the determinant to notice
  // it. Here the second row is twice the first, and elimination leaves a pivot of exactly 0.
  EXPECT_EQ(_morv_matrix_invert(2, sing, inv, &det), MORV_OK);
  EXPECT_EQ(det, 0.);
  EXPECT_FALSE(std::isfinite(inv[0]) && std::isfinite(inv[1]) && std::isfinite(inv[2]) &&
               std::isfinite(inv[3]));
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Matrix, DimensionBelowOneIsReported) {
  double m[1] = {1.}, out[1], det;
  // The calls in a braced list run from left to right. Each must return before touching its
  // arrays, which have room for one entry only.
  const int codes[] = {
      _morv_matrix_cholesky(0, m, out),
      _morv_matrix_invert(0, m, out, &det),
      _morv_matrix_eigensystem(0, m, out, out),
      _morv_matrix_from_eigen(-1, m, m, out),
  };
  for (int code : codes)
    EXPECT_EQ(code, MORV_ERR_GENERIC);
  // The determinant routine has no status to return, so infinity marks the failure. Its report is
  // the fifth, after the four above.
  EXPECT_EQ(_morv_matrix_det(0, m), kInf);
  ASSERT_EQ(rec.size(), 5u);
  for (const auto &r : rec.reports()) {
    EXPECT_EQ(r.objid, "matrix");
    EXPECT_EQ(r.file, "src/utils/matrix");
    EXPECT_EQ(r.type, "error");
    EXPECT_EQ(r.code, MORV_ERR_GENERIC);
    EXPECT_EQ(r.reason, "dimension < 1");
  }
}

TEST_F(Matrix, EigensystemOfRandomSymmetricMatrices) {
  std::mt19937_64 rng(2024);
  // The worst errors over all 100 matrices, five of each order from 1 to 20, are collected and
  // judged once after the loops.
  double worst_rec = 0., worst_orth = 0.;
  for (int rep = 0; rep < 5; ++rep)
    for (int n = 1; n <= 20; ++n) {
      const Mat a = random_symmetric(n, rng);
      std::vector<double> values(n);
      Mat v(static_cast<size_t>(n) * n);
      ASSERT_EQ(_morv_matrix_eigensystem(n, a.data(), values.data(), v.data()), 0) << n;
      const EigenCheck c = check_eigen(n, a, values, v);
      worst_rec = std::max(worst_rec, c.reconstruction);
      worst_orth = std::max(worst_orth, c.orthonormality);
    }
  EXPECT_LT(worst_rec, 1e-13);
  EXPECT_LT(worst_orth, 1e-13);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Matrix, EigensystemOfHardMatrices) {
  // One generator feeds all the random cases below, so adding, removing or moving such a case
  // changes the matrices that come after it.
  std::mt19937_64 rng(77);
  // Entry (i, j) is multiplied by 10^(i + j - 10), which for n = 12 runs from 1e-10 to 1e12. The
  // factor is the same for (j, i), so the matrix stays symmetric.
  auto graded = [&](int n) {
    Mat a = random_symmetric(n, rng);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        a[i * n + j] *= std::pow(10., i + j - 10.);
    return a;
  };
  // Has the eigenvalue 1 + (n - 1) rho once and 1 - rho repeated n - 1 times. For n = 20 and rho =
  // 0.6 these are 12.4 and nineteen times 0.4; with rho = 1 all but one are 0.
  auto equicorrelation = [](int n, double rho) {
    Mat a(static_cast<size_t>(n) * n, rho);
    for (int i = 0; i < n; ++i)
      a[i * n + i] = 1.;
    return a;
  };
  auto diagonal = [](std::vector<double> d) {
    const int n = static_cast<int>(d.size());
    Mat a(static_cast<size_t>(n) * n, 0.);
    for (int i = 0; i < n; ++i)
      a[i * n + i] = d[i];
    return a;
  };
  // The diagonal falls from 10 to 0 and rises to 10 again, with ones beside it. Its largest
  // eigenvalues come in pairs that nearly coincide without being equal.
  auto wilkinson21 = [] {
    const int n = 21;
    Mat a(static_cast<size_t>(n) * n, 0.);
    for (int i = 0; i < n; ++i) {
      a[i * n + i] = std::fabs(10. - i);
      if (i + 1 < n) a[i * n + i + 1] = a[(i + 1) * n + i] = 1.;
    }
    return a;
  };
  // The first list holds only the values 1, 2 and 3, each six or seven times. The second holds -2
  // eight times and nine values near 5 that lie just 1e-10 apart.
  std::vector<double> repeated(20), two_clusters(17);
  for (int i = 0; i < 20; ++i)
    repeated[i] = 1. + i % 3;
  for (int i = 0; i < 17; ++i)
    two_clusters[i] = (i < 8) ? -2. : 5. + 1e-10 * i;
  const struct {
    const char *name;
    Mat a;
  } cases[] = {
      {"identity", diagonal(std::vector<double>(7, 1.))},
      {"zero", diagonal(std::vector<double>(5, 0.))},
      {"diagonal", diagonal({3., -1., 2., 2., 0., -7.})},
      {"equicorrelation", equicorrelation(20, 0.6)},
      {"negative equicorrelation", equicorrelation(12, -0.05)},
      {"three eigenvalues", with_eigenvalues(repeated, rng)},
      {"tight clusters", with_eigenvalues(two_clusters, rng)},
      {"graded", graded(12)},
      {"huge", random_symmetric(9, rng, 1e300)},
      {"tiny", random_symmetric(9, rng, 1e-300)},
      {"Wilkinson W21+", wilkinson21()},
      {"rank one", equicorrelation(10, 1.)},
  };
  for (const auto &c : cases) {
    // The order is recovered from the number of entries; rounding guards against a square root
    // that falls just short of the integer.
    const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(c.a.size()))));
    std::vector<double> values(n);
    Mat v(static_cast<size_t>(n) * n);
    ASSERT_EQ(_morv_matrix_eigensystem(n, c.a.data(), values.data(), v.data()), 0) << c.name;
    const EigenCheck ch = check_eigen(n, c.a, values, v);
    // The error is relative to the largest entry, so one bound fits the entries near 1e300 as well
    // as those near 1e-300. Squares of either would leave the range of a double, so the routine
    // has to avoid forming them directly.
    EXPECT_LT(ch.reconstruction, 1e-13) << c.name;
    EXPECT_LT(ch.orthonormality, 1e-13) << c.name;
  }
}

TEST_F(Matrix, EigenvaluesAgainstClosedForms) {
  // tridiagonal (-1, 2, -1) of order n: eigenvalues 2 - 2 cos(k pi / (n + 1))
  for (int n : {2, 5, 16}) {
    Mat a(static_cast<size_t>(n) * n, 0.);
    for (int i = 0; i < n; ++i) {
      a[i * n + i] = 2.;
      if (i + 1 < n) a[i * n + i + 1] = a[(i + 1) * n + i] = -1.;
    }
    std::vector<double> values(n);
    Mat v(static_cast<size_t>(n) * n);
    ASSERT_EQ(_morv_matrix_eigensystem(n, a.data(), values.data(), v.data()), 0);
    // The closed form rises with k, but the routine is not held to any order of its eigenvalues,
    // so a sorted copy is compared. For n = 2 the expected values are 1 and 3.
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 1; k <= n; ++k)
      EXPECT_NEAR(sorted[k - 1], 2. - 2. * std::cos(k * M_PI / (n + 1)), 1e-14) << n << " " << k;
  }
  // 2 x 2: eigenvalues 5 and 2 of (4, 2; 2, 3)... (7 +- sqrt(17)) / 2
  const double a2[] = {4., 2., 2., 3.};
  double values[2], v[4];
  ASSERT_EQ(_morv_matrix_eigensystem(2, a2, values, v), 0);
  // The trace is 7 and the determinant 8, so the eigenvalues solve x^2 - 7 x + 8 = 0. They are
  // ordered here because either may come first.
  const double lo = std::min(values[0], values[1]), hi = std::max(values[0], values[1]);
  EXPECT_NEAR(lo, (7. - std::sqrt(17.)) / 2., 1e-14);
  EXPECT_NEAR(hi, (7. + std::sqrt(17.)) / 2., 1e-14);
  // n = 1: the entry and the vector 1
  const double a1[] = {-3.5};
  double v1 = 0., val1 = 0.;
  ASSERT_EQ(_morv_matrix_eigensystem(1, a1, &val1, &v1), 0);
  EXPECT_EQ(val1, -3.5);
  EXPECT_EQ(v1, 1.);
}

TEST_F(Matrix, EigensystemStopsOnNonFiniteEntries) {
  std::mt19937_64 rng(3);
  const double bad[] = {kNaN, kInf, -kInf};
  for (int n : {1, 2, 6}) {
    for (double x : bad) {
      Mat a = random_symmetric(n, rng);
      // The value goes into the lower left corner and its mirror, which keeps the matrix symmetric
      // in form. For n = 1 both are the single entry.
      a[(n - 1) * n] = a[n - 1] = x;
      std::vector<double> values(n, 42.);
      // The marker 42 shows whether the routine wrote any eigenvector. Only v is checked for it
      // afterwards; the eigenvalues may have been changed by then.
      Mat v(static_cast<size_t>(n) * n, 42.);
      EXPECT_NE(_morv_matrix_eigensystem(n, a.data(), values.data(), v.data()), 0) << n << " " << x;
      for (double y : v)
        EXPECT_EQ(y, 42.); // no eigenvectors
    }
  }
}

TEST_F(Matrix, FromEigenReassembles) {
  // rotation by 30 degrees: eigenvectors in the rows
  const double c = std::sqrt(3.) / 2., s = 0.5;
  const double v[] = {c, s, -s, c};
  const double values[] = {4., 1.};
  double m[4];
  ASSERT_EQ(_morv_matrix_from_eigen(2, v, values, m), MORV_OK);
  // entry (i, k) = sum_j value_j V[j][i] V[j][k]
  EXPECT_NEAR(m[0], 4. * c * c + s * s, 1e-15);
  EXPECT_NEAR(m[1], 4. * c * s - s * c, 1e-15);
  EXPECT_NEAR(m[2], m[1], 1e-15);
  EXPECT_NEAR(m[3], 4. * s * s + c * c, 1e-15);
}

std::string print_to_string(int n, const double *m) {
  FILE *f = tmpfile();
  _morv_matrix_print(n, m, "covar", f, "CSTD.003", "row ");
  std::string s;
  rewind(f);
  // The character is held in an int so that EOF stays distinct from every byte value.
  for (int ch; (ch = fgetc(f)) != EOF;)
    s += static_cast<char>(ch);
  fclose(f);
  return s;
}

TEST(MatrixPrint, ExactFormat) {
  // Covers a negative number, a zero and a two-digit exponent. Positive numbers keep a blank where
  // the minus sign would stand, so the columns line up.
  const double m[] = {1., -2.5, 0., 1e10};
  EXPECT_EQ(print_to_string(2, m), "CSTD.003: covar\n"
                                   "CSTD.003: row ( 1.000000e+00,-2.500000e+00 )\n"
                                   "CSTD.003: row ( 0.000000e+00, 1.000000e+10 )\n"
                                   "CSTD.003:\n");
  // For a null matrix the heading says so and the rows are left out, but the closing line with the
  // identifier is still printed.
  EXPECT_EQ(print_to_string(2, nullptr), "CSTD.003: covar [unknown]\nCSTD.003:\n");
}

} // namespace
