// HINV: the constructor, setters, getter, truncation, the approximate inverse
// and the estimate of the u-error.
#include <algorithm>
#include <cmath>
#include <limits>

#include "methods/hinv_int.h"

namespace {

constexpr const char *kName = "HINV";
constexpr double kInf = std::numeric_limits<double>::infinity();

// common checks of the setters; null when the object cannot be used
morv_hinv_par *par_of(MORV_PAR *par, int *status) {
  if (par == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    *status = MORV_ERR_NULL_POINTER;
    return nullptr;
  }
  if (par->method != MORV_METH_HINV) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    *status = MORV_ERR_PAR_INVALID;
    return nullptr;
  }
  return HINV_PAR(par);
}

// Reports a warning and hands back the failure code, so a setter can refuse in one statement
// before it has stored anything. The u-resolution setter ignores the result in two places, where
// it only wants the report.
int refuse(const char *reason) {
  _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, reason);
  return MORV_ERR_PAR_SET_FAILED;
}

// a generator that has lost its table (failed reinitialisation) cannot evaluate
int check_table(const MORV_GEN *gen) {
  // The pointer and method checks run first, because the table may be read only from an object
  // known to belong to this method.
  int status = _morv_hinv_check_gen(gen);
  if (status == MORV_OK && HINV_GEN(gen)->table == nullptr) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "empty generator object");
    status = MORV_ERR_GEN_DATA;
  }
  return status;
}

} // namespace

extern "C" {

int _morv_hinv_check_gen(const MORV_GEN *gen) {
  if (gen == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (gen->method != MORV_METH_HINV) {
    _morv_error(gen->genid, MORV_ERR_GEN_INVALID, "");
    return MORV_ERR_GEN_INVALID;
  }
  return MORV_OK;
}

// Rescales the CDF so that the untruncated domain maps onto [0, 1]: with cdf_min 0.2 and cdf_max
// 0.7, F = 0.45 gives 0.5. The divisor is positive because domain_step refuses a CDF that does not
// rise over the domain. Rounding is not clamped here; callers deal with values slightly outside
// [0, 1].
double _morv_hinv_ncdf(const MORV_GEN *gen, double x) {
  const morv_hinv_gen *G = HINV_GEN(gen);
  const double F = gen->distr->data.cont.cdf(x, gen->distr);
  return (F - G->cdf_min) / (G->cdf_max - G->cdf_min);
}

/* ---- constructor and setters ------------------------------------------------------ */

MORV_PAR *morv_hinv_new(const MORV_DISTR *distr) {
  if (distr == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  if (distr->data.cont.cdf == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "CDF");
    return nullptr;
  }
  MORV_PAR *par = _morv_par_create(sizeof(morv_hinv_par));
  morv_hinv_par *P = HINV_PAR(par);
  // Cubic when a PDF exists, otherwise linear; the quintic has to be requested through the order
  // setter.
  P->order = distr->data.cont.pdf ? 3 : 1;
  P->u_resolution = 1.e-10;
  // four guide entries per interval: the row search after the look-up then
  // rarely takes a step, each of which is a poorly predictable branch
  P->guide_factor = 4.;
  // Finite points from which the set-up starts its search for the ends. They are first clipped to
  // the domain and then moved outwards while too much probability lies beyond them.
  P->boundary[0] = -1.e20;
  P->boundary[1] = 1.e20;
  P->cpoints = nullptr;
  P->n_cpoints = 0;
  P->max_intervals = 1000000;

  par->distr = distr;
  par->method = MORV_METH_HINV;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = _morv_hinv_init;
  return par;
}

int morv_hinv_set_order(MORV_PAR *par, int order) {
  int status = MORV_OK;
  morv_hinv_par *P = par_of(par, &status);
  if (!P) return status;
  if (order != 1 && order != 3 && order != 5) return refuse("order");
  const morv_distr_cont &D = par->distr->data.cont;
  // Each order needs the derivatives below it: 3 needs the PDF, 5 needs the PDF and its
  // derivative. The node set-up calls these pointers without testing them again.
  if (order > 1 && D.pdf == nullptr) {
    _morv_warning(kName, MORV_ERR_DISTR_INCOMPLETE, "PDF");
    return MORV_ERR_DISTR_INCOMPLETE;
  }
  if (order > 3 && D.dpdf == nullptr) {
    _morv_warning(kName, MORV_ERR_DISTR_INCOMPLETE, "dPDF");
    return MORV_ERR_DISTR_INCOMPLETE;
  }
  P->order = order;
  par->set |= HINV_FLAG_ORDER;
  return MORV_OK;
}

int morv_hinv_set_u_resolution(MORV_PAR *par, double u_resolution) {
  int status = MORV_OK;
  morv_hinv_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(u_resolution <= 0.01)) return refuse("u-resolution"); // also NaN
  // A value that is too small is raised to the minimum and accepted with a warning, unlike one
  // above 0.01, which leaves the old setting in place.
  if (u_resolution < HINV_UERROR_MIN) {
    refuse("u-resolution");
    u_resolution = HINV_UERROR_MIN;
  }
  if (u_resolution < MORV_EPSILON_100) refuse("u-resolution so small that problems may occur");
  P->u_resolution = u_resolution;
  par->set |= HINV_FLAG_URES;
  return MORV_OK;
}

int morv_hinv_set_cpoints(MORV_PAR *par, const double *cpoints, int n_cpoints) {
  int status = MORV_OK;
  morv_hinv_par *P = par_of(par, &status);
  if (!P) return status;
  if (n_cpoints <= 0 || cpoints == nullptr) return refuse("number of starting points < 1");
  // The set-up inserts each point behind the previous one in a single pass, so the order must be
  // strict. The negated comparison refuses equal neighbours and also a NaN next to another point.
  for (int i = 1; i < n_cpoints; ++i)
    if (!(cpoints[i - 1] < cpoints[i]))
      return refuse("starting points not strictly monotonically increasing");
  // Only the pointer is kept: the caller's array must stay alive and unchanged until the generator
  // has been initialised.
  P->cpoints = cpoints;
  P->n_cpoints = n_cpoints;
  par->set |= HINV_FLAG_CPOINTS;
  return MORV_OK;
}

int morv_hinv_set_boundary(MORV_PAR *par, double left, double right) {
  int status = MORV_OK;
  morv_hinv_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(left < right)) return refuse("domain");
  // The search for an unbounded end multiplies its position by ten, which needs a finite start.
  if (left <= -kInf || right >= kInf) return refuse("domain (+/- INFINITY not allowed)");
  P->boundary[0] = left;
  P->boundary[1] = right;
  par->set |= HINV_FLAG_BOUNDARY;
  return MORV_OK;
}

