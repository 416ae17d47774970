// The uniform generator object: optional routines, reports for missing ones,
// reset through the last seed, the array fallback, and the defaults.
#include <string>
#include <vector>

#include "support/morvel_test.h"
#include "urng/urng_int.h"

namespace {

// a counting generator that records what is done to it
struct Counter {
  int next = 0; // numbers are 0.001 * (1 + next)
  // Counts every call of counter_seed, refused ones included, while last below keeps only the last
  // seed that was taken.
  int seeds = 0;
  unsigned long last = 0;
  int resets = 0, nextsubs = 0, resetsubs = 0, syncs = 0, antis = 0, deletes = 0;
  int anti = 0;
};
Counter *ctr(void *s) { return static_cast<Counter *>(s); }
// The increment comes first, so a fresh Counter gives 0.001, then 0.002, and next always equals
// the count of numbers drawn since it was 0.
double counter_sample(void *s) { return 0.001 * ++ctr(s)->next; }
// takes every seed except 0, like the built-in generators
void counter_seed(void *s, unsigned long seed) {
  ++ctr(s)->seeds;
  if (seed == 0) return;
  ctr(s)->last = seed;
  // Seed 42 sets next to 42, so the following number is 0.043.
  ctr(s)->next = static_cast<int>(seed % 100);
}
void counter_reset(void *s) {
  ++ctr(s)->resets;
  ctr(s)->next = 0;
}
void counter_nextsub(void *s) { ++ctr(s)->nextsubs; }
void counter_resetsub(void *s) { ++ctr(s)->resetsubs; }
void counter_sync(void *s) { ++ctr(s)->syncs; }
void counter_anti(void *s, int a) {
  ++ctr(s)->antis;
  ctr(s)->anti = a;
}
void counter_delete(void *s) { ++ctr(s)->deletes; }
int counter_array(void *s, double *x, int n) {
  // writes at most three numbers
  const int m = n < 3 ? n : 3;
  // Negative numbers tell this routine's output apart from counter_sample's, though both advance
  // the same next.
  for (int i = 0; i < m; ++i)
    x[i] = -1.0 - ctr(s)->next++;
  return m;
}

class UrngObject : public morvtest::WithReports {
protected:
  // Expects exactly one report since the last clear, and clears it at the end so that the next
  // check in the same test starts from an empty recorder.
  void expect_report(int code, const char *reason, const char *file = "src/urng/urng") {
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().objid, "URNG");
    EXPECT_EQ(rec.last().type, "error");
    EXPECT_EQ(rec.last().file, file);
    EXPECT_EQ(rec.last().code, code);
    EXPECT_EQ(rec.last().reason, reason);
    rec.clear();
  }
};

TEST_F(UrngObject, NewNeedsASamplingRoutine) {
  Counter c;
  EXPECT_EQ(morv_urng_new(nullptr, &c), nullptr);
  expect_report(MORV_ERR_NULL_POINTER, "");

  MORV_URNG *u = morv_urng_new(counter_sample, &c);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->state, &c);
  // -1 means that no seed has been stored yet.
  EXPECT_EQ(u->last_seed, -1);
  EXPECT_EQ(u->sample_array, nullptr);
  EXPECT_EQ(u->sync, nullptr);
  EXPECT_EQ(u->seed, nullptr);
  EXPECT_EQ(u->reset, nullptr);
  EXPECT_EQ(u->nextsub, nullptr);
  EXPECT_EQ(u->resetsub, nullptr);
  EXPECT_EQ(u->anti, nullptr);
  EXPECT_EQ(u->delete_state, nullptr);
  EXPECT_EQ(morv_urng_sample(u), 0.001);
  EXPECT_EQ(morv_urng_sample(u), 0.002);
  morv_urng_free(u);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(UrngObject, SettersRejectANullObject) {
  // A braced list is evaluated from left to right, so report i belongs to result i in the loop
  // below.
  const std::vector<int> results = {
      morv_urng_set_sample_array(nullptr, counter_array),
      morv_urng_set_sync(nullptr, counter_sync),
      morv_urng_set_seed(nullptr, counter_seed),
      morv_urng_set_anti(nullptr, counter_anti),
      morv_urng_set_reset(nullptr, counter_reset),
      morv_urng_set_nextsub(nullptr, counter_nextsub),
      morv_urng_set_resetsub(nullptr, counter_resetsub),
      morv_urng_set_delete(nullptr, counter_delete),
  };
  ASSERT_EQ(rec.size(), results.size());
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i], MORV_ERR_NULL_POINTER) << i;
    EXPECT_EQ(rec.reports()[i].code, MORV_ERR_NULL_POINTER);
    EXPECT_EQ(rec.reports()[i].objid, "URNG");
    EXPECT_EQ(rec.reports()[i].reason, "");
  }
}

