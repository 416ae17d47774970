// Table methods for probability vectors at the edges: vectors with a sum
// near the smallest doubles, zero entries in front, uniform numbers of 0 and
// near 0, and table factors far beyond any use.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "discrete/discrete_test.h"
#include "methods/dau_int.h"
#include "methods/dgt_int.h"

namespace {

using discrtest::FixedSequence;
using discrtest::pv_distr;
using morvtest::chi2_pvalue;

struct TableMethod {
  const char *name;
  std::function<MORV_PAR *(const MORV_DISTR *)> make;
};

std::ostream &operator<<(std::ostream &os, const TableMethod &m) { return os << m.name; }

MORV_PAR *dgt_with(const MORV_DISTR *d, unsigned variant, double factor) {
  MORV_PAR *p = morv_dgt_new(d);
  if (p && variant) morv_dgt_set_variant(p, variant);
  if (p && factor >= 0) morv_dgt_set_guidefactor(p, factor);
  return p;
}
MORV_PAR *dau_with(const MORV_DISTR *d, double factor) {
  MORV_PAR *p = morv_dau_new(d);
  if (p && factor >= 1) morv_dau_set_urnfactor(p, factor);
  return p;
}

const TableMethod kTableMethods[] = {
    {"DGT_add", [](const MORV_DISTR *d) { return dgt_with(d, DGT_VARIANT_ADD, -1); }},
    {"DGT_div", [](const MORV_DISTR *d) { return dgt_with(d, DGT_VARIANT_DIV, -1); }},
    {"DGT_add_f0", [](const MORV_DISTR *d) { return dgt_with(d, DGT_VARIANT_ADD, 0); }},
    {"DGT_div_f1e6", [](const MORV_DISTR *d) { return dgt_with(d, DGT_VARIANT_DIV, 1e6); }},
    {"DAU", [](const MORV_DISTR *d) { return dau_with(d, 0); }},
    {"DAU_f7", [](const MORV_DISTR *d) { return dau_with(d, 7); }},
};

class TableEdges : public ::testing::TestWithParam<TableMethod> {
protected:
  morvtest::ReportRecorder rec;
  MORV_GEN *make(const MORV_DISTR *d, MORV_URNG *urng) {
    MORV_PAR *par = GetParam().make(d);
    if (par == nullptr) return nullptr;
    morv_set_urng(par, urng);
    return morv_init(par);
  }
};

// Counts of draws over the indices of a vector; an index outside fails.
std::vector<double> counts_of(MORV_GEN *gen, size_t len, int draws) {
  std::vector<double> counts(len, 0.0);
  for (int i = 0; i < draws; ++i) {
    const int k = morv_sample_discr(gen);
    if (k < 0 || static_cast<size_t>(k) >= len) {
      ADD_FAILURE() << "variate out of range: " << k;
      return counts;
    }
    counts[static_cast<size_t>(k)] += 1.0;
  }
  return counts;
}

TEST_P(TableEdges, TinySumNeverDrawsZeroEntries) {
  // the sum is a denormal: u sum underflowed to 0 (DGT), m / sum overflowed
  // and made the zero entries' cut points NaN (DAU)
  const std::vector<std::vector<double>> vectors = {
      {0, 0, 8e-320},
      {0, 3e-321, 0, 1e-320, 0},
      {0, 0, 1e-200, 0, 3e-200},
  };
  MORV_URNG *urng = morvtest::mt_urng(7);
  for (const auto &pv : vectors) {
    MORV_DISTR *d = pv_distr(pv);
    MORV_GEN *gen = make(d, urng);
    ASSERT_NE(gen, nullptr);
    const auto counts = counts_of(gen, pv.size(), 200000);
    for (size_t k = 0; k < pv.size(); ++k)
      EXPECT_TRUE(pv[k] > 0.0 || counts[k] == 0.0) << "entry " << k << " of " << pv.size();
    EXPECT_GT(chi2_pvalue(counts, pv), 1e-4);
    morv_free(gen);
    morv_distr_free(d);
  }
  morv_urng_free(urng);
}

TEST_P(TableEdges, UniformNumbersAtZeroSkipLeadingZeros) {
  FixedSequence seq;
  seq.set({0.0, 1e-300, 0x1p-60, 0.0});
  for (const auto &pv : {std::vector<double>{0, 1}, std::vector<double>{0, 0, 8e-320},
                         std::vector<double>{0, 0, 0, 2, 0, 5}}) {
    MORV_DISTR *d = pv_distr(pv);
    MORV_GEN *gen = make(d, seq.urng);
    ASSERT_NE(gen, nullptr);
    for (int i = 0; i < 4; ++i) {
      const int k = morv_sample_discr(gen);
      ASSERT_TRUE(k >= 0 && static_cast<size_t>(k) < pv.size()) << k;
      EXPECT_GT(pv[static_cast<size_t>(k)], 0.0) << "drew " << k;
    }
    morv_free(gen);
    morv_distr_free(d);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, TableEdges, ::testing::ValuesIn(kTableMethods),
                         [](const auto &info) { return std::string(info.param.name); });

// Huge table factors are capped at 100 times the vector's length, with a
// warning, and the generator samples correctly.
TEST(TableCaps, HugeFactorsAreCapped) {
  morvtest::ReportRecorder rec;
  const std::vector<double> pv = {1, 2, 3, 4, 5};
  const double inf = std::numeric_limits<double>::infinity();
  MORV_URNG *urng = morvtest::mt_urng(11);
  for (const double factor : {inf, 1e300, 101.0}) {
    for (const bool dau : {false, true}) {
      SCOPED_TRACE(std::string(dau ? "DAU " : "DGT ") + std::to_string(factor));
      MORV_DISTR *d = pv_distr(pv);
      MORV_PAR *par = dau ? morv_dau_new(d) : morv_dgt_new(d);
      ASSERT_EQ(dau ? morv_dau_set_urnfactor(par, factor) : morv_dgt_set_guidefactor(par, factor),
                MORV_OK);
      morv_set_urng(par, urng);
      rec.clear();
      MORV_GEN *gen = morv_init(par);
      ASSERT_NE(gen, nullptr);
      ASSERT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED));
      EXPECT_EQ(rec.last().type, "warning");
      const int size = dau ? static_cast<const morv_dau_gen *>(gen->method_gen)->urn_size
                           : static_cast<const morv_dgt_gen *>(gen->method_gen)->guide_size;
      EXPECT_EQ(size, 500);
      EXPECT_GT(chi2_pvalue(counts_of(gen, pv.size(), 100000), pv), 1e-4);
      // reinitialisation keeps the cap, without a new warning
      rec.clear();
      EXPECT_EQ(morv_reinit(gen), MORV_OK);
      EXPECT_EQ(rec.size(), 0u);
      morv_free(gen);
      morv_distr_free(d);
    }
  }
  // a factor of 100 is used as given, without a report
  MORV_DISTR *d = pv_distr(pv);
  MORV_PAR *par = morv_dgt_new(d);
  morv_dgt_set_guidefactor(par, 100.0);
  rec.clear();
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(rec.size(), 0u);
  morv_free(gen);
  morv_distr_free(d);
  morv_urng_free(urng);
}

} // namespace
