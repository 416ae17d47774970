// The twelve Burr types: identifiers, domains, distribution functions against
// reference values (tools/families_reference.py --burr, mpmath at 50 digits),
// their shape and the inverse distribution function.
#include <cmath>
#include <limits>
#include <vector>

#include "distr/distr_int.h"
#include "support/morvel_test.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The whole vector goes to the constructor, so its first entry is the type as a double. The
// separate int picks the expected identifier and domain and has to agree with that entry.
struct BurrCase {
  int type;
  std::vector<double> params;
  std::vector<std::pair<double, double>> ref; // x, F(x)
};

const std::vector<BurrCase> &burr_cases() {
  static const std::vector<BurrCase> table = {
#include "burr_reference.inc"
  };
  return table;
}

// domains of the types with k = params[1], c = params[2]
void expected_domain(const BurrCase &c, double *l, double *r) {
  // Only type 4 reads params[2]. A list of just type and k has no third entry, so that read must
  // stay inside its own case.
  switch (c.type) {
  case 1:
  case 11:
    *l = 0;
    *r = 1;
    break;
  case 3:
  case 10:
  case 12:
    *l = 0;
    *r = kInf;
    break;
  case 4:
    *l = 0;
    *r = c.params[2];
    break;
  case 5:
    *l = -M_PI / 2;
    *r = M_PI / 2;
    break;
  default: *l = -kInf; *r = kInf;
  }
}

TEST(Burr, EveryType) {
  morvtest::ReportRecorder rec;
  for (const auto &c : burr_cases()) {
    SCOPED_TRACE(c.type);
    MORV_DISTR *d = morv_distr_burr(c.params.data(), static_cast<int>(c.params.size()));
    ASSERT_NE(d, nullptr);
    // Identifiers are expected 0x100 apart in order of type: type 4 sits at MORV_DISTR_BURR_I +
    // 0x300.
    EXPECT_EQ(d->id, MORV_DISTR_BURR_I + 0x100u * (c.type - 1));
    EXPECT_EQ(d->set, MORV_DS_STDDOMAIN | MORV_DS_DOMAIN);
    const auto &k = d->data.cont;
    EXPECT_EQ(k.pdf, nullptr);
    EXPECT_EQ(k.n_params, static_cast<int>(c.params.size()));
    double l, r, el, er;
    morv_distr_cont_get_domain(d, &l, &r);
    expected_domain(c, &el, &er);
    EXPECT_EQ(l, el);
    EXPECT_EQ(r, er);

    for (const auto &[x, F] : c.ref)
      EXPECT_NEAR(k.cdf(x, d), F, 1e-14 * F) << "x = " << x;

    // a distribution function from 0 to 1 over the domain
    EXPECT_EQ(k.cdf(l, d), 0.0);
    EXPECT_EQ(k.cdf(r, d), 1.0);
    if (std::isfinite(l)) {
      EXPECT_EQ(k.cdf(l - 1, d), 0.0);
    }
    if (std::isfinite(r)) {
      EXPECT_EQ(k.cdf(r + 1, d), 1.0);
    }
    // An infinite end is replaced by -30 or 30 to give the grid a finite step. Type 3 runs from 0
    // to 30 in steps of 0.075.
    const double lo = std::isfinite(l) ? l : -30, hi = std::isfinite(r) ? r : 30;
    double prev = 0.0;
    for (int i = 1; i < 400; ++i) {
      const double F = k.cdf(lo + (hi - lo) * i / 400., d);
      EXPECT_GE(F, prev);
      EXPECT_LE(F, 1.0);
      prev = F;
    }

    if (c.type == 11) {
      EXPECT_EQ(k.invcdf, nullptr);
    } else {
      ASSERT_NE(k.invcdf, nullptr);
      for (double u : {1e-9, 0.01, 0.2, 0.5, 0.8, 0.99, 1 - 1e-9}) {
        const double x = k.invcdf(u, d);
        EXPECT_GE(x, l);
        EXPECT_LE(x, r);
        // up to the step of F between x and its neighbouring double
        const double step = std::fabs(k.cdf(std::nextafter(x, l), d) - k.cdf(x, d));
        // At u = 1e-9 the relative part is only 1e-21, so the 4e-16 floor and the step of F set
        // the bound there.
        EXPECT_NEAR(k.cdf(x, d), u, 1e-12 * std::min(u, 1 - u) + 4e-16 + step) << "u = " << u;
      }
      EXPECT_EQ(k.invcdf(0.0, d), l);
      EXPECT_EQ(k.invcdf(1.0, d), r);
    }
    // no density, mode or area routine
    rec.clear();
    EXPECT_EQ(morv_distr_cont_upd_pdfarea(d), MORV_ERR_DISTR_DATA_MISSING);
    EXPECT_EQ(morv_distr_cont_upd_mode(d), MORV_ERR_DISTR_DATA_MISSING);
    EXPECT_TRUE(rec.has(MORV_ERR_DISTR_GET_FAILED, "PDF required for finding mode numerically"));
    // The update calls above are meant to fail and report. Without this clear, the reports of the
    // last type would break the count after the loop.
    rec.clear();
    morv_distr_free(d);
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST(Burr, TypeIsRounded) {
  morvtest::ReportRecorder rec;
  // 3.6 rounds to type 4, whose domain ends at c, so the right end 1.5 shows that the third value
  // was taken as c.
  const double p[] = {3.6, 2, 1.5};
  MORV_DISTR *d = morv_distr_burr(p, 3);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->id, MORV_DISTR_BURR_IV);
  double l, r;
  morv_distr_cont_get_domain(d, &l, &r);
  EXPECT_EQ(r, 1.5);
  morv_distr_free(d);
  // 12.4 rounds down to 12, the highest type, and is accepted although it is above 12 as given.
  const double q[] = {12.4, 2, 1};
  d = morv_distr_burr(q, 3);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->id, MORV_DISTR_BURR_XII);
  morv_distr_free(d);
  EXPECT_EQ(rec.size(), 0u);
}

} // namespace