TEST_F(UrngObject, MissingRoutinesAreReported) {
  Counter c;
  MORV_URNG *u = morv_urng_new(counter_sample, &c);
  // The lambdas capture nothing and so convert to plain function pointers; they give the calls
  // with a second argument the same signature as the others.
  const struct {
    int (*call)(MORV_URNG *);
    const char *reason;
  } cases[] = {
      {morv_urng_sync, "sync"},
      {[](MORV_URNG *x) { return morv_urng_seed(x, 5); }, "seeding function"},
      {[](MORV_URNG *x) { return morv_urng_anti(x, 1); }, "antithetic flag"},
      {morv_urng_nextsub, "next substream"},
      {morv_urng_resetsub, "reset substream"},
      {morv_urng_reset, "reset"},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.reason);
    EXPECT_EQ(k.call(u), MORV_ERR_URNG_MISSING);
    expect_report(MORV_ERR_URNG_MISSING, k.reason);
  }
  EXPECT_EQ(u->last_seed, -1); // a failed seed is not stored
  morv_urng_free(u);
}

TEST_F(UrngObject, PresentRoutinesAreCalled) {
  Counter c;
  MORV_URNG *u = morv_urng_new(counter_sample, &c);
  EXPECT_EQ(morv_urng_set_sync(u, counter_sync), MORV_OK);
  EXPECT_EQ(morv_urng_set_anti(u, counter_anti), MORV_OK);
  EXPECT_EQ(morv_urng_set_nextsub(u, counter_nextsub), MORV_OK);
  EXPECT_EQ(morv_urng_set_resetsub(u, counter_resetsub), MORV_OK);
  EXPECT_EQ(morv_urng_set_delete(u, counter_delete), MORV_OK);
  EXPECT_EQ(morv_urng_sync(u), MORV_OK);
  EXPECT_EQ(morv_urng_anti(u, 7), MORV_OK);
  // Called twice, so that its count of 2 cannot be confused with the single call of resetsub.
  EXPECT_EQ(morv_urng_nextsub(u), MORV_OK);
  EXPECT_EQ(morv_urng_nextsub(u), MORV_OK);
  EXPECT_EQ(morv_urng_resetsub(u), MORV_OK);
  EXPECT_EQ(c.syncs, 1);
  EXPECT_EQ(c.antis, 1);
  EXPECT_EQ(c.anti, 7);
  EXPECT_EQ(c.nextsubs, 2);
  EXPECT_EQ(c.resetsubs, 1);
  EXPECT_EQ(rec.size(), 0u);
  // The Counter lives on the stack and counter_delete only counts, so c can still be read after
  // the object is gone.
  morv_urng_free(u);
  EXPECT_EQ(c.deletes, 1); // free hands the state to delete
  morv_urng_free(nullptr);
}

TEST_F(UrngObject, ResetThroughTheLastSeed) {
  Counter c;
  MORV_URNG *u = morv_urng_new(counter_sample, &c);
  // a seed routine alone is not enough: there is no seed to repeat yet
  morv_urng_set_seed(u, counter_seed);
  // The object could only reset by seeding again, and last_seed is still -1.
  EXPECT_EQ(morv_urng_reset(u), MORV_ERR_URNG_MISSING);
  expect_report(MORV_ERR_URNG_MISSING, "reset");

  EXPECT_EQ(morv_urng_seed(u, 42), MORV_OK);
  EXPECT_EQ(u->last_seed, 42);
  // Declarators are initialised in order, so a is 0.043 and b is 0.044.
  const double a = morv_urng_sample(u), b = morv_urng_sample(u);
  EXPECT_EQ(morv_urng_reset(u), MORV_OK);
  // One call came from the seeding and one from the reset, which passed the stored 42 again.
  EXPECT_EQ(c.seeds, 2);
  EXPECT_EQ(c.last, 42u);
  EXPECT_EQ(morv_urng_sample(u), a);
  EXPECT_EQ(morv_urng_sample(u), b);

  // a seed the routine rejects is still stored
  EXPECT_EQ(morv_urng_seed(u, 0), MORV_OK);
  // The seeding routine returns nothing, so the object cannot learn of the refusal: it holds 0
  // while the Counter still holds 42.
  EXPECT_EQ(u->last_seed, 0);
  EXPECT_EQ(c.last, 42u);

  // a reset routine takes precedence over seeding again
  morv_urng_set_reset(u, counter_reset);
  // Three by now: the seed 42, the reset that repeated it, and the refused 0. The reset below must
  // leave it there.
  const int seeds = c.seeds;
  EXPECT_EQ(morv_urng_reset(u), MORV_OK);
  EXPECT_EQ(c.resets, 1);
  EXPECT_EQ(c.seeds, seeds);
  EXPECT_EQ(rec.size(), 0u);
  morv_urng_free(u);
}

