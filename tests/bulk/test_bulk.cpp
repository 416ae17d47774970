// Bulk sampling: every method's array loop gives the values of single calls
// bit for bit and leaves the uniform generators where single calls leave
// them, on every kind of uniform generator; mixed single and bulk calls make
// one stream; wrong input is reported and the array filled as documented.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "methods/tdr_int.h"
#include "support/morvel_test.h"

namespace {

using morvtest::WithReports;

/* ---- uniform generators that come in identical pairs ------------------------ */

// splitmix64 as a uniform generator; its array routine gives at most `chunk`
// numbers per call (0: as many as asked), to exercise short deliveries
struct Mix {
  // Each draw moves this counter on by a fixed step, so two Mix objects with the same seed give
  // the same numbers for as long as both have been drawn from equally often.
  uint64_t s;
  int chunk;
};
double mix_sample(void *state) {
  auto *m = static_cast<Mix *>(state);
  // Only the counter is stored; the mixing below works on the local copy z. The 53 bits left by z
  // >> 11 form an integer k and the result is (k + 0.5) / 2^53, so k = 0 gives 2^-54 and a zero
  // never comes out.
  uint64_t z = (m->s += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return (static_cast<double>(z >> 11) + 0.5) * 0x1p-53;
}
int mix_array(void *state, double *x, int n) {
  // The return value is the count really written: with chunk 5 and n = 12, five numbers are stored
  // and 5 is returned, leaving the caller to ask again. Going through mix_sample keeps array and
  // single draws on one sequence.
  const int chunk = static_cast<Mix *>(state)->chunk;
  const int m = chunk > 0 ? std::min(n, chunk) : n;
  for (int i = 0; i < m; ++i)
    x[i] = mix_sample(state);
  return m;
}
void mix_delete(void *state) { delete static_cast<Mix *>(state); }

enum class Source { Stream, StreamAnti, StreamPrecise, Plain, Array, ArrayShort };

const char *source_name(Source s) {
  switch (s) {
  case Source::Stream: return "stream";
  case Source::StreamAnti: return "stream-antithetic";
  case Source::StreamPrecise: return "stream-53bit";
  case Source::Plain: return "plain";
  case Source::Array: return "array";
  case Source::ArrayShort: return "array-short";
  }
  return "";
}

// The first test runs over this list, so a new Source has to be added here as well as to
// source_name and make_urng; without a branch in make_urng it would come out as an ordinary
// stream.
const Source kSources[] = {Source::Stream, Source::StreamAnti, Source::StreamPrecise,
                           Source::Plain,  Source::Array,      Source::ArrayShort};

// Two calls with the same arguments give two separate generators that start at the same place,
// which is what the comparisons rest on. The caller owns the result, and the tests hand it to a
// Urng.
MORV_URNG *make_urng(Source s, unsigned long seed) {
  if (s == Source::Plain || s == Source::Array || s == Source::ArrayShort) {
    MORV_URNG *u = morv_urng_new(mix_sample, new Mix{seed, s == Source::ArrayShort ? 5 : 0});
    morv_urng_set_delete(u, mix_delete);
    // Plain gets no array routine, so with that source the library has only mix_sample to draw
    // from.
    if (s != Source::Plain) morv_urng_set_sample_array(u, mix_array);
    return u;
  }
  RngStream g = RngStream_CreateStream(nullptr);
  // A new RngStream starts at a place of its own, so the seed must be set explicitly or the two
  // members of a pair would differ. Only the first of the six words varies; the fixed ones keep
  // both halves of the state non-zero even for seed 0.
  const unsigned long st[6] = {seed, 2, 3, 4, 5, 6};
  RngStream_SetSeed(g, st);
  RngStream_SetAntithetic(g, s == Source::StreamAnti);
  RngStream_IncreasedPrecis(g, s == Source::StreamPrecise);
  return morv_urng_rngstreamptr_new(g);
}

struct UrngDeleter {
  void operator()(MORV_URNG *u) const { morv_urng_free(u); }
};
using Urng = std::unique_ptr<MORV_URNG, UrngDeleter>;
struct GenDeleter {
  void operator()(MORV_GEN *g) const { morv_free(g); }
};
using Gen = std::unique_ptr<MORV_GEN, GenDeleter>;
struct DistrDeleter {
  void operator()(MORV_DISTR *d) const { morv_distr_free(d); }
};
using Distr = std::unique_ptr<MORV_DISTR, DistrDeleter>;

/* ---- the generators under test ---------------------------------------------- */

// a generator on the given uniform generator
using Factory = std::function<MORV_GEN *(MORV_URNG *)>;

struct Case {
  std::string name;
  Factory make;
  bool discrete;
};

// The store lives until the program ends, because the factories hold bare pointers to these
// distributions and may be called long after they were built. It only grows: each call of cases()
// adds a fresh set.
std::vector<Distr> &distributions() {
  static std::vector<Distr> kept;
  return kept;
}
const MORV_DISTR *keep(MORV_DISTR *d) {
  // The store takes ownership here. The returned pointer stays valid when the vector reallocates,
  // since only the owning handles move and not the distributions.
  distributions().emplace_back(d);
  return d;
}

const MORV_DISTR *normal() { return keep(morv_distr_normal(nullptr, 0)); }
const MORV_DISTR *gamma2() {
  const double a = 2.;
  return keep(morv_distr_gamma(&a, 1));
}
const MORV_DISTR *beta23() {
  const double p[] = {2., 3.};
  return keep(morv_distr_beta(p, 2));
}
// n must be at least 1. The weights are whole numbers from 1 to 2^24, the same for the same seed.
// The domain runs from -3 to n - 4, for n = 10 from -3 to 6, so a bulk loop that forgot to add the
// left border would differ from the single calls.
const MORV_DISTR *pv(int n, unsigned seed) {
  std::vector<double> w(static_cast<size_t>(n));
  uint64_t s = seed;
  for (double &x : w) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    x = static_cast<double>(s >> 40) + 1.;
  }
  // For n = 1 there is no second entry to clear. For the larger vectors used here, the point -2
  // gets probability zero.
  if (n > 3) w[1] = 0.; // a zero entry
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_domain(d, -3, n - 4);
  morv_distr_discr_set_pv(d, w.data(), n);
  return keep(d);
}

// The order must match vname in cases(), which is indexed by these values.
enum Variant { GW, PS, IA };

// TDR with variant and c; `growing`: DARS off and few construction points, so
// that the hat is split while sampling
Factory tdr(const MORV_DISTR *d, Variant v, double c, bool growing = false, bool verify = false) {
  // The captures are by value because the factory outlives this call. Each call builds a new
  // parameter object and a new generator, so one factory serves both members of a pair. After
  // morv_init the parameter object is not used again, here and in the factories below.
  return [=](MORV_URNG *u) {
    MORV_PAR *par = morv_tdr_new(d);
    morv_set_urng(par, u);
    if (v == GW) morv_tdr_set_variant_gw(par);
    if (v == PS) morv_tdr_set_variant_ps(par);
    if (v == IA) morv_tdr_set_variant_ia(par);
    morv_tdr_set_c(par, c);
    if (growing) {
      morv_tdr_set_usedars(par, 0);
      morv_tdr_set_cpoints(par, 3, nullptr);
      morv_tdr_set_max_sqhratio(par, 0.999);
    }
    if (verify) morv_tdr_set_verify(par, 1);
    return morv_init(par);
  };
}

Factory dgt(const MORV_DISTR *d, unsigned variant) {
  return [=](MORV_URNG *u) {
    MORV_PAR *par = morv_dgt_new(d);
    morv_set_urng(par, u);
    morv_dgt_set_variant(par, variant);
    return morv_init(par);
  };
}

Factory dstd_poisson(double theta, int variant) {
  // The distribution is made once, when the factory is built, and not inside the lambda. Both
  // generators of a pair therefore start from the same object, and the store does not grow with
  // each generator.
  const MORV_DISTR *d = keep(morv_distr_poisson(&theta, 1));
  return [=](MORV_URNG *u) {
    MORV_PAR *par = morv_dstd_new(d);
    morv_set_urng(par, u);
    morv_dstd_set_variant(par, variant);
    return morv_init(par);
  };
}

Factory dau(const MORV_DISTR *d, double factor) {
  return [=](MORV_URNG *u) {
    MORV_PAR *par = morv_dau_new(d);
    morv_set_urng(par, u);
    morv_dau_set_urnfactor(par, factor);
    return morv_init(par);
  };
}

Factory hinv(const MORV_DISTR *d, int order) {
  return [=](MORV_URNG *u) {
    MORV_PAR *par = morv_hinv_new(d);
    morv_set_urng(par, u);
    morv_hinv_set_order(par, order);
    return morv_init(par);
  };
}

Factory ninv(const MORV_DISTR *d, bool newton, int table) {
  return [=](MORV_URNG *u) {
    MORV_PAR *par = morv_ninv_new(d);
    morv_set_urng(par, u);
    // Without this call the method stays at its default, which cases() labels "regula". A table
    // size of 0 likewise means that no table is asked for.
    if (newton) morv_ninv_set_usenewton(par);
    if (table) morv_ninv_set_table(par, table);
    return morv_init(par);
  };
}

// AROU; `growing`: few construction points, so that the envelope is split
// while sampling
Factory arou(const MORV_DISTR *d, bool growing, bool verify = false) {
  return [=](MORV_URNG *u) {
    MORV_PAR *par = morv_arou_new(d);
    morv_set_urng(par, u);
    if (growing) morv_arou_set_cpoints(par, 2, nullptr);
    if (verify) morv_arou_set_verify(par, 1);
    return morv_init(par);
  };
}

// The order must match sname in cases(), which is indexed by these values.
enum SrouVariant { SrouPlain, SrouSqueeze, SrouMirror, SrouR2 };

Factory srou(const MORV_DISTR *d, SrouVariant v) {
  return [=](MORV_URNG *u) {
    MORV_PAR *par = morv_srou_new(d);
    morv_set_urng(par, u);
    if (v == SrouSqueeze) {
      // The value 0.5 is the CDF at the mode of a symmetric distribution such as the normal, the
      // only one passed in here. A skewed distribution would need its own value.
      morv_srou_set_cdfatmode(par, 0.5);
      morv_srou_set_usesqueeze(par, 1);
    }
    if (v == SrouMirror) morv_srou_set_usemirror(par, 1);
    if (v == SrouR2) morv_srou_set_r(par, 2.);
    return morv_init(par);
  };
}

Factory ssr(const MORV_DISTR *d, bool cdf) {
  return [=](MORV_URNG *u) {
    MORV_PAR *par = morv_ssr_new(d);
    morv_set_urng(par, u);
    if (cdf) {
      // As in srou, 0.5 fits only a distribution whose mode is also its median. It is set together
      // with the squeeze and left out in the plain case.
      morv_ssr_set_cdfatmode(par, 0.5);
      morv_ssr_set_usesqueeze(par, 1);
    }
    return morv_init(par);
  };
}

Factory nrou(const MORV_DISTR *d, double r) {
  return [=](MORV_URNG *u) {
    MORV_PAR *par = morv_nrou_new(d);
    morv_set_urng(par, u);
    morv_nrou_set_r(par, r);
    return morv_init(par);
  };
}

// the hazard rates of the hazard-rate methods: 1 + 1/(1+x) (decreasing) and
// 2x (Weibull of shape 2, increasing)
double hr_decreasing(double x, const MORV_DISTR *) { return 1. + 1. / (1. + x); }
// The integral of this rate from 0 to x is x^2, so the distribution has the survival function
// exp(-x^2).
double hr_increasing(double x, const MORV_DISTR *) { return 2. * x; }
const MORV_DISTR *hazard(MORV_CONT_FN *hr) {
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_hr(d, hr);
  return keep(d);
}

// HRB with the bound 2, HRD, HRI with p0 at the median
Factory hr(const MORV_DISTR *d, unsigned method, bool verify) {
  return [=](MORV_URNG *u) {
    // Any method other than HRB and HRD is taken as HRI. The same chain picks the verify setter
    // further down, so a new method has to be added in both places.
    MORV_PAR *par = method == MORV_METH_HRB   ? morv_hrb_new(d)
                    : method == MORV_METH_HRD ? morv_hrd_new(d)
                                              : morv_hri_new(d);
    morv_set_urng(par, u);
    // The bound must not lie below the hazard rate anywhere. The decreasing rate is largest at x =
    // 0, where 1 + 1/(1 + 0) = 2, so 2 is the tightest bound that holds.
    if (method == MORV_METH_HRB) morv_hrb_set_upperbound(par, 2.);
    // With the survival function exp(-x^2) the median solves x^2 = ln 2 = 0.693147, which gives x
    // = 0.832555. Another hazard rate would need another p0.
    if (method == MORV_METH_HRI) morv_hri_set_p0(par, 0.8325546111576977);
    if (verify)
      (method == MORV_METH_HRB   ? morv_hrb_set_verify
       : method == MORV_METH_HRD ? morv_hrd_set_verify
                                 : morv_hri_set_verify)(par, 1);
    return morv_init(par);
  };
}

Factory unif() {
  return [](MORV_URNG *u) {
    MORV_PAR *par = morv_unif_new(nullptr);
    morv_set_urng(par, u);
    return morv_init(par);
  };
}

// The start of a name is more than a label: the first test looks for "TDR" and "AROU" there to
// decide which cases also run with a separate auxiliary generator. The discrete flag chooses
// between the int and the double sampling calls and must fit the method.
std::vector<Case> cases() {
  std::vector<Case> all;
  all.push_back({"UNIF", unif(), false});
  const struct {
    const char *name;
    const MORV_DISTR *d;
  } cont[] = {{"normal", normal()}, {"gamma(2)", gamma2()}, {"beta(2,3)", beta23()}};
  const char *vname[] = {"GW", "PS", "IA"};
  // Three distributions, three variants and two values of c make 18 cases.
  for (const auto &c : cont)
    for (Variant v : {GW, PS, IA})
      for (double cT : {-0.5, 0.})
        all.push_back({std::string("TDR ") + vname[v] + " c=" + std::to_string(cT) + " " + c.name,
                       tdr(c.d, v, cT), false});
  for (Variant v : {GW, PS, IA})
    all.push_back(
        {std::string("TDR ") + vname[v] + " growing hat", tdr(normal(), v, -0.5, true), false});
  // normal() is called inside the lambda here, so each generator gets a distribution of its own.
  // If the change call fails, the generator is freed and a null pointer returned, which the tests
  // catch with ASSERT_TRUE.
  all.push_back({"TDR PS truncated", // a hat cut to [-1, 2] by a change call
                 [](MORV_URNG *u) {
                   MORV_GEN *g = tdr(normal(), PS, -0.5)(u);
                   if (g && morv_tdr_chg_truncated(g, -1., 2.) != MORV_OK) {
                     morv_free(g);
                     // The cast is needed because all return statements of a lambda without a
                     // declared return type must give the same type, and a plain nullptr has
                     // another one.
                     return static_cast<MORV_GEN *>(nullptr);
                   }
                   return g;
                 },
                 false});
  for (Variant v : {GW, PS, IA}) // the samplers with checks
    all.push_back(
        {std::string("TDR ") + vname[v] + " verify", tdr(gamma2(), v, -0.5, true, true), false});
  for (const auto &c : cont)
    all.push_back({std::string("AROU ") + c.name, arou(c.d, false), false});
  all.push_back({"AROU growing envelope", arou(normal(), true), false});
  all.push_back({"AROU verify", arou(gamma2(), true, true), false});
  const char *sname[] = {"plain", "squeeze", "mirror", "r=2"};
  for (SrouVariant v : {SrouPlain, SrouSqueeze, SrouMirror, SrouR2})
    all.push_back({std::string("SROU ") + sname[v], srou(normal(), v), false});
  for (bool cdf : {false, true})
    all.push_back({std::string("SSR") + (cdf ? " squeeze" : ""), ssr(normal(), cdf), false});
  for (double r : {1., 2.})
    all.push_back({"NROU r=" + std::to_string(r), nrou(gamma2(), r), false});
  for (bool verify : {false, true}) {
    const std::string v = verify ? " verify" : "";
    all.push_back({"HRB" + v, hr(hazard(hr_decreasing), MORV_METH_HRB, verify), false});
    all.push_back({"HRD" + v, hr(hazard(hr_decreasing), MORV_METH_HRD, verify), false});
    all.push_back({"HRI" + v, hr(hazard(hr_increasing), MORV_METH_HRI, verify), false});
  }
  for (int order : {1, 3, 5})
    all.push_back({"HINV order " + std::to_string(order), hinv(gamma2(), order), false});
  for (bool newton : {false, true})
    for (int table : {0, 50})
      all.push_back(
          {std::string("NINV ") + (newton ? "Newton" : "regula") + (table ? " table" : ""),
           ninv(normal(), newton, table), false});
  for (int n : {1, 10, 1000}) {
    // One vector is shared by the four methods below. The seeds are 8, 17 and 1007, so each length
    // has its own weights.
    const MORV_DISTR *d = pv(n, 7u + static_cast<unsigned>(n));
    all.push_back({"DGT add n=" + std::to_string(n), dgt(d, 2u), true});
    all.push_back({"DGT div n=" + std::to_string(n), dgt(d, 1u), true});
    all.push_back({"DAU n=" + std::to_string(n), dau(d, 1.), true});
    all.push_back({"DAU urn x2.5 n=" + std::to_string(n), dau(d, 2.5), true});
  }
  // the poisson table (whose state grows while sampling), PPRSC, and PD with
  // its auxiliary normal generator (the generic loop)
  for (double theta : {0.5, 9.9, 50.0, 1e6})
    for (int variant : {0, 2})
      all.push_back(
          {"DSTD poisson " + std::to_string(theta) + " variant " + std::to_string(variant),
           dstd_poisson(theta, variant), true});
  return all;
}

// n values of single calls and of one bulk call
std::vector<double> single_values(MORV_GEN *gen, size_t n, bool discrete) {
  std::vector<double> x(n);
  for (double &v : x)
    v = discrete ? morv_sample_discr(gen) : morv_sample_cont(gen);
  return x;
}
std::vector<double> bulk_values(MORV_GEN *gen, size_t n, bool discrete, int *status) {
  std::vector<double> x(n);
  if (discrete) {
    // The odd filler makes an entry that the bulk call left unwritten show up as a difference.
    std::vector<int> k(n, -12345);
    *status = morv_sample_discr_array(gen, k.data(), n);
    // An int fits exactly into a double, so discrete values can go through the same bitwise
    // comparison as continuous ones.
    std::copy(k.begin(), k.end(), x.begin());
  } else {
    *status = morv_sample_cont_array(gen, x.data(), n);
  }
  return x;
}

// the first index at which two arrays differ in a bit, or -1
long first_difference(const std::vector<double> &a, const std::vector<double> &b) {
  // Arrays of different length count as different from the start, so the result is 0 even if one
  // of them is empty. Comparing bytes is stricter than ==, since 0.0 and -0.0 differ, but it also
  // lets two NaNs with the same bits count as equal.
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) return static_cast<long>(i);
  return -1;
}

