// The runner of the bad-input sweep: one test per group of rows; each row in a
// child process with a time limit. See sweep.h.
#include "sweep.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <vector>

#include "support/morvel_test.h"

namespace sweep {

namespace {

// Runs the rows of the registered tables as parameterised tests, one test per group. Table
// collects rows in the list behind groups(), group_list hands pointers to these groups to
// GoogleTest, and run_row executes a row in a forked child. There Check collects faults while
// count_report counts the library's reports in g_reports. A refusal or a bad draw is a fault only
// when nothing was reported, so Check compares g_reports with mark_, the count at the end of the
// last judged step. The faults return to the parent as text through a pipe.
long g_reports = 0;
std::string g_last_report;

// Error handler of the child. It keeps the newest report as text for the message in judge, cut to
// the buffer by snprintf; null strings are replaced because %s must not be given a null pointer.
void count_report(const char *objid, const char *, int, const char *type, int code,
                  const char *reason) {
  ++g_reports;
  char buf[256];
  snprintf(buf, sizeof buf, "%s %s 0x%x '%s'", objid ? objid : "(null)", type ? type : "", code,
           reason ? reason : "");
  g_last_report = buf;
}

// number of draws of a generator, its clone and after reinitialisation
constexpr int kDraws = 500;
constexpr int kCloneDraws = 100;
constexpr int kReinitDraws = 200;
constexpr int kBulkDraws = 1000; // by one array call

// seconds a row may take; MORVEL_SWEEP_SECONDS overrides (slow builds)
unsigned time_limit() {
  // atoi gives 0 for text that is not a number, and max lifts 0 and negative values to 1. A limit
  // of 0 must not get through, since alarm(0) sets no alarm and a hanging row would then never
  // end.
  if (const char *s = std::getenv("MORVEL_SWEEP_SECONDS")) return std::max(1, std::atoi(s));
  return 10;
}

} // namespace

long Check::reports() { return g_reports; }

void Check::fail(const std::string &what) {
  faults_.push_back(context_.empty() ? what : context_ + ": " + what);
}

// A null object is acceptable if a report has arrived since mark_. Moving mark_ on means that this
// report cannot excuse a later silent refusal.
bool Check::distr(const MORV_DISTR *d) {
  if (d == nullptr && g_reports == mark_) fail("distribution refused without a report");
  mark_ = g_reports;
  return d != nullptr;
}

bool Check::par(const MORV_PAR *p) {
  if (p == nullptr && g_reports == mark_) fail("parameter object refused without a report");
  mark_ = g_reports;
  return p != nullptr;
}

// The range given here replaces the one that draws would ask of the distribution, until
// default_domain is called.
void Check::domain(double left, double right) {
  has_domain_ = true;
  left_ = left;
  right_ = right;
}

void Check::default_domain() { has_domain_ = false; }

std::string Check::info(MORV_GEN *gen) {
  const char *text = morv_gen_info(gen, 1);
  return text ? text : "";
}

// The caller must take the text in before ahead of the change call, since an unchanged generator
// is recognised only by its information text. A successful status passes without a check, and the
// draws that follow have to judge the new state.
void Check::change(MORV_GEN *gen, int status, const std::string &before, const char *call) {
  if (status != MORV_OK && info(gen) != before)
    fail(std::string(call) + " returned an error code but changed the generator");
  if (status != MORV_OK && g_reports == mark_)
    fail(std::string(call) + " returned an error code without a report");
  mark_ = g_reports;
}

// A refused parameter object also clears must_accept_, so that the demand does not carry over to
// the next generator.
void Check::init(MORV_PAR *par) {
  if (!this->par(par)) {
    must_accept_ = false;
    return;
  }
  MORV_GEN *gen = morv_init(par);
  judge(gen);
  morv_free(gen);
}

// Vector generators: every vector finite, inside the distribution's
// rectangle and of positive density (judged on the log scale where the
// distribution has a log-density, whose exp may underflow in high dimension).
void Check::vec_draws(MORV_GEN *gen, const char *which, int n, bool bulk) {
  const MORV_DISTR *d = morv_get_distr(gen);
  const size_t dim = static_cast<size_t>(morv_get_dimension(gen));
  // In bulk mode the n vectors lie one after another: with dimension 3, vector 2 starts at entry
  // 6. Single draws reuse the room of one vector.
  std::vector<double> values(dim * static_cast<size_t>(bulk ? n : 1));
  const long before_bulk = g_reports;
  morv_reset_errno();
  if (bulk) morv_sample_vec_array(gen, values.data(), static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const long before = bulk ? before_bulk : g_reports;
    double *x = values.data() + (bulk ? dim * static_cast<size_t>(i) : 0);
    if (!bulk) {
      morv_reset_errno();
      morv_sample_vec(gen, x);
    }
    bool finite = true;
    for (size_t k = 0; k < dim; ++k)
      finite = finite && std::isfinite(x[k]);
    // The tests build on each other: the domain is asked only for finite vectors, and the density
    // is evaluated only inside the domain. With neither density set, positivity cannot be judged
    // and counts as given.
    const bool inside = finite && morv_distr_cvec_is_indomain(x, d);
    const bool positive =
        !inside || (morv_distr_cvec_get_logpdf(d) ? morv_distr_cvec_eval_logpdf(x, d) > -INFINITY
                    : morv_distr_cvec_get_pdf(d)  ? morv_distr_cvec_eval_pdf(x, d) > 0.0
                                                  : true);
    const char *bad = !finite     ? "not finite"
                      : !inside   ? "outside the domain"
                      : !positive ? "of zero density"
                                  : nullptr;
    if (bad && g_reports == before && morv_get_errno() == MORV_OK) {
      char buf[256];
      snprintf(buf, sizeof buf, "%s: vector %d (first entry %.17g) %s without a report", which, i,
               x[0], bad);
      fail(buf);
      return; // one is enough
    }
  }
}

void Check::draws(MORV_GEN *gen, const char *which, int n, bool bulk) {
  const MORV_DISTR *d = morv_get_distr(gen);
  if (morv_distr_is_cvec(d)) {
    vec_draws(gen, which, n, bulk);
    return;
  }
  const bool discrete = morv_distr_is_discr(d);
  // an empirical distribution has no density: a draw must be finite and in
  // the domain the row gives (all reals by default)
  const bool empirical = morv_distr_is_cemp(d);
  // The domain set by the row goes first. Otherwise a continuous distribution is asked for its
  // truncated domain, so that draws after a change of truncation are held to the new ends.
  double left = left_, right = right_;
  if (!has_domain_) {
    if (empirical) {
      left = -INFINITY;
      right = INFINITY;
    } else if (discrete) {
      int l, r;
      morv_distr_discr_get_domain(d, &l, &r);
      left = l, right = r;
    } else {
      morv_distr_cont_get_truncated(d, &left, &right);
    }
  }
  // bulk: the n draws of one array call, whose reports count for all of them
  std::vector<double> values;
  const long before_bulk = g_reports;
  morv_reset_errno();
  if (bulk) {
    // Integers pass through the vector of doubles so that one loop can judge both kinds of draws;
    // a 32-bit int survives the way there and back exactly.
    values.resize(static_cast<size_t>(n));
    if (discrete) {
      std::vector<int> k(static_cast<size_t>(n));
      morv_sample_discr_array(gen, k.data(), k.size());
      std::copy(k.begin(), k.end(), values.begin());
    } else {
      morv_sample_cont_array(gen, values.data(), values.size());
    }
  }
  for (int i = 0; i < n; ++i) {
    const long before = bulk ? before_bulk : g_reports;
    if (!bulk) morv_reset_errno(); // a switched-off generator reports by the error number
    double x;
    double p;
    if (discrete) {
      const int k =
          bulk ? static_cast<int>(values[static_cast<size_t>(i)]) : morv_sample_discr(gen);
      x = k;
      // The probability vector is asked only inside the domain. Where it gives nothing positive,
      // the probability mass function decides, if there is one.
      p = (x >= left && x <= right) ? morv_distr_discr_eval_pv(k, d) : 0.0;
      if (!(p > 0.0) && morv_distr_discr_get_pmf(d)) p = morv_distr_discr_eval_pmf(k, d);
    } else {
      x = bulk ? values[static_cast<size_t>(i)] : morv_sample_cont(gen);
      const bool inside = std::isfinite(x) && x >= left && x <= right;
      p = !inside ? 0.0 : empirical ? 1.0 : morv_distr_cont_eval_pdf(x, d);
      // a density given by its logarithm may underflow where it is positive
      if (!(p > 0.0) && inside && !empirical && morv_distr_cont_get_logpdf(d) &&
          morv_distr_cont_eval_logpdf(x, d) > -INFINITY)
        p = 1.0;
    }
    // The first failure names the fault: an infinite draw also lies outside the domain and has p =
    // 0, but is called not finite. Writing !(p > 0.0) instead of p <= 0.0 catches a NaN density as
    // well.
    const char *bad = !std::isfinite(x)            ? "not finite"
                      : !(x >= left && x <= right) ? "outside the domain"
                      : !(p > 0.0)                 ? "of zero density"
                                                   : nullptr;
    if (bad && g_reports == before && morv_get_errno() == MORV_OK) {
      char buf[256];
      snprintf(buf, sizeof buf, "%s: draw %d = %.17g %s [%.17g, %.17g] without a report", which, i,
               x, bad, left, right);
      fail(buf);
      return; // one is enough
    }
  }
}

// Takes a new generator through its life: single draws, an array call, the information text, a
// clone and a reinitialisation. The demand set by must_accept_ is read and cleared first, so it
// holds for one generator only. The caller keeps ownership of gen.
void Check::judge(MORV_GEN *gen) {
  const bool must = must_accept_;
  must_accept_ = false;
  if (gen == nullptr) {
    if (g_reports == mark_) fail("generator refused without a report");
    if (must) fail("generator refused (" + g_last_report + ") but must be accepted");
    mark_ = g_reports;
    return;
  }
  draws(gen, "generator", kDraws);
  draws(gen, "bulk", kBulkDraws, true);
  if (morv_gen_info(gen, 1) == nullptr) fail("no information text");
  MORV_GEN *clone = morv_gen_clone(gen);
  if (clone == nullptr)
    fail("no clone");
  else {
    draws(clone, "clone", kCloneDraws);
    morv_free(clone);
  }
  // a failed reinitialisation leaves an error sampler, which reports
  morv_reinit(gen);
  draws(gen, "after reinit", kReinitDraws);
  mark_ = g_reports;
}

// Makes the value part of a row name. The largest doubles get names of their own because %g would
// round them to 1.79769e+308; negative zero prints as -0 and stays distinct from 0.
std::string text(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  if (v == DBL_MAX) return "dblmax";
  if (v == -DBL_MAX) return "-dblmax";
  char buf[64];
  snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The list is a static inside the function, so it is built at the first call and can be used while
// tables are filled during static initialisation, in whatever order the files come.
const std::vector<double> &extremes() {
  static const std::vector<double> values = {
      std::numeric_limits<double>::quiet_NaN(),
      INFINITY,
      -INFINITY,
      0.0,
      -0.0,
      5e-324,
      -5e-324,
      2.2250738585072014e-308, // smallest normal
      1e-300,
      -1e-300,
      1e-20,
      1e300,
      -1e300,
      DBL_MAX,
      -DBL_MAX,
      1e9,
      -1e12,
      1.0,
      -1.0,
  };
  return values;
}

const std::vector<int> &extreme_counts() {
  // The smallest int is written as a difference because 2147483648 does not fit an int, so its
  // negation would have a wider type and not be allowed in this list.
  static const std::vector<int> values = {-2147483647 - 1, -1, 0, 1, 2, 3, 1000000, 2147483647};
  return values;
}

std::vector<Group> &groups() {
  static std::vector<Group> all;
  return all;
}

// Groups are keyed by table and group name, as in tabl_settings. A known key gets the row
// appended, so a table may return to a group; a new key is put at the end, which may move the
// groups already stored.
void Table::add(const std::string &name, Body body) {
  const std::string key = name_ + "_" + group_;
  auto &all = groups();
  auto it = std::find_if(all.begin(), all.end(), [&](const Group &g) { return g.name == key; });
  if (it == all.end()) {
    all.push_back(Group{key, {}});
    it = all.end() - 1;
  }
  it->rows.push_back(Row{name, std::move(body)});
}

void Table::add(const std::string &name, double value, Body body) {
  add(name + "=" + text(value), std::move(body));
}

// The table itself is only a helper that ends with this constructor; its rows live on in groups().
Registrar::Registrar(const char *name, void (*fill)(Table &)) {
  Table table(name);
  fill(table);
}

std::vector<Method> &cont_methods() {
  static std::vector<Method> all;
  return all;
}

MethodRegistrar::MethodRegistrar(const char *name, MORV_PAR *(*make)(const MORV_DISTR *)) {
  cont_methods().push_back(Method{name, make});
}

// The stream is made from a fixed seed at the first call. When only row bodies ask for it, that
// happens in the child, so a row sees the same numbers whatever rows ran before it.
MORV_URNG *urng() {
  static MORV_URNG *u = morvtest::mt_urng(20261221);
  return u;
}

void judge_cont_methods(Check &check, const MORV_DISTR *d) {
  for (const Method &m : cont_methods()) {
    MORV_PAR *par = m.make(d);
    // Only an existing object gets the stream, but a null one still goes to init, which demands a
    // report for the refusal.
    if (par) morv_set_urng(par, urng());
    check.context(m.name);
    check.init(par);
  }
  check.context("");
}

namespace {

// Runs one row in a child; returns its faults ("" when none).
std::string run_row(const Row &row, unsigned seconds) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  // Output still buffered at the fork would exist in both processes and could be written twice.
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return "fork failed";
  }
  if (pid == 0) {
    close(fds[0]);
    alarm(seconds); // a hang ends the child by the signal
    morv_set_error_handler(count_report);
    Check check;
    row.body(check);
    std::string out;
    for (const auto &f : check.faults())
      out += f + "; ";
    // The child leaves by _exit, which skips the exit handlers and static destructors inherited
    // from the test program. Status 3 tells the parent that the faults could not be written.
    if (!out.empty() && write(fds[1], out.data(), out.size()) < 0) _exit(3);
    close(fds[1]);
    _exit(out.empty() ? 0 : 2);
  }
  // The parent must close its copy of the writing end, or read would never see the end of the
  // pipe. Reading comes before waitpid because a child with more text than the pipe holds blocks
  // until somebody reads.
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    ;
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGALRM) return "no end within " + std::to_string(seconds) + " s";
    return std::string("killed by signal ") + strsignal(sig);
  }
  // Without text the status is all there is to show, such as 3 after a failed write. If there is
  // text, it is returned as it is, because status 2 only says that faults were found.
  if (WEXITSTATUS(status) != 0 && out.empty())
    return "exit status " + std::to_string(WEXITSTATUS(status));
  return out;
}

