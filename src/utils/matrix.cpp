// Dense matrix routines: Cholesky factor, inverse and determinant by LU
// decomposition, symmetric eigen-decomposition, reassembly from an
// eigen-decomposition, and printing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "utils/numerics_int.h"
#include "utils/utils_int.h"

namespace {

int bad_dimension(void) {
  _morv_error("matrix", MORV_ERR_GENERIC, "dimension < 1");
  return MORV_ERR_GENERIC;
}

// In-place LU decomposition with partial pivoting: the unit lower triangle
// (without its diagonal) and U share lu; row i of the factors is row perm[i] of
// the original matrix. Returns the sign of the permutation.
int lu_decompose(int n, double *lu, std::vector<int> &perm) {
  perm.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    perm[i] = i;
  int sign = 1;
  for (int j = 0; j < n; ++j) {
    int p = j;
    double amax = std::fabs(lu[j * n + j]);
    for (int i = j + 1; i < n; ++i)
      if (std::fabs(lu[i * n + j]) > amax) {
        amax = std::fabs(lu[i * n + j]);
        p = i;
      }
    if (p != j) {
      for (int k = 0; k < n; ++k)
        std::swap(lu[p * n + k], lu[j * n + k]);
      std::swap(perm[p], perm[j]);
      sign = -sign;
    }
    const double pivot = lu[j * n + j];
    if (pivot == 0.) continue; // nothing to eliminate with
    for (int i = j + 1; i < n; ++i) {
      const double l = lu[i * n + j] / pivot;
      lu[i * n + j] = l;
      for (int k = j + 1; k < n; ++k)
        lu[i * n + k] -= l * lu[j * n + k];
    }
  }
  return sign;
}

double lu_det(int n, const double *lu, int sign) {
  double det = sign;
  for (int i = 0; i < n; ++i)
    det *= lu[i * n + i];
  return det;
}

// ---- symmetric eigen-decomposition ----

constexpr int kMaxQrSteps = 15;      // rational QR steps allowed for one eigenvalue
constexpr int kMaxCorrections = 100; // shift corrections before one QR step
constexpr int kInverseSteps = 3;     // inverse iteration steps for one eigenvector
constexpr double kGroupSep = 1e-3;   // relative distance of eigenvalues whose vectors are
                                     // orthogonalised against each other

// Householder reduction of the full symmetric matrix a to tridiagonal form: diagonal d,
// e[i] couples i-1 and i (e[0] = 0). Reflector k is I - tau[k] v v^T on indices k+1..n-1
// with v = (1, a[k+2][k], ..., a[n-1][k]), kept in column k below the diagonal.
void tridiagonalise(int n, double *a, double *d, double *e, double *tau) {
  std::vector<double> p(static_cast<size_t>(n));
  e[0] = 0.;
  for (int k = 0; k + 2 < n; ++k) {
    const double x0 = a[(k + 1) * n + k];
    double scale = 0.;
    for (int i = k + 2; i < n; ++i)
      scale = std::max(scale, std::fabs(a[i * n + k]));
    d[k] = a[k * n + k];
    if (scale == 0.) { // column already reduced
      tau[k] = 0.;
      e[k + 1] = x0;
      continue;
    }
    scale = std::max(scale, std::fabs(x0));
    double sum = 0.;
    for (int i = k + 1; i < n; ++i)
      sum += (a[i * n + k] / scale) * (a[i * n + k] / scale);
    const double sig = scale * std::sqrt(sum);
    const double alpha = (x0 >= 0.) ? -sig : sig;
    const double t = (alpha - x0) / alpha;
    const double denom = x0 - alpha; // x0 + sign(x0) sig: no cancellation
    for (int i = k + 2; i < n; ++i)
      a[i * n + k] /= denom;
    a[(k + 1) * n + k] = 1.;
    const double *v = a + k; // v_i = v[i * n] for i = k+1..n-1

    // B = B - v q^T - q v^T with p = t B v, q = p - (t/2)(v^T p) v
    double vp = 0.;
    for (int i = k + 1; i < n; ++i) {
      double s = 0.;
      for (int j = k + 1; j < n; ++j)
        s += a[i * n + j] * v[j * n];
      p[i] = t * s;
      vp += v[i * n] * p[i];
    }
    const double K = 0.5 * t * vp;
    for (int i = k + 1; i < n; ++i)
      p[i] -= K * v[i * n];
    for (int i = k + 1; i < n; ++i)
      for (int j = k + 1; j < n; ++j)
        a[i * n + j] -= v[i * n] * p[j] + p[i] * v[j * n];
    tau[k] = t;
    e[k + 1] = alpha;
  }
  d[n - 2] = a[(n - 2) * n + n - 2];
  d[n - 1] = a[(n - 1) * n + n - 1];
  e[n - 1] = a[(n - 1) * n + n - 2];
}

// z = H_0 H_1 ... H_{n-3} z: a vector of the tridiagonal matrix back to the original one.
void back_transform(int n, const double *a, const double *tau, double *z) {
  for (int k = n - 3; k >= 0; --k) {
    if (tau[k] == 0.) continue;
    const double *v = a + k;
    double s = 0.;
    for (int i = k + 1; i < n; ++i)
      s += v[i * n] * z[i];
    s *= tau[k];
    for (int i = k + 1; i < n; ++i)
      z[i] -= s * v[i * n];
  }
}

// Bottom-up square-root free Cholesky factorisation A - s I = U U^T of the active
// part k..m-1 of a positive semidefinite tridiagonal matrix (diagonal a, squared
// couplings b2): pivots pi = u_i^2, gam[i] = (U_{i,i+1})^2. By the law of inertia all
// pivots are positive exactly when s lies below the smallest eigenvalue. False when
// a pivot below the top one is not positive or the top one is negative beyond
// rounding (any negative value when strict); a top pivot within rounding of 0 is
// taken as 0: s is then the smallest eigenvalue.
bool ul_factor(int k, int m, const double *a, const double *b2, double s, double *pi, double *gam,
               bool strict = false) {
  pi[m - 1] = a[m - 1] - s;
  for (int i = m - 2; i >= k; --i) {
    if (!(pi[i + 1] > 0.)) return false;
    gam[i] = b2[i + 1] / pi[i + 1];
    pi[i] = a[i] - s - gam[i];
  }
  if (!std::isfinite(pi[k])) return false;
  if (pi[k] > 0.) return true;
  const double slack = (m - k > 1) ? 8. * MORV_EPSILON * (std::fabs(a[k]) + gam[k]) : 0.;
  if (strict || pi[k] < -slack) return false;
  pi[k] = 0.;
  return true;
}

// A = U^T U from the factors (one step of the rational LR transformation)
void ul_swap(int k, int m, double *a, double *b2, const double *pi, const double *gam) {
  a[k] = pi[k];
  for (int i = k + 1; i < m; ++i) {
    b2[i] = pi[i - 1] * gam[i - 1];
    a[i] = pi[i] + gam[i - 1];
  }
}

struct Corrections {
  double newton;   // 1 / S1
  double laguerre; // N / (S1 + sqrt((N-1)(N S2 - S1^2)))
  double bold;     // S1 / S2
};

// Corrections towards the smallest eigenvalue from the factors of A, with
// S1 = trace(A^-1) and S2 = trace(A^-2) from the derivatives of log det(A - x I) at 0.
// Newton's and Laguerre's are lower bounds (up to rounding), Laguerre's never
// smaller and much better for graded spectra; S1 / S2, Newton's for a multiple
// eigenvalue, is exact for a tight cluster far away but may overshoot.
Corrections corrections(int k, int m, const double *pi, const double *gam) {
  if (pi[k] == 0.) return {0., 0., 0.}; // already singular
  // r_i = pi_i' / pi_i and q_i = pi_i'' / pi_i, accumulated from the bottom
  double r = -1. / pi[m - 1], q = 0.;
  double s1 = -r, s2 = r * r;
  for (int i = m - 2; i >= k; --i) {
    const double d1 = -1. + gam[i] * r;
    const double d2 = gam[i] * (q - 2. * r * r);
    r = d1 / pi[i];
    q = d2 / pi[i];
    s1 -= r;
    s2 += r * r - q;
  }
  const double N = m - k;
  Corrections c;
  c.newton = 1. / s1;
  c.laguerre = N / (s1 + std::sqrt(std::max(0., (N - 1.) * (N * s2 - s1 * s1))));
  if (!std::isfinite(c.laguerre) || c.laguerre < c.newton) c.laguerre = c.newton;
  c.bold = s1 / s2;
  if (!std::isfinite(c.bold)) c.bold = c.laguerre;
  return c;
}

// The shift for the next QR step of the active part k..m-1 of the positive
// semidefinite matrix (a, b2): Newton corrections, each tried boldly first and kept
// where the factorisation shows it still below the spectrum. The characteristic
// polynomial does not change under QR steps, so the corrections may be repeated
// before the step. On return the factors of A - shift I are in pi, gam; false when
// even a small negative shift does not give a factorisation.
bool next_shift(int k, int m, const double *a, const double *b2, double tot, double tol, double *pi,
                double *gam, double &shift) {
  double x = 0.;
  if (ul_factor(k, m, a, b2, 0., pi, gam)) {
    double ub = INFINITY; // the smallest eigenvalue lies in [x, ub]
    for (int c = 0; c < kMaxCorrections; ++c) {
      const Corrections cor = corrections(k, m, pi, gam);
      // converged to the relative precision
      if (!(cor.laguerre > MORV_EPSILON * std::fabs(tot + x)) ||
          !(cor.laguerre > MORV_EPSILON * tol))
        break;
      const double safe = x + cor.laguerre;
      const double bold = std::min(x + cor.bold, ub);
      const double cand[] = {bold, 0.5 * (safe + bold), safe, x + cor.newton, x + 0.5 * cor.newton};
      bool moved = false;
      for (int i = 0; i < 5 && !moved; ++i) {
        if (!(cand[i] > x) || (i < 2 && !(cand[i] > safe))) continue;
        if (ul_factor(k, m, a, b2, cand[i], pi, gam, i < 2)) {
          x = cand[i];
          moved = true;
        } else {
          ub = std::min(ub, cand[i]);
        }
      }
      if (!moved) break;
    }
    if (ul_factor(k, m, a, b2, x, pi, gam)) {
      shift = x;
      return true;
    }
  }
  // Rounding (of the entries relative to the accumulated shift, too) may leave the
  // matrix just short of positive semidefinite: step back.
  const double base = MORV_EPSILON * std::fabs(tot) + tol;
  for (double s = -base; s > -1e4 * base; s *= 4.)
    if (ul_factor(k, m, a, b2, s, pi, gam)) {
      shift = s;
      return true;
    }
  return false;
}

// Eigenvalues of the tridiagonal segment with diagonal a and squared couplings b2
// (b2[i] couples i-1 and i; b2[0] is not used), appended to out: rational QR steps,
// each made of two LR steps, with Newton-corrected shifts that stay below the
// smallest eigenvalue, which thus emerges at the top. Couplings below tol = eps norm
// are dropped, and a part that splits off is solved on its own. False when an
// eigenvalue does not converge within the allowed steps.
bool segment_eigenvalues(std::vector<double> a, std::vector<double> b2, double tol,
                         std::vector<double> &out) {
  int m = static_cast<int>(a.size());
  // Gerschgorin-type lower bound of the spectrum: shifted by it the segment is
  // positive semidefinite
  double tot = INFINITY;
  for (int i = 0; i < m; ++i) {
    const double r = ((i > 0) ? std::sqrt(b2[i]) : 0.) + ((i + 1 < m) ? std::sqrt(b2[i + 1]) : 0.);
    tot = std::min(tot, a[i] - r);
  }
  for (double &x : a)
    x -= tot;
  std::vector<double> pi(static_cast<size_t>(m)), gam(static_cast<size_t>(m));

  for (int k = 0; k < m; ++k) {
    for (int step = 0;; ++step) {
      int j = k + 1;
      while (j < m && b2[j] > tol * tol)
        ++j;
      if (j < m) {
        std::vector<double> ra(a.begin() + j, a.begin() + m), rb(b2.begin() + j, b2.begin() + m);
        for (double &x : ra)
          x += tot;
        if (!segment_eigenvalues(std::move(ra), std::move(rb), tol, out)) return false;
        m = j;
      }
      if (k == m - 1) break;
      if (step == kMaxQrSteps) return false;
      double s;
      if (!next_shift(k, m, a.data(), b2.data(), tot, tol, pi.data(), gam.data(), s)) return false;
      ul_swap(k, m, a.data(), b2.data(), pi.data(), gam.data());
      tot += s;
      if (ul_factor(k, m, a.data(), b2.data(), 0., pi.data(), gam.data()))
        ul_swap(k, m, a.data(), b2.data(), pi.data(), gam.data());
    }
    out.push_back(tot + a[k]);
  }
  return true;
}

// Solves (T - lambda I) x = b for the tridiagonal block (d, e) of size m (e[i]
// couples i-1 and i) by Gaussian elimination with partial pivoting; zero pivots are
// replaced by tiny, as inverse iteration wants.
struct TriLU {
  std::vector<double> u0, u1, u2, l;
  std::vector<char> swapped;
  void factor(int m, const double *d, const double *e, double lambda, double tiny) {
    u0.assign(static_cast<size_t>(m), 0.);
    u1 = u2 = l = u0;
    swapped.assign(static_cast<size_t>(m), 0);
    // working row: entries w0, w1 in the columns i, i+1
    double w0 = d[0] - lambda, w1 = (m > 1) ? e[1] : 0.;
    for (int i = 0; i + 1 < m; ++i) {
      const double below = e[i + 1];
      const double diag = d[i + 1] - lambda;
      const double next = (i + 2 < m) ? e[i + 2] : 0.;
      if (std::fabs(below) > std::fabs(w0)) {
        swapped[i] = 1;
        l[i] = w0 / below;
        u0[i] = below, u1[i] = diag, u2[i] = next;
        const double n0 = w1 - l[i] * diag;
        w1 = -l[i] * next;
        w0 = n0;
      } else {
        if (w0 == 0.) w0 = tiny;
        l[i] = below / w0;
        u0[i] = w0, u1[i] = w1, u2[i] = 0.;
        w0 = diag - l[i] * w1;
        w1 = next;
      }
    }
    u0[m - 1] = (w0 == 0.) ? tiny : w0;
  }
  // b is overwritten by x; forward elimination is skipped when only_upper is set
  void solve(int m, double *b, bool only_upper) const {
    if (!only_upper)
      for (int i = 0; i + 1 < m; ++i) {
        if (swapped[i]) {
          const double t = b[i];
          b[i] = b[i + 1];
          b[i + 1] = t - l[i] * b[i];
        } else {
          b[i + 1] -= l[i] * b[i];
        }
      }
    for (int i = m - 1; i >= 0; --i) {
      double s = b[i];
      if (i + 1 < m) s -= u1[i] * b[i + 1];
      if (i + 2 < m) s -= u2[i] * b[i + 2];
      b[i] = s / u0[i];
    }
  }
};

// Eigenvectors of the unreduced block (d, e) of size m for its eigenvalues lambda
// (ascending) by inverse iteration; vectors of close eigenvalues are kept orthogonal.
// Vector j goes to z + j * ldz.
void block_eigenvectors(int m, const double *d, const double *e, const double *lambda, double *z,
                        int ldz) {
  if (m == 1) {
    z[0] = 1.;
    return;
  }
  double bnorm = 0.;
  for (int i = 0; i < m; ++i)
    bnorm = std::max(bnorm,
                     std::fabs(d[i]) + std::fabs(e[i]) + ((i + 1 < m) ? std::fabs(e[i + 1]) : 0.));
  const double tiny = MORV_EPSILON * bnorm;
  const double group_sep = kGroupSep * bnorm;
  TriLU lu;
  int group_start = 0;
  double shift_prev = 0.;
  unsigned seed = 12345u;
  for (int j = 0; j < m; ++j) {
    double shift = lambda[j];
    if (j > 0) {
      if (lambda[j] - lambda[j - 1] >= group_sep) group_start = j;
      // equal shifts would give the same vector twice
      if (shift <= shift_prev + tiny) shift = shift_prev + tiny;
    }
    shift_prev = shift;
    lu.factor(m, d, e, shift, tiny);
    double *x = z + j * ldz;
    for (int attempt = 0;; ++attempt) {
      // start from U x = (1, ..., 1) or, should that collapse, a scrambled vector
      for (int i = 0; i < m; ++i) {
        seed = seed * 1103515245u + 12345u;
        x[i] = (attempt == 0) ? 1. : 0.5 + (seed >> 8) * (1. / 16777216.);
      }
      double norm = 0.;
      for (int step = 0; step < kInverseSteps; ++step) {
        lu.solve(m, x, step == 0 && attempt == 0);
        _morv_vector_normalize(m, x);
        for (int pass = 0; pass < 2; ++pass)
          for (int g = group_start; g < j; ++g) {
            const double *y = z + g * ldz;
            const double c = _morv_vector_scalar_product(m, x, y);
            for (int i = 0; i < m; ++i)
              x[i] -= c * y[i];
          }
        norm = _morv_vector_norm(m, x);
        if (!(norm > 0.)) break;
        _morv_vector_normalize(m, x);
      }
      if (norm > 1e-3 || attempt == 5) break;
    }
  }
}

} // namespace

