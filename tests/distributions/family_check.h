// Numerical tools of the family tests: adaptive Gauss-Kronrod integration on
// transformed pieces of a domain, and the check points of a distribution.
#ifndef MORVEL_TEST_FAMILY_CHECK_H
#define MORVEL_TEST_FAMILY_CHECK_H

#include <functional>
#include <vector>

namespace famtest {

using Fn = std::function<double(double)>;

// Integral of f over [a, b]; either end may be infinite (scale s sets the
// length of the tail map). An end flagged `rough` may carry an integrable
// singularity of f and is approached by the substitution x = a + (b - a) u^4.
double integrate(const Fn &f, double a, double b, double s, bool rough_left, bool rough_right);

// Integrals of f from the left end of [left, right] up to each point of the
// sorted vector pts (which lie inside the interval); the last entry of the
// result is the integral over the whole interval.
std::vector<double> cumulative(const Fn &f, double left, double right,
                               const std::vector<double> &pts, double s);

// Check points inside (left, right): spread over a bounded domain, or around
// center on the scale s otherwise.
std::vector<double> check_points(double left, double right, double center, double s);

// Derivative of f at x by central differences with Richardson extrapolation.
double derivative(const Fn &f, double x, double h);

} // namespace famtest

#endif
