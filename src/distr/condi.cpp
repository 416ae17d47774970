// Conditional distribution of a multivariate distribution: along the line
// p + t v (with a direction v), or along coordinate k through the point p
// (without one), as a continuous univariate distribution in t.
#include <cmath>
#include <cstring>
#include <vector>

#include <morvel.h>

#include "distr/distr_int.h"

namespace {
constexpr const char *kName = "conditional";
constexpr double kInf = INFINITY;

// parameter vectors of the object
enum { kPosition = 0, kDirection, kPoint, kGradient };

// The base of a conditional object, or null (without a report: the callers
// report in their own words).
const MORV_DISTR *base_or_null(const MORV_DISTR *c) {
  if (c == nullptr || c->type != MORV_DISTR_CONT || c->id != MORV_DISTR_CONDI ||
      c->base == nullptr || c->base->type != MORV_DISTR_CVEC)
    return nullptr;
  return c->base;
}

// for the functions: a wrong object is a warning and gives +infinity
const MORV_DISTR *base_of(const MORV_DISTR *c) {
  const MORV_DISTR *base = base_or_null(c);
  if (base == nullptr) _morv_warning(c ? c->name : nullptr, MORV_ERR_DISTR_INVALID, "");
  return base;
}

double *vec(const MORV_DISTR *c, int which) {
  return const_cast<double *>(c->data.cont.param_vec[which]);
}

int coordinate(const MORV_DISTR *c) { return static_cast<int>(c->data.cont.params[0]); }

// The point q of the base at t (in work vector kPoint).
const double *point_at(double t, const MORV_DISTR *c) {
  const int d = c->base->dim;
  const double *p = vec(c, kPosition), *v = vec(c, kDirection);
  double *q = vec(c, kPoint);
  if (v != nullptr) {
    for (int i = 0; i < d; ++i)
      q[i] = p[i] + t * v[i];
  } else {
    memcpy(q, p, sizeof(double) * d);
    q[coordinate(c)] = t;
  }
  return q;
}

double condi_pdf(double t, const MORV_DISTR *c) {
  const MORV_DISTR *base = base_of(c);
  if (base == nullptr) return kInf;
  return morv_distr_cvec_eval_pdf(point_at(t, c), base);
}

double condi_logpdf(double t, const MORV_DISTR *c) {
  const MORV_DISTR *base = base_of(c);
  if (base == nullptr) return kInf;
  return morv_distr_cvec_eval_logpdf(point_at(t, c), base);
}

// Derivative along the condition: the gradient times the direction, or the
// partial derivative along k (from the gradient when the base has no
// partial derivative).
double derivative(double t, const MORV_DISTR *c, bool log_scale) {
  const MORV_DISTR *base = base_of(c);
  if (base == nullptr) return kInf;
  const struct morv_distr_cvec &B = base->data.cvec;
  const double *q = point_at(t, c);
  const double *v = vec(c, kDirection);
  if (v == nullptr && (log_scale ? B.pdlogpdf : B.pdpdf) != nullptr)
    return log_scale ? morv_distr_cvec_eval_pdlogpdf(q, coordinate(c), base)
                     : morv_distr_cvec_eval_pdpdf(q, coordinate(c), base);
  double *grad = vec(c, kGradient);
  if ((log_scale ? morv_distr_cvec_eval_dlogpdf(grad, q, base)
                 : morv_distr_cvec_eval_dpdf(grad, q, base)) != MORV_OK)
    return kInf;
  if (v == nullptr) return grad[coordinate(c)];
  double s = 0.0;
  for (int i = 0; i < base->dim; ++i)
    s += grad[i] * v[i];
  return s;
}

double condi_dpdf(double t, const MORV_DISTR *c) { return derivative(t, c, false); }
double condi_dlogpdf(double t, const MORV_DISTR *c) { return derivative(t, c, true); }

} // namespace

extern "C" {

int morv_distr_condi_set_condition(MORV_DISTR *c, const double *pos, const double *dir, int k) {
  const MORV_DISTR *base = base_or_null(c);
  if (base == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return MORV_ERR_DISTR_INVALID;
  }
  if (pos == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  const int d = base->dim;
  if (dir == nullptr && (k < 0 || k >= d)) {
    _morv_error(c->name, MORV_ERR_DISTR_INVALID, "k < 0 or k >= dim");
    return MORV_ERR_DISTR_INVALID;
  }
  struct morv_distr_cont &D = c->data.cont;
  D.params[0] = k;
  morv_distr_cont_set_pdfparams_vec(c, kPosition, pos, d);
  morv_distr_cont_set_pdfparams_vec(c, kDirection, dir, dir ? d : 0); // null: none
  const double *rect = base->data.cvec.domainrect;
  if ((base->set & MORV_DS_DOMAINBOUNDED) && rect != nullptr) {
    const double left = dir ? -kInf : rect[2 * k], right = dir ? kInf : rect[2 * k + 1];
    D.domain[0] = D.trunc[0] = left;
    D.domain[1] = D.trunc[1] = right;
  }
  c->set &= ~(MORV_DS_MODE | MORV_DS_MODE_APPROX);
  return MORV_OK;
}

MORV_DISTR *morv_distr_condi_new(const MORV_DISTR *distr, const double *pos, const double *dir,
                                 int k) {
  if (distr == nullptr || pos == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != MORV_DISTR_CVEC) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  const int d = distr->dim;
  if (dir == nullptr && (k < 0 || k >= d)) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "k < 0 or k >= dim");
    return nullptr;
  }
  MORV_DISTR *c = morv_distr_cont_new();
  c->id = MORV_DISTR_CONDI;
  c->name = kName;
  c->base = distr->clone(distr);
  c->data.cont.n_params = 1;
  // work vectors of the evaluations
  const std::vector<double> zeros(d, 0.0);
  morv_distr_cont_set_pdfparams_vec(c, kPoint, zeros.data(), d);
  morv_distr_cont_set_pdfparams_vec(c, kGradient, zeros.data(), d);
  if (morv_distr_condi_set_condition(c, pos, dir, k) != MORV_OK) {
    morv_distr_free(c);
    return nullptr;
  }
  struct morv_distr_cont &D = c->data.cont;
  const struct morv_distr_cvec &B = distr->data.cvec;
  if (B.pdf) {
    D.pdf = condi_pdf;
    if (B.dpdf) D.dpdf = condi_dpdf;
  }
  if (B.logpdf) {
    D.logpdf = condi_logpdf;
    if (B.dlogpdf) D.dlogpdf = condi_dlogpdf;
  }
  return c;
}

int morv_distr_condi_get_condition(const MORV_DISTR *c, const double **pos, const double **dir,
                                   int *k) {
  if (base_or_null(c) == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return MORV_ERR_DISTR_INVALID;
  }
  if (pos) *pos = c->data.cont.param_vec[kPosition];
  if (dir) *dir = c->data.cont.param_vec[kDirection];
  if (k) *k = coordinate(c);
  return MORV_OK;
}

const MORV_DISTR *morv_distr_condi_get_distribution(const MORV_DISTR *c) {
  const MORV_DISTR *base = base_or_null(c);
  if (base == nullptr) _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
  return base;
}

} // extern "C"
