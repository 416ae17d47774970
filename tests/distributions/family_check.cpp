/*
 * Integrates functions numerically by mapping each interval, infinite or with a singular end, onto
 * a finite one and bisecting it adaptively with a 15-point rule. integrate picks the substitution
 * and hands the mapped function to adapt, which ranks pieces by the error estimate of gk15.
 * cumulative chains integrate over neighbouring points, so its points must be sorted, as
 * check_points returns them. derivative stands apart and only needs function values on both sides
 * of x.
 */
#include "family_check.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <utility>

namespace famtest {

namespace {

// Gauss-Kronrod 7-15 nodes and weights (abscissae on [0, 1] of the half rule)
constexpr double kXgk[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.000000000000000000000000000000000};
constexpr double kWgk[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
// These belong to the 7-point Gauss rule, whose nodes are the odd entries of kXgk; the last weight
// is for the centre.
constexpr double kWg[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                           0.381830050505118944950369775488975,
                           0.417959183673469387755102040816327};

std::pair<double, double> gk15(const Fn &f, double a, double b) {
  const double c = 0.5 * (a + b), h = 0.5 * (b - a);
  const double fc = f(c);
  double k = fc * kWgk[7], g = fc * kWg[3];
  for (int j = 0; j < 7; ++j) {
    const double d = h * kXgk[j];
    const double s = f(c - d) + f(c + d);
    k += kWgk[j] * s;
    // j = 1, 3, 5 map to kWg[0], kWg[1], kWg[2]. Both rules thus share the same 15 function
    // values, and their difference serves as the error estimate.
    if (j % 2 == 1) g += kWg[j / 2] * s;
  }
  return {k * h, std::fabs((k - g) * h)};
}

// Globally adaptive: the piece with the largest error estimate is halved until
// the estimates add up to at most tol or the budget of pieces is spent (near
// a singular end the density's own rounding limits what can be reached).
double adapt(const Fn &f, double a, double b, double tol) {
  struct Piece {
    double a, b, value, err;
    // priority_queue keeps the largest element on top, so ordering by err brings up the worst
    // piece.
    bool operator<(const Piece &o) const { return err < o.err; }
  };
  std::priority_queue<Piece> heap;
  const auto [k0, e0] = gk15(f, a, b);
  heap.push({a, b, k0, e0});
  double total_err = e0;
  for (int n = 0; n < 2000 && total_err > tol; ++n) {
    const Piece p = heap.top();
    // Halving cannot repair an infinite or NaN value. Leaving before the pop keeps the piece in
    // the heap, so the sum shows the failure.
    if (!std::isfinite(p.value)) break;
    heap.pop();
    const double m = 0.5 * (p.a + p.b);
    const auto [kl, el] = gk15(f, p.a, m);
    const auto [kr, er] = gk15(f, m, p.b);
    heap.push({p.a, m, kl, el});
    heap.push({m, p.b, kr, er});
    total_err += el + er - p.err;
  }
  double sum = 0.0;
  for (; !heap.empty(); heap.pop())
    sum += heap.top().value;
  return sum;
}

constexpr double kTol = 1e-14;

} // namespace

double integrate(const Fn &f, double a, double b, double s, bool rough_left, bool rough_right) {
  // Written as a negation so that a NaN end also yields 0, like an empty or reversed interval.
  if (!(a < b)) return 0.0;
  if (std::isinf(a) && std::isinf(b)) {
    return integrate(f, a, 0.0, s, false, false) + integrate(f, 0.0, b, s, false, false);
  }
  // v = 1 is x = a and v = 0.5 is x = a + 15 s. The factor 4 s v^-5 is |dx/dv|; v = 0 is never
  // evaluated, because the rule's nodes lie strictly inside each piece.
  if (std::isinf(b)) // x = a + s (v^-4 - 1), v in (0, 1]
    return adapt(
        [&](double v) { return f(a + s * (std::pow(v, -4) - 1.)) * 4. * s * std::pow(v, -5); }, 0.0,
        1.0, kTol);
  if (std::isinf(a))
    return adapt(
        [&](double v) { return f(b - s * (std::pow(v, -4) - 1.)) * 4. * s * std::pow(v, -5); }, 0.0,
        1.0, kTol);
  const double w = b - a;
  if (rough_left && rough_right) {
    const double m = 0.5 * (a + b);
    return integrate(f, a, m, s, true, false) + integrate(f, m, b, s, false, true);
  }
  // points that round onto the end itself are moved to the nearest one inside
  const double inner_a = std::nextafter(a, b), inner_b = std::nextafter(b, a);
  if (rough_left)
    return adapt(
        [&](double u) { return f(std::max(a + w * u * u * u * u, inner_a)) * 4. * w * u * u * u; },
        0.0, 1.0, kTol);
  if (rough_right)
    return adapt(
        [&](double u) { return f(std::min(b - w * u * u * u * u, inner_b)) * 4. * w * u * u * u; },
        0.0, 1.0, kTol);
  return adapt(f, a, b, kTol);
}

std::vector<double> cumulative(const Fn &f, double left, double right,
                               const std::vector<double> &pts, double s) {
  std::vector<double> out;
  double sum = 0.0, prev = left;
  for (double p : pts) {
    // Only the piece starting at a finite left end is treated as rough; interior points are taken
    // as regular.
    sum += integrate(f, prev, p, s, prev == left && std::isfinite(left), false);
    out.push_back(sum);
    prev = p;
  }
  sum += integrate(f, prev, right, s, prev == left && std::isfinite(left), std::isfinite(right));
  out.push_back(sum);
  return out;
}

std::vector<double> check_points(double left, double right, double center, double s) {
  std::vector<double> pts;
  if (std::isfinite(left) && std::isfinite(right)) {
    for (double t : {0.002, 0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95, 0.998})
      pts.push_back(left + (right - left) * t);
  } else {
    for (double t :
         {-30., -10., -5., -3., -2., -1., -0.5, -0.2, 0.1, 0.4, 1., 2., 3., 5., 10., 30.}) {
      const double x = center + s * t;
      if (x > left && x < right) pts.push_back(x);
    }
    if (std::isfinite(left))
      for (double t : {1e-3, 1e-2, 0.1})
        pts.push_back(left + s * t);
    if (std::isfinite(right))
      for (double t : {1e-3, 1e-2, 0.1})
        pts.push_back(right - s * t);
  }
  std::sort(pts.begin(), pts.end());
  // With center equal to left, s * 0.1 enters from both lists, and a repeated point would only add
  // an empty piece.
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  return pts;
}

double derivative(const Fn &f, double x, double h) {
  const double d1 = (f(x + h) - f(x - h)) / (2. * h);
  const double d2 = (f(x + 0.5 * h) - f(x - 0.5 * h)) / h;
  // Halving h quarters the leading error, so this combination cancels it. For x^3 at x = 1 with h
  // = 1, d1 = 4 and d2 = 3.25 give (13 - 4) / 3 = 3, the exact slope.
  return (4. * d2 - d1) / 3.;
}

} // namespace famtest
