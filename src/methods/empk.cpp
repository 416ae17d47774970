// EMPK: sampling from a kernel density estimate of an observed sample, an
// observation chosen at random plus the window width times a kernel variate,
// optionally rescaled to the sample's variance and mirrored at 0:
// constructor, setters, change calls, set-up, sampling, clone, information.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "methods/empirical_int.h"

namespace {

constexpr const char *kName = "EMPK";
constexpr double kDefaultAlpha = 0.7763884; // Gaussian kernel
constexpr double kDefaultBeta = 1.3637439;  // normal reference density
constexpr int kNormalKernelVariant = 3;     // CSTD's Kinderman-Ramage generator

struct StandardKernel {
  unsigned code;
  double alpha;
  double variance;
};

constexpr StandardKernel kKernels[] = {
    {MORV_KERNEL_EPANECHNIKOV, 1.718771928, 0.2},    {MORV_KERNEL_LOGISTIC, 0.434, 3.289868133696},
    {MORV_KERNEL_GAUSSIAN, kDefaultAlpha, 1.},       {MORV_KERNEL_STUDENT, 0.48263, 3.},
    {MORV_KERNEL_BOXCAR, 1.351, 0.3333333333333333},
};

empk_par *par_of(MORV_PAR *par, int *status) {
  *status = _morv_par_check(par, MORV_METH_EMPK, kName);
  return *status == MORV_OK ? EMPK_PAR(par) : nullptr;
}

int refuse(const char *id, const char *reason) {
  _morv_warning(id, MORV_ERR_PAR_SET_FAILED, reason);
  return MORV_ERR_PAR_SET_FAILED;
}

void set_bit(unsigned *bits, unsigned bit, int on) {
  if (on)
    *bits |= bit;
  else
    *bits &= ~bit;
}

// The generator of a standard kernel, or null when it cannot be built. The
// distribution object made for it is freed once the generator exists.
MORV_GEN *make_kernel(unsigned code) {
  MORV_DISTR *d = nullptr;
  MORV_PAR *par = nullptr;
  switch (code) {
  case MORV_KERNEL_EPANECHNIKOV: {
    const double params[] = {2., 2., -1., 1.};
    d = morv_distr_beta(params, 4);
    if (d) par = morv_arou_new(d);
    break;
  }
  case MORV_KERNEL_LOGISTIC: d = morv_distr_logistic(nullptr, 0); break;
  case MORV_KERNEL_GAUSSIAN: d = morv_distr_normal(nullptr, 0); break;
  case MORV_KERNEL_STUDENT: {
    const double nu = 3.;
    d = morv_distr_student(&nu, 1);
    break;
  }
  case MORV_KERNEL_BOXCAR: {
    const double ends[] = {-1., 1.};
    d = morv_distr_uniform(ends, 2);
    break;
  }
  default: return nullptr;
  }
  if (d && par == nullptr && code != MORV_KERNEL_EPANECHNIKOV) {
    par = morv_cstd_new(d);
    // Kinderman-Ramage: no state between draws and, drawn in turn with the
    // uniform number of the observation, the fastest of the normal generators
    if (par && code == MORV_KERNEL_GAUSSIAN) morv_cstd_set_variant(par, kNormalKernelVariant);
  }
  MORV_GEN *kernel = par ? morv_init(par) : nullptr;
  morv_distr_free(d);
  return kernel;
}

void free_par_record(MORV_PAR *par) {
  empk_par *P = EMPK_PAR(par);
  morv_free(P->kernel);
  P->kernel = nullptr;
}

/* ---- sampling ------------------------------------------------------------------ */

// A variate beyond the range of doubles (a huge kernel variate from the
// caller's generator, or observations near the largest double) is reported.
double not_finite(MORV_GEN *gen, double x) {
  if (std::isnan(x)) {
    _morv_error(gen->genid, MORV_ERR_NAN, "variate is NaN");
    return std::numeric_limits<double>::infinity();
  }
  _morv_warning(gen->genid, MORV_ERR_GEN_SAMPLING, "variate beyond the range of doubles");
  return x > 0. ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
}

template <bool VARCOR, bool POSITIVE> double empk_sample(MORV_GEN *gen) {
  const empk_gen *G = EMPK_GEN(gen);
  const double U = _morv_call_urng(gen->urng);
  // a uniform number 1 from a caller's generator stays on the last observation
  const int j = std::min(static_cast<int>(U * G->n_observ), G->n_observ - 1);
  const double K = G->kernel->sample.cont(G->kernel);
  double X;
  if (VARCOR)
    X = G->mean_observ + (G->observ[j] - G->mean_observ + G->bwidth * K) * G->sconst;
  else
    X = G->observ[j] + G->bwidth * K;
  if (POSITIVE && X < 0.) X = -X;
  if (__builtin_expect(!std::isfinite(X), 0)) return not_finite(gen, X);
  return X;
}

void choose_sampler(MORV_GEN *gen) {
  const bool varcor = gen->variant & EMPK_VARIANT_VARCOR;
  const bool positive = gen->variant & EMPK_VARIANT_POSITIVE;
  MORV_SAMPLE_CONT_FN *sample =
      varcor ? (positive ? empk_sample<true, true> : empk_sample<true, false>)
             : (positive ? empk_sample<false, true> : empk_sample<false, false>);
  // the kernel generator draws its own uniform numbers: the generic bulk loop
  _morv_gen_set_sampler_cont(gen, sample, nullptr);
}

/* ---- the sample's statistics and the window width ------------------------------- */

// Variance correction factor: the variates have the sample's variance. A
// window width 0 (smoothing 0, or a sample of equal values) needs none.
double correction_factor(const empk_gen *G) {
  if (G->bwidth == 0.) return 1.;
  const double r = G->bwidth / G->stddev_observ;
  return 1. / std::sqrt(1. + G->kernvar * r * r);
}

// Interquartile range of the sorted sample x of n values.
double interquartile_range(const double *x, int n) {
  const int h = n / 2;
  if (h % 2 == 0) {
    const int q = h / 2;
    return (x[n - q - 1] + x[n - q]) / 2. - (x[q - 1] + x[q]) / 2.;
  }
  const int q = (h + 1) / 2;
  return x[n - q] - x[q - 1];
}

// Sorts the sample, computes its statistics and the window width. Reports
// and returns false when the width is not finite (the sample or the
// constants beyond the range of doubles).
bool make_bandwidth(MORV_GEN *gen) {
  empk_gen *G = EMPK_GEN(gen);
  const int n = G->n_observ;
  std::sort(G->observ, G->observ + n);

  // mean and standard deviation in one pass
  double mean = 0., s = 0.;
  for (int i = 1; i <= n; ++i) {
    const double d = (G->observ[i - 1] - mean) / i;
    mean += d;
    s += static_cast<double>(i) * (i - 1) * d * d;
  }
  G->mean_observ = mean;
  G->stddev_observ = std::sqrt(s / (n - 1));

  // With more than half of the observations tied the interquartile range is
  // 0, which would leave only the observed values: the standard deviation
  // alone gives the scale then.
  const double iqr = interquartile_range(G->observ, n);
  const double scale = (iqr > 0.) ? std::min(G->stddev_observ, iqr / 1.34) : G->stddev_observ;
  G->bwidth_opt = G->alpha * G->beta * scale / std::exp(0.2 * std::log(static_cast<double>(n)));
  G->bwidth = G->smoothing * G->bwidth_opt;
  if (!std::isfinite(G->bwidth) || !std::isfinite(G->mean_observ)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "window width not finite");
    return false;
  }
  G->sconst = correction_factor(G);
  return true;
}

