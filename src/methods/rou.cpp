// Rejection methods (the ratio-of-uniforms and the hazard-rate methods): the
// sampler of a generator switched off after a draw that made no progress.
#include <limits>

#include "methods/rou_int.h"

namespace {

// every call reports: the generator cannot give variates
double switched_off(MORV_GEN *gen) {
  _morv_error(gen->genid, MORV_ERR_GEN_CONDITION, "generator switched off");
  return _morv_sample_cont_error(gen);
}

} // namespace

extern "C" {

double _morv_rou_switch_off(MORV_GEN *gen, const char *reason) {
  // reported once; the generator is switched off so that later calls do not
  // run through the whole bound again
  _morv_error(gen->genid, MORV_ERR_GEN_SAMPLING, reason);
  _morv_gen_set_sampler_cont(gen, switched_off, nullptr);
  return std::numeric_limits<double>::infinity();
}

double _morv_rou_too_many_trials(MORV_GEN *gen) {
  return _morv_rou_switch_off(gen, "too many trials: hat or density wrong");
}

int _morv_rou_disabled(const MORV_GEN *gen) {
  return gen->sample.cont == _morv_sample_cont_error || gen->sample.cont == switched_off;
}

} // extern "C"
