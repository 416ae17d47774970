// Special generators of the beta family: Cheng's BB (p, q > 1) and BC,
// Sakasegawa's B00 (p, q <= 1) and B01 (one parameter <= 1 < the other),
// and the patchwork rejection B1PRS (p, q > 1).
#include <algorithm>
#include <cmath>

#include "distributions/stdgen_int.h"
#include "methods/cstd_int.h"
#include "utils/numerics_int.h"

namespace {

// Draws beta variates by rejection. _morv_stdgen_beta_init chooses a method from the variant and
// from p and q, installs its sampler and runs the matching setup, which stores constants in the
// generator's parameter array. A sampler reads that array through its own method's enum, so setup
// and sampler must belong together, and the setup has to be repeated when p or q changes. The
// samplers produce X on the unit interval and loc_scale carries it to [a, b]. Their loops are
// bounded by kCstdMaxTrials and end in _morv_cstd_no_progress.
constexpr int kNParams = 22;
constexpr double kLog4 = 1.386294361;

#define BETA_P gen->distr->data.cont.params[0]
#define BETA_Q gen->distr->data.cont.params[1]
#define GP CSTD_GEN(gen)->gen_param

// a + (b - a) x unless only p and q are stored
inline double loc_scale_raw(const MORV_GEN *gen, double x) {
  const morv_distr_cont &D = gen->distr->data.cont;
  return D.n_params == 2 ? x : D.params[2] + (D.params[3] - D.params[2]) * x;
}
inline double loc_scale(MORV_GEN *gen, double x) {
  return _morv_cstd_finite(gen, loc_scale_raw(gen, x));
}

// Tells a setup whether am came from p, and so whether the sampler returns its fraction or the
// complement. When p and q are equal, both have the same law.
inline bool am_is_p(double am, double p) { return _morv_fp_cmp(am, p, MORV_EPSILON) == 0; }

/* ---- BC ------------------------------------------------------------------ */

enum { BC_AM, BC_BM, BC_AL, BC_BE, BC_DE, BC_K1, BC_K2, BC_L, BC_AMP };

void bc_setup(MORV_GEN *gen) {
  const double p = BETA_P, q = BETA_Q;
  double *g = _morv_cstd_gen_param(gen, kNParams);
  // Here am is the larger parameter, the reverse of bb_setup. For p = 0.5, q = 2: am = 2, bm =
  // 0.5, alpha = 2.5, beta = 2, delta = 2.5, and BC_AMP is 0.
  const double am = std::max(p, q), bm = std::min(p, q);
  const double alpha = am + bm, beta = 1.0 / bm, delta = 1.0 + am - bm;
  g[BC_AM] = am;
  g[BC_BM] = bm;
  g[BC_AL] = alpha;
  g[BC_BE] = beta;
  g[BC_DE] = delta;
  // The divisor stays positive because am * beta = am/bm is at least 1. The example values give
  // about 0.0269 here and 0.55 for BC_K2.
  g[BC_K1] = delta * (0.013888889 + 0.041666667 * bm) / (am * beta - 0.77777778);
  g[BC_K2] = 0.25 + (0.5 + 0.25 / delta) * bm;
  // The limit of the acceptance bound in bc for large w: there bm + w is practically am exp(yp),
  // so yp cancels and only alpha log(alpha/am) - log 4 remains.
  g[BC_L] = alpha * std::log(alpha / am) - kLog4;
  g[BC_AMP] = am_is_p(am, p) ? 1.0 : 0.0;
}

double bc(MORV_GEN *gen) {
  const double *g = GP;
  const double am = g[BC_AM], bm = g[BC_BM], alpha = g[BC_AL], beta = g[BC_BE];
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double u = _morv_cstd_u(gen);
    const double v = _morv_cstd_u(gen);
    if (u <= 0.0) continue; // log(u/(1 - u)) would be -infinity
    double z;
    // Set by the quick acceptance for z < 0.25. It only skips the logarithmic test further down,
    // since X must still be computed from u.
    bool accepted = false;
    if (u < 0.5) {
      const double y = u * v;
      z = u * y;
      // A quick rejection that needs no logarithm; candidates that pass still face the full test.
      if (0.25 * v + z - y >= g[BC_K1]) continue;
    } else {
      z = u * u * v;
      if (z < 0.25) {
        accepted = true;
      } else if (z >= g[BC_K2]) {
        continue;
      }
    }
    const double yp = beta * std::log(u / (1.0 - u));
    if (yp > 80.0) {
      // w = am exp(yp) may overflow: X from bm/w = (bm/am) exp(-yp), which is
      // tiny but, for the smaller parameter, the whole variate
      if (!accepted && !(std::log(z) <= g[BC_L])) continue;
      // r is bm/w, so 1/(1 + r) equals w/(bm + w) and r/(1 + r) equals bm/(bm + w), the same
      // results as in the ordinary return below.
      const double r = bm / am * std::exp(-yp);
      return g[BC_AMP] != 0.0 ? 1.0 / (1.0 + r) : r / (1.0 + r);
    }
    const double w = am * std::exp(yp);
    if (!accepted && alpha * (std::log(alpha / (bm + w)) + yp) - kLog4 < std::log(z)) continue;
    return g[BC_AMP] != 0.0 ? w / (bm + w) : bm / (bm + w);
  }
  return _morv_cstd_no_progress(gen);
}

