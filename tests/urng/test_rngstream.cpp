// The stream generator: reference numbers, jumps, seeds, state printing.
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "rngstream_support.h"
#include "urng/urng_int.h"

using namespace rngtest;

namespace {

// Columns of the jump matrices are the images of unit states.
TEST(RngStreamJumps, MatricesMatchReference) {
  // The map is keyed by matrix name, so a count of eight shows that no line was lost or
  // overwritten by a repeated name. The lookups below use just these eight names.
  const auto mats = load_matrices();
  ASSERT_EQ(mats.size(), 8u);
  reset_package_seed();
  for (int j = 0; j < 3; ++j) {
    // Both halves get a one because a seed with an all-zero half is rejected. One state therefore
    // reads column j of the first and of the second matrix in a single jump; matrices are stored
    // by rows, so for j = 1 the column is a[1], a[4], a[7].
    unsigned long unit[6] = {0, 0, 0, 0, 0, 0};
    unit[j] = unit[3 + j] = 1;
    auto column = [&](const char *first, const char *second) {
      const Mat &a = mats.at(first), &b = mats.at(second);
      return State{a[j], a[3 + j], a[6 + j], b[j], b[3 + j], b[6 + j]};
    };
    Stream g;
    ASSERT_EQ(RngStream_SetSeed(g, unit), 0);
    // The seed is the start of the substream, so one jump to the next substream multiplies each
    // half by its 2^76 matrix and shows the column itself.
    RngStream_ResetNextSubstream(g);
    EXPECT_EQ(state(g), column("A1p76", "A2p76")) << "column " << j;
    EXPECT_EQ(vec6(g->Bg), column("A1p76", "A2p76"));

    RngStream_SetSeed(g, unit);
    RngStream_AdvanceState(g, 0, 1);
    EXPECT_EQ(state(g), column("A1p0", "A2p0"));
    RngStream_SetSeed(g, unit);
    RngStream_AdvanceState(g, 0, -1);
    EXPECT_EQ(state(g), column("InvA1", "InvA2"));

    // the package seed moves on by A^(2^127) with every stream
    ASSERT_EQ(RngStream_SetPackageSeed(unit), 0);
    // Declaration order matters: first is constructed before second, so it takes the package seed
    // unchanged and second gets the state one stream further on.
    Stream first, second;
    EXPECT_EQ(state(first), vec6(unit));
    EXPECT_EQ(state(second), column("A1p127", "A2p127"));
  }
  // The unit seeds have replaced the global package seed, so it is put back for tests that run
  // later in the same process.
  reset_package_seed();
}

// The first ten numbers of streams 0 to 2 and of their second substreams, in
// each of the four modes, against the reference file.
TEST(RngStreamReference, StreamsSubstreamsAndModes) {
  const auto ref = load_streams();
  reset_package_seed();
  // Array elements are constructed in index order, so right after the reset streams[st] is stream
  // number st of the reference file.
  Stream streams[3];
  for (int st = 0; st < 3; ++st) {
    RngStream g = streams[st];
    for (int sb = 0; sb < 2; ++sb) {
      SCOPED_TRACE("stream " + std::to_string(st) + " substream " + std::to_string(sb));
      if (sb == 1) RngStream_ResetNextSubstream(g);
      ASSERT_EQ(state(g), ref.start.at({st, sb}));
      const auto &plain = ref.values.at({"plain", st, sb});
      const auto &p12 = ref.p12.at({st, sb});
      for (size_t k = 0; k < plain.size(); ++k) {
        EXPECT_EQ(RngStream_RandU01(g), plain[k]) << "k = " << k;
        // After a draw the newest value of each component sits in slots 2 and 5. Comparing them
        // exactly locates an error in the recurrence even where the rounded number would still
        // agree.
        EXPECT_EQ(g->Cg[2], p12[k].first);
        EXPECT_EQ(g->Cg[5], p12[k].second);
      }
      // The plain pass above ran with both flags off, as a new stream has them. These three rows
      // cover the remaining combinations.
      const struct {
        const char *mode;
        int anti, incprec;
      } modes[] = {{"anti", 1, 0}, {"incprec", 0, 1}, {"incprec_anti", 1, 1}};
      for (const auto &m : modes) {
        // Each mode has to start from the same state as the plain pass. Increased precision uses
        // two steps per number, so the position after a pass also differs between modes.
        RngStream_ResetStartSubstream(g);
        RngStream_SetAntithetic(g, m.anti);
        RngStream_IncreasedPrecis(g, m.incprec);
        const auto &expect = ref.values.at({m.mode, st, sb});
        for (size_t k = 0; k < expect.size(); ++k)
          EXPECT_EQ(RngStream_RandU01(g), expect[k]) << m.mode << " k = " << k;
      }
      // Both flags stay set until changed, and the next substream begins with a plain pass, so
      // they are cleared here.
      RngStream_SetAntithetic(g, 0);
      RngStream_IncreasedPrecis(g, 0);
      RngStream_ResetStartSubstream(g);
    }
    // At this point the substream start is that of substream 1. Going back to the start of the
    // stream must restore Bg as well as the current state.
    RngStream_ResetStartStream(g);
    EXPECT_EQ(state(g), ref.start.at({st, 0}));
    EXPECT_EQ(vec6(g->Bg), ref.start.at({st, 0}));
  }
  reset_package_seed();
}

// In a process where nothing has touched the package seed, the main default
// generator takes stream 0, the auxiliary default stream 1, and the next
// stream created starts at stream 2. The check runs in a child process that
// runs this test alone (death-test style "threadsafe" starts the program
// afresh), so no other test can have created a stream before.
TEST(RngStreamFreshProcess, DefaultsTakeTheFirstStreams) {
  // Reading the reference file creates no stream, so doing it before the child body does not
  // disturb the numbering under test.
  const auto ref = load_streams();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto child = [&ref] {
    bool ok = true;
    // The order of the calls is the point of the check: each default generator takes the next
    // stream on its first use, so asking for the auxiliary one first would swap streams 0 and 1.
    MORV_URNG *main_urng = morv_get_default_urng();
    auto *main_stream = static_cast<RngStream>(main_urng->state);
    // The state is compared before the first sample, since a draw moves it on.
    ok &= state(main_stream) == ref.start.at({0, 0});
    ok &= std::string(main_stream->name) == "URNG_main";
    // A null generator stands for the main default, so this must be the first number of stream 0.
    ok &= morv_urng_sample(nullptr) == ref.values.at({"plain", 0, 0})[0];
    MORV_URNG *aux = morv_get_default_urng_aux();
    ok &= std::string(static_cast<RngStream>(aux->state)->name) == "URNG_aux";
    ok &= morv_urng_sample(aux) == ref.values.at({"plain", 1, 0})[0];
    RngStream g = RngStream_CreateStream(nullptr);
    ok &= state(g) == ref.start.at({2, 0});
    RngStream_DeleteStream(&g);
    if (!ok) std::fprintf(stderr, "defaults did not take streams 0, 1; next is not 2\n");
    // The exit code carries the verdict to the parent. The empty pattern in EXPECT_EXIT accepts
    // whatever was written to stderr, so the message above serves only as a diagnosis.
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}

// A plain exact-integer recurrence with the formulas of the double-precision
// form for the numbers, run side by side with the generator.
struct RefStream {
  // Each half is kept oldest value first: s[0..2] modulo m1 and s[3..5] modulo m2. Signed 64 bits
  // are ample, as the largest product is about 1403580 * 2^32, or 6e15.
  std::int64_t s[6];
  bool anti;
  double u01() {
    std::int64_t p1 = (1403580 * s[1] - 810728 * s[0]) % 4294967087LL;
    // The C++ remainder takes the sign of the dividend, so a negative result is moved up into
    // 0..m1-1; the second component is treated likewise with m2.
    if (p1 < 0) p1 += 4294967087LL;
    std::int64_t p2 = (527612 * s[5] - 1370589 * s[3]) % 4294944443LL;
    if (p2 < 0) p2 += 4294944443LL;
    s[0] = s[1], s[1] = s[2], s[2] = p1;
    s[3] = s[4], s[4] = s[5], s[5] = p2;
    const double norm = 2.328306549295728e-10;
    // For p1 = 5, p2 = 3 the number is 2 * norm; for p1 = 3, p2 = 5 it is (-2 + 4294967087) * norm
    // = 4294967085 * norm. Equal values take the second branch, which keeps 0 out of the range.
    const double u = (p1 > p2) ? (p1 - p2) * norm : (p1 - p2 + 4294967087.0) * norm;
    return anti ? 1.0 - u : u;
  }
  // Two steps make one number: the second is scaled by fact = 2^-24 and fills in bits below those
  // of the first. The sum can leave the unit interval by a tiny amount and is then shifted back by
  // 1.
  double u53() {
    const double fact = 5.9604644775390625e-8;
    double u = u01();
    if (anti) {
      // With anti set, u01() already returns 1 - u, so subtracting 1 leaves -u and the second part
      // is taken away. That mirrors the plain case, and here the sum can fall below 0 instead of
      // reaching 1.
      u += (u01() - 1.0) * fact;
      return (u < 0.0) ? u + 1.0 : u;
    }
    u += u01() * fact;
    return (u < 1.0) ? u : u - 1.0;
  }
};

TEST(RngStreamStep, MatchesIntegerRecurrenceOverAMillionDraws) {
  // The seeds are the initial package seed, small values, the largest value allowed in every slot,
  // a state that is nearly all zeros, and large mixed values.
  const State seeds[] = {{12345, 12345, 12345, 12345, 12345, 12345},
                         {1, 2, 3, 4, 5, 6},
                         {kM1 - 1, kM1 - 1, kM1 - 1, kM2 - 1, kM2 - 1, kM2 - 1},
                         {0, 0, 1, 0, 0, 1},
                         {2718281828, 3141592653, 1414213562, 1732050807, 2236067977, 2645751311}};
  constexpr int n = 1000000;
  Stream g;
  for (const State &seed : seeds)
    for (int mode = 0; mode < 4; ++mode) {
      // Bit 0 of mode selects antithetic numbers and bit 1 increased precision, so mode 3 has
      // both.
      const bool anti = mode & 1, incprec = mode & 2;
      ASSERT_EQ(RngStream_SetSeed(g, seed.data()), 0);
      RngStream_SetAntithetic(g, anti);
      RngStream_IncreasedPrecis(g, incprec);
      RefStream ref{{}, anti};
      for (int i = 0; i < 6; ++i)
        ref.s[i] = static_cast<std::int64_t>(seed[i]);
      int mismatches = 0, first = -1;
      for (int i = 0; i < n; ++i) {
        const double expect = incprec ? ref.u53() : ref.u01();
        // Differences are counted rather than reported one by one, because an early error would
        // otherwise print up to a million failures. The counter is touched only on a mismatch, so
        // first keeps the index of the earliest one.
        if (RngStream_RandU01(g) != expect && mismatches++ == 0) first = i;
      }
      EXPECT_EQ(mismatches, 0) << "seed " << seed[0] << " anti " << anti << " incprec " << incprec
                               << " first at " << first;
      // The final states must agree too. The reference keeps its values in 0..m-1, so the cast to
      // unsigned changes nothing.
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(g->Cg[i], static_cast<unsigned long>(ref.s[i]));
    }
}

// A 53-bit number whose first part is the largest 32-bit number wraps round
// past 1 (past 0 for antithetic numbers). The start state is one step before
// a state with p1 = m1 - 1 and p2 = 0, found by stepping back; the second
// part, from the step after, is about 0.406.
TEST(RngStreamStep, IncreasedPrecisionWrapsAtTheEnds) {
  // The first part is (m1 - 1) * norm, about 1 - 4.7e-10, and the second adds about 0.406 * 2^-24
  // = 2.4e-8. The sum passes 1 and wraps to about 2.4e-8; the antithetic number goes below 0 and
  // wraps to just under 1.
  const State target = {5, 1234567890, kM1 - 1, 7, 8, 0};
  Stream g;
  ASSERT_EQ(RngStream_SetSeed(g, target.data()), 0);
  // The generator steps before it forms a number, so the start must lie one step earlier for the
  // first draw to land on the target.
  RngStream_AdvanceState(g, 0, -1);
  const State start = state(g);
  for (int anti = 0; anti < 2; ++anti) {
    RngStream_SetSeed(g, start.data());
    RngStream_IncreasedPrecis(g, 1);
    RngStream_SetAntithetic(g, anti);
    RefStream ref{{}, anti == 1};
    for (int i = 0; i < 6; ++i)
      ref.s[i] = static_cast<std::int64_t>(start[i]);
    const double expect = ref.u53();
    const double u = RngStream_RandU01(g);
    EXPECT_EQ(u, expect) << "anti " << anti;
    // Agreement with the reference alone would also hold if no wrap took place. This check shows
    // that the chosen state really reaches that branch.
    EXPECT_TRUE(anti ? u > 0.99 : u < 0.01) << u; // wrapped round
    EXPECT_TRUE(u > 0.0 && u < 1.0);
  }
}

// When the two components are equal the number is m1 * norm, just below 1,
// and never 0. The start state is one step before such a state.
TEST(RngStreamStep, EqualComponentsGiveTheTopNumber) {
  const State target = {5, 6, 1000, 7, 8, 1000};
  Stream g;
  ASSERT_EQ(RngStream_SetSeed(g, target.data()), 0);
  RngStream_AdvanceState(g, 0, -1);
  const State start = state(g);
  // With p1 = p2 = 1000 the formula reduces to (0 + m1) * norm, about 1 - 2.3e-10. The product is
  // written the same way here so that the rounding is identical and exact comparison is valid.
  const double top = 4294967087.0 * 2.328306549295728e-10;
  EXPECT_EQ(RngStream_RandU01(g), top);
  EXPECT_EQ(state(g), target);
  RngStream_SetSeed(g, start.data());
  RngStream_SetAntithetic(g, 1);
  // The antithetic partner is about 2.3e-10, so this end of the range stays above 0 as well.
  EXPECT_EQ(RngStream_RandU01(g), 1.0 - top);
}

// Uniformity of single numbers and of pairs, plain and with increased
// precision: chi-square over 1000 cells and over 32 x 32 cells.
TEST(RngStreamStatistics, NumbersAndPairsAreUniform) {
  constexpr int n = 1000000;
  Stream g;
  for (int incprec = 0; incprec < 2; ++incprec) {
    RngStream_IncreasedPrecis(g, incprec);
    std::vector<double> single(1000, 0.0), pairs(1024, 0.0);
    for (int i = 0; i < n; ++i) {
      const double u = RngStream_RandU01(g), v = RngStream_RandU01(g);
      // The range is asserted before u and v are used as cell indices, because a value of 1 would
      // index past the end of both tables.
      ASSERT_TRUE(u > 0.0 && u < 1.0 && v > 0.0 && v < 1.0);
      single[static_cast<int>(u * 1000)] += 1;
      // The pair cell is row * 32 + column: u = 0.5, v = 0.25 gives 16 * 32 + 8 = 520.
      pairs[static_cast<int>(u * 32) * 32 + static_cast<int>(v * 32)] += 1;
    }
    // The random numbers are compared with a limit of 1e-4, so ordinary scatter passes and only a
    // gross departure from equal cells fails.
    EXPECT_GT(morvtest::chi2_pvalue(single, std::vector<double>(1000, 1.0)), 1e-4);
    EXPECT_GT(morvtest::chi2_pvalue(pairs, std::vector<double>(1024, 1.0)), 1e-4);
  }
}

TEST(RngStreamCalls, ResetsRepeatTheSequence) {
  Stream g;
  std::vector<double> first(20), again(20);
  for (auto &u : first)
    u = RngStream_RandU01(g);
  RngStream_ResetStartStream(g);
  for (auto &u : again)
    u = RngStream_RandU01(g);
  EXPECT_EQ(first, again);

  // The same check is repeated from a later substream, where the start of the substream and the
  // start of the stream are different states.
  RngStream_ResetNextSubstream(g);
  const State sub = state(g);
  for (auto &u : first)
    u = RngStream_RandU01(g);
  RngStream_ResetStartSubstream(g);
  EXPECT_EQ(state(g), sub);
  for (auto &u : again)
    u = RngStream_RandU01(g);
  EXPECT_EQ(first, again);

  // back to the start of the stream, not of the substream
  RngStream_ResetStartStream(g);
  EXPECT_EQ(state(g), vec6(g->Ig));
  EXPECT_EQ(vec6(g->Bg), vec6(g->Ig));
}

TEST(RngStreamCalls, TwoNextSubstreamsAdvanceBy2To77) {
  Stream g, h;
  // h was created as a different stream; taking over the initial state of g gives both the same
  // origin.
  RngStream_SetSeed(h, vec6(g->Ig).data());
  // These draws must have no effect on the result, since the jump starts from the beginning of the
  // substream and not from the current state.
  for (int i = 0; i < 5; ++i)
    RngStream_RandU01(g);
  RngStream_ResetNextSubstream(g);
  RngStream_ResetNextSubstream(g);
  // Two jumps of 2^76 steps are 2^77 steps, which the advance makes in one call with e = 77, c =
  // 0.
  RngStream_AdvanceState(h, 77, 0);
  EXPECT_EQ(state(g), state(h));
  EXPECT_EQ(vec6(g->Bg), state(h));
  EXPECT_EQ(vec6(h->Bg), vec6(h->Ig)); // advancing leaves Bg and Ig
}

TEST(RngStreamCalls, AntitheticIsOneMinus) {
  Stream g;
  std::vector<double> u(1000);
  for (auto &x : u)
    x = RngStream_RandU01(g);
  RngStream_ResetStartStream(g);
  RngStream_SetAntithetic(g, 1);
  // Exact equality is right here: the antithetic number is formed as 1.0 - u from the same rounded
  // u.
  for (double x : u)
    EXPECT_EQ(RngStream_RandU01(g), 1.0 - x);
}

// Advancing by (e, c) against the reference file: 2^e + c steps for e > 0,
// -2^-e + c for e < 0, c for e = 0.
TEST(RngStreamAdvance, MatchesReference) {
  const auto lines = data_lines("rngstream_advance.txt");
  // A lower bound on the lines keeps a truncated data file from passing with few or no cases
  // checked.
  ASSERT_GE(lines.size(), 50u);
  Stream g;
  for (const auto &line : lines) {
    // A line holds a tag, which is not used, then e, c, six start values and six expected values.
    // For example e = 3, c = -1 means 7 steps forward, and e = -3, c = 1 means 7 steps back.
    std::istringstream is(line);
    std::string tag;
    long e, c;
    State start, expect;
    is >> tag >> e >> c;
    for (auto &x : start)
      is >> x;
    for (auto &x : expect)
      is >> x;
    ASSERT_EQ(RngStream_SetSeed(g, start.data()), 0);
    RngStream_AdvanceState(g, e, c);
    EXPECT_EQ(state(g), expect) << "e = " << e << ", c = " << c << ", from " << start[0];
    // Seeding set all three states to start, and the advance may move only the current one.
    EXPECT_EQ(vec6(g->Bg), start);
    EXPECT_EQ(vec6(g->Ig), start);
  }
}

TEST(RngStreamAdvance, OneStepForwardAndBack) {
  Stream g, h;
  // A few draws first, so that the step is tested from a state inside the stream rather than from
  // its seed.
  for (int i = 0; i < 3; ++i)
    RngStream_RandU01(g);
  const State before = state(g);
  RngStream_RandU01(g);
  const State after = state(g);
  RngStream_SetSeed(h, before.data());
  RngStream_AdvanceState(h, 0, 1);
  EXPECT_EQ(state(h), after);
  RngStream_AdvanceState(h, 0, -1);
  EXPECT_EQ(state(h), before);
  // extreme arguments are taken by magnitude without overflow; one step back
  // from LONG_MIN + 1 steps equals LONG_MIN steps
  RngStream_AdvanceState(h, 0, LONG_MIN + 1);
  RngStream_AdvanceState(h, 0, -1);
  const State far = state(h);
  RngStream_SetSeed(h, before.data());
  RngStream_AdvanceState(h, 0, LONG_MIN);
  EXPECT_EQ(state(h), far);
}

// Builds the exact text expected on stderr; for i = 0 and m = "m1" the middle line reads "ERROR:
// Seed[0] >= m1, Seed is not set." Stars and blank lines count, since the tests compare whole
// strings.
std::string seed_message(int i, const char *m) {
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "****************************************\nERROR: Seed[%1d] >= %s, Seed is not "
                "set.\n****************************************\n\n",
                i, m);
  return buf;
}
const std::string kFirstZero =
    "****************************\nERROR: First 3 seeds = 0.\n****************************\n\n";
const std::string kLastZero =
    "****************************\nERROR: Last 3 seeds = 0.\n****************************\n\n";

struct BadSeed {
  State seed;
  std::string message;
};

// One table serves both the stream seed and the package seed, which must reject the same input
// with the same text. Only the first offending value is reported: in the last row slots 1 and 4
// are both too large and the message names slot 1.
std::vector<BadSeed> bad_seeds() {
  return {
      {{kM1, 1, 1, 1, 1, 1}, seed_message(0, "m1")},
      {{1, 1, ULONG_MAX, 1, 1, 1}, seed_message(2, "m1")},
      {{1, 1, 1, kM2, 1, 1}, seed_message(3, "m2")},
      {{1, 1, 1, 1, kM2, 1}, seed_message(4, "m2")},
      {{1, 1, 1, 1, 1, kM1 - 1}, seed_message(5, "m2")}, // valid for m1, not for m2
      {{0, 0, 0, 1, 1, 1}, kFirstZero},
      {{1, 1, 1, 0, 0, 0}, kLastZero},
      // checks in order: ranges first, then the first and the last three
      {{0, 0, 0, 0, 0, 0}, kFirstZero},
      {{kM1, 0, 0, 0, 0, 0}, seed_message(0, "m1")},
      {{0, 0, 0, kM2, 0, 0}, seed_message(3, "m2")},
      {{1, kM1, 1, 1, kM2, 1}, seed_message(1, "m1")},
  };
}

TEST(RngStreamSeeds, InvalidStreamSeedIsRejectedWithItsMessage) {
  Stream g;
  // A jump and a draw make Cg, Bg and Ig three different states, so a rejected seed that overwrote
  // or mixed up one of them would show.
  RngStream_ResetNextSubstream(g);
  RngStream_RandU01(g);
  const State cg = state(g), bg = vec6(g->Bg), ig = vec6(g->Ig);
  for (const auto &bad : bad_seeds()) {
    // Starting from 0 means the -1 checked below can only come from the call.
    int result = 0;
    const std::string err =
        captured_stderr([&] { result = RngStream_SetSeed(g, bad.seed.data()); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(err, bad.message);
    EXPECT_EQ(state(g), cg);
    EXPECT_EQ(vec6(g->Bg), bg);
    EXPECT_EQ(vec6(g->Ig), ig);
  }
}

TEST(RngStreamSeeds, InvalidPackageSeedIsRejectedWithItsMessage) {
  // The start seed differs from each row of the table, so a bad seed that was stored in spite of
  // the error would be noticed in the stream created at the end.
  const unsigned long start[6] = {11, 22, 33, 44, 55, 66};
  ASSERT_EQ(RngStream_SetPackageSeed(start), 0);
  for (const auto &bad : bad_seeds()) {
    int result = 0;
    const std::string err =
        captured_stderr([&] { result = RngStream_SetPackageSeed(bad.seed.data()); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(err, bad.message);
  }
  Stream g; // the package seed is still the last valid one
  EXPECT_EQ(state(g), vec6(start));
  reset_package_seed();
}

TEST(RngStreamSeeds, ValidSeedsAreTakenSilently) {
  // These sit on the edge of what is allowed: the largest value in every slot, and zeros wherever
  // each half still has one nonzero value.
  const State good[] = {{kM1 - 1, kM1 - 1, kM1 - 1, kM2 - 1, kM2 - 1, kM2 - 1},
                        {0, 0, 1, 0, 1, 0},
                        {7, 0, 0, 0, 0, 9}};
  Stream g;
  for (const State &seed : good) {
    RngStream_RandU01(g);
    int result = -1;
    EXPECT_EQ(captured_stderr([&] { result = RngStream_SetSeed(g, seed.data()); }), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(state(g), seed);
    EXPECT_EQ(vec6(g->Bg), seed);
    EXPECT_EQ(vec6(g->Ig), seed);

    EXPECT_EQ(captured_stderr([&] { result = RngStream_SetPackageSeed(seed.data()); }), "");
    EXPECT_EQ(result, 0);
    // A new stream starts at the package seed, which makes the stored seed visible. It has to be
    // created anew for each seed, as creation also moves the package seed on.
    Stream next;
    EXPECT_EQ(state(next), seed);
  }
  reset_package_seed();
}

TEST(RngStreamPrint, WriteStateAndWriteStateFull) {
  Stream named("g1"), unnamed(nullptr), empty("");
  const unsigned long ig[6] = {1, 2, 3, 4, 5, 6};
  // The fields are written directly so that Ig, Bg and Cg hold different values and a printout
  // that confused them would fail. The values m1 - 1 and m2 - 1 in bg do not fit a signed 32-bit
  // integer and must still print as positive.
  for (RngStream g : {named.g, unnamed.g, empty.g}) {
    RngStream_SetSeed(g, ig);
    const unsigned long bg[6] = {4294967086UL, 0, 7, 4294944442UL, 8, 0};
    const unsigned long cg[6] = {10, 20, 30, 40, 50, 60};
    for (int i = 0; i < 6; ++i)
      g->Bg[i] = bg[i], g->Cg[i] = cg[i];
  }
  RngStream_SetAntithetic(named, 1);

  EXPECT_EQ(captured_stdout([&] { RngStream_WriteState(named); }),
            "The current state of the Rngstream g1:\n   Cg = { 10, 20, 30, 40, 50, 60 }\n\n");
  EXPECT_EQ(captured_stdout([&] { RngStream_WriteState(unnamed); }),
            "The current state of the Rngstream:\n   Cg = { 10, 20, 30, 40, 50, 60 }\n\n");
  // An empty name prints like a missing one, without a trailing space before the colon.
  EXPECT_EQ(captured_stdout([&] { RngStream_WriteState(empty); }),
            "The current state of the Rngstream:\n   Cg = { 10, 20, 30, 40, 50, 60 }\n\n");

  // Both full printouts share this part, since the two streams differ just in name and flags.
  const std::string body = "   Ig = { 1, 2, 3, 4, 5, 6 }\n"
                           "   Bg = { 4294967086, 0, 7, 4294944442, 8, 0 }\n"
                           "   Cg = { 10, 20, 30, 40, 50, 60 }\n\n";
  EXPECT_EQ(captured_stdout([&] { RngStream_WriteStateFull(named); }),
            "The RngStream g1:\n   Anti = true\n   IncPrec = false\n" + body);
  RngStream_IncreasedPrecis(unnamed, 1);
  EXPECT_EQ(captured_stdout([&] { RngStream_WriteStateFull(unnamed); }),
            "The RngStream:\n   Anti = false\n   IncPrec = true\n" + body);

  EXPECT_EQ(captured_stdout([] {
              RngStream_WriteState(nullptr);
              RngStream_WriteStateFull(nullptr);
            }),
            "");
}

TEST(RngStreamRandInt, FormulaRangeAndUniformity) {
  Stream g, twin;
  // A range of one value must return that value, also at the two ends of int; the width is 1, so
  // the truncated product is 0.
  for (int i : {INT_MIN, -5, 0, 17, INT_MAX})
    EXPECT_EQ(RngStream_RandInt(g, i, i), i);

  // i + (int)((j - i + 1) u) with the same numbers
  RngStream_SetSeed(g, vec6(g->Ig).data());
  // Both generators now stand at the same state, so twin supplies the very u that RandInt uses
  // inside g.
  RngStream_SetSeed(twin, vec6(g->Ig).data());
  for (int k = 0; k < 1000; ++k) {
    const double u = RngStream_RandU01(twin);
    // The width is 9 - (-3) + 1 = 13. For u = 0.5 the product 6.5 is cut to 6 and the result is 3.
    EXPECT_EQ(RngStream_RandInt(g, -3, 9), -3 + static_cast<int>(13.0 * u));
  }

  std::vector<double> counts(6, 0.0);
  for (int k = 0; k < 600000; ++k) {
    const int x = RngStream_RandInt(g, 1, 6);
    ASSERT_TRUE(x >= 1 && x <= 6) << x;
    counts[x - 1] += 1;
  }
  EXPECT_GT(morvtest::chi2_pvalue(counts, std::vector<double>(6, 1.0)), 1e-4);

  // the full range of int: the width 2^32 does not overflow
  RngStream_SetSeed(twin, state(g).data());
  int negative = 0;
  for (int k = 0; k < 1000; ++k) {
    const double u = RngStream_RandU01(twin);
    const int x = RngStream_RandInt(g, INT_MIN, INT_MAX);
    // The product is cut to a 64-bit integer because it can exceed INT_MAX: u = 0.5 gives
    // 2147483648, and adding INT_MIN gives 0.
    EXPECT_EQ(x, INT_MIN + static_cast<long long>(4294967296.0 * u));
    negative += x < 0;
  }
  // About 500 of the 1000 values should be negative, with a standard deviation near 16, so these
  // limits lie more than six deviations away.
  EXPECT_GT(negative, 400);
  EXPECT_LT(negative, 600);
}

TEST(RngStreamCalls, DeleteStreamClearsTheVariable) {
  // A bare handle is used instead of the owning Stream, because the test deletes the stream itself
  // and then looks at the variable.
  RngStream g = RngStream_CreateStream("temporary");
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(g->name, "temporary");
  RngStream_DeleteStream(&g);
  EXPECT_EQ(g, nullptr);
  RngStream_DeleteStream(&g); // a null stream does nothing
  RngStream_DeleteStream(nullptr);
}

TEST(RngStreamCalls, NewStreamDefaults) {
  Stream g(nullptr);
  EXPECT_EQ(g.g->name, nullptr);
  EXPECT_EQ(g.g->Anti, 0);
  EXPECT_EQ(g.g->IncPrec, 0);
  // A new stream stands at the start of its first substream, so its current, substream and stream
  // states coincide.
  EXPECT_EQ(vec6(g.g->Bg), state(g));
  EXPECT_EQ(vec6(g.g->Ig), state(g));
}

} // namespace
