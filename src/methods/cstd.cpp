// CSTD: runs the special generators of the standard continuous families,
// chosen by variant number; the inversion generators also sample on a
// truncated domain.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "methods/cstd_int.h"
#include "methods/std_method_int.h"
#include "utils/numerics_int.h"

namespace {
constexpr const char *kName = "CSTD";
constexpr double kInf = std::numeric_limits<double>::infinity();

#define DISTR gen->distr->data.cont

const morv_distr_cont &cont_of(const MORV_DISTR *distr) { return distr->data.cont; }

// Values of the distribution function at the ends of [left, right], with the
// tests that keep the inversion generators sound: the interval must have a
// probability that double precision can resolve, away from 0 and 1. Reports
// are warnings for the change call and errors at (re)initialisation, which
// then fails.
int cdf_bounds(MORV_GEN *gen, double left, double right, double *Ul, double *Ur, bool change) {
  const auto report = [change](const char *id, int code, const char *reason) {
    if (change)
      _morv_warning(id, code, reason);
    else
      _morv_error(id, code, reason);
    return code;
  };
  MORV_CONT_FN *cdf = DISTR.cdf;
  const double ul = left <= -kInf ? 0.0 : cdf(left, gen->distr);
  const double ur = right >= kInf ? 1.0 : cdf(right, gen->distr);
  if (!(ul <= ur)) {
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return MORV_ERR_SHOULD_NOT_HAPPEN;
  }
  if (_morv_fp_cmp(ul, ur, MORV_EPSILON_100) == 0) {
    report(nullptr, MORV_ERR_DISTR_SET_FAILED, "CDF values very close");
    // an interval without probability in double precision, or one at an
    // end of (0, 1) where the numbers in [ul, ur] are too coarse
    if (ul == ur || ul == 0.0 || _morv_fp_cmp(ur, 1.0, MORV_EPSILON) == 0)
      return report(nullptr, MORV_ERR_DISTR_SET_FAILED, "CDF values at boundary points too close");
  }
  *Ul = ul;
  *Ur = ur;
  return MORV_OK;
}

// A domain chosen by the caller: only inversion generators can take it.
int check_domain(MORV_GEN *gen) {
  morv_cstd_gen *G = CSTD_GEN(gen);
  if (gen->distr->set & MORV_DS_STDDOMAIN) return MORV_OK;
  gen->distr->set &= MORV_DS_TRUNCATED;
  DISTR.trunc[0] = DISTR.domain[0];
  DISTR.trunc[1] = DISTR.domain[1];
  if (!G->is_inversion) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "domain changed for non inversion method");
    return MORV_ERR_GEN_DATA;
  }
  if (DISTR.cdf == nullptr) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "domain changed, CDF required");
    return MORV_ERR_GEN_DATA;
  }
  double ul, ur;
  if (int rc = cdf_bounds(gen, DISTR.domain[0], DISTR.domain[1], &ul, &ur, false)) return rc;
  G->umin = ul;
  G->umax = ur;
  return MORV_OK;
}

// the sampler of a generator whose loop made no progress: every call reports
double switched_off(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "generator switched off");
  return _morv_sample_cont_error(gen);
}

void cstd_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_CSTD) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  free(CSTD_GEN(gen)->gen_param);
  _morv_gen_free_common(gen);
}

MORV_GEN *cstd_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  const morv_cstd_gen *G = CSTD_GEN(gen);
  if (G->gen_param) {
    const size_t size = sizeof(double) * static_cast<size_t>(G->n_gen_param);
    auto *copy = static_cast<double *>(_morv_alloc(size));
    memcpy(copy, G->gen_param, size);
    CSTD_GEN(clone)->gen_param = copy;
  }
  return clone;
}

// Location and scale of the families that have them (scale 0: none).
void loc_scale_of(const MORV_DISTR *distr, double *loc, double *scale) {
  const morv_distr_cont &D = distr->data.cont;
  const double *p = D.params;
  const int n = D.n_params;
  *loc = 0.0;
  *scale = 0.0;
  switch (distr->id) {
  case MORV_DISTR_NORMAL:
  case MORV_DISTR_CAUCHY:
  case MORV_DISTR_EXTREME_I:
  case MORV_DISTR_LAPLACE:
  case MORV_DISTR_LOGISTIC:
    if (n > 0) *loc = p[0], *scale = p[1];
    break;
  case MORV_DISTR_EXPONENTIAL:
    if (n > 0) *loc = p[1], *scale = p[0];
    break;
  case MORV_DISTR_EXTREME_II:
  case MORV_DISTR_GAMMA:
    if (n == 3)
      *loc = p[1 + (distr->id == MORV_DISTR_GAMMA)],
      *scale = p[2 - (distr->id == MORV_DISTR_GAMMA)];
    break;
  case MORV_DISTR_WEIBULL:
    if (n == 3) *loc = p[2], *scale = p[1];
    break;
  case MORV_DISTR_BETA:
  case MORV_DISTR_UNIFORM: {
    const int i = distr->id == MORV_DISTR_BETA ? 2 : 0;
    if (distr->id == MORV_DISTR_UNIFORM || n == 4) *loc = p[i], *scale = p[i + 1] - p[i];
    break;
  }
  case MORV_DISTR_LOMAX: *scale = p[1]; break;
  case MORV_DISTR_PARETO: *scale = p[0]; break;
  case MORV_DISTR_GIG: *scale = p[2]; break;
  default: break;
  }
}

