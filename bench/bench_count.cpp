// Counting tools: ns per variate of DGT (20-entry vector) and TDR (normal)
// while morv_test_count_urn counts their uniforms, against plain sampling on
// the same engine (std::mt19937_64 wrapped as a MORV_URNG), and the same on
// the library's default stream generator.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <morvel.h>

namespace {

constexpr int kDraws = 10000;

// The shift keeps the top 53 of the engine's 64 bits, and the added half keeps a raw 0 away from
// zero: it becomes 2^-54.
double mt_sample(void *state) {
  auto &eng = *static_cast<std::mt19937_64 *>(state);
  return (static_cast<double>(eng() >> 11) + 0.5) * 0x1p-53;
}

// Owns one engine, both distributions and one generator. urng works on eng by address and the
// destructor frees raw handles, so a Setup must not be copied or moved.
struct Setup {
  std::mt19937_64 eng{20261221};
  MORV_URNG *urng = nullptr;
  MORV_DISTR *discr = nullptr;
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_GEN *gen = nullptr;
  Setup(bool tdr, bool mt) {
    if (mt) urng = morv_urng_new(mt_sample, &eng);
    std::vector<double> pv(20);
    // The weights repeat 1 to 7, so the 20 entries sum to 28 + 28 + 21 = 77 and none is zero.
    for (size_t i = 0; i < pv.size(); ++i)
      pv[i] = 1.0 + static_cast<double>(i % 7);
    discr = morv_distr_discr_new();
    morv_distr_discr_set_pv(discr, pv.data(), static_cast<int>(pv.size()));
    MORV_PAR *par = tdr ? morv_tdr_new(normal) : morv_dgt_new(discr);
    if (urng) morv_set_urng(par, urng);
    gen = morv_init(par);
  }
  // The generator goes first, before the objects it was built from; eng, being a member, outlives
  // this whole body.
  ~Setup() {
    morv_free(gen);
    morv_distr_free(discr);
    morv_distr_free(normal);
    morv_urng_free(urng);
  }
};

// Rate plus invert turns the count into seconds per variate: 50 iterations are 500000 draws, and 5
// ms for them gives 1e-8, that is 10 ns.
void per_variate(benchmark::State &state) {
  state.counters["ns_per_variate"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kDraws,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_count(benchmark::State &state, bool tdr, bool mt) {
  Setup s(tdr, mt);
  for (auto _ : state)
    benchmark::DoNotOptimize(morv_test_count_urn(s.gen, kDraws, 0, nullptr));
  per_variate(state);
}

void BM_plain(benchmark::State &state, bool tdr, bool mt) {
  Setup s(tdr, mt);
  for (auto _ : state) {
    // The test sits outside the draw loops, so it costs one branch per kDraws variates.
    if (tdr)
      for (int i = 0; i < kDraws; ++i)
        benchmark::DoNotOptimize(morv_sample_cont(s.gen));
    else
      for (int i = 0; i < kDraws; ++i)
        benchmark::DoNotOptimize(morv_sample_discr(s.gen));
  }
  per_variate(state);
}

} // namespace

BENCHMARK_CAPTURE(BM_count, dgt_mt, false, true);
BENCHMARK_CAPTURE(BM_plain, dgt_mt, false, true);
BENCHMARK_CAPTURE(BM_count, tdr_mt, true, true);
BENCHMARK_CAPTURE(BM_plain, tdr_mt, true, true);
BENCHMARK_CAPTURE(BM_count, dgt_stream, false, false);
BENCHMARK_CAPTURE(BM_plain, dgt_stream, false, false);
BENCHMARK_CAPTURE(BM_count, tdr_stream, true, false);
BENCHMARK_CAPTURE(BM_plain, tdr_stream, true, false);

BENCHMARK_MAIN();
