// Special generators of the poisson family: the table look-up for theta < 10,
// Ahrens-Dieter PD (variants 0 and 1) and the patchwork rejection PPRSC
// (variant 2) for theta >= 10.
//
// The variates are computed in double and converted to int only on return:
// a value beyond the largest int (possible for theta near it) is returned as
// 2147483647, the value that stands for the unbounded right end of the
// domain. So every k below the largest int keeps its own probability and
// 2147483647 takes the whole upper tail, as the family's distribution
// function has it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "distributions/dstdgen_int.h"
#include "methods/cstd_int.h"
#include "methods/dstd_int.h"
#include "methods/x_gen_bulk_int.h"
#include "special/special_int.h"

extern "C" {
// the sampling routines, by the names the generator records
int _morv_stdgen_sample_poisson_pdtabl(MORV_GEN *gen);
int _morv_stdgen_sample_poisson_pdac(MORV_GEN *gen);
int _morv_stdgen_sample_poisson_pprsc(MORV_GEN *gen);
}

namespace {

// lengths of gen_param and gen_iparam, shared by the three generators
constexpr int kNParam = 39;
constexpr int kNIParam = 5;

// below this mean the table look-up, from it on PD or PPRSC
constexpr double kSwitch = 10.0;

inline double theta_of(const MORV_DISTR *distr) { return distr->data.discr.params[0]; }

/* ---- table look-up (theta < 10) ------------------------------------------ */

// gen_param[0 .. 34]: the cumulated probabilities F(1) .. F(35), built as far
// as draws needed them; then theta, F(0), the last probability and the last
// cumulated value. gen_iparam[0]: the number of table entries built.
constexpr int kTableSize = 35;
enum { TB_THETA = kTableSize, TB_P0, TB_P, TB_Q };
enum { TB_L };

void table_setup(MORV_GEN *gen) {
  const double theta = theta_of(gen->distr);
  double *g = _morv_dstd_gen_param(gen, kNParam);
  int *ig = _morv_dstd_gen_iparam(gen, kNIParam);
  const double p0 = std::exp(-theta);
  g[TB_THETA] = theta;
  g[TB_P0] = g[TB_P] = g[TB_Q] = p0;
  ig[TB_L] = 0;
}

// The table grows only as far as the largest value drawn: a uniform number
// above the last entry extends it one probability at a time. Beyond 35 (a
// probability below 2e-10 for theta < 10) the uniform number is drawn again.
template <typename Next> int table_draw(MORV_GEN *gen, Next &next) {
  morv_dstd_gen *G = DSTD_GEN(gen);
  double *pp = G->gen_param; // pp[k - 1] = F(k)
  int *ig = G->gen_iparam;
  for (long trial = 0; trial < kDstdMaxTrials; ++trial) {
    const double u = next();
    if (u <= pp[TB_P0]) return 0;
    const int l = ig[TB_L];
    if (l > 0 && u <= pp[l - 1]) {
      // the smallest k with u <= F(k), counted without a branch: faster
      // than a search, whose end no branch predictor can foresee
      int k = 1;
      for (int i = 0; i < l - 1; ++i)
        k += u > pp[i];
      return k;
    }
    if (l == kTableSize) continue;
    const double theta = pp[TB_THETA];
    double p = pp[TB_P], q = pp[TB_Q];
    for (int k = l + 1; k <= kTableSize; ++k) {
      p *= theta / k;
      q += p;
      pp[k - 1] = q;
      if (u <= q) {
        pp[TB_P] = p;
        pp[TB_Q] = q;
        ig[TB_L] = k;
        return k;
      }
    }
    pp[TB_P] = p;
    pp[TB_Q] = q;
    ig[TB_L] = kTableSize;
  }
  return _morv_dstd_no_progress(gen);
}

/* ---- PD (Ahrens-Dieter, theta >= 10) -------------------------------------- */

enum { PD_THETA, PD_S, PD_D, PD_L, PD_OMEGA, PD_C3, PD_C2, PD_C1, PD_C0, PD_C };

int pd_setup(MORV_GEN *gen) {
  const double theta = theta_of(gen->distr);
  double *g = _morv_dstd_gen_param(gen, kNParam);
  _morv_dstd_gen_iparam(gen, kNIParam);
  const double s = std::sqrt(theta);
  const double b1 = 0.0416666666667 / theta;
  const double b2 = 0.3 * b1 * b1;
  const double c3 = 0.1428571 * b1 * b2;
  g[PD_THETA] = theta;
  g[PD_S] = s;
  g[PD_D] = 6.0 * theta * theta;
  g[PD_L] = std::floor(theta - 1.1484);
  g[PD_OMEGA] = 0.3989423 / s;
  g[PD_C3] = c3;
  g[PD_C2] = b2 - 15.0 * c3;
  g[PD_C1] = b1 - 6.0 * b2 + 45.0 * c3;
  g[PD_C0] = 1.0 - b1 + 3.0 * b2 - 15.0 * c3;
  g[PD_C] = 0.1069 / theta;
  // A normal generator kept from before is set up afresh: a loop without
  // progress (a broken uniform generator) may have switched it off, and a
  // successful reinitialisation must end that.
  if (gen->aux_gen && morv_reinit(gen->aux_gen) != MORV_OK) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  return _morv_cstd_make_normal_aux(gen);
}

// The procedure F of PD: the logarithm px and factor py of the poisson
// probability of k (up to a common constant), and those of the normal hat,
// fx and fy.
struct PdF {
  double px, py, fx, fy;
};

PdF pd_f(const double *g, double k) {
  static constexpr double kFact[10] = {1., 1., 2., 6., 24., 120., 720., 5040., 40320., 362880.};
  const double theta = g[PD_THETA];
  const double dk = theta - k;
  PdF f;
  if (k < 10.0) {
    f.px = -theta;
    f.py = std::exp(k * std::log(theta)) / kFact[static_cast<int>(k)];
  } else {
    double del = 0.083333333333 / k;
    del -= 4.8 * del * del * del * (1.0 - 1.0 / (3.5 * k * k));
    const double v = dk / k;
    if (std::fabs(v) <= 0.25) {
      f.px = k * v * v *
                 (v * (v * (v * (v * (v * (v * (v * (v * (0.1055093006 * v - 0.1142650302) +
                                                     0.1101687109) -
                                                0.1241963125) +
                                           0.1428833286) -
                                      0.1666848753) +
                                 0.1999997049) -
                            0.2499998565) +
                       0.3333333343) -
                  0.5000000002) -
             del;
    } else {
      f.px = k * std::log1p(v) - dk - del;
    }
    f.py = 0.3989422804 / std::sqrt(k);
  }
  const double x = (0.5 - dk) / g[PD_S];
  const double xx = x * x;
  f.fx = -0.5 * xx;
  f.fy = g[PD_OMEGA] * (((g[PD_C3] * xx + g[PD_C2]) * xx + g[PD_C1]) * xx + g[PD_C0]);
  return f;
}

int pd_sample(MORV_GEN *gen) {
  const double *g = DSTD_GEN(gen)->gen_param;
  MORV_GEN *normal = gen->aux_gen;
  const double theta = g[PD_THETA], s = g[PD_S];
  // the normal sample: most variates end here
  const double t = normal->sample.cont(normal);
  if (!(std::fabs(t) <= std::numeric_limits<double>::max()))
    return _morv_dstd_no_progress(gen); // the normal generator failed (and reported)
  const double gt = theta + s * t;
  if (gt >= 0.0) {
    const double k = std::floor(gt);
    if (k >= g[PD_L]) return _morv_dstd_to_int(k);
    const double u = _morv_dstd_u(gen);
    const double dk = theta - k;
    if (g[PD_D] * u >= dk * dk * dk) return _morv_dstd_to_int(k);
    const PdF f = pd_f(g, k);
    if (f.fy * (1.0 - u) <= f.py * std::exp(f.px - f.fx)) return _morv_dstd_to_int(k);
  }
  // the double exponential rejection
  const double c = g[PD_C];
  for (long trial = 0; trial < kDstdMaxTrials; ++trial) {
    const double u0 = _morv_dstd_u(gen);
    if (u0 <= 0.0) continue; // no finite exponential variate
    const double e = -std::log(u0);
    const double w = 2.0 * _morv_dstd_u(gen) - 1.0;
    const double sg = w >= 0.0 ? 1.0 : -1.0;
    const double tt = 1.8 + sg * e;
    if (tt <= -0.6744) continue;
    const double k = std::floor(theta + s * tt);
    const PdF f = pd_f(g, k);
    if (f.py * std::exp(f.px + e) - f.fy * std::exp(f.fx + e) >= c * sg * w)
      return _morv_dstd_to_int(k);
  }
  return _morv_dstd_no_progress(gen);
}

/* ---- PPRSC (patchwork rejection, theta >= 10) ----------------------------- */

// The integer constants m, k1, k2, k4, k5 are kept as doubles (they are
// exact there): k4 and k5 lie beyond the largest int when theta is near it.
enum {
  PR_M,
  PR_K1,
  PR_K2,
  PR_K4,
  PR_K5,
  PR_DL,
  PR_DR,
  PR_D1, // the slopes of the lines under the probabilities in the patches
  PR_D2,
  PR_D4,
  PR_D5,
  PR_S2, // those of the squeezes of the mirrored values
  PR_S4,
  PR_LL,
  PR_LR,
  PR_LMU,
  PR_CPM,
  PR_F1,
  PR_F2,
  PR_F4,
  PR_F5,
  PR_P1,
  PR_P2,
  PR_P3,
  PR_P4,
  PR_P5,
  PR_P6
};

// the poisson probability of k relative to that of the mode
inline double pr_f(const double *g, double k) {
  return std::exp(k * g[PR_LMU] - _morv_special_log_gamma(k + 1.0) - g[PR_CPM]);
}

void pprsc_setup(MORV_GEN *gen) {
  const double theta = theta_of(gen->distr);
  double *g = _morv_dstd_gen_param(gen, kNParam);
  _morv_dstd_gen_iparam(gen, kNIParam);
  const double Ds = std::sqrt(theta + 0.25);
  const double m = std::floor(theta);
  const double k2 = std::ceil(theta - 0.5 - Ds);
  const double k4 = std::floor(theta - 0.5 + Ds);
  const double k1 = 2.0 * k2 - m + 1.0;
  const double k5 = 2.0 * k4 - m;
  g[PR_M] = m;
  g[PR_K1] = k1;
  g[PR_K2] = k2;
  g[PR_K4] = k4;
  g[PR_K5] = k5;
  const double dl = k2 - k1, dr = k5 - k4;
  g[PR_DL] = dl;
  g[PR_DR] = dr;
  const double r1 = theta / k1, r5 = theta / (k5 + 1.0);
  const double ll = std::log(r1), lr = -std::log(r5);
  g[PR_LL] = ll;
  g[PR_LR] = lr;
  g[PR_LMU] = std::log(theta);
  g[PR_CPM] = m * g[PR_LMU] - _morv_special_log_gamma(m + 1.0);
  const double f1 = pr_f(g, k1), f2 = pr_f(g, k2), f4 = pr_f(g, k4), f5 = pr_f(g, k5);
  g[PR_F1] = f1;
  g[PR_F2] = f2;
  g[PR_F4] = f4;
  g[PR_F5] = f5;
  g[PR_D1] = f1 - f1 / r1;
  g[PR_D2] = f2 - f2 / (theta / k2);
  g[PR_D4] = f4 - f4 * (theta / (k4 + 1.0));
  g[PR_D5] = f5 - f5 * r5;
  g[PR_S2] = (1.0 - f2) / (dl + 1.0);
  g[PR_S4] = (1.0 - f4) / dr;
  g[PR_P1] = f2 * (dl + 1.0);
  g[PR_P2] = g[PR_P1] + f2 * dl;
  g[PR_P3] = g[PR_P2] + f4 * (dr + 1.0);
  g[PR_P4] = g[PR_P3] + f4 * dr;
  g[PR_P5] = g[PR_P4] + f1 / ll;
  g[PR_P6] = g[PR_P5] + f5 / lr;
}

template <typename Next> int pprsc_draw(MORV_GEN *gen, Next &next) {
  const double *g = DSTD_GEN(gen)->gen_param;
  const double k1 = g[PR_K1], k2 = g[PR_K2], k4 = g[PR_K4], k5 = g[PR_K5];
  const double dl = g[PR_DL], dr = g[PR_DR];
  const double f1 = g[PR_F1], f2 = g[PR_F2], f4 = g[PR_F4], f5 = g[PR_F5];
  for (long trial = 0; trial < kDstdMaxTrials; ++trial) {
    const double U = g[PR_P6] * next();
    double W, X;
    if (U < g[PR_P2]) {
      // centre, left of the mode
      double V = U - g[PR_P1];
      if (V < 0.0) return _morv_dstd_to_int(k2 + std::floor(U / f2));
      W = V / dl;
      if (W < f1) return _morv_dstd_to_int(k1 + std::floor(V / f1));
      const double Dk = std::floor(dl * next()) + 1.0;
      if (W <= f2 - Dk * g[PR_D2]) return _morv_dstd_to_int(k2 - Dk);
      V = f2 + f2 - W;
      if (V < 1.0) {
        const double Y = k2 + Dk;
        if (V <= f2 + Dk * g[PR_S2] || V <= pr_f(g, Y)) return _morv_dstd_to_int(Y);
      }
      X = k2 - Dk;
    } else if (U < g[PR_P4]) {
      // centre, right of the mode
      double V = U - g[PR_P3];
      if (V < 0.0) return _morv_dstd_to_int(k4 - std::floor((U - g[PR_P2]) / f4));
      W = V / dr;
      if (W < f5) return _morv_dstd_to_int(k5 - std::floor(V / f5));
      const double Dk = std::floor(dr * next()) + 1.0;
      if (W <= f4 - Dk * g[PR_D4]) return _morv_dstd_to_int(k4 + Dk);
      V = f4 + f4 - W;
      if (V < 1.0) {
        const double Y = k4 - Dk;
        if (V <= f4 + Dk * g[PR_S4] || V <= pr_f(g, Y)) return _morv_dstd_to_int(Y);
      }
      X = k4 + Dk;
    } else {
      W = next();
      if (U < g[PR_P5]) {
        // left tail
        const double Dk = std::floor(1.0 - std::log(W) / g[PR_LL]);
        X = k1 - Dk;
        if (X < 0.0) continue; // also W = 0, which gives an infinite Dk
        W *= (U - g[PR_P4]) * g[PR_LL];
        if (W <= f1 - Dk * g[PR_D1]) return _morv_dstd_to_int(X);
      } else {
        // right tail
        if (W <= 0.0) continue; // an infinite X
        const double Dk = std::floor(1.0 - std::log(W) / g[PR_LR]);
        X = k5 + Dk;
        W *= (U - g[PR_P5]) * g[PR_LR];
        if (W <= f5 - Dk * g[PR_D5]) return _morv_dstd_to_int(X);
      }
    }
    // acceptance against the probability itself
    if (std::log(W) <= X * g[PR_LMU] - _morv_special_log_gamma(X + 1.0) - g[PR_CPM])
      return _morv_dstd_to_int(X);
  }
  return _morv_dstd_no_progress(gen);
}

/* ---- single and bulk sampling -------------------------------------------- */

// A generator's draw over a source of uniform numbers, for single calls and
// bulk loops alike; both take at least one uniform number per variate.
struct Table {
  static constexpr MORV_SAMPLE_DISCR_FN *routine = _morv_stdgen_sample_poisson_pdtabl;
  template <typename Next> static int draw(MORV_GEN *gen, Next &next) {
    return table_draw(gen, next);
  }
};
struct Pprsc {
  static constexpr MORV_SAMPLE_DISCR_FN *routine = _morv_stdgen_sample_poisson_pprsc;
  template <typename Next> static int draw(MORV_GEN *gen, Next &next) {
    return pprsc_draw(gen, next);
  }
};

template <typename D> int sample_one(MORV_GEN *gen) {
  UrngCall next{gen->urng};
  return D::draw(gen, next);
}

// the same draws with the source that fits the uniform generator; it stops
// once a loop without progress switched the generator off
template <typename D> size_t sample_many(MORV_GEN *gen, int *k, size_t n) {
  return with_urng_sources(gen, [gen, k, n](auto &main, auto &) -> size_t {
    for (size_t i = 0; i < n; ++i) {
      main.ahead(numbers_after(i, n, 1));
      k[i] = D::draw(gen, main);
      if (__builtin_expect(gen->sample.discr != D::routine, 0)) return i + 1;
    }
    return n;
  });
}

} // namespace

