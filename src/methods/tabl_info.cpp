// TABL: the information text.
#include "methods/tabl_int.h"

// Writes a report on a TABL generator into its info_text: the distribution, the variant, how close
// hat and squeeze are and, with help, the settings and hints for better ones. Nothing is drawn for
// it. The figures come from the distribution and from the areas and counts kept in the generator's
// record, so the text shows the state after the splits made so far.
extern "C" void _morv_tabl_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const morv_tabl_gen *G = TABL_GEN(gen);

  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = PDF\n");
  _morv_textbuf_append(info, "   domain    = (%g, %g)", D.trunc[0], D.trunc[1]);
  if (distr->set & MORV_DS_TRUNCATED)
    _morv_textbuf_append(info, "   [truncated from (%g, %g)]", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "   mode      = %g   %s\n", D.mode,
                       (distr->set & MORV_DS_MODE_APPROX) ? "[numeric.]" : "");
  _morv_textbuf_append(info, "   area(PDF) = ");
  if (distr->set & MORV_DS_PDFAREA)
    _morv_textbuf_append(info, "%g\n", D.area);
  else
    _morv_textbuf_append(info, "[not set: use 1.0]\n");
  _morv_textbuf_append(info, "\n");

  const bool ia = gen->variant & MORV_TABL_VARFLAG_IA;
  _morv_textbuf_append(info, "method: TABL (Ahrens' TABLe Method)\n");
  _morv_textbuf_append(info, "   variant   = %s\n",
                       ia ? "immediate acceptance [ia = on]" : "acceptance/rejection [ia = off]");
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   area(hat) = %g\n", G->A_total);
  _morv_textbuf_append(info, "   rejection constant ");
  // Without a known area below the density the squeeze area takes its place. The squeeze lies
  // below the density, so the quotient is an upper bound: hat 1.1 and squeeze 0.9 print as <=
  // 1.22222.
  if (distr->set & MORV_DS_PDFAREA)
    _morv_textbuf_append(info, "= %g\n", G->A_total / D.area);
  else
    _morv_textbuf_append(info, "<= %g\n", G->A_total / G->A_squeeze);
  _morv_textbuf_append(info, "   area ratio squeeze/hat = %g\n", G->A_squeeze / G->A_total);
  _morv_textbuf_append(info, "   # intervals = %d\n", G->n_intervals);
  _morv_textbuf_append(info, "\n");

  if (!help) return;
  const auto mark = [gen](unsigned flag) { return (gen->set & flag) ? "" : "[default]"; };
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, ia ? "   variant_ia = on  [default]\n" : "   variant_ia = off\n");
  _morv_textbuf_append(info, "   max_sqhratio = %g  %s\n", G->max_sqhratio,
                       mark(MORV_TABL_SET_MAX_SQHRATIO));
  // Shows the limit asked for, since set-up lowers max_intervals to the present count once the
  // ratio is good enough.
  _morv_textbuf_append(info, "   max_intervals = %d  %s\n", G->max_intervals_requested,
                       mark(MORV_TABL_SET_MAX_IVS));
  if (gen->variant & MORV_TABL_VARFLAG_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
  if (gen->variant & MORV_TABL_VARFLAG_PEDANTIC) _morv_textbuf_append(info, "   pedantic = on\n");
  _morv_textbuf_append(info, "\n");

  if (!(gen->set & MORV_TABL_SET_MAX_SQHRATIO))
    _morv_textbuf_append(
        info, "[ Hint: %s ]\n",
        "You can set \"max_sqhratio\" closer to 1 to decrease rejection constant.");
  // Compares the ratio reached with the goal: 0.8 against 0.9 prints the hint, as more intervals
  // narrow the gap between hat and squeeze.
  if (G->A_squeeze / G->A_total < G->max_sqhratio)
    _morv_textbuf_append(
        info, "[ Hint: %s ]\n",
        "You should increase \"max_intervals\" to obtain the desired rejection constant.");
  _morv_textbuf_append(info, "\n");
}
