// Sweep rows of EMPK, EMPL and HIST: samples and histograms with extreme
// values, extreme settings and change calls.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "sweep.h"

namespace {

// The status of set_data is dropped, so a row goes on to the parameter object and the generator
// even when the sample is refused. The caller owns the result and must free it.
MORV_DISTR *sample_distr(const std::vector<double> &x) {
  MORV_DISTR *d = morv_distr_cemp_new();
  morv_distr_cemp_set_data(d, x.data(), static_cast<int>(x.size()));
  return d;
}

// the samples a value is tried in
std::vector<std::vector<double>> samples(double v) {
  // For v = 2 these are {2, 1, 2} with a tie, {2, 2} with no spread, {2, -2, 0} symmetric about 0,
  // and {2, 1, 1e-300}. For v = 1e308 the spread of the third is 2e308, which is beyond the
  // largest double.
  return {{v, 1., 2.}, {v, v}, {v, -v, 0.}, {v, 0.5 * v, 1e-300}};
}

// EMPL variates lie between the smallest and the largest observation
void empl_domain(sweep::Check &c, const std::vector<double> &x) {
  // The iterators are dereferenced below, so x must not be empty. For v = 4 the sample {v, -v, 0}
  // gives the domain from -4 to 4.
  const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
  if (std::isfinite(*lo) && std::isfinite(*hi))
    c.domain(*lo, *hi);
  else
    c.default_domain();
}

// an EMPK row on the sample: set changes the parameter object
template <typename Set> void empk_row(sweep::Check &c, const std::vector<double> &x, Set set) {
  // An expected domain must be set on c before this call, because init runs inside it. The set
  // callback comes after the uniforms are attached and only on a parameter object that c.par
  // accepted.
  MORV_DISTR *d = sample_distr(x);
  MORV_PAR *par = morv_empk_new(d);
  if (c.par(par)) {
    morv_set_urng(par, sweep::urng());
    set(par);
  }
  c.init(par);
  morv_distr_free(d);
}

// prob holds n probabilities. With bins, there must be n + 1 borders and the passed lo and hi are
// ignored; without bins, lo and hi are the ends of the histogram.
void hist_row(sweep::Check &c, const std::vector<double> &prob, double lo, double hi,
              const std::vector<double> *bins) {
  MORV_DISTR *d = morv_distr_cemp_new();
  const int n = static_cast<int>(prob.size());
  // The || skips the borders once the probabilities are refused, and turns both status codes into
  // 0 or 1. The comparison with MORV_OK therefore counts on success being 0.
  const int status = bins ? (morv_distr_cemp_set_hist_prob(d, prob.data(), n) ||
                             morv_distr_cemp_set_hist_bins(d, bins->data(), n + 1))
                          : morv_distr_cemp_set_hist(d, prob.data(), n, lo, hi);
  // A refused histogram ends the row here: no domain is set and no generator is made.
  if (status == MORV_OK) {
    if (bins) {
      lo = bins->front();
      hi = bins->back();
    }
    c.domain(lo, hi);
    MORV_PAR *par = morv_hist_new(d);
    if (c.par(par)) morv_set_urng(par, sweep::urng());
    c.init(par);
  }
  morv_distr_free(d);
}

} // namespace

