/* Special functions on doubles used by the standard families: gamma and
   log-gamma, the regularised incomplete gamma and beta functions, the error
   function and its complement, the normal distribution function and its
   inverse, and an accurate log(1 + x).

   None of these reports errors: arguments outside the domain give fixed
   values (see each routine). */
#ifndef MORVEL_SPECIAL_INT_H
#define MORVEL_SPECIAL_INT_H

#ifdef __cplusplus
extern "C" {
#endif

/* coef[0] x^N + coef[1] x^(N-1) + ... + coef[N]  (N + 1 coefficients) */
double _morv_special_polyval(double x, const double *coef, int N);
/* x^N + coef[0] x^(N-1) + ... + coef[N-1]  (leading 1 not stored, N coefficients) */
double _morv_special_polyval1(double x, const double *coef, int N);

/* Gamma(x); non-finite x is returned unchanged, poles give +infinity */
double _morv_special_gamma(double x);
/* Stirling formula for Gamma(x), x > 33 */
double _morv_special_gamma_stirling(double x);
/* log |Gamma(x)|; non-finite x and poles give +infinity */
double _morv_special_log_gamma(double x);

/* Stirling correction of log-gamma: log Gamma(x) - ((x - 1/2) log x - x +
   log(2 pi)/2), which tends to 1/(12 x); x <= 0 or non-finite x gives NaN */
double _morv_special_stirling_error(double x);
/* deviance k log(k/m) + m - k >= 0 of k > 0 from m >= 0, accurate also when
   k and m are close; the difference k - m is passed on its own, as a caller
   often knows it better than the difference of the rounded k and m;
   m = 0 gives +infinity */
double _morv_special_deviance(double k, double m, double k_minus_m);

/* regularised lower incomplete gamma P(a, x); x <= 0 or a <= 0 gives 0 */
double _morv_special_gamma_p(double a, double x);
/* regularised upper incomplete gamma Q(a, x); x <= 0 or a <= 0 gives 1 */
double _morv_special_gamma_q(double a, double x);

/* regularised incomplete beta I_x(a, b); a <= 0 or b <= 0 gives 0, x <= 0
   gives 0, x >= 1 gives 1 when x == 1 and 0 otherwise */
double _morv_special_beta_inc(double a, double b, double x);
/* pieces of the incomplete beta: power series and the two continued fractions */
double _morv_special_beta_series(double a, double b, double x);
double _morv_special_beta_cf1(double a, double b, double x);
double _morv_special_beta_cf2(double a, double b, double x);

double _morv_special_erf(double x);
double _morv_special_erfc(double x);

/* standard normal distribution function */
double _morv_special_normal_cdf(double x);
/* its inverse; u <= 0 gives -DBL_MAX, u >= 1 gives DBL_MAX */
double _morv_special_normal_quantile(double u);

/* log(1 + x), accurate for small x */
double _morv_special_log1p(double x);

#ifdef __cplusplus
}
#endif

#endif
