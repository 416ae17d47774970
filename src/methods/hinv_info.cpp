// HINV: the information text.
#include <algorithm>
#include <cstdlib>

#include "methods/hinv_int.h"

namespace {

// The estimate of the information text runs on the centres of 10000 equal
// cells of (0, 1): the text is the same at every call, and the caller's
// uniform generator does not advance.
int estimate_on_cells(MORV_GEN *gen, int n, double *max_error, double *mae) {
  // The estimate reads gen->urng, so the source is swapped for the call and put back whatever the
  // status. The restore comes before the free, so the generator is not left pointing at a released
  // object.
  MORV_URNG *cells = _morv_urng_cells(n);
  MORV_URNG *own = gen->urng;
  gen->urng = cells;
  const int status = morv_hinv_estimate_error(gen, n, max_error, mae);
  gen->urng = own;
  morv_urng_free(cells);
  return status;
}

struct Cells {
  int next, n;
  static double sample(void *state) {
    auto *c = static_cast<Cells *>(state);
    // Adding a half keeps the values strictly inside (0, 1): for n = 10000 they run from 0.00005
    // to 0.99995, and the remainder then starts the sequence again.
    return (c->next++ % c->n + 0.5) / c->n;
  }
  static void destroy(void *state) { free(state); }
};

} // namespace

// The caller owns the result; freeing it also releases the counter state through the delete hook.
// n must be positive, as it serves as a divisor.
extern "C" MORV_URNG *_morv_urng_cells(int n) {
  auto *c = static_cast<Cells *>(_morv_alloc(sizeof(Cells)));
  c->next = 0;
  c->n = n;
  MORV_URNG *urng = morv_urng_new(Cells::sample, c);
  morv_urng_set_delete(urng, Cells::destroy);
  return urng;
}

extern "C" void _morv_hinv_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const morv_hinv_gen *G = HINV_GEN(gen);
  // Setters record their flag in the set word, so a missing bit means the value was left at its
  // default.
  const auto mark = [gen](unsigned flag) { return (gen->set & flag) ? "" : "[default]"; };

  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  // Lists the functions the chosen order uses, not all that the distribution offers.
  _morv_textbuf_append(info, "   functions = CDF%s%s\n", (G->order > 1) ? " PDF" : "",
                       (G->order > 3) ? " dPDF" : "");
  _morv_textbuf_append(info, "   domain    = (%g, %g)", D.trunc[0], D.trunc[1]);
  if (distr->set & MORV_DS_TRUNCATED)
    _morv_textbuf_append(info, "   [truncated from (%g, %g)]", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "\n");
  if (distr->set & MORV_DS_MODE)
    _morv_textbuf_append(info, "   mode      = %g\n", D.mode);
  else if (help)
    _morv_textbuf_append(info, "\n[ Hint: %s ]\n",
                         "You may set the \"mode\" of the distribution in case of a high peak");
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "method: HINV (Hermite approximation of INVerse CDF)\n");
  _morv_textbuf_append(info, "   order of polynomial = %d\n", G->order);
  _morv_textbuf_append(info, "\n");

  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   truncated domain = (%g,%g)\n", G->x_left, G->x_right);
  // An end without a cut is marked by a value below 0 on the left or above 1 on the right; the
  // maximum turns both into a printed probability of 0.
  _morv_textbuf_append(info, "   Prob(X<domain)   = %g\n", std::max(0., G->tail_cut_left));
  _morv_textbuf_append(info, "   Prob(X>domain)   = %g\n", std::max(0., 1. - G->tail_cut_right));
  double max_error = 0., mae = 0.;
  // After a failed reinitialisation there is no table; testing it first drops the line without
  // raising an error.
  if (G->table && estimate_on_cells(gen, 10000, &max_error, &mae) == MORV_OK)
    _morv_textbuf_append(info, "   u-error         <= %g  (mean = %g)\n", max_error, mae);
  // Nodes include both ends, so 101 of them bound 100 intervals.
  _morv_textbuf_append(info, "   # intervals      = %d\n", G->n_nodes - 1);
  _morv_textbuf_append(info, "\n");

  if (!help) return;
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, "   order = %d  %s\n", G->order, mark(HINV_FLAG_ORDER));
  _morv_textbuf_append(info, "   u_resolution = %g  %s\n", G->u_resolution, mark(HINV_FLAG_URES));
  if (gen->set & HINV_FLAG_MAXIVS)
    _morv_textbuf_append(info, "   max_intervals = %d\n", G->max_intervals);
  // These are the ends the set-up arrived at, which can differ from the ones passed to
  // morv_hinv_set_boundary.
  _morv_textbuf_append(info, "   boundary = (%g,%g)  %s\n", G->x_left, G->x_right,
                       (gen->set & HINV_FLAG_BOUNDARY) ? "" : "[computed]");
  _morv_textbuf_append(info, "\n");
  if (G->order < 5)
    _morv_textbuf_append(info, "[ Hint: %s ]\n", "You can set \"order=5\" to decrease #intervals");
  if (!(gen->set & HINV_FLAG_URES))
    _morv_textbuf_append(info, "[ Hint: %s\n\t%s ]\n",
                         "You can decrease the u-error by decreasing \"u_resolution\".",
                         "(it is bounded by the machine epsilon, however.)");
  _morv_textbuf_append(info, "\n");
}