/* ---- BB ------------------------------------------------------------------ */

enum { BB_AM, BB_BM, BB_AL, BB_BE, BB_GA, BB_AMP };

void bb_setup(MORV_GEN *gen) {
  const double p = BETA_P, q = BETA_Q;
  double *g = _morv_cstd_gen_param(gen, kNParams);
  const double am = std::min(p, q), bm = std::max(p, q), alpha = am + bm;
  // Needs p and q above 1, which the init routine ensures: then alpha > 2 and 2pq - alpha = p(q -
  // 1) + q(p - 1) > 0. For p = 2, q = 3 this is sqrt(3/7), about 0.655.
  const double beta = std::sqrt((alpha - 2.0) / (2.0 * p * q - alpha));
  g[BB_AM] = am;
  g[BB_BM] = bm;
  g[BB_AL] = alpha;
  g[BB_BE] = beta;
  g[BB_GA] = am + 1.0 / beta;
  g[BB_AMP] = am_is_p(am, p) ? 1.0 : 0.0;
}

double bb(MORV_GEN *gen) {
  const double *g = GP;
  const double am = g[BB_AM], bm = g[BB_BM], alpha = g[BB_AL], beta = g[BB_BE], gamma = g[BB_GA];
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double u = _morv_cstd_u(gen);
    const double v = _morv_cstd_u(gen);
    if (u <= 0.0) continue;
    const double y = beta * std::log(u / (1.0 - u));
    const double w = am * std::exp(y);
    const double z = u * u * v;
    const double r = gamma * y - kLog4;
    const double s = am + r - w;
    // The tests run from cheap to costly: this one takes no logarithm of z, the next compares s
    // with log z, and the exact bound with its further logarithm is evaluated only if s < t.
    bool accept = s + 2.609437912 >= 5.0 * z;
    if (!accept) {
      const double t = std::log(z);
      accept = s >= t || r + alpha * std::log(alpha / (bm + w)) >= t;
    }
    if (accept) return g[BB_AMP] != 0.0 ? w / (bm + w) : bm / (bm + w);
  }
  return _morv_cstd_no_progress(gen);
}

/* ---- B00 ----------------------------------------------------------------- */

enum { B00_PM, B00_QM, B00_T, B00_FP, B00_FQ, B00_P1, B00_P2 };

void b00_setup(MORV_GEN *gen) {
  const double p = BETA_P, q = BETA_Q;
  double *g = _morv_cstd_gen_param(gen, kNParams);
  const double pm = p - 1.0, qm = q - 1.0;
  // t = (1 - sqrt c)/(1 - c) = 1/(1 + sqrt c) with c = q'q/(p'p), written so
  // that p = 1 (t = 0) and q = 1 (t = 1) are the limits; both 1: uniform
  const double c = ((1.0 - q) * q) / ((1.0 - p) * p);
  // Splits [0, 1] at t. For p = q = 0.5, c = 1 and t = 0.5, so B00_P1 = 1 and B00_P2 = 2, and each
  // side is chosen half of the time.
  const double t = std::isnan(c) ? 0.5 : 1.0 / (1.0 + std::sqrt(c));
  g[B00_PM] = pm;
  g[B00_QM] = qm;
  g[B00_T] = t;
  g[B00_FP] = std::pow(t, pm);
  g[B00_FQ] = std::pow(1.0 - t, qm);
  g[B00_P1] = t / p;
  g[B00_P2] = g[B00_P1] + (1.0 - t) / q;
}

