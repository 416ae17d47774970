// Special generators of the gamma family: Ahrens-Dieter GS (alpha < 1) and
// GD (alpha >= 1), Cheng's log-logistic rejection (GLL).
#include <cmath>

#include "distributions/stdgen_int.h"
#include "methods/cstd_int.h"

namespace {

// Draws gamma variates for scale 1 and location 0 by one of three rejection methods, then lets
// loc_scale apply beta and gamma. _morv_stdgen_gamma_init picks the sampler and runs the matching
// set-up, which leaves in gen_param the constants that the sampler reads back by index; a sampler
// therefore depends on its own set-up. GD also draws from a normal generator in aux_gen. The
// rejection loops stop after kCstdMaxTrials rounds and then return _morv_cstd_no_progress. The
// length 8 fits GD, whose indices run from 0 to 7.
constexpr int kNParams = 8;

#define GAMMA_PARAM(i) gen->distr->data.cont.params[i]
#define GP CSTD_GEN(gen)->gen_param

// beta x + gamma unless only alpha is stored
inline double loc_scale(MORV_GEN *gen, double x) {
  return _morv_cstd_finite(
      gen, gen->distr->data.cont.n_params == 1 ? x : GAMMA_PARAM(1) * x + GAMMA_PARAM(2));
}

/* ---- GS ------------------------------------------------------------------ */

void gs_setup(MORV_GEN *gen) {
  _morv_cstd_gen_param(gen, kNParams)[0] = 1. + 0.36788794412 * GAMMA_PARAM(0);
}

double gs(MORV_GEN *gen) {
  const double alpha = GAMMA_PARAM(0);
  const double b = GP[0];
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    // p up to 1 leads to a power of p in [0, 1], tested against exp(-x); a larger p leads to the
    // exponential tail, tested against x^(alpha-1). With alpha = 0.5, b = 1.18394 and a uniform of
    // 0.5, p = 0.59197 and x = p^2 = 0.35043.
    const double p = b * _morv_cstd_u(gen);
    if (p <= 1.0) {
      const double x = std::exp(std::log(p) / alpha);
      if (std::log(_morv_cstd_u(gen)) <= -x) return x;
    } else {
      const double x = -std::log((b - p) / alpha);
      if (std::log(_morv_cstd_u(gen)) <= (alpha - 1.0) * std::log(x)) return x;
    }
  }
  return _morv_cstd_no_progress(gen);
}

/* ---- GD ------------------------------------------------------------------ */

enum { S2, S, D, R, Q0, B, C, SIGMA };

int gd_setup(MORV_GEN *gen) {
  static constexpr double q[] = {0.0416666664, 0.0208333723,  0.0079849875,
                                 0.0015746717, -0.0003349403, 0.0003340332,
                                 0.0006053049, -0.0004701849, 0.000171032};
  const double alpha = GAMMA_PARAM(0);
  double *g = _morv_cstd_gen_param(gen, kNParams);
  // The root needs alpha > 0.5. GD is chosen from alpha = 1 on, so s is at least 0.7071 and g[D]
  // is negative.
  const double s2 = alpha - 0.5, s = std::sqrt(s2), r = 1.0 / alpha;
  double q0 = q[8];
  for (int i = 7; i >= 0; --i)
    q0 = q[i] + r * q0;
  g[S2] = s2;
  g[S] = s;
  g[D] = 5.656854249 - 12.0 * s;
  g[R] = r;
  g[Q0] = r * q0;
  if (alpha <= 3.686) {
    g[B] = 0.463 + s - 0.178 * s2;
    g[SIGMA] = 1.235;
    g[C] = 0.195 / s - 0.079 + 0.016 * s;
  } else if (alpha <= 13.022) {
    g[B] = 1.654 + 0.0076 * s2;
    g[SIGMA] = 1.68 / s + 0.275;
    g[C] = 0.062 / s + 0.024;
  } else {
    g[B] = 1.77;
    g[SIGMA] = 0.75;
    g[C] = 0.1515 / s;
  }
  // gd samples from this generator, so the result of creating it becomes the result of the set-up.
  return _morv_cstd_make_normal_aux(gen);
}

// the exponent q(t) of the quotient of the densities
inline double gd_q(const double *g, double t) {
  static constexpr double a[] = {0.333333333,  -0.249999949, 0.199999867,
                                 -0.166677482, 0.142873973,  -0.124385581,
                                 0.11036831,   -0.112750886, 0.104089866};
  const double v = t / (g[S] + g[S]);
  // Near v = 0 the terms -s t and t^2/4 cancel against the logarithm; the series works with what
  // remains, of order t^2 v.
  if (std::fabs(v) <= 0.25) {
    double p = a[8];
    for (int i = 7; i >= 0; --i)
      p = a[i] + v * p;
    return g[Q0] + 0.5 * t * t * v * p;
  }
  return g[Q0] - g[S] * t + 0.25 * t * t + 2.0 * g[S2] * std::log1p(v);
}

