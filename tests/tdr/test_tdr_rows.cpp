// TDR: PS and IA sample from compact rows copied from the interval records;
// the samplers with checks work on the records themselves. Both draw the same
// uniforms in the same order, so on equal uniform streams they must give the
// same points, through refinement of the hat during sampling, truncation,
// reinitialisation and cloning. PS, and IA with T = log f, use the record
// values unchanged and agree exactly; IA with T = -1/sqrt(f) inverts inside
// the squeeze by an equivalent ratio and agrees within rounding.
#include <cmath>
#include <string>
#include <vector>

#include "tdr/tdr_test.h"

namespace {

using namespace tdrtest;

struct Case {
  const char *name;
  MORV_CONT_FN *pdf, *dpdf;
  double left, right, mode;
  bool log_concave;
};

const Case kCases[] = {
    {"normal", normal_pdf, normal_dpdf, -kInf, kInf, 0., true},
    {"gamma3", gamma3_pdf, gamma3_dpdf, 0., kInf, 2., true},
    {"beta25", beta25_pdf, beta25_dpdf, 0., 1., 0.2, true},
    {"cauchy", cauchy_pdf, cauchy_dpdf, -kInf, kInf, 0., false},
};

class TdrRows : public morvtest::WithReports {
protected:
  // few construction points, so that the hat is refined while sampling and
  // the rows are rebuilt many times
  static MORV_GEN *make(MORV_DISTR *d, Variant v, double c, bool verify, MORV_URNG *urng) {
    MORV_PAR *par = morv_tdr_new(d);
    morv_set_urng(par, urng);
    set_variant(par, v);
    morv_tdr_set_c(par, c);
    morv_tdr_set_usedars(par, 0);
    morv_tdr_set_cpoints(par, 0, nullptr);
    morv_tdr_set_max_intervals(par, 60);
    morv_tdr_set_verify(par, verify);
    return morv_init(par);
  }
};

// equal, or (IA) equal within rounding: rounding differences in a rejected
// point move the construction point added there, and the intersections of
// close tangents amplify that, so later points differ by more than a few ulps;
// a point from a wrong interval or a wrong piece would be far off
void expect_same_points(const std::vector<double> &plain, const std::vector<double> &checked,
                        bool exact) {
  ASSERT_EQ(plain.size(), checked.size());
  int differing = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    const bool same = exact
                          ? plain[i] == checked[i]
                          : std::fabs(plain[i] - checked[i]) <= 1e-7 * (1. + std::fabs(checked[i]));
    if (!same && ++differing <= 3)
      ADD_FAILURE() << "difference at draw " << i << ": " << plain[i] << " " << checked[i];
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(TdrRows, PlainAndCheckedSamplersGiveTheSamePoints) {
  for (const Case &k : kCases)
    for (double c : {-0.5, 0.})
      for (Variant v : {PS, IA}) {
        if (c == 0. && !k.log_concave) continue;
        SCOPED_TRACE(std::string(k.name) + " " + variant_name(v) + " c=" + std::to_string(c));
        MORV_DISTR *d = make_distr(k.pdf, k.dpdf, k.left, k.right, k.mode);
        MORV_URNG *u1 = morvtest::mt_urng(2024), *u2 = morvtest::mt_urng(2024);
        MORV_GEN *plain = make(d, v, c, false, u1), *checked = make(d, v, c, true, u2);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(checked, nullptr);
        const bool exact = v == PS;
        const int n_start = TDR_GEN(plain)->n_intervals;

        // refinement while sampling
        expect_same_points(draw(plain, 20000), draw(checked, 20000), exact);
        EXPECT_GT(TDR_GEN(plain)->n_intervals, n_start);
        EXPECT_EQ(TDR_GEN(plain)->n_intervals, TDR_GEN(checked)->n_intervals);
        expect_list_invariants(plain);

        // a clone samples from rows of its own
        MORV_GEN *clone = morv_gen_clone(plain);
        ASSERT_NE(clone, nullptr);
        morv_free(plain);
        plain = clone;
        expect_same_points(draw(plain, 5000), draw(checked, 5000), exact);

        // reinitialisation: a new list, new rows
        ASSERT_EQ(morv_reinit(plain), MORV_OK);
        ASSERT_EQ(morv_reinit(checked), MORV_OK);
        expect_same_points(draw(plain, 5000), draw(checked, 5000), exact);

        // truncation: PS (IA switches to it) maps the uniform into the range of
        // the truncated domain
        const double lo = std::isfinite(k.left) ? k.left + 0.3 * (k.mode - k.left) : k.mode - 1.;
        const double hi = std::isfinite(k.right) ? k.mode + 0.5 * (k.right - k.mode) : k.mode + 2.;
        ASSERT_EQ(morv_tdr_chg_truncated(plain, lo, hi), MORV_OK);
        ASSERT_EQ(morv_tdr_chg_truncated(checked, lo, hi), MORV_OK);
        const std::vector<double> x = draw(plain, 5000);
        expect_same_points(x, draw(checked, 5000), exact);
        for (double xi : x)
          ASSERT_TRUE(xi >= lo && xi <= hi) << xi;

        morv_free(plain);
        morv_free(checked);
        morv_urng_free(u1);
        morv_urng_free(u2);
        morv_distr_free(d);
      }
}

} // namespace
