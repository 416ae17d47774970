// Sweep rows of TDR: its variants as continuous methods for the distribution
// tables, and its setters and change calls with extreme values.
#include "sweep.h"

namespace {

MORV_PAR *tdr_variant(const MORV_DISTR *d, int variant, double c) {
  MORV_PAR *par = morv_tdr_new(d);
  if (par == nullptr) return nullptr;
  if (variant == 1) morv_tdr_set_variant_gw(par);
  if (variant == 3) morv_tdr_set_variant_ia(par);
  morv_tdr_set_c(par, c);
  return par;
}

} // namespace

SWEEP_CONT_METHOD(tdr_ps) { return tdr_variant(distr, 2, -0.5); }
SWEEP_CONT_METHOD(tdr_gw) { return tdr_variant(distr, 1, -0.5); }
SWEEP_CONT_METHOD(tdr_ia) { return tdr_variant(distr, 3, -0.5); }
SWEEP_CONT_METHOD(tdr_ps_log) { return tdr_variant(distr, 2, 0.0); }
