// Euclidean norm, normalisation and scalar product of vectors.
#include <cmath>

#include "utils/numerics_int.h"

extern "C" {

double _morv_vector_norm(int n, const double *v) {
  if (v == nullptr || n <= 0) return 0.;
  // scale by the largest entry so that squaring neither overflows nor underflows
  double m = 0.;
  for (int i = 0; i < n; ++i)
    if (std::fabs(v[i]) > m) m = std::fabs(v[i]);
  if (m == 0.) return 0.;
  if (std::isinf(m)) return m;
  double sum = 0.;
  for (int i = 0; i < n; ++i) {
    const double r = v[i] / m;
    sum += r * r;
  }
  return m * std::sqrt(sum);
}

void _morv_vector_normalize(int n, double *v) {
  if (v == nullptr || n <= 0) return;
  const double norm = _morv_vector_norm(n, v);
  if (norm == 0.) return;
  for (int i = 0; i < n; ++i)
    v[i] /= norm;
}

double _morv_vector_scalar_product(int n, const double *a, const double *b) {
  if (a == nullptr || b == nullptr || n <= 0) return 0.;
  double sum = 0.;
  for (int i = 0; i < n; ++i)
    sum += a[i] * b[i];
  return sum;
}

} // extern "C"
