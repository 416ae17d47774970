// Tables at scale: DGT's layout of long vectors is exact inversion at every
// boundary; bulk and single draws agree on it and on DAU's long urns; a
// generator's private copy of a distribution shares a long vector with the
// caller's object and stays independent of it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "methods/dgt_int.h"
#include "support/morvel_test.h"

namespace {

using morvtest::WithReports;

// returns the numbers of a list in turn
struct Listed {
  std::vector<double> u;
  size_t next = 0;
  static double sample(void *state) {
    auto *l = static_cast<Listed *>(state);
    return l->u[l->next++ % l->u.size()];
  }
};

// vectors of length n of several shapes
std::vector<double> shaped(int n, int shape) {
  std::vector<double> pv(static_cast<size_t>(n));
  uint64_t s = 12345u + static_cast<uint64_t>(shape);
  for (int i = 0; i < n; ++i) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    const double r = static_cast<double>(s >> 11) * 0x1p-53;
    switch (shape) {
    case 0: pv[i] = r; break;                                 // random weights
    case 1: pv[i] = 1.0; break;                               // equal weights
    case 2: pv[i] = (i % 7 == 3) ? 0.0 : r; break;            // zero entries
    case 3: pv[i] = std::exp(-0.0001 * i) * (0.5 + r); break; // a long thin tail
    default: pv[i] = (i % 1000 == 0) ? 1000.0 * r : r * 1e-3; // a few heavy entries
    }
  }
  if (shape == 2) pv[0] = pv[1] = 0.0; // leading zeros
  return pv;
}

// the inverse of u for the cumulated values as DGT sums them: the first
// index whose cumulated value reaches u times the sum
int inverse(const std::vector<double> &cum, double u) {
  const double target = u * cum.back();
  return static_cast<int>(std::lower_bound(cum.begin(), cum.end(), target) - cum.begin());
}

class Tables : public WithReports {};

TEST_F(Tables, DgtLayoutOfLongVectorsIsExactInversionAtEveryBoundary) {
  const int n = (1 << 17) + 357;
  for (int shape = 0; shape < 5; ++shape)
    for (double factor : {1.0, 0.3, 2.0}) {
      SCOPED_TRACE("shape " + std::to_string(shape) + ", factor " + std::to_string(factor));
      const auto pv = shaped(n, shape);
      std::vector<double> cum(pv.size());
      double s = 0.0;
      for (size_t i = 0; i < pv.size(); ++i)
        cum[i] = s += pv[i];
      // numbers at and next to every end of an entry and every slice bound
      Listed list;
      const double sum = cum.back();
      for (double c : cum) {
        const double u = c / sum;
        for (double v : {std::nextafter(u, 0.0), u, std::nextafter(u, 1.0)})
          if (v > 0.0 && v <= 1.0) list.u.push_back(v);
      }
      MORV_DISTR *d = morv_distr_discr_new();
      morv_distr_discr_set_pv(d, pv.data(), n);
      MORV_PAR *par = morv_dgt_new(d);
      morv_dgt_set_guidefactor(par, factor);
      MORV_URNG *urng = morv_urng_new(Listed::sample, &list);
      morv_set_urng(par, urng);
      MORV_GEN *gen = morv_init(par);
      ASSERT_NE(gen, nullptr);
      const auto *g = static_cast<const morv_dgt_gen *>(gen->method_gen);
      ASSERT_NE(g->slots, nullptr); // the layout of long vectors
      const int gsize = g->guide_size;
      for (int a = 1; a <= gsize; a += 1 + a / 1000) {
        const double u = static_cast<double>(a) / gsize;
        for (double v : {std::nextafter(u, 0.0), u, std::nextafter(u, 1.0)})
          if (v > 0.0 && v <= 1.0) list.u.push_back(v);
      }
      list.u.push_back(1.0);
      long wrong = 0;
      std::vector<int> bulk(list.u.size());
      for (size_t i = 0; i < list.u.size(); ++i)
        wrong += morv_sample_discr(gen) != inverse(cum, list.u[i]);
      EXPECT_EQ(wrong, 0);
      // the bulk loop on the same numbers
      list.next = 0;
      EXPECT_EQ(morv_sample_discr_array(gen, bulk.data(), bulk.size()), MORV_OK);
      wrong = 0;
      for (size_t i = 0; i < list.u.size(); ++i) {
        wrong += bulk[i] != inverse(cum, list.u[i]);
        wrong += pv[static_cast<size_t>(bulk[i])] <= 0.0; // never an entry without mass
      }
      EXPECT_EQ(wrong, 0);
      morv_free(gen);
      morv_urng_free(urng);
      morv_distr_free(d);
    }
}

