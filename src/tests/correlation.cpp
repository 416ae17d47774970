// Correlation coefficient of the variates of two univariate generators, and
// rank correlations of the coordinates of a random vector, accumulated in
// one pass.
#include <cmath>
#include <vector>

#include "tests/tests_int.h"
#include "utils/numerics_int.h"

namespace {
// Estimates linear correlation from running means and co-moment sums that are updated with each
// draw, so the sample is never stored. The pair version draws alternately from two univariate
// generators and returns the coefficient. The vector version sends every coordinate through the
// CDF of its marginal and fills a matrix with the correlations of the results. Both check their
// arguments before the first draw, replace a samplesize below 1 by kDefaultSample and cap it at
// kMaxSample.
constexpr const char *kId = "Correlation";
constexpr int kDefaultSample = 10000;
constexpr int kMaxSample = 10000000;
} // namespace

extern "C" double morv_test_correlation(MORV_GEN *gen1, MORV_GEN *gen2, int samplesize, int verbose,
                                        FILE *out) {
  if (gen1 == nullptr || gen2 == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    // Error returns lie outside [-1, 1], so a caller can tell them from a coefficient.
    return -3.0;
  }
  if (!_morv_test_is_univariate(gen1) || !_morv_test_is_univariate(gen2)) {
    _morv_error(kId, MORV_ERR_GENERIC,
                "dont know how to compute correlation coefficient for distribution");
    return -2.0;
  }
  int size = samplesize < 1 ? kDefaultSample : samplesize;
  if (size > kMaxSample) size = kMaxSample;

  double mx = 0.0, my = 0.0, sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (int n = 1; n <= size; ++n) {
    const double x = _morv_test_draw_univariate(gen1);
    const double y = _morv_test_draw_univariate(gen2);
    const double i = n;
    // dx and dy are the steps of the means, taken from the means before this draw. The weight i *
    // (i - 1) turns their products into the growth of the sums: for x = 1, 3 the second step has
    // dx = 1 and w = 2, so sxx = 2, which is (1 - 2)^2 + (3 - 2)^2. The first draw has w = 0 and
    // only sets the means.
    const double dx = (x - mx) / i, dy = (y - my) / i;
    const double w = i * (i - 1.0);
    sxx += w * dx * dx;
    syy += w * dy * dy;
    sxy += w * dx * dy;
    mx += dx;
    my += dy;
  }
  // The sums are not divided by size, because that factor cancels in the quotient.
  const double r = sxy / std::sqrt(sxx * syy);
  if (verbose) _morv_test_print(out, "\nCorrelation coefficient: %g\n\n", r);
  return r;
}

// rc must hold dim * dim doubles, stored row by row; it is written only after sampling, so an
// error return leaves it untouched.
extern "C" int morv_test_cvec_rankcorr(double *rc, MORV_GEN *gen, int samplesize, int verbose,
                                       FILE *out) {
  if (verbose) _morv_test_print(out, "\nRank correlations of random vector:\n");
  if (gen == nullptr || rc == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  const int dim = morv_get_dimension(gen);
  if (dim < 1) {
    _morv_error(kId, MORV_ERR_GENERIC, "distribution dimension < 1 ?");
    return MORV_ERR_GENERIC;
  }
  const MORV_DISTR *distr = gen->distr;
  if ((gen->method & MORV_METH_KIND_MASK) != MORV_METH_KIND_VEC || distr == nullptr ||
      distr->type != MORV_DISTR_CVEC) {
    _morv_error(kId, MORV_ERR_GENERIC, "rank correlation coefficients cannot be computed");
    return MORV_ERR_GENERIC;
  }
  const auto &D = DISTR_CVEC(distr);
  if (!(distr->set & MORV_DS_MARGINAL) || D.marginals == nullptr) {
    _morv_error(distr->name, MORV_ERR_DISTR_INCOMPLETE, "marginal distributions");
    return MORV_ERR_DISTR_INCOMPLETE;
  }
  const auto d = static_cast<size_t>(dim);
  std::vector<MORV_CONT_FN *> cdf(d);
  for (size_t k = 0; k < d; ++k) {
    // All CDFs are looked up before sampling, so a missing one is reported without using any
    // random numbers.
    cdf[k] = D.marginals[k] ? DISTR_CONT(D.marginals[k]).cdf : nullptr;
    if (cdf[k] == nullptr) {
      _morv_error(distr->name, MORV_ERR_DISTR_INCOMPLETE, "CDF of continuous marginal");
      return MORV_ERR_DISTR_INCOMPLETE;
    }
  }
  int size = samplesize <= 0 ? kDefaultSample : samplesize;
  if (size > kMaxSample) size = kMaxSample;

  // running means of u_k = CDF_k(X_k) and the upper triangle of the co-moments
  std::vector<double> x(d), du(d), mean(d, 0.0), s(d * d, 0.0);
  for (int n = 1; n <= size; ++n) {
    morv_sample_vec(gen, x.data());
    const double i = n;
    for (size_t k = 0; k < d; ++k)
      du[k] = (cdf[k](x[k], D.marginals[k]) - mean[k]) / i;
    const double w = i * (i - 1.0);
    for (size_t k = 0; k < d; ++k)
      for (size_t l = k; l < d; ++l)
        s[k * d + l] += w * du[k] * du[l];
    for (size_t k = 0; k < d; ++k)
      mean[k] += du[k];
  }

  for (size_t k = 0; k < d; ++k) {
    rc[k * d + k] = 1.0;
    // Only entries with l > k are computed and then mirrored: for d = 2, rc[1] and rc[2] both get
    // s[1] / sqrt(s[0] * s[3]).
    for (size_t l = k + 1; l < d; ++l)
      rc[k * d + l] = rc[l * d + k] = s[k * d + l] / std::sqrt(s[k * d + k] * s[l * d + l]);
  }
  if (verbose)
    _morv_matrix_print(dim, rc, "rank correlation =", out ? out : stdout, gen->genid, "   ");
  return MORV_OK;
}
