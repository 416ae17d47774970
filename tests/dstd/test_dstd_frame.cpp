// The DSTD method: constructor, variants, the domain check at
// initialisation and reinitialisation, clone and information text.
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "dstd/dstd_test.h"

namespace {

using namespace dstdtest;
using morvtest::ReportRecorder;

// Three refusals with their own codes or reasons: a null pointer, a continuous distribution, and a
// discrete object that was never given a standard family.
TEST(DstdNew, RefusesWhatIsNotAStandardFamilyWithGenerators) {
  ReportRecorder rec;
  EXPECT_EQ(morv_dstd_new(nullptr), nullptr);
  EXPECT_EQ(rec.last().objid, "DSTD");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);

  auto normal = own(morv_distr_normal(nullptr, 0));
  EXPECT_EQ(morv_dstd_new(normal.get()), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().reason, "");

  auto plain = own(morv_distr_discr_new());
  EXPECT_EQ(morv_dstd_new(plain.get()), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().reason, "standard distribution");
}

// An untouched parameter object has variant 0 with no bit in set, which is how a default can be
// told from a variant that was chosen.
TEST(DstdNew, ParameterObjectHasTheDefaults) {
  const double theta[] = {3.0};
  auto poisson = own(morv_distr_poisson(theta, 1));
  MORV_PAR *par = morv_dstd_new(poisson.get());
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(par->method, MORV_METH_DSTD);
  EXPECT_EQ(par->variant, 0u);
  EXPECT_EQ(par->set, 0u);
  EXPECT_EQ(par->urng, morv_get_default_urng());
  EXPECT_EQ(par->urng_aux, nullptr);
  morv_par_free(par);
}

TEST(DstdVariant, PoissonKnowsItsThreeNumbers) {
  ReportRecorder rec;
  const double theta[] = {3.0};
  auto poisson = own(morv_distr_poisson(theta, 1));
  MORV_PAR *par = morv_dstd_new(poisson.get());
  // A valid number is stored first so that the loop can show that a refused one leaves it alone.
  ASSERT_EQ(morv_dstd_set_variant(par, 2), MORV_OK);
  EXPECT_EQ(par->set & DSTD_SET_VARIANT, DSTD_SET_VARIANT);
  for (int bad : {3, -1, 100}) {
    rec.clear();
    EXPECT_EQ(morv_dstd_set_variant(par, bad), MORV_ERR_PAR_VARIANT) << bad;
    // A bad variant is a warning, not an error: the object stays usable with its earlier setting.
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(rec.last().objid, "DSTD");
    EXPECT_EQ(par->variant, 2u);
  }
  // This object never reaches morv_init, so the test has to free it.
  morv_par_free(par);

  rec.clear();
  EXPECT_EQ(morv_dstd_set_variant(nullptr, 0), MORV_ERR_NULL_POINTER);
  auto normal = own(morv_distr_normal(nullptr, 0));
  // A parameter object of another method must be recognised and refused, not written to as if it
  // belonged to DSTD.
  MORV_PAR *other = morv_cstd_new(normal.get());
  EXPECT_EQ(morv_dstd_set_variant(other, 0), MORV_ERR_PAR_INVALID);
  morv_par_free(other);
}

TEST(DstdInit, ChangedDomainIsRefused) {
  ReportRecorder rec;
  const double theta[] = {3.0};
  auto poisson = own(morv_distr_poisson(theta, 1));
  // Cutting the Poisson domain to 0..10 changes the law the special generators produce. The
  // constructor still accepts the distribution; the refusal comes at initialisation.
  ASSERT_EQ(morv_distr_discr_set_domain(poisson.get(), 0, 10), MORV_OK);
  MORV_PAR *par = morv_dstd_new(poisson.get());
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(morv_init(par), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "domain changed"));
}

// Here the family is a known standard one but has no initialisation routine for generators, so the
// code is "incomplete" and not "invalid" as for an object without a family.
TEST(DstdNew, NegativeBinomialHasNoSpecialGenerator) {
  ReportRecorder rec;
  const double params[] = {0.5, 2.0};
  auto nb = own(morv_distr_negativebinomial(params, 2));
  EXPECT_EQ(morv_dstd_new(nb.get()), nullptr);
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_INCOMPLETE);
  EXPECT_EQ(rec.last().reason, "init() for special generators");
}

