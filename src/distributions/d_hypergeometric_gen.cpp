// Special generator of the hypergeometric family: HRUEC, ratio-of-uniforms
// with the mode as centre for a mode >= 5, sequential inversion with a bound
// below. It samples the case M, n <= N/2 and maps the variate back.
#include <algorithm>
#include <cmath>

#include "distributions/dstdgen_int.h"
#include "distributions/dstdgen_loops_int.h"
#include "special/special_int.h"

namespace {

// gen_param and gen_iparam
enum { NN, A, C, F0, G, H, kNParams };
// B, the largest value searched, is set for either method. F0 is set only for a mode below 5; A,
// C, G and H only from 5 on.
enum { MP, NP, K2, M, B, HALF_N, kNIparams };

#define PARAM(i) (gen->distr->data.discr.params[i])
#define GP (DSTD_GEN(gen)->gen_param)
#define GI (DSTD_GEN(gen)->gen_iparam)

double lgam(double x) { return _morv_special_log_gamma(x); }

// Replaces M and n by their complements when they exceed N/2, then prepares the constants of one
// method. N = 10, M = 8, n = 7 become Mp = 2, np = 3, k2 = 5.
void setup(MORV_GEN *gen) {
  const double N = PARAM(0), M0 = PARAM(1), n0 = PARAM(2);
  double *gp = _morv_dstd_gen_param(gen, kNParams);
  int *gi = _morv_dstd_gen_iparam(gen, kNIparams);
  const double N2 = std::floor(N / 2.0);
  const double Mp = M0 <= N2 ? M0 : N - M0, np = n0 <= N2 ? n0 : N - n0;
  const double k2 = N - Mp - np;
  const double m = std::floor((np + 1.0) * (Mp + 1.0) / (N + 2.0));
  const double A_ = Mp / N, C_ = 1.0 - A_, B_ = np * A_, o = std::min(Mp, np);
  gp[NN] = N;
  gi[MP] = static_cast<int>(Mp);
  gi[NP] = static_cast<int>(np);
  gi[K2] = static_cast<int>(k2);
  gi[M] = static_cast<int>(m);
  gi[HALF_N] = static_cast<int>(N2);
  if (m < 5.0) {
    // The mean plus ten standard deviations, raised to the minimum bound but never beyond the
    // largest possible value.
    gi[B] = static_cast<int>(
        std::min(o, std::max(kChopDownMinBound,
                             std::floor(B_ + 10.0 * std::sqrt((1.0 - np / N) * B_ * C_)))));
    // P(0), the start of the inversion: 7! 8! / (5! 10!) = 0.467 for N = 10, Mp = 2, np = 3.
    gp[F0] = std::exp(lgam(N - np + 1.0) + lgam(N - Mp + 1.0) - lgam(k2 + 1.0) - lgam(N + 1.0));
    return;
  }
  const double a = B_ + 0.5, c = std::sqrt((1.0 - np / N) * C_ * 2.0 * a);
  // The log factorials at the mode; subtracting those at k gives log(P(k) / P(m)).
  const double g = lgam(Mp - m + 1.0) + lgam(m + 1.0) + lgam(np - m + 1.0) + lgam(k2 + m + 1.0);
  int k0 = static_cast<int>(a - c);
  const double x = (a - k0 - 1.0) / (a - k0);
  // Moves to k0 + 1 if (a - k)^2 P(k) is larger there; the comparison uses the ratio of
  // neighbouring probabilities, so no log gamma is needed.
  if ((C_ - (np - k0 - 1.0) / N) * (k0 + 1.0) < x * x * (np - k0) * (A_ - k0 / N)) ++k0;
  gp[A] = a;
  gp[C] = c;
  gp[G] = g;
  gp[H] = (a - k0) * std::exp((g - lgam(Mp - k0 + 1.0) - lgam(k0 + 1.0) - lgam(np - k0 + 1.0) -
                               lgam(k2 + k0 + 1.0)) /
                                  2.0 +
                              std::log(2.0));
  gi[B] = static_cast<int>(std::min(o, std::floor(7.0 * c + a)));
}

// The lambda gives P(k) / P(k - 1), in double so that the products cannot overflow an int. For Mp
// = 2, np = 3, k2 = 5 and k = 1 it is 2 * 3 / 6 = 1.
int inversion(MORV_GEN *gen) {
  const double Mp = GI[MP], np = GI[NP], k2 = GI[K2];
  return dstd_chop_down(gen, GP[F0], GI[B], [Mp, np, k2](int k) {
    return (Mp - k + 1.0) * (np - k + 1.0) / ((k2 + k) * k);
  });
}

int ratio_of_uniforms(MORV_GEN *gen) {
  const double a = GP[A], h = GP[H], g = GP[G];
  const int m = GI[M], b = GI[B];
  const double Mp = GI[MP], np = GI[NP], k2 = GI[K2];
  const auto ratio = [Mp, np, k2](int i) {
    return (Mp - i + 1.0) * (np - i + 1.0) / ((i + k2) * i);
  };
  for (long trial = 0; trial < kDstdMaxTrials; ++trial) {
    double u;
    int k;
    if (!dstd_ru_candidate(gen, a, h, b, &u, &k)) continue;
    // Near the mode, or for a small mode, a product of neighbour ratios replaces the four log
    // gammas.
    if (m < 21 || std::abs(k - m) < 16) {
      if (dstd_ru_product_accept(u, m, k, ratio)) return k;
      continue;
    }
    const double lf =
        g - lgam(Mp - k + 1.0) - lgam(k + 1.0) - lgam(np - k + 1.0) - lgam(k2 + k + 1.0);
    if (dstd_ru_log_accept(u, lf)) return k;
  }
  _morv_dstd_no_progress(gen);
  // No variate is negative, so the caller can tell this from a result.
  return -1;
}

} // namespace

extern "C" {

int _morv_stdgen_sample_hypergeometric_hruec(MORV_GEN *gen) {
  const int k = GI[M] < 5 ? inversion(gen) : ratio_of_uniforms(gen);
  if (k < 0) return 0; // the error value, after the report
  const int N = static_cast<int>(GP[NN]), M0 = static_cast<int>(PARAM(1)),
            n0 = static_cast<int>(PARAM(2)), N2 = GI[HALF_N];
  // Undoes the complements of setup. With N = 10, M = 8, n = 3, k counts the unmarked items drawn,
  // hence n - k; with n = 7 as well as M = 8 the result is k + 5.
  if (n0 <= N2) return M0 <= N2 ? k : n0 - k;
  // k + M + n - N in long long: M + n may pass the largest int
  return M0 <= N2 ? M0 - k : static_cast<int>(static_cast<long long>(k) + M0 + n0 - N);
}

int _morv_stdgen_hypergeometric_init(MORV_PAR *par, MORV_GEN *gen) {
  const int variant = _morv_dstd_variant(par, gen);
  if (variant != 0 && variant != 1) return _morv_dstd_unknown_variant(gen);
  // Without a generator the call only tells whether the variant exists.
  if (gen == nullptr) return MORV_OK;
  DSTD_SET_SAMPLER(gen, _morv_stdgen_sample_hypergeometric_hruec, 0);
  setup(gen);
  return MORV_OK;
}

} // extern "C"
