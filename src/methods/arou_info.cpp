// AROU: the information text.
#include "methods/arou_int.h"

// Appends to gen->info_text and changes nothing else in the generator; help adds the hints and the
// parameter section.
extern "C" void _morv_arou_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const morv_arou_gen *G = AROU_GEN(gen);

  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = PDF dPDF\n");
  _morv_textbuf_append(info, "   domain    = (%g, %g)\n", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "   center    = %g", morv_distr_cont_get_center(distr));
  // The value just printed may be a fallback, so the bracket names its source: the mode if one is
  // set, otherwise the default.
  if (!(distr->set & MORV_DS_CENTER)) {
    if (distr->set & MORV_DS_MODE)
      _morv_textbuf_append(info, "  [= mode]\n");
    else
      _morv_textbuf_append(info, "  [default]\n");
  } else
    _morv_textbuf_append(info, "\n");
  if (help && !(distr->set & (MORV_DS_CENTER | MORV_DS_MODE)))
    _morv_textbuf_append(info, "\n[ Hint: %s ]\n",
                         "You may provide a point near the mode as \"center\".");
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "method: AROU (Automatic Ratio-Of-Uniforms)\n\n");

  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   area(hat) = %g\n", G->A_total);
  _morv_textbuf_append(info, "   rejection constant ");
  // The ratio-of-uniforms region has half the area below the PDF. With a known area the constant
  // is exact: A_total = 0.55 and area = 1 give 1.1. Otherwise the squeeze area, which is no larger
  // than the region, gives an upper bound.
  if (distr->set & MORV_DS_PDFAREA)
    _morv_textbuf_append(info, "= %g\n", G->A_total / (0.5 * D.area));
  else
    _morv_textbuf_append(info, "<= %g\n", G->A_total / G->A_squeeze);
  _morv_textbuf_append(info, "   area ratio squeeze/hat = %g\n", G->A_squeeze / G->A_total);
  _morv_textbuf_append(info, "   # segments = %d\n", G->n_segments);
  _morv_textbuf_append(info, "\n");

  if (!help) return;
  // Parameters the user has not set are marked as defaults.
  const auto mark = [gen](unsigned flag) { return (gen->set & flag) ? "" : "[default]"; };
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, "   max_sqhratio = %g  %s\n", G->max_sqhratio,
                       mark(MORV_AROU_SET_MAX_SQHRATIO));
  // The requested limit is printed because set-up may overwrite max_segments, for instance with
  // the number of segments DARS ended with.
  _morv_textbuf_append(info, "   max_segments = %d  %s\n", G->max_segments_requested,
                       mark(MORV_AROU_SET_MAX_SEGMENTS));
  if (gen->variant & MORV_AROU_VARFLAG_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
  if (gen->variant & MORV_AROU_VARFLAG_PEDANTIC) _morv_textbuf_append(info, "   pedantic = on\n");
  _morv_textbuf_append(info, "\n");

  if (!(gen->set & MORV_AROU_SET_MAX_SQHRATIO))
    _morv_textbuf_append(
        info, "[ Hint: %s ]\n",
        "You can set \"max_sqhratio\" closer to 1 to decrease rejection constant.");
  // Squeeze over hat has stayed below the target.
  if (G->A_squeeze / G->A_total < G->max_sqhratio)
    _morv_textbuf_append(
        info, "[ Hint: %s ]\n",
        "You should increase \"max_segments\" to obtain the desired rejection constant.");
  _morv_textbuf_append(info, "\n");
}
