// Sweep rows of CSTD: its variants on every family of the distribution
// tables, extreme variant numbers, and truncation with extreme ends.
#include <string>

#include "sweep.h"

namespace {

// a CSTD parameter object with the variant, or the default one when the
// family does not offer it (the refusal is a warning)
MORV_PAR *cstd_variant(const MORV_DISTR *distr, int variant) {
  MORV_PAR *par = morv_cstd_new(distr);
  if (par) {
    morv_cstd_set_variant(par, variant);
    morv_set_urng(par, sweep::urng());
  }
  return par;
}

} // namespace

SWEEP_CONT_METHOD(cstd) { return cstd_variant(distr, 0); }
SWEEP_CONT_METHOD(cstd_inversion) { return cstd_variant(distr, MORV_STDGEN_INVERSION); }
SWEEP_CONT_METHOD(cstd_variant2) { return cstd_variant(distr, 2); }

SWEEP_TABLE(cstd) {
  table.group("variants");
  for (int v : sweep::extreme_counts())
    for (const char *family : {"normal", "gamma", "beta"})
      table.add(std::string(family) + "_variant=" + std::to_string(v),
                [v, family](sweep::Check &c) {
                  const double params[] = {2.0, 3.0};
                  MORV_DISTR *d = family[0] == 'n'   ? morv_distr_normal(params, 2)
                                  : family[0] == 'g' ? morv_distr_gamma(params, 1)
                                                     : morv_distr_beta(params, 2);
                  c.init(cstd_variant(d, v));
                  morv_distr_free(d);
                });
  table.group("truncated");
  for (double l : sweep::extremes())
    for (double r : {-1.0, 0.5, 40.0, 1e300, double(INFINITY)})
      table.add("normal_inversion_right=" + sweep::text(r) + "_left", l, [l, r](sweep::Check &c) {
        MORV_DISTR *d = morv_distr_normal(nullptr, 0);
        MORV_GEN *gen = morv_init(cstd_variant(d, MORV_STDGEN_INVERSION));
        const std::string before = sweep::Check::info(gen);
        c.change(gen, morv_cstd_chg_truncated(gen, l, r), before, "morv_cstd_chg_truncated");
        c.judge(gen);
        morv_free(gen);
        morv_distr_free(d);
      });
  table.group("domains");
  for (double l : sweep::extremes())
    table.add("exponential_domain_left", l, [l](sweep::Check &c) {
      MORV_DISTR *d = morv_distr_exponential(nullptr, 0);
      if (morv_distr_cont_set_domain(d, l, l + 1.0) == MORV_OK) c.init(cstd_variant(d, 0));
      morv_distr_free(d);
    });
}
