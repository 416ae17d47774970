// UNIF: passes the numbers of the uniform generator on unchanged, so that a
// uniform generator can be used wherever a generator object is expected.
#include "methods/x_gen_bulk_int.h"

namespace {
constexpr const char *kName = "UNIF";

// empty records; one byte keeps the allocations distinct
struct unif_par {
  char unused;
};
struct unif_gen {
  char unused;
};

double unif_sample(MORV_GEN *gen) { return _morv_call_urng(gen->urng); }

// the numbers of n single draws, through the fastest way the uniform generator has
size_t unif_sample_array(MORV_GEN *gen, double *x, size_t n) {
  urng_fill(gen->urng, x, n);
  return n;
}

int unif_reinit(MORV_GEN *gen) {
  _morv_gen_set_sampler_cont(gen, unif_sample, unif_sample_array);
  return MORV_OK;
}

void unif_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_UNIF) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  _morv_gen_free_common(gen);
}

MORV_GEN *unif_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

void unif_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution: uniform (0,1)\n\n");
  _morv_textbuf_append(info, "method: UNIF (wrapper for UNIForm random number generator)\n\n");
  if (help)
    _morv_textbuf_append(
        info, "[Remark: allows using uniform random number generator in MORVEL framework]\n");
}

MORV_GEN *unif_init(MORV_PAR *par) {
  if (par->method != MORV_METH_UNIF) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(unif_gen));
  gen->genid = _morv_make_genid(kName);
  _morv_gen_set_sampler_cont(gen, unif_sample, unif_sample_array);
  gen->destroy = unif_free;
  gen->clone = unif_clone;
  gen->reinit = unif_reinit;
  gen->info = unif_info;
  _morv_par_free(par);
  return gen;
}
} // namespace

extern "C" MORV_PAR *morv_unif_new(const MORV_DISTR *) {
  MORV_PAR *par = _morv_par_create(sizeof(unif_par));
  par->distr = nullptr;
  par->method = MORV_METH_UNIF;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = unif_init;
  return par;
}
