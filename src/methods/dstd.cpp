// DSTD: runs the special generators of the standard discrete families,
// chosen by variant number, on the family's own domain.
#include <cstdlib>
#include <cstring>

#include "methods/dstd_int.h"
#include "methods/std_method_int.h"

namespace {
constexpr const char *kName = "DSTD";

#define DISTR gen->distr->data.discr

const morv_distr_discr &discr_of(const MORV_DISTR *distr) { return distr->data.discr; }

// A domain chosen by the caller: no special generator samples it.
int check_domain(MORV_GEN *gen) {
  if (gen->distr->set & MORV_DS_STDDOMAIN) return MORV_OK;
  _morv_error(gen->genid, MORV_ERR_GEN_DATA, "domain changed");
  return MORV_ERR_GEN_DATA;
}

// the sampler of a generator whose loop made no progress: every call reports
int switched_off(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "generator switched off");
  return _morv_sample_discr_error(gen);
}

void dstd_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_DSTD) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.discr = nullptr;
  free(DSTD_GEN(gen)->gen_param);
  free(DSTD_GEN(gen)->gen_iparam);
  _morv_gen_free_common(gen);
}

template <class T> T *dup_array(const T *src, int n) {
  if (src == nullptr) return nullptr;
  const size_t size = sizeof(T) * static_cast<size_t>(n);
  auto *copy = static_cast<T *>(_morv_alloc(size));
  memcpy(copy, src, size);
  return copy;
}

// the clone continues where its source stands: tables built while sampling
// are part of the copied state
MORV_GEN *dstd_clone(const MORV_GEN *gen) {
  MORV_GEN *clone = _morv_gen_clone_common(gen, kName);
  const morv_dstd_gen *G = DSTD_GEN(gen);
  DSTD_GEN(clone)->gen_param = dup_array(G->gen_param, G->n_gen_param);
  DSTD_GEN(clone)->gen_iparam = dup_array(G->gen_iparam, G->n_gen_iparam);
  return clone;
}

// an array of n entries, allocated on first use and kept, every entry 0
template <class T> T *zeroed_array(T *&array, int &length, int n) {
  if (array == nullptr || length < n) {
    free(array);
    array = static_cast<T *>(_morv_alloc(sizeof(T) * static_cast<size_t>(n)));
    length = n;
  }
  for (int i = 0; i < length; ++i)
    array[i] = T(0);
  return array;
}

// The special generator for the distribution's parameters. A mass function
// that is 0 at the mode marks parameters beyond what double precision
// resolves (zipf with a huge rho, say): every variate would have probability
// 0 by the distribution's own function, so they are refused.
int setup_special(MORV_GEN *gen) {
  DSTD_GEN(gen)->is_inversion = 0;
  if (int rc = DISTR.init_special(nullptr, gen)) return rc;
  // new parameters clear the mode; the families recompute it
  if (!(gen->distr->set & MORV_DS_MODE) && morv_distr_discr_upd_mode(gen->distr) != MORV_OK)
    return MORV_ERR_DISTR_DATA_MISSING;
  if (DISTR.pmf && !(DISTR.pmf(DISTR.mode, gen->distr) > 0.0)) {
    _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "parameters out of the generator's range");
    return MORV_ERR_GEN_CONDITION;
  }
  return MORV_OK;
}

int dstd_reinit(MORV_GEN *gen) {
  if (int rc = check_domain(gen)) return rc;
  if (setup_special(gen) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "parameters");
    return MORV_ERR_GEN_DATA;
  }
  return MORV_OK;
}

void dstd_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   domain    = (%d, %d)\n", DISTR.domain[0], DISTR.domain[1]);
  _morv_std_info_tail(gen, help,
                      "method: DSTD (special generator for Discrete STandarD distribution)",
                      DSTD_GEN(gen)->is_inversion, DSTD_SET_VARIANT);
}

MORV_GEN *dstd_init(MORV_PAR *par) {
  if (discr_of(par->distr).init_special == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (par->method != MORV_METH_DSTD) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_dstd_gen));
  _morv_gen_set_genid(gen, kName);
  morv_dstd_gen *G = DSTD_GEN(gen);
  G->gen_param = nullptr;
  G->n_gen_param = 0;
  G->gen_iparam = nullptr;
  G->n_gen_iparam = 0;
  G->umin = 0.0;
  G->umax = 1.0;
  G->is_inversion = 0;
  G->sample_routine_name = nullptr;
  gen->sample.discr = nullptr;
  gen->destroy = dstd_free;
  gen->clone = dstd_clone;
  gen->reinit = dstd_reinit;
  gen->info = dstd_info;
  _morv_par_free(par);

  if (check_domain(gen) != MORV_OK) {
    dstd_free(gen);
    return nullptr;
  }
  if (setup_special(gen) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "variant for special generator");
    dstd_free(gen);
    return nullptr;
  }
  return gen;
}

MORV_INIT_SPECIAL_FN *special_of(const MORV_DISTR *distr) { return distr->data.discr.init_special; }

constexpr morv_std_method kMethod = {
    kName,     MORV_DISTR_DISCR, MORV_METH_DSTD, DSTD_SET_VARIANT, sizeof(morv_dstd_par),
    dstd_init, special_of};

} // namespace

extern "C" {

MORV_PAR *morv_dstd_new(const MORV_DISTR *distribution) {
  return _morv_std_par_new(kMethod, distribution);
}

int morv_dstd_set_variant(MORV_PAR *par, int variant) {
  return _morv_std_set_variant(kMethod, par, variant);
}

/* ---- helpers of the special generators --------------------------------- */

int _morv_dstd_variant(const MORV_PAR *par, const MORV_GEN *gen) {
  return static_cast<int>(par ? par->variant : gen->variant);
}

const MORV_DISTR *_morv_dstd_distr(const MORV_PAR *par, const MORV_GEN *gen) {
  return par ? par->distr : gen->distr;
}

int _morv_dstd_unknown_variant(const MORV_GEN *gen) {
  if (gen) _morv_warning(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
  return MORV_FAILURE;
}

void _morv_dstd_set_sampler(MORV_GEN *gen, int (*sample)(MORV_GEN *), const char *name,
                            int is_inversion) {
  morv_dstd_gen *G = DSTD_GEN(gen);
  _morv_gen_set_sampler_discr(gen, sample, nullptr);
  G->sample_routine_name = name;
  if (is_inversion) G->is_inversion = 1;
}

double *_morv_dstd_gen_param(MORV_GEN *gen, int n) {
  morv_dstd_gen *G = DSTD_GEN(gen);
  return zeroed_array(G->gen_param, G->n_gen_param, n);
}

int *_morv_dstd_gen_iparam(MORV_GEN *gen, int n) {
  morv_dstd_gen *G = DSTD_GEN(gen);
  return zeroed_array(G->gen_iparam, G->n_gen_iparam, n);
}

int _morv_dstd_no_progress(MORV_GEN *gen) {
  // reported once: the generator is switched off, so that further calls do
  // not run through the whole bound again
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "no variate accepted: uniform generator stuck?");
  _morv_gen_set_sampler_discr(gen, switched_off, nullptr);
  return 0;
}

} // extern "C"
