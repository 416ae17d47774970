// Sweep rows of NINV, with regula falsi and with Newton's method: extreme
// settings (iterations, x-resolution, starting points, table size) at set-up
// and as change calls; truncation with extreme ends; the approximate inverse
// at extreme arguments.
#include <string>

#include "sweep.h"

namespace {

// table = 0 means that morv_ninv_set_table is not called at all, and newton = false leaves the
// method at its default. A null parameter object is passed on to the caller.
MORV_PAR *ninv_variant(const MORV_DISTR *distr, bool newton, int table) {
  MORV_PAR *par = morv_ninv_new(distr);
  if (par) {
    if (newton) morv_ninv_set_usenewton(par);
    if (table) morv_ninv_set_table(par, table);
    morv_set_urng(par, sweep::urng());
  }
  return par;
}

// a NINV row on the standard normal distribution: set changes the parameter object
template <typename Set> void normal_row(sweep::Check &c, bool newton, Set set) {
  MORV_DISTR *d = morv_distr_normal(nullptr, 0);
  MORV_PAR *par = ninv_variant(d, newton, 0);
  // The callback runs after ninv_variant has made its own settings, so its values come last.
  if (c.par(par)) set(par);
  c.init(par);
  morv_distr_free(d);
}

// a change call on a NINV generator of the standard normal distribution
template <typename Change>
void change_row(sweep::Check &c, bool newton, const char *call, Change change) {
  // change gets the generator and returns the status of its call; the string names that call for
  // the check. The generator is judged afterwards whatever the status was, so a refused change
  // must also leave it usable.
  MORV_DISTR *d = morv_distr_normal(nullptr, 0);
  MORV_GEN *gen = morv_init(ninv_variant(d, newton, 0));
  // This has to be a separate statement ahead of c.change: change(gen) is one of the arguments
  // there and alters the generator before c.change itself starts.
  const std::string before = sweep::Check::info(gen);
  c.change(gen, change(gen), before, call);
  c.judge(gen);
  morv_free(gen);
  morv_distr_free(d);
}

} // namespace

SWEEP_TABLE(ninv) {
  for (bool newton : {false, true}) {
    // In this table v is the name prefix; the extreme values are called x, or l for left ends.
    const std::string v = newton ? "newton_" : "regula_";
    table.group(v + "settings");
    for (int n : sweep::extreme_counts()) {
      table.add(v + "max_iter=" + std::to_string(n), [n, newton](sweep::Check &c) {
        normal_row(c, newton, [n](MORV_PAR *p) { morv_ninv_set_max_iter(p, n); });
      });
      table.add(v + "table=" + std::to_string(n), [n, newton](sweep::Check &c) {
        // An n of 0 does reach the setter here, unlike in ninv_variant, where 0 skips the call.
        normal_row(c, newton, [n](MORV_PAR *p) { morv_ninv_set_table(p, n); });
      });
      table.add(v + "chg_table=" + std::to_string(n), [n, newton](sweep::Check &c) {
        change_row(c, newton, "morv_ninv_chg_table",
                   [n](MORV_GEN *g) { return morv_ninv_chg_table(g, n); });
      });
    }
    for (double x : sweep::extremes()) {
      table.add(v + "x_resolution", x, [x, newton](sweep::Check &c) {
        normal_row(c, newton, [x](MORV_PAR *p) { morv_ninv_set_x_resolution(p, x); });
      });
      table.add(v + "chg_x_resolution", x, [x, newton](sweep::Check &c) {
        change_row(c, newton, "morv_ninv_chg_x_resolution",
                   [x](MORV_GEN *g) { return morv_ninv_chg_x_resolution(g, x); });
      });
      // The second starting point lies on either side of the mean or far out in the tail. The pair
      // is passed on unsorted, so x = 5 with s = 3 gives a descending one.
      for (double s : {-1.0, 3.0, 1e300})
        table.add(v + "start_second=" + sweep::text(s) + "_first", x,
                  [x, s, newton](sweep::Check &c) {
                    normal_row(c, newton, [x, s](MORV_PAR *p) { morv_ninv_set_start(p, x, s); });
                  });
      table.add(v + "chg_start", x, [x, newton](sweep::Check &c) {
        // The second starting point stays at 0.5, so only the first is extreme.
        change_row(c, newton, "morv_ninv_chg_start",
                   [x](MORV_GEN *g) { return morv_ninv_chg_start(g, x, 0.5); });
      });
    }
    table.group(v + "truncated");
    for (double l : sweep::extremes())
      for (double r : {-1.0, 0.5, 40.0, 1e300, double(INFINITY)})
        table.add(v + "normal_right=" + sweep::text(r) + "_left", l,
                  [l, r, newton](sweep::Check &c) {
                    // From about 8.3 on the normal cdf rounds to 1 in double, so the right ends
                    // 40, 1e300 and infinity share one cdf value. A left end of 10 then leaves an
                    // interval whose ends have the same cdf, though it is not empty.
                    change_row(c, newton, "morv_ninv_chg_truncated",
                               [l, r](MORV_GEN *g) { return morv_ninv_chg_truncated(g, l, r); });
                  });
  }

  table.group("approxinvcdf");
  table.add("extreme_arguments", [](sweep::Check &c) {
    MORV_DISTR *d = morv_distr_cauchy(nullptr, 0);
    // Regula falsi with a table of 30, the one place in these rows where ninv_variant sets a table
    // itself.
    MORV_GEN *gen = morv_init(ninv_variant(d, false, 30));
    c.judge(gen);
    for (double u : sweep::extremes()) {
      const double x = morv_ninv_eval_approxinvcdf(gen, u);
      // The Cauchy quantiles at u = 0 and u = 1 are infinite, so an infinite result is accepted
      // and only NaN fails. Arguments outside 0 to 1 are evaluated without judging the result.
      if (u >= 0. && u <= 1. && std::isnan(x))
        c.fail("approximate inverse at " + sweep::text(u) + " is NaN");
    }
    morv_free(gen);
    morv_distr_free(d);
  });
}