class Bulk : public WithReports {
protected:
  // what was reported since the last call, without the generator identifiers
  std::vector<std::string> taken() {
    std::vector<std::string> out;
    for (const auto &r : rec.reports())
      out.push_back(r.type + " " + std::to_string(r.code) + " " + r.reason);
    // Clearing makes the next call return only what is reported after this one. The identifiers
    // are left out above because the two generators compared are different objects.
    rec.clear();
    return out;
  }
  // a bulk call reports what single calls report, and returns the last code
  void expect_same_reports(const std::vector<std::string> &single, int status) {
    // The status has to be checked before taken(), which empties the record and with it the last
    // report.
    EXPECT_EQ(status, rec.size() ? rec.last().code : MORV_OK);
    EXPECT_EQ(taken(), single);
  }
};

TEST_F(Bulk, EqualsSingleCallsBitForBitAndLeavesTheGeneratorsInStep) {
  for (const Case &c : cases())
    for (Source s : kSources)
      for (bool separate_aux : {false, true})
        for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{100000}}) {
          // a separate auxiliary generator only matters for TDR and AROU
          if (separate_aux && c.name.rfind("TDR", 0) != 0 && c.name.rfind("AROU", 0) != 0) continue;
          // The auxiliary variant is run only at the largest size, which keeps the number of runs
          // down and still gives many draws from both uniform generators.
          if (separate_aux && n != 100000) continue;
          SCOPED_TRACE(c.name + ", " + source_name(s) + (separate_aux ? ", own aux" : "") +
                       ", n=" + std::to_string(n));
          // The uniform generators are declared before the generators that use them, so they are
          // destroyed after them. Generator a makes the single calls and b the bulk call.
          Urng ua(make_urng(s, 1234)), ub(make_urng(s, 1234));
          Urng xa(make_urng(s, 99)), xb(make_urng(s, 99));
          Gen a(c.make(ua.get())), b(c.make(ub.get()));
          ASSERT_TRUE(a && b);
          if (separate_aux) {
            // Without this step xa and xb stay untouched, and the comparison of them below holds
            // trivially.
            morv_chg_urng_aux(a.get(), xa.get());
            morv_chg_urng_aux(b.get(), xb.get());
          }
          // Reports made during set-up are dropped, so that only those from sampling are compared.
          rec.clear();
          const auto single = single_values(a.get(), n, c.discrete);
          // The reports of the single calls must be taken before the bulk call, or the two sets
          // would run together.
          const auto reports = taken();
          int status = -1;
          const auto bulk = bulk_values(b.get(), n, c.discrete, &status);
          expect_same_reports(reports, status);
          EXPECT_EQ(first_difference(single, bulk), -1);
          // the uniform generators stand at the same place
          EXPECT_EQ(morv_urng_sample(ua.get()), morv_urng_sample(ub.get()));
          // One further number from each generator shows whether a bulk loop has read ahead or
          // stopped short, even if all its values were right. Each pair gives up one number here,
          // so both stay in step for the 50 draws below.
          EXPECT_EQ(morv_urng_sample(xa.get()), morv_urng_sample(xb.get()));
          // and the generators go on alike
          EXPECT_EQ(first_difference(single_values(a.get(), 50, c.discrete),
                                     single_values(b.get(), 50, c.discrete)),
                    -1);
        }
}

