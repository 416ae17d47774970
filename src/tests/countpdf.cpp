// Counts the evaluations of the distribution's functions (density and its
// derivatives, distribution function, hazard rate, mass function) that a
// generator makes: a copy of the distribution gets counting wrappers in place
// of the functions it has.
#include <cstdio>

#include "tests/count_int.h"

namespace {
constexpr const char *kId = "CountPDF";

enum Counter { PDF, DPDF, PDPDF, LOGPDF, DLOGPDF, PDLOGPDF, CDF, HR, PMF, N_COUNTERS };

// plain global state, used only while a count runs
long counter[N_COUNTERS];

struct {
  MORV_CONT_FN *pdf, *dpdf, *logpdf, *dlogpdf, *cdf, *hr;
} cont_fn;
struct {
  MORV_DISCR_FN *pmf, *cdf;
} discr_fn;
struct {
  MORV_CVEC_FN *pdf, *logpdf;
  MORV_CVEC_GRAD_FN *dpdf, *dlogpdf;
  MORV_CVEC_PDERIV_FN *pdpdf, *pdlogpdf;
} cvec_fn;

#define CONT_WRAPPER(name, idx)                                                                    \
  double cont_##name(double x, const MORV_DISTR *distr) {                                          \
    ++counter[idx];                                                                                \
    return cont_fn.name(x, distr);                                                                 \
  }
CONT_WRAPPER(pdf, PDF)
CONT_WRAPPER(dpdf, DPDF)
CONT_WRAPPER(logpdf, LOGPDF)
CONT_WRAPPER(dlogpdf, DLOGPDF)
CONT_WRAPPER(cdf, CDF)
CONT_WRAPPER(hr, HR)
#undef CONT_WRAPPER

double discr_pmf(int k, const MORV_DISTR *distr) {
  ++counter[PMF];
  return discr_fn.pmf(k, distr);
}
double discr_cdf(int k, const MORV_DISTR *distr) {
  ++counter[CDF];
  return discr_fn.cdf(k, distr);
}

double cvec_pdf(const double *x, const MORV_DISTR *distr) {
  ++counter[PDF];
  return cvec_fn.pdf(x, distr);
}
double cvec_logpdf(const double *x, const MORV_DISTR *distr) {
  ++counter[LOGPDF];
  return cvec_fn.logpdf(x, distr);
}
int cvec_dpdf(double *result, const double *x, const MORV_DISTR *distr) {
  ++counter[DPDF];
  return cvec_fn.dpdf(result, x, distr);
}
int cvec_dlogpdf(double *result, const double *x, const MORV_DISTR *distr) {
  ++counter[DLOGPDF];
  return cvec_fn.dlogpdf(result, x, distr);
}
double cvec_pdpdf(const double *x, int coord, const MORV_DISTR *distr) {
  ++counter[PDPDF];
  return cvec_fn.pdpdf(x, coord, distr);
}
double cvec_pdlogpdf(const double *x, int coord, const MORV_DISTR *distr) {
  ++counter[PDLOGPDF];
  return cvec_fn.pdlogpdf(x, coord, distr);
}

// Puts the wrapper in place of a function the distribution has. A missing
// function stays missing, so that a method still sees what is there; a
// function that already is the wrapper (a count inside a count) keeps the
// saved original.
template <typename Fn> void wrap(Fn *&field, Fn *&saved, Fn *wrapper) {
  if (field == nullptr || field == wrapper) return;
  saved = field;
  field = wrapper;
}

// Installs the counting wrappers; false for a kind without functions to count.
bool wrap_functions(MORV_DISTR *distr) {
  switch (distr->type) {
  case MORV_DISTR_CONT: {
    auto &d = distr->data.cont;
    wrap(d.pdf, cont_fn.pdf, cont_pdf);
    wrap(d.dpdf, cont_fn.dpdf, cont_dpdf);
    wrap(d.logpdf, cont_fn.logpdf, cont_logpdf);
    wrap(d.dlogpdf, cont_fn.dlogpdf, cont_dlogpdf);
    wrap(d.cdf, cont_fn.cdf, cont_cdf);
    wrap(d.hr, cont_fn.hr, cont_hr);
    return true;
  }
  case MORV_DISTR_DISCR: {
    auto &d = distr->data.discr;
    wrap(d.pmf, discr_fn.pmf, discr_pmf);
    wrap(d.cdf, discr_fn.cdf, discr_cdf);
    return true;
  }
  case MORV_DISTR_CVEC: {
    auto &d = distr->data.cvec;
    wrap(d.pdf, cvec_fn.pdf, cvec_pdf);
    wrap(d.dpdf, cvec_fn.dpdf, cvec_dpdf);
    wrap(d.pdpdf, cvec_fn.pdpdf, cvec_pdpdf);
    wrap(d.logpdf, cvec_fn.logpdf, cvec_logpdf);
    wrap(d.dlogpdf, cvec_fn.dlogpdf, cvec_dlogpdf);
    wrap(d.pdlogpdf, cvec_fn.pdlogpdf, cvec_pdlogpdf);
    return true;
  }
  default: return false;
  }
}

void reset_counters() {
  for (long &c : counter)
    c = 0;
}

long total() {
  long sum = 0;
  for (long c : counter)
    sum += c;
  return sum;
}