double b00(MORV_GEN *gen) {
  const double *g = GP;
  const double p = BETA_P, q = BETA_Q;
  const double pm = g[B00_PM], qm = g[B00_QM], t = g[B00_T], fp = g[B00_FP], fq = g[B00_FQ];
  const double p1 = g[B00_P1], p2 = g[B00_P2];
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    // U chooses the side by comparison with p1 and is then reused, rescaled, to place X within
    // that side.
    const double U = p2 * _morv_cstd_u(gen);
    const double v = _morv_cstd_u(gen);
    if (U <= 0.0) continue; // z would be 0/0 at t = 0
    if (U <= p1) {
      // Inversion of a density proportional to x^(p-1) on (0, t). The remaining factor (1 - X)^qm
      // is at most fq there, which is why V is spread up to fq.
      const double z = std::exp(std::log(U / p1) / p);
      const double X = t * z;
      const double V = v * fq;
      // (1 - X)^qm is convex for qm <= 0. Its tangent at 0 lies below it and allows quick
      // acceptance, its chord up to t lies above it and allows quick rejection; logarithms are
      // needed only in between.
      if (V <= 1.0 - qm * X) return X;
      if (V > 1.0 + (fq - 1.0) * z) continue;
      if (std::log(V) <= qm * std::log1p(-X)) return X;
    } else {
      // The mirror image: 1 - X gets a density proportional to a power q - 1 on (0, 1 - t), and
      // X^pm is bounded by fp.
      const double z = std::exp(std::log((U - p1) / (p2 - p1)) / q);
      const double X = 1.0 - (1.0 - t) * z;
      const double V = v * fp;
      if (V <= 1.0 - pm * (1.0 - X)) return X;
      if (V > 1.0 + (fp - 1.0) * z) continue;
      if (std::log(V) <= pm * std::log(X)) return X;
    }
  }
  return _morv_cstd_no_progress(gen);
}

/* ---- B01 ----------------------------------------------------------------- */

enum { B01_A, B01_B, B01_T, B01_FA, B01_FB, B01_ML, B01_MU, B01_P1, B01_P2 };

void b01_setup(MORV_GEN *gen) {
  const double p = BETA_P, q = BETA_Q;
  double *g = _morv_cstd_gen_param(gen, kNParams);
  // The smaller exponent is put at 0 whatever the order of p and q; b01 reflects the result when q
  // is the smaller one.
  const double a = std::min(p, q), b = std::max(p, q);
  double t, fa, fb, ml, mu;
  if (a == 1.0) {
    // the limit t -> 0: beta(1, b), accepted at once from the right part
    t = 0.0;
    fa = fb = 1.0;
    ml = b - 1.0;
    mu = 0.0;
  } else {
    // A starting value strictly between 0 and 1, as a < 1 < b, improved by one correction step.
    // For a = 0.5, b = 1.5 it is 0.5 and the step moves it to about 0.471.
    t = (a - 1.0) / (a - b);
    const double gg = a - (a + b - 1.0) * t;
    // This power, with exponent b - 2, serves only the correction step; fb is recomputed with b -
    // 1 once t is final.
    fb = std::pow(1.0 - t, b - 2.0);
    t -= (t - (1.0 - gg) * (1.0 - t) * fb / b) / (1.0 - gg * fb);
    fa = std::pow(t, a - 1.0);
    fb = std::pow(1.0 - t, b - 1.0);
    // Slopes of the lower and upper lines around (1 - X)^(b-1) on (0, t). Up to exponent 1 the
    // curve is concave, so the chord is the lower line and the tangent the upper; beyond 1 it is
    // convex and they change places. ml multiplies X while mu multiplies z = X/t.
    if (b - 1.0 <= 1.0) {
      ml = (1.0 - fb) / t;
      mu = t * (b - 1.0);
    } else {
      ml = b - 1.0;
      mu = 1.0 - fb;
    }
  }
  g[B01_A] = a;
  g[B01_B] = b;
  g[B01_T] = t;
  g[B01_FA] = fa;
  g[B01_FB] = fb;
  g[B01_ML] = ml;
  g[B01_MU] = mu;
  g[B01_P1] = t / a;
  // The factor fb bounds (1 - x)^(b-1) no longer by 1 but by b's own power integrated from t to 1,
  // which gives (1 - t) fb / b.
  g[B01_P2] = g[B01_P1] + (1.0 - t) * fb / b;
}

