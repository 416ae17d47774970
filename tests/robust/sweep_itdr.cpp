// Sweep rows of ITDR: the default settings on every family of the
// distribution tables (most are refused: their mode is not at an end of the
// domain), gamma and beta laws with a pole at the end for shapes from tiny to
// near 1, and each setter with extreme values on gamma(0.5).
#include <string>

#include "sweep.h"

SWEEP_CONT_METHOD(itdr) {
  MORV_PAR *par = morv_itdr_new(distr);
  if (par) morv_set_urng(par, sweep::urng());
  return par;
}

SWEEP_TABLE(itdr) {
  table.group("itdr_poles");
  for (double shape : {1e-300, 1e-20, 1e-3, 0.1, 0.5, 0.9, 0.999999})
    for (int family = 0; family < 2; ++family)
      table.add(family == 0 ? "gamma_shape" : "beta_a", shape, [shape, family](sweep::Check &c) {
        const double params[] = {shape, 2.};
        MORV_DISTR *d = family == 0 ? morv_distr_gamma(params, 1) : morv_distr_beta(params, 2);
        if (!c.distr(d)) return;
        MORV_PAR *par = morv_itdr_new(d);
        if (c.par(par)) {
          morv_set_urng(par, sweep::urng());
          c.init(par);
        }
        morv_distr_free(d);
      });
  struct Setter {
    const char *name;
    void (*set)(MORV_PAR *, double);
  };
  const Setter setters[] = {
      {"itdr_xi", [](MORV_PAR *p, double v) { morv_itdr_set_xi(p, v); }},
      {"itdr_cp", [](MORV_PAR *p, double v) { morv_itdr_set_cp(p, v); }},
      {"itdr_ct", [](MORV_PAR *p, double v) { morv_itdr_set_ct(p, v); }},
  };
  for (const Setter &s : setters) {
    table.group(s.name);
    for (double v : sweep::extremes())
      table.add(s.name, v, [s, v](sweep::Check &c) {
        const double shape[] = {0.5};
        MORV_DISTR *d = morv_distr_gamma(shape, 1);
        MORV_PAR *par = morv_itdr_new(d);
        if (c.par(par)) {
          morv_set_urng(par, sweep::urng());
          s.set(par, v);
          c.init(par);
        }
        morv_distr_free(d);
      });
  }
}
