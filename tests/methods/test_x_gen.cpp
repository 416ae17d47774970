// Generic parameter and generator objects, generator lists, UNIF.
#include <cmath>
#include <cstring>
#include <string>

#include "methods/x_gen_int.h"
#include "support/morvel_test.h"

namespace {

using morvtest::WithReports;

// a uniform generator that returns a fixed cycle of numbers
struct Cycle {
  // The array is only read and is not owned here, so it has to outlive the Cycle and hold at least
  // n numbers.
  const double *values;
  // pos is the index of the number to be returned next and stays within 0 to n - 1, which needs n
  // to be at least 1.
  int n, pos;
};
// Returns the number at pos and then steps pos, wrapping at n: with n = 4 the positions run 0, 1,
// 2, 3, 0. Everything that samples through the same state moves one common position.
double cycle_sample(void *state) {
  auto *c = static_cast<Cycle *>(state);
  const double u = c->values[c->pos];
  c->pos = (c->pos + 1) % c->n;
  return u;
}

// All four numbers are exact binary fractions, so the tests can compare variates with them by
// plain equality.
const double kValues[] = {0.125, 0.5, 0.875, 0.25};

class GenericObjects : public WithReports {
protected:
  // Declared before urng, because members are initialised in the order of declaration and urng
  // takes the address of this object.
  Cycle cycle{kValues, 4, 0};
  MORV_URNG *urng = morv_urng_new(cycle_sample, &cycle);
  // Runs after the test body, so a test has to free its own generators before urng goes away.
  void TearDown() override { morv_urng_free(urng); }
};

TEST_F(GenericObjects, UnifPassesUniformsThroughUnchanged) {
  MORV_PAR *par = morv_unif_new(nullptr);
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(morv_set_urng(par, urng), MORV_OK);
  MORV_GEN *gen = morv_init(par);
  ASSERT_NE(gen, nullptr);
  // Eight draws pass through the four numbers twice; draw 4 expects kValues[0] again.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(morv_sample_cont(gen), kValues[i % 4]);
  EXPECT_EQ(morv_get_urng(gen), urng);
  EXPECT_EQ(morv_get_urng_aux(gen), nullptr);
  EXPECT_EQ(morv_get_distr(gen), nullptr);
  EXPECT_EQ(std::string(morv_get_genid(gen)).rfind("UNIF.", 0), 0u);
  morv_free(gen);
  morv_free(nullptr);
  // The null passed to morv_free just before counts here too: it has to be accepted without a
  // report.
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(GenericObjects, UnifInfoTextIsReplacedNotAppended) {
  // The parameter object goes straight into morv_init and is not freed here; only after a refusal
  // does the caller still have to do that.
  MORV_GEN *gen = morv_init(morv_unif_new(nullptr));
  const std::string id = morv_get_genid(gen);
  // Built from the generator's own ID, because the number in it depends on how many IDs were made
  // before.
  const std::string plain = "generator ID: " + id +
                            "\n\ndistribution: uniform (0,1)\n\n"
                            "method: UNIF (wrapper for UNIForm random number generator)\n\n";
  EXPECT_EQ(morv_gen_info(gen, 0), plain);
  EXPECT_EQ(morv_gen_info(gen, 1),
            plain + "[Remark: allows using uniform random number generator in MORVEL framework]\n");
  // The short text is asked for again after the longer one, so a leftover tail of the help text
  // would show up here.
  EXPECT_EQ(morv_gen_info(gen, 0), plain);
  morv_free(gen);
  EXPECT_EQ(morv_gen_info(nullptr, 0), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
}

TEST_F(GenericObjects, CloneGetsNewIdAndSharesUniformGenerator) {
  MORV_PAR *par = morv_unif_new(nullptr);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  // The ID reads "UNIF." and then three digits; substr(5) skips the prefix and leaves the digits.
  const int id = std::stoi(std::string(morv_get_genid(gen)).substr(5));
  // Uses up one number of the ID counter between the generator and its clone. The caller owns the
  // returned string.
  char *other = _morv_make_genid("X");
  free(other);
  MORV_GEN *clone = morv_gen_clone(gen);
  ASSERT_NE(clone, nullptr);
  char expected[16];
  // The "X" ID took id + 1, so the clone gets id + 2. The counter wraps at 1000: after 999 the
  // expected text is UNIF.001.
  snprintf(expected, sizeof expected, "UNIF.%03d", (id + 2) % 1000);
  EXPECT_STREQ(morv_get_genid(clone), expected);
  EXPECT_EQ(morv_get_urng(clone), urng);
  EXPECT_EQ(morv_sample_cont(gen), kValues[0]);
  EXPECT_EQ(morv_sample_cont(clone), kValues[1]); // shared state
  morv_free(clone);
  morv_free(gen);
  EXPECT_EQ(morv_gen_clone(nullptr), nullptr);
  // The single report belongs to the null clone, so all the calls before it were silent.
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, "Clone");
}

// Each look at the last report follows directly on the call it belongs to, since the next report
// takes its place. The object ID differs from call to call.
TEST_F(GenericObjects, NullArgumentsOfGenericCalls) {
  EXPECT_EQ(morv_init(nullptr), nullptr);
  EXPECT_EQ(rec.last().objid, "(null)");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_reinit(nullptr), MORV_ERR_NULL_POINTER);
  morv_par_free(nullptr);
  EXPECT_EQ(rec.last().objid, "free");
  EXPECT_EQ(_morv_par_clone(nullptr), nullptr);
  EXPECT_EQ(rec.last().objid, "clone");
  EXPECT_EQ(morv_set_use_distr_privatecopy(nullptr, 0), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().objid, "");
  EXPECT_EQ(morv_set_urng(nullptr, urng), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().objid, "(null)");
  EXPECT_EQ(morv_set_urng_aux(nullptr, urng), MORV_ERR_NULL_POINTER);
  MORV_PAR *par = morv_unif_new(nullptr);
  // The parameter object is valid here, so the report names the missing argument instead of the
  // object.
  EXPECT_EQ(morv_set_urng(par, nullptr), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().objid, "URNG");
  EXPECT_EQ(morv_set_urng_aux(par, nullptr), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().objid, "URNGaux");
  // UNIF uses no auxiliary generator: refused without a report
  const size_t n = rec.size();
  EXPECT_EQ(morv_set_urng_aux(par, urng), MORV_ERR_GENERIC);
  EXPECT_EQ(morv_use_urng_aux_default(par), MORV_ERR_GENERIC);
  // n was taken before the two refused calls, so equality shows that neither of them reported.
  EXPECT_EQ(rec.size(), n);
  morv_par_free(par);
  // The four functions have one signature, which lets the list deduce a single pointer type.
  // Clearing in each round makes a size of 1 mean one report for that call.
  for (auto call : {morv_gen_sync, morv_gen_reset, morv_gen_nextsub, morv_gen_resetsub}) {
    rec.clear();
    EXPECT_EQ(call(nullptr), MORV_ERR_NULL_POINTER);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().objid, "URNG");
  }
  EXPECT_EQ(morv_gen_seed(nullptr, 1), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_gen_anti(nullptr, 1), MORV_ERR_NULL_POINTER);
}