int morv_hinv_set_guidefactor(MORV_PAR *par, double factor) {
  int status = MORV_OK;
  morv_hinv_par *P = par_of(par, &status);
  if (!P) return status;
  // The negated test also refuses NaN. Zero is allowed, since make_guide uses at least one entry;
  // 50 nodes with factor 4 give 200 entries.
  if (!(factor >= 0.)) return refuse("guide table size < 0");
  P->guide_factor = factor;
  par->set |= HINV_FLAG_GUIDEFACTOR;
  return MORV_OK;
}

int morv_hinv_set_max_intervals(MORV_PAR *par, int max_ivs) {
  int status = MORV_OK;
  morv_hinv_par *P = par_of(par, &status);
  if (!P) return status;
  if (max_ivs < 1000) return refuse("maximum number of intervals < 1000");
  P->max_intervals = max_ivs;
  par->set |= HINV_FLAG_MAXIVS;
  return MORV_OK;
}

/* ---- generator calls ------------------------------------------------------------- */

int morv_hinv_get_n_intervals(const MORV_GEN *gen) {
  // A generator whose reinitialisation failed passes this check and still yields 0, because the
  // failed set-up resets the node count.
  if (_morv_hinv_check_gen(gen) != MORV_OK) return 0;
  return HINV_GEN(gen)->n_nodes;
}

