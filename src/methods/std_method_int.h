/* The parameter side shared by the methods that run the special generators
   of the standard families (CSTD, DSTD): the constructor's checks and the
   variant setter. Static inline, so that the reports name the method's own
   file. */
#ifndef MORVEL_STD_METHOD_INT_H
#define MORVEL_STD_METHOD_INT_H

#include "methods/x_gen_int.h"

/* What a method states about itself. */
struct morv_std_method {
  const char *name; /* identifier of the reports */
  unsigned kind;    /* kind of distribution it takes */
  unsigned method;  /* method identifier */
  unsigned set_bit; /* set bit raised by the variant setter */
  int method_par_size;
  MORV_GEN *(*init)(MORV_PAR *par);
  /* the distribution's init_special */
  MORV_INIT_SPECIAL_FN *(*special_of)(const MORV_DISTR *distr);
};

/* The parameter object for a standard distribution of the method's kind that
   has special generators; null after a report. */
static inline MORV_PAR *_morv_std_par_new(const morv_std_method &m, const MORV_DISTR *distr) {
  if (distr == nullptr) {
    _morv_error(m.name, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != m.kind) {
    _morv_error(m.name, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  if (!(distr->id & 1u)) {
    _morv_error(m.name, MORV_ERR_DISTR_INVALID, "standard distribution");
    return nullptr;
  }
  if (m.special_of(distr) == nullptr) {
    _morv_error(m.name, MORV_ERR_DISTR_INCOMPLETE, "init() for special generators");
    return nullptr;
  }
  MORV_PAR *par = _morv_par_create(m.method_par_size);
  par->distr = distr;
  par->method = m.method;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = m.init;
  return par;
}

/* Stores the variant when the family knows it for the distribution, else
   keeps the previous one after a warning. */
static inline int _morv_std_set_variant(const morv_std_method &m, MORV_PAR *par, int variant) {
  if (par == nullptr || par->distr == nullptr) {
    _morv_error(m.name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (par->method != m.method) {
    _morv_error(m.name, MORV_ERR_PAR_INVALID, "");
    return MORV_ERR_PAR_INVALID;
  }
  const unsigned previous = par->variant;
  par->variant = static_cast<unsigned>(variant);
  if (m.special_of(par->distr)(par, nullptr) == MORV_OK) {
    par->set |= m.set_bit;
    return MORV_OK;
  }
  _morv_warning(m.name, MORV_ERR_PAR_VARIANT, "");
  par->variant = previous;
  return MORV_ERR_PAR_VARIANT;
}

/* The information text after the distribution's block (which ends with the
   method's own domain line): the method line, the variant, the uniform numbers
   per variate counted over 10000 draws and, with help, the settings. */
static inline void _morv_std_info_tail(MORV_GEN *gen, int help, const char *method_line,
                                       int is_inversion, unsigned set_bit) {
  morv_textbuf *info = gen->info_text;
  const int variant = static_cast<int>(gen->variant);
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "%s\n", method_line);
  _morv_textbuf_append(info, "   variant = %d  %s\n", variant,
                       is_inversion ? "[implements inversion method]" : "");
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   E [#urn] = %.2f  [approx.]\n",
                       morv_test_count_urn(gen, 10000, 0, nullptr) / 10000.);
  _morv_textbuf_append(info, "\n");
  if (!help) return;
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, "   variant = %d  %s\n", variant,
                       (gen->set & set_bit) ? "" : "[default]");
  _morv_textbuf_append(info, "\n");
}

#endif
