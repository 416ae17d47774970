// Three small classic uniform generators with one global state each (fish,
// the minimal standard generator, MRG31k3p), packaged as uniform generator
// objects. They give fixed streams for tests and comparisons; the stream
// generator is the one to use for simulations.
#include <cstdint>

#include <morvel.h>

#include "urng/urng_int.h"

namespace {
constexpr uint32_t kM1 = 2147483647u; // 2^31 - 1
constexpr uint32_t kM2 = 2147462579u;
constexpr double kNorm = 4.656612875245797e-10;    // 1 / (2^31 - 1)
constexpr double kNormMrg = 4.656612873077393e-10; // 2^-31

struct Lcg {
  uint32_t x, seed;
};
Lcg g_fish = {12345u, 12345u};
Lcg g_mstd = {1804289u, 1804289u};

struct Mrg {
  uint32_t x[6];    // x10, x11, x12, x20, x21, x22
  uint32_t seed[6]; // the state that a reset restores
};
Mrg g_mrg = {{12345u, 23456u, 34067u, 45678u, 56789u, 67890u},
             {12345u, 23456u, 34067u, 45678u, 56789u, 67890u}};

// Seeds from 1 to the modulus minus 1 make a valid state; 0 and the others
// (above the modulus, or truncated to 0 in 32 bits) are refused unchanged.
bool seed_ok(const char *id, unsigned long seed, uint32_t modulus) {
  if (seed == 0) {
    _morv_error(id, MORV_ERR_GENERIC, "seed = 0");
    return false;
  }
  if (seed >= modulus) {
    _morv_error(id, MORV_ERR_GENERIC, "seed out of range");
    return false;
  }
  return true;
}

MORV_URNG *package(MORV_URNG_SAMPLE_FN *sample, MORV_URNG_SEED_FN *seed,
                   MORV_URNG_RESET_FN *reset) {
  MORV_URNG *urng = morv_urng_new(sample, nullptr);
  morv_urng_set_seed(urng, seed);
  morv_urng_set_reset(urng, reset);
  return urng;
}

} // namespace

extern "C" {

double morv_urng_fish(void *) {
  // 742938285 x mod (2^31 - 1): the product fits in 64 bits
  g_fish.x = static_cast<uint32_t>((742938285ull * g_fish.x) % kM1);
  return g_fish.x * kNorm;
}

void morv_urng_fish_seed(void *, unsigned long seed) {
  if (!seed_ok("URNG.fish", seed, kM1)) return;
  g_fish.x = g_fish.seed = static_cast<uint32_t>(seed);
}

void morv_urng_fish_reset(void *) { g_fish.x = g_fish.seed; }

double morv_urng_mstd(void *) {
  // 16807 x mod (2^31 - 1): the product fits in 64 bits (the same value as
  // Schrage's decomposition, without its divisions)
  g_mstd.x = static_cast<uint32_t>((16807ull * g_mstd.x) % kM1);
  return g_mstd.x * kNorm;
}

void morv_urng_mstd_seed(void *, unsigned long seed) {
  if (!seed_ok("URNG.mstd", seed, kM1)) return;
  g_mstd.x = g_mstd.seed = static_cast<uint32_t>(seed);
}

void morv_urng_mstd_reset(void *) { g_mstd.x = g_mstd.seed; }

double morv_urng_MRG31k3p(void *) {
  uint32_t *x = g_mrg.x;
  // first component: x1n = (2^22 x1,n-2 + (2^7 + 1) x1,n-3) mod m1
  uint32_t y = ((x[1] & 0x1ffu) << 22) + (x[1] >> 9) + ((x[2] & 0xffffffu) << 7) + (x[2] >> 24);
  if (y > kM1) y -= kM1;
  y += x[2];
  if (y > kM1) y -= kM1;
  x[2] = x[1];
  x[1] = x[0];
  x[0] = y;
  // second component: x2n = (2^15 x2,n-1 + (2^15 + 1) x2,n-3) mod m2
  uint32_t y1 = ((x[3] & 0xffffu) << 15) + 21069u * (x[3] >> 16);
  if (y1 > kM2) y1 -= kM2;
  uint32_t y2 = ((x[5] & 0xffffu) << 15) + 21069u * (x[5] >> 16);
  if (y2 > kM2) y2 -= kM2;
  y2 += x[5];
  if (y2 > kM2) y2 -= kM2;
  y2 += y1;
  if (y2 > kM2) y2 -= kM2;
  x[5] = x[4];
  x[4] = x[3];
  x[3] = y2;
  // x10 - x20, plus m1 when not positive: exact in 32 bits either way
  const uint32_t d = x[0] > x[3] ? x[0] - x[3] : x[0] - x[3] + kM1;
  return static_cast<double>(d) * kNormMrg;
}

void morv_urng_MRG31k3p_seed(void *, unsigned long seed) {
  // the seed must be valid for both components
  if (!seed_ok("URNG.mrg31k3p", seed, kM2)) return;
  for (int i = 0; i < 6; ++i)
    g_mrg.x[i] = g_mrg.seed[i] = static_cast<uint32_t>(seed);
}

void morv_urng_MRG31k3p_reset(void *) {
  for (int i = 0; i < 6; ++i)
    g_mrg.x[i] = g_mrg.seed[i];
}

MORV_URNG *morv_urng_fvoid_new(MORV_URNG_SAMPLE_FN *sample, MORV_URNG_RESET_FN *reset) {
  MORV_URNG *urng = morv_urng_new(sample, nullptr);
  if (urng != nullptr) morv_urng_set_reset(urng, reset);
  return urng;
}

MORV_URNG *morv_urng_builtin(void) {
  return package(morv_urng_MRG31k3p, morv_urng_MRG31k3p_seed, morv_urng_MRG31k3p_reset);
}

MORV_URNG *morv_urng_builtin_aux(void) {
  return package(morv_urng_fish, morv_urng_fish_seed, morv_urng_fish_reset);
}

} // extern "C"
