// Sweep rows of the methods for mass functions (DARI, DSROU, DSS): Poisson
// mass functions with extreme means, modes, sums and domains, and every
// numeric setter with extreme values.
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "sweep_discrete.h"

namespace {

// Poisson mass function with the mean as parameter (NaN or infinite for
// extreme means, as a caller's function would be)
double poisson(int k, const MORV_DISTR *d) {
  const double *p;
  morv_distr_discr_get_pmfparams(d, &p);
  // Works on the log scale, so the factorial cannot overflow before the final exp. Adding 1.0
  // rather than 1 moves the sum to double, which keeps k = INT_MAX from overflowing int. For
  // negative k, lgamma meets a pole and gives +infinity, so the result is exp(-infinity) = 0. A
  // mean of 0 gives NaN at k = 0, from 0 * log(0).
  return std::exp(k * std::log(p[0]) - p[0] - std::lgamma(k + 1.0));
}

MORV_DISTR *poisson_distr(double mean, int left, int right) {
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pmf(d, poisson);
  morv_distr_discr_set_pmfparams(d, &mean, 1);
  morv_distr_discr_set_domain(d, left, right);
  return d;
}

using Make = std::function<MORV_PAR *(const MORV_DISTR *)>;
struct Method {
  const char *name;
  Make make;
};
const Method kMethods[] = {
    {"dari", [](const MORV_DISTR *d) { return morv_dari_new(d); }},
    {"dari_squeeze",
     [](const MORV_DISTR *d) {
       MORV_PAR *p = morv_dari_new(d);
       // The comma operator keeps both setters under the one null check.
       if (p) morv_dari_set_squeeze(p, 1), morv_dari_set_verify(p, 1);
       return p;
     }},
    {"dsrou", [](const MORV_DISTR *d) { return morv_dsrou_new(d); }},
    {"dss", [](const MORV_DISTR *d) { return morv_dss_new(d); }},
};

// Takes ownership of d and frees it only after init has judged the generator. A null par is passed
// on as well, because init then demands a report for the refusal.
void run(sweep::Check &c, const Make &make, MORV_DISTR *d) {
  MORV_PAR *par = make(d);
  if (par) morv_set_urng(par, sweep::urng());
  c.init(par);
  morv_distr_free(d);
}

} // namespace

SWEEP_TABLE(dari) {
  for (const Method &m : kMethods) {
    // The rows capture this by value, since their bodies can run after the loop has moved on.
    const Make make = m.make;
    table.group(std::string(m.name) + "_means");
    for (double mean : sweep::extremes())
      table.add("mean", mean, [make, mean](sweep::Check &c) {
        // No mode is given in these rows, unlike in the mode and sum rows below.
        MORV_DISTR *d = poisson_distr(mean, 0, INT_MAX);
        morv_distr_discr_set_pmfsum(d, 1.0);
        run(c, make, d);
      });
    table.group(std::string(m.name) + "_modes_sums");
    for (int mode : sweep::extreme_counts())
      table.add("mode=" + std::to_string(mode), [make, mode](sweep::Check &c) {
        MORV_DISTR *d = poisson_distr(20.0, 0, INT_MAX);
        // With mean 20 the true modes are 19 and 20, which tie because p(20) = p(19) * 20 / 20.
        // Other values hand the method a wrong mode.
        morv_distr_discr_set_mode(d, mode);
        morv_distr_discr_set_pmfsum(d, 1.0);
        run(c, make, d);
      });
    for (double sum : sweep::extremes())
      table.add("sum", sum, [make, sum](sweep::Check &c) {
        MORV_DISTR *d = poisson_distr(20.0, 0, INT_MAX);
        // The mode is a correct one here, so the sum is the only extreme input.
        morv_distr_discr_set_mode(d, 20);
        morv_distr_discr_set_pmfsum(d, sum);
        run(c, make, d);
      });
    table.group(std::string(m.name) + "_domains");
    // Covers single points, both ends of int, and a range whose width does not fit in an int. From
    // -3 to 40 the mass is zero below 0. Around 1000000 the log of the mass is near -9.8 million,
    // so exp underflows to 0 at every point.
    const std::pair<int, int> domains[] = {{0, 0},
                                           {0, 1},
                                           {5, 5},
                                           {INT_MAX - 2, INT_MAX},
                                           {0, INT_MAX},
                                           {-3, 40},
                                           {INT_MIN, INT_MAX},
                                           {1000000, 1000100}};
    for (auto [left, right] : domains)
      table.add("domain=" + std::to_string(left) + "_" + std::to_string(right),
                [make, left, right](sweep::Check &c) {
                  MORV_DISTR *d = poisson_distr(20.0, left, right);
                  morv_distr_discr_set_pmfsum(d, 1.0);
                  run(c, make, d);
                });
  }
  table.group("setters");
  for (double v : sweep::extremes()) {
    table.add("dari_cpfactor", v, [v](sweep::Check &c) {
      MORV_DISTR *d = poisson_distr(50.0, 0, INT_MAX);
      morv_distr_discr_set_mode(d, 50);
      morv_distr_discr_set_pmfsum(d, 1.0);
      // run takes any callable of this shape, so the setter goes inside it and run still adds the
      // generator of uniforms, judges and frees.
      run(
          c,
          [v](const MORV_DISTR *dd) {
            MORV_PAR *p = morv_dari_new(dd);
            morv_dari_set_cpfactor(p, v);
            return p;
          },
          d);
    });
    table.add("dsrou_cdfatmode", v, [v](sweep::Check &c) {
      MORV_DISTR *d = poisson_distr(5.0, 0, INT_MAX);
      morv_distr_discr_set_mode(d, 5);
      morv_distr_discr_set_pmfsum(d, 1.0);
      run(
          c,
          [v](const MORV_DISTR *dd) {
            MORV_PAR *p = morv_dsrou_new(dd);
            morv_dsrou_set_cdfatmode(p, v);
            return p;
          },
          d);
    });
  }
  for (int size : sweep::extreme_counts())
    table.add("dari_tablesize=" + std::to_string(size), [size](sweep::Check &c) {
      MORV_DISTR *d = poisson_distr(50.0, 0, INT_MAX);
      morv_distr_discr_set_mode(d, 50);
      morv_distr_discr_set_pmfsum(d, 1.0);
      run(
          c,
          [size](const MORV_DISTR *dd) {
            MORV_PAR *p = morv_dari_new(dd);
            morv_dari_set_tablesize(p, size);
            return p;
          },
          d);
    });
  table.group("dss_vectors");
  // These rows use probability vectors instead of the mass function: 15 vectors at 4 left ends, 60
  // rows.
  sweep::add_vector_rows(table, [](const MORV_DISTR *d) { return morv_dss_new(d); });
}