TEST_F(Bulk, TdrHatGrowsInsideTheLoopAsWithSingleCalls) {
  // splits that cannot be made are reported while sampling: bulk reports the
  // same and returns the last code
  bool any_report = false;
  for (Variant v : {GW, PS, IA})
    for (Source s : {Source::Stream, Source::Array}) {
      SCOPED_TRACE(std::to_string(v) + source_name(s));
      Urng ua(make_urng(s, 5)), ub(make_urng(s, 5));
      Gen a(tdr(normal(), v, -0.5, true)(ua.get())), b(tdr(normal(), v, -0.5, true)(ub.get()));
      ASSERT_TRUE(a && b);
      // The count is read after set-up, so any increase seen later comes from sampling. A bulk
      // loop that kept an old view of the hat across a split would give different values from then
      // on.
      const int before = TDR_GEN(b.get())->n_intervals;
      rec.clear();
      const auto single = single_values(a.get(), 20000, false);
      const auto reports = taken();
      any_report |= !reports.empty();
      int status = -1;
      const auto bulk = bulk_values(b.get(), 20000, false, &status);
      expect_same_reports(reports, status);
      EXPECT_GT(TDR_GEN(b.get())->n_intervals, before); // split inside the loop
      EXPECT_EQ(TDR_GEN(b.get())->n_intervals, TDR_GEN(a.get())->n_intervals);
      EXPECT_EQ(first_difference(single, bulk), -1);
    }
  // At least one of the six runs must have reported something, otherwise comparing the reports
  // would prove nothing.
  EXPECT_TRUE(any_report);
}