TEST_F(GenericObjects, InitOfAnotherMethodsParameterObjectIsRefused) {
  MORV_PAR *par = morv_unif_new(nullptr);
  par->method = MORV_METH_DGT; // pretend another method made it
  EXPECT_EQ(morv_init(par), nullptr);
  // The report comes under UNIF although the method field now says DGT.
  EXPECT_EQ(rec.last().objid, "UNIF");
  EXPECT_EQ(rec.last().code, MORV_ERR_PAR_INVALID);
  morv_par_free(par); // still owned by the caller
}

// A reinit routine that fails at once; morv_reinit has to hand its code on to the caller.
int failing_reinit(MORV_GEN *) { return MORV_ERR_GEN_DATA; }

// Takes one generator through several states by overwriting its reinit and method fields. Each
// step builds on what the one before left behind, so the order matters.
TEST_F(GenericObjects, FailedReinitInstallsErrorSamplerOfTheKind) {
  MORV_PAR *par = morv_unif_new(nullptr);
  morv_set_urng(par, urng);
  MORV_GEN *gen = morv_init(par);
  // Kept so that the working routine can be put back for the repair step further down.
  auto *const unif_reinit = gen->reinit;
  EXPECT_EQ(morv_reinit(gen), MORV_OK);
  gen->reinit = failing_reinit;
  EXPECT_EQ(morv_reinit(gen), MORV_ERR_GEN_DATA);
  // Clears the error number, so the one read after the draw comes from the draw and not from the
  // failed reinit.
  morv_reset_errno();
  EXPECT_TRUE(std::isinf(morv_sample_cont(gen)));
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
  // without a reinit routine: reported, and sampling gives the error value
  gen->reinit = nullptr;
  rec.clear();
  EXPECT_EQ(morv_reinit(gen), MORV_ERR_GEN_NO_REINIT);
  EXPECT_EQ(rec.last().objid, morv_get_genid(gen));
  EXPECT_TRUE(std::isinf(morv_sample_cont(gen)));
  // the discrete kind returns 0
  gen->method = MORV_METH_DGT;
  // The reinit field is still null, so this call fails as well; the changed method now selects the
  // discrete error sampler.
  morv_reinit(gen);
  EXPECT_EQ(morv_sample_discr(gen), 0);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
  // an unknown kind keeps the sampler and reports
  gen->method = 0x00123456u;
  rec.clear();
  morv_reinit(gen);
  EXPECT_TRUE(rec.has(MORV_ERR_SHOULD_NOT_HAPPEN));
  EXPECT_EQ(rec.last().objid, "reinit");
  // the UNIF reinit repairs the sampler
  gen->method = MORV_METH_UNIF;
  gen->reinit = unif_reinit;
  EXPECT_EQ(morv_reinit(gen), MORV_OK);
  // Sets the cycle to its start by hand, so the expected number does not depend on how many
  // uniforms were used before.
  cycle.pos = 0;
  EXPECT_EQ(morv_sample_cont(gen), kValues[0]);
  // destroying a generator of another method is refused with a warning
  gen->method = MORV_METH_DGT;
  rec.clear();
  // The refusal has to leave the generator intact, because it is used again and freed below.
  morv_free(gen);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().code, MORV_ERR_GEN_INVALID);
  // With the wrong method still in place the next free would be refused too, and the generator
  // would leak.
  gen->method = MORV_METH_UNIF;
  morv_free(gen);
}

