// Special generators of the normal family: acceptance-complement ratio,
// Box-Muller, polar, Kinderman-Ramage, three ratio-of-uniforms forms, the sum
// of twelve uniforms and inversion.
#include <algorithm>
#include <cmath>

#include "distributions/stdgen_inv_int.h"
#include "methods/cstd_int.h"
#include "special/special_int.h"

namespace {

// Offers a choice of methods for a standard normal variate and scales the result by mu and sigma.
// _morv_stdgen_normal_init maps the variant number to a sampler; the sampler runs one of the
// static methods and passes its value through loc_scale, except for inversion, which scales in
// normal_inverse. Most methods carry no state between calls, but Box-Muller and polar need
// pair_setup, because they keep half of a pair in the generator. Rejection loops are bounded, so a
// uniform source stuck on rejected points ends in _morv_cstd_no_progress.
constexpr double kPi = 3.14159265358979323846;

inline double u01(MORV_GEN *gen) { return _morv_cstd_u(gen); }

// mu + sigma z when the family stores its parameters
inline double loc_scale(MORV_GEN *gen, double z) {
  const morv_distr_cont &D = gen->distr->data.cont;
  return _morv_cstd_finite(gen, D.n_params > 0 ? D.params[0] + D.params[1] * z : z);
}

// Acceptance-complement ratio; most variates need one uniform number.
double acr(MORV_GEN *gen) {
  const double u0 = u01(gen);
  // the two parts taken at once with one uniform number, chosen without a
  // branch: only "is another number needed" is a branch
  if (u0 > 0.516058551 || u0 < 0.107981933) {
    // high maps its range of u0 onto (-1, 1], and low maps the other onto -2 to -1 and 1 to 2. u0
    // = 0.75 gives -0.03318 and u0 = 0.05 gives -1.07392.
    const double t = 18.52161694 * u0 - 1.0;
    const double low = t + (t > 0.0 ? 1.0 : -1.0);
    const double high = 4.132731354 * u0 - 3.132731354;
    return u0 > 0.516058551 ? high : low;
  }
  if (u0 < 0.483941449) {
    const double y = 2.0 * u01(gen) - 1.0;
    // y lies within -1 to 1 and x is its partner between 1 and 2 in size, on the same side. The
    // two cheap tests come first, the exponentials after; if all four fail, the tail takes over.
    const double x = (y > 0.0 ? 2.0 : -2.0) - y;
    if ((1.448242853 - u0) * (std::fabs(x) + 1.46754004) < 3.307147487) return x;
    if ((y * y + 3.631288474) * (u0 + 1.036467755) < 5.295844968) return y;
    if (std::exp(-(x * x + 0.4515827053) * 0.5) > 0.591923442 - u0) return x;
    if (std::exp(-(y * y + 0.4515827053) * 0.5) > u0 + 0.375959516) return y;
  }
  // the tail
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    double a = u01(gen);
    double b = 0.187308492 * u01(gen);
    double z;
    // Points beyond this line are reflected to give the negative tail, so one pair of uniforms
    // covers both signs.
    if (0.4571828819 - 0.7270572718 * a - b <= 0.0) {
      a = 1.0 - a;
      b = 0.187308492 - b;
      z = -(b / a + 2.0);
    } else {
      z = b / a + 2.0;
    }
    // This test accepts and the next one rejects without a logarithm; the points between them go
    // to the exact test.
    if ((a + 0.2770276848) * (b - 0.8853395638 + a) + 0.2452635696 < 0.0) return z;
    if (b >= 0.03895759111 + a) continue;
    if (4.0 * (0.5029324303 - std::log(a)) > z * z) return z;
  }
  return _morv_cstd_no_progress(gen);
}

// Box-Muller and polar keep the second member of a pair in gen_param[0];
// flag alternates between making a pair and returning its second member.
double box_muller(MORV_GEN *gen) {
  morv_cstd_gen *G = CSTD_GEN(gen);
  // Flipping comes before the test: from the 1 set by pair_setup the first call gets -1 and makes
  // a pair, the second gets 1 and returns the stored member.
  G->flag = -G->flag;
  if (G->flag >= 1) return G->gen_param[0];
  double u = u01(gen);
  // log 0 would give an infinite pair
  for (int i = 0; u <= 0.0 && i < kCstdMaxRedraws; ++i)
    u = u01(gen);
  if (u <= 0.0) return _morv_cstd_no_progress(gen);
  const double v = u01(gen);
  const double r = std::sqrt(-2.0 * std::log(u));
  const double a = 2.0 * kPi * v;
  G->gen_param[0] = r * std::sin(a);
  return r * std::cos(a);
}

