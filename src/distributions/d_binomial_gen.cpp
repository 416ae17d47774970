// Special generator of the binomial family: BRUEC, ratio-of-uniforms with
// the mode as centre for n min(p, 1-p) >= 5, sequential inversion with a
// bound below.
#include <algorithm>
#include <cmath>

#include "distributions/dstdgen_int.h"
#include "distributions/dstdgen_loops_int.h"
#include "special/special_int.h"

namespace {

// rounds of the product test: candidates this close to the mode
constexpr int kProductReach = 15;
constexpr int kNProducts = 2 * kProductReach + 1;

// fixed entries of gen_param; the products of the test near the mode and the
// tables of log factorials follow them
enum { PAR, Q, NP, F0, A, C, R, RC, LR, GM, H, kNParams };
constexpr int kProducts = kNParams, kLogFactorials = kNParams + kNProducts;
// gen_iparam: mode, bound, first entry and length of the tables
enum { M, B, T0, TN, kNIparams };

// The log factorials lgam(k + 1) and lgam(n - k + 1) of the log-scale test
// are tabulated at set-up for the candidates k in [T0, T0 + TN): the same
// function, so that a table changes no variate. Longer ranges (very large n)
// keep the calls.
constexpr int kMaxTable = 16384;

#define N (gen->distr->data.discr.params[0])
#define P (gen->distr->data.discr.params[1])
#define GP (DSTD_GEN(gen)->gen_param)
#define GI (DSTD_GEN(gen)->gen_iparam)

double lgam(double x) { return _morv_special_log_gamma(x); }

void setup(MORV_GEN *gen) {
  const double n = N, p = P;
  const double par = std::min(p, 1.0 - p), q = 1.0 - par, np = n * par;
  const int ni = static_cast<int>(n);
  if (np < 5.0) {
    double *gp = _morv_dstd_gen_param(gen, kNParams);
    int *gi = _morv_dstd_gen_iparam(gen, kNIparams);
    gp[PAR] = par;
    gp[Q] = q;
    gp[NP] = np;
    gp[F0] = std::exp(n * std::log1p(-par));
    gi[B] = static_cast<int>(
        std::min(n, std::max(kChopDownMinBound, std::floor(10.0 * std::sqrt(np * q) + np))));
    return;
  }
  const double a = np + 0.5, c = std::sqrt(2.0 * a * q), r = par / q, lr = std::log(r);
  const int m = static_cast<int>(np + par);
  const int b = static_cast<int>(std::min(n, std::floor(7.0 * c + a)));
  const double gm = lgam(m + 1.0) + lgam(n - m + 1.0);
  int k0 = static_cast<int>(a - c);
  const double x = (a - k0 - 1.0) / (a - k0);
  if ((n - k0) * par * x * x > (k0 + 1.0) * q) ++k0;
  const double h =
      (a - k0) *
      std::exp(((k0 - m) * lr + gm - lgam(k0 + 1.0) - lgam(n - k0 + 1.0)) / 2.0 + std::log(2.0));
  // the candidates of the log-scale test lie in [0, b]; those within the
  // product test's reach of the mode never need the table
  const int t0 = static_cast<int>(std::max(0LL, 2LL * m - b));
  const int tn = b - t0 + 1 <= kMaxTable ? b - t0 + 1 : 0;
  double *gp = _morv_dstd_gen_param(gen, kLogFactorials + 2 * tn);
  int *gi = _morv_dstd_gen_iparam(gen, kNIparams);
  gp[PAR] = par;
  gp[Q] = q;
  gp[NP] = np;
  gp[A] = a;
  gp[C] = c;
  gp[R] = r;
  gp[RC] = (n + 1.0) * r;
  gp[LR] = lr;
  gp[GM] = gm;
  gp[H] = h;
  gi[M] = m;
  gi[B] = b;
  gi[T0] = t0;
  gi[TN] = tn;
  for (int i = 0; i < tn; ++i) {
    const int k = t0 + i;
    gp[kLogFactorials + 2 * i] = lgam(k + 1.0);
    gp[kLogFactorials + 2 * i + 1] = lgam(ni - k + 1.0);
  }
  // The products of the test near the mode, f(k)/f(m) for k > m and
  // f(m)/f(k) for k <= m, multiplied in the order the test would use, so
  // that the table changes no variate.
  const double rc = gp[RC];
  for (int k = std::max(0, m - kProductReach); k <= std::min(ni, m + kProductReach); ++k) {
    double f = 1.0;
    if (m < k)
      for (int i = m + 1; i <= k; ++i)
        f *= rc / i - r;
    else
      for (int i = k + 1; i <= m; ++i)
        f *= rc / i - r;
    gp[kProducts + k - m + kProductReach] = f;
  }
}

int inversion(MORV_GEN *gen) {
  const double n = N, par = GP[PAR], q = GP[Q];
  return dstd_chop_down(gen, GP[F0], GI[B],
                        [n, par, q](int k) { return (n - k + 1.0) * par / (k * q); });
}

int ratio_of_uniforms(MORV_GEN *gen) {
  const double *gp = GP;
  const int *gi = GI;
  const double n = N, a = gp[A], h = gp[H], lr = gp[LR], gm = gp[GM];
  const double *products = gp + kProducts + kProductReach - gi[M];
  const int m = gi[M], b = gi[B], t0 = gi[T0], tn = gi[TN];
  const int ni = static_cast<int>(n);
  for (long trial = 0; trial < kDstdMaxTrials; ++trial) {
    double u;
    int k;
    if (!dstd_ru_candidate(gen, a, h, b, &u, &k)) continue;
    if (std::abs(k - m) <= kProductReach && (k >= 30 || ni - k > 29)) {
      const double f = products[k];
      if (m < k ? u * u <= f : u * u * f <= 1.0) return k;
      continue;
    }
    double lf;
    if (k - t0 >= 0 && k - t0 < tn) {
      const double *t = gp + kLogFactorials + 2 * (k - t0);
      lf = (k - m) * lr + gm - t[0] - t[1];
    } else {
      lf = (k - m) * lr + gm - lgam(k + 1.0) - lgam(n - k + 1.0);
    }
    if (dstd_ru_log_accept(u, lf)) return k;
  }
  _morv_dstd_no_progress(gen);
  return -1;
}

} // namespace

extern "C" {

int _morv_stdgen_sample_binomial_bruec(MORV_GEN *gen) {
  const int k = GP[NP] < 5.0 ? inversion(gen) : ratio_of_uniforms(gen);
  if (k < 0) return 0; // the error value, after the report
  return P > 0.5 ? static_cast<int>(N) - k : k;
}

int _morv_stdgen_binomial_init(MORV_PAR *par, MORV_GEN *gen) {
  const int variant = _morv_dstd_variant(par, gen);
  if (variant != 0 && variant != 1) return _morv_dstd_unknown_variant(gen);
  if (gen == nullptr) return MORV_OK;
  DSTD_SET_SAMPLER(gen, _morv_stdgen_sample_binomial_bruec, 0);
  setup(gen);
  return MORV_OK;
}

} // extern "C"