double gd(MORV_GEN *gen) {
  const double *g = GP;
  MORV_GEN *normal = gen->aux_gen;
  // immediate acceptance with a normal variate
  double t = normal->sample.cont(normal);
  double x = g[S] + 0.5 * t;
  if (t >= 0.0) return x * x;
  const double u = _morv_cstd_u(gen);
  // A small negative t passes without a logarithm: alpha = 1 gives g[D] = -2.82843, and t = -1, u
  // = 0.5 passes as -1.41421 <= -1.
  if (g[D] * u <= t * t * t) return x * x;
  // x > 0 means t > -2s, which keeps the argument of log1p in gd_q valid.
  if (x > 0.0 && std::log(1.0 - u) <= gd_q(g, t)) return x * x;
  // double exponential rejection
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double e0 = _morv_cstd_u(gen);
    if (e0 <= 0.0) continue; // no finite exponential variate
    const double e = -std::log(e0);
    // One uniform serves twice: its sign picks the side of the double exponential, its size enters
    // the acceptance test.
    const double w1 = 2.0 * _morv_cstd_u(gen) - 1.0;
    t = g[B] + g[SIGMA] * e * (w1 > 0.0 ? 1.0 : -1.0);
    // As 2s is at least 1.4142, a t above this bound keeps log1p in gd_q valid too.
    if (t <= -0.71874483771719) continue;
    const double q = gd_q(g, t);
    if (q <= 0.0) continue;
    const double w =
        q > 0.5
            ? std::expm1(q)
            : q * (1.0 + q * (0.499999994 +
                              q * (0.166666848 +
                                   q * (0.041664508 +
                                        q * (0.008345522 + q * (0.001353826 + q * 0.000247453))))));
    if (w * std::exp(e - 0.5 * t * t) >= g[C] * std::fabs(w1)) {
      x = g[S] + 0.5 * t;
      return x * x;
    }
  }
  return _morv_cstd_no_progress(gen);
}

/* ---- GLL ----------------------------------------------------------------- */

void gll_setup(MORV_GEN *gen) {
  const double alpha = GAMMA_PARAM(0);
  double *g = _morv_cstd_gen_param(gen, kNParams);
  g[0] = alpha > 1.0 ? std::sqrt(2.0 * alpha - 1.0) : alpha;
  g[1] = alpha - 1.386294361;
  g[2] = alpha + g[0];
  g[3] = 1.0 / g[0]; // infinite for an alpha below the doubles' range: refused
}

double gll(MORV_GEN *gen) {
  const double alpha = GAMMA_PARAM(0);
  const double bb = GP[1], cc = GP[2], inv_aa = GP[3];
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double u = _morv_cstd_u(gen);
    const double v = _morv_cstd_u(gen);
    if (u <= 0.0) continue; // the point 0 of a zero-probability uniform
    const double y = std::log(u / (1.0 - u)) * inv_aa;
    const double x = alpha * std::exp(y);
    const double z = u * u * v;
    const double r = bb + cc * y - x;
    // The first comparison spares the logarithm. u = 0.5 gives y = 0, x = alpha and r =
    // -1.386294361; with v = 0.9, z = 0.225 and 1.11778 >= 1.0125 accepts at once.
    if (r + 2.504077397 >= 4.5 * z || r >= std::log(z)) return x;
  }
  return _morv_cstd_no_progress(gen);
}

} // namespace

extern "C" {

double _morv_stdgen_sample_gamma_gs(MORV_GEN *gen) { return loc_scale(gen, gs(gen)); }
double _morv_stdgen_sample_gamma_gd(MORV_GEN *gen) { return loc_scale(gen, gd(gen)); }
double _morv_stdgen_sample_gamma_gll(MORV_GEN *gen) { return loc_scale(gen, gll(gen)); }

int _morv_stdgen_gamma_init(MORV_PAR *par, MORV_GEN *gen) {
  switch (_morv_cstd_variant(par, gen)) {
  case 0:
  case 1:
    // Without a gen the call just tells that the variant exists; there is nothing to set up.
    if (gen == nullptr) return MORV_OK;
    if (gen->distr->data.cont.params[0] < 1.0) {
      CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_gamma_gs, 0);
      gs_setup(gen);
      return MORV_OK;
    }
    CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_gamma_gd, 0);
    return gd_setup(gen);
  case 2:
    if (gen) {
      CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_gamma_gll, 0);
      gll_setup(gen);
    }
    return MORV_OK;
  default: return _morv_cstd_unknown_variant(gen);
  }
}

} // extern "C"