/* ---- clone, destroy, information ------------------------------------------------ */

MORV_GEN *empk_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  empk_gen *G = EMPK_GEN(clone);
  G->observ = clone->distr->data.cemp.sample;
  G->kernel = clone->aux_gen;
  return clone;
}

void empk_free(MORV_GEN *gen) { emp_free(gen, MORV_METH_EMPK, nullptr); }

void empk_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const empk_gen *G = EMPK_GEN(gen);
  emp_info_head(gen, "length=%d", G->n_observ);

  _morv_textbuf_append(info, "method: EMPK (EMPirical distribution with Kernel smoothing)\n");
  const char *kernel_name = G->kernel->distr ? G->kernel->distr->name : "unknown";
  const char *origin = (gen->set & EMPK_FLAG_KERNGEN)  ? "[kernel generator set]"
                       : (gen->set & EMPK_FLAG_KERNEL) ? "[standard kernel]"
                                                       : "[default kernel]";
  _morv_textbuf_append(info, "   kernel type = %s  (alpha=%g)  %s\n", kernel_name, G->alpha,
                       origin);
  _morv_textbuf_append(info, "   window width = %g  (opt = %g)\n", G->bwidth, G->bwidth_opt);
  _morv_textbuf_append(info, "   smoothing factor = %g\n", G->smoothing);
  if (gen->variant & EMPK_VARIANT_POSITIVE)
    _morv_textbuf_append(info, "   positive random variable only; use mirroring\n");
  if (gen->variant & EMPK_VARIANT_VARCOR)
    _morv_textbuf_append(info, "   variance correction factor = %g\n", G->sconst);
  else
    _morv_textbuf_append(info, "   no variance correction\n");
  _morv_textbuf_append(info, "\n");

  if (!help) return;
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, "   smoothing = %g   %s\n", G->smoothing,
                       (gen->set & EMPK_FLAG_SMOOTH) ? "" : "[default]");
  if (gen->set & EMPK_FLAG_BETA) _morv_textbuf_append(info, "   beta = %g\n", G->beta);
  if (gen->variant & EMPK_VARIANT_VARCOR) _morv_textbuf_append(info, "   varcor = on\n");
  if (gen->variant & EMPK_VARIANT_POSITIVE) _morv_textbuf_append(info, "   positive = on\n");
  _morv_textbuf_append(info, "\n");
}

} // namespace