double b01(MORV_GEN *gen) {
  const double *g = GP;
  const double a = g[B01_A], b = g[B01_B], t = g[B01_T], fa = g[B01_FA];
  const double ml = g[B01_ML], mu = g[B01_MU], p1 = g[B01_P1], p2 = g[B01_P2];
  const bool mirrored = BETA_Q < BETA_P;
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double U = p2 * _morv_cstd_u(gen);
    const double v = _morv_cstd_u(gen);
    if (U <= 0.0) continue;
    double X;
    if (U <= p1) {
      const double z = std::exp(std::log(U / p1) / a);
      X = t * z;
      const double V = v;
      // On the left, accept below the lower line, reject above the upper line, and take logarithms
      // only between them.
      if (!(V <= 1.0 - ml * X)) {
        if (V > 1.0 - mu * z) continue;
        if (!(std::log(V) <= (b - 1.0) * std::log1p(-X))) continue;
      }
    } else {
      // On the right 1 - X follows the power b - 1 exactly, and the test concerns X^(a-1), whose
      // largest value on this side is fa at t.
      const double z = std::exp(std::log((U - p1) / (p2 - p1)) / b);
      X = 1.0 - (1.0 - t) * z;
      const double V = v * fa;
      if (!(V <= 1.0 - (a - 1.0) * (1.0 - X))) {
        if (V > 1.0 + (fa - 1.0) * z) continue;
        if (!(std::log(V) <= (a - 1.0) * std::log(X))) continue;
      }
    }
    return mirrored ? 1.0 - X : X;
  }
  return _morv_cstd_no_progress(gen);
}

/* ---- B1PRS --------------------------------------------------------------- */

enum { PM, QM, SS, MM, DD, DL, X1, X2, X4, X5, F1, F2, F4, F5, LL, LR, Z2, Z4, P1, P2, P3, P4 };

// the density relative to its value at the mode m
inline double prs_f(double x, double pm, double qm, double m) {
  // Working with logarithms of ratios to the mode gives 1 at x = m and avoids the tiny separate
  // powers that large exponents would produce.
  return std::exp(pm * std::log(x / m) + qm * std::log((1.0 - x) / (1.0 - m)));
}