TEST_F(Bulk, MixedSingleAndBulkCallsMakeOneStream) {
  // pieces of bulk (positive) and single (negative) calls, with a reset of
  // the uniform generator and a switch to antithetic numbers on the way
  const long pieces[] = {3, -2, 1000, -1, 0, 5000, -17, 1, 1, -3, 777};
  for (const Case &c : cases()) {
    SCOPED_TRACE(c.name);
    // Only the plain stream is used, since the test resets the generator and makes it antithetic,
    // and the Mix generators are given no routine for either.
    Urng ua(make_urng(Source::Stream, 42)), ub(make_urng(Source::Stream, 42));
    Gen a(c.make(ua.get())), b(c.make(ub.get()));
    ASSERT_TRUE(a && b);
    std::vector<double> single, mixed;
    int step = 0;
    for (long p : pieces) {
      const size_t n = static_cast<size_t>(std::labs(p));
      const auto one = single_values(a.get(), n, c.discrete);
      single.insert(single.end(), one.begin(), one.end());
      // The reports of the single calls on a are dropped as well, so the status below is held only
      // against what this piece reported.
      rec.clear();
      int status = MORV_OK;
      // The piece 0 is not positive, so it counts as a run of no single calls and makes no bulk
      // call.
      const auto part = p > 0 ? bulk_values(b.get(), n, c.discrete, &status)
                              : single_values(b.get(), n, c.discrete);
      if (p > 0) {
        EXPECT_EQ(status, rec.size() ? rec.last().code : MORV_OK);
      }
      mixed.insert(mixed.end(), part.begin(), part.end());
      // Both generators are changed after the same number of values: the reset comes after 3 + 2 +
      // 1000 + 1 = 1006 and the antithetic switch after 6023. A number kept back from an earlier
      // bulk call would show up after either change.
      if (++step == 4) {
        EXPECT_EQ(morv_gen_reset(a.get()), MORV_OK);
        EXPECT_EQ(morv_gen_reset(b.get()), MORV_OK);
      }
      if (step == 7) {
        EXPECT_EQ(morv_gen_anti(a.get(), 1), MORV_OK);
        EXPECT_EQ(morv_gen_anti(b.get(), 1), MORV_OK);
      }
    }
    EXPECT_EQ(first_difference(single, mixed), -1);
  }
}