extern "C" {

int _morv_matrix_cholesky(int n, const double *S, double *L) {
  if (n < 1) return bad_dimension();
  // Row by row; entry (i, j) of L is written after (i, j) of S has been read,
  // so L may be S itself.
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      double sum = 0.;
      for (int k = 0; k < j; ++k)
        sum += L[j * n + k] * L[i * n + k];
      L[i * n + j] = (S[i * n + j] - sum) / L[j * n + j];
    }
    double s = 0.;
    for (int j = 0; j < i; ++j)
      s += L[i * n + j] * L[i * n + j];
    // also rejects a non-positive first entry and NaN
    if (!(s < S[i * n + i])) return MORV_FAILURE;
    L[i * n + i] = std::sqrt(S[i * n + i] - s);
  }
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      L[i * n + j] = 0.;
  return MORV_OK;
}

int _morv_matrix_invert(int n, const double *A, double *Ainv, double *det) {
  if (n < 1) return bad_dimension();
  std::vector<double> lu(A, A + static_cast<size_t>(n) * n);
  std::vector<int> perm;
  const int sign = lu_decompose(n, lu.data(), perm);
  *det = lu_det(n, lu.data(), sign);

  // Row i of the factors is row perm[i] of A, so solving L U x = e_i gives
  // column perm[i] of the inverse.
  std::vector<double> x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    for (int r = 0; r < n; ++r) {
      double sum = (r == i) ? 1. : 0.;
      for (int k = 0; k < r; ++k)
        sum -= lu[r * n + k] * x[k];
      x[r] = sum;
    }
    for (int r = n - 1; r >= 0; --r) {
      double sum = x[r];
      for (int k = r + 1; k < n; ++k)
        sum -= lu[r * n + k] * x[k];
      x[r] = sum / lu[r * n + r];
    }
    for (int r = 0; r < n; ++r)
      Ainv[r * n + perm[i]] = x[r];
  }
  return MORV_OK;
}