void b1prs_setup(MORV_GEN *gen) {
  // This method fills all 22 slots; the other methods use only the front of an array of the same
  // size.
  double *g = _morv_cstd_gen_param(gen, kNParams);
  const double pm = BETA_P - 1.0, qm = BETA_Q - 1.0, s = pm + qm, m = pm / s;
  double D = 0.0, Dl, x1, x2, z2, f1, ll, x4, x5, z4, f5, lr;
  // s - 1 is positive only under this condition. If neither exponent exceeds 1, D is not needed,
  // because both sides below choose their own widths.
  if (pm > 1.0 || qm > 1.0) D = std::sqrt(m * (1.0 - m) / (s - 1.0));
  if (pm <= 1.0) {
    // With pm <= 1 there is no left tail: the central part reaches from 0 to m with x2 in the
    // middle, and zero f1 and ll give the tail no area.
    Dl = x2 = 0.5 * m;
    x1 = z2 = f1 = ll = 0.0;
  } else {
    x2 = m - D;
    x1 = x2 - D;
    // z2 is where the tangent to the density at x2 meets zero. For p = q = 3, m = 0.5, D is about
    // 0.289 and x1 would be negative, so x1 becomes z2, about 0.067, and x2 moves to about 0.283.
    z2 = x2 * (1.0 - (1.0 - x2) / (D * s));
    if (x1 <= 0.0 || (s - 6.0) * x2 - pm + 3.0 > 0.0) {
      x1 = z2;
      x2 = 0.5 * (z2 + m);
      Dl = m - x2;
    } else {
      Dl = D;
    }
    f1 = prs_f(x1, pm, qm, m);
    // The inverse slope of the log-density at x1. The log-density is concave, so an exponential
    // tail with this scale touches it at x1 and stays above it further left.
    ll = x1 * (1.0 - x1) / ((m - x1) * s);
  }
  const double f2 = prs_f(x2, pm, qm, m);
  if (qm <= 1.0) {
    // D now becomes the width of the right side. The left side must be finished first, since it
    // starts from the common D.
    D = 0.5 * (1.0 - m);
    x4 = 1.0 - D;
    x5 = z4 = 1.0;
    f5 = lr = 0.0;
  } else {
    x4 = m + D;
    x5 = x4 + D;
    z4 = x4 * (1.0 + (1.0 - x4) / (D * s));
    if (x5 >= 1.0 || (s - 6.0) * x4 - pm + 3.0 < 0.0) {
      x5 = z4;
      x4 = 0.5 * (z4 + m);
      D = x4 - m;
    }
    f5 = prs_f(x5, pm, qm, m);
    lr = x5 * (1.0 - x5) / ((x5 - m) * s);
  }
  const double f4 = prs_f(x4, pm, qm, m);
  g[PM] = pm;
  g[QM] = qm;
  g[SS] = s;
  g[MM] = m;
  g[DD] = D;
  g[DL] = Dl;
  g[X1] = x1;
  g[X2] = x2;
  g[X4] = x4;
  g[X5] = x5;
  g[F1] = f1;
  g[F2] = f2;
  g[F4] = f4;
  g[F5] = f5;
  g[LL] = ll;
  g[LR] = lr;
  g[Z2] = z2;
  g[Z4] = z4;
  // Cumulative areas of the left centre, right centre, left tail and right tail. For p = q = 2: Dl
  // = D = 0.25 and f2 = f4 = 0.75, so P1 = 0.375 and P2 = P3 = P4 = 0.75, with both tails empty.
  g[P1] = 2.0 * Dl * f2;
  g[P2] = g[P1] + 2.0 * D * f4;
  g[P3] = g[P2] + ll * f1;
  g[P4] = g[P3] + lr * f5;
}

double b1prs(MORV_GEN *gen) {
  const double *g = GP;
  const double pm = g[PM], qm = g[QM], m = g[MM];
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double U = g[P4] * _morv_cstd_u(gen);
    double X, W;
    if (U <= g[P1]) { // left of the mode
      // W runs from -f2 to f2. Up to 0 the point lies in the rectangle of height f2 between x2 and
      // m, where the density is at least f2, so it is returned without a test.
      W = U / g[DL] - g[F2];
      if (W <= 0.0) return m - U / g[F2];
      // Below f1 the point lies under the density over the whole strip from x1 to x2, so U is
      // reused for the position and no second uniform is drawn.
      if (W <= g[F1]) return g[X2] - g[DL] * W / g[F1];
      const double u = _morv_cstd_u(gen);
      X = g[X2] - u * g[DL];
      const double Y = g[X2] + u * g[DL];
      // The line from z2 to the density at x2 gives quick acceptance of X.
      if ((X - g[Z2]) * g[F2] >= (g[X2] - g[Z2]) * W) return X;
      // Reflects the point in x2 and in height f2, giving Y a chance before X is tested. V must be
      // below 1, the density's maximum, and is compared with the chord up to the mode before the
      // density itself. If Y fails, X goes to the final test with W.
      const double V = 2.0 * g[F2] - W;
      if (V < 1.0 && (V <= g[F2] + u * (1.0 - g[F2]) || V <= prs_f(Y, pm, qm, m))) return Y;
    } else if (U <= g[P2]) { // right of the mode
      // The same scheme as on the left, reflected about the mode, with U first reduced by the area
      // already passed.
      W = (U - g[P1]) / g[DD] - g[F4];
      if (W <= 0.0) return m + (U - g[P1]) / g[F4];
      if (W <= g[F5]) return g[X4] + g[DD] * W / g[F5];
      const double u = _morv_cstd_u(gen);
      X = g[X4] + u * g[DD];
      const double Y = g[X4] - u * g[DD];
      if ((g[Z4] - X) * g[F4] >= (g[Z4] - g[X4]) * W) return X;
      const double V = 2.0 * g[F4] - W;
      if (V < 1.0 && (V <= g[F4] + u * (1.0 - g[F4]) || V <= prs_f(Y, pm, qm, m))) return Y;
    } else if (U <= g[P3]) { // left tail
      const double t = (U - g[P2]) / (g[P3] - g[P2]);
      const double Y = std::log(t);
      X = g[X1] + g[LL] * Y;
      // The exponential tail reaches beyond the interval, and log(X / m) in the final test needs X
      // > 0.
      if (X <= 0.0) continue;
      W = _morv_cstd_u(gen) * t;
      // W is still relative to f1 here. The tangent 1 + Y at x1 bounds the relative density from
      // below, so this acceptance needs no further logarithm; then W is scaled to the height used
      // in the final test.
      if (W <= 1.0 + Y) return X;
      W *= g[F1];
    } else { // right tail
      const double t = (U - g[P3]) / (g[P4] - g[P3]);
      const double Y = std::log(t);
      X = g[X5] - g[LR] * Y;
      if (X >= 1.0) continue;
      W = _morv_cstd_u(gen) * t;
      if (W <= 1.0 + Y) return X;
      W *= g[F5];
    }
    // The exact test for candidates that were neither returned nor rejected earlier, made in
    // logarithms against the same relative density as prs_f.
    if (std::log(W) <= pm * std::log(X / m) + qm * std::log((1.0 - X) / (1.0 - m))) return X;
  }
  return _morv_cstd_no_progress(gen);
}

} // namespace

