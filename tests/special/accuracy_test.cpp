// Accuracy of the special functions against reference values computed with
// mpmath at 40 and 60 digits (tools/special_reference.py, which also names the
// command that wrote tests/data/special_reference.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "special/special_int.h"

namespace {

constexpr double EPS = 2.220446049250313e-16;

struct Case {
  std::string func, cls;
  std::vector<double> args;
  long double ref;
  int line;
};

std::vector<Case> load_reference() {
  std::vector<Case> cases;
  std::ifstream in(MORVEL_TEST_DATA_DIR "/special_reference.txt");
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    Case c;
    c.line = line;
    fields >> c.func >> c.cls;
    std::vector<std::string> rest;
    std::string word;
    while (fields >> word)
      rest.push_back(word);
    if (rest.empty()) continue;
    for (size_t i = 0; i + 1 < rest.size(); ++i)
      c.args.push_back(std::strtod(rest[i].c_str(), nullptr));
    c.ref = std::strtold(rest.back().c_str(), nullptr);
    cases.push_back(c);
  }
  return cases;
}

double evaluate(const Case &c) {
  const auto &a = c.args;
  const std::string &f = c.func;
  if (f == "gamma") return _morv_special_gamma(a.at(0));
  if (f == "log_gamma") return _morv_special_log_gamma(a.at(0));
  if (f == "gamma_p") return _morv_special_gamma_p(a.at(0), a.at(1));
  if (f == "gamma_q") return _morv_special_gamma_q(a.at(0), a.at(1));
  if (f == "beta_inc") return _morv_special_beta_inc(a.at(0), a.at(1), a.at(2));
  if (f == "erf") return _morv_special_erf(a.at(0));
  if (f == "erfc") return _morv_special_erfc(a.at(0));
  if (f == "normal_cdf") return _morv_special_normal_cdf(a.at(0));
  if (f == "normal_quantile") return _morv_special_normal_quantile(a.at(0));
  if (f == "log1p") return _morv_special_log1p(a.at(0));
  ADD_FAILURE() << "unknown function " << f;
  return NAN;
}

// Relative error, except for log-gamma near its zeros ("zero" class), where
// the absolute error is what the recurrence can deliver.
long double error_of(const Case &c, double value) {
  const long double d = std::fabs(static_cast<long double>(value) - c.ref);
  if (c.cls == "zero") return d;
  return c.ref == 0 ? d : d / std::fabs(c.ref);
}

// Error the algorithms cannot avoid, in units of 2^-52. Several results are
// exp(s) of a sum s of large terms (x^2 in erfc and the normal distribution
// function; a log x - x - log Gamma(a) in the incomplete gamma; the logarithms
// of the powers and gamma functions in the incomplete beta): the rounding of s
// becomes a relative error of about |terms| 2^-53 in the result. A result
// formed as 1 - r for r close to 1 carries the absolute error of r.
double inherent(const Case &c) {
  const auto &a = c.args;
  const double ref = static_cast<double>(c.ref);
  const double amplify = (ref > 0 && ref < 1) ? std::max(1.0, (1.0 - ref) / ref) : 1.0;
  if (c.func == "erfc" || c.func == "normal_cdf") return 1.0 + a[0] * a[0];
  if (c.func == "gamma_p" || c.func == "gamma_q")
    return (1.0 + std::fabs(a[0] * std::log(a[1])) + a[1] + std::fabs(std::lgamma(a[0]))) * amplify;
  if (c.func == "beta_inc")
    return (1.0 + std::fabs(a[0] * std::log(a[2])) + std::fabs(a[1] * std::log1p(-a[2])) +
            std::fabs(std::lgamma(a[0] + a[1])) + std::fabs(std::lgamma(a[0])) +
            std::fabs(std::lgamma(a[1]))) *
           amplify;
  return 1.0;
}

} // namespace

TEST(SpecialAccuracy, ReferenceTable) {
  const std::vector<Case> cases = load_reference();
  ASSERT_GT(cases.size(), 500u) << "reference table missing or truncated";

  // Bound on the error as a multiple of inherent() x 2^-52, per function and
  // class. Where inherent() is 1 this is the plain error in units of 2^-52.
  const std::map<std::string, double> bound = {
      {"gamma/bulk", 4},
      {"gamma/tail", 4},
      {"log_gamma/bulk", 2},
      {"log_gamma/tail", 2},
      {"log_gamma/zero", 3},
      {"gamma_p/bulk", 2},
      {"gamma_p/tail", 2},
      {"gamma_q/bulk", 2},
      {"gamma_q/tail", 2},
      {"gamma_p/large", 2},
      {"gamma_q/large", 2},
      {"beta_inc/large", 2},
      {"beta_inc/bulk", 2},
      {"beta_inc/tail", 2},
      {"erf/bulk", 2},
      {"erf/tail", 2},
      {"erfc/bulk", 2},
      {"erfc/tail", 2},
      {"normal_cdf/bulk", 2},
      {"normal_cdf/tail", 2},
      {"normal_quantile/bulk", 2},
      {"normal_quantile/tail", 2},
      {"log1p/bulk", 1},
      {"log1p/tail", 1},
  };

  struct Worst {
    long double err = -1, scaled = -1;
    int line_err = 0, line_scaled = 0;
  };
  std::map<std::string, Worst> worst;
  for (const Case &c : cases) {
    const std::string key = c.func + "/" + c.cls;
    const double value = evaluate(c);
    const long double err = error_of(c, value);
    const long double scaled = err / (inherent(c) * EPS);
    auto it = bound.find(key);
    ASSERT_NE(it, bound.end()) << "no bound for " << key;
    EXPECT_LE(scaled, it->second) << key << " at line " << c.line << ": got " << value << ", error "
                                  << static_cast<double>(err);
    Worst &w = worst[key];
    if (err > w.err) w.err = err, w.line_err = c.line;
    if (scaled > w.scaled) w.scaled = scaled, w.line_scaled = c.line;
  }
  std::printf("  %-22s %-28s %s\n", "function/class", "worst error (line)",
              "worst error / inherent (line)");
  for (const auto &[key, w] : worst)
    std::printf("  %-22s %.2Le = %7.1Lf eps (%4d)  %5.2Lf eps (%4d)\n", key.c_str(), w.err,
                w.err / EPS, w.line_err, w.scaled, w.line_scaled);
}
