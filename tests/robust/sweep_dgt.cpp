// Sweep rows of DGT: vectors at the edges, guide factors and variants.
#include "sweep_discrete.h"

SWEEP_TABLE(dgt) {
  table.group("vectors");
  sweep::add_vector_rows(table, [](const MORV_DISTR *d) { return morv_dgt_new(d); });
  table.group("vectors_div");
  sweep::add_vector_rows(table, [](const MORV_DISTR *d) {
    MORV_PAR *par = morv_dgt_new(d);
    // Same vectors as the group above, which leaves the variant at its default.
    if (par) morv_dgt_set_variant(par, 1);
    return par;
  });
  table.group("setters");
  for (double v : sweep::extremes())
    for (unsigned variant : {1u, 2u})
      table.add("guidefactor_variant" + std::to_string(variant), v, [v, variant](sweep::Check &c) {
        // The zeros at both ends matter: the judge wants positive probability, so a draw of 0 or 4
        // is a fault unless reported. Left end 0 skips the domain call in pv_distribution.
        MORV_DISTR *d = sweep::pv_distribution({0, 1, 2, 3, 0}, 0);
        MORV_PAR *par = morv_dgt_new(d);
        morv_dgt_set_variant(par, variant);
        morv_dgt_set_guidefactor(par, v);
        morv_set_urng(par, sweep::urng());
        c.init(par);
        morv_distr_free(d);
      });
  for (int v : sweep::extreme_counts())
    table.add("variant=" + std::to_string(v), [v](sweep::Check &c) {
      MORV_DISTR *d = sweep::pv_distribution({0, 1, 2, 3, 0}, 0);
      MORV_PAR *par = morv_dgt_new(d);
      // A negative count wraps in the cast, for example -1 becomes 4294967295 with a 32-bit
      // unsigned.
      morv_dgt_set_variant(par, static_cast<unsigned>(v));
      morv_set_urng(par, sweep::urng());
      c.init(par);
      morv_distr_free(d);
    });
}