TEST_F(Bulk, CloneSamplesInBulkLikeItsSource) {
  Urng ua(make_urng(Source::Array, 3)), ub(make_urng(Source::Array, 3));
  Gen a(tdr(gamma2(), IA, -0.5)(ua.get()));
  Gen b(morv_gen_clone(a.get()));
  // The clone needs its own uniform generator, or its values would depend on how far a had drawn.
  // The test also relies on the set-up of a taking nothing from ua, because ub starts from the
  // beginning. The two sampling calls below may run in either order, as they share no uniform
  // generator.
  morv_chg_urng(b.get(), ub.get());
  int status = -1;
  EXPECT_EQ(first_difference(single_values(a.get(), 1000, false),
                             bulk_values(b.get(), 1000, false, &status)),
            -1);
  EXPECT_EQ(status, MORV_OK);
}

/* ---- wrong input ------------------------------------------------------------ */

bool all_nan(const std::vector<double> &x) {
  // An empty vector counts as all NaN.
  return std::all_of(x.begin(), x.end(), [](double v) { return std::isnan(v); });
}

TEST_F(Bulk, NullGeneratorOrArrayIsReported) {
  std::vector<double> x(5, 1.);
  std::vector<int> k(5, 7);
  EXPECT_EQ(morv_sample_cont_array(nullptr, x.data(), x.size()), MORV_ERR_NULL_POINTER);
  EXPECT_TRUE(all_nan(x));
  EXPECT_EQ(morv_sample_discr_array(nullptr, k.data(), k.size()), MORV_ERR_NULL_POINTER);
  // An int has no NaN, so discrete arrays are filled with 0 on an error.
  EXPECT_EQ(k, std::vector<int>(5, 0));
  x.assign(5, 1.);
  // The size counts vectors here, but without a generator no dimension is known; the test expects
  // the five numbers of x to be filled.
  EXPECT_EQ(morv_sample_vec_array(nullptr, x.data(), x.size()), MORV_ERR_NULL_POINTER);
  EXPECT_TRUE(all_nan(x));
  EXPECT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);

  Gen g(unif()(morv_get_default_urng()));
  rec.clear();
  EXPECT_EQ(morv_sample_cont_array(g.get(), nullptr, 3), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.size(), 1u);
  // With a generator at hand, the report carries its identifier.
  EXPECT_EQ(rec.last().objid, morv_get_genid(g.get()));
  EXPECT_EQ(morv_get_errno(), MORV_ERR_NULL_POINTER);
  // nothing to fill: no array needed, and the error number stays as it was
  EXPECT_EQ(morv_sample_cont_array(g.get(), nullptr, 0), MORV_OK);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.size(), 1u);
}

