// Built-in uniform generators (fish, mstd, MRG31k3p) bit for bit against an
// exact-integer computation of their recurrences (tools/builtin_urng_reference.py,
// output in tests/data/builtin_urng.txt), their seeding and reset rules, and
// the random shift.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/morvel_test.h"

namespace {

using Key = std::pair<std::string, std::string>; // generator, seed
std::map<Key, std::vector<double>> load_reference() {
  std::map<Key, std::vector<double>> ref;
  std::ifstream in(std::string(MORVEL_TEST_DATA_DIR) + "/builtin_urng.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string name, seed;
    int index;
    std::string value;
    s >> name >> seed >> index >> value;
    ref[{name, seed}].push_back(std::strtod(value.c_str(), nullptr));
  }
  return ref;
}

struct Builtin {
  const char *name;
  MORV_URNG_SAMPLE_FN *sample;
  MORV_URNG_SEED_FN *seed;
  MORV_URNG_RESET_FN *reset;
  unsigned long modulus; // seeds from 1 to modulus - 1 are valid
};
const Builtin kBuiltins[] = {
    {"fish", morv_urng_fish, morv_urng_fish_seed, morv_urng_fish_reset, 2147483647ul},
    {"mstd", morv_urng_mstd, morv_urng_mstd_seed, morv_urng_mstd_reset, 2147483647ul},
    {"mrg31k3p", morv_urng_MRG31k3p, morv_urng_MRG31k3p_seed, morv_urng_MRG31k3p_reset,
     2147462579ul},
};

std::vector<double> draw(MORV_URNG_SAMPLE_FN *sample, size_t n) {
  std::vector<double> v(n);
  for (double &u : v)
    u = sample(nullptr);
  return v;
}

class BuiltinUrng : public morvtest::WithReports {};

// First: the initial states, before any test seeds the global generators.
TEST_F(BuiltinUrng, InitialStatesAndSeedsBitForBit) {
  const auto ref = load_reference();
  ASSERT_FALSE(ref.empty());
  for (const Builtin &b : kBuiltins) {
    const auto &initial = ref.at({b.name, "initial"});
    EXPECT_EQ(draw(b.sample, initial.size()), initial) << b.name;
    // the reset of a never seeded generator returns to the initial state
    b.reset(nullptr);
    EXPECT_EQ(draw(b.sample, initial.size()), initial) << b.name;
    for (const char *seed : {"1", "42", "2147462578"}) {
      const auto &expected = ref.at({b.name, seed});
      b.seed(nullptr, std::stoul(seed));
      EXPECT_EQ(draw(b.sample, expected.size()), expected) << b.name << " seed " << seed;
      b.reset(nullptr); // repeats from the seed
      EXPECT_EQ(draw(b.sample, expected.size()), expected) << b.name << " reset " << seed;
    }
  }
  EXPECT_EQ(rec.size(), 0u);
}

// Seeds that cannot make a valid state are refused and change nothing: 0,
// the modulus, and 2^32 (which would truncate to 0).
TEST_F(BuiltinUrng, InvalidSeedsChangeNothing) {
  for (const Builtin &b : kBuiltins) {
    b.seed(nullptr, 7);
    const auto expected = draw(b.sample, 5);
    for (unsigned long bad : {0ul, b.modulus, 4294967296ul}) {
      b.seed(nullptr, 7);
      rec.clear();
      b.seed(nullptr, bad);
      ASSERT_EQ(rec.size(), 1u) << b.name << " " << bad;
      EXPECT_EQ(rec.last().code, MORV_ERR_GENERIC);
      EXPECT_EQ(rec.last().reason, bad == 0 ? "seed = 0" : "seed out of range");
      EXPECT_EQ(draw(b.sample, 5), expected) << b.name << " " << bad;
      b.reset(nullptr); // the stored seed is still 7
      EXPECT_EQ(draw(b.sample, 5), expected);
    }
  }
  // through the object: "seed = 0" with the generator's identifier
  MORV_URNG *u = morv_urng_builtin();
  rec.clear();
  morv_urng_seed(u, 0);
  EXPECT_TRUE(rec.has(MORV_ERR_GENERIC, "seed = 0"));
  EXPECT_EQ(rec.last().objid, "URNG.mrg31k3p");
  morv_urng_free(u);
}

// Every object of one kind shares the one global stream.
TEST_F(BuiltinUrng, ObjectsShareOneStream) {
  const auto ref = load_reference();
  MORV_URNG *a = morv_urng_builtin(), *b = morv_urng_builtin();
  ASSERT_EQ(morv_urng_seed(a, 42), MORV_OK);
  const auto &mrg = ref.at({"mrg31k3p", "42"});
  EXPECT_EQ(morv_urng_sample(a), mrg[0]);
  EXPECT_EQ(morv_urng_sample(b), mrg[1]);
  EXPECT_EQ(morv_urng_reset(b), MORV_OK);
  EXPECT_EQ(morv_urng_sample(a), mrg[0]);
  MORV_URNG *aux = morv_urng_builtin_aux();
  morv_urng_seed(aux, 42);
  EXPECT_EQ(morv_urng_sample(aux), ref.at({"fish", "42"})[0]);
  for (MORV_URNG *u : {a, b, aux})
    morv_urng_free(u);

  MORV_URNG *v = morv_urng_fvoid_new(morv_urng_mstd, morv_urng_mstd_reset);
  morv_urng_mstd_seed(nullptr, 1);
  EXPECT_EQ(morv_urng_sample(v), ref.at({"mstd", "1"})[0]);
  EXPECT_EQ(morv_urng_reset(v), MORV_OK);
  EXPECT_EQ(morv_urng_sample(v), ref.at({"mstd", "1"})[0]);
  morv_urng_free(v);
  EXPECT_EQ(morv_urng_fvoid_new(nullptr, nullptr), nullptr);
}

// a generator that returns the numbers of a list in turn
struct Sequence {
  std::vector<double> u;
  size_t next = 0;
  MORV_URNG *urng;
  explicit Sequence(std::vector<double> values) : u(std::move(values)) {
    urng = morv_urng_new(sample, this);
    morv_urng_set_reset(urng, [](void *s) { static_cast<Sequence *>(s)->next = 0; });
  }
  ~Sequence() { morv_urng_free(urng); }
  static double sample(void *state) {
    auto *s = static_cast<Sequence *>(state);
    const double x = s->u[s->next % s->u.size()];
    ++s->next;
    return x;
  }
};

TEST_F(BuiltinUrng, RandomShiftGroupsResetAndNextShift) {
  Sequence points({0.2, 0.7, 0.4, 0.9});
  Sequence shifts({0.5, 0.5, 0.25, 0.0});
  MORV_URNG *rs = morv_urng_randomshift_new(points.urng, shifts.urng, 2);
  ASSERT_NE(rs, nullptr);
  // sums modulo 1 are exact to rounding
  auto expect_next = [&](std::vector<double> expected) {
    for (double e : expected)
      EXPECT_NEAR(morv_urng_sample(rs), e, 1e-15);
  };
  expect_next({0.7, 0.2, 0.9, 0.4});
  // the same point set again with the next shift (0.25, 0)
  EXPECT_EQ(morv_urng_randomshift_nextshift(rs), MORV_OK);
  expect_next({0.45, 0.7, 0.65, 0.9});
  // the array routine gives the first min(n, dim) coordinates of a new point
  double x[5] = {-1, -1, -1, -1, -1};
  EXPECT_EQ(morv_urng_sample_array(rs, x, 5), 2);
  EXPECT_NEAR(x[0], 0.45, 1e-15);
  EXPECT_NEAR(x[1], 0.7, 1e-15);
  EXPECT_EQ(x[2], -1.0);
  // reset: the point set from its start, the shift kept
  EXPECT_EQ(morv_urng_reset(rs), MORV_OK);
  expect_next({0.45});
  EXPECT_EQ(morv_urng_sync(rs), MORV_OK); // a new group
  expect_next({0.65});
  morv_urng_free(rs);
}

TEST_F(BuiltinUrng, RandomShiftRefusals) {
  Sequence points({0.5});
  EXPECT_EQ(morv_urng_randomshift_new(nullptr, points.urng, 2), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_NULL_POINTER));
  rec.clear();
  EXPECT_EQ(morv_urng_randomshift_new(points.urng, points.urng, 0), nullptr);
  EXPECT_EQ(rec.size(), 1u);
  EXPECT_EQ(morv_urng_randomshift_nextshift(nullptr), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_urng_randomshift_nextshift(points.urng), MORV_ERR_URNG_GENERIC);
}

} // namespace