double polar(MORV_GEN *gen) {
  morv_cstd_gen *G = CSTD_GEN(gen);
  G->flag = -G->flag;
  if (G->flag >= 1) return G->gen_param[0];
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double x = 2.0 * u01(gen) - 1.0;
    const double y = 2.0 * u01(gen) - 1.0;
    const double s = x * x + y * y;
    // s >= 1 would put a negative or zero value under the root. x = y = 0.5 gives s = 0.5, r =
    // 1.66511 and two members of 0.83255.
    if (s < 1.0 && s > 0.0) { // s = 0 has no direction
      const double r = std::sqrt(-2.0 * std::log(s) / s);
      G->gen_param[0] = r * y;
      return r * x;
    }
  }
  return _morv_cstd_no_progress(gen);
}

// Kinderman-Ramage
constexpr double kXi = 2.216035867166471;
constexpr double kXi2Half = 2.455407482284126; // xi^2 / 2

inline bool kr_test(double d, double c, double v, double w) {
  // Compares c |v - w| with the gap between the normal density and the triangle that the first
  // return of kinderman_ramage samples.
  return 0.3989422804 * std::exp(-0.5 * d * d) - 0.1800251910685629897 * (kXi - std::fabs(d)) >=
         c * std::fabs(v - w);
}

double kinderman_ramage(MORV_GEN *gen) {
  const double u = u01(gen);
  // Scaled up, u is again uniform on 0 to 1, so this sum of two uniforms less 1 gives a triangular
  // variate on -xi to xi.
  if (u < 0.884070402298758) return kXi * (1.13113163544418 * u + u01(gen) - 1.0);
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    // u stays fixed while v and w are redrawn: it has chosen the region, and drawing it anew after
    // a rejection would change the regions' shares.
    const double v = u01(gen);
    const double w = u01(gen);
    if (u >= 0.973310954173898) { // the tail beyond xi
      if (w <= 0.0) continue;     // an infinite t cannot be accepted
      const double t = kXi2Half - std::log(w);
      if (v * v * t > kXi2Half) continue;
      // The bound halves the interval from 0.97331 to 1, so u also supplies the sign.
      return u < 0.9866554770869490 ? std::sqrt(2.0 * t) : -std::sqrt(2.0 * t);
    }
    double d;
    bool accept;
    if (u >= 0.958720824790463) {
      d = kXi - 0.6308348019219599 * std::min(v, w);
      accept = std::max(v, w) <= 0.755591531667601 || kr_test(d, 0.034240503750111, v, w);
    } else if (u >= 0.9113127802887029949) {
      d = 0.479727404222441 + 1.10547366102207 * std::min(v, w);
      accept = std::max(v, w) <= 0.87283497667179 || kr_test(d, 0.049264496373128, v, w);
    } else {
      // d drops to -0.1158 when the smaller uniform nears 1, hence the absolute value in kr_test.
      d = 0.479727404222441 - 0.59550713801594 * std::min(v, w);
      accept = std::max(v, w) <= 0.805777924423817 || kr_test(d, 0.053377549506886, v, w);
    }
    if (accept) return v < w ? d : -d;
  }
  return _morv_cstd_no_progress(gen);
}

// plain ratio-of-uniforms
double nquo(MORV_GEN *gen) {
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    double u = u01(gen);
    // Avoids a division by 0; with u = 1 the bound below is 0, so just z = 0 passes.
    if (u == 0.0) u = 1.0;
    const double z = 2.0 * (u01(gen) - 0.5) * 0.857763885 / u;
    if (-4.0 * std::log(u) >= z * z) return z;
  }
  return _morv_cstd_no_progress(gen);
}

// ratio-of-uniforms with exponent 1/2 and squeezes
double quo(MORV_GEN *gen) {
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double u = u01(gen);
    const double v = u01(gen);
    if (u <= 0.0) continue; // the point would be infinite
    const double z = (2.101083837941101 * v - 1.050541918970551) / std::sqrt(u);
    const double s = z * z;
    // Squeezes around the exact bound -3 log u: at u = 0.5 s is accepted up to 1.9066 and rejected
    // above 2.0794, so few points reach the logarithm.
    if (s <= 4.0 - 4.186837275258269 * u) return z;
    if (s > 1.5 / u - 0.920558458320164) continue;
    if (s <= -3.0 * std::log(u)) return z;
  }
  return _morv_cstd_no_progress(gen);
}