TEST_F(Bulk, GeneratorOfAnotherKindIsReportedAndTheArrayFilled) {
  Gen cont(tdr(normal(), IA, -0.5)(morv_get_default_urng()));
  Gen disc(dgt(pv(10, 1), 1u)(morv_get_default_urng()));
  std::vector<double> x(4, 1.);
  std::vector<int> k(4, 7);
  rec.clear();
  EXPECT_EQ(morv_sample_cont_array(disc.get(), x.data(), x.size()), MORV_ERR_GEN_INVALID);
  EXPECT_TRUE(all_nan(x));
  EXPECT_EQ(rec.last().objid, morv_get_genid(disc.get()));
  EXPECT_EQ(rec.last().reason, "not a generator for a univariate continuous distribution");
  EXPECT_EQ(morv_sample_discr_array(cont.get(), k.data(), k.size()), MORV_ERR_GEN_INVALID);
  EXPECT_EQ(k, std::vector<int>(4, 0));
  EXPECT_EQ(rec.last().reason, "not a generator for a discrete distribution");
  x.assign(4, 1.);
  // The generator is univariate, so the four "vectors" are four numbers and x is large enough.
  EXPECT_EQ(morv_sample_vec_array(cont.get(), x.data(), x.size()), MORV_ERR_GEN_INVALID);
  EXPECT_TRUE(all_nan(x));
  EXPECT_EQ(rec.last().reason, "not a generator for a multivariate continuous distribution");
  EXPECT_EQ(rec.size(), 3u);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_INVALID);
}

