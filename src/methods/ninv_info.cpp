// NINV: the information text.
#include "methods/hinv_int.h"
#include "methods/ninv_int.h"

namespace {
// average number of iterations per variate, from the evaluations of the
// distribution's functions over 10000 draws of a copy of the generator (a
// Newton round evaluates the CDF and the density). The draws take the centres
// of 10000 equal cells of (0, 1) as their uniforms: the text is the same at
// every call, and the caller's uniform generator does not advance.
void iterations_line(MORV_GEN *gen, bool newton) {
  constexpr int kDraws = 10000;
  MORV_URNG *cells = _morv_urng_cells(kDraws);
  MORV_URNG *own = gen->urng;
  gen->urng = cells;
  const long count = morv_test_count_pdf(gen, kDraws, 0, nullptr);
  gen->urng = own;
  morv_urng_free(cells);
  if (count < 0) return;
  _morv_textbuf_append(gen->info_text, "   average number of iterations = %.2f  [approx.]\n",
                       static_cast<double>(count) / (newton ? 2. * kDraws : kDraws));
}
} // namespace

extern "C" void _morv_ninv_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const morv_ninv_gen *G = NINV_GEN(gen);
  const bool newton = gen->variant == NINV_VARIANT_NEWTON;
  const auto mark = [gen](unsigned flag) { return (gen->set & flag) ? "" : "[default]"; };

  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = CDF%s\n", newton ? " PDF" : "");
  const bool truncated = distr->set & MORV_DS_TRUNCATED;
  _morv_textbuf_append(info, "   domain    = (%g, %g)", D.trunc[0], D.trunc[1]);
  if (truncated)
    _morv_textbuf_append(info, "   [truncated from (%g, %g)]", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "\n\n");

  _morv_textbuf_append(info, "method: NINV (Numerical INVersion)\n");
  _morv_textbuf_append(info, newton ? "   Newton method\n" : "   Regula falsi\n");
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "performance characteristics:\n");
  iterations_line(gen, newton);
  if (G->use_table)
    _morv_textbuf_append(info, "   starting points = table of size %d\n", G->table_size);
  else if (newton)
    _morv_textbuf_append(info, "   starting points = %g (CDF = %g)  %s\n", G->start[0],
                         G->start_cdf[0], mark(NINV_FLAG_START));
  else
    _morv_textbuf_append(info, "   starting points = %g, %g  (CDF = %g, %g)   %s\n", G->start[0],
                         G->start[1], G->start_cdf[0], G->start_cdf[1], mark(NINV_FLAG_START));
  _morv_textbuf_append(info, "\n");

  if (!help) return;
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, newton ? "   usenewton\n" : "   useregula  [default]\n");
  _morv_textbuf_append(info, "   x_resolution = %g  %s\n", G->x_resolution, mark(NINV_FLAG_XRES));
  _morv_textbuf_append(info, "   max_iter = %d  %s\n", G->max_iter, mark(NINV_FLAG_MAXITER));
  _morv_textbuf_append(info, "\n");
  if (!(gen->set & NINV_FLAG_XRES))
    _morv_textbuf_append(info, "[ Hint: %s ]\n",
                         "You can increase accuracy by decreasing \"x_resolution\".");
  if (!(gen->set & NINV_FLAG_MAXITER))
    _morv_textbuf_append(info, "[ Hint: %s ]\n",
                         "You can increase \"max_iter\" if you encounter problems with accuracy.");
  _morv_textbuf_append(info, "\n");
}