double _morv_matrix_det(int n, const double *A) {
  if (n < 1) {
    bad_dimension();
    return INFINITY;
  }
  if (n == 1) return A[0];
  std::vector<double> lu(A, A + static_cast<size_t>(n) * n);
  std::vector<int> perm;
  const int sign = lu_decompose(n, lu.data(), perm);
  return lu_det(n, lu.data(), sign);
}

int _morv_matrix_eigensystem(int n, const double *M, double *values, double *vectors) {
  if (n < 1) return bad_dimension();
  const size_t nn = static_cast<size_t>(n) * n;
  // Work on the lower triangle, scaled by a power of 2 so that its largest entry
  // lies in [0.5, 1): no overflow or harmful underflow in the squares below.
  double amax = 0.;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) {
      if (!std::isfinite(M[i * n + j])) return MORV_FAILURE;
      amax = std::max(amax, std::fabs(M[i * n + j]));
    }
  if (amax == 0.) {
    for (int i = 0; i < n; ++i)
      values[i] = 0.;
    for (size_t i = 0; i < nn; ++i)
      vectors[i] = 0.;
    for (int i = 0; i < n; ++i)
      vectors[i * n + i] = 1.;
    return 0;
  }
  int expo;
  std::frexp(amax, &expo);
  std::vector<double> a(nn);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j)
      a[i * n + j] = a[j * n + i] = std::ldexp(M[i * n + j], -expo);

  std::vector<double> d(static_cast<size_t>(n)), e(static_cast<size_t>(n)),
      tau(static_cast<size_t>(n), 0.);
  if (n == 1) {
    d[0] = a[0], e[0] = 0.;
  } else {
    tridiagonalise(n, a.data(), d.data(), e.data(), tau.data());
  }

  // split into unreduced blocks at couplings below eps times the norm
  double tnorm = 0.;
  for (int i = 0; i < n; ++i)
    tnorm = std::max(tnorm,
                     std::fabs(d[i]) + std::fabs(e[i]) + ((i + 1 < n) ? std::fabs(e[i + 1]) : 0.));
  const double tol = MORV_EPSILON * tnorm;
  std::vector<double> lambda;
  lambda.reserve(static_cast<size_t>(n));
  std::vector<double> z(nn, 0.); // eigenvector j of the tridiagonal matrix in row j
  for (int lo = 0; lo < n;) {
    int hi = lo;
    while (hi + 1 < n && std::fabs(e[hi + 1]) > tol)
      ++hi;
    const int m = hi - lo + 1;
    std::vector<double> ab(d.begin() + lo, d.begin() + hi + 1), bb(static_cast<size_t>(m), 0.);
    for (int i = 1; i < m; ++i)
      bb[i] = e[lo + i] * e[lo + i];
    if (!segment_eigenvalues(std::move(ab), std::move(bb), tol, lambda)) return 1;
    std::sort(lambda.begin() + lo, lambda.end());
    std::vector<double> eb(e.begin() + lo, e.begin() + hi + 1);
    eb[0] = 0.;
    block_eigenvectors(m, d.data() + lo, eb.data(), lambda.data() + lo, z.data() + lo * n + lo, n);
    lo = hi + 1;
  }

  for (int j = 0; j < n; ++j)
    back_transform(n, a.data(), tau.data(), z.data() + j * n);
  for (int i = 0; i < n; ++i)
    lambda[i] = std::ldexp(lambda[i], expo);
  for (size_t i = 0; i < nn; ++i)
    if (!std::isfinite(z[i])) return 1;

  // ascending eigenvalues, each with its vector
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int p, int q) { return lambda[p] < lambda[q]; });
  for (int j = 0; j < n; ++j) {
    values[j] = lambda[order[j]];
    for (int i = 0; i < n; ++i)
      vectors[j * n + i] = z[order[j] * n + i];
  }
  return 0;
}

int _morv_matrix_from_eigen(int n, const double *vectors, const double *values, double *M) {
  if (n < 1) return bad_dimension();
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) {
      double sum = 0.;
      for (int j = 0; j < n; ++j)
        sum += values[j] * vectors[j * n + i] * vectors[j * n + k];
      M[i * n + k] = sum;
    }
  return MORV_OK;
}

void _morv_matrix_print(int n, const double *M, const char *name, FILE *out, const char *genid,
                        const char *label) {
  if (out == nullptr) return;
  if (genid == nullptr) genid = "";
  if (name == nullptr) name = "";
  if (label == nullptr) label = "";
  if (M == nullptr) {
    fprintf(out, "%s: %s [unknown]\n", genid, name);
  } else {
    fprintf(out, "%s: %s\n", genid, name);
    for (int i = 0; i < n; ++i) {
      fprintf(out, "%s: %s(% e", genid, label, M[i * n]);
      for (int j = 1; j < n; ++j)
        fprintf(out, ",% e", M[i * n + j]);
      fprintf(out, " )\n");
    }
  }
  fprintf(out, "%s:\n", genid);
}

} // extern "C"