TEST_F(Tables, LongTablesGiveTheSameInBulkAndSingly) {
  const int n = 300000;
  const auto pv = shaped(n, 0);
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pv(d, pv.data(), n);
  for (bool dau : {false, true}) {
    SCOPED_TRACE(dau ? "DAU" : "DGT");
    MORV_URNG *ua = morvtest::mt_urng(9), *ub = morvtest::mt_urng(9);
    MORV_PAR *pa = dau ? morv_dau_new(d) : morv_dgt_new(d);
    MORV_PAR *pb = dau ? morv_dau_new(d) : morv_dgt_new(d);
    morv_set_urng(pa, ua);
    morv_set_urng(pb, ub);
    MORV_GEN *a = morv_init(pa), *b = morv_init(pb);
    std::vector<int> single(50000), bulk(50000);
    for (int &k : single)
      k = morv_sample_discr(a);
    EXPECT_EQ(morv_sample_discr_array(b, bulk.data(), bulk.size()), MORV_OK);
    EXPECT_EQ(single, bulk);
    EXPECT_EQ(morv_urng_sample(ua), morv_urng_sample(ub));
    // a clone copies the long layout
    MORV_GEN *c = morv_gen_clone(a);
    morv_chg_urng(c, ub);
    EXPECT_EQ(morv_sample_discr(a), morv_sample_discr(c));
    // and the draws follow the vector
    std::vector<double> counts(static_cast<size_t>(n / 1000), 0.0), probs(counts.size(), 0.0);
    for (int i = 0; i < n; ++i)
      probs[static_cast<size_t>(i / 1000) % probs.size()] += pv[static_cast<size_t>(i)];
    std::vector<int> draws(1000000);
    morv_sample_discr_array(c, draws.data(), draws.size());
    for (int k : draws)
      counts[static_cast<size_t>(k / 1000) % counts.size()] += 1.0;
    EXPECT_GT(morvtest::chi2_pvalue(counts, probs), 1e-4);
    morv_free(a);
    morv_free(b);
    morv_free(c);
    morv_urng_free(ua);
    morv_urng_free(ub);
  }
  morv_distr_free(d);
}

TEST_F(Tables, PrivateCopyOfALongVectorIsSharedAndIndependent) {
  const int n = 100000;
  const auto pv = shaped(n, 3);
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pv(d, pv.data(), n);
  const double *caller_pv = nullptr;
  morv_distr_discr_get_pv(d, &caller_pv);
  MORV_URNG *ua = morvtest::mt_urng(4), *ub = morvtest::mt_urng(4);
  MORV_PAR *pa = morv_dgt_new(d);
  morv_set_urng(pa, ua);
  MORV_GEN *a = morv_init(pa);
  MORV_PAR *pb = morv_dau_new(d);
  morv_set_urng(pb, ub);
  MORV_GEN *b = morv_init(pb);
  ASSERT_TRUE(a && b);
  // no second copy: the generators' distributions hold the caller's vector
  const double *pa_pv = nullptr, *pb_pv = nullptr;
  EXPECT_EQ(morv_distr_discr_get_pv(morv_get_distr(a), &pa_pv), n);
  EXPECT_EQ(morv_distr_discr_get_pv(morv_get_distr(b), &pb_pv), n);
  EXPECT_EQ(pa_pv, caller_pv);
  EXPECT_EQ(pb_pv, caller_pv);
  std::vector<int> before(1000);
  for (int &k : before)
    k = morv_sample_discr(a);

  // the caller changes and then frees its object: the generators keep theirs
  const std::vector<double> other(10, 1.0);
  morv_distr_discr_set_pv(d, other.data(), 10);
  morv_distr_free(d);
  const double *kept = nullptr;
  EXPECT_EQ(morv_distr_discr_get_pv(morv_get_distr(a), &kept), n);
  EXPECT_EQ(std::vector<double>(kept, kept + n), pv);
  // after a reinitialisation from its own copy, a's draws begin as before
  morv_urng_free(ua);
  ua = morvtest::mt_urng(4);
  morv_chg_urng(a, ua);
  EXPECT_EQ(morv_reinit(a), MORV_OK);
  std::vector<int> after(1000);
  for (int &k : after)
    k = morv_sample_discr(a);
  EXPECT_EQ(before, after);
  // a clone of a generator shares the vector too; any order of freeing works
  MORV_GEN *c = morv_gen_clone(b);
  const double *pc_pv = nullptr;
  morv_distr_discr_get_pv(morv_get_distr(c), &pc_pv);
  EXPECT_EQ(pc_pv, kept);
  morv_free(a);
  morv_free(c);
  EXPECT_GE(morv_sample_discr(b), 0);
  morv_free(b);
  morv_urng_free(ua);
  morv_urng_free(ub);
  EXPECT_EQ(rec.size(), 0u);
}

} // namespace
