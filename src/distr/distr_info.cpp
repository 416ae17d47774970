// The distribution block of generators' information texts.
#include "methods/x_gen_int.h"

extern "C" {

// Appends the distribution part of a generator's information text to gen->info_text. The three
// routines write straight into the same buffer, so the order of the calls is the order of the
// text. The first writes complete name and type lines, while the vector routine adds neither a
// label nor a line end and can be used in the middle of a line. The domain routine reads the cvec
// part of the union and is therefore meant only for multivariate distributions.
void _morv_distr_info_typename(const MORV_GEN *gen) {
  const MORV_DISTR *distr = gen->distr;
  morv_textbuf *info = gen->info_text;

  _morv_textbuf_append(info, "   name      = %s", distr->name);
  if (distr->id & 1u) {
    // Other kinds leave n_params at 0, so no parenthesis is opened or closed. An F distribution
    // with 3 and 5 gives "F (3,5)" before the bracketed note.
    const double *params = nullptr;
    int n_params = 0;
    if (distr->type == MORV_DISTR_CONT) {
      n_params = distr->data.cont.n_params;
      params = distr->data.cont.params;
    } else if (distr->type == MORV_DISTR_DISCR) {
      n_params = distr->data.discr.n_params;
      params = distr->data.discr.params;
    }
    for (int i = 0; i < n_params; ++i)
      _morv_textbuf_append(info, "%s%g", i ? "," : " (", params[i]);
    if (n_params > 0) _morv_textbuf_append(info, ")");
    _morv_textbuf_append(info, "  [MORVEL standard distribution]");
  }
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "   type      = ");
  switch (distr->type) {
  case MORV_DISTR_CONT: _morv_textbuf_append(info, "continuous univariate distribution\n"); break;
  case MORV_DISTR_CEMP:
    _morv_textbuf_append(info, "continuous empirical univariate distribution\n");
    break;
  case MORV_DISTR_DISCR: _morv_textbuf_append(info, "discrete univariate distribution\n"); break;
  case MORV_DISTR_CVEC: _morv_textbuf_append(info, "continuous multivariate distribution\n"); break;
  case MORV_DISTR_CVEMP:
    _morv_textbuf_append(info, "continuous empirical multivariate distribution\n");
    break;
  case MORV_DISTR_MATR: _morv_textbuf_append(info, "matrix distribution\n"); break;
  default: _morv_error(distr->name, MORV_ERR_SHOULD_NOT_HAPPEN, "");
  }
}

void _morv_distr_info_vector(const MORV_GEN *gen, const double *vec, int n) {
  // Leaves the text unchanged for an empty vector, as vec[0] is printed before the loop.
  if (n <= 0) return;
  _morv_textbuf_append(gen->info_text, "(%g", vec[0]);
  for (int i = 1; i < n; ++i)
    _morv_textbuf_append(gen->info_text, ", %g", vec[i]);
  _morv_textbuf_append(gen->info_text, ")");
}

void _morv_distr_info_domain(const MORV_GEN *gen) {
  const MORV_DISTR *distr = gen->distr;
  const double *rect = distr->data.cvec.domainrect;
  // Both the flag and the array are needed. In two dimensions the bounds {0, 1, -2, 2} print as
  // "(0,1) x (-2,2)".
  if ((distr->set & MORV_DS_DOMAINBOUNDED) && rect) {
    _morv_textbuf_append(gen->info_text, "   domain    = ");
    for (int i = 0; i < distr->dim; ++i)
      _morv_textbuf_append(gen->info_text, "%s(%g,%g)", i ? " x " : "", rect[2 * i],
                           rect[2 * i + 1]);
    _morv_textbuf_append(gen->info_text, "  [rectangular]\n");
  } else {
    _morv_textbuf_append(gen->info_text, "   domain    = (-inf,inf)^%d  [unbounded]\n", distr->dim);
  }
}

} // extern "C"
