// ITDR: inverse transformed density rejection for monotone densities with a
// pole at one end of the domain (a hat for the inverse density near the pole,
// a constant centre, a tangent of -f^ct in the tail): constructor, setters,
// getters, set-up, sampling, reinitialisation, clone, information text.
#include <algorithm>
#include <cmath>
#include <limits>

#include "methods/itdr_int.h"
#include "methods/rou_int.h"
#include "utils/numerics_int.h"

namespace {

// Samples from a monotone density with a pole by rejection, working in coordinates x >= 0 measured
// from the pole. Set-up runs through make_hat: check_sign fixes the orientation, then pole_region
// and tail fit the two curved pieces of the hat on either side of bx, and
// derive_sampling_constants prepares their inversions. The order matters, because each step reads
// fields of morv_itdr_gen that the one before it wrote. Draw then picks a region in proportion to
// its area, inverts that region's hat and tests the point against the density. Initialisation and
// reinitialisation share this path, and a failed fit is passed back as a status.
constexpr const char *kName = "ITDR";
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSqrtEps = 1.4901161193847656e-08;

morv_itdr_par *par_of(MORV_PAR *par, int *status) {
  return _morv_rou_par(par, MORV_METH_ITDR, kName, status) ? ITDR_PAR(par) : nullptr;
}

// h is not below f, up to the tolerance of 100 machine epsilons; false for NaN
bool not_below(double h, double f) {
  // The plain comparison comes first so that two equal infinities pass without reaching the
  // relative comparison.
  if (h >= f) return true;
  return !std::isnan(h) && !std::isnan(f) && _morv_fp_cmp(h, f, MORV_EPSILON_100) >= 0;
}

// Reports the reason and hands back the same code, so a set-up step can report and leave in one
// return statement.
int fail(const MORV_GEN *gen, const char *reason) {
  _morv_error(gen->genid, MORV_ERR_DISTR_NO_PROPERTY, reason);
  return MORV_ERR_DISTR_NO_PROPERTY;
}

// The density in local coordinates x >= 0 from the pole.
struct Local {
  const MORV_DISTR *distr;
  const morv_distr_cont *D;
  double pole, sign, bd_right;
  // When true, slopes and concavities come from the log-density, which stays finite where the
  // density itself overflows near the pole or underflows in the tail.
  bool uselog; // the distribution has the log-density and its derivative

  // Copies pole, sign and bd_right by value, so it has to be built after check_sign has set them;
  // later changes to the generator are not seen here.
  explicit Local(const MORV_GEN *gen)
      : distr(gen->distr), D(&gen->distr->data.cont), pole(ITDR_GEN(gen)->pole),
        sign(ITDR_GEN(gen)->sign), bd_right(ITDR_GEN(gen)->bd_right),
        uselog(D->logpdf != nullptr && D->dlogpdf != nullptr) {}
  double X(double x) const { return pole + sign * x; }
  double f(double x) const { return D->pdf(X(x), distr); }
  // The chain rule for X = pole + sign x brings in the factor sign, so a density falling away from
  // the pole has df <= 0 at either end of the domain.
  double df(double x) const { return sign * D->dpdf(X(x), distr); }
  double logf(double x) const { return D->logpdf(X(x), distr); }
  double dlogf(double x) const { return sign * D->dlogpdf(X(x), distr); }

  // numerical derivative at x of a function g
  template <typename G> double diff(double x, G g) const {
    // The step grows with |pole| because pole + x loses the low digits of x; for pole 0 and x = 2
    // it is 2e-6.
    double h = 1e-6 * x + kSqrtEps * std::fabs(pole);
    if (x - h <= 0.) h = x;
    // Central difference while x + h stays in the domain, otherwise a backward one, so g is not
    // evaluated beyond bd_right.
    if (x + h <= bd_right) return (g(x + h) - g(x - h)) / (2. * h);
    return (g(x) - g(x - h)) / h;
  }
  // local concavity 1 - f'' f / f'^2
  double lc(double x) const {
    // (log f)' = f'/f, and the derivative of f/f' is 1 - f'' f / f'^2, so one numerical derivative
    // is enough. For f = x^-2 the result is -0.5 at every x, the exponent ct for which -f^ct is a
    // straight line.
    if (uselog) return diff(x, [this](double t) { return 1. / dlogf(t); });
    const double d1 = df(x);
    return 1. - diff(x, [this](double t) { return df(t); }) * f(x) / (d1 * d1);
  }
  // inverse local concavity 1 + x f'' / f'
  double ilc(double x) const {
    if (uselog) {
      const double g1 = dlogf(x);
      // With g = (log f)', f''/f' equals g + g'/g. For f = x^-0.5 the result is -0.5, the exponent
      // cp that makes the transformed inverse density linear.
      return 1. + x * (g1 + diff(x, [this](double t) { return dlogf(t); }) / g1);
    }
    return 1. + x * diff(x, [this](double t) { return df(t); }) / df(x);
  }

