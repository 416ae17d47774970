// Accuracy of the standard continuous families: the density against reference
// values and its area, the distribution function against the integral of the
// density, the derivatives against finite differences, the log-density, the
// mode and the inverse distribution function. One table of cases; the
// reference values come from tools/families_reference.py (mpmath, 50 digits).
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "distr/distr_int.h"
#include "family_check.h"
#include "support/morvel_test.h"

namespace {

using famtest::Fn;
using morvtest::ReportRecorder;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct RefPoint {
  double x, pdf, cdf;
};

struct Case {
  const char *label;
  MORV_DISTR *(*ctor)(const double *, int);
  std::vector<double> params;
  double center, scale;
  double area;
  std::vector<RefPoint> ref;
};

const std::vector<Case> &cases() {
  static const std::vector<Case> table = {
#include "family_reference.inc"
  };
  return table;
}

void PrintTo(const Case &c, std::ostream *os) { *os << c.label; }

std::string case_name(const ::testing::TestParamInfo<Case> &info) {
  std::string s;
  for (const char *p = info.param.label; *p; ++p)
    s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return s + "_" + std::to_string(info.index);
}

class Family : public ::testing::TestWithParam<Case> {
protected:
  void SetUp() override {
    const Case &c = GetParam();
    d = c.ctor(c.params.data(), static_cast<int>(c.params.size()));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(rec.size(), 0u) << rec.last().reason;
    auto &k = d->data.cont;
    left = k.domain[0];
    right = k.domain[1];
    pdf = [this](double x) { return d->data.cont.pdf(x, d); };
    pts = famtest::check_points(left, right, c.center, c.scale);
    if ((d->set & MORV_DS_MODE) && k.mode > left && k.mode < right) pts.push_back(k.mode);
    for (const auto &r : c.ref)
      pts.push_back(r.x);
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  }
  void TearDown() override { morv_distr_free(d); }

  // distance to the nearest place where the density may have a kink or a
  // singularity: the ends of the domain and the mode
  double room(double x) const {
    double r = std::min(x - left, right - x);
    if (d->set & MORV_DS_MODE) r = std::min(r, std::fabs(x - d->data.cont.mode));
    return r;
  }

  // Accuracy of the integrals: an infinite density at an end away from 0
  // cannot be resolved closer than one rounding step of the end, which holds
  // a mass of about sqrt(2^-53) for a square-root singularity.
  double tolerance() const {
    for (double end : {left, right})
      if (std::isfinite(end) && end != 0.0 && std::isinf(pdf(end))) return 2e-8;
    return 1e-12;
  }