// the counters printed for each kind of distribution, in order
struct Line {
  Counter idx;
  const char *label;
};
constexpr Line kContLines[] = {{PDF, "PDF:     "},     {DPDF, "dPDF:    "}, {LOGPDF, "logPDF:  "},
                               {DLOGPDF, "dlogPDF: "}, {CDF, "CDF:     "},  {HR, "HR:      "}};
constexpr Line kDiscrLines[] = {{PMF, "PMF:     "}, {CDF, "CDF:     "}};
constexpr Line kCvecLines[] = {
    {PDF, "PDF:     "},     {DPDF, "dPDF:    "},     {PDPDF, "pdPDF:   "}, {LOGPDF, "logPDF:  "},
    {DLOGPDF, "dlogPDF: "}, {PDLOGPDF, "pdlogPDF:"}, {PMF, "PMF:     "},   {CDF, "CDF:     "}};

// a draw's share of a count; a run of no draws prints 0 in place of 0/0
double per_draw(long count, int samplesize) {
  return samplesize > 0 ? static_cast<double>(count) / samplesize : 0.0;
}

// per-kind lines, with the share per draw when with_rate is set
template <size_t N>
void print_lines(FILE *out, const Line (&lines)[N], bool with_rate, int samplesize) {
  for (const Line &l : lines)
    if (with_rate)
      fprintf(out, "\t%s%7ld  (%g)\n", l.label, counter[l.idx],
              per_draw(counter[l.idx], samplesize));
    else
      fprintf(out, "\t%s%7ld\n", l.label, counter[l.idx]);
}

void print_kind_lines(FILE *out, unsigned type, bool with_rate, int samplesize) {
  switch (type) {
  case MORV_DISTR_CONT: print_lines(out, kContLines, with_rate, samplesize); break;
  case MORV_DISTR_DISCR: print_lines(out, kDiscrLines, with_rate, samplesize); break;
  case MORV_DISTR_CVEC: print_lines(out, kCvecLines, with_rate, samplesize); break;
  default: break;
  }
}

void print_init_block(FILE *out, unsigned type) {
  fprintf(out, "\nCOUNT: Initializing Generator:\n");
  fprintf(out, "\tfunction calls\n");
  fprintf(out, "\ttotal:   %7ld\n", total());
  print_kind_lines(out, type, false, 0);
}

void print_run_block(FILE *out, unsigned type, int samplesize) {
  const long sum = total();
  fprintf(out, "\nCOUNT: Running Generator:\n");
  fprintf(out, "\tfunction calls  (per generated number)\n");
  fprintf(out, "\ttotal:   %7ld  (%g)\n", sum, per_draw(sum, samplesize));
  print_kind_lines(out, type, true, samplesize);
}

// Counts samplesize draws of gen, whose distribution is wrapped; -1 after a
// report when the generator's kind cannot be sampled here.
long count_run(MORV_GEN *gen, unsigned type, int samplesize, int verbose, FILE *out) {
  reset_counters();
  if (_morv_test_count_draw(gen, samplesize) != MORV_OK) {
    _morv_error(kId, MORV_ERR_GENERIC, "cannot run test for method!");
    return -1;
  }
  if (verbose) print_run_block(out, type, samplesize);
  return total();
}

// false after a report when there is no distribution to count on
bool check_distr(const MORV_DISTR *distr) {
  if (distr == nullptr) {
    // a generator without a distribution (UNIF) evaluates nothing
    _morv_error(kId, MORV_ERR_DISTR_DATA_MISSING, "generator has no distribution");
    return false;
  }
  return true;
}

void cannot_count(int verbose, FILE *out) {
  if (verbose) fprintf(out, "\nCOUNT-PDF: cannot count PDF for distribution type)\n");
}
} // namespace

extern "C" {

long morv_test_count_pdf(MORV_GEN *gen, int samplesize, int verbose, FILE *out) {
  if (gen == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return -1;
  }
  if (out == nullptr) out = stdout;
  if (!check_distr(gen->distr)) return -1;
  MORV_GEN *clone = morv_gen_clone(gen);
  if (clone == nullptr) return -1;
  if (!clone->use_privatecopy) {
    // the clone shares the caller's distribution: give it a copy of its own
    clone->distr = gen->distr->clone(gen->distr);
    clone->use_privatecopy = 1;
  }
  long result = -1;
  if (wrap_functions(clone->distr))
    result = count_run(clone, clone->distr->type, samplesize, verbose, out);
  else
    cannot_count(verbose, out);
  morv_free(clone);
  return result;
}

long morv_test_par_count_pdf(MORV_PAR *par, int samplesize, int verbose, FILE *out) {
  if (par == nullptr) {
    _morv_error(kId, MORV_ERR_NULL_POINTER, "");
    return -1;
  }
  if (out == nullptr) out = stdout;
  if (!check_distr(par->distr)) return -1;
  MORV_DISTR *distr = par->distr->clone(par->distr);
  if (!wrap_functions(distr)) {
    cannot_count(verbose, out);
    morv_distr_free(distr);
    return -1;
  }
  MORV_PAR *copy = _morv_par_clone(par);
  copy->distr = distr;
  reset_counters();
  MORV_GEN *gen = morv_init(copy); // frees copy
  long result = -1;
  if (gen) {
    if (verbose) print_init_block(out, distr->type);
    result = count_run(gen, distr->type, samplesize, verbose, out);
    morv_free(gen);
  }
  morv_distr_free(distr);
  return result;
}

} // extern "C"
