// The combined multiple-recursive generator MRG32k3a with streams and
// substreams.
//
// (The step itself and why it is exact: uniform/rngstream_int.h.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "uniform/rngstream_int.h"

namespace {

using u64 = std::uint64_t;

constexpr u64 m1 = 4294967087u;
constexpr u64 m2 = 4294944443u;
constexpr u64 a12 = 1403580u;
constexpr u64 a13n = 810728u;
constexpr u64 a21 = 527612u;
constexpr u64 a23n = 1370589u;
constexpr double norm = 2.328306549295728e-10; // 1/(m1+1)
constexpr double fact = 5.9604644775390625e-8; // 2^-24

using Mat = u64[3][3];

// one step of each component, negative entries taken mod m
constexpr Mat A1p0 = {{0, 1, 0}, {0, 0, 1}, {m1 - a13n, a12, 0}};
constexpr Mat A2p0 = {{0, 1, 0}, {0, 0, 1}, {m2 - a23n, 0, a21}};

// one step back
constexpr Mat InvA1 = {{184888585, 0, 1945170933}, {1, 0, 0}, {0, 1, 0}};
constexpr Mat InvA2 = {{0, 360363334, 4225571728}, {1, 0, 0}, {0, 1, 0}};

// A^(2^76) mod m: the jump to the next substream
constexpr Mat A1p76 = {{82758667, 1871391091, 4127413238},
                       {3672831523, 69195019, 1871391091},
                       {3672091415, 3528743235, 69195019}};
constexpr Mat A2p76 = {{1511326704, 3759209742, 1610795712},
                       {4292754251, 1511326704, 3889917532},
                       {3859662829, 4292754251, 3708466080}};

// A^(2^127) mod m: the jump to the next stream
constexpr Mat A1p127 = {{2427906178, 3580155704, 949770784},
                        {226153695, 1230515664, 3580155704},
                        {1988835001, 986791581, 1230515664}};
constexpr Mat A2p127 = {{1464411153, 277697599, 1610723613},
                        {32183930, 1464411153, 1022607788},
                        {2824425944, 32183930, 2093834863}};

// start of the next stream to be created; streams may be created in several
// threads at once, so every use of it holds the lock
unsigned long package_seed[6] = {12345, 12345, 12345, 12345, 12345, 12345};
std::mutex package_seed_lock;

// v = A s mod m (v may be s); entries of A and s are below m < 2^32
void mat_vec(const Mat A, const unsigned long s[3], unsigned long v[3], u64 m) {
  u64 x[3];
  for (int i = 0; i < 3; ++i) {
    u64 sum = 0;
    for (int j = 0; j < 3; ++j)
      sum = (sum + A[i][j] * s[j] % m) % m;
    x[i] = sum;
  }
  for (int i = 0; i < 3; ++i)
    v[i] = static_cast<unsigned long>(x[i]);
}

// C = A B mod m (C may be A or B)
void mat_mat(const Mat A, const Mat B, Mat C, u64 m) {
  Mat x;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      u64 sum = 0;
      for (int k = 0; k < 3; ++k)
        sum = (sum + A[i][k] * B[k][j] % m) % m;
      x[i][j] = sum;
    }
  std::memcpy(C, x, sizeof(Mat));
}

// B = A^(2^e) mod m
void mat_two_pow(const Mat A, Mat B, u64 m, u64 e) {
  std::memcpy(B, A, sizeof(Mat));
  for (u64 i = 0; i < e; ++i)
    mat_mat(B, B, B, m);
}

// B = A^n mod m
void mat_pow(const Mat A, Mat B, u64 m, u64 n) {
  Mat W;
  std::memcpy(W, A, sizeof(Mat));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      B[i][j] = (i == j);
  while (n > 0) {
    if (n & 1) mat_mat(W, B, B, m);
    mat_mat(W, W, W, m);
    n >>= 1;
  }
}

u64 magnitude(long x) { return x < 0 ? u64{0} - static_cast<u64>(x) : static_cast<u64>(x); }

[[noreturn]] void no_memory() {
  std::printf("RngStream_CreateStream: No more memory\n\n");
  std::exit(EXIT_FAILURE);
}

