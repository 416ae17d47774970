// Checks shared by the UTDR and ITDR tests: the bulk routine and a clone give
// the numbers of their source.
#ifndef MORVEL_TESTS_UTDR_SAME_NUMBERS_TEST_H
#define MORVEL_TESTS_UTDR_SAME_NUMBERS_TEST_H

#include <vector>

#include "rou/rou_test.h"

namespace samenumbers {

// A clone of gen, both on equally seeded uniform generators: the clone's
// array call gives the numbers of gen's single calls (bulk), or, after gen is
// freed, its single calls give them (clone). gen is freed.
inline void expect_same_numbers(MORV_GEN *gen, bool bulk) {
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  MORV_URNG *u1 = morvtest::mt_urng(4), *u2 = morvtest::mt_urng(4);
  morv_chg_urng(gen, u1);
  morv_chg_urng(clone, u2);
  const std::vector<double> a = routest::draw(gen, 10000);
  morv_free(gen);
  std::vector<double> b(a.size());
  if (bulk)
    EXPECT_EQ(morv_sample_cont_array(clone, b.data(), b.size()), MORV_OK);
  else
    b = routest::draw(clone, static_cast<int>(a.size()));
  EXPECT_EQ(a, b);
  morv_free(clone);
  morv_urng_free(u1);
  morv_urng_free(u2);
}

} // namespace samenumbers

#endif
