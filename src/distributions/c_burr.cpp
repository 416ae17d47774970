// The Burr family, types I to XII: type, k and (for some types) c. The family
// has a distribution function and its inverse but no density.
#include "distributions/distributions_int.h"

namespace {

// Evaluates twelve distribution functions and eleven inverses through one pair of functions that
// switch on the type held in params[0]. The constructor decodes the type first, because it fixes
// the object identifier and whether an inverse is offered, and then hands a descriptor to
// family_new. set_params decodes the type again, compares it with the identifier and stores type,
// k and c, which cdf and invcdf read back. The domain is set after that, since type IV ends at c.
#define DISTR distr->data.cont
#define TYPE static_cast<int>(DISTR.params[0])
#define K DISTR.params[1]
#define C DISTR.params[2]

/* the type given as the first parameter, rounded; 0 when not in 1 ... 12 */
int read_type(double value) {
  // Adding 0.5 before truncation rounds to the nearest type: 2.4 becomes 2.9 and gives 2, while
  // 12.5 becomes 13.0 and gives 0. The range test runs before the cast, so a NaN or a huge value
  // yields 0 and is not converted to int.
  const double t = value + 0.5;
  return t >= 1.0 && t < 13.0 ? static_cast<int>(t) : 0;
}

/* types that need the third parameter c */
bool needs_c(int type) {
  switch (type) {
  case 3:
  case 4:
  case 5:
  case 6:
  case 9:
  case 12: return true;
  default: return false;
  }
}

// the type of an object is fixed by its identifier
int object_type(const MORV_DISTR *distr) {
  return static_cast<int>((distr->id - MORV_DISTR_BURR_I) >> 8) + 1;
}

void type_domain(MORV_DISTR *distr, int type, double c) {
  switch (type) {
  case 1:
  case 11: family_domain(distr, 0.0, 1.0); break;
  case 3:
  case 10:
  case 12: family_domain(distr, 0.0, kInf); break;
  case 4: family_domain(distr, 0.0, c); break;
  case 5: family_domain(distr, -0.5 * kPi, 0.5 * kPi); break;
  default: family_domain(distr, -kInf, kInf); break;
  }
}

double cdf(double x, const MORV_DISTR *distr) {
  switch (TYPE) {
  case 1:
    if (x <= 0.0) return 0.0;
    return x >= 1.0 ? 1.0 : x;
  case 2: return std::pow(1. + std::exp(-x), -K);
  case 3: return x > 0.0 ? std::pow(1. + std::pow(x, -C), -K) : 0.0;
  case 4:
    if (x <= 0.0) return 0.0;
    if (x >= C) return 1.0;
    return std::pow(1. + std::pow((C - x) / x, 1. / C), -K);
  case 5:
    if (x <= -0.5 * kPi) return 0.0;
    if (x >= 0.5 * kPi) return 1.0;
    return std::pow(1. + C * std::exp(-std::tan(x)), -K);
  case 6: return std::pow(1. + C * std::exp(-K * std::sinh(x)), -K);
  // ((1 + tanh x)/2)^k, with (1 + tanh x)/2 = 1/(1 + exp(-2x))
  case 7: return std::pow(1. / (1. + std::exp(-2. * x)), K);
  case 8: return std::pow(2. / kPi * std::atan(std::exp(x)), K);
  case 9: return 1. - 2. / (C * (std::pow(1. + std::exp(x), K) - 1.) + 2.);
  case 10: return x > 0.0 ? std::pow(-std::expm1(-x * x), K) : 0.0;
  case 11:
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    return std::pow(x - std::sin(2. * kPi * x) / (2. * kPi), K);
  case 12: return x > 0.0 ? -std::expm1(-K * std::log1p(std::pow(x, C))) : 0.0;
  default: _morv_error(distr->name, MORV_ERR_SHOULD_NOT_HAPPEN, ""); return kInf;
  }
}

// Inverse of the distribution function (not for type XI), with
// W = u^(-1/k) - 1.
double invcdf(double u, const MORV_DISTR *distr) {
  u = family_clamp_u(u);
  // With k = 1 and u = 0.25, W is 3 and type II returns -log 3, where cdf gives (1 + 3)^-1 = 0.25
  // again. expm1 keeps W accurate for u near 1, where u^(-1/k) is close to 1.
  const double w = std::expm1(-std::log(u) / K);
  switch (TYPE) {
  case 1: return u;
  case 2: return -std::log(w);
  case 3: return std::pow(w, -1. / C);
  case 4: return C / (std::pow(w, C) + 1.);
  case 5: return std::atan(-std::log(w / C));
  case 6: return std::asinh(-std::log(w / C) / K);
  case 7: {
    const double d = std::pow(u, 1. / K);
    return 0.5 * (std::log(d) - std::log1p(-d));
  }
  // In floating point tan(pi/2) is large but finite, so without the test u = 1 would map to about
  // 37 instead of infinity.
  case 8: return u >= 1.0 ? kInf : std::log(std::tan(std::pow(u, 1. / K) * 0.5 * kPi));
  case 9: return std::log(std::pow(1. + 2. * u / (C * (1. - u)), 1. / K) - 1.);
  case 10: return std::sqrt(-std::log1p(-std::pow(u, 1. / K)));
  case 12: return std::pow(std::expm1(-std::log1p(-u) / K), 1. / C);
  default: _morv_error(distr->name, MORV_ERR_SHOULD_NOT_HAPPEN, ""); return kInf;
  }
}

int set_params(MORV_DISTR *distr, const double *params, int n) {
  if (n < 1) {
    _morv_error(distr->name, MORV_ERR_DISTR_NUM_PARAMS, "too few");
    return MORV_ERR_DISTR_NUM_PARAMS;
  }
  const int type = read_type(params[0]);
  if (type == 0) return family_domain_error(distr, "type < 1 || type > 12");
  if (type != object_type(distr)) return family_domain_error(distr, "type cannot be changed");
  const int n_min = needs_c(type) ? 3 : 2;
  if ((n = family_count(distr, n, n_min, n_min)) < 0) return MORV_ERR_DISTR_NUM_PARAMS;
  const double k = params[1];
  const double c = n > 2 ? params[2] : 0.0;
  // The negated comparisons also refuse NaN, which k <= 0.0 would let through.
  if (!(k > 0.0) || (n > 2 && !(c > 0.0))) return family_domain_error(distr, "k <= 0 || c <= 0");
  if (int rc = family_finite(distr, params + 1, n - 1)) return rc;
  // The rounded type is stored rather than the caller's value, so the cast in TYPE recovers it
  // exactly. A rejected call has returned before this point and does not reach family_store.
  const double stored[] = {static_cast<double>(type), k, c};
  family_store(distr, stored, n, n);
  type_domain(distr, type, c);
  return MORV_OK;
}

} // namespace

extern "C" MORV_DISTR *morv_distr_burr(const double *params, int n_params) {
  if (n_params < 1) {
    _morv_error("burr", MORV_ERR_DISTR_NUM_PARAMS, "too few");
    return nullptr;
  }
  if (params == nullptr) {
    _morv_error("burr", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  const int type = read_type(params[0]);
  if (type == 0) {
    _morv_error("burr", MORV_ERR_DISTR_PARAM_DOMAIN, "type < 1 || type > 12");
    return nullptr;
  }
  // Unlike a constant table, this descriptor depends on the type and is built on the stack, so no
  // pointer to it may outlive the call.
  const family_def def = {.id = MORV_DISTR_BURR_I + 0x100u * static_cast<unsigned>(type - 1),
                          .name = "burr",
                          .cdf = cdf,
                          .invcdf = type == 11 ? nullptr : invcdf,
                          .set_params = set_params,
                          .known = 0u,
                          .init_special = _morv_stdgen_burr_init};
  return family_new(def, params, n_params);
}
