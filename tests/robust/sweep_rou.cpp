// Sweep rows of the ratio-of-uniforms methods SROU, SSR, NROU and AROU on
// every family of the distribution tables, the other variants on a few
// families with extreme shapes, and each setter with extreme values. (AROU
// has no reinitialisation: its rows judge the generator and its clone.)
#include <string>

#include "sweep.h"

namespace {

template <typename Setup> MORV_PAR *with_urng(MORV_PAR *par, Setup setup) {
  if (par) {
    morv_set_urng(par, sweep::urng());
    setup(par);
  }
  return par;
}

MORV_DISTR *normal() { return morv_distr_normal(nullptr, 0); }

} // namespace

// the default variant of each method runs on every family of the tables
SWEEP_CONT_METHOD(srou) {
  return with_urng(morv_srou_new(distr), [](MORV_PAR *) {});
}
SWEEP_CONT_METHOD(ssr) {
  return with_urng(morv_ssr_new(distr), [](MORV_PAR *) {});
}
SWEEP_CONT_METHOD(nrou) {
  return with_urng(morv_nrou_new(distr), [](MORV_PAR *) {});
}
SWEEP_CONT_METHOD(arou) {
  return with_urng(morv_arou_new(distr), [](MORV_PAR *) {});
}

SWEEP_TABLE(rou) {
  // the other variants on a few families, with the families' extreme ends
  struct Variant {
    const char *name;
    MORV_PAR *(*make)(const MORV_DISTR *);
    void (*set)(MORV_PAR *);
  };
  const Variant variants[] = {
      {"srou_mirror", morv_srou_new, [](MORV_PAR *p) { morv_srou_set_usemirror(p, 1); }},
      {"srou_r2", morv_srou_new, [](MORV_PAR *p) { morv_srou_set_r(p, 2.); }},
      {"nrou_r2", morv_nrou_new, [](MORV_PAR *p) { morv_nrou_set_r(p, 2.); }},
      {"nrou_r05", morv_nrou_new, [](MORV_PAR *p) { morv_nrou_set_r(p, 0.5); }},
  };
  for (const Variant &var : variants) {
    table.group(var.name);
    for (double shape : {1e-300, 1e-20, 0.5, 1., 2., 1e20, 1e300})
      for (int family = 0; family < 3; ++family)
        table.add(std::string(family == 0   ? "gamma"
                              : family == 1 ? "weibull"
                                            : "lomax") +
                      "_shape",
                  shape, [var, family, shape](sweep::Check &c) {
                    const double params[] = {shape, 1.};
                    MORV_DISTR *d = family == 0   ? morv_distr_gamma(params, 2)
                                    : family == 1 ? morv_distr_weibull(params, 2)
                                                  : morv_distr_lomax(params, 2);
                    if (!c.distr(d)) return;
                    MORV_PAR *par = var.make(d);
                    if (c.par(par)) {
                      morv_set_urng(par, sweep::urng());
                      var.set(par);
                    }
                    c.init(par);
                    morv_distr_free(d);
                  });
  }
  // each setter of each method with each extreme value, on the standard normal
  struct Setter {
    const char *name;
    MORV_PAR *(*make)(const MORV_DISTR *);
    void (*set)(MORV_PAR *, double);
  };
  const Setter setters[] = {
      {"srou_r", morv_srou_new, [](MORV_PAR *p, double v) { morv_srou_set_r(p, v); }},
      {"srou_cdfatmode", morv_srou_new,
       [](MORV_PAR *p, double v) {
         morv_srou_set_cdfatmode(p, v);
         morv_srou_set_usesqueeze(p, 1);
       }},
      {"srou_pdfatmode", morv_srou_new,
       [](MORV_PAR *p, double v) { morv_srou_set_pdfatmode(p, v); }},
      {"ssr_cdfatmode", morv_ssr_new,
       [](MORV_PAR *p, double v) {
         morv_ssr_set_cdfatmode(p, v);
         morv_ssr_set_usesqueeze(p, 1);
       }},
      {"ssr_pdfatmode", morv_ssr_new, [](MORV_PAR *p, double v) { morv_ssr_set_pdfatmode(p, v); }},
      {"nrou_r", morv_nrou_new, [](MORV_PAR *p, double v) { morv_nrou_set_r(p, v); }},
      {"nrou_center", morv_nrou_new, [](MORV_PAR *p, double v) { morv_nrou_set_center(p, v); }},
      {"nrou_v", morv_nrou_new, [](MORV_PAR *p, double v) { morv_nrou_set_v(p, v); }},
      {"nrou_umin", morv_nrou_new, [](MORV_PAR *p, double v) { morv_nrou_set_u(p, v, 1.); }},
      {"nrou_umax", morv_nrou_new, [](MORV_PAR *p, double v) { morv_nrou_set_u(p, -1., v); }},
  };
  for (const Setter &s : setters) {
    table.group(s.name);
    for (double v : sweep::extremes())
      table.add(s.name, v, [s, v](sweep::Check &c) {
        MORV_DISTR *d = normal();
        MORV_PAR *par = s.make(d);
        if (c.par(par)) {
          morv_set_urng(par, sweep::urng());
          s.set(par, v);
        }
        c.init(par);
        morv_distr_free(d);
      });
  }
}