TEST(DstdInit, ParametersBeyondDoublePrecisionAreRefused) {
  ReportRecorder rec;
  // the mass function at the mode, 1.5^-(1e6 + 1), underflows: no variate
  // would have a positive probability
  const double params[] = {1e6, 0.5};
  auto zipf = own(morv_distr_zipf(params, 2));
  ASSERT_TRUE(zipf);
  EXPECT_EQ(dstd_gen(zipf.get(), 0, nullptr), nullptr);
  // Two reports for one failure: the family's routine says why it gave up, then the method says
  // that the variant could not be set up.
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "parameters out of the generator's range"));
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "variant for special generator"));
}

// Each row lists the variant numbers a family accepts and refuses, with the routine and the
// inversion flag expected for the accepted ones. Geometric is the odd one out: it takes -1, and
// both its numbers lead to the inversion routine.
TEST(DstdVariant, FamiliesKnowOnlyTheirOwnNumbers) {
  ReportRecorder rec;
  const double b[] = {20, 0.3}, g[] = {0.3}, h[] = {100, 20, 30}, l[] = {0.5}, z[] = {1.5};
  struct Row {
    MORV_DISTR *distr;
    std::vector<int> good, bad;
    const char *routine;
    int is_inversion;
  } rows[] = {
      {morv_distr_binomial(b, 2), {0, 1}, {-1, 2}, "_morv_stdgen_sample_binomial_bruec", 0},
      {morv_distr_geometric(g, 1), {0, -1}, {1, 2}, "_morv_stdgen_sample_geometric_inv", 1},
      {morv_distr_hypergeometric(h, 3),
       {0, 1},
       {-1, 2},
       "_morv_stdgen_sample_hypergeometric_hruec",
       0},
      {morv_distr_logarithmic(l, 1), {0, 1}, {-1, 2}, "_morv_stdgen_sample_logarithmic_lsk", 0},
      {morv_distr_zipf(z, 1), {0, 1}, {-1, 2}, "_morv_stdgen_sample_zipf_zet", 0},
  };
  for (Row &r : rows) {
    // The rows hold raw pointers, so ownership is taken here, one row at a time.
    auto distr = own(r.distr);
    SCOPED_TRACE(distr->name);
    for (int v : r.good) {
      // dstd_gen skips the setter for variant 0, so that entry exercises the default path and the
      // others the explicit one.
      auto gen = own(dstd_gen(distr.get(), v, nullptr));
      ASSERT_TRUE(gen) << v;
      EXPECT_EQ(routine_name(gen.get()), r.routine);
      EXPECT_EQ(DSTD_GEN(gen.get())->is_inversion, r.is_inversion);
    }
    for (int v : r.bad) {
      MORV_PAR *par = morv_dstd_new(distr.get());
      EXPECT_EQ(morv_dstd_set_variant(par, v), MORV_ERR_PAR_VARIANT) << v;
      morv_par_free(par);
    }
  }
}

TEST(DstdReinit, FollowsNewParametersAndRefusesAChangedDomain) {
  ReportRecorder rec;
  const double small[] = {20, 0.3};
  auto distr = own(morv_distr_binomial(small, 2));
  auto urng = own(morvtest::mt_urng(7));
  auto gen = own(dstd_gen(distr.get(), 0, urng.get()));
  ASSERT_TRUE(gen);
  // The generator works on a distribution of its own, and morv_reinit reads that one. Changing
  // distr would have no effect, hence the cast on the generator's object.
  auto *own_distr = const_cast<MORV_DISTR *>(morv_get_distr(gen.get()));
  // from inversion to ratio-of-uniforms with its tables
  const double large[] = {1000, 0.6};
  ASSERT_EQ(morv_distr_discr_set_pmfparams(own_distr, large, 2), MORV_OK);
  ASSERT_EQ(morv_reinit(gen.get()), MORV_OK);
  // The cells cover 0 to 1000, the range of the new n, so this fails if the generator still
  // samples with n = 20.
  EXPECT_GT(gof_pvalue(gen.get(), unit_cells(own_distr, 0, 1000), 100000), 1e-4);

  // a variant that the family no longer knows (no caller can set one)
  gen->variant = 5;
  rec.clear();
  EXPECT_EQ(morv_reinit(gen.get()), MORV_ERR_GEN_DATA);
  EXPECT_TRUE(rec.has(MORV_ERR_SHOULD_NOT_HAPPEN));
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "parameters"));
  // With the valid variant restored, the same generator must initialise again: a failed
  // reinitialisation is not final.
  gen->variant = 0;
  ASSERT_EQ(morv_reinit(gen.get()), MORV_OK);

  // Narrower than the binomial's own 0..1000, so it counts as changed.
  ASSERT_EQ(morv_distr_discr_set_domain(own_distr, 100, 900), MORV_OK);
  rec.clear();
  EXPECT_EQ(morv_reinit(gen.get()), MORV_ERR_GEN_DATA);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "domain changed"));
  // Clearing the error number proves that the one read below was set by the sampling call. After
  // the failed reinitialisation the generator is off and returns 0.
  morv_reset_errno();
  EXPECT_EQ(morv_sample_discr(gen.get()), 0);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GEN_CONDITION);
}