// Parameters whose variates double precision cannot hold: a scale below the
// normal doubles (the variates underflow), so large that ordinary
// standardised values overflow, or lost in the rounding of the location.
bool loc_scale_resolved(const MORV_DISTR *distr) {
  double loc, scale;
  loc_scale_of(distr, &loc, &scale);
  if (scale == 0.0) return true;
  constexpr double kMin = std::numeric_limits<double>::min();
  constexpr double kMax = std::numeric_limits<double>::max() * 0x1p-64;
  return scale >= kMin && scale <= kMax && scale >= std::fabs(loc) * 0x1p-40;
}

// The special generator for the distribution's parameters: its set-up, and
// constants that are all finite (parameters beyond what a generator's
// formulas hold in double precision make some infinite or NaN, after which
// no trial would be accepted).
int setup_special(MORV_GEN *gen) {
  morv_cstd_gen *G = CSTD_GEN(gen);
  G->is_inversion = 0;
  if (int rc = DISTR.init_special(nullptr, gen)) return rc;
  bool finite = loc_scale_resolved(gen->distr);
  for (int i = 0; G->gen_param && i < G->n_gen_param; ++i)
    finite = finite && std::isfinite(G->gen_param[i]);
  // a density that is 0 at its mode inside the domain: the parameters lie
  // beyond what double precision resolves, the variates would be too
  const double mode = DISTR.mode;
  if ((gen->distr->set & MORV_DS_MODE) && DISTR.pdf && mode > DISTR.domain[0] &&
      mode < DISTR.domain[1] && !(DISTR.pdf(mode, gen->distr) > 0.0))
    finite = false;
  if (!finite) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "parameters out of the generator's range");
    return MORV_ERR_GEN_CONDITION;
  }
  return MORV_OK;
}

int cstd_reinit(MORV_GEN *gen) {
  if (setup_special(gen) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "parameters");
    return MORV_ERR_GEN_DATA;
  }
  return check_domain(gen);
}

void cstd_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   domain    = (%g, %g)\n", DISTR.trunc[0], DISTR.trunc[1]);
  _morv_std_info_tail(gen, help,
                      "method: CSTD (special generator for Continuous STandarD distribution)",
                      CSTD_GEN(gen)->is_inversion, CSTD_SET_VARIANT);
}

MORV_GEN *cstd_init(MORV_PAR *par) {
  if (cont_of(par->distr).init_special == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (par->method != MORV_METH_CSTD) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_cstd_gen));
  _morv_gen_set_genid(gen, kName);
  morv_cstd_gen *G = CSTD_GEN(gen);
  G->gen_param = nullptr;
  G->n_gen_param = 0;
  G->flag = 0;
  G->umin = 0.0;
  G->umax = 1.0;
  G->is_inversion = 0;
  G->sample_routine_name = nullptr;
  gen->sample.cont = nullptr;
  gen->destroy = cstd_free;
  gen->clone = cstd_clone;
  gen->reinit = cstd_reinit;
  gen->info = cstd_info;
  _morv_par_free(par);

  if (setup_special(gen) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "variant for special generator");
    cstd_free(gen);
    return nullptr;
  }
  if (check_domain(gen) != MORV_OK) {
    cstd_free(gen);
    return nullptr;
  }
  return gen;
}

MORV_INIT_SPECIAL_FN *special_of(const MORV_DISTR *distr) { return distr->data.cont.init_special; }

constexpr morv_std_method kMethod = {
    kName,     MORV_DISTR_CONT, MORV_METH_CSTD, CSTD_SET_VARIANT, sizeof(morv_cstd_par),
    cstd_init, special_of};

} // namespace