// A UNIF generator with a distribution of dimension 3, an auxiliary generator
// and a list of auxiliary generators, all UNIF (the sanitizer build checks
// that clone and free neither leak nor free twice).
MORV_GEN *unif_with_aux(MORV_URNG *urng, bool shared_list) {
  // Each call makes a separate UNIF generator, and all of them draw from the one urng.
  auto make = [urng] {
    MORV_PAR *par = morv_unif_new(nullptr);
    morv_set_urng(par, urng);
    return morv_init(par);
  };
  MORV_GEN *gen = make();
  gen->distr = morv_distr_cont_new();
  // The list below has no length field of its own; its three entries match this dimension.
  gen->distr->dim = 3;
  gen->use_privatecopy = 1;
  gen->aux_gen = make();
  if (shared_list) {
    // One generator entered three times, where the other branch makes three different ones.
    // Freeing must therefore tell a shared entry from separate ones.
    gen->aux_gen_list = _morv_gen_list_set(make(), 3);
  } else {
    // Taken from the library's allocator, because the array is released together with the
    // generator by morv_free.
    gen->aux_gen_list = static_cast<MORV_GEN **>(_morv_alloc(3 * sizeof(MORV_GEN *)));
    for (int i = 0; i < 3; ++i) gen->aux_gen_list[i] = make();
  }
  return gen;
}

