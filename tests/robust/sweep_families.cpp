// Sweep rows: every standard continuous family with each of its parameters
// replaced by each extreme value, run through every registered continuous
// method.
#include <vector>

#include "sweep.h"

namespace {

using Ctor = MORV_DISTR *(*)(const double *, int);

// The length of params is also the count handed to make, so it must be one the constructor takes.
// An empty list, as for slash, gives the ordinary row and no extreme ones.
struct Family {
  const char *name;
  Ctor make;
  std::vector<double> params; // ordinary values; each is replaced in turn
};

// The rows keep references to the elements of this vector, so it has to be static and must not
// change after it is built. A local vector would leave them dangling.
const std::vector<Family> &families() {
  static const std::vector<Family> all = {
      {"beta", morv_distr_beta, {2, 3, 0, 1}},
      {"burr", morv_distr_burr, {12, 2, 3}},
      {"cauchy", morv_distr_cauchy, {0, 1}},
      {"chi", morv_distr_chi, {3}},
      {"chisquare", morv_distr_chisquare, {3}},
      {"exponential", morv_distr_exponential, {1, 0}},
      {"extremeI", morv_distr_extremeI, {0, 1}},
      {"extremeII", morv_distr_extremeII, {3, 0, 1}},
      {"F", morv_distr_F, {4, 6}},
      {"gamma", morv_distr_gamma, {2, 1, 0}},
      {"gig", morv_distr_gig, {1.5, 2, 1}},
      {"laplace", morv_distr_laplace, {0, 1}},
      {"logistic", morv_distr_logistic, {0, 1}},
      {"lognormal", morv_distr_lognormal, {0, 0.5, 0}},
      {"lomax", morv_distr_lomax, {2, 1}},
      {"normal", morv_distr_normal, {0, 1}},
      {"pareto", morv_distr_pareto, {1, 3}},
      {"powerexponential", morv_distr_powerexponential, {2}},
      {"rayleigh", morv_distr_rayleigh, {1}},
      {"slash", morv_distr_slash, {}},
      {"student", morv_distr_student, {4}},
      {"triangular", morv_distr_triangular, {0.5}},
      {"uniform", morv_distr_uniform, {0, 1}},
      {"weibull", morv_distr_weibull, {2, 1, 0}},
  };
  return all;
}

// The methods are judged only on a distribution that c.distr accepted; otherwise the row ends
// before them.
void run_family(sweep::Check &check, const Family &f, const std::vector<double> &params) {
  MORV_DISTR *d = f.make(params.data(), static_cast<int>(params.size()));
  if (!check.distr(d)) return;
  sweep::judge_cont_methods(check, d);
  morv_distr_free(d);
}

} // namespace

SWEEP_TABLE(families) {
  for (const Family &f : families()) {
    table.group(f.name);
    table.add("ordinary", [&f](sweep::Check &check) { run_family(check, f, f.params); });
    for (size_t i = 0; i < f.params.size(); ++i)
      for (double v : sweep::extremes()) {
        // A fresh copy for each row keeps the other parameters ordinary: beta with i = 1 becomes
        // {2, v, 0, 1}.
        std::vector<double> params = f.params;
        params[i] = v;
        // One digit is enough for i up to 9; the longest list, that of beta, has four entries and
        // gives p0 to p3.
        const char name[] = {'p', static_cast<char>('0' + i), '\0'};
        // params is captured by copy because it ends with this loop pass, while f refers to the
        // static list.
        table.add(name, v, [&f, params](sweep::Check &check) { run_family(check, f, params); });
      }
  }
}
