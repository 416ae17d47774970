// Sweep rows of HINV: extreme settings (order, u-resolution, boundary, guide
// factor, maximum of intervals, construction points); truncation with extreme
// ends; the approximate inverse at extreme arguments.
#include <string>

#include "sweep.h"

namespace {

// A null from morv_hinv_new is passed on to the caller. The order is set here first, so a later
// setter in normal_row can replace it, as the order rows do with their second call.
MORV_PAR *hinv_order(const MORV_DISTR *distr, int order) {
  MORV_PAR *par = morv_hinv_new(distr);
  if (par) {
    morv_hinv_set_order(par, order);
    morv_set_urng(par, sweep::urng());
  }
  return par;
}

// a HINV row on the standard normal distribution: set changes the parameter object
template <typename Set> void normal_row(sweep::Check &c, Set set) {
  MORV_DISTR *d = morv_distr_normal(nullptr, 0);
  MORV_PAR *par = hinv_order(d, 3);
  if (c.par(par)) set(par);
  c.init(par);
  morv_distr_free(d);
}

} // namespace

SWEEP_TABLE(hinv) {
  table.group("settings");
  for (int n : sweep::extreme_counts()) {
    table.add("order=" + std::to_string(n), [n](sweep::Check &c) {
      normal_row(c, [n](MORV_PAR *p) { morv_hinv_set_order(p, n); });
    });
    table.add("max_intervals=" + std::to_string(n), [n](sweep::Check &c) {
      normal_row(c, [n](MORV_PAR *p) { morv_hinv_set_max_intervals(p, n); });
    });
  }
  for (double v : sweep::extremes()) {
    table.add("u_resolution", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) { morv_hinv_set_u_resolution(p, v); });
    });
    table.add("guidefactor", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) { morv_hinv_set_guidefactor(p, v); });
    });
    // The fixed right ends give both orders of the boundary: a left end of 0 lies above -1e300 but
    // below 0.5 and 1e300.
    for (double r : {-1e300, 0.5, 1e300})
      table.add("boundary_right=" + sweep::text(r) + "_left", v, [v, r](sweep::Check &c) {
        normal_row(c, [v, r](MORV_PAR *p) { morv_hinv_set_boundary(p, v, r); });
      });
    table.add("cpoint", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) {
        // normal_row calls init after this lambda has returned, and static storage keeps the
        // points alive until then. The rows share the array and refill it, so they must not run at
        // the same time. The points ascend only for v between -1 and 1e6.
        static double points[3];
        points[0] = -1.;
        points[1] = v;
        points[2] = 1e6;
        morv_hinv_set_cpoints(p, points, 3);
      });
    });
  }

  table.group("truncated");
  for (double l : sweep::extremes())
    for (double r : {-1.0, 0.5, 40.0, 1e300, double(INFINITY)})
      table.add("normal_right=" + sweep::text(r) + "_left", l, [l, r](sweep::Check &c) {
        MORV_DISTR *d = morv_distr_normal(nullptr, 0);
        MORV_GEN *gen = morv_init(hinv_order(d, 3));
        // Taken before the next statement, where the truncation runs as an argument of c.change
        // and so ahead of its body.
        const std::string before = sweep::Check::info(gen);
        c.change(gen, morv_hinv_chg_truncated(gen, l, r), before, "morv_hinv_chg_truncated");
        c.judge(gen);
        morv_free(gen);
        morv_distr_free(d);
      });

  table.group("approxinvcdf");
  table.add("extreme_arguments", [](sweep::Check &c) {
    // A gamma law of shape 0.5 lives on the positive half line and its density grows without bound
    // towards 0, which makes the left end the hard one for an inverse.
    MORV_DISTR *d = morv_distr_gamma(nullptr, 0);
    const double shape = 0.5;
    morv_distr_cont_set_pdfparams(d, &shape, 1);
    MORV_GEN *gen = morv_init(hinv_order(d, 5));
    c.judge(gen);
    for (double u : sweep::extremes()) {
      const double x = morv_hinv_eval_approxinvcdf(gen, u);
      // Arguments outside 0 to 1, and NaN, are evaluated too but their results are not judged.
      // Writing !(x >= 0.) instead of x < 0. also catches a NaN result, and it lets infinity pass,
      // the true quantile at u = 1.
      if (u >= 0. && u <= 1. && !(x >= 0.))
        c.fail("approximate inverse at " + sweep::text(u) + " is " + sweep::text(x));
    }
    morv_free(gen);
    morv_distr_free(d);
  });
}