TEST_F(GenericObjects, UniformGeneratorChangesReachAuxiliaryGenerators) {
  for (bool shared : {true, false}) {
    MORV_GEN *gen = unif_with_aux(urng, shared);
    MORV_GEN *clone = morv_gen_clone(gen);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->aux_gen, gen->aux_gen);
    EXPECT_NE(clone->distr, gen->distr);
    // The clone keeps the structure of the list: entries that were one generator are one generator
    // again, and separate ones stay separate.
    EXPECT_EQ(clone->aux_gen_list[0] == clone->aux_gen_list[1], shared);
    EXPECT_NE(clone->aux_gen_list[0], gen->aux_gen_list[0]);
    Cycle other_cycle{kValues, 4, 2};
    MORV_URNG *other = morv_urng_new(cycle_sample, &other_cycle);
    // The change call returns the uniform generator that was in use before.
    EXPECT_EQ(morv_chg_urng(clone, other), urng);
    EXPECT_EQ(clone->aux_gen->urng, other);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(clone->aux_gen_list[i]->urng, other);
    EXPECT_EQ(gen->aux_gen->urng, urng); // the source is untouched
    // none of them uses an auxiliary uniform generator
    EXPECT_EQ(morv_chg_urng_aux(clone, urng), nullptr);
    EXPECT_EQ(morv_chgto_urng_aux_default(clone), MORV_ERR_GENERIC);
    morv_free(clone);
    morv_free(gen);
    // Freed last in the round, since the clone and its auxiliary generators point to it until they
    // are gone.
    morv_urng_free(other);
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(GenericObjects, GeneratorListErrors) {
  EXPECT_EQ(_morv_gen_list_set(nullptr, 3), nullptr);
  EXPECT_EQ(rec.last().objid, "gen_list_set");
  MORV_GEN *gen = morv_init(morv_unif_new(nullptr));
  EXPECT_EQ(_morv_gen_list_set(gen, 0), nullptr);
  EXPECT_EQ(rec.last().reason, "dimension < 1");
  EXPECT_EQ(rec.last().code, MORV_ERR_PAR_SET_FAILED);
  // The first entry is good and the second is null, so the clone call has to look past the start
  // of the list before it refuses.
  MORV_GEN *list[2] = {gen, nullptr};
  EXPECT_EQ(_morv_gen_list_clone(list, 2), nullptr);
  EXPECT_EQ(rec.last().objid, "gen_list_clone");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(_morv_gen_list_clone(list, 0), nullptr);
  EXPECT_EQ(rec.last().reason, "dimension < 1");
  // A dimension of 0 is reported and frees nothing; gen is still freed once at the end.
  _morv_gen_list_free(list, 0);
  EXPECT_EQ(rec.last().objid, "gen_list_free");
  _morv_gen_list_free(nullptr, 3);
  morv_free(gen);
}

TEST_F(GenericObjects, ParameterCloneCopiesTheRecord) {
  MORV_PAR *par = morv_unif_new(nullptr);
  MORV_PAR *clone = _morv_par_clone(par);
  // The method's own record is duplicated, not shared, so each of the two objects can be freed
  // separately.
  EXPECT_NE(clone->method_par, par->method_par);
  EXPECT_EQ(clone->method, MORV_METH_UNIF);
  EXPECT_EQ(clone->urng, par->urng);
  EXPECT_EQ(morv_set_use_distr_privatecopy(clone, 0), MORV_OK);
  EXPECT_EQ(clone->use_privatecopy, 0);
  morv_par_free(clone);
  morv_par_free(par);
}

} // namespace