extern "C" {

MORV_PAR *morv_empk_new(const MORV_DISTR *distr) {
  if (!emp_check_sample_distr(distr, kName)) return nullptr;
  MORV_PAR *par = _morv_par_new_default(distr, sizeof(empk_par), MORV_METH_EMPK, _morv_empk_init);
  empk_par *P = EMPK_PAR(par);
  P->kerngen = nullptr;
  P->kernel = nullptr;
  P->alpha = kDefaultAlpha;
  P->beta = kDefaultBeta;
  P->smoothing = 1.;
  P->kernvar = 1.;
  par->free_record = free_par_record;
  return par;
}

int morv_empk_set_kernel(MORV_PAR *par, unsigned kernel) {
  int status = MORV_OK;
  empk_par *P = par_of(par, &status);
  if (!P) return status;
  if (par->set & EMPK_FLAG_KERNEL) return refuse(kName, "Cannot overwrite kernel");
  const StandardKernel *k =
      std::find_if(std::begin(kKernels), std::end(kKernels),
                   [kernel](const StandardKernel &s) { return s.code == kernel; });
  if (k == std::end(kKernels)) return refuse(kName, "Unknown kernel. make it manually");
  P->kernel = make_kernel(kernel);
  if (P->kernel == nullptr) {
    _morv_error(kName, MORV_ERR_SHOULD_NOT_HAPPEN, "Could not initialize kernel generator");
    return MORV_ERR_SHOULD_NOT_HAPPEN;
  }
  P->alpha = k->alpha;
  P->kernvar = k->variance;
  // the standard kernel replaces a generator given before
  P->kerngen = nullptr;
  par->set &= ~EMPK_FLAG_KERNGEN;
  par->set |= EMPK_FLAG_KERNEL | EMPK_FLAG_ALPHA | EMPK_FLAG_KERNVAR;
  return MORV_OK;
}

int morv_empk_set_kernelgen(MORV_PAR *par, const MORV_GEN *kernelgen, double alpha,
                            double kernelvar) {
  int status = MORV_OK;
  empk_par *P = par_of(par, &status);
  if (!P) return status;
  if (kernelgen == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (par->set & EMPK_FLAG_KERNEL) return refuse(kName, "Cannot overwrite kernel");
  if ((kernelgen->method & MORV_METH_KIND_MASK) != MORV_METH_KIND_CONT) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return MORV_ERR_DISTR_INVALID;
  }
  if (!(alpha > 0.)) return refuse(kName, "alpha <= 0");
  P->kerngen = kernelgen;
  P->alpha = alpha;
  P->kernvar = kernelvar;
  par->set |= EMPK_FLAG_KERNGEN | EMPK_FLAG_ALPHA;
  // an infinite or NaN variance is no known variance
  set_bit(&par->set, EMPK_FLAG_KERNVAR, kernelvar > 0. && std::isfinite(kernelvar));
  return MORV_OK;
}

int morv_empk_set_beta(MORV_PAR *par, double beta) {
  int status = MORV_OK;
  empk_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(beta > 0.)) return refuse(kName, "beta <= 0");
  P->beta = beta;
  par->set |= EMPK_FLAG_BETA;
  return MORV_OK;
}

