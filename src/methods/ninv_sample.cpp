// NINV: the two numerical inverses of the distribution function (safeguarded
// regula falsi and damped Newton iteration) and the samplers built on them.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "methods/ninv_int.h"
#include "methods/x_gen_bulk_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = MORV_EPSILON;

inline const morv_distr_cont &distr_of(const MORV_GEN *gen) { return gen->distr->data.cont; }
inline double cdf(const MORV_GEN *gen, double x) { return distr_of(gen).cdf(x, gen->distr); }
inline double pdf(const MORV_GEN *gen, double x) { return distr_of(gen).pdf(x, gen->distr); }

inline double clip_trunc(const MORV_GEN *gen, double x) {
  const morv_distr_cont &D = distr_of(gen);
  return std::min(std::max(x, D.trunc[0]), D.trunc[1]);
}

// the distance of the starting points, at most the largest double
inline double spread(const morv_ninv_gen *G) {
  return std::min(0.5 * G->start[1] - 0.5 * G->start[0], 0.5 * DBL_MAX) * 2.;
}

// the cell of the table whose entries k and k+1 should bracket u
int table_index(const morv_ninv_gen *G, double u) {
  const int n = G->table_size;
  if (_morv_FP_same(G->cdf_min, G->cdf_max)) return n / 2;
  // clamped as a double: a huge or NaN quotient must not be converted
  const double k = n * (u - G->cdf_min) / (G->cdf_max - G->cdf_min);
  if (!(k >= 0.)) return 0;
  if (k >= n - 2) return n - 2;
  return static_cast<int>(k);
}

// a point beyond an infinite end of the table, extrapolated from the next two
// entries; the last starting point where those do not give a finite point
double extrapolate(const morv_ninv_gen *G, int inner, int next, double fallback) {
  if (next < 0 || next >= G->table_size) return fallback;
  const double x = G->x_table[inner] + (G->x_table[inner] - G->x_table[next]);
  return std::isfinite(x) ? x : fallback;
}

// the bracket of regula falsi from the table or the starting points
void initial_bracket(const MORV_GEN *gen, double u, double *x1, double *f1, double *x2,
                     double *f2) {
  const morv_ninv_gen *G = NINV_GEN(gen);
  if (!G->use_table) {
    *x1 = G->start[0];
    *f1 = G->start_cdf[0];
    *x2 = G->start[1];
    *f2 = G->start_cdf[1];
    return;
  }
  const int k = table_index(G, u);
  if (G->x_table[k] <= -kInf) {
    *x1 = extrapolate(G, k + 1, k + 2, G->start[0]);
    *f1 = cdf(gen, *x1);
  } else {
    *x1 = G->x_table[k];
    *f1 = G->cdf_table[k];
  }
  if (G->x_table[k + 1] >= kInf) {
    *x2 = extrapolate(G, k, k - 1, G->start[1]);
    *f2 = cdf(gen, *x2);
  } else {
    *x2 = G->x_table[k + 1];
    *f2 = G->cdf_table[k + 1];
  }
}

// the uniform number mapped into the (truncated) range of the distribution function
inline double u_of(const MORV_GEN *gen, double U) {
  const morv_ninv_gen *G = NINV_GEN(gen);
  return G->u_min + U * (G->u_max - G->u_min);
}

} // namespace

extern "C" {

double _morv_ninv_regula(const MORV_GEN *gen, double u) {
  const morv_ninv_gen *G = NINV_GEN(gen);
  const morv_distr_cont &D = distr_of(gen);
  const double tl = D.trunc[0], tr = D.trunc[1];
  const double xres = G->x_resolution;

  double x1, f1, x2, f2;
  initial_bracket(gen, u, &x1, &f1, &x2, &f2);
  if (x2 <= x1) {
    const double x = x1;
    x1 = x2;
    f1 = f2;
    x2 = x + kEps;
    f2 = cdf(gen, x2);
  }
  if (x1 < tl || x1 >= tr) {
    x1 = tl;
    f1 = G->u_min;
  }
  if (x2 > tr || x2 <= tl) {
    x2 = tr;
    f2 = G->u_max;
  }
  // an infinite end of the domain is no point to iterate from: replace it by
  // a finite point, the search for a sign change below widens the bracket
  const double width = std::max(spread(G), 1.);
  if (!std::isfinite(x1)) {
    x1 = (std::isfinite(x2) ? x2 : 0.) - width;
    f1 = cdf(gen, x1);
  }
  if (!std::isfinite(x2)) {
    x2 = x1 + width;
    f2 = cdf(gen, x2);
  }
  f1 -= u;
  f2 -= u;

  // search for a sign change
  double step = 0.4 * spread(G);
  for (int i = 0; f1 * f2 > 0.;) {
    if (f1 > 0.) { // both above u: move left
      x2 = x1;
      f2 = f1;
      x1 -= step;
      f1 = cdf(gen, x1) - u;
    } else {
      x1 = x2;
      f1 = f2;
      x2 += step;
      f2 = cdf(gen, x2) - u;
    }
    if (i >= 100) {
      _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING,
                  "Regula Falsi can't find interval with sign change");
      return clip_trunc(gen, 0.5 * x1 + 0.5 * x2);
    }
    ++i;
    step *= 2.;
    if (i > 20 && step < 1.) step = 1.;
  }

  double a = x1, fa = f1; // the far end of the bracket
  int no_change = 0;      // steps without a sign change
  for (int i = 0;; ++i) {
    ++no_change;
    if (f1 * f2 < 0. && std::fabs(f1) < std::fabs(f2)) { // x2 is the better point
      std::swap(x1, x2);
      std::swap(f1, f2);
    }
    if (f1 * f2 < 0.) {
      no_change = 0;
      a = x1;
      fa = f1;
    }
    const double length = x2 - a;
    const double s = (length < 0.) ? -1. : 1.;
    if (f2 == 0. || _morv_FP_same(fa, f2) || std::fabs(length) <= xres * std::fabs(x2) ||
        std::fabs(length) <= xres * xres || std::fabs(f2) <= (G->u_max - G->u_min) * xres)
      return clip_trunc(gen, x2);
    if (i >= G->max_iter) {
      _morv_warning(gen->genid, MORV_ERR_GEN_SAMPLING, "max number of iterations exceeded");
      return clip_trunc(gen, x2);
    }
    double dx = _morv_FP_same(f1, f2) ? length / 2. : (x2 - x1) * f2 / (f2 - f1);
    const double min_step = xres * std::fabs(x2);
    if (std::fabs(dx) < min_step) {
      dx = s * 0.99 * min_step;
      // a step too small to change x2 grows (a bounded number of doublings
      // reaches the size of x2)
      for (int k = 0; x2 - dx == x2 && k < 2100; ++k) {
        const double twice = 2. * dx;
        dx = (twice != dx) ? twice : length / 2.;
      }
    }
    if (no_change > 1 || i > 50 || (std::fabs(length) - min_step) / (s * dx) <= 1.)
      dx = length / 2.; // bisection
    x1 = x2;
    f1 = f2;
    x2 -= dx;
    f2 = cdf(gen, x2) - u;
  }
}

