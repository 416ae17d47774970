// The triangular family on [0, 1] with its peak at H.
#include "distributions/distributions_int.h"

namespace {

#define DISTR distr->data.cont
#define H DISTR.params[0]

// The peak itself has the density 2, also when it lies at an end (H = 0 or 1).
double pdf(double x, const MORV_DISTR *distr) {
  if (x < 0.0 || x > 1.0) return 0.0;
  // The strict comparisons protect the divisions: 0 <= x < H implies H > 0, and H < x <= 1 implies
  // H < 1.
  if (x < H) return 2. * x / H;
  if (x > H) return 2. * (1. - x) / (1. - H);
  return 2.0;
}

// At the peak the slope of the left ramp is returned, or that of the right ramp if H = 0. For H =
// 0.5 the slopes are 4 and -4.
double dpdf(double x, const MORV_DISTR *distr) {
  if (x < 0.0) return 0.0;
  if (x <= H && H > 0.0) return 2. / H;
  if (x <= 1.0 && H < 1.0) return -2. / (1. - H);
  return 0.0;
}

double cdf(double x, const MORV_DISTR *distr) {
  if (x <= 0.0) return 0.0;
  // x is positive here, so x <= H rules out H = 0.
  if (x <= H) return x * x / H;
  // This is 1 - (1 - x)^2/(1 - H) multiplied out. With H = 0.5, x = 0.75 gives -0.4375 / -0.5 =
  // 0.875.
  if (x < 1.0) return (H + x * (x - 2.)) / (H - 1.);
  return 1.0;
}

double invcdf(double u, const MORV_DISTR *distr) {
  u = family_clamp_u(u);
  return u <= H ? std::sqrt(u * H) : 1. - std::sqrt((1. - u) * (1. - H));
}

// Without a parameter the peak is at 0.5. H may be 0 or 1, which is why the functions above handle
// a missing ramp.
constexpr family_params kParams = {.n_min = 0,
                                   .n_max = 1,
                                   .defaults = {0.5},
                                   .cond = {{family_cond::UNIT, 0, 0, "H < 0 || H > 1"}},
                                   .left = 0.0,
                                   .right = 1.0};

} // namespace

extern "C" MORV_DISTR *morv_distr_triangular(const double *params, int n_params) {
  static const family_def def = {.id = MORV_DISTR_TRIANGULAR,
                                 .name = "triangular",
                                 .pdf = pdf,
                                 .dpdf = dpdf,
                                 .cdf = cdf,
                                 .invcdf = invcdf,
                                 .set_params = family_set_params<kParams>,
                                 .mode = family_mode_param0,
                                 .upd_mode = family_mode_param0,
                                 .upd_pdfarea = family_upd_area<kParams>,
                                 .known = MORV_DS_MODE | MORV_DS_PDFAREA,
                                 .init_special = _morv_stdgen_triangular_init};
  return family_new(def, params, n_params);
}