int morv_empk_set_smoothing(MORV_PAR *par, double smoothing) {
  int status = MORV_OK;
  empk_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(smoothing >= 0.)) return refuse(kName, "smoothing factor < 0");
  P->smoothing = smoothing;
  par->set |= EMPK_FLAG_SMOOTH;
  return MORV_OK;
}

int morv_empk_chg_smoothing(MORV_GEN *gen, double smoothing) {
  const int status = _morv_gen_check(gen, MORV_METH_EMPK, kName);
  if (status != MORV_OK) return status;
  if (!(smoothing >= 0.)) return refuse(kName, "smoothing factor < 0");
  empk_gen *G = EMPK_GEN(gen);
  const double bwidth = smoothing * G->bwidth_opt;
  if (!std::isfinite(bwidth)) return refuse(kName, "smoothing factor too large");
  G->bwidth = bwidth;
  G->sconst = correction_factor(G);
  G->smoothing = smoothing;
  gen->set |= EMPK_FLAG_SMOOTH;
  return MORV_OK;
}

int morv_empk_set_varcor(MORV_PAR *par, int varcor) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  set_bit(&par->variant, EMPK_VARIANT_VARCOR, varcor);
  return MORV_OK;
}

int morv_empk_chg_varcor(MORV_GEN *gen, int varcor) {
  const int status = _morv_gen_check(gen, MORV_METH_EMPK, kName);
  if (status != MORV_OK) return status;
  if (!(gen->set & EMPK_FLAG_KERNVAR)) return refuse(gen->genid, "variance correction disabled");
  set_bit(&gen->variant, EMPK_VARIANT_VARCOR, varcor);
  choose_sampler(gen);
  return MORV_OK;
}

int morv_empk_set_positive(MORV_PAR *par, int positive) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  set_bit(&par->variant, EMPK_VARIANT_POSITIVE, positive);
  return MORV_OK;
}

MORV_GEN *_morv_empk_init(MORV_PAR *par) {
  if (par->method != MORV_METH_EMPK) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  empk_par *P = EMPK_PAR(par);
  if (P->kerngen == nullptr && P->kernel == nullptr &&
      morv_empk_set_kernel(par, MORV_KERNEL_GAUSSIAN) != MORV_OK) {
    _morv_par_free(par);
    return nullptr;
  }
  MORV_GEN *gen = emp_gen_create(par, sizeof(empk_gen), kName, empk_free, empk_clone, empk_info);
  empk_gen *G = EMPK_GEN(gen);
  G->observ = gen->distr->data.cemp.sample;
  G->n_observ = gen->distr->data.cemp.n_sample;
  G->smoothing = P->smoothing;
  G->alpha = P->alpha;
  G->beta = P->beta;
  G->kernvar = P->kernvar;
  if (P->kerngen) {
    G->kernel = morv_gen_clone(P->kerngen);
  } else {
    G->kernel = P->kernel;
    P->kernel = nullptr; // taken over
  }
  gen->aux_gen = G->kernel;
  if ((gen->variant & EMPK_VARIANT_VARCOR) &&
      (!(gen->set & EMPK_FLAG_KERNVAR) || !(G->kernvar > 0.))) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "variance correction disabled");
    gen->variant &= ~EMPK_VARIANT_VARCOR;
  }
  if (G->kernel) {
    morv_chg_urng(G->kernel, par->urng);
    G->kernel->debug = par->debug;
  }
  _morv_par_free(par);
  if (!emp_observ_ok(gen, G->observ, G->n_observ)) {
    empk_free(gen);
    return nullptr;
  }
  if (G->kernel == nullptr) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "Could not initialize kernel generator");
    empk_free(gen);
    return nullptr;
  }
  if (!make_bandwidth(gen)) {
    empk_free(gen);
    return nullptr;
  }
  choose_sampler(gen);
  gen->init_status = MORV_OK;
  return gen;
}

} // extern "C"