// Restricts the generator without rebuilding its table: the new ends are turned into u values and
// only the range of u and the clipping bounds change. Reinitialisation undoes the truncation, as
// domain_step resets it.
int morv_hinv_chg_truncated(MORV_GEN *gen, double left, double right) {
  const int status = check_table(gen);
  if (status != MORV_OK) return status;
  morv_hinv_gen *G = HINV_GEN(gen);
  // The table does not reach beyond the computational domain, so wider bounds are pulled in with a
  // warning. NaN passes both comparisons and is caught by the test that follows them.
  if (left < G->x_left) {
    _morv_warning(gen->genid, MORV_ERR_DISTR_SET_FAILED, "domain, increase left boundary");
    left = G->x_left;
  }
  if (right > G->x_right) {
    _morv_warning(gen->genid, MORV_ERR_DISTR_SET_FAILED, "domain, decrease right boundary");
    right = G->x_right;
  }
  if (!_morv_FP_less(left, right)) { // also refuses NaN
    _morv_error(gen->genid, MORV_ERR_DISTR_SET_FAILED, "domain, left >= right");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  const double ul = (left > -kInf) ? _morv_hinv_ncdf(gen, left) : 0.;
  const double ur = (right < kInf) ? _morv_hinv_ncdf(gen, right) : 1.;
  if (!(ur >= ul)) {
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return MORV_ERR_SHOULD_NOT_HAPPEN;
  }
  // Nearly equal CDF values inside (0, 1) only cause a warning; at 0 or 1, in the extreme tails,
  // they are refused.
  if (_morv_FP_equal(ul, ur)) {
    _morv_warning(gen->genid, MORV_ERR_DISTR_SET_FAILED, "CDF values very close");
    if (ul == 0. || _morv_FP_same(ur, 1.)) {
      _morv_error(gen->genid, MORV_ERR_DISTR_SET_FAILED, "CDF values at boundary points too close");
      return MORV_ERR_DISTR_SET_FAILED;
    }
  }
  // Nothing is written before this point, so a refused call leaves the previous truncation intact.
  morv_distr_cont &D = gen->distr->data.cont;
  D.trunc[0] = G->clip[0] = left;
  D.trunc[1] = G->clip[1] = right;
  gen->distr->set |= MORV_DS_TRUNCATED;
  const int row = HINV_ROW(G->order);
  const double u_first = G->table[0], u_last = G->table[(G->n_nodes - 1) * row];
  // The table may begin above 0 or end below 1 where tails were cut, so u is kept within its span:
  // ul = 0 with a first node at 1e-11 gives u_min = 1e-11.
  G->u_min = std::max(ul, std::max(0., u_first));
  G->u_max = std::min(ur, std::min(1., u_last));
  G->u_range = G->u_max - G->u_min;
  return MORV_OK;
}

// Evaluates over the original domain, not the truncated one, so a call to morv_hinv_chg_truncated
// does not change its results. Failure is signalled by infinity, which is also a regular result at
// u = 1 when the domain is unbounded on the right.
double morv_hinv_eval_approxinvcdf(const MORV_GEN *gen, double u) {
  if (check_table(gen) != MORV_OK) return kInf;
  const morv_distr_cont &D = gen->distr->data.cont;
  if (!(u >= 0. && u <= 1.)) {
    _morv_warning(gen->genid, MORV_ERR_ARG_DOMAIN, "argument u not in [0,1]");
    // NaN must leave here, since it would pass both end tests below and reach the table search.
    // Other bad arguments go on to the nearer end of the domain: u = 1.2 gives domain[1].
    if (std::isnan(u)) return kInf;
  }
  if (u <= 0.) return D.domain[0];
  if (u >= 1.) return D.domain[1];
  const morv_hinv_gen *G = HINV_GEN(gen);
  // in a cut-off left tail the first node; the row search ends at the last
  // node in the right one
  const double x = (u < G->table[0]) ? G->table[2] : _morv_hinv_eval(gen, u);
  return std::min(std::max(x, D.domain[0]), D.domain[1]);
}

// Draws u from the current, possibly truncated range, maps it through the approximation and
// compares it with the CDF of the result. The error is thus measured in u, not in x. Each round
// takes one number from the generator's own uniform source and so advances it; the two outputs are
// written only on success.
int morv_hinv_estimate_error(const MORV_GEN *gen, int samplesize, double *max_error, double *mae) {
  const int status = check_table(gen);
  if (status != MORV_OK) return status;
  if (max_error == nullptr || mae == nullptr) {
    _morv_error(gen->genid, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (samplesize < 1) {
    _morv_error(gen->genid, MORV_ERR_ARG_DOMAIN, "sample size < 1");
    return MORV_ERR_ARG_DOMAIN;
  }
  const morv_hinv_gen *G = HINV_GEN(gen);
  double largest = 0., sum = 0.;
  for (int i = 0; i < samplesize; ++i) {
    const double u = G->u_min + _morv_call_urng(gen->urng) * G->u_range;
    const double x = std::min(std::max(_morv_hinv_eval(gen, u), G->clip[0]), G->clip[1]);
    const double err = std::fabs(u - _morv_hinv_ncdf(gen, x));
    largest = std::max(largest, err);
    sum += err;
  }
  *max_error = largest;
  *mae = sum / samplesize;
  return MORV_OK;
}

} // extern "C"
