/*
 * Collects error reports and supplies the reference mathematics the tests compare against. A
 * recorder swaps in a handler that appends to one file-wide vector, and its accessors read that
 * vector until the destructor puts the previous handler back. Both goodness-of-fit tests reduce a
 * sample to one statistic and turn it into a p-value, the chi-square one through the incomplete
 * gamma function.
 */
#include "support/morvel_test.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace morvtest {

namespace {
// Shared by all recorders: constructing a second one discards what the first has collected.
std::vector<Report> g_reports;

void record(const char *objid, const char *file, int line, const char *type, int code,
            const char *reason) {
  // Null strings are replaced first, because a std::string must not be built from a null pointer.
  g_reports.push_back(Report{objid ? objid : "(null)", file ? file : "", line, type ? type : "",
                             code, reason ? reason : ""});
}

// regularised lower incomplete gamma P(a, x), series and continued fraction
double gamma_p(double a, double x) {
  if (x <= 0) return 0.0;
  const double gln = std::lgamma(a);
  // The series converges quickly on this side; beyond it the continued fraction gives the upper
  // tail, which is subtracted from 1. For a = 1, x = 1 the sum tends to e - 1 and the result to 1
  // - 1/e = 0.632.
  if (x < a + 1) {
    double ap = a, sum = 1.0 / a, del = sum;
    for (int n = 0; n < 10000; ++n) {
      ap += 1;
      del *= x / ap;
      sum += del;
      if (std::fabs(del) < std::fabs(sum) * 1e-16) break;
    }
    return sum * std::exp(-x + a * std::log(x) - gln);
  }
  // Lentz's method: the huge c makes the first an / c negligible, and the 1e-300 floors below
  // prevent division by zero.
  double b = x + 1 - a, c = 1e300, d = 1 / b, h = d;
  for (int i = 1; i < 10000; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < 1e-300) d = 1e-300;
    c = b + an / c;
    if (std::fabs(c) < 1e-300) c = 1e-300;
    d = 1 / d;
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1) < 1e-16) break;
  }
  return 1.0 - std::exp(-x + a * std::log(x) - gln) * h;
}
} // namespace

ReportRecorder::ReportRecorder() {
  g_reports.clear();
  previous_ = morv_set_error_handler(record);
}
ReportRecorder::~ReportRecorder() { morv_set_error_handler(previous_); }
const std::vector<Report> &ReportRecorder::reports() const { return g_reports; }
void ReportRecorder::clear() { g_reports.clear(); }
bool ReportRecorder::has(int code, const char *reason) const {
  for (const auto &r : g_reports)
    if (r.code == code && (reason == nullptr || r.reason == reason)) return true;
  return false;
}

double chi2_upper(double x, double df) { return 1.0 - gamma_p(df / 2, x / 2); }

double ks_pvalue(std::vector<double> sample, const std::function<double(double)> &cdf) {
  std::sort(sample.begin(), sample.end());
  const double n = static_cast<double>(sample.size());
  double d = 0;
  for (size_t i = 0; i < sample.size(); ++i) {
    const double f = cdf(sample[i]);
    // The empirical distribution jumps from i/n to (i+1)/n here, so both sides of the step are
    // measured.
    d = std::max({d, f - i / n, (i + 1) / n - f});
  }
  // asymptotic Kolmogorov distribution with the usual small-sample correction
  const double t = (std::sqrt(n) + 0.12 + 0.11 / std::sqrt(n)) * d;
  double p = 0;
  for (int k = 1; k < 200; ++k) {
    const double term = 2 * ((k % 2) ? 1 : -1) * std::exp(-2.0 * k * k * t * t);
    p += term;
    if (std::fabs(term) < 1e-18) break;
  }
  // For d = 0 the 199 alternating terms never shrink and add up to 2, which is cut to 1.
  return std::clamp(p, 0.0, 1.0);
}

double chi2_pvalue(const std::vector<double> &counts, const std::vector<double> &probs) {
  double total = 0, psum = 0;
  for (double c : counts)
    total += c;
  for (double p : probs)
    psum += p;
  double stat = 0, obs = 0, expct = 0;
  int cells = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    obs += counts[i];
    expct += total * probs[i] / psum;
    // Neighbours are pooled until 5 is reached: expectations 2, 4, 10 give cells of 6 and 10,
    // hence one degree of freedom. The last cell closes whatever remains.
    if (expct >= 5 || i + 1 == counts.size()) {
      if (expct > 0) {
        stat += (obs - expct) * (obs - expct) / expct;
        ++cells;
      } else if (obs > 0) {
        return 0.0; // observed where nothing was expected
      }
      obs = expct = 0;
    }
  }
  if (cells < 2) return 1.0;
  return chi2_upper(stat, cells - 1);
}

namespace {
double mt_sample(void *state) {
  auto *eng = static_cast<std::mt19937_64 *>(state);
  double u;
  do
    u = std::generate_canonical<double, 53>(*eng);
  while (u <= 0.0 || u >= 1.0);
  return u;
}
void mt_delete(void *state) { delete static_cast<std::mt19937_64 *>(state); }
} // namespace

MORV_URNG *mt_urng(unsigned long seed) {
  MORV_URNG *u = morv_urng_new(mt_sample, new std::mt19937_64(seed));
  morv_urng_set_delete(u, mt_delete);
  return u;
}

std::vector<double> inverse(std::vector<double> a, int n, double *det) {
  std::vector<double> inv(static_cast<size_t>(n * n), 0.0);
  for (int i = 0; i < n; ++i)
    inv[i * n + i] = 1.0;
  *det = 1.0;
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c])) p = r;
    // Each swap flips the determinant's sign: rows (0 1), (1 0) have pivots 1 and 1 but
    // determinant -1.
    if (p != c) {
      for (int k = 0; k < n; ++k) {
        std::swap(a[c * n + k], a[p * n + k]);
        std::swap(inv[c * n + k], inv[p * n + k]);
      }
      *det = -*det;
    }
    const double piv = a[c * n + c];
    *det *= piv;
    for (int k = 0; k < n; ++k) {
      a[c * n + k] /= piv;
      inv[c * n + k] /= piv;
    }
    for (int r = 0; r < n; ++r) {
      if (r == c) continue;
      // Copied before the loop, which overwrites this element with zero at k = c.
      const double f = a[r * n + c];
      for (int k = 0; k < n; ++k) {
        a[r * n + k] -= f * a[c * n + k];
        inv[r * n + k] -= f * inv[c * n + k];
      }
    }
  }
  return inv;
}

} // namespace morvtest
