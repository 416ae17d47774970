// A stream wrapped as a uniform generator object.
#include "rngstream_support.h"
#include "urng/urng_int.h"

using namespace rngtest;

namespace {

class RngStreamUrng : public morvtest::WithReports {};

TEST_F(RngStreamUrng, NullStreamIsReported) {
  EXPECT_EQ(morv_urng_rngstreamptr_new(nullptr), nullptr);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, "URNG");
  EXPECT_EQ(rec.last().type, "error");
  EXPECT_EQ(rec.last().file, "src/urng/urng_rngstream");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().reason, "Cannot create RNGSTREAM object");
}

// The object draws the stream's numbers; reset, substreams and antithetic
// numbers act on the stream; there is no seeding, syncing or array routine.
TEST_F(RngStreamUrng, CallsActOnTheStream) {
  MORV_URNG *u = morv_urng_rngstream_new("wrapped");
  ASSERT_NE(u, nullptr);
  // The state pointer is the stream itself, so the test can read its fields directly.
  auto g = static_cast<RngStream>(u->state);
  EXPECT_STREQ(g->name, "wrapped");
  EXPECT_EQ(u->seed, nullptr);
  EXPECT_EQ(u->sync, nullptr);
  EXPECT_EQ(u->sample_array, nullptr);

  Stream twin;
  // Seeded from the start of g before any number is drawn, so both streams run in step from here
  // on.
  RngStream_SetSeed(twin, vec6(g->Ig).data());
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(morv_urng_sample(u), RngStream_RandU01(twin));
  double x[10];
  // Without an array routine the ten numbers are single draws, so the twin must stay in step
  // through them.
  EXPECT_EQ(morv_urng_sample_array(u, x, 10), 10);
  for (double v : x)
    EXPECT_EQ(v, RngStream_RandU01(twin));

  EXPECT_EQ(morv_urng_nextsub(u), MORV_OK);
  RngStream_ResetNextSubstream(twin);
  EXPECT_EQ(state(g), state(twin));
  // The first number of the new substream, kept as the reference for both resetsub calls.
  const double first = morv_urng_sample(u);
  EXPECT_EQ(morv_urng_resetsub(u), MORV_OK);
  EXPECT_EQ(morv_urng_sample(u), first);

  EXPECT_EQ(morv_urng_anti(u, 1), MORV_OK);
  EXPECT_EQ(g->Anti, 1);
  // Going back to the start of the substream leaves the antithetic flag on, so the same step now
  // gives 1 - first, for instance 0.7 where first was 0.3.
  EXPECT_EQ(morv_urng_resetsub(u), MORV_OK);
  EXPECT_EQ(morv_urng_sample(u), 1.0 - first);
  morv_urng_anti(u, 0);

  // Undoes the move to the next substream as well: the current state and the substream start both
  // return to the stream's start.
  EXPECT_EQ(morv_urng_reset(u), MORV_OK);
  EXPECT_EQ(state(g), vec6(g->Ig));
  EXPECT_EQ(vec6(g->Bg), vec6(g->Ig));
  EXPECT_EQ(rec.size(), 0u);

  EXPECT_EQ(morv_urng_seed(u, 123), MORV_ERR_URNG_MISSING);
  EXPECT_TRUE(rec.has(MORV_ERR_URNG_MISSING, "seeding function"));
  EXPECT_EQ(morv_urng_sync(u), MORV_ERR_URNG_MISSING);
  EXPECT_TRUE(rec.has(MORV_ERR_URNG_MISSING, "sync"));
  morv_urng_free(u); // deletes the stream (the sanitizer build sees a leak otherwise)
}

TEST_F(RngStreamUrng, WrapsAStreamWhereItStands) {
  RngStream g = RngStream_CreateStream(nullptr);
  RngStream_IncreasedPrecis(g, 1);
  // Moves g away from its start, so an object that reset the stream while wrapping it would
  // disagree with the twin.
  for (int i = 0; i < 7; ++i)
    RngStream_RandU01(g);
  Stream twin;
  // Takes the current state, not the start in Ig. The precision flag is not among these six values
  // and is set separately on the next line.
  RngStream_SetSeed(twin, state(g).data());
  RngStream_IncreasedPrecis(twin, 1);
  MORV_URNG *u = morv_urng_rngstreamptr_new(g);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->state, g);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(morv_urng_sample(u), RngStream_RandU01(twin));
  // Frees g too, since the object owns the stream it wraps; a separate RngStream_DeleteStream here
  // would delete it twice.
  morv_urng_free(u);
}

} // namespace