TEST_F(Bulk, FailedGeneratorIsReportedAndTheArrayFilled) {
  // DGT on the caller's distribution, whose vector then turns bad: the
  // reinitialisation fails and the generator is switched off
  const double good[] = {1., 2., 3.}, bad[] = {1., -2., 3.};
  Distr d(morv_distr_discr_new());
  morv_distr_discr_set_pv(d.get(), good, 3);
  MORV_PAR *par = morv_dgt_new(d.get());
  // The generator then reads d itself and not a copy, so the changed vector reaches it at the next
  // reinitialisation. It also means that d must outlive g, which the order of declaration ensures.
  morv_set_use_distr_privatecopy(par, 0);
  Gen g(morv_init(par));
  ASSERT_TRUE(g);
  morv_distr_discr_set_pv(d.get(), bad, 3);
  EXPECT_NE(morv_reinit(g.get()), MORV_OK);
  rec.clear();
  std::vector<int> k(6, 7);
  EXPECT_EQ(morv_sample_discr_array(g.get(), k.data(), k.size()), MORV_ERR_GEN_CONDITION);
  EXPECT_EQ(k, std::vector<int>(6, 0));
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, morv_get_genid(g.get()));
  EXPECT_EQ(rec.last().reason, "generator has failed");
  // a successful reinitialisation brings the bulk routine back
  morv_distr_discr_set_pv(d.get(), good, 3);
  EXPECT_EQ(morv_reinit(g.get()), MORV_OK);
  EXPECT_EQ(morv_sample_discr_array(g.get(), k.data(), k.size()), MORV_OK);
  // No domain was set, so the three entries stand for the points 0, 1 and 2.
  for (int v : k)
    EXPECT_TRUE(v >= 0 && v <= 2);
}

double holed_pdf(double x, const MORV_DISTR *) { return x > 3. ? -1. : std::exp(-x * x / 2.); }
double holed_dpdf(double x, const MORV_DISTR *) { return -x * std::exp(-x * x / 2.); }