int check_seed(const unsigned long seed[6]) {
  for (int i = 0; i < 3; ++i)
    if (seed[i] >= m1) {
      std::fprintf(stderr,
                   "****************************************\n"
                   "ERROR: Seed[%1d] >= m1, Seed is not set.\n"
                   "****************************************\n\n",
                   i);
      return -1;
    }
  for (int i = 3; i < 6; ++i)
    if (seed[i] >= m2) {
      std::fprintf(stderr,
                   "****************************************\n"
                   "ERROR: Seed[%1d] >= m2, Seed is not set.\n"
                   "****************************************\n\n",
                   i);
      return -1;
    }
  if (seed[0] == 0 && seed[1] == 0 && seed[2] == 0) {
    std::fprintf(stderr, "****************************\n"
                         "ERROR: First 3 seeds = 0.\n"
                         "****************************\n\n");
    return -1;
  }
  if (seed[3] == 0 && seed[4] == 0 && seed[5] == 0) {
    std::fprintf(stderr, "****************************\n"
                         "ERROR: Last 3 seeds = 0.\n"
                         "****************************\n\n");
    return -1;
  }
  return 0;
}

void copy6(unsigned long *to, const unsigned long *from) {
  std::memcpy(to, from, 6 * sizeof(unsigned long));
}

// A stream object with its name and flags; the state is the caller's to set.
RngStream new_stream(const char *name) {
  // plain allocation: the package reports its own failure
  auto g = static_cast<RngStream>(std::malloc(sizeof(struct RngStream_InfoState)));
  if (g == nullptr) no_memory();
  g->name = nullptr;
  if (name != nullptr) {
    const size_t len = std::strlen(name);
    g->name = static_cast<char *>(std::malloc(len + 1));
    if (g->name == nullptr) no_memory();
    std::memcpy(g->name, name, len + 1);
  }
  g->Anti = 0;
  g->IncPrec = 0;
  return g;
}

void write6(const char *label, const unsigned long v[6], const char *end) {
  std::printf("   %s = { ", label);
  for (int i = 0; i < 5; ++i)
    std::printf("%lu, ", v[i]);
  std::printf("%lu }%s", v[5], end);
}

void write_name(RngStream g) {
  if (g->name != nullptr && g->name[0] != '\0') std::printf(" %s", g->name);
}

inline double step(RngStream g) { return _morv_rngstream_step(g); }
inline double rand_u01(RngStream g) { return _morv_rngstream_next(g); }

} // namespace

