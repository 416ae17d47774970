// Sweep rows of the hazard-rate methods HRB, HRD and HRI: extreme rates and
// left ends of the domain for each method, and extreme values of HRB's upper
// bound and HRI's design point. Each distribution carries the density of its
// law (from the left end of the generator's domain) so that the sweep can
// judge the draws.
#include <cmath>
#include <string>

#include "sweep.h"

namespace {

// the left end of the domain of d (after the methods' domain step)
double left_end(const MORV_DISTR *d) {
  double left, right;
  morv_distr_cont_get_domain(d, &left, &right);
  return left;
}

// the exponential distribution with the rate of the first parameter
double rate(const MORV_DISTR *d) {
  const double *p;
  return morv_distr_cont_get_pdfparams(d, &p) > 0 ? p[0] : 1.;
}
double const_hr(double, const MORV_DISTR *d) { return rate(d); }
double const_pdf(double x, const MORV_DISTR *d) {
  return rate(d) * std::exp(-rate(d) * (x - left_end(d)));
}

// the Weibull distribution of shape 0.5 (decreasing hazard rate) and of
// shape 2 (increasing), from the left end
double weib05_hr(double x, const MORV_DISTR *) { return 0.5 / std::sqrt(x); }
double weib05_pdf(double x, const MORV_DISTR *d) {
  return weib05_hr(x, d) * std::exp(-(std::sqrt(x) - std::sqrt(left_end(d))));
}
double weib2_hr(double x, const MORV_DISTR *) { return 2. * x; }
double weib2_pdf(double x, const MORV_DISTR *d) {
  const double a = left_end(d);
  return 2. * x * std::exp(-(x - a) * (x + a));
}

MORV_DISTR *law(MORV_CONT_FN *hr, MORV_CONT_FN *pdf, double left, double param = 1.) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_hr(d, hr);
  morv_distr_cont_set_pdf(d, pdf);
  morv_distr_cont_set_pdfparams(d, &param, 1);
  morv_distr_cont_set_domain(d, left, INFINITY); // refused for a left end that is NaN or infinite
  return d;
}

struct Method {
  const char *name;
  MORV_PAR *(*make)(const MORV_DISTR *);
  int (*set_verify)(MORV_PAR *, int);
};
const Method kMethods[] = {{"hrb", morv_hrb_new, morv_hrb_set_verify},
                           {"hrd", morv_hrd_new, morv_hrd_set_verify},
                           {"hri", morv_hri_new, morv_hri_set_verify}};

// one row: a parameter object of the method on d, set, initialised and judged
template <typename Set>
void row(sweep::Check &c, const Method &m, MORV_DISTR *d, bool verify, Set set) {
  if (!c.distr(d)) return;
  MORV_PAR *par = m.make(d);
  if (c.par(par)) {
    morv_set_urng(par, sweep::urng());
    if (verify) m.set_verify(par, 1);
    set(par);
  }
  c.init(par);
  morv_distr_free(d);
}

} // namespace

SWEEP_TABLE(hazard) {
  for (const Method &m : kMethods) {
    table.group(m.name);
    for (double v : sweep::extremes()) {
      table.add(std::string(m.name) + "_rate", v, [m, v](sweep::Check &c) {
        row(c, m, law(const_hr, const_pdf, 0., v), false, [](MORV_PAR *) {});
      });
      table.add(std::string(m.name) + "_left", v, [m, v](sweep::Check &c) {
        row(c, m, law(const_hr, const_pdf, v), false, [](MORV_PAR *) {});
      });
    }
  }
  // the decreasing and the increasing Weibull hazard rates from extreme left ends
  table.group("weibull_left");
  for (double v : sweep::extremes()) {
    table.add("hrd_weibull05_left", v, [v](sweep::Check &c) {
      row(c, kMethods[1], law(weib05_hr, weib05_pdf, v), false, [](MORV_PAR *) {});
    });
    table.add("hri_weibull2_left", v, [v](sweep::Check &c) {
      row(c, kMethods[2], law(weib2_hr, weib2_pdf, v), false, [](MORV_PAR *) {});
    });
  }
  // HRB's bound: a bound below the hazard rate (1) gives a wrong law, which
  // only verify mode reports; such bounds run in verify mode only
  table.group("settings");
  for (double v : sweep::extremes()) {
    for (bool verify : {false, true}) {
      if (!verify && v > 0. && v < 1.) continue;
      const std::string mode = verify ? "_verify" : "";
      table.add("hrb_upperbound" + mode, v, [v, verify](sweep::Check &c) {
        row(c, kMethods[0], law(const_hr, const_pdf, 0.), verify,
            [v](MORV_PAR *p) { morv_hrb_set_upperbound(p, v); });
      });
      table.add("hri_p0" + mode, v, [v, verify](sweep::Check &c) {
        row(c, kMethods[2], law(weib2_hr, weib2_pdf, 0.), verify,
            [v](MORV_PAR *p) { morv_hri_set_p0(p, v); });
      });
    }
  }
}