  // The point where (x - x0) f(x) is largest: where g below changes from
  // positive to negative; bd_right when it lies beyond; +infinity on failure.
  double tangent_point(double x0) const {
    const auto g = [this, x0](double x) {
      // Both forms have the sign of the derivative of (x - x0) f(x); the first is that derivative
      // divided by (x - x0) f(x), which is positive. For f = x^-0.5 e^-x and x0 = 0 it is 0.5/x -
      // 1, with its zero at x = 0.5.
      return uselog ? 1. / (x - x0) + dlogf(x) : f(x) + (x - x0) * df(x);
    };
    double x = std::min(x0 + std::max(1., kSqrtEps * (std::fabs(pole) + x0)), bd_right);
    double gx = g(x);
    // Pulls the start halfway toward x0 until the density no longer vanishes and g is finite;
    // arriving at x0 itself means no usable start exists.
    while (!std::isfinite(gx) || f(x) == 0.) {
      x = (x + x0) / 2.;
      if (!std::isfinite(x) || _morv_FP_same(x, x0)) return kInf;
      gx = g(x);
    }
    double lo, hi;
    if (gx > 0.) {
      for (;;) {
        // Doubles the distance from x0, keeping the last point with g > 0 as the lower end of the
        // bracket. The next test also catches a step too small to change x, which would otherwise
        // loop forever.
        const double next = 2. * x - x0;
        if (!std::isfinite(next) || next < x * 1.0000000000000004) return kInf;
        if (next >= bd_right) return bd_right;
        if (g(next) <= 0.) {
          lo = x;
          hi = next;
          break;
        }
        x = next;
      }
    } else {
      for (;;) {
        // Halves the distance from x0 until g is no longer negative. In the example above the
        // start x = 1 has g = -0.5 and the next point 0.5 has g = 0, so the bracket is [0.5, 1].
        const double next = (x + x0) / 2.;
        if (_morv_FP_same(next, x0)) return kInf;
        if (g(next) >= 0.) {
          lo = next;
          hi = x;
          break;
        }
        x = next;
      }
    }
    double mid = (lo + hi) / 2.;
    // bounded: the bracket halves each time, and a bracket that cannot be
    // halved any more ends it
    while (!(hi <= 1.00001 * lo) && mid > lo && mid < hi) {
      if (g(mid) > 0.)
        lo = mid;
      else
        hi = mid;
      mid = (lo + hi) / 2.;
    }
    return mid;
  }
};

/* ---- sampling ------------------------------------------------------------------ */

// the hat and the squeeze at local x
double hat_at(const morv_itdr_gen *G, double x) {
  // Up to bx the pole region and the centre together fill the area under this one curve, the part
  // above the height by and the part below it, so one formula covers both.
  if (x <= G->bx) return (-std::pow(x, G->cp) - G->alpha_p) / G->beta_p;
  return std::pow(-(G->tfxt + G->dtfxt * (x - G->xt)), 1. / G->ct);
}

// VERIFY is a template parameter, so the normal sampler carries no cost for the checks. A failed
// check is reported but does not change whether the point is accepted.
template <bool VERIFY> struct Draw {
  static constexpr size_t least = 2;
  template <typename M, typename A> static double draw(MORV_GEN *gen, M &urng, A &) {
    // a local copy: the calls of the loop cannot change it, so it stays in registers
    const morv_itdr_gen G_ = *ITDR_GEN(gen);
    const morv_itdr_gen *G = &G_;
    const morv_distr_cont &D = gen->distr->data.cont;
    const double lo = D.domain[0], hi = D.domain[1];
    const double a = G->alpha_p, b = G->beta_p;
    for (long trial = 0; trial < MORV_ROU_MAX_TRIALS; ++trial) {
      // One uniform does two jobs: it selects the region, and its position inside that region is
      // used again as a fresh uniform coordinate. V supplies the other coordinate.
      const double u = urng() * G->area;
      const double V = urng();
      double x, y;
      if (u < G->area_p) {
        // the level y where the inverse's hat has the area V area_p above by,
        // then x below that hat: with s = -(alpha_p + beta_p y), x is
        // (u/area_p) s^(1/cp)
        const double w = V * G->area_p;
        // For cp = -0.5 the exponents are -1 and 2, so log and exp are not needed. With f = x^-0.5
        // and bx = 1 (alpha_p = 0, beta_p = -1, by = 1, area_p = 1), V = 0.5 gives r = 0.5 and y =
        // 2, and x is uniform below 0.25, which is where f reaches 2.
        if (G->cp == -0.5) {
          const double r = b * w - 1. / (b * G->by + a); // 1/s
          y = (-1. / r - a) / b;
          x = (u / G->area_p) * (r * r);
        } else {
          // lz is the logarithm of s^((cp+1)/cp). Multiplying it by cp/(cp+1) gives log s for the
          // level y, and by 1/(cp+1) gives the logarithm of the width s^(1/cp) there, so one log
          // serves both.
          const double lz = std::log(G->pole_k * (b * w - G->pole_G));
          y = (-std::exp(G->pole_ey * lz) - a) / b;
          x = (u / G->area_p) * std::exp(G->pole_ex * lz);
        }
      } else if (u < G->area_p + G->area_c) {
        x = (u - G->area_p) * G->bx / G->area_c;
        y = V * G->by;
        // A monotone density is at least f(bx) = sy on the whole centre, so a point under the
        // squeeze is accepted without evaluating the density. The verifying sampler skips this
        // shortcut so that its checks see each point.
        if (!VERIFY && y < G->sy) return G->pole + G->sign * x;
      } else {
        // x where the tail's hat has the area w beyond bx; with s the tangent
        // there negated, the hat is s^(1/ct)
        const double w = u - G->area_p - G->area_c;
        if (G->ct == -1.) {
          // the hat 1/s has the area log(s/s(bx))/(-dtfxt) beyond bx
          const double s = -G->tail_at_bx * std::exp(-G->dtfxt * w);
          x = G->xt + (-s - G->tfxt) / G->dtfxt;
          y = V / s;
        } else if (G->ct == -0.5) {
          // With f = x^-2, bx = 1 and xt = 2 the tangent has tfxt = -2 and dtfxt = -1, and the
          // tail has area 1. Then w = 0.5 gives r = 0.5 and x = 2, which halves that area.
          const double r = G->dtfxt * w - 1. / G->tail_at_bx; // 1/s
          x = G->xt + (-1. / r - G->tfxt) / G->dtfxt;
          y = V * (r * r);
        } else {
          // Works as in the pole region: lz is the logarithm of s^((ct+1)/ct), from which tail_ex
          // yields s and tail_eh yields the hat's height s^(1/ct).
          const double lz = std::log(G->tail_k * (G->dtfxt * w - G->tail_G));
          x = G->xt + (-std::exp(G->tail_ex * lz) - G->tfxt) / G->dtfxt;
          y = V * std::exp(G->tail_eh * lz);
        }
      }
      const double X = G->pole + G->sign * x;
      // a point rounded beyond the domain is no candidate
      if (!(X >= lo && X <= hi) || !std::isfinite(X)) continue;
      const double fx = D.pdf(X, gen->distr);
      if (VERIFY) {
        if (!not_below(hat_at(G, x), fx))
          _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF(x) > hat(x)");
        if (x <= G->bx && !not_below(fx, G->sy))
          _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PDF(x) < squeeze(x)");
      }
      if (_morv_rou_accept(y, fx)) return X;
    }
    return _morv_rou_too_many_trials(gen);
  }
};

// the constants of the inversions in the sampler
void derive_sampling_constants(morv_itdr_gen *G) {
  // For ct = -1 the tail exponents divide by zero and are not finite. That does no harm, because
  // the sampler's branch for ct = -1 reads only tail_at_bx, dtfxt, tfxt and xt.
  const double cp = G->cp, ct = G->ct;
  G->pole_ey = cp / (cp + 1.);
  G->pole_ex = 1. / (cp + 1.);
  G->pole_k = -(cp + 1.) / cp;
  G->pole_G = G->pole_ey * std::pow(-(G->beta_p * G->by + G->alpha_p), 1. / G->pole_ey);
  G->tail_at_bx = G->tfxt + G->dtfxt * (G->bx - G->xt);
  G->tail_ex = ct / (ct + 1.);
  G->tail_eh = 1. / (ct + 1.);
  G->tail_k = -(ct + 1.) / ct;
  G->tail_G = G->tail_ex * std::pow(-G->tail_at_bx, 1. / G->tail_ex);
}

// The verify setting is fixed in the installed function, so this has to run again whenever the
// variant bit changes.
void choose_sampler(MORV_GEN *gen) {
  if (gen->variant & ITDR_VARIANT_VERIFY)
    _morv_gen_set_sampler_cont(gen, _morv_rou_sample_one<Draw<true>>, nullptr);
  else
    _morv_rou_set_sampler<Draw<false>>(gen);
}

/* ---- the hat ----------------------------------------------------------------------- */

bool pole_on_boundary(const morv_distr_cont &D) {
  return std::isfinite(D.mode) &&
         (_morv_FP_equal(D.mode, D.domain[0]) || _morv_FP_equal(D.mode, D.domain[1]));
}

// Which end holds the pole, and the length of the domain from there.
int check_sign(MORV_GEN *gen) {
  morv_itdr_gen *G = ITDR_GEN(gen);
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const double left = D.domain[0], right = D.domain[1];
  // a mode moved inside the domain since the set-up
  if (!pole_on_boundary(D)) return fail(gen, "pole not on boundary of domain");
  G->pole = D.mode;
  bool valid;
  // A half-infinite domain can have its pole only at the finite end; a domain infinite on both
  // sides is refused below.
  if (std::isfinite(left) && right == kInf) {
    G->sign = 1.;
    valid = D.dpdf(left, distr) <= 0.;
  } else if (left == -kInf && std::isfinite(right)) {
    G->sign = -1.;
    valid = true;
  } else if (std::isfinite(left) && std::isfinite(right)) {
    // On a bounded domain the end with the larger density is taken as the pole. Both slopes must
    // then point downward away from it, or vanish; sign turns the two cases into one test.
    G->sign = (D.pdf(left, distr) >= D.pdf(right, distr)) ? 1. : -1.;
    valid = G->sign * D.dpdf(left, distr) <= 0. && G->sign * D.dpdf(right, distr) <= 0.;
  } else
    valid = false;
  if (!valid) return fail(gen, "cannot compute sign of region");
  G->bd_right = (G->sign > 0.) ? right - G->pole : G->pole - left;
  return MORV_OK;
}

int pole_region(MORV_GEN *gen, const Local &L) {
  morv_itdr_gen *G = ITDR_GEN(gen);
  double lower = std::nan("");
  // A cp given by the user is kept as it is; lower then stays NaN and is not needed, since a
  // misfit fails before it is compared.
  if (!(gen->set & ITDR_FLAG_CP)) {
    lower = L.ilc(G->bx);
    // the exponent of the density next to the pole
    const double e = 1e-8 * G->bx + MORV_EPSILON * std::fabs(G->pole);
    // Next to the pole the density behaves like a power x^cp, so log f / log x approaches cp; for
    // f = x^-0.5 it is -0.5. The negated test below also replaces NaN by -0.1, and cp <= -1 fails
    // because the area at the pole would be infinite.
    G->cp = (L.uselog ? L.logf(e) : std::log(L.f(e))) / std::log(e);
    if (!(G->cp <= -0.1)) G->cp = -0.1;
    if (G->cp <= -1.) return fail(gen, "cannot compute hat for pole: cp");
  }
  // A steep pole gets a wider region, limited to the domain. This changes bx, so f(bx) is read
  // afterwards and make_hat recomputes xi.
  if (G->cp < -0.5) G->bx = std::min(2. * G->bx, G->bd_right);
  const double f_bx = L.f(G->bx);

  // a point next to the pole where the density is finite
  double n = std::max(MORV_EPSILON * std::fabs(G->pole), 1e-100);
  while (!std::isfinite(L.uselog ? L.logf(n) : L.f(n))) {
    n *= 1000.;
    if (!std::isfinite(n)) return fail(gen, "cannot compute hat for pole: cp");
  }
  const double fn = L.uselog ? L.logf(n) : L.f(n);

  bool raised = false;
  for (;;) {
    const double cp = G->cp;
    // For cp = -0.5 this places xp at bx/4. Since -1 < cp < 0 the factor lies strictly between 0
    // and 1, and the check below catches rounding and bad input.
    G->xp = G->bx * std::pow(cp + 1., -1. / cp);
    if (!(G->xp > 0. && G->xp < G->bx)) return fail(gen, "cannot compute hat for pole: xp");
    // Chooses beta_p and alpha_p so that the hat touches the density at xp in both value and
    // slope. As df(xp) is negative, beta_p is negative too, and the hat rises to infinity at the
    // pole.
    G->beta_p = -cp * std::pow(G->xp, cp - 1.) / L.df(G->xp);
    G->alpha_p = -std::pow(G->xp, cp) - L.f(G->xp) * G->beta_p;
    const auto hat = [G, cp](double x) { return (-std::pow(x, cp) - G->alpha_p) / G->beta_p; };
    const double by = hat(G->bx);
    const double hn = L.uselog ? std::log(hat(n)) : hat(n);
    // The hat is tested at the two ends of its region, bx and the point n beside the pole. The
    // points between are not tested here; the verifying sampler compares them as they are drawn.
    if (f_bx <= by && not_below(hn, fn)) {
      G->by = by;
      // The area between the height by and infinity under the hat of the inverse density. The
      // rectangle bx times by beneath it is counted in area_c, so the two do not overlap.
      G->area_p =
          (cp / (cp + 1.)) * std::pow(-(G->alpha_p + G->beta_p * by), (cp + 1.) / cp) / G->beta_p;
      G->area_c = by * G->bx;
      G->sy = f_bx;
      return MORV_OK;
    }
    if (gen->set & ITDR_FLAG_CP) return fail(gen, "inverse pdf not T_cp concave");
    // Each retry shrinks the distance of cp from -1 by a tenth, as in -0.5, -0.55, -0.595, so the
    // loop ends at the limit -0.999 at the latest.
    G->cp = 0.9 * cp - 0.1;
    // The first time a step passes the inverse local concavity at bx, that value is tried instead.
    // The flag allows this once; otherwise cp would be set back to it on each round and the loop
    // would not end.
    if (!raised && G->cp < lower) {
      G->cp = std::min(lower, -0.1);
      raised = true;
    }
    if (!(G->cp >= -0.999)) return fail(gen, "cannot compute hat for pole: cp");
  }
}

int tail(MORV_GEN *gen, const Local &L) {
  morv_itdr_gen *G = ITDR_GEN(gen);
  // When the pole region already covers the whole domain there is no tail, and its fit is skipped.
  if (_morv_FP_equal(G->bx, G->bd_right)) {
    G->area_t = 0.;
    return MORV_OK;
  }
  G->xt = L.tangent_point(G->bx);
  if (!(gen->set & ITDR_FLAG_CT)) {
    double l2;
    // l2 estimates the local concavity at the far end. On an unbounded domain log x / log f(x) far
    // out serves instead: for f = x^-2 it gives -0.5, lowered a little as a margin.
    if (std::isfinite(G->bd_right))
      l2 = L.lc(G->bd_right);
    else if (L.uselog)
      l2 = std::log(1e100) / L.logf(1e100) - 0.01;
    else
      l2 = std::log(1e10 * G->bx) / std::log(L.f(1e10 * G->bx)) - 0.05;
    // fmin ignores a NaN on one side, so one usable estimate is enough; if both are NaN, the next
    // test sets ct to -0.1.
    G->ct = std::fmin(L.lc((G->xt + G->bx) / 2.), l2);
    if (!(G->ct <= -0.1)) G->ct = -0.1;
    if (G->ct <= -1.) return fail(gen, "cannot compute hat for tail: ct");
  }
  const double x_far = std::min(1000. * G->bx, G->bd_right);
  // bounded: a computed exponent falls toward lc(bx) and fails once it stops
  for (int round = 0; round < 200; ++round) {
    const double ct = G->ct, fxt = L.f(G->xt);
    // Tangent at xt to -f^ct. Its slope is negative where the density falls, so -tangent grows
    // with x and the hat decreases.
    G->tfxt = -std::pow(fxt, ct);
    G->dtfxt = -ct * std::pow(fxt, ct - 1.) * L.df(G->xt);
    const auto tangent = [G](double x) { return G->tfxt + G->dtfxt * (x - G->xt); };
    const auto hat = [&](double x) { return std::pow(-tangent(x), 1. / ct); };
    // the area of the hat up to x, up to a constant; ct = -1 (allowed on
    // bounded domains) takes the logarithm
    const auto H = [&](double x) {
      if (ct == -1.) return -std::log(-tangent(x)) / G->dtfxt;
      return -(ct / (ct + 1.)) * std::pow(-tangent(x), (ct + 1.) / ct) / G->dtfxt;
    };
    // The tangent must be negative at bx for the power to be defined, and it then stays negative
    // to the right. The hat is compared with the density at bx and at one far point.
    if (tangent(G->bx) < 0. && not_below(hat(x_far), L.f(x_far)) &&
        not_below(hat(G->bx), L.f(G->bx))) {
      // On an unbounded domain H tends to 0 for ct > -1, so the area is just -H(bx).
      G->area_t = (std::isfinite(G->bd_right) ? H(G->bd_right) : 0.) - H(G->bx);
      if (std::isfinite(G->area_t) && G->area_t >= 0.) return MORV_OK;
    }
    if (gen->set & ITDR_FLAG_CT) return fail(gen, "pdf not T_ct concave");
    const double lc_bx = L.lc(G->bx);
    // Moves ct halfway to the local concavity at bx: from -0.2 with lc(bx) = -0.6 it goes to -0.4,
    // then -0.5. The search stops if this would raise ct, give NaN or pass -0.999, or once it has
    // practically reached lc(bx).
    const double next = (lc_bx + ct) / 2.;
    if (!(next <= ct) || next < -0.999 || _morv_fp_cmp(next, lc_bx, kSqrtEps) == 0) break;
    G->ct = next;
  }
  return fail(gen, "cannot compute hat for tail: ct");
}

int make_hat(MORV_GEN *gen) {
  morv_itdr_gen *G = ITDR_GEN(gen);
  int status = check_sign(gen);
  if (status != MORV_OK) return status;
  const Local L(gen);
  if (!(gen->set & ITDR_FLAG_XI)) {
    // With x0 = 0 this maximises x f(x), the area of the rectangle below the density. Failure
    // comes back as infinity and is caught by the range check on bx.
    G->bx = L.tangent_point(0.);
    G->xi = G->pole + G->sign * G->bx;
  } else
    G->bx = (G->xi - G->pole) * G->sign;
  if (!std::isfinite(G->xi) || !(G->bx > 0. && G->bx <= G->bd_right))
    return fail(gen, "cannot compute bx");
  status = pole_region(gen, L);
  if (status != MORV_OK) return status;
  // the split point actually used (moved out for a steep pole)
  G->xi = G->pole + G->sign * G->bx;
  // Must follow pole_region, which may have moved bx, the point where the tail begins.
  status = tail(gen, L);
  if (status != MORV_OK) return status;
  G->area = G->area_p + G->area_c + G->area_t;
  if (!(std::isfinite(G->area) && G->area > 0. && G->area_p >= 0. && G->area_c >= 0.))
    return fail(gen, "cannot compute hat for pole: cp");
  derive_sampling_constants(G);
  return MORV_OK;
}

/* ---- reinitialisation, clone, destroy, information ------------------------------- */

int itdr_reinit(MORV_GEN *gen) {
  // The variant bits are untouched by reinitialisation, so the verify setting survives it.
  choose_sampler(gen);
  // everything is computed anew for the new law
  gen->set &= ~(ITDR_FLAG_XI | ITDR_FLAG_CP | ITDR_FLAG_CT);
  return make_hat(gen);
}

MORV_GEN *itdr_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

// Accepts null, and only warns about a generator of another method, leaving it unfreed.
void itdr_free(MORV_GEN *gen) {
  if (gen == nullptr) return;
  if (gen->method != MORV_METH_ITDR) {
    _morv_warning(gen->genid, MORV_ERR_GEN_INVALID, "");
    return;
  }
  gen->sample.cont = nullptr;
  _morv_gen_free_common(gen);
}

void itdr_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const MORV_DISTR *distr = gen->distr;
  const morv_distr_cont &D = distr->data.cont;
  const morv_itdr_gen *G = ITDR_GEN(gen);
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  _morv_textbuf_append(info, "   functions = PDF dPDF\n");
  _morv_textbuf_append(info, "   domain    = (%g, %g)\n", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "   pole/mode = %g\n", D.mode);
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info,
                       "method: ITDR (Inverse Transformed Density Rejection -- 2 point method)\n");
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "performance characteristics:\n");
  _morv_textbuf_append(info, "   area(hat) = %g  [ = %g + %g + %g ]\n", G->area, G->area_p,
                       G->area_c, G->area_t);
  _morv_textbuf_append(info, "   rejection constant = ");
  if (distr->set & MORV_DS_PDFAREA)
    _morv_textbuf_append(info, "%g\n", G->area / D.area);
  else
    _morv_textbuf_append(info, "%.2f  [approx. ]\n",
                         morv_test_count_urn(gen, 10000, 0, nullptr) / 20000.);
  _morv_textbuf_append(info, "\n");
  if (!help) return;
  const auto computed = [gen](unsigned flag) { return (gen->set & flag) ? "" : " [computed]"; };
  _morv_textbuf_append(info, "parameters:\n");
  _morv_textbuf_append(info, "   cp = %g  %s\n", G->cp, computed(ITDR_FLAG_CP));
  _morv_textbuf_append(info, "   ct = %g  %s\n", G->ct, computed(ITDR_FLAG_CT));
  _morv_textbuf_append(info, "   xi = %g  %s\n", G->xi, computed(ITDR_FLAG_XI));
  if (gen->variant & ITDR_VARIANT_VERIFY) _morv_textbuf_append(info, "   verify = on\n");
  _morv_textbuf_append(info, "\n");
}

