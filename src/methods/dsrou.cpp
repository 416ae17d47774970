// DSROU: discrete simple ratio-of-uniforms. For a T-concave mass function
// (T(p) = -1/sqrt(p)) with known mode m and sum, the region
// {(u, v): 0 < v <= sqrt(PMF(floor(u/v) + m))} lies in two rectangles, left
// and right of v's axis; a point drawn uniformly from them gives the variate
// floor(u/v) + m when it falls below the function. Constant set-up.
#include <algorithm>
#include <cmath>

#include <morvel.h>

#include "methods/discr_rej_int.h"

namespace {
// Draws integers from a discrete mass function by rejection from two rectangles that meet at the
// mode. A parameter object collects the options, and dsrou_init turns it into a generator, has
// dsrou_check supply mode and sum, and has dsrou_rectangles compute the record the sampler reads.
// Sampling evaluates the mass function once for each candidate inside the domain and leaves the
// record unchanged. After a change of the distribution or of the CDF at the mode, dsrou_reinit
// must run before the rectangles follow.
constexpr const char *kName = "DSROU";

/* set bits and variant bits */
constexpr unsigned kSetCdfAtMode = 0x01u;
constexpr unsigned kVarflagVerify = 0x02u;

struct dsrou_par {
  double cdf_at_mode; // -1: not given
};

// al and ar are areas, not widths: dividing by the height ul or ur gives the horizontal extent.
// One number between al and ar therefore picks a rectangle by its sign and a position in it by its
// size.
struct dsrou_gen {
  double ul;          // sqrt(PMF(m - 1)), 0 left of the domain
  double ur;          // sqrt(PMF(m))
  double al;          // signed area of the left rectangle (<= 0)
  double ar;          // area bound of the right rectangle
  double cdf_at_mode; // changeable on the generator
};

inline dsrou_par *par_record(MORV_PAR *par) { return static_cast<dsrou_par *>(par->method_par); }
inline dsrou_gen *gen_record(const MORV_GEN *gen) {
  return static_cast<dsrou_gen *>(gen->method_gen);
}

int check_par(const MORV_PAR *par) { return discr_rej_check_par(par, MORV_METH_DSROU, kName); }

// Both instantiations use up the same uniforms and return the same values; the verifying one adds
// reports and does not reject what it reports.
template <bool kVerify> int dsrou_sample(MORV_GEN *gen) {
  const dsrou_gen *g = gen_record(gen);
  const MORV_DISTR *distr = gen->distr;
  const struct morv_distr_discr &D = distr->data.discr;
  const double m = D.mode;
  for (long trial = 0; trial < kDiscrRejMaxTrials; ++trial) {
    // With al = -0.75, ar = 1, ul = 0.4 and a uniform of 0.2, U is -0.4 and u is -1; v = 0.5 then
    // gives V = 0.2 and the candidate m - 5, accepted if its mass is at least 0.04.
    const double U = g->al + _morv_call_urng(gen->urng) * (g->ar - g->al);
    // When ul is 0 the set-up makes al 0 too, so U cannot be negative and the division by ul is
    // not reached.
    const double u = U < 0.0 ? U / g->ul : U / g->ur;
    const double v = _morv_call_urng(gen->urng);
    if (v == 0.0) continue; // drawn again (counts as a trial, so a stuck generator ends)
    const double V = u < 0.0 ? v * g->ul : v * g->ur;
    // Floor, not truncation, keeps the sides apart: a ratio of -0.5 must give m - 1, not m.
    const double X = std::floor(u / V) + m;
    // outside the domain (compared in double: u/V may exceed the int range)
    if (!(X >= D.domain[0])) continue;
    if (X > D.domain[1]) continue;
    // The cast is defined because both domain tests have passed; a NaN candidate already failed
    // the negated one.
    const int k = static_cast<int>(X);
    const double p = D.pmf(k, distr);
    if (kVerify) {
      const double l = u >= 0.0 ? g->ur : g->ul;
      const double q = u / V;
      const double left = g->ul > 0.0 ? g->al * 1.0000000000000222 / g->ul : 0.0;
      if (p > 2.000000000000001 * l * l || q * std::sqrt(p) < left ||
          q * std::sqrt(p) > g->ar * 1.0000000000000222 / g->ur)
        _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "PMF(x) > hat(x)");
    }
    if (p >= V * V && p > 0.0) return k; // V * V may underflow to 0
  }
  return discr_rej_give_up(gen);
}

// Must be called after each change of the verify bit, since draws go through the stored pointer
// and do not look at the bit.
void choose_sampler(MORV_GEN *gen) {
  gen->sample.discr = (gen->variant & kVarflagVerify) ? dsrou_sample<true> : dsrou_sample<false>;
}