  ReportRecorder rec;
  MORV_DISTR *d = nullptr;
  double left = 0, right = 0;
  Fn pdf;
  std::vector<double> pts;
};

TEST_P(Family, DensityMatchesReference) {
  for (const auto &r : GetParam().ref) {
    EXPECT_NEAR(pdf(r.x), r.pdf, 2e-14 * r.pdf + 1e-300) << "x = " << r.x;
    if (std::isnan(r.cdf)) continue;
    ASSERT_NE(d->data.cont.cdf, nullptr);
    const double F = d->data.cont.cdf(r.x, d);
    // relative to the smaller tail
    EXPECT_NEAR(F, r.cdf, 5e-14 * std::min(r.cdf, 1. - r.cdf) + 1e-16) << "x = " << r.x;
  }
}

TEST_P(Family, DensityIntegratesToArea) {
  const Case &c = GetParam();
  const auto cum = famtest::cumulative(pdf, left, right, pts, c.scale);
  EXPECT_NEAR(cum.back(), c.area, tolerance() * c.area);
  if (d->data.cont.upd_pdfarea) {
    // the family's own area routine agrees
    EXPECT_EQ(morv_distr_cont_upd_pdfarea(d), MORV_OK);
    EXPECT_EQ(d->data.cont.area, 1.0);
  } else {
    // the generic update reports the missing routine
    EXPECT_EQ(morv_distr_cont_upd_pdfarea(d), MORV_ERR_DISTR_DATA_MISSING);
  }
}

TEST_P(Family, DistributionFunctionIsIntegralOfDensity) {
  const Case &c = GetParam();
  MORV_CONT_FN *cdf = d->data.cont.cdf;
  if (cdf == nullptr) GTEST_SKIP() << "no distribution function";
  const auto cum = famtest::cumulative(pdf, left, right, pts, c.scale);
  for (size_t i = 0; i < pts.size(); ++i)
    EXPECT_NEAR(cdf(pts[i], d), cum[i], tolerance()) << "x = " << pts[i];
  EXPECT_EQ(cdf(left, d), 0.0);
  EXPECT_EQ(cdf(right, d), 1.0);
  if (std::isinf(left)) {
    EXPECT_LT(cdf(-1e300, d), 1e-100);
  }
  if (std::isinf(right)) {
    EXPECT_GT(cdf(1e300, d), 1 - 1e-15);
  }
  // nothing outside the domain
  if (std::isfinite(left)) {
    EXPECT_EQ(cdf(left - 1., d), 0.0);
  }
  if (std::isfinite(right)) {
    EXPECT_EQ(cdf(right + 1., d), 1.0);
  }
}

TEST_P(Family, DerivativesMatchFiniteDifferences) {
  const Case &c = GetParam();
  const auto &k = d->data.cont;
  const Fn logpdf = [this](double x) { return d->data.cont.logpdf(x, d); };
  int checked = 0;
  for (double x : pts) {
    const double f = pdf(x);
    const double df = k.dpdf(x, d);
    // a step small against the scale on which the density changes
    const double h = 1e-3 * std::min({c.scale, room(x), df != 0.0 ? std::fabs(f / df) : kInf});
    if (!(h > 0)) continue;
    const double fd = famtest::derivative(pdf, x, h);
    // the error of the difference quotient is relative to the size of f on the step
    EXPECT_NEAR(df, fd, 1e-7 * (std::fabs(fd) + f / std::min(c.scale, room(x)))) << "x = " << x;
    ++checked;
    if (k.logpdf == nullptr) continue;
    EXPECT_NEAR(k.logpdf(x, d), std::log(f), 1e-13 * std::max(1.0, std::fabs(std::log(f))))
        << "x = " << x;
    ASSERT_NE(k.dlogpdf, nullptr);
    const double dl = k.dlogpdf(x, d);
    EXPECT_NEAR(dl, famtest::derivative(logpdf, x, h),
                1e-7 * (std::fabs(dl) + 1. / std::min(c.scale, room(x))))
        << "x = " << x;
    EXPECT_NEAR(dl * f, df, 1e-12 * (std::fabs(df) + f / c.scale)) << "x = " << x;
  }
  EXPECT_GT(checked, 3);
  // outside the domain the derivatives vanish
  if (std::isfinite(left)) {
    EXPECT_EQ(k.dpdf(left - 1., d), 0.0);
  }
  if (std::isfinite(right)) {
    EXPECT_EQ(k.dpdf(right + 1., d), 0.0);
  }
}

TEST_P(Family, ModeIsTheMaximum) {
  const Case &c = GetParam();
  if (!(d->set & MORV_DS_MODE)) GTEST_SKIP() << "mode not known from the start";
  const double m = d->data.cont.mode;
  if (std::isinf(m)) GTEST_SKIP() << "no mode";
  ASSERT_GE(m, left);
  ASSERT_LE(m, right);
  const double fm = pdf(m);
  ASSERT_TRUE(fm > 0.0) << "density at the mode " << m;
  std::vector<double> near = pts;
  for (double t : {1e-6, 1e-3, 0.1})
    for (double s : {-1., 1.}) {
      const double x = m + s * t * c.scale;
      if (x >= left && x <= right) near.push_back(x);
    }
  for (double x : near)
    EXPECT_LE(pdf(x), fm * (1 + 1e-12)) << "x = " << x << ", mode " << m;
  // the family's mode routine (or the generic search) gives the same mode again
  EXPECT_EQ(morv_distr_cont_upd_mode(d), MORV_OK);
  if (d->set & MORV_DS_MODE_APPROX) {
    EXPECT_NEAR(d->data.cont.mode, m, 1e-5 * c.scale);
  } else {
    EXPECT_EQ(d->data.cont.mode, m);
  }
}

TEST_P(Family, InverseInvertsDistributionFunction) {
  const auto &k = d->data.cont;
  if (k.invcdf == nullptr) GTEST_SKIP() << "no inverse distribution function";
  for (double u : {1e-12, 1e-6, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99, 1 - 1e-6, 1 - 1e-10}) {
    const double x = k.invcdf(u, d);
    ASSERT_GE(x, left);
    ASSERT_LE(x, right);
    EXPECT_NEAR(k.cdf(x, d), u, 1e-12 * std::min(u, 1 - u) + 2e-16) << "u = " << u;
  }
  EXPECT_EQ(k.invcdf(0.0, d), left);
  EXPECT_EQ(k.invcdf(1.0, d), right);
}

INSTANTIATE_TEST_SUITE_P(Cases, Family, ::testing::ValuesIn(cases()), case_name);

} // namespace
