// TDR: the information text.
#include "methods/tdr_int.h"

// Appends a readable description of the generator to its text buffer, in the order of the calls:
// identity, distribution, method and performance figures. With help nonzero it adds the parameters
// and hints on better settings. It reads the state left by set-up and later refinement, so areas
// and interval counts describe the current hat, not the one first requested.
extern "C" void _morv_tdr_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const morv_tdr_gen *G = TDR_GEN(gen);
  const unsigned variant = gen->variant & MORV_TDR_VARMASK_VARIANT;

  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);

  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = PDF dPDF\n");
  // For a truncated distribution the active bounds come first and the original domain follows in
  // brackets.
  const bool truncated = distr->set & MORV_DS_TRUNCATED;
  _morv_textbuf_append(info, "   domain    = (%g, %g)", truncated ? D.trunc[0] : D.domain[0],
                       truncated ? D.trunc[1] : D.domain[1]);
  if (truncated)
    _morv_textbuf_append(info, "   [truncated from (%g, %g)]", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "   center    = %g", morv_distr_cont_get_center(distr));
  // The origin of the center is noted only if it was not set explicitly: it then comes from the
  // mode or is a default.
  if (!(distr->set & MORV_DS_CENTER)) {
    if (distr->set & MORV_DS_MODE)
      _morv_textbuf_append(info, "  [= mode]\n");
    else
      _morv_textbuf_append(info, "  [default]\n");
  }
  if (help && !(distr->set & (MORV_DS_CENTER | MORV_DS_MODE)))
    _morv_textbuf_append(info, "\n[ Hint: %s ]\n",
                         "You may provide a point near the mode as \"center\".");
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "method: TDR (Transformed Density Rejection)\n");
  _morv_textbuf_append(info, "   variant   = ");
  switch (variant) {
  case MORV_TDR_VARIANT_GW: _morv_textbuf_append(info, "GW (original Gilks & Wild)\n"); break;
  case MORV_TDR_VARIANT_IA: _morv_textbuf_append(info, "IA (immediate acceptance)\n"); break;
  default: _morv_textbuf_append(info, "PS (proportional squeeze)\n");
  }
  _morv_textbuf_append(info, "   T_c(x)    = ");
  // Two cases suffice, since initialisation refuses every c other than 0 and -1/2.
  if (_morv_tdr_is_log(gen))
    _morv_textbuf_append(info, "log(x)  ... c = 0\n");
  else
    _morv_textbuf_append(info, "-1/sqrt(x)  ... c = -1/2\n");
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "performance characteristics:\n");
  // A_total is measured in the hat's own coordinates, which may be shifted and scaled, so it is
  // converted before it is shown or compared with D.area.
  _morv_textbuf_append(info, "   area(hat) = %g\n", _morv_tdr_area_in_x(G, G->A_total));
  _morv_textbuf_append(info, "   rejection constant ");
  // With a known density area the constant is exact: a hat of 2.75 over an area of 2.5 gives 1.1.
  // Otherwise hat/squeeze bounds it from above, because the squeeze area cannot exceed the
  // density's. That quotient needs no conversion, as both areas share the same coordinates.
  if (distr->set & MORV_DS_PDFAREA)
    _morv_textbuf_append(info, "= %g\n", _morv_tdr_area_in_x(G, G->A_total) / D.area);
  else
    _morv_textbuf_append(info, "<= %g\n", G->A_total / G->A_squeeze);
  _morv_textbuf_append(info, "   area ratio squeeze/hat = %g\n", G->A_squeeze / G->A_total);
  _morv_textbuf_append(info, "   # intervals = %d\n", G->n_intervals);
  _morv_textbuf_append(info, "\n");

  if (!help) return;
  // Parameters whose set flag is missing are marked as defaults.
  const auto mark = [gen](unsigned flag) { return (gen->set & flag) ? "" : "[default]"; };
  _morv_textbuf_append(info, "parameters:\n");
  switch (variant) {
  case MORV_TDR_VARIANT_GW: _morv_textbuf_append(info, "   variant_gw = on\n"); break;
  case MORV_TDR_VARIANT_IA: _morv_textbuf_append(info, "   variant_ia = on\n"); break;
  default: _morv_textbuf_append(info, "   variant_ps = on  [default]\n");
  }
  _morv_textbuf_append(info, "   c = %g  %s\n", G->c_T, mark(MORV_TDR_SET_C));
  _morv_textbuf_append(info, "   max_sqhratio = %g  %s\n", G->max_sqhratio,
                       mark(MORV_TDR_SET_MAX_SQHRATIO));
  // The requested limit is printed because G->max_intervals changes: set-up raises it to at least
  // twice the number of starting points, and DARS lowers it to the current count once the ratio is
  // reached. A request of 100 with 80 starting points works with 160 but still shows 100.
  _morv_textbuf_append(info, "   max_intervals = %d  %s\n", G->max_intervals_requested,
                       mark(MORV_TDR_SET_MAX_IVS));
  if (gen->variant & MORV_TDR_VARFLAG_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
  if (gen->variant & MORV_TDR_VARFLAG_PEDANTIC) _morv_textbuf_append(info, "   pedantic = on\n");
  _morv_textbuf_append(info, "\n");

  if (variant != MORV_TDR_VARIANT_IA)
    _morv_textbuf_append(info, "[ Hint: %s ]\n",
                         "You may use \"variant_ia\" for faster generation times.");
  if (!(gen->set & MORV_TDR_SET_MAX_SQHRATIO))
    _morv_textbuf_append(
        info, "[ Hint: %s ]\n",
        "You can set \"max_sqhratio\" closer to 1 to decrease rejection constant.");
  // Shown when the hat misses its target, for example a ratio of 0.95 against max_sqhratio = 0.99.
  if (G->A_squeeze / G->A_total < G->max_sqhratio)
    _morv_textbuf_append(
        info, "[ Hint: %s ]\n",
        "You should increase \"max_intervals\" to obtain the desired rejection constant.");
  _morv_textbuf_append(info, "\n");
}
