/* Shared parts of the elliptical multivariate families (multinormal,
   multicauchy, multistudent): the quadratic form q = (x - mu)^T Sigma^-1
   (x - mu), its gradient, log det Sigma and the common constructor. A family
   gives its log-density and the factor of its gradient as functions of q.

   Everything here has internal linkage, so that the reports of each family
   name the family's own source file. */
#ifndef MORVEL_VC_ELLIPTICAL_INT_H
#define MORVEL_VC_ELLIPTICAL_INT_H

#include <cmath>
#include <limits>

#include "distr/distr_int.h"
#include "special/special_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

/* The centre and the inverse scale matrix of a point evaluation: mu null for
   the origin, inv null for the identity. False when the inverse of the
   covariance cannot be had (reported by the getter). */
inline bool elliptical_shape(const MORV_DISTR *distr, const double **mu, const double **inv) {
  const auto &D = distr->data.cvec;
  *mu = (distr->set & MORV_DS_MEAN) ? D.mean : nullptr;
  *inv = nullptr;
  if (!(distr->set & MORV_DS_COVAR) || (distr->set & MORV_DS_COVAR_IDENT)) return true;
  // the inverse is computed once and kept in the object
  *inv = morv_distr_cvec_get_covar_inv(const_cast<MORV_DISTR *>(distr));
  return *inv != nullptr;
}

inline double centred(const double *x, const double *mu, int i) { return mu ? x[i] - mu[i] : x[i]; }

/* q for x with the centre and inverse scale matrix of elliptical_shape. A
   point far from the centre (or at infinity) gives q = +infinity, where the
   density is 0: the form is positive, so a NaN from terms that overflowed
   with opposite signs (inf - inf, 0 inf) stands for +infinity too. */
inline double elliptical_q(const double *x, const double *mu, const double *inv, int dim) {
  double q = 0.0;
  for (int i = 0; i < dim; ++i) {
    const double yi = centred(x, mu, i);
    if (inv == nullptr) {
      q += yi * yi;
      continue;
    }
    double row = 0.0;
    for (int j = 0; j < dim; ++j)
      row += inv[i * dim + j] * centred(x, mu, j);
    q += yi * row;
  }
  if (std::isnan(q)) {
    for (int i = 0; i < dim; ++i)
      if (std::isnan(centred(x, mu, i))) return q; // a NaN point stays NaN
    return kInf;
  }
  return q;
}

/* component i of g = -grad q: g_i = -sum_j (x_j - mu_j)(S_ij + S_ji) */
inline double elliptical_g(const double *x, int i, const double *mu, const double *inv, int dim) {
  if (inv == nullptr) return -2.0 * centred(x, mu, i);
  double g = 0.0;
  for (int j = 0; j < dim; ++j)
    g -= centred(x, mu, j) * (inv[i * dim + j] + inv[j * dim + i]);
  return g;
}

/* log det Sigma from the Cholesky factor (0 without a covariance matrix) */
inline double elliptical_logdet(const MORV_DISTR *distr) {
  const auto &D = distr->data.cvec;
  if (!(distr->set & MORV_DS_COVAR) || (distr->set & MORV_DS_COVAR_IDENT) || D.cholesky == nullptr)
    return 0.0;
  const int dim = distr->dim;
  double s = 0.0;
  for (int i = 0; i < dim; ++i)
    s += std::log(D.cholesky[i * dim + i]);
  return 2.0 * s;
}

/* A family: its log-density as a function of q, the factor that turns g
   into the gradient of the log-density, and its constant LNC. */
struct elliptical_family {
  double (*log_kernel)(double q, const MORV_DISTR *distr);
  double (*grad_factor)(double q, const MORV_DISTR *distr);
  double (*lnc)(const MORV_DISTR *distr);
};