class Sweep : public ::testing::TestWithParam<const Group *> {};

TEST_P(Sweep, Rows) {
  const Group &group = *GetParam();
  const unsigned seconds = time_limit();
  int failed = 0;
  for (const Row &row : group.rows) {
    const std::string faults = run_row(row, seconds);
    if (!faults.empty()) {
      ++failed;
      // A non-fatal failure, so that the remaining rows of the group still run.
      ADD_FAILURE() << row.name << ": " << faults;
    }
  }
  RecordProperty("rows", static_cast<int>(group.rows.size()));
  EXPECT_EQ(failed, 0) << "of " << group.rows.size() << " rows";
}

// The pointers hold only while groups() does not grow. GoogleTest evaluates the generator when it
// registers parameterised tests in InitGoogleTest, after static initialisation, so no row may be
// added later.
std::vector<const Group *> group_list() {
  std::vector<const Group *> list;
  for (const Group &g : groups())
    list.push_back(&g);
  return list;
}

INSTANTIATE_TEST_SUITE_P(Table, Sweep, ::testing::ValuesIn(group_list()),
                         [](const ::testing::TestParamInfo<const Group *> &info) {
                           // Test names may hold only letters, digits and underscores. Keys that
                           // differ only in other characters would become the same name, which
                           // GoogleTest does not accept.
                           std::string s = info.param->name;
                           for (char &c : s)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return s;
                         });

} // namespace

} // namespace sweep