TEST_F(UrngObject, SampleArrayFallsBackToSingleNumbers) {
  Counter c;
  MORV_URNG *u = morv_urng_new(counter_sample, &c);
  // The nines are sentinels: x[5] must keep its own when five numbers are asked for.
  double x[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(morv_urng_sample_array(u, x, 5), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(x[i], 0.001 * (i + 1));
  EXPECT_EQ(x[5], 9);
  // A request for no numbers must not draw either, so next stays at 5.
  EXPECT_EQ(morv_urng_sample_array(u, x, 0), 0);
  EXPECT_EQ(c.next, 5);

  // the routine's own result is returned when it exists
  morv_urng_set_sample_array(u, counter_array);
  // With next at 5 the routine writes -6, -7 and -8 and returns 3, fewer than the five requested.
  // x[3] still holds 0.004 from the fallback call.
  EXPECT_EQ(morv_urng_sample_array(u, x, 5), 3);
  EXPECT_EQ(x[0], -6.0);
  EXPECT_EQ(x[3], 0.004);
  morv_urng_free(u);
}

// The two defaults are shared by the whole program, so this test must put both originals back
// before it ends. Each setter returns the object it replaces, and that return value is checked at
// every step.
TEST_F(UrngObject, DefaultsAreCreatedOnceAndReplaceable) {
  MORV_URNG *main_urng = morv_get_default_urng();
  ASSERT_NE(main_urng, nullptr);
  EXPECT_EQ(morv_get_default_urng(), main_urng);
  // The cast holds only while the default is the stream-based object made on first use; a test
  // that replaced it and did not restore it would break this line.
  EXPECT_STREQ(static_cast<RngStream>(main_urng->state)->name, "URNG_main");
  MORV_URNG *aux = morv_get_default_urng_aux();
  ASSERT_NE(aux, nullptr);
  EXPECT_NE(aux, main_urng);
  EXPECT_EQ(morv_get_default_urng_aux(), aux);
  EXPECT_STREQ(static_cast<RngStream>(aux->state)->name, "URNG_aux");

  Counter c;
  MORV_URNG *mine = morv_urng_new(counter_sample, &c);
  EXPECT_EQ(morv_set_default_urng(mine), main_urng);
  EXPECT_EQ(morv_get_default_urng(), mine);
  // The first number of the Counter shows that the call reached mine and not the stream used
  // before.
  EXPECT_EQ(morv_urng_sample(nullptr), 0.001); // null stands for the main default
  EXPECT_EQ(morv_urng_sample_array(nullptr, nullptr, 0), 0);

  // A refused null also returns the current default, so the return value alone does not show the
  // refusal; the report and the unchanged default do.
  EXPECT_EQ(morv_set_default_urng(nullptr), mine);
  expect_report(MORV_ERR_NULL_POINTER, "", "src/urng/urng_default");
  EXPECT_EQ(morv_get_default_urng(), mine);
  EXPECT_EQ(morv_set_default_urng(main_urng), mine);

  // The auxiliary default is a separate slot, tested with the same object once the main one has
  // been restored.
  EXPECT_EQ(morv_set_default_urng_aux(mine), aux);
  EXPECT_EQ(morv_get_default_urng_aux(), mine);
  EXPECT_EQ(morv_set_default_urng_aux(nullptr), mine);
  expect_report(MORV_ERR_NULL_POINTER, "", "src/urng/urng_default");
  EXPECT_EQ(morv_set_default_urng_aux(aux), mine);
  EXPECT_EQ(morv_get_default_urng_aux(), aux);
  // Freed last, when neither default refers to it any more; its state c goes out of scope right
  // after.
  morv_urng_free(mine);
}

} // namespace