// Mode and sum of the distribution (initialisation and reinitialisation).
int dsrou_check(MORV_GEN *gen) {
  MORV_DISTR *distr = gen->distr;
  if (int status = discr_rej_need_mode(gen); status != MORV_OK) return status;
  if (!(distr->set & MORV_DS_PMFSUM) && morv_distr_discr_upd_pmfsum(distr) != MORV_OK) {
    _morv_error(gen->genid, MORV_ERR_DISTR_INCOMPLETE, "sum over PMF");
    return MORV_ERR_DISTR_INCOMPLETE;
  }
  struct morv_distr_discr &D = distr->data.discr;
  if (D.mode < D.domain[0] || D.mode > D.domain[1]) {
    _morv_warning(gen->genid, MORV_ERR_GEN_DATA, "area and/or CDF at mode");
    // The clamped mode is written back so that set-up and sampler use the same centre; with domain
    // (0, 10) a mode of 12 becomes 10. This has to happen before dsrou_rectangles evaluates the
    // mass function there.
    D.mode = std::clamp(D.mode, D.domain[0], D.domain[1]);
  }
  return MORV_OK;
}

// Expects the mode and sum settled by dsrou_check. The record is written after all the tests, so a
// failure leaves the previous rectangles in place.
int dsrou_rectangles(MORV_GEN *gen) {
  dsrou_gen *g = gen_record(gen);
  const MORV_DISTR *distr = gen->distr;
  const struct morv_distr_discr &D = distr->data.discr;
  const double sum = D.sum;
  const double pm = D.pmf(D.mode, distr);
  const double pbm = D.mode > D.domain[0] ? D.pmf(D.mode - 1, distr) : 0.0;
  if (!discr_rej_value_ok(gen, pm) || !discr_rej_value_ok(gen, pbm)) return MORV_ERR_GEN_DATA;
  if (!(pm > 0.0)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "PMF(mode) <= 0.");
    return MORV_ERR_GEN_DATA;
  }
  // The negated comparison also catches a NaN sum.
  if (!(sum > 0.0) || !std::isfinite(sum)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "sum <= 0 or not finite");
    return MORV_ERR_GEN_DATA;
  }
  g->ul = std::sqrt(pbm);
  g->ur = std::sqrt(pm);
  // No mass just below the mode means, for a T-concave function, none further left either, so the
  // right side carries the whole sum.
  if (g->ul == 0.0) {
    g->al = 0.0;
    g->ar = sum;
  } else if (gen->set & kSetCdfAtMode) {
    // The left area is the mass strictly below the mode, the right one the mass from the mode
    // upwards. With pm = 0.25, sum = 1 and CDF 0.6 this gives al = -0.35 and ar = 0.65.
    g->al = pm - g->cdf_at_mode * sum;
    g->ar = g->al + sum;
  } else {
    // Without the CDF each side gets its worst case: at most sum - pm lies left of the mode and at
    // most sum from it onwards. The same numbers give al = -0.75 and ar = 1.
    g->al = pm - sum;
    g->ar = sum;
  }
  return MORV_OK;
}

// Choosing the sampler first also brings back a generator that was switched off after too many
// rejections. A CDF value given earlier stays in force, so it must be changed beforehand if it no
// longer fits the new data.
int dsrou_reinit(MORV_GEN *gen) {
  choose_sampler(gen);
  if (int status = dsrou_check(gen); status != MORV_OK) return status;
  return dsrou_rectangles(gen);
}

void dsrou_free(MORV_GEN *gen) {
  if (!discr_rej_free_ok(gen, MORV_METH_DSROU)) return;
  gen->sample.discr = nullptr;
  _morv_gen_free_common(gen);
}

// The record holds plain doubles and owns no memory, so neither cloning nor freeing needs steps of
// its own for it.
MORV_GEN *dsrou_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

