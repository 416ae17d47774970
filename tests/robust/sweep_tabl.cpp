// Sweep rows of TABL: extreme settings (slopes, construction points,
// boundary, fractions, factors, counts), truncation with extreme ends.
#include <string>

#include "sweep.h"

namespace {

// Sweeps the settings of TABL one at a time on the standard normal distribution, then changes the
// truncation of finished generators. The rows only store closures; each closure builds its own
// objects when the runner calls it. Setter rows go through normal_row, which applies one change to
// the parameter object and leaves the verdict to Check::init. The truncation rows start from an
// accepted generator and use Check::change before Check::judge.
MORV_PAR *tabl_par(const MORV_DISTR *distr) {
  MORV_PAR *par = morv_tabl_new(distr);
  if (par) morv_set_urng(par, sweep::urng());
  return par;
}

// a TABL row on the standard normal distribution: set changes the parameter object
template <typename Set> void normal_row(sweep::Check &c, Set set) {
  MORV_DISTR *d = morv_distr_normal(nullptr, 0);
  MORV_PAR *par = tabl_par(d);
  // The setter runs only on an existing object. Its status is not looked at: refused or taken, the
  // value must leave an object from which init gets a sound generator or a reported refusal.
  if (c.par(par)) set(par);
  c.init(par);
  morv_distr_free(d);
}

} // namespace

SWEEP_TABLE(tabl) {
  table.group("settings");
  for (int n : sweep::extreme_counts()) {
    table.add("max_intervals=" + std::to_string(n), [n](sweep::Check &c) {
      normal_row(c, [n](MORV_PAR *p) { morv_tabl_set_max_intervals(p, n); });
    });
    table.add("nstp=" + std::to_string(n), [n](sweep::Check &c) {
      normal_row(c, [n](MORV_PAR *p) { morv_tabl_set_nstp(p, n); });
    });
    table.add("splitmode=" + std::to_string(n), [n](sweep::Check &c) {
      // The conversion to unsigned wraps negative counts, so -1 arrives as 4294967295.
      normal_row(c, [n](MORV_PAR *p) { morv_tabl_set_variant_splitmode(p, unsigned(n)); });
    });
  }
  for (double v : sweep::extremes()) {
    table.add("max_sqhratio", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) { morv_tabl_set_max_sqhratio(p, v); });
    });
    table.add("areafraction", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) { morv_tabl_set_areafraction(p, v); });
    });
    table.add("darsfactor", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) { morv_tabl_set_darsfactor(p, v); });
    });
    table.add("guidefactor", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) { morv_tabl_set_guidefactor(p, v); });
    });
    // The value v is the left end against three fixed right ends, so reversed boundaries occur
    // too, such as 1e300 with 0.5.
    for (double r : {-1e300, 0.5, 1e300})
      table.add("boundary_right=" + sweep::text(r) + "_left", v, [v, r](sweep::Check &c) {
        normal_row(c, [v, r](MORV_PAR *p) {
          morv_tabl_set_boundary(p, v, r);
          // the boundary is used with construction points
          static const double zero[] = {0.};
          morv_tabl_set_cpoints(p, 1, zero);
        });
      });
    table.add("cpoint", v, [v](sweep::Check &c) {
      normal_row(c, [v](MORV_PAR *p) {
        // Static, so that the points still exist when init builds the generator after this lambda
        // has returned. They increase strictly only for v between -1 and 1e6: 0 gives a proper
        // list, 1e9 does not.
        static double points[3];
        points[0] = -1.;
        points[1] = v;
        points[2] = 1e6;
        morv_tabl_set_cpoints(p, 3, points);
      });
    });
    for (double w : {-1e300, 0., 1e300})
      table.add("slope_" + sweep::text(w) + "_to", v, [v, w](sweep::Check &c) {
        normal_row(c, [v, w](MORV_PAR *p) {
          static double slopes[2];
          slopes[0] = w;
          slopes[1] = v;
          morv_tabl_set_slopes(p, slopes, 1);
        });
      });
    for (int ia : {0, 1})
      table.add(std::string(ia ? "ia" : "rh") + "_no_ear_no_dars_mode", v,
                [v, ia](sweep::Check &c) {
                  MORV_DISTR *d = morv_distr_normal(nullptr, 0);
                  // The mode is set to v although the normal has it at 0, so most rows start from
                  // a wrong mode.
                  morv_distr_cont_set_mode(d, v);
                  MORV_PAR *par = tabl_par(d);
                  if (c.par(par)) {
                    morv_tabl_set_variant_ia(par, ia);
                    morv_tabl_set_useear(par, 0);
                    morv_tabl_set_usedars(par, 0);
                  }
                  c.init(par);
                  morv_distr_free(d);
                });
  }

  table.group("truncated");
  for (double l : sweep::extremes())
    for (double r : {-1.0, 0.5, 40.0, 1e300, double(INFINITY)})
      table.add("normal_right=" + sweep::text(r) + "_left", l, [l, r](sweep::Check &c) {
        MORV_DISTR *d = morv_distr_normal(nullptr, 0);
        MORV_GEN *gen = morv_init(tabl_par(d));
        // The text must be taken in a statement of its own: the change call below is an argument
        // of c.change and so runs before its body.
        const std::string before = sweep::Check::info(gen);
        c.change(gen, morv_tabl_chg_truncated(gen, l, r), before, "morv_tabl_chg_truncated");
        c.judge(gen);
        morv_free(gen);
        morv_distr_free(d);
      });
}

// No stream is set here, since judge_cont_methods gives one to each parameter object.
SWEEP_CONT_METHOD(tabl) { return morv_tabl_new(distr); }
