// Sweep rows of the poisson generators of DSTD: extreme means under every
// variant (both sides of the switch at 10, up to the largest int), extreme
// variant numbers, and reinitialisation after the mean was changed to an
// extreme value.
#include <string>
#include <vector>

#include "sweep.h"

namespace {

// a DSTD parameter object of the distribution with the variant (a refused
// variant leaves the default, with a warning), on the row's uniforms
MORV_PAR *dstd_variant(const MORV_DISTR *distr, int variant) {
  MORV_PAR *par = morv_dstd_new(distr);
  if (par) {
    morv_dstd_set_variant(par, variant);
    morv_set_urng(par, sweep::urng());
  }
  return par;
}

// the extreme values and the means where the generators change or their
// integers reach the largest int
std::vector<double> means() {
  std::vector<double> all = sweep::extremes();
  for (double v : {9.999999999999998, 10.0, 10.000000000000002, 1e9, 2147480000.0, 2147483646.5,
                   2147483647.0, 2147483648.0})
    all.push_back(v);
  return all;
}

} // namespace

SWEEP_TABLE(dstd_poisson) {
  table.group("theta");
  for (double theta : means())
    for (int variant : {0, 1, 2})
      table.add("variant" + std::to_string(variant) + "_theta", theta,
                [theta, variant](sweep::Check &c) {
                  MORV_DISTR *d = morv_distr_poisson(&theta, 1);
                  if (!c.distr(d)) return;
                  c.init(dstd_variant(d, variant));
                  morv_distr_free(d);
                });
  table.group("variants");
  for (int variant : sweep::extreme_counts())
    for (double theta : {5.0, 50.0})
      table.add("theta=" + sweep::text(theta) + "_variant=" + std::to_string(variant),
                [theta, variant](sweep::Check &c) {
                  MORV_DISTR *d = morv_distr_poisson(&theta, 1);
                  c.init(dstd_variant(d, variant));
                  morv_distr_free(d);
                });
  table.group("reinit");
  for (double theta : means())
    for (int variant : {0, 2})
      table.add("variant" + std::to_string(variant) + "_from5_to", theta,
                [theta, variant](sweep::Check &c) {
                  const double five = 5.0;
                  MORV_DISTR *d = morv_distr_poisson(&five, 1);
                  MORV_GEN *gen = morv_init(dstd_variant(d, variant));
                  morv_distr_free(d);
                  if (gen == nullptr) {
                    c.fail("no generator for theta 5");
                    return;
                  }
                  // through the generator's own distribution; a refused
                  // value keeps theta 5
                  morv_distr_discr_set_pmfparams(const_cast<MORV_DISTR *>(morv_get_distr(gen)),
                                                 &theta, 1);
                  morv_reinit(gen);
                  c.judge(gen);
                  morv_free(gen);
                });
}
