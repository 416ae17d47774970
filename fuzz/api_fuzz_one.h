// One run of the public calls on arbitrary bytes: a density given as text to
// TDR with its domain, mode, center, construction points and settings taken
// from the bytes, a log-density given as text to ARS with its domain, points
// and settings, or a probability vector to DGT and DAU; then draws, a clone,
// a reinitialisation, a truncation, the information text and the hat's
// inverse. What must hold for every input: a refused object comes with a
// report, and a draw that is not finite, outside the domain or of zero density
// comes with a report (or the error number of a switched-off generator).
// Shared by the fuzz target and the unit test that replays the kept inputs.
#ifndef MORVEL_FUZZ_API_FUZZ_ONE_H
#define MORVEL_FUZZ_API_FUZZ_ONE_H

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <morvel.h>

namespace api_fuzz {

// Reads the input as a stream of choices; past its end every read gives 0.
class Reader {
public:
  Reader(const uint8_t *data, size_t size) : p_(data), end_(data + size) {}
  unsigned byte() { return p_ < end_ ? *p_++ : 0u; }
  bool flag() { return byte() & 1u; }
  // a number: one of the values at the edges, or eight raw bytes
  double number() {
    static const double edges[] = {0.,       -0.,
                                   1.,       -1.,
                                   0.5,      2.,
                                   10.,      1e-300,
                                   -1e-300,  1e300,
                                   -1e300,   5e-324,
                                   DBL_MAX,  -DBL_MAX,
                                   INFINITY, -INFINITY,
                                   NAN,      1e9,
                                   -1e12,    1e-20,
                                   3.,       2.2250738585072014e-308,
                                   0.99,     1e-100};
    const unsigned b = byte();
    if (b < 200) return edges[b % (sizeof edges / sizeof edges[0])];
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits = (bits << 8) | byte();
    double v;
    memcpy(&v, &bits, sizeof v);
    return v;
  }
  int count() {
    static const int edges[] = {0, 1, 2, 3, 5, 10, 30, 100, -1, INT_MAX, INT_MIN, 1000};
    return edges[byte() % (sizeof edges / sizeof edges[0])];
  }

private:
  const uint8_t *p_, *end_;
};

inline long &report_count() {
  static long n = 0;
  return n;
}

inline void count_report(const char *, const char *, int, const char *, int, const char *) {
  ++report_count();
}

// Draws n variates of gen; returns a failure or null.
inline const char *check_draws(MORV_GEN *gen, int n) {
  const MORV_DISTR *d = morv_get_distr(gen);
  const bool discrete = morv_distr_is_discr(d);
  double lo, hi;
  if (discrete) {
    int l, r;
    morv_distr_discr_get_domain(d, &l, &r);
    lo = l, hi = r;
  } else {
    morv_distr_cont_get_truncated(d, &lo, &hi);
  }
  for (int i = 0; i < n; ++i) {
    const long before = report_count();
    morv_reset_errno();
    double x, p = 0.;
    if (discrete) {
      const int k = morv_sample_discr(gen);
      x = k;
      if (x >= lo && x <= hi) p = morv_distr_discr_eval_pv(k, d);
    } else {
      x = morv_sample_cont(gen);
      if (std::isfinite(x) && x >= lo && x <= hi) {
        p = morv_distr_cont_eval_pdf(x, d);
        // a density given by its logarithm may underflow where it is positive
        if (!(p > 0.) && morv_distr_cont_get_logpdf(d) &&
            morv_distr_cont_eval_logpdf(x, d) > -INFINITY)
          p = 1.;
      }
    }
    const bool good = std::isfinite(x) && x >= lo && x <= hi && p > 0.;
    if (!good && report_count() == before && morv_get_errno() == MORV_OK)
      return !std::isfinite(x)       ? "a draw not finite without a report"
             : !(x >= lo && x <= hi) ? "a draw outside the domain without a report"
                                     : "a draw of zero density without a report";
  }
  return nullptr;
}

// Draws, clone, information text and reinitialisation of an accepted generator.
inline const char *check_generator(MORV_GEN *gen) {
  if (const char *f = check_draws(gen, 200)) return f;
  if (morv_gen_info(gen, 1) == nullptr) return "no information text";
  MORV_GEN *clone = morv_gen_clone(gen);
  if (clone == nullptr) return "no clone";
  const char *f = check_draws(clone, 50);
  morv_free(clone);
  if (f) return f;
  morv_reinit(gen); // a failure leaves the error sampler, which reports
  return check_draws(gen, 100);
}

// the densities; %1 and %2 stand for two numbers of the input
inline const char *density_template(unsigned i) {
  static const char *const all[] = {
      "exp(-x^2/2)",
      "exp(-(x-%1)^2/%2)",
      "1/(1+x^2)",
      "1/(1+((x-%1)/%2)^2)",
      "exp(-abs(x-%1))",
      "x^%1*(1-x)^%2",
      "1",
      "exp(-%1*x)",
      "x*exp(-x)",
      "%1",
      "exp(-x^4)",
      "(x>0)*x^%1*exp(-x)",
  };
  return all[i % (sizeof all / sizeof all[0])];
}

inline std::string text_of(double v) {
  char buf[64];
  snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// the log-densities of ARS; %1 and %2 as above
inline const char *log_density_template(unsigned i) {
  static const char *const all[] = {
      "-x^2/2", "-(x-%1)^2/%2", "-x^2/2+%1", "-log(1+x^2)", "-abs(x-%1)", "%1*log(x)+%2*log(1-x)",
      "0",      "-%1*x",        "log(x)-x",  "%1",          "-x^4",       "%1*log(x)-%2*x",
  };
  return all[i % (sizeof all / sizeof all[0])];
}

inline std::string fill_template(Reader &r, std::string t) {
  for (const char *mark : {"%1", "%2"}) {
    std::string v = "(";
    v += text_of(r.number());
    v += ")";
    for (size_t at; (at = t.find(mark)) != std::string::npos;)
      t.replace(at, 2, v);
  }
  return t;
}

inline std::string make_density(Reader &r) { return fill_template(r, density_template(r.byte())); }

inline const char *run_tdr(Reader &r) {
  MORV_DISTR *d = morv_distr_cont_new();
  if (morv_distr_cont_set_pdfstr(d, make_density(r).c_str()) != MORV_OK) {
    morv_distr_free(d);
    return nullptr;
  }
  if (r.flag()) morv_distr_cont_set_domain(d, r.number(), r.number());
  if (r.flag()) morv_distr_cont_set_mode(d, r.number());
  if (r.flag()) morv_distr_cont_set_center(d, r.number());
  const long mark = report_count();
  MORV_PAR *par = morv_tdr_new(d);
  if (par == nullptr) {
    morv_distr_free(d);
    return report_count() == mark ? "TDR refused without a report" : nullptr;
  }
  switch (r.byte() % 3) {
  case 0: morv_tdr_set_variant_gw(par); break;
  case 1: morv_tdr_set_variant_ia(par); break;
  default: break;
  }
  std::vector<double> points;
  const unsigned settings = r.byte();
  if (settings & 1u) morv_tdr_set_c(par, r.flag() ? 0. : r.number());
  if (settings & 2u) {
    const int n = static_cast<int>(r.byte() % 6);
    for (int i = 0; i < n; ++i)
      points.push_back(r.number());
    morv_tdr_set_cpoints(par, n, points.data());
  }
  if (settings & 4u) morv_tdr_set_guidefactor(par, r.number());
  if (settings & 8u) morv_tdr_set_max_sqhratio(par, r.number());
  if (settings & 16u) morv_tdr_set_max_intervals(par, r.count());
  if (settings & 32u) morv_tdr_set_usedars(par, r.count());
  if (settings & 64u) morv_tdr_set_darsfactor(par, r.number());
  if (settings & 128u) morv_tdr_set_verify(par, 1);
  if (r.flag()) morv_tdr_set_pedantic(par, 1);
  if (r.flag()) morv_tdr_set_usecenter(par, 0);
  if (r.flag()) morv_tdr_set_usemode(par, 0);
  if (r.flag()) morv_tdr_set_reinit_ncpoints(par, r.count());

  const long before_init = report_count();
  MORV_GEN *gen = morv_init(par);
  const char *failure = nullptr;
  if (gen == nullptr) {
    if (report_count() == before_init) failure = "generator refused without a report";
  } else {
    failure = check_generator(gen);
    if (failure == nullptr) {
      morv_tdr_eval_invcdfhat(gen, r.number(), nullptr, nullptr, nullptr);
      // accepted or refused, the draws must hold (in the new domain or the old)
      morv_tdr_chg_truncated(gen, r.number(), r.number());
      failure = check_draws(gen, 100);
    }
    morv_free(gen);
  }
  morv_distr_free(d);
  return failure;
}

inline const char *run_ars(Reader &r) {
  MORV_DISTR *d = morv_distr_cont_new();
  if (morv_distr_cont_set_logpdfstr(d, fill_template(r, log_density_template(r.byte())).c_str()) !=
      MORV_OK) {
    morv_distr_free(d);
    return nullptr;
  }
  if (r.flag()) morv_distr_cont_set_domain(d, r.number(), r.number());
  const long mark = report_count();
  MORV_PAR *par = morv_ars_new(d);
  if (par == nullptr) {
    morv_distr_free(d);
    return report_count() == mark ? "ARS refused without a report" : nullptr;
  }
  std::vector<double> points, percentiles;
  const unsigned settings = r.byte();
  if (settings & 1u) {
    const int n = static_cast<int>(r.byte() % 6);
    for (int i = 0; i < n; ++i)
      points.push_back(r.number());
    morv_ars_set_cpoints(par, n, points.data());
  }
  if (settings & 2u) morv_ars_set_cpoints(par, r.count(), nullptr);
  if (settings & 4u) morv_ars_set_max_intervals(par, r.count());
  if (settings & 8u) {
    const int n = static_cast<int>(r.byte() % 4);
    for (int i = 0; i < n; ++i)
      percentiles.push_back(r.number());
    morv_ars_set_reinit_percentiles(par, n, r.flag() ? percentiles.data() : nullptr);
  }
  if (settings & 16u) morv_ars_set_reinit_ncpoints(par, r.count());
  if (settings & 32u) morv_ars_set_verify(par, 1);
  if (settings & 64u) morv_ars_set_pedantic(par, 1);

  const long before_init = report_count();
  MORV_GEN *gen = morv_init(par);
  const char *failure = nullptr;
  if (gen == nullptr) {
    if (report_count() == before_init) failure = "generator refused without a report";
  } else {
    failure = check_generator(gen);
    if (failure == nullptr) {
      morv_ars_eval_invcdfhat(gen, r.number());
      morv_ars_chg_verify(gen, r.flag());
      failure = check_draws(gen, 100);
    }
    morv_free(gen);
  }
  morv_distr_free(d);
  return failure;
}

inline const char *run_table(Reader &r, bool dau) {
  const int n = 1 + static_cast<int>(r.byte() % 12);
  std::vector<double> pv(static_cast<size_t>(n));
  for (double &p : pv)
    p = r.number();
  MORV_DISTR *d = morv_distr_discr_new();
  if (r.flag()) morv_distr_discr_set_domain(d, r.count(), INT_MAX);
  if (morv_distr_discr_set_pv(d, pv.data(), n) != MORV_OK) {
    morv_distr_free(d);
    return nullptr;
  }
  const long mark = report_count();
  MORV_PAR *par = dau ? morv_dau_new(d) : morv_dgt_new(d);
  const char *failure = nullptr;
  if (par == nullptr) {
    failure = report_count() == mark ? "table method refused without a report" : nullptr;
  } else {
    if (dau)
      morv_dau_set_urnfactor(par, r.number());
    else {
      morv_dgt_set_guidefactor(par, r.number());
      if (r.flag()) morv_dgt_set_variant(par, r.byte() % 3);
    }
    const long before_init = report_count();
    MORV_GEN *gen = morv_init(par);
    if (gen == nullptr)
      failure = report_count() == before_init ? "generator refused without a report" : nullptr;
    else {
      failure = check_generator(gen);
      morv_free(gen);
    }
  }
  morv_distr_free(d);
  return failure;
}

// Returns null when every check holds, else what failed.
inline const char *run_one(const uint8_t *data, size_t size) {
  MORV_ERROR_HANDLER *previous = morv_set_error_handler(count_report);
  Reader r(data, size);
  const char *failure = nullptr;
  // a first byte of 240 or more chooses ARS (the kept inputs of the other
  // methods begin with small values)
  const unsigned method = r.byte();
  if (method >= 240)
    failure = run_ars(r);
  else
    switch (method % 3) {
    case 0: failure = run_tdr(r); break;
    case 1: failure = run_table(r, false); break;
    default: failure = run_table(r, true); break;
    }
  morv_set_error_handler(previous);
  return failure;
}

} // namespace api_fuzz

#endif