void dsrou_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const dsrou_gen *g = gen_record(gen);
  const MORV_DISTR *distr = gen->distr;
  const struct morv_distr_discr &D = distr->data.discr;
  const bool mode_numeric = distr->set & MORV_DS_MODE_APPROX;
  const bool cdf_given = gen->set & kSetCdfAtMode;

  discr_rej_info_head(gen);
  _morv_textbuf_append(info, "   sum(PMF)  = %g\n", D.sum);
  if (cdf_given)
    _morv_textbuf_append(info, "   F(mode)   = %g\n", g->cdf_at_mode);
  else
    _morv_textbuf_append(info, "   F(mode)   = [unknown]\n");
  _morv_textbuf_append(info, "\n");
  if (help) {
    if (mode_numeric) _morv_textbuf_append(info, "[ Hint: %s ]\n", "You may provide the \"mode\"");
    _morv_textbuf_append(info, "\n");
  }

  _morv_textbuf_append(info, "method: DSROU (Discrete Simple Ratio-Of-Uniforms)\n");
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "performance characteristics:\n");
  // Guards the divisions below: without a left rectangle, al / ul would be 0 / 0.
  const bool left = g->ul > 0.0;
  _morv_textbuf_append(info, "   enveloping rectangle = (%g,%g) x (%g,%g)  [left]\n",
                       left ? g->al / g->ul : 0.0, 0.0, 0.0, left ? g->ul : 0.0);
  _morv_textbuf_append(info, "                          (%g,%g) x (%g,%g)  [right]\n", 0.0,
                       g->ar / g->ur, 0.0, g->ur);
  _morv_textbuf_append(info, "   area(hat) = %g + %g = %g\n", std::fabs(g->al), g->ar,
                       g->ar - g->al);
  // The acceptance region has area sum / 2, hence the factor 2. For sum = 1, areas of 0.75 and 1
  // give 3.5, while a known CDF brings it down to 2.
  _morv_textbuf_append(info, "   rejection constant = %g\n", 2.0 * (g->ar - g->al) / D.sum);
  _morv_textbuf_append(info, "\n");

  if (help) {
    _morv_textbuf_append(info, "parameters:\n");
    if (cdf_given)
      _morv_textbuf_append(info, "   cdfatmode = %g\n", g->cdf_at_mode);
    else
      _morv_textbuf_append(info, "   cdfatmode = [not set]\n");
    if (gen->variant & kVarflagVerify) _morv_textbuf_append(info, "   verify = on\n");
    _morv_textbuf_append(info, "\n");
    if (!cdf_given)
      _morv_textbuf_append(info, "[ Hint: %s ]\n",
                           "You can set \"cdfatmode\" to reduce the rejection constant.");
    _morv_textbuf_append(info, "\n");
  }
}

// Once the method check passes, par is freed whether or not the set-up succeeds, so callers must
// not use it again.
MORV_GEN *dsrou_init(MORV_PAR *par) {
  if (check_par(par) != MORV_OK) return nullptr;
  MORV_GEN *gen = _morv_gen_create(par, sizeof(dsrou_gen));
  _morv_gen_set_genid(gen, kName);
  // Has to be copied before par is freed below.
  gen_record(gen)->cdf_at_mode = par_record(par)->cdf_at_mode;
  choose_sampler(gen);
  gen->destroy = dsrou_free;
  gen->clone = dsrou_clone;
  gen->reinit = dsrou_reinit;
  gen->info = dsrou_info;
  _morv_par_free(par);
  if (dsrou_check(gen) != MORV_OK || dsrou_rectangles(gen) != MORV_OK) {
    dsrou_free(gen);
    return nullptr;
  }
  return gen;
}

bool cdf_value_ok(double F) { return F >= 0.0 && F <= 1.0; } // NaN fails

} // namespace

extern "C" {

MORV_PAR *morv_dsrou_new(const MORV_DISTR *distr) {
  if (!discr_rej_check_distr(distr, kName, true)) return nullptr;
  MORV_PAR *par = discr_rej_par_new(distr, sizeof(dsrou_par), MORV_METH_DSROU, dsrou_init);
  // A placeholder: the set bit, not this value, decides whether the CDF is used.
  par_record(par)->cdf_at_mode = -1.0;
  return par;
}

// A value outside [0, 1] gives a warning and leaves an earlier setting untouched.
int morv_dsrou_set_cdfatmode(MORV_PAR *par, double cdf_at_mode) {
  if (int status = check_par(par); status != MORV_OK) return status;
  if (!cdf_value_ok(cdf_at_mode)) {
    _morv_warning(kName, MORV_ERR_PAR_SET_FAILED, "CDF(mode)");
    return MORV_ERR_PAR_SET_FAILED;
  }
  par_record(par)->cdf_at_mode = cdf_at_mode;
  par->set |= kSetCdfAtMode;
  return MORV_OK;
}

int morv_dsrou_set_verify(MORV_PAR *par, int verify) {
  if (int status = check_par(par); status != MORV_OK) return status;
  discr_rej_set_bit(par->variant, kVarflagVerify, verify);
  return MORV_OK;
}

// Stores the value without recomputing al and ar; draws keep using the old rectangles until the
// generator is reinitialised.
int morv_dsrou_chg_cdfatmode(MORV_GEN *gen, double cdf_at_mode) {
  if (int status = discr_rej_check_gen(gen, MORV_METH_DSROU, kName); status != MORV_OK)
    return status;
  if (!cdf_value_ok(cdf_at_mode)) {
    _morv_warning(gen->genid, MORV_ERR_PAR_SET_FAILED, "CDF(mode)");
    return MORV_ERR_PAR_SET_FAILED;
  }
  gen_record(gen)->cdf_at_mode = cdf_at_mode;
  gen->set |= kSetCdfAtMode;
  return MORV_OK;
}

// Takes effect with the next draw, without reinitialisation, because the helper calls
// choose_sampler after changing the bit. A switched-off generator gives MORV_FAILURE and keeps its
// old bit.
int morv_dsrou_chg_verify(MORV_GEN *gen, int verify) {
  return discr_rej_chg_verify(gen, MORV_METH_DSROU, kName, kVarflagVerify, verify, choose_sampler);
}

} // extern "C"
