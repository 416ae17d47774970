// DSS: simple sequential search. Inversion by summing the probability vector
// or the mass function, or by evaluating the distribution function, from the
// left end of the domain. No set-up, no tables; slow for variates far from
// the left end.
#include <climits>

#include <morvel.h>

#include "methods/discr_rej_int.h"

namespace {
constexpr const char *kName = "DSS";

/* variants, chosen by the constructor */
constexpr unsigned kVariantPV = 1u;
constexpr unsigned kVariantPMF = 2u;
constexpr unsigned kVariantCDF = 4u;

// A walk over a mass function or distribution function ends when this many
// integers in a row add nothing (from the left end, or after the last one of
// positive probability): on a huge domain a known sum larger than the
// function's, or mass far from the left end, would else walk for minutes.
constexpr long long kMaxIdle = 1ll << 20;

// Such a walk cut short: the generator cannot sample this distribution and
// is switched off (its error sampler) until morv_reinit succeeds.
int walk_cut(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING,
              "2^20 integers without probability: sum wrong, or mass far from the left end");
  return discr_rej_switch_off(gen);
}

// The sum was not reached by the end of the domain (or of the walk): the
// known sum exceeds the function's. The last value of positive probability
// is returned.
int sum_not_reached(const MORV_GEN *gen, int last_positive) {
  _morv_warning(gen->genid, MORV_ERR_GEN_SAMPLING, "sum of probabilities not reached: sum wrong?");
  return last_positive;
}

// A value of the function that is not a probability ends the walk.
int bad_value(const MORV_GEN *gen, int last_positive) {
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, "PMF(k) or CDF(k) not a finite number >= 0");
  return last_positive;
}

int dss_sample(MORV_GEN *gen) {
  const MORV_DISTR *distr = gen->distr;
  const struct morv_distr_discr &D = distr->data.discr;
  const double u = _morv_call_urng(gen->urng);
  const int L = D.domain[0], R = D.domain[1];
  switch (gen->variant) {
  case kVariantPV: {
    const double U = u * D.sum;
    double sum = 0.0;
    int last = 0;
    for (int i = 0; i < D.n_pv; ++i) {
      const double p = D.pv[i];
      sum += p;
      if (sum >= U && p > 0.0) return L + i;
      if (p > 0.0) last = i;
    }
    return sum_not_reached(gen, L + last);
  }
  case kVariantPMF: {
    const double U = u * D.sum;
    double sum = 0.0;
    int last = L;
    // k runs in a wider type: R may be the largest int
    for (long long k = L; k <= R; ++k) {
      const double p = D.pmf(static_cast<int>(k), distr);
      if (!(p >= 0.0 && p <= 1.7976931348623157e308)) return bad_value(gen, last);
      sum += p;
      if (p > 0.0) {
        if (sum >= U) return static_cast<int>(k);
        last = static_cast<int>(k);
      }
      if (k - last >= kMaxIdle) return walk_cut(gen);
    }
    return sum_not_reached(gen, last);
  }
  case kVariantCDF: {
    double below = 0.0;
    int last = L;
    for (long long k = L; k <= R; ++k) {
      const double F = D.cdf(static_cast<int>(k), distr);
      if (!(F >= 0.0 && F <= 1.7976931348623157e308)) return bad_value(gen, last);
      if (F > below) {
        if (F >= u) return static_cast<int>(k);
        last = static_cast<int>(k);
        below = F;
      }
      if (k - last >= kMaxIdle) return walk_cut(gen);
    }
    return sum_not_reached(gen, last);
  }
  default: _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, ""); return INT_MAX;
  }
}

int dss_reinit(MORV_GEN *gen) {
  gen->sample.discr = dss_sample;
  MORV_DISTR *distr = gen->distr;
  const struct morv_distr_discr &D = distr->data.discr;
  auto need = [&](bool present, const char *what) {
    if (present) return MORV_OK;
    _morv_error(gen->genid, MORV_ERR_DISTR_INCOMPLETE, what);
    return MORV_ERR_DISTR_INCOMPLETE;
  };
  int status;
  switch (gen->variant) {
  case kVariantPV:
  case kVariantPMF:
    status =
        (gen->variant == kVariantPV) ? need(D.pv != nullptr, "PV") : need(D.pmf != nullptr, "PMF");
    if (status != MORV_OK) return status;
    return need((distr->set & MORV_DS_PMFSUM) || morv_distr_discr_upd_pmfsum(distr) == MORV_OK,
                "sum over PMF");
  case kVariantCDF: return need(D.cdf != nullptr, "CDF");
  default:
    _morv_error(gen->genid, MORV_ERR_SHOULD_NOT_HAPPEN, "");
    return MORV_ERR_SHOULD_NOT_HAPPEN;
  }
}

void dss_free(MORV_GEN *gen) {
  if (!discr_rej_free_ok(gen, MORV_METH_DSS)) return;
  gen->sample.discr = nullptr;
  _morv_gen_free_common(gen);
}

MORV_GEN *dss_clone(const MORV_GEN *gen) { return _morv_gen_clone_common(gen, kName); }

void dss_info(MORV_GEN *gen, int help) {
  morv_textbuf *info = gen->info_text;
  const struct morv_distr_discr &D = gen->distr->data.discr;
  _morv_textbuf_append(info, "generator ID: %s\n\n", gen->genid);
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  switch (gen->variant) {
  case kVariantPV:
    _morv_textbuf_append(info, "   functions = PV  [length=%lld]\n",
                         static_cast<long long>(D.domain[1]) - D.domain[0] + 1);
    break;
  case kVariantPMF: _morv_textbuf_append(info, "   functions = PMF\n"); break;
  default: _morv_textbuf_append(info, "   functions = CDF\n"); break;
  }
  _morv_textbuf_append(info, "   domain    = (%d, %d)\n", D.domain[0], D.domain[1]);
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "method: DSS (Simple Sequential Search)\n");
  _morv_textbuf_append(info, "\n");
  _morv_textbuf_append(info, "performance characteristics: slow\n");
  _morv_textbuf_append(info, "\n");
  if (help) {
    _morv_textbuf_append(info, "parameters: none\n");
    _morv_textbuf_append(info, "\n");
  }
}

MORV_GEN *dss_init(MORV_PAR *par) {
  if (discr_rej_check_par(par, MORV_METH_DSS, kName) != MORV_OK) return nullptr;
  MORV_GEN *gen = _morv_gen_create(par, 0);
  _morv_gen_set_genid(gen, kName);
  gen->sample.discr = dss_sample;
  gen->destroy = dss_free;
  gen->clone = dss_clone;
  gen->reinit = dss_reinit;
  gen->info = dss_info;
  _morv_par_free(par);
  return gen;
}

} // namespace

extern "C" {

MORV_PAR *morv_dss_new(const MORV_DISTR *distr) {
  if (!discr_rej_check_distr(distr, kName, false)) return nullptr;
  const struct morv_distr_discr &D = distr->data.discr;
  const bool sum_known = distr->set & MORV_DS_PMFSUM;
  unsigned variant;
  if (D.pv != nullptr && sum_known)
    variant = kVariantPV;
  else if (D.pmf != nullptr && sum_known)
    variant = kVariantPMF;
  else if (D.cdf != nullptr)
    variant = kVariantCDF;
  else {
    _morv_error(kName, MORV_ERR_DISTR_INCOMPLETE, "PV+sum, PMF+sum, or CDF");
    return nullptr;
  }
  MORV_PAR *par = discr_rej_par_new(distr, 0, MORV_METH_DSS, dss_init);
  par->variant = variant;
  return par;
}

} // extern "C"