// the value of a getter, or +infinity after the report of a bad generator
double get(const MORV_GEN *gen, double morv_itdr_gen::*field) {
  if (_morv_rou_check_gen(gen, MORV_METH_ITDR, kName) != MORV_OK) return kInf;
  return ITDR_GEN(gen)->*field;
}

} // namespace

extern "C" {

MORV_PAR *morv_itdr_new(const MORV_DISTR *distr) {
  if (!_morv_rou_check_distr(distr, kName)) return nullptr;
  const morv_distr_cont &D = distr->data.cont;
  if (D.dpdf == nullptr) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "dPDF");
    return nullptr;
  }
  if (!(distr->set & MORV_DS_MODE)) {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "mode (pole)");
    return nullptr;
  }
  if (!pole_on_boundary(D)) {
    _morv_error(kName, MORV_ERR_DISTR_NO_PROPERTY, "pole not on boundary of domain");
    return nullptr;
  }
  MORV_PAR *par = _morv_par_create(sizeof(morv_itdr_par));
  morv_itdr_par *P = ITDR_PAR(par);
  // Infinity stands for "not set"; the flags in par->set, not these values, decide whether set-up
  // computes a parameter.
  P->xi = kInf;
  P->cp = kInf;
  P->ct = kInf;
  par->distr = distr;
  par->method = MORV_METH_ITDR;
  par->variant = 0u;
  par->set = 0u;
  par->urng = morv_get_default_urng();
  par->urng_aux = nullptr;
  par->debug = _morv_default_debugflags;
  par->init = _morv_itdr_init;
  return par;
}