SWEEP_TABLE(empirical) {
  const unsigned kernels[] = {MORV_KERNEL_GAUSSIAN, MORV_KERNEL_EPANECHNIKOV, MORV_KERNEL_BOXCAR,
                              MORV_KERNEL_STUDENT, MORV_KERNEL_LOGISTIC};
  table.group("samples");
  for (double v : sweep::extremes())
    for (size_t s = 0; s < samples(v).size(); ++s) {
      const std::string name = "sample" + std::to_string(s);
      table.add("empl_" + name, v, [v, s](sweep::Check &c) {
        // The element is copied out while the temporary returned by samples() still exists; a
        // reference to it would dangle after this statement.
        const std::vector<double> x = samples(v)[s];
        empl_domain(c, x);
        MORV_DISTR *d = sample_distr(x);
        MORV_PAR *par = morv_empl_new(d);
        if (c.par(par)) morv_set_urng(par, sweep::urng());
        c.init(par);
        morv_distr_free(d);
      });
      for (unsigned k : kernels)
        table.add("empk_kernel" + std::to_string(k) + "_" + name, v, [v, s, k](sweep::Check &c) {
          // Here the temporary sample may be passed by reference, since it lives until the whole
          // call to empk_row has ended.
          empk_row(c, samples(v)[s], [k](MORV_PAR *p) { morv_empk_set_kernel(p, k); });
        });
      table.add("empk_varcor_positive_" + name, v, [v, s](sweep::Check &c) {
        c.domain(0., INFINITY);
        empk_row(c, samples(v)[s], [](MORV_PAR *p) {
          morv_empk_set_varcor(p, 1);
          morv_empk_set_positive(p, 1);
        });
      });
    }

  table.group("settings");
  // An ordinary sample with one tie, so that only the setting under test is extreme.
  const std::vector<double> x = {0.5, 1., 2., 2., 7.};
  for (double v : sweep::extremes()) {
    table.add("empk_smoothing", v, [v, x](sweep::Check &c) {
      empk_row(c, x, [v](MORV_PAR *p) { morv_empk_set_smoothing(p, v); });
    });
    table.add("empk_beta_varcor", v, [v, x](sweep::Check &c) {
      empk_row(c, x, [v](MORV_PAR *p) {
        morv_empk_set_beta(p, v);
        morv_empk_set_varcor(p, 1);
      });
    });
    for (int which = 0; which < 2; ++which)
      table.add(which ? "empk_kernelgen_variance" : "empk_kernelgen_alpha", v,
                [v, x, which](sweep::Check &c) {
                  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
                  MORV_GEN *kg = morv_init(morv_cstd_new(normal));
                  empk_row(c, x, [v, kg, which](MORV_PAR *p) {
                    // Only one of the two numbers is extreme: which = 0 passes v as alpha with
                    // variance 1, which = 1 passes alpha 1 with v as variance.
                    morv_empk_set_kernelgen(p, kg, which ? 1. : v, which ? v : 1.);
                    morv_empk_set_varcor(p, 1);
                  });
                  // The kernel generator is freed only after empk_row has returned, so it outlives
                  // everything the row builds with it.
                  morv_free(kg);
                  morv_distr_free(normal);
                });
    table.add("empk_chg_smoothing", v, [v, x](sweep::Check &c) {
      MORV_DISTR *d = sample_distr(x);
      MORV_PAR *par = morv_empk_new(d);
      morv_set_urng(par, sweep::urng());
      morv_empk_set_varcor(par, 1);
      MORV_GEN *gen = morv_init(par);
      // The text must be taken in a statement of its own: the change call below is an argument of
      // c.change and so has already run when c.change is entered.
      const std::string before = sweep::Check::info(gen);
      c.change(gen, morv_empk_chg_smoothing(gen, v), before, "morv_empk_chg_smoothing");
      c.judge(gen);
      morv_free(gen);
      morv_distr_free(d);
    });
  }

  table.group("histograms");
  for (double v : sweep::extremes()) {
    table.add("hist_prob_first", v, [v](sweep::Check &c) {
      hist_row(c, {v, 1.}, 0., 1., nullptr);
    });
    table.add("hist_prob_middle", v, [v](sweep::Check &c) {
      // With v = 0 the 1e-300 of the last bin is all that keeps the sum above zero.
      hist_row(c, {0., v, 0., 1e-300}, -1., 1., nullptr);
    });
    table.add("hist_prob_huge_and", v, [v](sweep::Check &c) {
      // The outer two entries alone add up to 2e308, so a plain sum overflows even for v = 0.
      hist_row(c, {1e308, v, 1e308}, -1., 1., nullptr);
    });
    table.add("hist_left", v, [v](sweep::Check &c) { hist_row(c, {1., 2.}, v, 1e300, nullptr); });
    table.add("hist_right", v, [v](sweep::Check &c) { hist_row(c, {1., 2.}, -1e300, v, nullptr); });
    table.add("hist_bin", v, [v](sweep::Check &c) {
      // The distance between the outer borders is twice DBL_MAX and overflows to infinity,
      // although each border is finite.
      const std::vector<double> bins = {-DBL_MAX, v, DBL_MAX};
      hist_row(c, {1., 3.}, 0., 0., &bins);
    });
    table.add("hist_bin_tiny", v, [v](sweep::Check &c) {
      // The first bin is as narrow as a double allows: for v = 1 its width is about 2.2e-16, while
      // the second reaches up to 1e308.
      const std::vector<double> bins = {v, std::nextafter(v, INFINITY), 1e308};
      hist_row(c, {1e-300, 1.}, 0., 0., &bins);
    });
  }
}