// Leva's ratio-of-uniforms with quadratic squeezes
double leva(MORV_GEN *gen) {
  for (long trial = 0; trial < kCstdMaxTrials; ++trial) {
    const double u = u01(gen);
    const double v = 1.7156 * (u01(gen) - 0.5);
    const double x = std::fabs(v) + 0.386595;
    const double y = u - 0.449871;
    const double q = x * (0.196 * x - 0.25472 * y) + y * y;
    // The logarithm is needed just for q between the two bounds. u = 0 cannot reach the division:
    // q is then at least 0.275977, and 0 times log 0 is a NaN that fails the second test.
    if (q < 0.27597 || (q <= 0.27846 && v * v <= -4.0 * u * u * std::log(u))) return v / u;
  }
  return _morv_cstd_no_progress(gen);
}

double sum12(MORV_GEN *gen) {
  double s = 0.0;
  for (int i = 0; i < 12; ++i)
    s += u01(gen);
  // Twelve uniforms on 0 to 1 have a sum of mean 6 and variance 1. The result is an approximation
  // that cannot leave -6 to 6.
  return s - 6.0;
}

// the normal quantile, with location and scale
double normal_inverse(const MORV_GEN *gen, double U) {
  const morv_distr_cont &D = gen->distr->data.cont;
  const double z = _morv_special_normal_quantile(U);
  return D.n_params > 0 ? D.params[0] + D.params[1] * z : z;
}

// the set-up of the generators that keep the second member of a pair
void pair_setup(MORV_GEN *gen) {
  _morv_cstd_gen_param(gen, 1)[0] = 0.0;
  // A start at -1 would make the first call return the 0.0 stored above instead of a fresh pair.
  CSTD_GEN(gen)->flag = 1;
}

} // namespace

extern "C" {

double _morv_stdgen_sample_normal_acr(MORV_GEN *gen) { return loc_scale(gen, acr(gen)); }
double _morv_stdgen_sample_normal_bm(MORV_GEN *gen) { return loc_scale(gen, box_muller(gen)); }
double _morv_stdgen_sample_normal_pol(MORV_GEN *gen) { return loc_scale(gen, polar(gen)); }
double _morv_stdgen_sample_normal_kr(MORV_GEN *gen) {
  return loc_scale(gen, kinderman_ramage(gen));
}
double _morv_stdgen_sample_normal_nquo(MORV_GEN *gen) { return loc_scale(gen, nquo(gen)); }
double _morv_stdgen_sample_normal_quo(MORV_GEN *gen) { return loc_scale(gen, quo(gen)); }
double _morv_stdgen_sample_normal_leva(MORV_GEN *gen) { return loc_scale(gen, leva(gen)); }
double _morv_stdgen_sample_normal_sum(MORV_GEN *gen) { return loc_scale(gen, sum12(gen)); }

double _morv_stdgen_sample_normal_inv(MORV_GEN *gen) {
  return inversion_sample<normal_inverse>(gen);
}

int _morv_stdgen_normal_init(MORV_PAR *par, MORV_GEN *gen) {
  // In each known variant a null gen skips the set-up and just reports that the variant exists. 0
  // and 4 share one method.
  switch (_morv_cstd_variant(par, gen)) {
  case 0:
  case 4:
    if (gen) CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_normal_acr, 0);
    return MORV_OK;
  case 1:
    if (gen) {
      CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_normal_bm, 0);
      pair_setup(gen);
    }
    return MORV_OK;
  case 2:
    if (gen) {
      CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_normal_pol, 0);
      pair_setup(gen);
    }
    return MORV_OK;
  case 3:
    if (gen) CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_normal_kr, 0);
    return MORV_OK;
  case 5:
    if (gen) CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_normal_nquo, 0);
    return MORV_OK;
  case 6:
    if (gen) CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_normal_quo, 0);
    return MORV_OK;
  case 7:
    if (gen) CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_normal_leva, 0);
    return MORV_OK;
  case 99:
    if (gen) CSTD_SET_SAMPLER(gen, _morv_stdgen_sample_normal_sum, 0);
    return MORV_OK;
  // Unlike the other variants, inversion also registers a routine for whole arrays, built from the
  // same normal_inverse.
  case MORV_STDGEN_INVERSION:
    if (gen)
      _morv_cstd_set_sampler(gen, _morv_stdgen_sample_normal_inv, "_morv_stdgen_sample_normal_inv",
                             1, inversion_array<normal_inverse>);
    return MORV_OK;
  default: return _morv_cstd_unknown_variant(gen);
  }
}

} // extern "C"