extern "C" {

int _morv_stdgen_sample_poisson_pdtabl(MORV_GEN *gen) { return sample_one<Table>(gen); }
int _morv_stdgen_sample_poisson_pdac(MORV_GEN *gen) { return pd_sample(gen); }
int _morv_stdgen_sample_poisson_pprsc(MORV_GEN *gen) { return sample_one<Pprsc>(gen); }

int _morv_stdgen_poisson_init(MORV_PAR *par, MORV_GEN *gen) {
  const int variant = _morv_dstd_variant(par, gen);
  if (variant != 0 && variant != 1 && variant != 2) return _morv_dstd_unknown_variant(gen);
  if (gen == nullptr) return MORV_OK;
  if (theta_of(gen->distr) < kSwitch) {
    DSTD_SET_SAMPLER(gen, _morv_stdgen_sample_poisson_pdtabl, 0);
    _morv_gen_set_sampler_discr(gen, Table::routine, sample_many<Table>);
    table_setup(gen);
    return MORV_OK;
  }
  if (variant == 2) {
    DSTD_SET_SAMPLER(gen, _morv_stdgen_sample_poisson_pprsc, 0);
    _morv_gen_set_sampler_discr(gen, Pprsc::routine, sample_many<Pprsc>);
    pprsc_setup(gen);
    return MORV_OK;
  }
  DSTD_SET_SAMPLER(gen, _morv_stdgen_sample_poisson_pdac, 0);
  return pd_setup(gen);
}

} // extern "C"
