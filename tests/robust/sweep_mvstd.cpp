// Sweep rows of MVSTD: multinormal distributions with extreme means,
// variances, scales, correlations and dimensions, the multivariate families
// without a special generator, and rectangular domains.
#include <cmath>
#include <string>
#include <vector>

#include "sweep.h"

namespace {

// A null from morv_mvstd_new is returned as it is, without uniforms.
MORV_PAR *mvstd_par(const MORV_DISTR *distr) {
  MORV_PAR *par = morv_mvstd_new(distr);
  if (par) morv_set_urng(par, sweep::urng());
  return par;
}

// a multinormal of dimension 3 made with the mean and covariance (either may
// be refused), sampled by MVSTD
void run(sweep::Check &c, const double *mean, const double *covar) {
  // A mean must point to 3 numbers and covar to 9; a null pointer is handed on to the constructor.
  // Only a distribution that c.distr accepted reaches MVSTD, but the free below runs in both
  // cases.
  MORV_DISTR *d = morv_distr_multinormal(3, mean, covar);
  if (c.distr(d)) c.init(mvstd_par(d));
  morv_distr_free(d);
}

} // namespace

SWEEP_TABLE(mvstd) {
  table.group("mean");
  for (double v : sweep::extremes())
    table.add("multinormal_mean0", v, [v](sweep::Check &c) {
      const double mean[] = {v, 0.0, -1.0};
      const double covar[] = {2.0, 0.5, 0.0, 0.5, 1.0, 0.0, 0.0, 0.0, 3.0};
      run(c, mean, covar);
    });
  table.group("variance");
  for (double v : sweep::extremes())
    table.add("multinormal_var0", v, [v](sweep::Check &c) {
      // The matrix is diagonal, so it is positive definite exactly when v is above 0.
      const double covar[] = {v, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
      run(c, nullptr, covar);
    });
  table.group("scale");
  for (double s : sweep::extremes())
    table.add("multinormal_scale", s, [s](sweep::Check &c) {
      // This is s times a fixed matrix of determinant 4, so it is positive definite for each s
      // above 0. Its determinant is 4 s^3, which for s = 1e-300 underflows to 0 although the
      // matrix is valid; for s = 1e308 the entry 2 * s already overflows.
      const double covar[] = {2 * s, s, 0.0, s, 2 * s, -s, 0.0, -s, 2 * s};
      const double mean[] = {s, -s, 1.0};
      run(c, mean, covar);
    });
  table.group("correlation");
  // The determinant is 1 - r * r: about 2e-9 for the first value, about 2e-15 for the second, 0 at
  // r = 1 and negative for 1 + 1e-12. The list thus crosses from barely valid to singular to
  // indefinite.
  for (double r : {1.0 - 1e-9, 1.0 - 1e-15, 1.0, -1.0 + 1e-12, 1.0 + 1e-12, 0.0, -0.0, 1e-300,
                   double(NAN), double(INFINITY)})
    table.add("multinormal_corr01", r, [r](sweep::Check &c) {
      const double covar[] = {1.0, r, 0.0, r, 1.0, 0.0, 0.0, 0.0, 1.0};
      run(c, nullptr, covar);
    });
  table.group("dimension");
  // The smallest int is written as a difference because 2147483648 does not fit an int. The null
  // mean and covariance spare the rows arrays of matching size.
  for (int dim : {-2147483647 - 1, -1, 0, 1, 2, 3, 200})
    table.add("multinormal_dim=" + std::to_string(dim), [dim](sweep::Check &c) {
      MORV_DISTR *d = morv_distr_multinormal(dim, nullptr, nullptr);
      if (c.distr(d)) c.init(mvstd_par(d));
      morv_distr_free(d);
    });
  table.group("families");
  table.add("without_special_generator", [](sweep::Check &c) {
    const double rc[] = {1.0, 0.2, 0.2, 1.0};
    MORV_DISTR *all[] = {morv_distr_multicauchy(2, nullptr, nullptr),
                         morv_distr_multistudent(2, 1.5, nullptr, nullptr),
                         morv_distr_multiexponential(2, nullptr, nullptr), morv_distr_copula(2, rc),
                         morv_distr_cvec_new(2)};
    // One row covers the whole list, so each distribution is freed before the next one is tried.
    for (MORV_DISTR *d : all) {
      c.init(mvstd_par(d));
      morv_distr_free(d);
    }
  });
  table.group("domain");
  for (double v : sweep::extremes())
    table.add("multinormal_rect_upper0", v, [v](sweep::Check &c) {
      MORV_DISTR *d = morv_distr_multinormal(2, nullptr, nullptr);
      // Only the upper end of the first coordinate is finite or extreme; v = 0 gives the left half
      // plane. The status of the domain call is dropped, so init runs even if the rectangle is
      // refused.
      const double lo[] = {-INFINITY, -INFINITY}, hi[] = {v, INFINITY};
      morv_distr_cvec_set_domain_rect(d, lo, hi);
      c.init(mvstd_par(d));
      morv_distr_free(d);
    });
}
