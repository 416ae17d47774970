/* Error function and its complement: a rational approximation of erf on
   [-1, 1], rational approximations of exp(x^2) erfc(x) on [1, 8) and beyond. */
#include <cmath>

#include "special/special_const.h"
#include "special/special_int.h"

using namespace morv_special;

namespace {

constexpr double T[] = {
    9.60497373987051638749E0, 9.00260197203842689217E1, 2.23200534594684319226E3,
    7.00332514112805075473E3, 5.55923013010394962768E4,
};
/* leading coefficient 1 not stored */
constexpr double U[] = {
    3.35617141647503099647E1, 5.21357949780152679795E2, 4.59432382970980127987E3,
    2.26290000613890934246E4, 4.92673942608635921086E4,
};

constexpr double P[] = {
    2.46196981473530512524E-10, 5.64189564831068821977E-1, 7.46321056442269912687E0,
    4.86371970985681366614E1,   1.96520832956077098242E2,  5.26445194995477358631E2,
    9.34528527171957607540E2,   1.02755188689515710272E3,  5.57535335369399327526E2,
};
/* leading coefficient 1 not stored */
constexpr double Q[] = {
    1.32281951154744992508E1, 8.67072140885989742329E1, 3.54937778887819891062E2,
    9.75708501743205489753E2, 1.82390916687909736289E3, 2.24633760818710981792E3,
    1.65666309194161350182E3, 5.57535340817727675546E2,
};
// For large x the quotient R/S tends to R[0]/x, that is 1/(sqrt(pi) x), the leading term of
// exp(x^2) erfc(x).
constexpr double R[] = {
    5.64189583547755073984E-1, 1.27536670759978104416E0, 5.01905042251180477414E0,
    6.16021097993053585195E0,  7.40974269950448939160E0, 2.97886665372100240670E0,
};
/* leading coefficient 1 not stored */
constexpr double S[] = {
    2.26052863220117276590E0, 9.39603524938001434673E0, 1.20489539808096656605E1,
    1.70814450747565897222E1, 9.60896809063285878198E0, 3.36907645100081516050E0,
};

} // namespace

double _morv_special_erf(double x) {
  // erf hands over only above 1 and erfc only below 1, so the two cannot call each other
  // endlessly; at exactly 1 each uses its own approximation.
  if (std::fabs(x) > 1.0) return 1.0 - _morv_special_erfc(x);
  const double z = x * x;
  // The polynomials see only x^2, so the factor x makes the result odd. Near 0 the quotient is
  // T[4]/U[4], about 1.1284 or 2/sqrt(pi).
  return x * _morv_special_polyval(z, T, 4) / _morv_special_polyval1(z, U, 5);
}

double _morv_special_erfc(double a) {
  const double x = std::fabs(a);
  if (x < 1.0) return 1.0 - _morv_special_erf(a);

  double z = -a * a;
  // Reached from |a| of about 26.64. It also catches infinite a, for which the quotient below
  // would be infinity / infinity.
  if (z < -MAXLOG) return (a < 0.0) ? 2.0 : 0.0;
  z = std::exp(z);

  double p, q;
  if (x < 8.0) {
    p = _morv_special_polyval(x, P, 8);
    q = _morv_special_polyval1(x, Q, 8);
  } else {
    p = _morv_special_polyval(x, R, 5);
    q = _morv_special_polyval1(x, S, 6);
  }
  double y = (z * p) / q;
  // The approximation holds for |a|; erfc(-x) = 2 - erfc(x) restores the sign: for a = -2, 2 -
  // 0.00468 = 1.99532.
  if (a < 0.0) y = 2.0 - y;
  if (y == 0.0) return (a < 0.0) ? 2.0 : 0.0;
  return y;
}
