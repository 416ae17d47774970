/* Polynomial evaluation by Horner's rule for the coefficient tables of the
   special functions (highest power first). */
#include "special/special_int.h"

double _morv_special_polyval(double x, const double *coef, int N) {
  double ans = coef[0];
  for (int i = 1; i <= N; ++i)
    ans = ans * x + coef[i];
  return ans;
}

double _morv_special_polyval1(double x, const double *coef, int N) {
  double ans = x + coef[0];
  for (int i = 1; i < N; ++i)
    ans = ans * x + coef[i];
  return ans;
}
