// Streams from one 64-bit seed: the expansion into a state, its validity on
// edge seeds, and the independence of the streams from the package seed and
// from the order in which streams are created.
#include <array>
#include <cstdint>
#include <vector>

#include "support/morvel_test.h"

namespace {

constexpr unsigned long kM1 = 4294967087u;
constexpr unsigned long kM2 = 4294944443u;

struct SeedRow {
  std::uint64_t seed;
  std::array<unsigned long, 6> state;
};

// Independent reference: tools/seed_expand_reference.py (Python's exact
// integers for the product w m / 2^64).
const SeedRow kRows[] = {
    {0u, {3793790848u, 1853398544u, 113532178u, 4169884156u, 456753131u, 1405845972u}},
    {1u, {2433363318u, 3203108101u, 4170424868u, 1908498149u, 1908092208u, 3276589029u}},
    {2u, {2539140450u, 3217573235u, 2558245955u, 3287432742u, 1338256100u, 1488723394u}},
    {12345u, {571572796u, 879680699u, 513431459u, 756416197u, 2177022364u, 1447544644u}},
    {9223372036854775808u,
     {1209974887u, 3295651224u, 1638303152u, 1496188778u, 210271631u, 1300123424u}},
    {18446744073709551615u,
     {3839455420u, 3919574953u, 942667806u, 1830653280u, 3030386737u, 3541918751u}},
};

std::vector<double> draw(MORV_URNG *urng, int n) {
  std::vector<double> u(n);
  for (double &x : u)
    x = morv_urng_sample(urng);
  return u;
}

TEST(RngStreamSeed, ExpansionMatchesTheReferenceAndIsAValidState) {
  for (const SeedRow &row : kRows) {
    unsigned long s[6];
    morv_rngstream_expand_seed(row.seed, s);
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(s[i], row.state[i]) << "seed " << row.seed << ", value " << i;
    for (int i = 0; i < 3; ++i)
      EXPECT_LT(s[i], kM1);
    for (int i = 3; i < 6; ++i)
      EXPECT_LT(s[i], kM2);
    EXPECT_FALSE(s[0] == 0 && s[1] == 0 && s[2] == 0);
    EXPECT_FALSE(s[3] == 0 && s[4] == 0 && s[5] == 0);
    // the generator's own seed check accepts it
    RngStream g = RngStream_CreateStream(nullptr);
    EXPECT_EQ(RngStream_SetSeed(g, s), 0) << "seed " << row.seed;
    RngStream_DeleteStream(&g);
  }
}

TEST(RngStreamSeed, SeededStreamStartsAtTheExpandedState) {
  RngStream g = morv_rngstream_new_seeded("s", 12345u);
  unsigned long s[6];
  RngStream_GetState(g, s);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s[i], kRows[3].state[i]);
    EXPECT_EQ(g->Ig[i], kRows[3].state[i]);
    EXPECT_EQ(g->Bg[i], kRows[3].state[i]);
  }
  // the same numbers as any stream set to that state
  RngStream h = RngStream_CreateStream(nullptr);
  ASSERT_EQ(RngStream_SetSeed(h, s), 0);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(RngStream_RandU01(g), RngStream_RandU01(h));
  RngStream_DeleteStream(&g);
  RngStream_DeleteStream(&h);
}

TEST(RngStreamSeed, SameSeedSameNumbersWhateverCameBefore) {
  MORV_URNG *a = morv_urng_rngstream_seed_new("a", 42u);
  const std::vector<double> first = draw(a, 1000);
  // other streams, a new package seed, the default generator in use
  MORV_URNG *other = morv_urng_rngstream_new("other");
  const unsigned long package[6] = {7, 7, 7, 7, 7, 7};
  ASSERT_EQ(RngStream_SetPackageSeed(package), 0);
  morv_urng_sample(nullptr);
  MORV_URNG *b = morv_urng_rngstream_seed_new(nullptr, 42u);
  EXPECT_EQ(draw(b, 1000), first);
  morv_urng_free(a);
  morv_urng_free(b);
  morv_urng_free(other);
}

TEST(RngStreamSeed, DifferentSeedsGiveDifferentStreams) {
  // neighbouring seeds and the edge seeds: no two share a number among their first ten
  const std::uint64_t seeds[] = {0u, 1u, 2u, 3u, 12345u, 18446744073709551615u};
  std::vector<std::vector<double>> runs;
  for (std::uint64_t s : seeds) {
    MORV_URNG *u = morv_urng_rngstream_seed_new(nullptr, s);
    runs.push_back(draw(u, 10));
    morv_urng_free(u);
  }
  for (size_t i = 0; i < runs.size(); ++i)
    for (size_t j = i + 1; j < runs.size(); ++j)
      for (double x : runs[i])
        for (double y : runs[j])
          EXPECT_NE(x, y) << "seeds " << seeds[i] << " and " << seeds[j];
}

TEST(RngStreamSeed, SeedResetAndSubstreamsOfTheUniformGenerator) {
  morvtest::ReportRecorder rec;
  MORV_URNG *u = morv_urng_rngstream_seed_new("u", 1u);
  const std::vector<double> start = draw(u, 50);
  // reset: back to the seeded start
  ASSERT_EQ(morv_urng_reset(u), MORV_OK);
  EXPECT_EQ(draw(u, 50), start);
  // the seeding routine restarts it as a new object with that seed
  ASSERT_EQ(morv_urng_seed(u, 2u), MORV_OK);
  MORV_URNG *two = morv_urng_rngstream_seed_new(nullptr, 2u);
  const std::vector<double> from_two = draw(two, 50);
  EXPECT_EQ(draw(u, 50), from_two);
  ASSERT_EQ(morv_urng_reset(u), MORV_OK);
  EXPECT_EQ(draw(u, 50), from_two);
  // substreams: the next substream of the seeded stream
  ASSERT_EQ(morv_urng_nextsub(two), MORV_OK);
  RngStream ref = morv_rngstream_new_seeded(nullptr, 2u);
  RngStream_ResetNextSubstream(ref);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(morv_urng_sample(two), RngStream_RandU01(ref));
  EXPECT_EQ(rec.size(), 0u);
  // a plain stream keeps its behaviour: no seeding routine
  MORV_URNG *plain = morv_urng_rngstream_new(nullptr);
  EXPECT_EQ(morv_urng_seed(plain, 1u), MORV_ERR_URNG_MISSING);
  EXPECT_TRUE(rec.has(MORV_ERR_URNG_MISSING, "seeding function"));
  RngStream_DeleteStream(&ref);
  morv_urng_free(u);
  morv_urng_free(two);
  morv_urng_free(plain);
}

TEST(RngStreamSeed, GeneratorReseededThroughItsUniformGeneratorRepeatsItsVariates) {
  MORV_URNG *u = morv_urng_rngstream_seed_new(nullptr, 99u);
  const double pv[] = {1, 2, 3, 4, 5};
  MORV_DISTR *d = morv_distr_discr_new();
  ASSERT_EQ(morv_distr_discr_set_pv(d, pv, 5), MORV_OK);
  MORV_PAR *par = morv_dgt_new(d);
  morv_set_urng(par, u);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  std::vector<int> first, again;
  for (int i = 0; i < 200; ++i)
    first.push_back(morv_sample_discr(gen));
  ASSERT_EQ(morv_gen_seed(gen, 99u), MORV_OK);
  for (int i = 0; i < 200; ++i)
    again.push_back(morv_sample_discr(gen));
  EXPECT_EQ(first, again);
  morv_free(gen);
  morv_distr_free(d);
  morv_urng_free(u);
}

} // namespace
