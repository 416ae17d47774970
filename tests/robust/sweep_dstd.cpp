// Sweep rows of the DSTD generators of the binomial, geometric,
// hypergeometric, logarithmic and zipf families: every parameter at the
// extreme values and where the generators switch or their integers reach the
// largest int, under every variant; extreme variant numbers; and
// reinitialisation after a parameter was changed to an extreme value.
#include <string>
#include <vector>

#include "sweep.h"

namespace {

struct Family {
  const char *name;
  MORV_DISTR *(*make)(const double *, int);
  std::vector<double> params; // ordinary values, one of them replaced per row
  std::vector<int> variants;
  std::vector<double> special; // values where the generators change
};

const std::vector<Family> &families() {
  static const std::vector<Family> all = {
      {"binomial",
       morv_distr_binomial,
       {40, 0.3},
       {0, 1},
       {0.5, 1 - 1e-16, 1e-16, 2147483646.6, 2147483647.0, 2147483647.5, 4.99, 5.0}},
      {"geometric", morv_distr_geometric, {0.3}, {0, -1}, {0.5, 1 - 1e-16, 1e-16, 1e-10}},
      {"hypergeometric",
       morv_distr_hypergeometric,
       {1000, 300, 200},
       {0, 1},
       {1e9, 999999999, 2147483646, 2147483647.0, 999.4, 500, 2, 5}},
      {"logarithmic",
       morv_distr_logarithmic,
       {0.5},
       {0, 1},
       {0.97, 0.9699999999999999, 1 - 1e-16, 1e-16}},
      {"zipf", morv_distr_zipf, {1.5, 0.5}, {0, 1}, {1e-3, 1e-6, 0.5, 1e6, 2147483647.0}},
  };
  return all;
}

std::vector<double> values(const Family &f) {
  std::vector<double> all = sweep::extremes();
  all.insert(all.end(), f.special.begin(), f.special.end());
  return all;
}

MORV_PAR *dstd_variant(const MORV_DISTR *distr, int variant) {
  MORV_PAR *par = morv_dstd_new(distr);
  if (par) {
    morv_dstd_set_variant(par, variant);
    morv_set_urng(par, sweep::urng());
  }
  return par;
}

} // namespace

SWEEP_TABLE(dstd) {
  for (const Family &f : families()) {
    table.group(f.name);
    for (size_t i = 0; i < f.params.size(); ++i)
      for (double v : values(f))
        for (int variant : f.variants)
          table.add("param" + std::to_string(i) + "_variant" + std::to_string(variant), v,
                    [&f, i, v, variant](sweep::Check &c) {
                      std::vector<double> p = f.params;
                      p[i] = v;
                      MORV_DISTR *d = f.make(p.data(), static_cast<int>(p.size()));
                      if (!c.distr(d)) return;
                      c.init(dstd_variant(d, variant));
                      morv_distr_free(d);
                    });
    for (int variant : sweep::extreme_counts())
      table.add(std::string("variant=") + std::to_string(variant), [&f, variant](sweep::Check &c) {
        MORV_DISTR *d = f.make(f.params.data(), static_cast<int>(f.params.size()));
        c.init(dstd_variant(d, variant));
        morv_distr_free(d);
      });
    for (size_t i = 0; i < f.params.size(); ++i)
      for (double v : values(f))
        table.add("reinit_param" + std::to_string(i), v, [&f, i, v](sweep::Check &c) {
          MORV_DISTR *d = f.make(f.params.data(), static_cast<int>(f.params.size()));
          MORV_GEN *gen = morv_init(dstd_variant(d, 0));
          morv_distr_free(d);
          if (gen == nullptr) {
            c.fail("no generator for the ordinary parameters");
            return;
          }
          std::vector<double> p = f.params;
          p[i] = v;
          // through the generator's own distribution; a refused value keeps
          // the ordinary parameters
          morv_distr_discr_set_pmfparams(const_cast<MORV_DISTR *>(morv_get_distr(gen)), p.data(),
                                         static_cast<int>(p.size()));
          morv_reinit(gen);
          c.judge(gen);
          morv_free(gen);
        });
  }
}
