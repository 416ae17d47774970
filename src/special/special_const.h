/* Constants shared by the special functions. */
#ifndef MORVEL_SPECIAL_CONST_H
#define MORVEL_SPECIAL_CONST_H

namespace morv_special {

constexpr double MACHEP = 1.1102230246251565e-16; /* 2^-53: stopping tolerance */
constexpr double DBL_EPS = 2.220446049250313e-16; /* 2^-52: integer tests */
constexpr double MAXLOG = 709.782712893384;       /* exp of anything larger overflows */
constexpr double MINLOG = -708.3964185322641;     /* results below are set to 0 */
constexpr double MAXSTIR = 108.11685576785767;    /* Stirling split; direct gamma in beta */
constexpr double MAXLGAM = 2.556348e305;          /* log-gamma is +infinity above */
constexpr double BIG = 4503599627370496.0;        /* 2^52: rescaling threshold */
constexpr double BIGINV = 2.220446049250313e-16;  /* 2^-52: rescaling factor */
constexpr double SQRT2PI = 2.5066282746310007;
constexpr double LOGSQRT2PI = 0.91893853320467278;
constexpr double LOGPI = 1.1447298858494002;
constexpr double EULER = 0.5772156649015329;
constexpr double PI = 3.14159265358979323846;

} // namespace morv_special

#endif
