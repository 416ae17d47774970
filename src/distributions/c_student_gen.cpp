// Special generators of Student's t family: the polar method and
// ratio-of-uniforms (nu >= 1).
#include <cmath>

#include "distributions/stdgen_int.h"
#include "methods/cstd_int.h"

namespace {

#define NU gen->distr->data.cont.params[0]
#define GP CSTD_GEN(gen)->gen_param

// Draws points in the square [-1, 1]^2 until one falls in the unit disc, which takes 4/pi, about
// 1.27, trials on average. It needs no set-up table.
double tpol(MORV_GEN *gen) {
  const double nu = NU;
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double x = 2.0 * _morv_cstd_u(gen) - 1.0;
    const double y = 2.0 * _morv_cstd_u(gen) - 1.0;
    const double w = y * y + x * x;
    // w = 0 has no direction
    if (w <= 1.0 && w > 0.0) return x * std::sqrt(nu * std::expm1(-2.0 / nu * std::log(w)) / w);
  }
  return _morv_cstd_no_progress(gen);
}

// Indices into gen_param; trouo_setup writes the entries and trouo reads them, so both must agree
// on the order.
enum { F, G, C, E, R, H };

void trouo_setup(MORV_GEN *gen) {
  const double nu = NU;
  double *g = _morv_cstd_gen_param(gen, 6);
  const double c = nu / (nu + 1.0), e = -0.25 * (nu + 1.0), f = 4.0 * std::pow(c, e);
  const double r = 1.0 / nu;
  g[F] = f;
  g[G] = 16.0 / f;
  g[C] = c;
  g[E] = e;
  g[R] = r;
  // This is the maximum of |x| (1 + x^2/nu)^e, the half-width of the rectangle for v. For nu = 3,
  // c = 0.75, e = -1, f = 16/3 and the bound is about 0.866.
  g[H] = nu > 1.0 ? std::sqrt(2.0 * c) * std::pow((1.0 - r) * c, 0.25 * (nu - 1.0)) : 1.0;
}

double trouo(MORV_GEN *gen) {
  const double *g = GP;
  // The quick rejection is used only from nu = 3 on, where its bound 3/(x^2 + 3) equals the exact
  // one.
  const bool squeeze = NU >= 3.0;
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double u = _morv_cstd_u(gen);
    const double v = _morv_cstd_u(gen);
    // u is the divisor of the next step, so 0 is redrawn.
    if (u <= 0.0) continue;
    const double x = (2.0 * v - 1.0) * g[H] / u;
    const double x2 = x * x;
    // Cheap acceptance that spares the power in the exact test two lines down.
    if (5.0 - x2 >= u * g[F]) return x;
    if (squeeze && u * (x2 + 3.0) >= g[G]) continue;
    if (u <= std::pow(1.0 + g[R] * x2, g[E])) return x;
  }
  return _morv_cstd_no_progress(gen);
}

} // namespace

extern "C" {

double _morv_stdgen_sample_student_tpol(MORV_GEN *gen) { return _morv_cstd_finite(gen, tpol(gen)); }
double _morv_stdgen_sample_student_trouo(MORV_GEN *gen) {
  return _morv_cstd_finite(gen, trouo(gen));
}

int _morv_stdgen_student_init(MORV_PAR *par, MORV_GEN *gen) {
  switch (_morv_cstd_variant(par, gen)) {
  case 0:
  case 1:
    if (gen) CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_student_tpol, 0);
    return MORV_OK;
  case 2:
    // Below nu = 1, |x| (1 + x^2/nu)^e is unbounded, so no rectangle exists. The negated test
    // refuses NaN too.
    if (!(_morv_cstd_distr(par, gen)->data.cont.params[0] >= 1.0))
      return _morv_cstd_condition_failed();
    // Without a generator the call only reports whether the variant is usable.
    if (gen) {
      CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_student_trouo, 0);
      trouo_setup(gen);
    }
    return MORV_OK;
  default: return _morv_cstd_unknown_variant(gen);
  }
}

} // extern "C"
