// Transformed random variable: Y = phi((X - mu)/sigma) with phi(z) =
// sign(z)|z|^alpha (0 < alpha < infinity), log z (alpha = 0) or exp z
// (alpha = infinity), as a continuous distribution whose functions evaluate
// the base distribution of X at x = mu + sigma u(y), u the inverse of phi.
#include <cmath>

#include <morvel.h>

#include "distr/distr_int.h"

namespace {
constexpr const char *kName = "transformed RV";
constexpr double kInf = INFINITY;

// parameters in the object's list
enum { kAlpha = 0, kMu, kSigma, kPoleLogpdf, kPoleDlogpdf, kNumParams };

// The base of a transformed variable; null after the report for a null
// object, an object of another kind or a continuous object of another id.
const MORV_DISTR *base_of(const MORV_DISTR *tr) {
  if (tr == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (tr->type != MORV_DISTR_CONT) {
    _morv_warning(tr->name, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  if (tr->id != MORV_DISTR_CXTRANS || tr->base == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  return tr->base;
}

struct Params {
  double alpha, mu, sigma, pole_logpdf, pole_dlogpdf;
};
Params params_of(const MORV_DISTR *tr) {
  const double *p = tr->data.cont.params;
  return {p[kAlpha], p[kMu], p[kSigma], p[kPoleLogpdf], p[kPoleDlogpdf]};
}

// The point x of the base and the factors of the change of variables at y.
// D has a pole at y = 0 for alpha > 1, and dD/dy for alpha > 1/2 other than 1
// (the identity): the functions give the pole values there.
struct Point {
  double x;     // mu + sigma u(y)
  double D;     // du/dy
  double dlogD; // d(log D)/dy
  double dD;    // dD/dy
};
Point point_at(double y, const Params &p) {
  Point q;
  if (p.alpha == 0.0) { // u(y) = e^y
    const double e = std::exp(y);
    q = {e, e, 1.0, e};
  } else if (std::isinf(p.alpha)) { // u(y) = log y, y > 0
    q = {std::log(y), 1.0 / y, -1.0 / y, -1.0 / (y * y)};
  } else if (p.alpha == 1.0) {
    q = {y, 1.0, 0.0, 0.0};
  } else { // u(y) = sign(y) |y|^(1/alpha)
    const double a = 1.0 / p.alpha, ay = std::fabs(y);
    const double s = y < 0.0 ? -1.0 : 1.0;
    q = {s * std::pow(ay, a), a * std::pow(ay, a - 1.0), (a - 1.0) / y,
         a * (a - 1.0) * std::pow(ay, a - 2.0) * s};
  }
  q.x = p.mu + p.sigma * q.x;
  return q;
}

// alpha < 0 cannot be set; the functions answer it all the same
bool alpha_bad(const Params &p) {
  if (p.alpha >= 0.0) return false;
  _morv_error(kName, MORV_ERR_SHOULD_NOT_HAPPEN, "");
  return true;
}

// beyond the left end of an exponential transformation (y <= 0)
bool below_exp_domain(double y, const Params &p) { return std::isinf(p.alpha) && y <= 0.0; }

double pole_pdf(const Params &p) { return std::exp(p.pole_logpdf); }
double pole_dpdf(const Params &p) {
  const double v = std::exp(p.pole_logpdf) * p.pole_dlogpdf;
  return (std::isfinite(p.pole_logpdf) && std::isfinite(p.pole_dlogpdf)) ? v : kInf;
}

// final value of the derivative of the log-density when it is not finite
double dlogpdf_nonfinite(double y, const Params &p) {
  if (p.alpha == 0.0) return y > 1.0 ? -kInf : kInf;
  return (y > 1.0 || (y > -1.0 && y < 0.0)) ? -kInf : kInf;
}

double cxtrans_cdf(double y, const MORV_DISTR *tr) {
  const MORV_DISTR *base = base_of(tr);
  if (base == nullptr) return kInf;
  const Params p = params_of(tr);
  if (alpha_bad(p)) return kInf;
  if (below_exp_domain(y, p)) return 0.0;
  return morv_distr_cont_eval_cdf(point_at(y, p).x, base);
}

double cxtrans_pdf(double y, const MORV_DISTR *tr) {
  const MORV_DISTR *base = base_of(tr);
  if (base == nullptr) return kInf;
  const Params p = params_of(tr);
  if (alpha_bad(p)) return kInf;
  if (below_exp_domain(y, p)) return 0.0;
  const Point q = point_at(y, p);
  if (!std::isfinite(q.x)) return 0.0;
  const double f = morv_distr_cont_eval_pdf(q.x, base);
  if (!std::isfinite(f) || (y == 0.0 && p.alpha > 1.0)) return pole_pdf(p);
  const double v = p.sigma * f * q.D;
  return std::isfinite(v) ? v : 0.0;
}

double cxtrans_logpdf(double y, const MORV_DISTR *tr) {
  const MORV_DISTR *base = base_of(tr);
  if (base == nullptr) return kInf;
  const Params p = params_of(tr);
  if (alpha_bad(p)) return kInf;
  if (below_exp_domain(y, p)) return -kInf;
  const Point q = point_at(y, p);
  if (!std::isfinite(q.x)) return -kInf;
  const double lf = morv_distr_cont_eval_logpdf(q.x, base);
  if (!std::isfinite(lf) || (y == 0.0 && p.alpha > 1.0)) return p.pole_logpdf;
  const double v = std::log(p.sigma) + lf + std::log(q.D);
  return std::isfinite(v) ? v : -kInf;
}

double cxtrans_dlogpdf(double y, const MORV_DISTR *tr) {
  const MORV_DISTR *base = base_of(tr);
  if (base == nullptr) return kInf;
  const Params p = params_of(tr);
  if (alpha_bad(p)) return kInf;
  if (below_exp_domain(y, p)) return -kInf;
  const Point q = point_at(y, p);
  if (!std::isfinite(q.x)) return dlogpdf_nonfinite(y, p);
  const double dlf = morv_distr_cont_eval_dlogpdf(q.x, base);
  if (!std::isfinite(dlf) || (y == 0.0 && p.alpha > 1.0)) return p.pole_dlogpdf;
  const double v = p.sigma * dlf * q.D + q.dlogD;
  return std::isfinite(v) ? v : dlogpdf_nonfinite(y, p);
}

double cxtrans_dpdf(double y, const MORV_DISTR *tr) {
  const MORV_DISTR *base = base_of(tr);
  if (base == nullptr) return kInf;
  const Params p = params_of(tr);
  if (alpha_bad(p)) return kInf;
  if (below_exp_domain(y, p)) return 0.0;
  const Point q = point_at(y, p);
  if (!std::isfinite(q.x)) return 0.0;
  const double f = morv_distr_cont_eval_pdf(q.x, base);
  const double df = morv_distr_cont_eval_dpdf(q.x, base);
  if (!std::isfinite(f) || !std::isfinite(df) || (y == 0.0 && p.alpha > 0.5 && p.alpha != 1.0))
    return pole_dpdf(p);
  const double v = p.sigma * p.sigma * df * q.D * q.D + p.sigma * f * q.dD;
  if (std::isfinite(v)) return v;
  if (p.alpha == 0.0) return df > 0.0 ? kInf : -kInf;
  return 0.0;
}

// The transformed domain from the base's domain, in the coordinates of the
// standardised variable (l - mu)/sigma, (r - mu)/sigma. On failure nothing
// is changed and the code reported is returned.
int update_domain(MORV_DISTR *tr) {
  const Params p = params_of(tr);
  const struct morv_distr_cont &B = tr->base->data.cont;
  const double l = (B.domain[0] - p.mu) / p.sigma, r = (B.domain[1] - p.mu) / p.sigma;
  double left, right;
  if (std::isinf(p.alpha)) {
    left = std::isfinite(l) ? std::exp(l) : 0.0;
    right = std::exp(r);
  } else if (p.alpha == 0.0) {
    if (l < 0.0) {
      _morv_error(kName, MORV_ERR_DISTR_SET_FAILED, "invalid domain");
      return MORV_ERR_DISTR_SET_FAILED;
    }
    left = l == 0.0 ? -kInf : std::log(l);
    right = std::log(r);
  } else {
    auto phi = [&](double z) { return (z < 0.0 ? -1.0 : 1.0) * std::pow(std::fabs(z), p.alpha); };
    left = phi(l);
    right = phi(r);
  }
  if (std::isnan(left) || std::isnan(right)) {
    _morv_error(kName, MORV_ERR_DISTR_SET_FAILED, "NaN in now domain boundaries");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  struct morv_distr_cont &D = tr->data.cont;
  D.domain[0] = D.trunc[0] = left;
  D.domain[1] = D.trunc[1] = right;
  return MORV_OK;
}

// Stores new parameter values and recomputes the domain; restores the old
// values when that fails.
int store_and_update(MORV_DISTR *tr, int first, const double *values, int count) {
  double *params = tr->data.cont.params;
  double old[kNumParams];
  for (int i = 0; i < kNumParams; ++i)
    old[i] = params[i];
  for (int i = 0; i < count; ++i)
    params[first + i] = values[i];
  if (update_domain(tr) != MORV_OK) {
    for (int i = 0; i < kNumParams; ++i)
      params[i] = old[i];
    return MORV_ERR_DISTR_SET_FAILED;
  }
  tr->set &= ~(MORV_DS_MODE | MORV_DS_MODE_APPROX);
  return MORV_OK;
}

double get_param(const MORV_DISTR *tr, int which) {
  return base_of(tr) ? tr->data.cont.params[which] : -kInf;
}

} // namespace

extern "C" {

MORV_DISTR *morv_distr_cxtrans_new(const MORV_DISTR *distr) {
  if (distr == nullptr) {
    _morv_error(kName, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_error(kName, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  MORV_DISTR *tr = morv_distr_cont_new();
  tr->id = MORV_DISTR_CXTRANS;
  tr->name = kName;
  tr->base = distr->clone(distr);
  struct morv_distr_cont &D = tr->data.cont;
  const struct morv_distr_cont &B = distr->data.cont;
  const double defaults[kNumParams] = {1.0, 0.0, 1.0, -kInf, kInf};
  for (int i = 0; i < kNumParams; ++i)
    D.params[i] = defaults[i];
  D.n_params = kNumParams;
  D.area = B.area;
  D.mode = B.mode;
  // with the defaults the variable is the base's: its domain, also as the
  // truncated domain
  D.domain[0] = D.trunc[0] = B.domain[0];
  D.domain[1] = D.trunc[1] = B.domain[1];
  tr->set = distr->set;
  if (B.cdf) D.cdf = cxtrans_cdf;
  if (B.pdf) D.pdf = cxtrans_pdf;
  if (B.logpdf) D.logpdf = cxtrans_logpdf;
  if (B.dpdf) D.dpdf = cxtrans_dpdf;
  if (B.dlogpdf) D.dlogpdf = cxtrans_dlogpdf;
  return tr;
}

int morv_distr_cxtrans_set_alpha(MORV_DISTR *tr, double alpha) {
  if (base_of(tr) == nullptr) return tr ? MORV_ERR_DISTR_INVALID : MORV_ERR_NULL_POINTER;
  if (!(alpha >= 0.0)) { // NaN too
    _morv_error(kName, MORV_ERR_DISTR_SET_FAILED, "alpha < 0");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  return store_and_update(tr, kAlpha, &alpha, 1);
}

int morv_distr_cxtrans_set_rescale(MORV_DISTR *tr, double mu, double sigma) {
  if (base_of(tr) == nullptr) return tr ? MORV_ERR_DISTR_INVALID : MORV_ERR_NULL_POINTER;
  if (!(sigma > 0.0) || !std::isfinite(sigma) || !std::isfinite(mu)) {
    _morv_error(kName, MORV_ERR_DISTR_SET_FAILED, "sigma <= 0");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  const double values[] = {mu, sigma};
  return store_and_update(tr, kMu, values, 2);
}

int morv_distr_cxtrans_set_logpdfpole(MORV_DISTR *tr, double logpdfpole, double dlogpdfpole) {
  if (base_of(tr) == nullptr) return tr ? MORV_ERR_DISTR_INVALID : MORV_ERR_NULL_POINTER;
  tr->data.cont.params[kPoleLogpdf] = logpdfpole;
  tr->data.cont.params[kPoleDlogpdf] = dlogpdfpole;
  return MORV_OK;
}

int morv_distr_cxtrans_set_domain(MORV_DISTR *tr, double left, double right) {
  if (base_of(tr) == nullptr) return tr ? MORV_ERR_DISTR_INVALID : MORV_ERR_NULL_POINTER;
  if (std::isinf(tr->data.cont.params[kAlpha]) && left < 0.0) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "domain, left < 0");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  return morv_distr_cont_set_domain(tr, left, right);
}

double morv_distr_cxtrans_get_alpha(const MORV_DISTR *tr) { return get_param(tr, kAlpha); }
double morv_distr_cxtrans_get_mu(const MORV_DISTR *tr) { return get_param(tr, kMu); }
double morv_distr_cxtrans_get_sigma(const MORV_DISTR *tr) { return get_param(tr, kSigma); }

const MORV_DISTR *morv_distr_cxtrans_get_distribution(const MORV_DISTR *tr) { return base_of(tr); }

} // extern "C"
