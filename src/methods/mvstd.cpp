// MVSTD: runs the special generator of a standard multivariate family (the
// multinormal one is the only family that has one).
#include "methods/mvstd_int.h"

namespace {
// Builds and manages generators whose sampling routine comes from the distribution itself.
// morv_mvstd_new checks the distribution and fills a parameter object; its init hook, mvstd_init,
// turns that object into a generator, installs the callbacks and calls the distribution's
// init_special. Reinitialisation calls init_special again on the same generator. Both paths then
// run check_domain, so a bounded domain is refused even when init_special succeeds.
constexpr const char *kName = "MVSTD";

// Meaningful only for distributions of type MORV_DISTR_CVEC; morv_mvstd_new tests the type before
// it reads through this.
const morv_distr_cvec &cvec_of(const MORV_DISTR *distr) { return distr->data.cvec; }

void mvstd_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_MVSTD) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cvec = nullptr;
  _morv_gen_free_common(gen);
}

MORV_GEN *mvstd_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

// the special generators sample the whole space only
int check_domain(MORV_GEN *gen) {
  if (!(gen->distr->set & MORV_DS_DOMAINBOUNDED)) return MORV_OK;
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "truncated domain");
  return MORV_ERR_GEN_CONDITION;
}

int mvstd_reinit(MORV_GEN *gen) {
  // Same call as in mvstd_init, now on a live generator. A failure is only reported and returned:
  // the generator is not freed here and still belongs to the caller.
  if (cvec_of(gen->distr).init_special(nullptr, gen) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "parameters");
    return MORV_ERR_GEN_DATA;
  }
  return check_domain(gen);
}

void mvstd_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const int dim = gen->distr->dim;
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   dimension = %d\n", dim);
  _morv_distr_info_domain(gen);
  _morv_textbuf_append(info, "\n\n");
  _morv_textbuf_append(
      info,
      "method: MVSTD (special generator for MultiVariate continuous STandarD distribution)\n");
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "performance characteristics:\n");
  // Average number of uniforms per vector over 10000 draws. With dim = 3 and a count of 30000 this
  // is 3, printed as "1.00 x 3 = 3.00": uniforms per coordinate, dimension, uniforms per vector.
  const double per_vector = morv_test_count_urn(gen, 10000, 0, nullptr) / 10000.;
  _morv_textbuf_append(info, "   E [#urn] = %.2f x %d = %.2f  [approx.]\n", per_vector / dim, dim,
                       per_vector);
  _morv_textbuf_append(info, "\n");
  if (!help) return;
  _morv_textbuf_append(info, "parameters: none\n");
  _morv_textbuf_append(info, "\n");
}

MORV_GEN *mvstd_init(MORV_PAR *par) {
  if (cvec_of(par->distr).init_special == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (par->method != MORV_METH_MVSTD) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_mvstd_gen));
  _morv_gen_set_genid(gen, kName);
  MVSTD_GEN(gen)->sample_routine_name = nullptr;
  // No sampler is known yet; installing one is left to init_special below.
  gen->sample.cvec = nullptr;
  gen->destroy = mvstd_free;
  gen->clone = mvstd_clone;
  gen->reinit = mvstd_reinit;
  gen->info = mvstd_info;
  _morv_par_free(par);

  // Runs after the id and the callbacks are set, because the error report reads genid. From here
  // on a failure has to release the generator, as par is already gone.
  if (cvec_of(gen->distr).init_special(nullptr, gen) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "variant for special generator");
    mvstd_free(gen);
    return nullptr;
  }
  if (check_domain(gen) != MORV_OK) {
    mvstd_free(gen);
    return nullptr;
  }
  return gen;
}

} // namespace

extern "C" {

MORV_PAR *morv_mvstd_new(const MORV_DISTR *distribution) {
  if (distribution == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distribution->type != MORV_DISTR_CVEC) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  if (distribution->id == MORV_DISTR_GENERIC) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "standard distribution");
    return nullptr;
  }
  if (cvec_of(distribution).init_special == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "init() for special generators");
    return nullptr;
  }
  MORV_PAR *par = _morv_par_create(sizeof(morv_mvstd_par));
  // Only the pointer is stored, so the distribution must outlive the parameter object up to the
  // call of init.
  par->distr = distribution;
  par->method = MORV_METH_MVSTD;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = mvstd_init;
  return par;
}

} // extern "C"