extern "C" {

double _morv_stdgen_sample_beta_bc(MORV_GEN *gen) { return loc_scale(gen, bc(gen)); }
double _morv_stdgen_sample_beta_bb(MORV_GEN *gen) { return loc_scale(gen, bb(gen)); }
double _morv_stdgen_sample_beta_b00(MORV_GEN *gen) { return loc_scale(gen, b00(gen)); }
double _morv_stdgen_sample_beta_b01(MORV_GEN *gen) { return loc_scale(gen, b01(gen)); }
double _morv_stdgen_sample_beta_b1prs(MORV_GEN *gen) { return loc_scale(gen, b1prs(gen)); }

int _morv_stdgen_beta_init(MORV_PAR *par, MORV_GEN *gen) {
  const int variant = _morv_cstd_variant(par, gen);
  if (variant < 0 || variant > 2) return _morv_cstd_unknown_variant(gen);
  // Without a generator the call only answers whether the variant exists; p and q are not read.
  if (gen == nullptr) return MORV_OK;
  const double p = BETA_P, q = BETA_Q;
  if (p > 1.0 && q > 1.0) {
    // A mode that rounds to an end, or a density there that double precision
    // cannot evaluate (the density of a law on [0, 1] is at least 1 at its
    // mode): parameters beyond the doubles' resolution.
    const double m = (p - 1.0) / (p + q - 2.0);
    // Multiplying by the interval's width removes the effect of a and b: p = q = 2 has density 1.5
    // at its mode, and on [0, 10] it is 0.15 * 10. The negated condition below also refuses a NaN.
    const double f = gen->distr->data.cont.pdf(loc_scale_raw(gen, m), gen->distr) *
                     (loc_scale_raw(gen, 1.0) - loc_scale_raw(gen, 0.0));
    if (!(m > 0.0 && m < 1.0 && f > 0.5 && f < INFINITY)) return _morv_cstd_condition_failed();
  }
  // Variants 0 and 1 share the last two branches. With variant 2, p = q = 2 uses B1PRS, p = q = 1
  // uses B00, and p = 0.5, q = 2 uses B01.
  if (variant == 2) {
    if (p > 1.0 && q > 1.0) {
      CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_beta_b1prs, 0);
      b1prs_setup(gen);
    } else if (p <= 1.0 && q <= 1.0) {
      CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_beta_b00, 0);
      b00_setup(gen);
    } else {
      CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_beta_b01, 0);
      b01_setup(gen);
    }
  } else if (p > 1.0 && q > 1.0) {
    CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_beta_bb, 0);
    bb_setup(gen);
  } else {
    // Reached when at least one parameter is at most 1, also when both are.
    CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_beta_bc, 0);
    bc_setup(gen);
  }
  return MORV_OK;
}

} // extern "C"
