// Chi-square goodness-of-fit test of a generator against its own
// distribution: discrete generators on their probability vector, continuous
// and empirical univariate ones on equiprobable classes, multivariate ones
// coordinate by coordinate after decorrelation.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/tests_int.h"
#include "utils/numerics_int.h"

namespace {

constexpr const char *kId = "Chi^2-Test";
constexpr int kMaxSample = 1000000;
constexpr int kDefaultIntervals = 50;
constexpr int kDefaultClassmin = 20;
constexpr int kDefaultVectorSample = 10000;

int intervals_or_default(int intervals) { return intervals <= 2 ? kDefaultIntervals : intervals; }

// the sample size to draw: the given one, else the default; never above the cap
int sample_or_default(int samplesize, long long fallback) {
  const long long n = samplesize > 0 ? samplesize : fallback;
  return static_cast<int>(std::min<long long>(n, kMaxSample));
}

// Merges neighbouring cells until each class expects at least classmin
// values and returns the p-value of Pearson's statistic; -1 with at most one
// class, -2 when the chi-square distribution function is missing. prob null
// means equal probabilities.
double chi2_classes(const std::vector<int> &observed, const double *prob, int classmin, int verbose,
                    FILE *out) {
  const int n = static_cast<int>(observed.size());
  const int m = classmin < 1 ? kDefaultClassmin : classmin;

  long long total = 0;
  for (int o : observed)
    total += o;
  double factor;
  if (prob) {
    double psum = 0.0;
    for (int i = 0; i < n; ++i)
      psum += prob[i];
    factor = static_cast<double>(total) / psum;
  } else {
    factor = static_cast<double>(total) / n;
  }

  double statistic = 0.0, expected = 0.0;
  long long obs = 0;
  int classes = 0;
  for (int i = 0; i < n; ++i) {
    expected += prob ? prob[i] * factor : factor;
    obs += observed[i];
    if (expected >= m || i == n - 1) {
      if (obs < 1 && expected <= 0.0) break;
      const double diff = static_cast<double>(obs) - expected;
      // values where nothing is expected make the statistic infinite
      statistic += expected > 0.0 ? diff * diff / expected : INFINITY;
      if (verbose > 1)
        _morv_test_print(out, "Class #%d:\tobserved %lld\texpected %.2f\n", classes, obs, expected);
      expected = 0.0;
      obs = 0;
      ++classes;
    }
  }

  if (classes <= 1) {
    _morv_error(kId, MORV_ERR_GENERIC, "too few classes!");
    if (verbose > 0) _morv_test_print(out, "\nCannot run chi^2-Test: too few classes\n");
    return -1.0;
  }

  const double df = classes - 1;
  MORV_DISTR *chi2 = morv_distr_chisquare(&df, 1);
  MORV_CONT_FN *cdf = chi2 ? DISTR_CONT(chi2).cdf : nullptr;
  if (cdf == nullptr) {
    _morv_error(kId, MORV_ERR_GENERIC, "CDF for CHI^2 distribution required");
    if (chi2) morv_distr_free(chi2);
    return -2.0;
  }
  const double pval = std::isinf(statistic) ? 0.0 : 1.0 - cdf(statistic, chi2);
  morv_distr_free(chi2);

  if (verbose > 0) {
    _morv_test_print(out, "\nResult of chi^2-Test:\n  samplesize = %lld\n", total);
    _morv_test_print(out, "  classes    = %d\t (minimum per class = %d)\n", classes, m);
    _morv_test_print(out, "  chi2-value = %g\n  p-value    = %g\n\n", statistic, pval);
  }
  return pval;
}

/* ---- discrete generators ------------------------------------------------- */

// Restores a discrete distribution after the test made its probability
// vector: the vector goes, the right end, the sum and the flags come back.
struct saved_discr {
  MORV_DISTR *distr = nullptr;
  int right = 0;
  double sum = 0.0;
  unsigned set = 0u;
  void restore() const {
    if (distr == nullptr) return;
    auto &d = DISTR_DISCR(distr);
    free(d.pv);
    d.pv = nullptr;
    d.n_pv = 0;
    d.domain[1] = right;
    d.sum = sum;
    distr->set = set;
  }
};

double chi2_discr(MORV_GEN *gen, int samplesize, int classmin, int verbose, FILE *out) {
  MORV_DISTR *distr = gen->distr;
  if (distr == nullptr) {
    _morv_error(kId, MORV_ERR_GENERIC, "probability vector required");
    return -2.0;
  }
  auto &d = DISTR_DISCR(distr);
  saved_discr saved;
  if (d.pv == nullptr) {
    saved = {distr, d.domain[1], d.sum, distr->set};
    if (morv_distr_discr_make_pv(distr) == 0) {
      saved.restore();
      return -2.0;
    }
  }
  const int n = d.n_pv;
  const long long left = d.domain[0];

  if (verbose > 0) {
    _morv_test_print(out, "\nChi^2-Test for discrete distribution with given probability vector:");
    _morv_test_print(out, "\n  length     = %d\n", n);
  }

  const int size = sample_or_default(samplesize, kMaxSample);
  std::vector<int> observed(static_cast<size_t>(n), 0);
  for (int i = 0; i < size; ++i) {
    const int k = morv_sample_discr(gen);
    if (verbose > 2) _morv_test_print(out, "i = %d\n", k);
    long long cell = k - left;
    // values outside the vector are counted at its nearest end, so that they
    // raise the statistic instead of vanishing
    if (cell < 0) {
      _morv_warning(kId, MORV_ERR_GENERIC, "k < left end of probability vector (out of domain).");
      cell = 0;
    } else if (cell >= n) {
      _morv_warning(kId, MORV_ERR_GENERIC, "k > right end of probability vector (out of domain).");
      cell = n - 1;
    }
    ++observed[static_cast<size_t>(cell)];
  }

  const double pval = chi2_classes(observed, d.pv, classmin, verbose, out);
  saved.restore();
  return pval;
}

/* ---- continuous and empirical univariate generators -------------------- */

// Counts size draws of gen in n equiprobable classes of the distribution
// function cdf (of the object cdf_distr) restricted to [Fl, Fr]. Values whose
// F(x) lies outside are counted in the end classes with a warning.
std::vector<int> count_equiprobable(MORV_GEN *gen, MORV_CONT_FN *cdf, const MORV_DISTR *cdf_distr,
                                    double Fl, double Fr, int n, int size, int verbose, FILE *out) {
  std::vector<int> observed(static_cast<size_t>(n), 0);
  const double scale = n / (Fr - Fl);
  for (int i = 0; i < size; ++i) {
    const double x = morv_sample_cont(gen);
    if (verbose > 2) _morv_test_print(out, "x = %g\n", x);
    const double F = cdf(x, cdf_distr);
    int cell;
    if (F >= Fl && F <= Fr) {
      // F = Fr belongs to the last class
      cell = std::min(n - 1, static_cast<int>((F - Fl) * scale));
    } else if (F > Fr) {
      _morv_warning(kId, MORV_ERR_GENERIC, "F(x) > Fmax (out of domain).");
      cell = n - 1;
    } else if (F < Fl) {
      _morv_warning(kId, MORV_ERR_GENERIC, "F(x) < 0 (out of domain).");
      cell = 0;
    } else {
      _morv_warning(kId, MORV_ERR_NAN, "F(x) is NaN (out of domain).");
      cell = n - 1;
    }
    ++observed[static_cast<size_t>(cell)];
  }
  return observed;
}

// the distribution function at an end of the domain (0 or 1 at infinite ends)
double cdf_at(MORV_CONT_FN *cdf, const MORV_DISTR *distr, double x) {
  if (x == -INFINITY) return 0.0;
  if (x == INFINITY) return 1.0;
  return cdf(x, distr);
}

double chi2_cont(MORV_GEN *gen, int intervals, int samplesize, int classmin, int verbose,
                 FILE *out) {
  // a generator without a distribution (UNIF) has no distribution function either
  const MORV_DISTR *distr = gen->distr;
  MORV_CONT_FN *cdf = distr ? DISTR_CONT(distr).cdf : nullptr;
  if (cdf == nullptr) {
    _morv_error(kId, MORV_ERR_GENERIC, "CDF required for continuous random variates!");
    return -2.0;
  }

  const int n = intervals_or_default(intervals);
  const long long square = static_cast<long long>(n) * n;
  const int size = sample_or_default(samplesize, square > INT_MAX ? INT_MAX : square);

  const double *ends =
      (distr->set & MORV_DS_TRUNCATED) ? DISTR_CONT(distr).trunc : DISTR_CONT(distr).domain;
  const double Fl = cdf_at(cdf, distr, ends[0]);
  const double Fr = cdf_at(cdf, distr, ends[1]);
  const double Fdelta = Fr - Fl;
  if (!(Fdelta > 0.0)) {
    _morv_error(gen->genid, MORV_ERR_GENERIC, "Fdelta <= 0.");
    return -1.0;
  }

  if (verbose > 0) {
    _morv_test_print(out, "\nChi^2-Test for continuous distribution:");
    _morv_test_print(out, "\n  intervals  = %d\n", n);
  }
  const auto observed = count_equiprobable(gen, cdf, distr, Fl, Fr, n, size, verbose, out);
  return chi2_classes(observed, nullptr, classmin, verbose, out);
}

double chi2_cemp(MORV_GEN *gen, int intervals, int samplesize, int classmin, int verbose,
                 FILE *out) {
  const int n = intervals_or_default(intervals);
  const long long square = static_cast<long long>(n) * n;
  const int size = sample_or_default(samplesize, square > INT_MAX ? INT_MAX : square);

  if (verbose > 0) {
    _morv_test_print(out, "\nChi^2-Test for continuous empirical distribution:");
    _morv_test_print(out, "\n(Assumes standard normal distribution!)");
    _morv_test_print(out, "\n  intervals  = %d\n", n);
  }
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  const auto observed =
      count_equiprobable(gen, DISTR_CONT(normal).cdf, normal, 0.0, 1.0, n, size, verbose, out);
  morv_distr_free(normal);
  return chi2_classes(observed, nullptr, classmin, verbose, out);
}

/* ---- multivariate generators ------------------------------------------ */

// How the coordinates of a random vector are mapped to (0, 1): subtract the
// mean (when there is one), multiply by the lower triangle of the inverse
// Cholesky factor (when there is one), apply the coordinate's distribution
// function, rescale from [Fl, Fl + Fdelta].
struct vector_map {
  std::vector<MORV_CONT_FN *> cdf;
  std::vector<const MORV_DISTR *> cdf_distr;
  std::vector<double> Fl, Fdelta;
  const double *mean = nullptr;
  std::vector<double> Linv; // empty: no decorrelation
};

// One test per coordinate; the result is the smallest p-value times the
// dimension.
double chi2_coordinates(MORV_GEN *gen, const vector_map &map, int dim, int n, int size,
                        int classmin, int verbose, FILE *out) {
  const auto d = static_cast<size_t>(dim);
  std::vector<std::vector<int>> observed(d, std::vector<int>(static_cast<size_t>(n), 0));
  std::vector<double> x(d), z(d);
  for (int i = 0; i < size; ++i) {
    morv_sample_vec(gen, x.data());
    if (verbose > 2) {
      _morv_test_print(out, "x = (%g", x[0]);
      for (size_t k = 1; k < d; ++k)
        _morv_test_print(out, ", %g", x[k]);
      _morv_test_print(out, ")\n");
    }
    if (map.mean)
      for (size_t k = 0; k < d; ++k)
        x[k] -= map.mean[k];
    if (!map.Linv.empty()) {
      for (size_t k = 0; k < d; ++k) {
        double sum = 0.0;
        for (size_t l = 0; l <= k; ++l)
          sum += map.Linv[k * d + l] * x[l];
        z[k] = sum;
      }
    } else {
      z = x;
    }
    for (size_t k = 0; k < d; ++k) {
      const double u = (map.cdf[k](z[k], map.cdf_distr[k]) - map.Fl[k]) / map.Fdelta[k];
      // values outside the domain are clipped into the end classes
      const double t = u * n;
      const int cell = t >= 0.0 ? static_cast<int>(std::min(t, n - 1.0)) : 0;
      ++observed[k][static_cast<size_t>(cell)];
    }
  }

  double pmin = 1.0;
  for (size_t k = 0; k < d; ++k) {
    if (verbose > 0) _morv_test_print(out, "\nChi^2-Test for marginal distribution [%d]\n", int(k));
    pmin = std::min(pmin, chi2_classes(observed[k], nullptr, classmin, verbose, out));
  }
  if (verbose > 0) {
    _morv_test_print(out, "\nSummary:\n");
    _morv_test_print(out, "  Minimal p-value * number_of_tests = %g:\n\n", dim * pmin);
  }
  return dim * pmin;
}

double chi2_cvec(MORV_GEN *gen, int intervals, int samplesize, int classmin, int verbose,
                 FILE *out) {
  const MORV_DISTR *distr = gen->distr;
  if (distr == nullptr || !(distr->set & MORV_DS_MARGINAL) ||
      DISTR_CVEC(distr).marginals == nullptr) {
    _morv_error(distr ? distr->name : gen->genid, MORV_ERR_DISTR_INCOMPLETE, "marginals");
    return -2.0;
  }
  const auto &D = DISTR_CVEC(distr);
  const bool bounded = (distr->set & MORV_DS_DOMAINBOUNDED) && D.domainrect != nullptr;
  if (bounded && !(distr->set & MORV_DS_COVAR_IDENT))
    _morv_warning(kId, MORV_ERR_GENERIC, "correlated and domain truncated --> test might fail");

  const int n = intervals_or_default(intervals);
  const int size = sample_or_default(samplesize, kDefaultVectorSample);
  const int dim = distr->dim;
  if (dim <= 0) {
    _morv_error(kId, MORV_ERR_GENERIC, "distribution dimension < 1 ?");
    return -1.0;
  }
  const auto d = static_cast<size_t>(dim);

  vector_map map;
  for (size_t k = 0; k < d; ++k) {
    const MORV_DISTR *marginal = D.marginals[k];
    MORV_CONT_FN *cdf = marginal ? DISTR_CONT(marginal).cdf : nullptr;
    if (cdf == nullptr) {
      _morv_error(distr->name, MORV_ERR_DISTR_INCOMPLETE,
                  "CDF of continuous standardized marginal");
      return -2.0;
    }
    map.cdf.push_back(cdf);
    map.cdf_distr.push_back(marginal);
    double Fl = 0.0, Fdelta = 1.0;
    if (bounded) {
      Fl = cdf_at(cdf, marginal, D.domainrect[2 * k]);
      Fdelta = cdf_at(cdf, marginal, D.domainrect[2 * k + 1]) - Fl;
      if (!(Fdelta > 0.0)) {
        _morv_error(gen->genid, MORV_ERR_GENERIC, "Fdelta <= 0.");
        return -1.0;
      }
    }
    map.Fl.push_back(Fl);
    map.Fdelta.push_back(Fdelta);
  }
  if ((distr->set & MORV_DS_MEAN) && D.mean) map.mean = D.mean;
  if ((distr->set & MORV_DS_CHOLESKY) && D.cholesky) {
    map.Linv.resize(d * d);
    double det = 0.0;
    const bool ok =
        _morv_matrix_invert(dim, D.cholesky, map.Linv.data(), &det) == MORV_OK && det != 0.0 &&
        std::all_of(map.Linv.begin(), map.Linv.end(), [](double v) { return std::isfinite(v); });
    if (!ok) {
      _morv_error(kId, MORV_ERR_DISTR_DATA_MISSING, "cannot compute inverse of Cholesky factor");
      return -2.0;
    }
  }
  return chi2_coordinates(gen, map, dim, n, size, classmin, verbose, out);
}

double chi2_cvemp(MORV_GEN *gen, int intervals, int samplesize, int classmin, int verbose,
                  FILE *out) {
  const int n = intervals_or_default(intervals);
  const int size = sample_or_default(samplesize, kDefaultVectorSample);
  const int dim = gen->distr ? gen->distr->dim : 0;
  if (dim <= 0) {
    _morv_error(kId, MORV_ERR_GENERIC, "distribution dimension < 1 ?");
    return -1.0;
  }
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  vector_map map;
  map.cdf.assign(static_cast<size_t>(dim), DISTR_CONT(normal).cdf);
  map.cdf_distr.assign(static_cast<size_t>(dim), normal);
  map.Fl.assign(static_cast<size_t>(dim), 0.0);
  map.Fdelta.assign(static_cast<size_t>(dim), 1.0);
  const double pval = chi2_coordinates(gen, map, dim, n, size, classmin, verbose, out);
  morv_distr_free(normal);
  return pval;
}

} // namespace

extern "C" double morv_test_chi2(MORV_GEN *gen, int intervals, int samplesize, int classmin,
                                 int verbose, FILE *out) {
  if (gen == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return -1.0;
  }
  if (verbose > 0) _morv_test_print(out, "\nGOODNESS-OF-FIT TESTS:\n");

  switch (gen->method & MORV_METH_KIND_MASK) {
  case MORV_METH_KIND_DISCR: return chi2_discr(gen, samplesize, classmin, verbose, out);
  case MORV_METH_KIND_CONT: return chi2_cont(gen, intervals, samplesize, classmin, verbose, out);
  case MORV_METH_KIND_CEMP: return chi2_cemp(gen, intervals, samplesize, classmin, verbose, out);
  case MORV_METH_KIND_VEC: return chi2_cvec(gen, intervals, samplesize, classmin, verbose, out);
  case MORV_METH_KIND_CVEMP: return chi2_cvemp(gen, intervals, samplesize, classmin, verbose, out);
  default:
    _morv_error(kId, MORV_ERR_GENERIC, "Not implemented for such distributions!");
    return -1.0;
  }
}