extern "C" {

RngStream RngStream_CreateStream(const char name[]) {
  RngStream g = new_stream(name);
  {
    std::lock_guard<std::mutex> hold(package_seed_lock);
    copy6(g->Ig, package_seed);
    mat_vec(A1p127, package_seed, package_seed, m1);
    mat_vec(A2p127, &package_seed[3], &package_seed[3], m2);
  }
  copy6(g->Cg, g->Ig);
  copy6(g->Bg, g->Ig);
  return g;
}

void RngStream_DeleteStream(RngStream *pg) {
  if (pg == nullptr || *pg == nullptr) return;
  std::free((*pg)->name);
  std::free(*pg);
  *pg = nullptr;
}

void RngStream_ResetStartStream(RngStream g) {
  copy6(g->Cg, g->Ig);
  copy6(g->Bg, g->Ig);
}

void RngStream_ResetStartSubstream(RngStream g) { copy6(g->Cg, g->Bg); }

void RngStream_ResetNextSubstream(RngStream g) {
  mat_vec(A1p76, g->Bg, g->Bg, m1);
  mat_vec(A2p76, &g->Bg[3], &g->Bg[3], m2);
  copy6(g->Cg, g->Bg);
}

void RngStream_SetAntithetic(RngStream g, int a) { g->Anti = a; }

void RngStream_IncreasedPrecis(RngStream g, int incp) { g->IncPrec = incp; }

int RngStream_SetPackageSeed(const unsigned long seed[6]) {
  if (check_seed(seed)) return -1;
  std::lock_guard<std::mutex> hold(package_seed_lock);
  copy6(package_seed, seed);
  return 0;
}

int RngStream_SetSeed(RngStream g, const unsigned long seed[6]) {
  if (check_seed(seed)) return -1;
  copy6(g->Cg, seed);
  copy6(g->Bg, seed);
  copy6(g->Ig, seed);
  return 0;
}

void RngStream_AdvanceState(RngStream g, long e, long c) {
  Mat B1, C1, B2, C2;
  if (e > 0) {
    mat_two_pow(A1p0, B1, m1, magnitude(e));
    mat_two_pow(A2p0, B2, m2, magnitude(e));
  } else if (e < 0) {
    mat_two_pow(InvA1, B1, m1, magnitude(e));
    mat_two_pow(InvA2, B2, m2, magnitude(e));
  }
  if (c >= 0) {
    mat_pow(A1p0, C1, m1, magnitude(c));
    mat_pow(A2p0, C2, m2, magnitude(c));
  } else {
    mat_pow(InvA1, C1, m1, magnitude(c));
    mat_pow(InvA2, C2, m2, magnitude(c));
  }
  if (e != 0) {
    mat_mat(B1, C1, C1, m1);
    mat_mat(B2, C2, C2, m2);
  }
  mat_vec(C1, g->Cg, g->Cg, m1);
  mat_vec(C2, &g->Cg[3], &g->Cg[3], m2);
}

void RngStream_GetState(RngStream g, unsigned long seed[6]) { copy6(seed, g->Cg); }

void RngStream_WriteState(RngStream g) {
  if (g == nullptr) return;
  std::printf("The current state of the Rngstream");
  write_name(g);
  std::printf(":\n");
  write6("Cg", g->Cg, "\n\n");
}

void RngStream_WriteStateFull(RngStream g) {
  if (g == nullptr) return;
  std::printf("The RngStream");
  write_name(g);
  std::printf(":\n   Anti = %s\n", g->Anti ? "true" : "false");
  std::printf("   IncPrec = %s\n", g->IncPrec ? "true" : "false");
  write6("Ig", g->Ig, "\n");
  write6("Bg", g->Bg, "\n");
  write6("Cg", g->Cg, "\n\n");
}

double RngStream_RandU01(RngStream g) { return rand_u01(g); }

int RngStream_RandInt(RngStream g, int i, int j) {
  // the width in double, so that a range wider than INT_MAX does not overflow
  const double width = static_cast<double>(j) - static_cast<double>(i) + 1.0;
  return static_cast<int>(i + static_cast<long long>(width * rand_u01(g)));
}

double _morv_rngstream_sample(void *state) { return rand_u01(static_cast<RngStream>(state)); }

/* ---- streams from one 64-bit seed ------------------------------------------ */

void morv_rngstream_expand_seed(uint64_t seed, unsigned long state[6]) {
  // SplitMix64: a Weyl sequence with step 0x9e3779b97f4a7c15 and a fixed
  // finaliser; each 64-bit output w is mapped to floor(w m / 2^64) in [0, m).
  // The product's top half is formed from 32-bit halves, so the mapping is the
  // same on every platform and needs no 128-bit type.
  u64 x = seed;
  auto next = [&x]() {
    u64 z = (x += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  };
  auto below = [](u64 w, u64 m) {
    const u64 hi = w >> 32, lo = w & 0xffffffffu;
    return (hi * m + ((lo * m) >> 32)) >> 32;
  };
  for (int i = 0; i < 6; ++i)
    state[i] = static_cast<unsigned long>(below(next(), i < 3 ? m1 : m2));
  // a component of three zeros is no valid state; it cannot be drawn in
  // practice, but the rule makes every seed valid without a loop
  if (state[0] == 0 && state[1] == 0 && state[2] == 0) state[2] = 1;
  if (state[3] == 0 && state[4] == 0 && state[5] == 0) state[5] = 1;
}

RngStream morv_rngstream_new_seeded(const char *name, uint64_t seed) {
  RngStream g = new_stream(name);
  morv_rngstream_expand_seed(seed, g->Ig);
  copy6(g->Cg, g->Ig);
  copy6(g->Bg, g->Ig);
  return g;
}

// Increased precision: two steps. Kept out of line so that the common path
// stays a small leaf routine.
double _morv_rngstream_u53(RngStream g) {
  double u = step(g);
  if (g->Anti) {
    u += (step(g) - 1.0) * fact;
    return (u < 0.0) ? u + 1.0 : u;
  }
  u += step(g) * fact;
  return (u < 1.0) ? u : u - 1.0;
}

} // extern "C"
