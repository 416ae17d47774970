// Helpers of the tests of the discrete families and the DSTD method:
// generators by variant on a seeded uniform generator, exact probabilities
// and the chi-square test of a generator against them.
#ifndef MORVEL_DSTD_TEST_H
#define MORVEL_DSTD_TEST_H

#include <memory>
#include <string>
#include <vector>

#include "cstd/cstd_test.h"
#include "methods/dstd_int.h"
#include "support/morvel_test.h"

namespace dstdtest {

using cstdtest::Fixed;
using cstdtest::own;

// A DSTD generator of the distribution with the variant, on urng (null: the
// default); null when the constructor, the variant or the initialisation fail.
inline MORV_GEN *dstd_gen(const MORV_DISTR *distr, int variant, MORV_URNG *urng) {
  MORV_PAR *par = morv_dstd_new(distr);
  if (par == nullptr) return nullptr;
  if (variant != 0 && morv_dstd_set_variant(par, variant) != MORV_OK) {
    morv_par_free(par);
    return nullptr;
  }
  if (urng) morv_set_urng(par, urng);
  return morv_init(par);
}

inline std::string routine_name(const MORV_GEN *gen) {
  const char *name = DSTD_GEN(gen)->sample_routine_name;
  return name ? name : "";
}

} // namespace dstdtest

#endif
