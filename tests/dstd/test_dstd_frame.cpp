// The DSTD method: constructor, variants, the domain check at
// initialisation and reinitialisation, clone and information text.
#include <climits>
#include <string>

#include "dstd/dstd_test.h"

namespace {

using namespace dstdtest;
using morvtest::ReportRecorder;

TEST(DstdNew, RefusesWhatIsNotAStandardFamilyWithGenerators) {
  ReportRecorder rec;
  EXPECT_EQ(morv_dstd_new(nullptr), nullptr);
  EXPECT_EQ(rec.last().objid, "DSTD");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);

  auto normal = own(morv_distr_normal(nullptr, 0));
  EXPECT_EQ(morv_dstd_new(normal.get()), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().reason, "");

  auto plain = own(morv_distr_discr_new());
  EXPECT_EQ(morv_dstd_new(plain.get()), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().reason, "standard distribution");
}

TEST(DstdNew, ParameterObjectHasTheDefaults) {
  const double theta[] = {3.0};
  auto poisson = own(morv_distr_poisson(theta, 1));
  MORV_PAR *par = morv_dstd_new(poisson.get());
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(par->method, MORV_METH_DSTD);
  EXPECT_EQ(par->variant, 0u);
  EXPECT_EQ(par->set, 0u);
  EXPECT_EQ(par->urng, morv_get_default_urng());
  EXPECT_EQ(par->urng_aux, nullptr);
  morv_par_free(par);
}

TEST(DstdVariant, PoissonKnowsItsThreeNumbers) {
  ReportRecorder rec;
  const double theta[] = {3.0};
  auto poisson = own(morv_distr_poisson(theta, 1));
  MORV_PAR *par = morv_dstd_new(poisson.get());
  ASSERT_EQ(morv_dstd_set_variant(par, 2), MORV_OK);
  EXPECT_EQ(par->set & DSTD_SET_VARIANT, DSTD_SET_VARIANT);
  for (int bad : {3, -1, 100}) {
    rec.clear();
    EXPECT_EQ(morv_dstd_set_variant(par, bad), MORV_ERR_PAR_VARIANT) << bad;
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(rec.last().objid, "DSTD");
    EXPECT_EQ(par->variant, 2u);
  }
  morv_par_free(par);

  rec.clear();
  EXPECT_EQ(morv_dstd_set_variant(nullptr, 0), MORV_ERR_NULL_POINTER);
  auto normal = own(morv_distr_normal(nullptr, 0));
  MORV_PAR *other = morv_cstd_new(normal.get());
  EXPECT_EQ(morv_dstd_set_variant(other, 0), MORV_ERR_PAR_INVALID);
  morv_par_free(other);
}

TEST(DstdInit, ChangedDomainIsRefused) {
  ReportRecorder rec;
  const double theta[] = {3.0};
  auto poisson = own(morv_distr_poisson(theta, 1));
  ASSERT_EQ(morv_distr_discr_set_domain(poisson.get(), 0, 10), MORV_OK);
  MORV_PAR *par = morv_dstd_new(poisson.get());
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(morv_init(par), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "domain changed"));
}

} // namespace
