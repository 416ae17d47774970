// Sweep rows of ARS: the method for the distribution tables, its setters and
// change calls with extreme values, logPDFs given as text with extreme
// shifts, locations and scales, and reinitialisation after a change of the
// parameters to extreme values.
#include <cmath>
#include <cstdio>
#include <string>

#include "sweep.h"

SWEEP_CONT_METHOD(ars) { return morv_ars_new(distr); }

namespace {

MORV_PAR *ars_par(const MORV_DISTR *distr) {
  MORV_PAR *par = morv_ars_new(distr);
  if (par) morv_set_urng(par, sweep::urng());
  return par;
}

// an ARS row on the standard normal distribution: set changes the parameter object
template <typename Set> void normal_row(sweep::Check &c, Set set) {
  MORV_DISTR *d = morv_distr_normal(nullptr, 0);
  MORV_PAR *par = ars_par(d);
  if (c.par(par)) set(par);
  c.init(par);
  morv_distr_free(d);
}

// an ARS row on a logPDF given as text
void text_row(sweep::Check &c, const std::string &logpdf, double left = -INFINITY,
              double right = INFINITY) {
  MORV_DISTR *d = morv_distr_cont_new();
  if (morv_distr_cont_set_logpdfstr(d, logpdf.c_str()) != MORV_OK) {
    c.fail("logPDF refused: " + logpdf);
    morv_distr_free(d);
    return;
  }
  if (left > -INFINITY || right < INFINITY) morv_distr_cont_set_domain(d, left, right);
  c.init(ars_par(d));
  morv_distr_free(d);
}

} // namespace

SWEEP_TABLE(ars) {
  table.group("settings");
  for (int n : sweep::extreme_counts()) {
    table.add("max_intervals=" + std::to_string(n), [n](sweep::Check &c) {
      normal_row(c, [n](MORV_PAR *p) { morv_ars_set_max_intervals(p, n); });
    });
    table.add("cpoints_count=" + std::to_string(n), [n](sweep::Check &c) {
      normal_row(c, [n](MORV_PAR *p) { morv_ars_set_cpoints(p, n, nullptr); });
    });
    table.add("reinit_counts=" + std::to_string(n), [n](sweep::Check &c) {
      normal_row(c, [n](MORV_PAR *p) {
        morv_ars_set_reinit_ncpoints(p, n);
        morv_ars_set_reinit_percentiles(p, n, nullptr);
      });
    });
  }
  for (double v : sweep::extremes()) {
    table.add("cpoint", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) {
        static double points[3];
        points[0] = -1.;
        points[1] = v;
        points[2] = 1e6;
        morv_ars_set_cpoints(p, 3, points);
      });
    });
    table.add("two_cpoints_around", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) {
        static double points[2];
        points[0] = -std::fabs(v);
        points[1] = std::fabs(v);
        morv_ars_set_cpoints(p, 2, points);
      });
    });
    table.add("percentile", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) {
        static double percentiles[2];
        percentiles[0] = 0.25;
        percentiles[1] = v;
        morv_ars_set_reinit_percentiles(p, 2, percentiles);
        morv_ars_set_verify(p, 1);
      });
    });
  }

  table.group("text");
  for (double v : sweep::extremes()) {
    if (!std::isfinite(v)) continue; // not a number in a formula
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    const std::string s = buf;
    table.add("normal_shift", v, [s](sweep::Check &c) { text_row(c, "-x^2/2+(" + s + ")"); });
    table.add("normal_location", v, [s](sweep::Check &c) { text_row(c, "-(x-(" + s + "))^2/2"); });
    table.add("normal_scale", v, [s](sweep::Check &c) { text_row(c, "-(x*(" + s + "))^2/2"); });
    table.add("exponential_rate", v,
              [s](sweep::Check &c) { text_row(c, "-(" + s + ")*x", 0., INFINITY); });
    table.add("linear_on_unit_interval", v,
              [s](sweep::Check &c) { text_row(c, "(" + s + ")*x", 0., 1.); });
  }

  table.group("reinit");
  for (double v : sweep::extremes())
    for (int which = 0; which < 2; ++which)
      table.add(which ? "normal_sd" : "normal_mean", v, [v, which](sweep::Check &c) {
        MORV_DISTR *d = morv_distr_normal(nullptr, 0);
        MORV_PAR *par = ars_par(d);
        morv_ars_set_reinit_percentiles(par, 2, nullptr);
        MORV_GEN *gen = morv_init(par);
        if (gen == nullptr) {
          c.fail("the standard normal refused");
          morv_distr_free(d);
          return;
        }
        double params[] = {0., 1.};
        params[which] = v;
        // a refused change leaves the law as it was; either way the judge
        // reinitialises and draws
        morv_distr_cont_set_pdfparams(const_cast<MORV_DISTR *>(morv_get_distr(gen)), params, 2);
        morv_reinit(gen);
        c.judge(gen);
        morv_free(gen);
        morv_distr_free(d);
      });
}