int morv_itdr_set_xi(MORV_PAR *par, double xi) {
  int status = MORV_OK;
  morv_itdr_par *P = par_of(par, &status);
  if (!P) return status;
  const double *dom = par->distr->data.cont.domain;
  // xi is given in the coordinates of the distribution, not measured from the pole, and must lie
  // strictly inside the domain. The negated test also refuses NaN.
  if (!(xi > dom[0] && xi < dom[1])) return _morv_rou_refuse(kName, "xi out of domain");
  P->xi = xi;
  par->set |= ITDR_FLAG_XI;
  return MORV_OK;
}

int morv_itdr_set_cp(MORV_PAR *par, double cp) {
  int status = MORV_OK;
  morv_itdr_par *P = par_of(par, &status);
  if (!P) return status;
  if (!(cp <= -0.1 && cp > -1.)) return _morv_rou_refuse(kName, "cp > -0.1 or <= -1");
  P->cp = cp;
  par->set |= ITDR_FLAG_CP;
  return MORV_OK;
}

int morv_itdr_set_ct(MORV_PAR *par, double ct) {
  int status = MORV_OK;
  morv_itdr_par *P = par_of(par, &status);
  if (!P) return status;
  const double *dom = par->distr->data.cont.domain;
  // On a bounded domain the tail's hat has finite area for any negative ct, so values of -1 and
  // below are refused only when the domain is infinite.
  const bool infinite = !std::isfinite(dom[1] - dom[0]);
  if (!(ct <= -0.1) || (ct <= -1. && infinite))
    return _morv_rou_refuse(kName, "ct > -0.1 or <= -1");
  P->ct = ct;
  par->set |= ITDR_FLAG_CT;
  return MORV_OK;
}

