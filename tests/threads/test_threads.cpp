// Concurrent use: the calls that touch global state (the default uniform
// generators created on first use, stream creation, generator identifiers,
// the error number and handler) from several threads at once, and generators
// with uniform generators of their own sampling side by side. The CI runs this
// program under the thread sanitizer, which turns any data race into a failure.
#include <algorithm>
#include <array>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/morvel_test.h"

namespace {

constexpr int kThreads = 8;

// Runs body(t) for t = 0..kThreads-1 in threads that start together.
template <typename Body> void run_together(Body body) {
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0)
        std::this_thread::yield();
      body(t);
    });
  for (auto &th : threads)
    th.join();
}

using State = std::array<unsigned long, 6>;

State start_of(RngStream g) {
  State s;
  std::copy(g->Ig, g->Ig + 6, s.begin());
  return s;
}

TEST(Threads, FirstUseOfTheDefaultsGivesOneObjectToEveryThread) {
  // each test runs in a process of its own, so this is the first use
  std::array<MORV_URNG *, kThreads> main{}, aux{};
  run_together([&](int t) {
    main[t] = morv_get_default_urng();
    aux[t] = morv_get_default_urng_aux();
  });
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(main[t], main[0]);
    EXPECT_EQ(aux[t], aux[0]);
  }
  EXPECT_NE(main[0], aux[0]);
  EXPECT_EQ(morv_get_default_urng(), main[0]);
}

TEST(Threads, StreamsCreatedAtOnceAreTheConsecutiveStreamsOfThePackageSeed) {
  constexpr int kPerThread = 20;
  const unsigned long seed[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(RngStream_SetPackageSeed(seed), 0);
  std::vector<RngStream> made(kThreads * kPerThread);
  run_together([&](int t) {
    for (int i = 0; i < kPerThread; ++i)
      made[t * kPerThread + i] = RngStream_CreateStream("thread");
  });
  std::set<State> concurrent;
  for (RngStream &g : made) {
    concurrent.insert(start_of(g));
    RngStream_DeleteStream(&g);
  }
  ASSERT_EQ(RngStream_SetPackageSeed(seed), 0);
  std::set<State> sequential;
  for (size_t i = 0; i < made.size(); ++i) {
    RngStream g = RngStream_CreateStream(nullptr);
    sequential.insert(start_of(g));
    RngStream_DeleteStream(&g);
  }
  // no stream twice, none skipped: the same streams as one after the other
  EXPECT_EQ(concurrent.size(), made.size());
  EXPECT_EQ(concurrent, sequential);
}

TEST(Threads, GeneratorIdentifiersMadeAtOnceAreAllDifferent) {
  constexpr int kPerThread = 100; // 800 in all, below the counter's 1000
  std::vector<std::string> ids(kThreads * kPerThread);
  run_together([&](int t) {
    for (int i = 0; i < kPerThread; ++i) {
      MORV_GEN *gen = morv_init(morv_unif_new(nullptr));
      ids[t * kPerThread + i] = morv_get_genid(gen);
      morv_free(gen);
    }
  });
  const std::set<std::string> distinct(ids.begin(), ids.end());
  EXPECT_EQ(distinct.size(), ids.size());
}

// Generators built at once from one shared distribution, each drawing from a
// seeded stream of its own, give exactly the numbers they give one after the
// other.
TEST(Threads, GeneratorsWithTheirOwnStreamsSampleSideBySide) {
  constexpr int kDraws = 20000;
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  const double pv[] = {0.1, 0.2, 0.3, 0.4};
  MORV_DISTR *discrete = morv_distr_discr_new();
  ASSERT_EQ(morv_distr_discr_set_pv(discrete, pv, 4), MORV_OK);

  // each thread seeds a stream of its own: the same numbers whenever and
  // wherever it is made
  auto draw = [&](int t, std::vector<double> &out) {
    MORV_URNG *own = morv_urng_rngstream_seed_new("own", 1000u + static_cast<unsigned>(t));
    MORV_PAR *par = morv_tdr_new(normal);
    morv_set_urng(par, own);
    MORV_GEN *cont = morv_init(par);
    par = (t % 2) ? morv_dgt_new(discrete) : morv_dau_new(discrete);
    morv_set_urng(par, own);
    MORV_GEN *discr = morv_init(par);
    ASSERT_NE(cont, nullptr);
    ASSERT_NE(discr, nullptr);
    out.clear();
    for (int i = 0; i < kDraws; ++i) {
      out.push_back(morv_sample_cont(cont));
      out.push_back(morv_sample_discr(discr));
    }
    morv_free(cont);
    morv_free(discr);
    morv_urng_free(own);
  };

  std::vector<std::vector<double>> together(kThreads);
  run_together([&](int t) { draw(t, together[t]); });
  for (int t = 0; t < kThreads; ++t) {
    std::vector<double> alone;
    draw(t, alone);
    EXPECT_EQ(together[t], alone) << "thread " << t;
  }
  morv_distr_free(normal);
  morv_distr_free(discrete);
}

std::atomic<int> reports_seen{0};
void counting_handler(const char *, const char *, int, const char *, int, const char *) {
  reports_seen.fetch_add(1);
}

TEST(Threads, EachThreadReadsTheErrorNumberOfItsOwnReports) {
  MORV_ERROR_HANDLER *previous = morv_set_error_handler(counting_handler);
  reports_seen = 0;
  constexpr int kReports = 50;
  std::array<int, kThreads> seen{};
  run_together([&](int t) {
    morv_reset_errno();
    MORV_DISTR *own = morv_distr_normal(nullptr, 0);
    for (int i = 0; i < kReports; ++i)
      if (t % 2 == 0)
        morv_distr_cont_set_mode(nullptr, 0.0); // reports
      else
        morv_distr_cont_set_mode(own, 0.5); // does not
    seen[t] = morv_get_errno();
    morv_distr_free(own);
  });
  morv_set_error_handler(previous);
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(seen[t], t % 2 == 0 ? MORV_ERR_NULL_POINTER : MORV_OK) << "thread " << t;
  EXPECT_EQ(reports_seen.load(), kThreads / 2 * kReports);
}

TEST(Threads, HandlerAndLogStreamMayBeReplacedWhileOthersReport) {
  FILE *log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  FILE *old_stream = morv_set_stream(log);
  MORV_ERROR_HANDLER *old_handler = morv_set_error_handler(nullptr);
  run_together([&](int t) {
    for (int i = 0; i < 50; ++i) {
      if (t == 0) {
        morv_set_error_handler(i % 2 ? counting_handler : nullptr);
        morv_set_stream(log);
      } else {
        morv_distr_cont_set_mode(nullptr, 0.0);
        EXPECT_EQ(morv_get_stream(), log);
      }
    }
  });
  morv_set_error_handler(old_handler);
  if (old_stream) morv_set_stream(old_stream);
  std::fclose(log);
}

} // namespace
