// Special generator of the generalised inverse Gaussian family:
// ratio-of-uniforms, without a shift of the mode for theta <= 1 and
// omega <= 1, with the shift otherwise (theta > 0).
#include <cmath>

#include "distributions/stdgen_int.h"
#include "methods/cstd_int.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

#define THETA gen->distr->data.cont.params[0]
#define OMEGA gen->distr->data.cont.params[1]
#define ETA gen->distr->data.cont.params[2]
#define GP CSTD_GEN(gen)->gen_param

// the mode (theta - 1 + sqrt((theta - 1)^2 + omega^2))/omega, without
// cancellation when theta < 1
inline double gig_mode(double theta, double omega) {
  const double r = std::sqrt((theta - 1.0) * (theta - 1.0) + omega * omega);
  return theta >= 1.0 ? (r + theta - 1.0) / omega : omega / (r + 1.0 - theta);
}

enum { SHIFT, H, K, C0, A, M, VPLUS, VMINUS };

int setup(MORV_GEN *gen) {
  const double theta = THETA, omega = OMEGA;
  double *g = _morv_cstd_gen_param(gen, 10);
  const double h = 0.5 * (theta - 1.0);
  g[H] = h;
  // the family's density (not normalised) must not vanish at its mode:
  // else the parameters lie beyond double precision (a NaN refuses them)
  const MORV_DISTR *d = gen->distr;
  if (!(d->data.cont.pdf(ETA * gig_mode(theta, omega), d) > 0.0)) g[H] = NAN;
  if (theta <= 1.0 && omega <= 1.0) {
    const double k = -0.25 * omega;
    const double xm = gig_mode(theta, omega);
    // (sqrt((theta + 1)^2 + omega^2) - (theta + 1))/omega
    const double ym =
        omega / (std::sqrt((theta + 1.0) * (theta + 1.0) + omega * omega) + theta + 1.0);
    g[SHIFT] = 0.0;
    g[K] = k;
    g[A] = std::exp(0.5 * std::log(xm / ym) - 0.5 * theta * std::log(xm * ym) -
                    k * (xm + 1.0 / xm - ym - 1.0 / ym));
    g[C0] = -h * std::log(xm) - k * (xm + 1.0 / xm);
    return MORV_OK;
  }
  const double k = 0.25 * omega;
  const double m = gig_mode(theta, omega);
  const double c0 = -(h * std::log(m) - k * (m + 1.0 / m));
  // extremes of v = (x - m) u over the region: roots of a cubic
  const double a = (omega + 2.0 * m * theta + 6.0 * m - m * m * omega) / (4.0 * m * m);
  const double b = (theta + 1.0 - m * omega) / (2.0 * m * m);
  const double c = -omega / (4.0 * m * m);
  const double P = (3.0 * b - a * a) / 3.0;
  const double Q = 2.0 * a * a * a / 27.0 - a * b / 3.0 + c;
  const double R = std::sqrt(-P * P * P / 27.0);
  const double phi = std::acos(-Q / (2.0 * R));
  const double r3 = 2.0 * std::cbrt(R);
  const double y1 = 1.0 / (r3 * std::cos(phi / 3.0) - a / 3.0);
  const double y2 = 1.0 / (r3 * std::cos(phi / 3.0 + 2.0 * kPi / 3.0) - a / 3.0);
  g[SHIFT] = 1.0;
  g[K] = k;
  g[C0] = c0;
  g[M] = m;
  g[VPLUS] = std::exp(std::log(y1) + c0 + h * std::log(m + y1) - k * (m + y1 + 1.0 / (m + y1)));
  g[VMINUS] = -std::exp(std::log(-y2) + c0 + h * std::log(m + y2) - k * (m + y2 + 1.0 / (m + y2)));
  return MORV_OK;
}

double gigru(MORV_GEN *gen) {
  const double *g = GP;
  const double h = g[H], k = g[K], c0 = g[C0];
  if (g[SHIFT] == 0.0) {
    for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
      const double u = _morv_cstd_u(gen);
      const double v = _morv_cstd_u(gen);
      if (u <= 0.0 || v <= 0.0) continue; // the points 0 and infinity
      const double x = g[A] * v / u;
      if (h * std::log(x) + k * (x + 1.0 / x) + c0 >= std::log(u)) return x;
    }
    return _morv_cstd_no_progress(gen);
  }
  const double m = g[M], vp = g[VPLUS], vm = g[VMINUS];
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double u = _morv_cstd_u(gen);
    const double v = _morv_cstd_u(gen);
    if (u <= 0.0) continue;
    const double z = (v * (vp - vm) + vm) / u;
    if (z < -m) continue;
    const double x = z + m;
    if (x <= 0.0) continue; // the point 0 has density 0
    if (std::log(u) <= h * std::log(x) + c0 - k * (x + 1.0 / x)) return x;
  }
  return _morv_cstd_no_progress(gen);
}

} // namespace

extern "C" {

double _morv_stdgen_sample_gig_gigru(MORV_GEN *gen) {
  return _morv_cstd_finite(gen, ETA * gigru(gen));
}

int _morv_stdgen_gig_init(MORV_PAR *par, MORV_GEN *gen) {
  const int ok = _morv_cstd_distr(par, gen)->data.cont.params[0] > 0.0;
  return CSTD_SINGLE_INIT(par, gen, ok, _morv_stdgen_sample_gig_gigru, setup);
}

} // extern "C"