// A clone taken in mid-stream must go on like a generator that starts at the same place in the
// uniform numbers, even once its source is gone.
TEST(DstdClone, ContinuesAsItsSource) {
  std::vector<double> list(997);
  std::mt19937_64 eng(11);
  for (double &u : list)
    u = std::generate_canonical<double, 53>(eng);
  const double b[] = {1000, 0.4}, bi[] = {30, 0.05}, g[] = {0.01}, h[] = {1000, 300, 200},
               l[] = {0.99}, z[] = {0.7};
  MORV_DISTR *distrs[] = {morv_distr_binomial(b, 2),    morv_distr_binomial(bi, 2),
                          morv_distr_geometric(g, 1),   morv_distr_hypergeometric(h, 3),
                          morv_distr_logarithmic(l, 1), morv_distr_zipf(z, 1)};
  for (MORV_DISTR *d : distrs) {
    auto distr = own(d);
    SCOPED_TRACE(distr->name);
    // Two sources over the same list, each with its own position, so that source and clone do not
    // take numbers from each other.
    Fixed a(list), c(list);
    auto gen = own(dstd_gen(distr.get(), 0, a.urng));
    ASSERT_TRUE(gen);
    // Moves the stream away from its start before cloning, so that the position really has to be
    // carried over.
    for (int i = 0; i < 123; ++i)
      morv_sample_discr(gen.get());
    auto clone = own(morv_gen_clone(gen.get()));
    ASSERT_TRUE(clone);
    // Different addresses: the clone has its own parameter array and does not share that of its
    // source, which is destroyed below.
    EXPECT_NE(DSTD_GEN(clone.get())->gen_param, DSTD_GEN(gen.get())->gen_param);
    c.next = a.next;
    morv_chg_urng(clone.get(), c.urng);
    gen.reset(); // the clone owns all it uses
    Fixed a2(list);
    // The third source starts where the clone stands. The fresh generator has never sampled, so
    // 500 equal variates also show that the earlier draws left no trace in the clone beyond the
    // stream position.
    a2.next = c.next;
    auto fresh = own(dstd_gen(distr.get(), 0, a2.urng));
    for (int i = 0; i < 500; ++i)
      ASSERT_EQ(morv_sample_discr(clone.get()), morv_sample_discr(fresh.get())) << i;
  }
}

// Two generators read equal uniform numbers, one with its tables and one without. Equal variates
// mean that the tables are a pure shortcut for the log-gamma function.
TEST(DstdExact, BinomialLogFactorialTablesChangeNoVariate) {
  std::vector<double> list(1009);
  std::mt19937_64 eng(3);
  for (double &u : list)
    u = std::generate_canonical<double, 53>(eng);
  for (double p : {0.5, 0.93}) {
    const double params[] = {1000, p};
    auto distr = own(morv_distr_binomial(params, 2));
    Fixed a(list), c(list);
    auto gen = own(dstd_gen(distr.get(), 0, a.urng));
    auto plain = own(morv_gen_clone(gen.get()));
    morv_chg_urng(plain.get(), c.urng);
    // the last integer entry is the length of the tables: without them the
    // log-gamma function is called for every candidate
    morv_dstd_gen *P = DSTD_GEN(plain.get());
    // Without this the test could pass while comparing two generators that both lack tables.
    ASSERT_GT(P->gen_iparam[P->n_gen_iparam - 1], 0);
    P->gen_iparam[P->n_gen_iparam - 1] = 0;
    // A single differing decision would shift one stream against the other, so the comparison
    // stops at the first mismatch.
    for (int i = 0; i < 20000; ++i)
      ASSERT_EQ(morv_sample_discr(gen.get()), morv_sample_discr(plain.get())) << i;
  }
}

