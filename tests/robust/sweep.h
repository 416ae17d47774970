// The bad-input sweep: tables of calls with extreme but legal input (NaN,
// infinities, zeros, denormals, huge and tiny magnitudes, far locations, huge
// counts). Each row runs in a child process with a time limit, so that a crash
// or a hang fails the row instead of the suite.
//
// Verdict of every generator a row makes: either it is refused with a report
// (null and at least one report), or it is accepted and every draw of it, of
// its clone and of it after reinitialisation is finite, inside the domain and
// of positive density (or probability; for vectors every entry finite, inside
// the rectangular domain and of positive density); a draw that breaks this is accepted
// only together with a report given while it was drawn (through the error
// handler, or the error number of a generator that was switched off).
//
// A method adds its rows in a file of its own (sweep_<method>.cpp):
//
//   SWEEP_TABLE(mymethod) {
//     for (double v : sweep::extremes())
//       table.add("factor", v, [v](sweep::Check &check) {
//         MORV_DISTR *d = ...;
//         MORV_PAR *par = morv_mymethod_new(d);
//         if (check.par(par)) morv_mymethod_set_factor(par, v);
//         check.init(par);
//         morv_distr_free(d);
//       });
//   }
#ifndef MORVEL_SWEEP_H
#define MORVEL_SWEEP_H

#include <functional>
#include <string>
#include <vector>

#include <morvel.h>

namespace sweep {

// Checks one row's objects in the child process and collects its faults.
class Check {
public:
  // A constructor's result: true when there is an object to go on with;
  // a null object must come with a report.
  bool distr(const MORV_DISTR *d);
  bool par(const MORV_PAR *p);
  // Initialises par (when not null) and judges the generator; frees it.
  void init(MORV_PAR *par);
  // Judges a generator (null: refused, which needs a report). Does not free it.
  void judge(MORV_GEN *gen);
  // The domain the draws of the next judged generators must lie in; by
  // default the (truncated) domain of the generator's own distribution.
  void domain(double left, double right);
  void default_domain();
  // The next judged generator must be accepted.
  void must_accept() { must_accept_ = true; }
  // The information text of a generator ("" for none).
  static std::string info(MORV_GEN *gen);
  // Judges a change call on gen that returned status: an error code must come
  // with a report and leave the generator as it was (before: its information
  // text before the call).
  void change(MORV_GEN *gen, int status, const std::string &before, const char *call);
  // A fault of the row (prefixed by the context).
  void fail(const std::string &what);
  // Names what the row checks next (a method, a variant) in its faults.
  void context(const std::string &what) { context_ = what; }
  // Reports given so far in the row.
  static long reports();
  const std::vector<std::string> &faults() const { return faults_; }

private:
  // n draws of single calls, or (bulk) of one array call
  void draws(MORV_GEN *gen, const char *which, int n, bool bulk = false);
  // the same for a generator of vectors
  void vec_draws(MORV_GEN *gen, const char *which, int n, bool bulk);
  bool has_domain_ = false;
  double left_ = 0, right_ = 0;
  bool must_accept_ = false;
  long mark_ = 0; // reports before the current constructor or init call
  std::string context_;
  std::vector<std::string> faults_;
};

using Body = std::function<void(Check &)>;

struct Row {
  std::string name;
  Body body;
};

// The rows of one table, in groups (one test per group).
class Table {
public:
  explicit Table(std::string name) : name_(std::move(name)) {}
  // Starts a new group of rows; rows before the first call go to group "all".
  void group(const std::string &name) { group_ = name; }
  void add(const std::string &name, Body body);
  // name with the value appended in a readable form
  void add(const std::string &name, double value, Body body);
  const std::string &name() const { return name_; }

private:
  std::string name_;
  std::string group_ = "all";
};

// Registers a table's fill routine; used through SWEEP_TABLE.
struct Registrar {
  Registrar(const char *name, void (*fill)(Table &));
};

// Text of a double for row names: "nan", "inf", "-1e+300", "5e-324", ...
std::string text(double v);

// The extreme values every numeric argument is tried with.
const std::vector<double> &extremes();
// The same for counts.
const std::vector<int> &extreme_counts();

// Methods for continuous univariate distributions that the distribution
// tables (families, domains, densities given as text) run on each of their
// distributions. A method registers its variants with SWEEP_CONT_METHOD.
struct Method {
  std::string name;
  std::function<MORV_PAR *(const MORV_DISTR *)> make;
};
std::vector<Method> &cont_methods();
struct MethodRegistrar {
  MethodRegistrar(const char *name, MORV_PAR *(*make)(const MORV_DISTR *));
};
// Runs every registered continuous method on d (which must not be null) and
// judges each generator.
void judge_cont_methods(Check &check, const MORV_DISTR *d);
// The seeded uniform generator of the row (made on first use).
MORV_URNG *urng();

struct Group {
  std::string name; // table/group
  std::vector<Row> rows;
};
// Every group of every registered table.
std::vector<Group> &groups();

} // namespace sweep

#define SWEEP_TABLE(id)                                                                            \
  static void sweep_fill_##id(sweep::Table &table);                                                \
  static const sweep::Registrar sweep_registrar_##id(#id, sweep_fill_##id);                        \
  static void sweep_fill_##id(sweep::Table &table)

#define SWEEP_CONT_METHOD(id)                                                                      \
  static MORV_PAR *sweep_make_##id(const MORV_DISTR *distr);                                       \
  static const sweep::MethodRegistrar sweep_method_##id(#id, sweep_make_##id);                     \
  static MORV_PAR *sweep_make_##id(const MORV_DISTR *distr)

#endif
