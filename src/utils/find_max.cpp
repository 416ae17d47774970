// Maximum of a function of one variable: a bracketing search followed by
// Brent's method (golden-section steps combined with parabolic interpolation).
#include <cmath>

#include "utils/numerics_int.h"
#include "utils/utils_int.h"

namespace {
constexpr double kStepOut = 100.;                    // distance of the search bounds on open sides
constexpr int kZeroSearchSteps = 100;                // trial points on each side when f(guess) = 0
constexpr double kBrentTol = 1.1754943508222875e-38; // 2^-126: the relative tolerance rules
constexpr int kBrentMaxIter = 1000;
} // namespace

extern "C" {

double _morv_find_max(MORV_FUNCT_GENERIC *f, void *data, double left, double right, double guess) {
  const bool left_finite = std::isfinite(left);
  const bool right_finite = std::isfinite(right);
  bool open_left = false, open_right = false;
  double x = (guess < INFINITY) ? guess : 0.;
  double lb, rb; // search bounds
  double fx;

  if (!left_finite && !right_finite) {
    fx = f(x, data);
    lb = x - kStepOut;
    rb = x + kStepOut;
    open_left = open_right = true;
  } else if (left_finite && !right_finite) {
    // a start on the finite end itself would give an empty search range
    const bool moved = (x < left);
    if (moved) x = left + kStepOut;
    fx = f(x, data);
    lb = left;
    rb = (moved || x <= left) ? x + kStepOut : 2. * x - left;
    open_right = true;
  } else if (!left_finite && right_finite) {
    const bool moved = (x > right);
    if (moved) x = right - kStepOut;
    fx = f(x, data);
    lb = (moved || x >= right) ? x - kStepOut : 2. * x - right;
    rb = right;
    open_left = true;
  } else {
    if (x < left || x >= right) x = (left + right) / 2.;
    fx = f(x, data);
    lb = left;
    rb = right;
  }

  if (_morv_fp_cmp(fx, 0., MORV_EPSILON) == 0) {
    // look for a point where f does not vanish, at geometrically growing
    // distances towards each search bound (never beyond it): from 1 to the bound,
    // or from a hundredth of the distance when the bound is closer than 1
    const double x0 = x;
    bool found = false;
    auto search = [&](double dist, double dir) {
      const double first = (dist > 1.) ? 1. : dist / kZeroSearchSteps;
      const double s = std::pow(dist / first, 1. / kZeroSearchSteps);
      for (int i = 0; i <= kZeroSearchSteps && !found; ++i) {
        x = x0 + dir * first * std::pow(s, i);
        x = std::min(std::max(x, lb), rb);
        fx = f(x, data);
        found = (_morv_fp_cmp(fx, 0., MORV_EPSILON) != 0);
      }
    };
    if (x0 - lb > 0.) search(x0 - lb, -1.);
    if (!found && rb - x0 > 0.) search(rb - x0, 1.);
    if (!found) return INFINITY;
  }

  // bracket around x
  double xl, xm, xr;
  if (open_left) {
    xr = x;
    xm = x - 1.;
    xl = x - 2.;
  } else if (open_right) {
    xl = x;
    xm = x + 1.;
    xr = x + 2.;
  } else {
    xl = left;
    xr = right;
    xm = (_morv_FP_same(x, left) || _morv_FP_same(x, right)) ? (left + right) / 2. : x;
  }
  double fl = f(xl, data), fm = f(xm, data), fr = f(xr, data);

  // expand towards the open sides while f keeps rising; a function that never
  // stops rising has no maximum
  if (open_right) {
    double step = 1.;
    while (fl <= fm && fm <= fr) {
      step *= 2.;
      xl = xm, fl = fm;
      xm = xr, fm = fr;
      xr += step;
      if (!std::isfinite(xr)) return INFINITY;
      fr = f(xr, data);
    }
  }
  if (open_left) {
    double step = 1.;
    while (fm <= fl && fr <= fm) {
      step *= 2.;
      xr = xm, fr = fm;
      xm = xl, fm = fl;
      xl -= step;
      if (!std::isfinite(xl)) return INFINITY;
      fl = f(xl, data);
    }
  }
  // On a half-open interval the bracket only moves away from the finite end;
  // when f falls from its start, the maximum lies between that end and the bracket.
  if (open_right && !open_left && fl > fm) xl = left;
  if (open_left && !open_right && fr > fm) xr = right;

  const double xmax = _morv_brent_max(f, data, xl, xr, xm, kBrentTol);
  return (xmax >= INFINITY) ? INFINITY : xmax;
}

double _morv_brent_max(MORV_FUNCT_GENERIC *f, void *data, double a, double b, double c,
                       double tol) {
  // written so that a NaN among the arguments is rejected as well
  if (!(tol >= 0.) || !(a < b) || !(a < c) || !(c < b)) {
    _morv_error("CMAX", MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return INFINITY;
  }
  const double r = (3. - std::sqrt(5.)) / 2.; // golden section ratio
  auto g = [f, data](double t) { return -f(t, data); };

  double x = c, w = c, v = c;
  double gx = g(c), gw = gx, gv = gx;

  for (int iter = 0; iter < kBrentMaxIter; ++iter) {
    const double m = (a + b) / 2.;
    const double tol1 = 1e-7 * std::fabs(x) + tol / 3.;
    const double tol2 = 2. * tol1;
    if (std::fabs(x - m) + (b - a) / 2. <= tol2) return x;

    // golden-section step into the larger part
    double d = r * (((x < m) ? b : a) - x);

    if (std::fabs(x - w) >= tol1) {
      // parabola through x, w and v
      const double q1 = (x - w) * (gx - gv);
      double q2 = (x - v) * (gx - gw);
      double p = (x - v) * q2 - (x - w) * q1;
      double q = 2. * (q2 - q1);
      if (q > 0.)
        p = -p;
      else
        q = -q;
      if (std::fabs(p) < std::fabs(q * d) && q * (a - x + tol2) < p && p < q * (b - x - tol2))
        d = p / q;
    }
    // never step by less than tol1
    if (std::fabs(d) < tol1) d = (d > 0.) ? tol1 : -tol1;

    const double u = x + d;
    const double gu = g(u);
    if (gu <= gx) {
      if (u >= x)
        a = x;
      else
        b = x;
      v = w, gv = gw;
      w = x, gw = gx;
      x = u, gx = gu;
    } else {
      if (u < x)
        a = u;
      else
        b = u;
      if (gu <= gw || _morv_FP_same(w, x)) {
        v = w, gv = gw;
        w = u, gw = gu;
      } else if (gu <= gv || _morv_FP_same(v, x) || _morv_FP_same(v, w)) {
        v = u, gv = gu;
      }
    }
  }
  return INFINITY;
}

} // extern "C"