double _morv_ninv_newton(const MORV_GEN *gen, double u) {
  const morv_ninv_gen *G = NINV_GEN(gen);
  const morv_distr_cont &D = distr_of(gen);
  const double tl = D.trunc[0], tr = D.trunc[1];
  const double xres = G->x_resolution;

  double x, fx;
  if (G->use_table) {
    const int k = table_index(G, u);
    const int j = (G->x_table[k + 1] < kInf) ? k + 1 : k;
    x = G->x_table[j];
    fx = G->cdf_table[j];
  } else {
    x = G->start[0];
    fx = G->start_cdf[0];
  }
  if (x < tl) {
    x = tl;
    fx = G->u_min;
  } else if (x > tr) {
    x = tr;
    fx = G->u_max;
  }
  fx -= u;
  double dfx = pdf(gen, x);
  double xold = x;

  int i = 0;
  for (; i < G->max_iter; ++i) {
    // leave a flat region (over the full domain)
    double step = 1.;
    for (int k = 0; dfx == 0. && fx != 0.; ++k) {
      double xt;
      if (fx > 0.) {
        xt = x - step;
        if (xt <= D.domain[0]) xt = D.domain[0];
      } else {
        xt = x + step;
        if (xt >= D.domain[1]) xt = D.domain[1];
      }
      const double ft = cdf(gen, xt) - u;
      if (std::fabs(ft) < std::fabs(fx)) {
        step = 1.;
        x = xt;
        fx = ft;
      } else if (ft * fx >= 0.) {
        step *= 2.;
        x = xt;
        fx = ft;
      } else {
        step /= 2.;
      }
      dfx = pdf(gen, x);
      if (k > 39) {
        _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "Newton's method can't leave flat region");
        return clip_trunc(gen, x);
      }
    }
    if (fx == 0.) break;

    double xt, ft;
    if (std::isfinite(dfx)) {
      // damped step: halved until the error does not grow; once the step no
      // longer moves x the error is the old one, so a few dozen halvings end it
      double d = 1.;
      for (int k = 0;; ++k) {
        xt = x - d * fx / dfx;
        if (xt >= tr) xt = tr;
        if (xt <= tl) xt = tl;
        ft = cdf(gen, xt) - u;
        if (!(std::fabs(ft) > (1. + xres) * std::fabs(fx)) || k >= 1100) break;
        d /= 2.;
      }
    } else {
      xt = (xold + x) / 2.;
      ft = cdf(gen, xt) - u;
    }
    xold = x;
    x = xt;
    fx = ft;
    dfx = pdf(gen, x);
    if (std::fabs(x - xold) <= xres * std::fabs(x) && std::fabs(fx) < xres) break;
  }
  if (i >= G->max_iter)
    _morv_warning(gen->genid, MORV_ERR_GEN_SAMPLING, "max number of iterations exceeded");
  return clip_trunc(gen, x);
}

double _morv_ninv_sample_regula(MORV_GEN *gen) {
  return _morv_ninv_regula(gen, u_of(gen, _morv_call_urng(gen->urng)));
}

double _morv_ninv_sample_newton(MORV_GEN *gen) {
  return _morv_ninv_newton(gen, u_of(gen, _morv_call_urng(gen->urng)));
}

size_t _morv_ninv_sample_array_regula(MORV_GEN *gen, double *x, size_t n) {
  return sample_per_uniform(gen, x, n,
                            [gen](double U) { return _morv_ninv_regula(gen, u_of(gen, U)); });
}

size_t _morv_ninv_sample_array_newton(MORV_GEN *gen, double *x, size_t n) {
  return sample_per_uniform(gen, x, n,
                            [gen](double U) { return _morv_ninv_newton(gen, u_of(gen, U)); });
}

} // extern "C"