/* +infinity when the inverse of the covariance cannot be had */
template <const elliptical_family &F>
double elliptical_logpdf(const double *x, const MORV_DISTR *distr) {
  const double *mu, *inv;
  if (!elliptical_shape(distr, &mu, &inv)) return kInf;
  const double q = elliptical_q(x, mu, inv, distr->dim);
  return distr->data.cvec.normconst + F.log_kernel(q, distr);
}

template <const elliptical_family &F>
int elliptical_dlogpdf(double *result, const double *x, const MORV_DISTR *distr) {
  const double *mu, *inv;
  if (!elliptical_shape(distr, &mu, &inv)) return MORV_ERR_DISTR_PARAM_DOMAIN;
  const double factor = F.grad_factor(elliptical_q(x, mu, inv, distr->dim), distr);
  for (int i = 0; i < distr->dim; ++i)
    result[i] = factor * elliptical_g(x, i, mu, inv, distr->dim);
  return MORV_OK;
}

template <const elliptical_family &F>
double elliptical_pdlogpdf(const double *x, int coord, const MORV_DISTR *distr) {
  if (coord < 0 || coord >= distr->dim) {
    _morv_warning(distr->name, MORV_ERR_DISTR_PARAM_DOMAIN, "invalid coordinate");
    return kInf;
  }
  const double *mu, *inv;
  if (!elliptical_shape(distr, &mu, &inv)) return kInf;
  return F.grad_factor(elliptical_q(x, mu, inv, distr->dim), distr) *
         elliptical_g(x, coord, mu, inv, distr->dim);
}

/* mode = mean (the origin without a mean) */
inline int elliptical_upd_mode(MORV_DISTR *distr) {
  return morv_distr_cvec_set_mode(distr,
                                  (distr->set & MORV_DS_MEAN) ? distr->data.cvec.mean : nullptr);
}

template <const elliptical_family &F> int elliptical_upd_volume(MORV_DISTR *distr) {
  distr->data.cvec.normconst = F.lnc(distr);
  distr->data.cvec.volume = 1.0;
  return std::isfinite(distr->data.cvec.normconst) ? MORV_OK : MORV_ERR_DISTR_PARAM_DOMAIN;
}

/* The constructor shared by the three families; check_params (null: none)
   tests the family's parameter and stores it before the matrices are set. */
template <const elliptical_family &F>
MORV_DISTR *elliptical_new(int dim, const double *mean, const double *covar, unsigned id,
                           const char *name, int (*check_params)(MORV_DISTR *distr, double param),
                           double param = 0.0) {
  MORV_DISTR *distr = morv_distr_cvec_new(dim);
  if (distr == nullptr) return nullptr;
  distr->id = id;
  distr->name = name;
  if ((check_params && check_params(distr, param) != MORV_OK) ||
      morv_distr_cvec_set_mean(distr, mean) != MORV_OK ||
      morv_distr_cvec_set_covar(distr, covar) != MORV_OK) {
    morv_distr_free(distr);
    return nullptr;
  }
  morv_distr_cvec_set_logpdf(distr, elliptical_logpdf<F>);
  morv_distr_cvec_set_dlogpdf(distr, elliptical_dlogpdf<F>);
  morv_distr_cvec_set_pdlogpdf(distr, elliptical_pdlogpdf<F>);
  auto &D = distr->data.cvec;
  D.upd_mode = elliptical_upd_mode;
  D.upd_volume = elliptical_upd_volume<F>;
  elliptical_upd_mode(distr);
  elliptical_upd_volume<F>(distr);
  // the inverse now, so that evaluations read a const object; the matrix
  // is positive definite, so its inverse exists
  if ((distr->set & MORV_DS_COVAR) && !(distr->set & MORV_DS_COVAR_IDENT))
    morv_distr_cvec_get_covar_inv(distr);
  distr->set |= MORV_DS_STDDOMAIN | MORV_DS_MODE | MORV_DS_PDFVOLUME;
  return distr;
}

} // namespace

#endif