TEST_F(Bulk, GeneratorSwitchedOffWhileFillingGivesSingleValuesThenNaN) {
  // a density that turns negative: the pedantic generator fails at the first
  // split there and returns +inf from then on; bulk gives the single values
  // up to that draw, then NaN, and reports it
  Distr d(morv_distr_cont_new());
  morv_distr_cont_set_pdf(d.get(), holed_pdf);
  morv_distr_cont_set_dpdf(d.get(), holed_dpdf);
  morv_distr_cont_set_mode(d.get(), 0.);
  // Both construction points lie well below 3, where the density is an ordinary normal, so the
  // set-up succeeds and the bad region is only met while sampling.
  const double stp[] = {-1., 1.};
  for (Variant v : {GW, PS, IA}) {
    SCOPED_TRACE(v);
    const auto make = [&](MORV_URNG *u) {
      MORV_PAR *par = morv_tdr_new(d.get());
      morv_set_urng(par, u);
      if (v == GW) morv_tdr_set_variant_gw(par);
      if (v == PS) morv_tdr_set_variant_ps(par);
      if (v == IA) morv_tdr_set_variant_ia(par);
      morv_tdr_set_cpoints(par, 2, stp);
      // With DARS on, the set-up could add points of its own and might reach the negative part
      // before the first draw.
      morv_tdr_set_usedars(par, 0);
      morv_tdr_set_pedantic(par, 1);
      return morv_init(par);
    };
    Urng ua(make_urng(Source::Stream, 8)), ub(make_urng(Source::Stream, 8));
    Gen a(make(ua.get())), b(make(ub.get()));
    ASSERT_TRUE(a && b);
    // A normal has about 0.00135 of its mass beyond 3, some 27 values in 20000, so the run is long
    // enough to reach the bad region.
    const size_t n = 20000;
    const auto single = single_values(a.get(), n, false);
    const auto failed =
        std::find_if(single.begin(), single.end(), [](double x) { return std::isinf(x); });
    ASSERT_NE(failed, single.end());
    const size_t at = static_cast<size_t>(failed - single.begin());
    rec.clear();
    int status = -1;
    const auto bulk = bulk_values(b.get(), n, false, &status);
    EXPECT_EQ(status, MORV_ERR_GEN_CONDITION);
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "generator has failed"));
    // The failing draw itself is included: if it stood at index 40, entries 0 to 40 would have to
    // agree, the +inf among them, and NaN would start at 41.
    EXPECT_EQ(first_difference(std::vector<double>(single.begin(), failed + 1),
                               std::vector<double>(bulk.begin(), bulk.begin() + at + 1)),
              -1);
    EXPECT_TRUE(all_nan(std::vector<double>(bulk.begin() + at + 1, bulk.end())));
  }
}

/* ---- vector generators: a small test method --------------------------------- */

// "vectors" of three uniforms, the second and third scaled; fails its draw
// (status MORV_FAILURE) when the first uniform is below 0.01
int vec3_sample(MORV_GEN *gen, double *v) {
  // All three uniforms are drawn and stored before the check, so a failed draw uses as many
  // numbers as a good one and the two generators stay in step.
  v[0] = _morv_call_urng(gen->urng);
  v[1] = 2. * _morv_call_urng(gen->urng);
  v[2] = 3. * _morv_call_urng(gen->urng);
  return v[0] < 0.01 ? MORV_FAILURE : MORV_OK;
}

MORV_GEN *vec3_gen(MORV_DISTR *d, MORV_URNG *u) {
  MORV_PAR *par = _morv_par_create(1);
  par->distr = d;
  // The generator uses the caller's distribution directly, so d has to outlive it.
  par->use_privatecopy = 0;
  par->method = MORV_METH_KIND_VEC | 0xffu;
  par->urng = u;
  MORV_GEN *gen = _morv_gen_create(par, 1);
  // This generator is put together by hand and does not go through morv_init, so the parameter
  // object has to be freed here.
  _morv_par_free(par);
  _morv_gen_set_genid(gen, "VEC3");
  gen->sample.cvec = vec3_sample; // no bulk routine: the generic loop
  gen->destroy = _morv_gen_free_common;
  return gen;
}

TEST_F(Bulk, VectorsOneAfterAnother) {
  Distr d(morv_distr_cont_new());
  // The dimension is set directly on the object; it tells the bulk routine to move on by three
  // numbers per vector.
  d->dim = 3;
  Urng ua(make_urng(Source::Plain, 11)), ub(make_urng(Source::Plain, 11));
  Gen a(vec3_gen(d.get(), ua.get())), b(vec3_gen(d.get(), ub.get()));
  const size_t n = 1000;
  std::vector<double> single(3 * n), bulk(3 * n);
  // Despite its name this holds the last code other than MORV_OK, which is the value the bulk call
  // has to return.
  int worst = MORV_OK;
  for (size_t i = 0; i < n; ++i)
    if (int s = morv_sample_vec(a.get(), &single[3 * i]); s != MORV_OK) worst = s;
  // Each draw fails with probability 0.01, so about ten of the 1000 do.
  ASSERT_EQ(worst, MORV_FAILURE); // some draws fail: their code is the result
  EXPECT_EQ(morv_sample_vec_array(b.get(), bulk.data(), n), MORV_FAILURE);
  EXPECT_EQ(first_difference(single, bulk), -1);
  // A failed draw is passed on only through the return code and leaves no report.
  EXPECT_EQ(rec.size(), 0u);

  // a failed vector generator: every vector NaN
  b->sample.cvec = _morv_sample_cvec_error;
  EXPECT_EQ(morv_sample_vec_array(b.get(), bulk.data(), 4), MORV_ERR_GEN_CONDITION);
  EXPECT_TRUE(all_nan(std::vector<double>(bulk.begin(), bulk.begin() + 12)));
  // Index 12 is the first number of the fifth vector, still there from the earlier bulk call,
  // which gave the same values as the single calls.
  EXPECT_EQ(bulk[12], single[12]); // nothing written beyond the four vectors
}

} // namespace