TEST(DstdInfo, DescribesDistributionAndVariant) {
  const double p[] = {20, 0.3};
  auto distr = own(morv_distr_binomial(p, 2));
  auto gen = own(dstd_gen(distr.get(), 0, nullptr));
  // Matches pieces of the text including spaces and line ends, so a change in layout fails here as
  // well as a change in content.
  const std::string info = morv_gen_info(gen.get(), 1);
  EXPECT_NE(info.find("generator ID: DSTD"), std::string::npos);
  EXPECT_NE(info.find("   domain    = (0, 20)\n"), std::string::npos);
  EXPECT_NE(info.find("method: DSTD (special generator for Discrete STandarD distribution)\n"),
            std::string::npos);
  EXPECT_NE(info.find("   E [#urn] = "), std::string::npos);
  EXPECT_NE(info.find("parameters:\n   variant = 0  [default]\n"), std::string::npos);
  const double q[] = {0.3};
  auto geo = own(morv_distr_geometric(q, 1));
  // Variant -1 is chosen explicitly, so the text must mark it as inversion, leave out the default
  // tag and state one uniform number per variate.
  auto ggen = own(dstd_gen(geo.get(), -1, nullptr));
  const std::string ginfo = morv_gen_info(ggen.get(), 1);
  EXPECT_NE(ginfo.find("   variant = -1  [implements inversion method]\n"), std::string::npos);
  EXPECT_NE(ginfo.find("parameters:\n   variant = -1  \n"), std::string::npos);
  EXPECT_NE(ginfo.find("   E [#urn] = 1.00  [approx.]"), std::string::npos);
}

// ---- exact results for fixed uniform numbers ---------------------------

TEST(DstdExact, GeometricInversion) {
  // One row: the parameter, the uniform numbers handed out in order, and the variates they must
  // give. The expected value is the integer part of log u / log(1 - p).
  struct Row {
    double p;
    std::vector<double> u;
    std::vector<int> k;
  } rows[] = {
      // integer parts of log u / log 0.7: 8.399, 3.376, 1.040, 0.960, 0.003
      {0.3, {0.05, 0.3, 0.69, 0.71, 0.999}, {8, 3, 1, 0, 0}},
      // p = 1/2 gives 0 for u in (1/2, 1)
      {0.5, {0.5000001, 0.75, 0.9999}, {0, 0, 0}},
      // an exact 0 is drawn again
      {0.3, {0.0, 0.05}, {8}},
      // log 0.9 / log(1 - 1e-10) = 1053605156.5; log 0.5 / log(1 - 1e-10)
      // = 6.9e9 stands for the unbounded end
      {1e-10, {0.9, 0.5}, {1053605156, INT_MAX}},
  };
  for (const Row &r : rows) {
    auto distr = own(morv_distr_geometric(&r.p, 1));
    Fixed f(r.u);
    auto gen = own(dstd_gen(distr.get(), 0, f.urng));
    for (int k : r.k)
      EXPECT_EQ(morv_sample_discr(gen.get()), k) << r.p;
    // The source goes back to the start of its list after the last number, so position 0 here
    // means that the list was used up exactly.
    EXPECT_EQ(f.next, 0u) << "every number used once";
  }
}

TEST(DstdExact, LogarithmicBeyondTheIntsIsTheUnboundedEnd) {
  // LK with theta = 1 - 1e-12: u = 0.5 <= theta, v close to 1 makes
  // exp(v log(1 - theta)) about 1e-12 and log u / log r about 7e11
  const double theta[] = {1.0 - 1e-12};
  auto distr = own(morv_distr_logarithmic(theta, 1));
  // The quotient of about 7e11 lies far beyond the largest int, so the result has to be INT_MAX
  // and not an overflowed conversion.
  Fixed f({0.5, 0.9999999});
  auto gen = own(dstd_gen(distr.get(), 0, f.urng));
  EXPECT_EQ(morv_sample_discr(gen.get()), INT_MAX);
  // u above theta gives 1
  const double low[] = {0.98};
  auto d2 = own(morv_distr_logarithmic(low, 1));
  // 0.99 exceeds theta = 0.98, which ends the draw at once with the smallest value.
  Fixed f2({0.99});
  auto g2 = own(dstd_gen(d2.get(), 0, f2.urng));
  EXPECT_EQ(morv_sample_discr(g2.get()), 1);
}