extern "C" {

MORV_PAR *morv_cstd_new(const MORV_DISTR *distribution) {
  return _morv_std_par_new(kMethod, distribution);
}

int morv_cstd_set_variant(MORV_PAR *par, int variant) {
  return _morv_std_set_variant(kMethod, par, variant);
}

int morv_cstd_chg_truncated(MORV_GEN *gen, double left, double right) {
  if (gen == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (gen->method != MORV_METH_CSTD) {
    _morv_error(gen->genid, MORV_ERR_GEN_INVALID, "");
    return MORV_ERR_GEN_INVALID;
  }
  morv_cstd_gen *G = CSTD_GEN(gen);
  if (!G->is_inversion) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "truncated domain for non inversion method");
    return MORV_ERR_GEN_DATA;
  }
  if (DISTR.cdf == nullptr) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "truncated domain, CDF required");
    return MORV_ERR_GEN_DATA;
  }
  if (left < DISTR.domain[0]) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "truncated domain too large");
    left = DISTR.domain[0];
  }
  if (right > DISTR.domain[1]) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "truncated domain too large");
    right = DISTR.domain[1];
  }
  if (!(left < right)) {
    _morv_warning(nullptr, MORV_ERR_DISTR_SET_FAILED, "domain, left >= right");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  double ul, ur;
  if (int rc = cdf_bounds(gen, left, right, &ul, &ur, true)) return rc;
  DISTR.trunc[0] = left;
  DISTR.trunc[1] = right;
  G->umin = ul;
  G->umax = ur;
  gen->distr->set |= MORV_DS_TRUNCATED;
  gen->distr->set &= ~MORV_DS_STDDOMAIN;
  return MORV_OK;
}

/* ---- helpers of the special generators --------------------------------- */

int _morv_cstd_variant(const MORV_PAR *par, const MORV_GEN *gen) {
  return static_cast<int>(par ? par->variant : gen->variant);
}

const MORV_DISTR *_morv_cstd_distr(const MORV_PAR *par, const MORV_GEN *gen) {
  return par ? par->distr : gen->distr;
}

int _morv_cstd_unknown_variant(const MORV_GEN *gen) {
  if (gen) _morv_warning(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
  return MORV_FAILURE;
}

int _morv_cstd_condition_failed(void) {
  _morv_error(nullptr, MORV_ERR_GEN_CONDITION, "");
  return MORV_ERR_GEN_CONDITION;
}

void _morv_cstd_set_sampler(MORV_GEN *gen, double (*sample)(MORV_GEN *), const char *name,
                            int is_inversion, MORV_SAMPLE_CONT_ARRAY_FN *sample_array) {
  morv_cstd_gen *G = CSTD_GEN(gen);
  _morv_gen_set_sampler_cont(gen, sample, sample_array);
  G->sample_routine_name = name;
  if (is_inversion) G->is_inversion = 1;
}

int _morv_cstd_single_init(const MORV_PAR *par, MORV_GEN *gen, int ok, double (*sample)(MORV_GEN *),
                           const char *name, int (*setup)(MORV_GEN *)) {
  const int variant = _morv_cstd_variant(par, gen);
  if (variant != 0 && variant != 1) return _morv_cstd_unknown_variant(gen);
  if (!ok) return _morv_cstd_condition_failed();
  if (gen == nullptr) return MORV_OK;
  _morv_cstd_set_sampler(gen, sample, name, 0, nullptr);
  return setup ? setup(gen) : MORV_OK;
}

double *_morv_cstd_gen_param(MORV_GEN *gen, int n) {
  morv_cstd_gen *G = CSTD_GEN(gen);
  if (G->gen_param == nullptr || G->n_gen_param < n) {
    free(G->gen_param);
    G->gen_param = static_cast<double *>(_morv_alloc(sizeof(double) * static_cast<size_t>(n)));
    G->n_gen_param = n;
  }
  for (int i = 0; i < G->n_gen_param; ++i)
    G->gen_param[i] = 0.0;
  return G->gen_param;
}

int _morv_cstd_make_normal_aux(MORV_GEN *gen) {
  if (gen->aux_gen) return MORV_OK;
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_PAR *par = normal ? morv_cstd_new(normal) : nullptr;
  MORV_GEN *aux = par ? morv_init(par) : nullptr;
  if (normal) morv_distr_free(normal);
  if (aux == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  aux->urng = gen->urng;
  aux->debug = gen->debug;
  gen->aux_gen = aux;
  return MORV_OK;
}

double _morv_cstd_no_progress(MORV_GEN *gen) {
  // reported once: the generator is switched off, so that further calls
  // do not run through the whole bound again
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "no variate accepted: uniform generator stuck?");
  _morv_gen_set_sampler_cont(gen, switched_off, nullptr);
  return kInf;
}

double _morv_cstd_not_finite(MORV_GEN *gen, double x) {
  // the error value of a generator switched off by a loop without progress
  if (gen->sample.cont == switched_off) return x;
  if (std::isnan(x)) {
    _morv_error(gen->genid, MORV_ERR_NAN, "variate is NaN");
    return kInf;
  }
  _morv_warning(gen->genid, MORV_ERR_GEN_SAMPLING, "variate beyond the range of doubles");
  return x > 0.0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
}

} // extern "C"
