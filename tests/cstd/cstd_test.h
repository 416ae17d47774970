// Helpers of the tests of the CSTD method: generators of the standard
// families by variant, on a seeded uniform generator.
#ifndef MORVEL_CSTD_TEST_H
#define MORVEL_CSTD_TEST_H

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "methods/cstd_int.h"
#include "support/morvel_test.h"

namespace cstdtest {

using distr_ptr = std::unique_ptr<MORV_DISTR, void (*)(MORV_DISTR *)>;
using gen_ptr = std::unique_ptr<MORV_GEN, void (*)(MORV_GEN *)>;
using urng_ptr = std::unique_ptr<MORV_URNG, void (*)(MORV_URNG *)>;

inline distr_ptr own(MORV_DISTR *d) { return distr_ptr(d, morv_distr_free); }
inline gen_ptr own(MORV_GEN *g) { return gen_ptr(g, morv_free); }
inline urng_ptr own(MORV_URNG *u) { return urng_ptr(u, morv_urng_free); }

// A CSTD generator of the distribution with the variant, on urng (null: the
// default); null when the constructor, the variant or the initialisation fail.
inline MORV_GEN *cstd_gen(const MORV_DISTR *distr, int variant, MORV_URNG *urng) {
  MORV_PAR *par = morv_cstd_new(distr);
  if (par == nullptr) return nullptr;
  if (variant != 0 && morv_cstd_set_variant(par, variant) != MORV_OK) {
    morv_par_free(par);
    return nullptr;
  }
  if (urng) morv_set_urng(par, urng);
  return morv_init(par);
}

inline std::string routine_name(const MORV_GEN *gen) {
  const char *name = CSTD_GEN(gen)->sample_routine_name;
  return name ? name : "";
}

// A uniform generator that hands out a fixed list of numbers, again and again.
struct Fixed {
  std::vector<double> values;
  size_t next = 0;
  long drawn = 0;
  MORV_URNG *urng;
  explicit Fixed(std::vector<double> v) : values(std::move(v)), urng(morv_urng_new(sample, this)) {}
  ~Fixed() { morv_urng_free(urng); }
  Fixed(const Fixed &) = delete;
  Fixed &operator=(const Fixed &) = delete;
  static double sample(void *state) {
    auto *f = static_cast<Fixed *>(state);
    ++f->drawn;
    const double u = f->values[f->next];
    f->next = (f->next + 1) % f->values.size();
    return u;
  }
};

// p-value of the chi-square test of n draws of gen in classes of [lo, hi]
// equiprobable under the distribution function F, plus the classes below lo
// and from hi on, whose probabilities are F(lo) and S(hi) (the upper tail
// computed on its own, where 1 - F would cancel). Values beyond lo and hi
// count in the end classes whatever their rounding, so shapes whose mass
// crowds at an end of the doubles can be checked.
inline double fit_pvalue(MORV_GEN *gen, const std::function<double(double)> &F,
                         const std::function<double(double)> &S, double lo, double hi, int classes,
                         int n) {
  const double Flo = F(lo), Fhi = 1.0 - S(hi);
  std::vector<double> edges = {lo};
  for (int k = 1; k < classes; ++k) {
    const double target = Flo + (Fhi - Flo) * k / classes;
    double a = edges.back(), b = hi;
    for (int it = 0; it < 200 && a < b; ++it) {
      const double m = 0.5 * (a + b);
      if (m <= a || m >= b) break;
      (F(m) < target ? a : b) = m;
    }
    if (b > edges.back()) edges.push_back(b);
  }
  edges.push_back(hi);
  std::vector<double> probs = {Flo};
  for (size_t i = 0; i + 1 < edges.size(); ++i)
    probs.push_back(i + 2 == edges.size() ? Fhi - F(edges[i]) : F(edges[i + 1]) - F(edges[i]));
  probs.push_back(S(hi));
  std::vector<double> counts(probs.size(), 0.0);
  for (int i = 0; i < n; ++i) {
    const double x = morv_sample_cont(gen);
    const size_t k =
        static_cast<size_t>(std::upper_bound(edges.begin(), edges.end(), x) - edges.begin());
    counts[x >= hi ? probs.size() - 1 : k] += 1.0;
  }
  return morvtest::chi2_pvalue(counts, probs);
}

} // namespace cstdtest

#endif