// A first trial with u = 1e-300 makes the candidate of the rejection
// generators far larger than the largest int (v = 0.9 for the
// ratio-of-uniforms ones, any v for zipf): it is rejected, not clipped to a
// bound, and the generator goes on exactly as one that never saw those two
// numbers.
TEST(DstdExact, CandidatesBeyondTheIntsAreRejectedBeforeConversion) {
  std::vector<double> list(997);
  std::mt19937_64 eng(5);
  for (double &u : list)
    u = std::generate_canonical<double, 53>(eng);
  std::vector<double> prefixed = {1e-300, 0.9};
  // The same list with two extra numbers in front. A hundred variates must need fewer than 997
  // numbers, because after a wrap the prefixed source would hand out the extra pair again.
  prefixed.insert(prefixed.end(), list.begin(), list.end());
  const double b[] = {1000, 0.5}, bm[] = {400, 0.7}, h[] = {1000, 300, 200},
               hm[] = {1000, 700, 800}, z[] = {1.5}, zt[] = {0.5, 2.0};
  MORV_DISTR *distrs[] = {morv_distr_binomial(b, 2),       morv_distr_binomial(bm, 2),
                          morv_distr_hypergeometric(h, 3), morv_distr_hypergeometric(hm, 3),
                          morv_distr_zipf(z, 1),           morv_distr_zipf(zt, 2)};
  for (MORV_DISTR *d : distrs) {
    auto distr = own(d);
    SCOPED_TRACE(distr->name);
    Fixed with(prefixed), without(list);
    auto gen = own(dstd_gen(distr.get(), 0, with.urng));
    auto ref = own(dstd_gen(distr.get(), 0, without.urng));
    ASSERT_TRUE(gen && ref);
    int left, right;
    morv_distr_discr_get_domain(distr.get(), &left, &right);
    for (int i = 0; i < 100; ++i) {
      const int k = morv_sample_discr(gen.get());
      // A converted overflow would typically come out as a huge negative int, which this bound
      // catches before the comparison with the reference.
      ASSERT_GE(k, left) << i;
      ASSERT_EQ(k, morv_sample_discr(ref.get())) << i;
    }
    // The first candidate costs exactly its own two numbers; from there on both generators read
    // the list in step.
    EXPECT_EQ(with.drawn, without.drawn + 2);
  }
}

// A source that repeats one unsuitable number would keep these sampling loops going for ever. The
// generator has to give up, report it, return 0 and stay off until it is initialised again.
TEST(DstdExact, LoopsWithoutProgressReportAndSwitchOff) {
  ReportRecorder rec;
  const double b[] = {1000, 0.5}, bi[] = {20, 0.1}, z[] = {1.5}, g[] = {0.5},
               h[] = {1000, 300, 200}, l[] = {0.5};
  struct Row {
    MORV_DISTR *distr;
    double u; // every trial rejects
  } rows[] = {
      {morv_distr_binomial(b, 2), 1e-300}, // candidates far outside
      {morv_distr_binomial(bi, 2), 1.0},   // the inversion passes its bound
      {morv_distr_zipf(z, 1), 0.0},        // NaN candidates
      {morv_distr_geometric(g, 1), 0.0},   // only zeros
      {morv_distr_hypergeometric(h, 3), 1e-300},
      {morv_distr_logarithmic(l, 1), 1.0}, // LS runs past the sum of all probabilities
  };
  for (Row &r : rows) {
    auto distr = own(r.distr);
    SCOPED_TRACE(distr->name);
    // A list of one number, which the source repeats without end.
    Fixed f({r.u});
    auto gen = own(dstd_gen(distr.get(), 0, f.urng));
    ASSERT_TRUE(gen);
    rec.clear();
    EXPECT_EQ(morv_sample_discr(gen.get()), 0);
    // One report for the whole failed attempt, not one for each rejected trial.
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec.last().code, MORV_ERR_GEN_SAMPLING);
    // The count must stand still during the second call: a generator that is off returns 0 without
    // drawing.
    const long drawn = f.drawn;
    EXPECT_EQ(morv_sample_discr(gen.get()), 0);
    EXPECT_EQ(f.drawn, drawn) << "switched off";
    EXPECT_TRUE(rec.has(MORV_ERR_GEN_CONDITION, "generator switched off"));
    // a reinitialisation revives it
    ASSERT_EQ(morv_reinit(gen.get()), MORV_OK);
    // rfind with position 0 tests the beginning of the name: the active routine is a family
    // sampler again and not the one that stands in while the generator is off.
    EXPECT_EQ(routine_name(gen.get()).rfind("_morv_stdgen_sample_", 0), 0u);
  }
}

} // namespace