int morv_itdr_set_verify(MORV_PAR *par, int verify) {
  int status = MORV_OK;
  if (!par_of(par, &status)) return status;
  _morv_rou_set_bit(&par->variant, ITDR_VARIANT_VERIFY, verify);
  return MORV_OK;
}

int morv_itdr_chg_verify(MORV_GEN *gen, int verify) {
  const int status = _morv_rou_check_gen(gen, MORV_METH_ITDR, kName);
  if (status != MORV_OK) return status;
  if (_morv_rou_disabled(gen)) return MORV_FAILURE;
  _morv_rou_set_bit(&gen->variant, ITDR_VARIANT_VERIFY, verify);
  choose_sampler(gen);
  return MORV_OK;
}

double morv_itdr_get_xi(const MORV_GEN *gen) { return get(gen, &morv_itdr_gen::xi); }
double morv_itdr_get_cp(const MORV_GEN *gen) { return get(gen, &morv_itdr_gen::cp); }
double morv_itdr_get_ct(const MORV_GEN *gen) { return get(gen, &morv_itdr_gen::ct); }
double morv_itdr_get_area(const MORV_GEN *gen) { return get(gen, &morv_itdr_gen::area); }

// Takes over par and frees it once its values are copied, whether or not the hat can be built;
// only a par of another method is left to the caller. On a failed set-up the generator is freed
// too and null is returned.
MORV_GEN *_morv_itdr_init(MORV_PAR *par) {
  if (par->method != MORV_METH_ITDR) {
    _morv_error(kName, MORV_ERR_PAR_INVALID, "");
    return nullptr;
  }
  MORV_GEN *gen = _morv_gen_create(par, sizeof(morv_itdr_gen));
  _morv_gen_set_genid(gen, kName);
  const morv_itdr_par *P = ITDR_PAR(par);
  morv_itdr_gen *G = ITDR_GEN(gen);
  G->bx = G->area = G->area_p = G->area_c = G->area_t = kInf;
  G->xp = G->alpha_p = G->beta_p = G->by = kInf;
  G->xt = G->tfxt = G->dtfxt = G->bd_right = kInf;
  G->pole = par->distr->data.cont.mode;
  G->xi = P->xi;
  G->cp = P->cp;
  G->ct = P->ct;
  G->sy = 0.;
  G->sign = 1.;
  choose_sampler(gen);
  gen->destroy = itdr_free;
  gen->clone = itdr_clone;
  gen->reinit = itdr_reinit;
  gen->info = itdr_info;
  // P points into par, so xi, cp and ct have to be copied before this call.
  _morv_par_free(par);
  if (make_hat(gen) != MORV_OK) {
    itdr_free(gen);
    return nullptr;
  }
  gen->init_status = MORV_OK;
  return gen;
}

} // extern "C"
