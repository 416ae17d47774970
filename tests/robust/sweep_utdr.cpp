// Sweep rows of UTDR: every family of the distribution tables in the default
// mode and in verify mode, and each setter with extreme values on the
// standard normal and on gamma(3). The default mode accepts below its squeeze
// without evaluating the density, so a family whose density breaks down
// numerically (zero at points next to its mode) shows here as a draw of zero
// density.
#include <string>

#include "sweep.h"

SWEEP_CONT_METHOD(utdr) {
  MORV_PAR *par = morv_utdr_new(distr);
  if (par) morv_set_urng(par, sweep::urng());
  return par;
}

SWEEP_CONT_METHOD(utdr_verify) {
  MORV_PAR *par = morv_utdr_new(distr);
  if (par) {
    morv_set_urng(par, sweep::urng());
    morv_utdr_set_verify(par, 1);
  }
  return par;
}

SWEEP_TABLE(utdr) {
  struct Setter {
    const char *name;
    void (*set)(MORV_PAR *, double);
  };
  const Setter setters[] = {
      {"utdr_pdfatmode", [](MORV_PAR *p, double v) { morv_utdr_set_pdfatmode(p, v); }},
      {"utdr_cpfactor", [](MORV_PAR *p, double v) { morv_utdr_set_cpfactor(p, v); }},
      {"utdr_deltafactor", [](MORV_PAR *p, double v) { morv_utdr_set_deltafactor(p, v); }},
  };
  for (const Setter &s : setters) {
    table.group(s.name);
    for (int family = 0; family < 2; ++family)
      for (double v : sweep::extremes())
        table.add(std::string(family == 0 ? "normal_" : "gamma3_") + s.name, v,
                  [s, v, family](sweep::Check &c) {
                    const double shape[] = {3.};
                    MORV_DISTR *d =
                        family == 0 ? morv_distr_normal(nullptr, 0) : morv_distr_gamma(shape, 1);
                    MORV_PAR *par = morv_utdr_new(d);
                    if (c.par(par)) {
                      morv_set_urng(par, sweep::urng());
                      s.set(par, v);
                    }
                    c.init(par);
                    morv_distr_free(d);
                  });
  }
}
