// Sweep rows of the derived distributions: order statistics with extreme
// sizes and ranks, transformed variables with extreme exponents, locations
// and scales, each run through every registered continuous method.
#include <cmath>
#include <string>

#include "sweep.h"

namespace {

// Takes ownership of d. A null d ends the row here, after distr has checked for a report, because
// judge_cont_methods must not be given null.
void run(sweep::Check &check, MORV_DISTR *d) {
  if (!check.distr(d)) return;
  sweep::judge_cont_methods(check, d);
  morv_distr_free(d);
}

} // namespace

SWEEP_TABLE(derived) {
  table.group("corder");
  for (int n : sweep::extreme_counts())
    for (int k : {1, 2, n})
      table.add("n=" + std::to_string(n) + "_k=" + std::to_string(k), [n, k](sweep::Check &c) {
        MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
        MORV_DISTR *os = morv_distr_corder_new(normal, n, k);
        // The base goes before the derived distribution is used, so the row also exercises the
        // derived one without its base.
        morv_distr_free(normal);
        run(c, os);
      });
  table.group("cxtrans_alpha");
  for (double v : sweep::extremes())
    table.add("alpha", v, [v](sweep::Check &c) {
      // A gamma variable is positive, so raising it to a non-integer power stays real.
      const double shape[] = {3.0};
      MORV_DISTR *gamma = morv_distr_gamma(shape, 1);
      MORV_DISTR *tr = morv_distr_cxtrans_new(gamma);
      morv_distr_free(gamma);
      morv_distr_cxtrans_set_alpha(tr, v);
      run(c, tr);
    });
  table.group("cxtrans_rescale");
  for (double v : sweep::extremes()) {
    table.add("mu", v, [v](sweep::Check &c) {
      MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
      MORV_DISTR *tr = morv_distr_cxtrans_new(normal);
      morv_distr_free(normal);
      morv_distr_cxtrans_set_rescale(tr, v, 1.0);
      // The location is tried with an infinite exponent, while the sigma rows keep the exponent of
      // a new object.
      morv_distr_cxtrans_set_alpha(tr, INFINITY);
      run(c, tr);
    });
    table.add("sigma", v, [v](sweep::Check &c) {
      MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
      MORV_DISTR *tr = morv_distr_cxtrans_new(normal);
      morv_distr_free(normal);
      morv_distr_cxtrans_set_rescale(tr, 0.0, v);
      run(c, tr);
    });
  }
}
