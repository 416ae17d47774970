// ARS: the information text.
#include <cmath>

#include "methods/ars_int.h"

// Writes a description of the generator into its info text: distribution, hat area, rejection
// constant and interval count, and the parameters when help is nonzero. If the area below the
// density is unknown, the rejection constant is measured by actually sampling, so the call then
// uses up random numbers and changes n_intervals for a while.
extern "C" void _morv_ars_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  morv_ars_gen *G = ARS_GEN(gen);

  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = logPDF dlogPDF\n");
  _morv_textbuf_append(info, "   domain    = (%g, %g)\n", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "method: ARS (Transformed Density Rejection -- Gilks&Wild variant)\n");
  _morv_textbuf_append(info, "   T_c(x) = log(x)  ... c = 0\n");
  _morv_textbuf_append(info, "\n");

  // A_total is scaled by exp(-logA_max). With A_total = 1.5 and logA_max = 800 the logarithm is
  // about 800.41, although the area itself overflows.
  const double log_hat = std::log(G->A_total) + G->logA_max;
  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   area(hat) = %g  [ log = %g ]\n",
                       std::exp(G->logA_max) * G->A_total, log_hat);
  _morv_textbuf_append(info, "   rejection constant ");
  if ((distr->set & MORV_DS_PDFAREA) && D.area > 0.)
    // through the logarithms: the areas themselves may over- or underflow
    _morv_textbuf_append(info, "= %g\n", std::exp(log_hat - std::log(D.area)));
  else {
    // two uniforms per trial; no interval is split while counting
    const int n_intervals = G->n_intervals;
    // A count above the limit blocks splitting; the true count is put back right after the run.
    G->n_intervals = G->max_intervals + 1;
    const long urn = morv_test_count_urn(gen, 10000, 0, nullptr);
    G->n_intervals = n_intervals;
    // 10000 variates at two uniforms per trial: 23000 uniforms used give 23000 / 20000 = 1.150.
    _morv_textbuf_append(info, "= %.3f  [approx.]\n", urn / 20000.);
  }
  _morv_textbuf_append(info, "   # intervals = %d\n", G->n_intervals);
  _morv_textbuf_append(info, "\n");

  if (!help) return;
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, "   cpoints = %d  %s\n", G->n_starting_cpoints,
                       (gen->set & MORV_ARS_SET_N_CPOINTS) ? "" : "[default]");
  if (gen->variant & MORV_ARS_VARFLAG_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
  if (gen->variant & MORV_ARS_VARFLAG_PEDANTIC) _morv_textbuf_append(info, "   pedantic = on\n");
  _morv_textbuf_append(info, "\n");
}
