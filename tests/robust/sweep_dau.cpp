// Sweep rows of DAU: vectors at the edges and urn factors.
#include "sweep_discrete.h"

SWEEP_TABLE(dau) {
  table.group("vectors");
  sweep::add_vector_rows(table, [](const MORV_DISTR *d) { return morv_dau_new(d); });
  table.group("setters");
  for (double v : sweep::extremes())
    table.add("urnfactor", v, [v](sweep::Check &c) {
      MORV_DISTR *d = sweep::pv_distribution({0, 1, 2, 3, 0}, 0);
      MORV_PAR *par = morv_dau_new(d);
      morv_dau_set_urnfactor(par, v);
      morv_set_urng(par, sweep::urng());
      c.init(par);
      morv_distr_free(d);
    });
}
