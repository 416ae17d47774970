// The C++ interface: failures thrown with the library's own report, the
// caller's error handler left in place, reports of threads kept apart.
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <morvel.hpp>

#include "support/morvel_test.h"

namespace {

using morvtest::ReportRecorder;

// Runs a wrapper call that must throw and gives back the exception.
template <class F> morvel::error thrown_by(F &&f) {
  try {
    f();
  } catch (const morvel::error &e) {
    return e;
  }
  ADD_FAILURE() << "no morvel::error thrown";
  return morvel::error(MORV_OK, "", "");
}

// pdf of a normal shape that turns negative when the flag behind it is set,
// so that a reinitialisation fails
double switchable_pdf(double x, const MORV_DISTR *d) {
  const bool *bad = static_cast<const bool *>(morv_distr_get_extobj(d));
  return *bad ? -1.0 : std::exp(-0.5 * x * x);
}
double switchable_dpdf(double x, const MORV_DISTR *d) {
  const bool *bad = static_cast<const bool *>(morv_distr_get_extobj(d));
  return *bad ? 0.0 : -x * std::exp(-0.5 * x * x);
}

// Each failing wrapper call against the same call made in C: the exception
// must carry the code and the text of the report the C call makes.
TEST(CppErrors, ThrowsTheLibrarysOwnReport) {
  struct Case {
    const char *what;
    std::function<void()> wrapper;
    std::function<void()> c_call;
  };
  morvel::distribution cauchy = morvel::cauchy();
  MORV_DISTR *discr = morv_distr_discr_new();
  std::vector<Case> cases = {
      {"family parameter out of domain", [] { morvel::normal(0.0, -1.0); },
       [] {
         const double p[] = {0.0, -1.0};
         morv_distr_free(morv_distr_normal(p, 2));
       }},
      {"method for the wrong kind",
       [discr] { morvel::tdr(morvel::distribution(morv_distr_clone(discr))); },
       [discr] {
         if (MORV_PAR *p = morv_tdr_new(discr)) morv_par_free(p);
       }},
      {"setter with a bad value", [&] { morvel::tdr(cauchy).c(5.0); },
       [&] {
         MORV_PAR *p = morv_tdr_new(cauchy.get());
         morv_tdr_set_c(p, 5.0);
         morv_par_free(p);
       }},
      {"set-up that fails", [&] { morvel::tdr(cauchy).c(0.0).init(); },
       [&] {
         MORV_PAR *p = morv_tdr_new(cauchy.get());
         morv_tdr_set_c(p, 0.0);
         morv_free(morv_init(p));
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ReportRecorder rec;
    c.c_call();
    ASSERT_GE(rec.size(), 1u);
    morvtest::Report expected = rec.last();
    for (auto it = rec.reports().rbegin(); it != rec.reports().rend(); ++it)
      if (it->type == "error") {
        expected = *it;
        break;
      }
    rec.clear();
    morvel::error e = thrown_by(c.wrapper);
    EXPECT_EQ(e.code(), expected.code);
    // generator identifiers count up: compare the method part
    auto stem = [](const std::string &id) { return id.substr(0, id.find('.')); };
    EXPECT_EQ(stem(e.objid()), stem(expected.objid == "(null)" ? "" : expected.objid));
    EXPECT_EQ(e.file(), expected.file);
    EXPECT_EQ(e.line(), expected.line);
    EXPECT_EQ(e.reason(), expected.reason);
    EXPECT_NE(std::string(e.what()).find(morv_get_strerror(expected.code)), std::string::npos)
        << e.what();
    // captured, not passed to the caller's handler as well
    EXPECT_EQ(rec.size(), 0u);
  }
  morv_distr_free(discr);
}

TEST(CppErrors, CallersHandlerIsUntouchedAroundWrapperCalls) {
  ReportRecorder rec;
  MORV_ERROR_HANDLER *mine = morv_set_error_handler(nullptr);
  morv_set_error_handler(mine);
  EXPECT_THROW(morvel::normal(0.0, -1.0), morvel::error);
  morvel::generator g = morvel::tdr(morvel::normal()).init();
  g.fill(std::vector<double>(10).data(), 10);
  // still the caller's handler, and it still gets plain C reports
  EXPECT_EQ(morv_set_error_handler(mine), mine);
  const double bad[] = {0.0, -1.0};
  EXPECT_EQ(morv_distr_normal(bad, 2), nullptr);
  EXPECT_EQ(rec.size(), 1u);
  // a wrapper call that succeeds with a warning hands the warning on
  rec.clear();
  morvel::distribution d = morvel::exponential(1.0, 2.0, 3.0);
  EXPECT_TRUE(d);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(rec.last().objid, "exponential");
}

TEST(CppErrors, FailedGeneratorThrowsOnEveryKindOfDraw) {
  bool bad = false;
  MORV_DISTR *d = morv_distr_cont_new();
  morv_distr_cont_set_pdf(d, switchable_pdf);
  morv_distr_cont_set_dpdf(d, switchable_dpdf);
  morv_distr_cont_set_mode(d, 0.0);
  morv_distr_set_extobj(d, &bad);
  morvel::generator g = morvel::tdr(morvel::distribution(d)).init();
  EXPECT_TRUE(std::isfinite(g()));
  bad = true;
  ReportRecorder rec;
  EXPECT_THROW(g.reinit(), morvel::error);
  EXPECT_EQ(thrown_by([&] { g(); }).code(), MORV_ERR_GEN_CONDITION);
  std::vector<double> x(8);
  EXPECT_EQ(thrown_by([&] { g.fill(x); }).code(), MORV_ERR_GEN_CONDITION);
  EXPECT_THROW(g.sample(3), morvel::error);
  EXPECT_EQ(rec.size(), 0u);
  bad = false;
  g.reinit();
  EXPECT_TRUE(std::isfinite(g()));
}

TEST(CppErrors, WrongKindAndEmptyObjectsThrow) {
  const double pv[] = {0.5, 0.5};
  MORV_DISTR *d = morv_distr_discr_new();
  morv_distr_discr_set_pv(d, pv, 2);
  morvel::generator disc = morvel::dgt(morvel::distribution(d)).init();
  EXPECT_EQ(thrown_by([&] { disc(); }).code(), MORV_ERR_GEN_INVALID);
  std::vector<double> x(4);
  EXPECT_EQ(thrown_by([&] { disc.fill(x); }).code(), MORV_ERR_GEN_INVALID);
  morvel::generator cont = morvel::tdr(morvel::normal()).init();
  std::vector<int> k(4);
  EXPECT_EQ(thrown_by([&] { cont.fill(k); }).code(), MORV_ERR_GEN_INVALID);
  EXPECT_EQ(thrown_by([&] { cont.sample_discr(); }).code(), MORV_ERR_GEN_INVALID);
  std::vector<double> vec;
  EXPECT_EQ(thrown_by([&] { cont(vec); }).code(), MORV_ERR_GEN_INVALID);
  EXPECT_TRUE(vec.empty());
  morvel::generator moved = std::move(cont);
  EXPECT_EQ(thrown_by([&] { cont(); }).code(), MORV_ERR_NULL_POINTER);
  auto par = morvel::tdr(morvel::normal());
  morvel::generator g = par.init();
  EXPECT_EQ(thrown_by([&] { par.init(); }).code(), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(thrown_by([&] { par.variant_ia(); }).code(), MORV_ERR_NULL_POINTER);
}

// Two threads failing at the same time each get their own report, and the
// caller's handler is back in place afterwards.
TEST(CppErrors, ThreadsFailingAtOnceGetTheirOwnMessages) {
  ReportRecorder rec;
  MORV_ERROR_HANDLER *mine = morv_set_error_handler(nullptr);
  morv_set_error_handler(mine);
  constexpr int kRounds = 300;
  auto fail_normal = [] { morvel::normal(0.0, -1.0); };
  auto fail_gamma = [] { morvel::gamma(-2.0); };
  // the messages each call gives alone; they differ
  const std::string want_normal = thrown_by(fail_normal).what();
  const std::string want_gamma = thrown_by(fail_gamma).what();
  ASSERT_NE(want_normal, want_gamma);
  std::atomic<int> ready{0};
  std::atomic<int> mixed{0};
  auto body = [&](bool normal_side) {
    ready.fetch_add(1);
    while (ready.load() < 2)
      std::this_thread::yield();
    for (int i = 0; i < kRounds; ++i) {
      try {
        if (normal_side)
          fail_normal();
        else
          fail_gamma();
        mixed.fetch_add(1);
      } catch (const morvel::error &e) {
        if (e.what() != (normal_side ? want_normal : want_gamma)) mixed.fetch_add(1);
      }
    }
  };
  std::thread a(body, true), b(body, false);
  a.join();
  b.join();
  EXPECT_EQ(mixed.load(), 0);
  EXPECT_EQ(rec.size(), 0u);
  EXPECT_EQ(morv_set_error_handler(mine), mine);
}

} // namespace
