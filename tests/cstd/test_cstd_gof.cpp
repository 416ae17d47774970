// Goodness of fit of every special generator against the family's exact
// distribution function: ordinary parameters, shapes far from 1, parameters
// exactly 1, location and scale, truncated domains under inversion. (Shapes
// whose mass crowds within 1e-12 of an end have their own fit, in
// test_cstd_extreme.)
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "cstd/cstd_test.h"
#include "special/special_int.h"

namespace {

using namespace cstdtest;

// Stands for "no cut on this side" in a row. The test looks for finite ends, so a row with both
// ends infinite keeps the domain the family gave it.
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row of the table, filled by position, so the order of the fields is part of every row. A row
// that stops after the routine gets infinite ends and 400000 samples. Setting the sample size
// means spelling out both ends first, as normal_acr does with -kInf, kInf, 1000000.
struct Case {
  const char *label;
  // Called with the data and length of params. An empty list passes a count of 0, so the factory
  // must accept having no parameters for such rows.
  MORV_DISTR *(*family)(const double *, int);
  std::vector<double> params;
  // Handed to cstd_gen as it stands. It does not fix the routine alone: gamma variant 0 expects GS
  // at shape 0.5 but GD at shape 1, and normal variants 0 and 4 both expect NACR.
  int variant;
  const char *routine;               // name of the sampling routine chosen
  // One finite end is enough to truncate. In normal_inv_tail, location 0 and scale 2 with left end
  // 7 start 3.5 scales out, leaving about 0.00023 of the mass to sample from.
  double left = -kInf, right = kInf; // truncation by morv_cstd_chg_truncated when finite
  int samplesize = 400000;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Case. Failures then show the label instead of a dump of the object's bytes.
std::ostream &operator<<(std::ostream &os, const Case &c) { return os << c.label; }

const char *const NACR = "_morv_stdgen_sample_normal_acr";
// The gamma rows with variants 0 and 1 switch routine at shape 1: 0.999 expects GS, while exactly
// 1 already expects GD.
const char *const GS = "_morv_stdgen_sample_gamma_gs";
const char *const GD = "_morv_stdgen_sample_gamma_gd";
const char *const GLL = "_morv_stdgen_sample_gamma_gll";
// BC is expected where at least one beta shape is 1 or less, as in (3, 1), and BB where both
// exceed 1, as in (1.01, 1.01).
const char *const BC = "_morv_stdgen_sample_beta_bc";
const char *const BB = "_morv_stdgen_sample_beta_bb";
// Under variant 2 the beta rows split three ways: B00 when both shapes are at most 1, B01 when
// just one is, PRS when both exceed 1. A shape of exactly 1 counts on the low side, so (1, 1)
// expects B00 and (1, 3) expects B01.
const char *const B00 = "_morv_stdgen_sample_beta_b00";
const char *const B01 = "_morv_stdgen_sample_beta_b01";
const char *const PRS = "_morv_stdgen_sample_beta_b1prs";

// Labels become test names, so they must be unique, also after dots turn into "p".
const Case kCases[] = {
    // normal: every variant, standard and with location and scale
    {"normal_acr", morv_distr_normal, {}, 0, NACR, -kInf, kInf, 1000000},
    {"normal_acr4", morv_distr_normal, {2, 3}, 4, NACR},
    {"normal_bm", morv_distr_normal, {}, 1, "_morv_stdgen_sample_normal_bm"},
    {"normal_pol", morv_distr_normal, {-1, 0.5}, 2, "_morv_stdgen_sample_normal_pol"},
    {"normal_kr", morv_distr_normal, {}, 3, "_morv_stdgen_sample_normal_kr", -kInf, kInf, 1000000},
    {"normal_nquo", morv_distr_normal, {}, 5, "_morv_stdgen_sample_normal_nquo"},
    {"normal_quo", morv_distr_normal, {}, 6, "_morv_stdgen_sample_normal_quo"},
    {"normal_leva", morv_distr_normal, {1, 2}, 7, "_morv_stdgen_sample_normal_leva"},
    {"normal_inv", morv_distr_normal, {}, -1, "_morv_stdgen_sample_normal_inv"},
    {"normal_inv_trunc", morv_distr_normal, {}, -1, "_morv_stdgen_sample_normal_inv", -1, 2},
    {"normal_inv_tail", morv_distr_normal, {0, 2}, -1, "_morv_stdgen_sample_normal_inv", 7, kInf},
    // gamma: GS, GD, GLL across shapes
    {"gamma_0.04_gs", morv_distr_gamma, {0.04}, 0, GS},
    {"gamma_0.5_gs", morv_distr_gamma, {0.5}, 0, GS},
    {"gamma_0.999_gs", morv_distr_gamma, {0.999, 2, 1}, 1, GS},
    {"gamma_1_gd", morv_distr_gamma, {1}, 0, GD},
    {"gamma_2_gd", morv_distr_gamma, {2}, 0, GD, -kInf, kInf, 1000000},
    {"gamma_3.686_gd", morv_distr_gamma, {3.686}, 0, GD},
    {"gamma_5_gd", morv_distr_gamma, {5, 0.5, -2}, 0, GD},
    {"gamma_13.5_gd", morv_distr_gamma, {13.5}, 0, GD},
    {"gamma_1500_gd", morv_distr_gamma, {1500}, 0, GD},
    {"gamma_0.04_gll", morv_distr_gamma, {0.04}, 2, GLL},
    {"gamma_0.5_gll", morv_distr_gamma, {0.5}, 2, GLL},
    {"gamma_1_gll", morv_distr_gamma, {1}, 2, GLL},
    {"gamma_2_gll", morv_distr_gamma, {2, 3, 1}, 2, GLL},
    {"gamma_1500_gll", morv_distr_gamma, {1500}, 2, GLL},
    // beta: BC, BB, B00, B01, B1PRS across shapes
    {"beta_0.04_0.9_bc", morv_distr_beta, {0.04, 0.9}, 0, BC},
    {"beta_0.5_0.5_bc", morv_distr_beta, {0.5, 0.5}, 0, BC},
    {"beta_1_1_bc", morv_distr_beta, {1, 1}, 0, BC},
    {"beta_0.5_2_bc", morv_distr_beta, {0.5, 2}, 1, BC},
    {"beta_3_1_bc", morv_distr_beta, {3, 1, -1, 2}, 0, BC},
    {"beta_0.5_1500_bc", morv_distr_beta, {0.5, 1500}, 0, BC},
    {"beta_2_3_bb", morv_distr_beta, {2, 3}, 0, BB, -kInf, kInf, 1000000},
    {"beta_1.01_1.01_bb", morv_distr_beta, {1.01, 1.01}, 0, BB},
    {"beta_1500_2_bb", morv_distr_beta, {1500, 2}, 0, BB},
    {"beta_1500_1200_bb", morv_distr_beta, {1500, 1200, 2, 5}, 0, BB},
    {"beta_0.5_0.5_b00", morv_distr_beta, {0.5, 0.5}, 2, B00},
    {"beta_0.3_0.8_b00", morv_distr_beta, {0.3, 0.8}, 2, B00},
    {"beta_1_0.3_b00", morv_distr_beta, {1, 0.3}, 2, B00},
    {"beta_0.3_1_b00", morv_distr_beta, {0.3, 1}, 2, B00},
    {"beta_1_1_b00", morv_distr_beta, {1, 1}, 2, B00},
    {"beta_0.5_2_b01", morv_distr_beta, {0.5, 2}, 2, B01},
    {"beta_0.04_1500_b01", morv_distr_beta, {0.04, 1500}, 2, B01},
    {"beta_5_0.7_b01", morv_distr_beta, {5, 0.7}, 2, B01},
    {"beta_1_3_b01", morv_distr_beta, {1, 3}, 2, B01},
    {"beta_1.5_1_b01", morv_distr_beta, {1.5, 1}, 2, B01},
    {"beta_2_3_prs", morv_distr_beta, {2, 3}, 2, PRS, -kInf, kInf, 1000000},
    {"beta_1.5_1.5_prs", morv_distr_beta, {1.5, 1.5}, 2, PRS},
    {"beta_1.01_5_prs", morv_distr_beta, {1.01, 5}, 2, PRS},
    {"beta_8_2.5_prs", morv_distr_beta, {8, 2.5}, 2, PRS},
    {"beta_30_4_prs", morv_distr_beta, {30, 4}, 2, PRS},
    {"beta_1500_1200_prs", morv_distr_beta, {1500, 1200}, 2, PRS},
    {"beta_1.2_1500_prs", morv_distr_beta, {1.2, 1500, 1, 3}, 2, PRS},
    // the other generators
    {"chi_1", morv_distr_chi, {1}, 0, "_morv_stdgen_sample_chi_chru"},
    {"chi_3", morv_distr_chi, {3}, 0, "_morv_stdgen_sample_chi_chru"},
    {"chi_1.2", morv_distr_chi, {1.2}, 1, "_morv_stdgen_sample_chi_chru"},
    {"chi_500", morv_distr_chi, {500}, 0, "_morv_stdgen_sample_chi_chru"},
    {"student_0.5_pol", morv_distr_student, {0.5}, 0, "_morv_stdgen_sample_student_tpol"},
    {"student_5_pol", morv_distr_student, {5}, 0, "_morv_stdgen_sample_student_tpol"},
    {"student_1_rou", morv_distr_student, {1}, 2, "_morv_stdgen_sample_student_trouo"},
    {"student_2.5_rou", morv_distr_student, {2.5}, 2, "_morv_stdgen_sample_student_trouo"},
    {"student_5_rou", morv_distr_student, {5}, 2, "_morv_stdgen_sample_student_trouo"},
    {"student_300_rou", morv_distr_student, {300}, 2, "_morv_stdgen_sample_student_trouo"},
    {"powerexp_1", morv_distr_powerexponential, {1}, 0, "_morv_stdgen_sample_powerexponential_epd"},
    {"powerexp_2.5",
     morv_distr_powerexponential,
     {2.5},
     0,
     "_morv_stdgen_sample_powerexponential_epd"},
    {"powerexp_40",
     morv_distr_powerexponential,
     {40},
     1,
     "_morv_stdgen_sample_powerexponential_epd"},
    // inversion families, with location and scale and truncated
    {"cauchy", morv_distr_cauchy, {1, 2}, 0, "_morv_stdgen_sample_cauchy_inv"},
    {"cauchy_trunc", morv_distr_cauchy, {}, -1, "_morv_stdgen_sample_cauchy_inv", -3, 0.5},
    {"exponential", morv_distr_exponential, {2, 1}, 0, "_morv_stdgen_sample_exponential_inv"},
    {"exponential_trunc",
     morv_distr_exponential,
     {},
     0,
     "_morv_stdgen_sample_exponential_inv",
     20,
     30},
    {"extremeI", morv_distr_extremeI, {1, 2}, 0, "_morv_stdgen_sample_extremeI_inv"},
    {"extremeII", morv_distr_extremeII, {3, 1, 2}, 0, "_morv_stdgen_sample_extremeII_inv"},
    {"extremeII_trunc",
     morv_distr_extremeII,
     {0.5},
     -1,
     "_morv_stdgen_sample_extremeII_inv",
     0.5,
     100},
    {"laplace", morv_distr_laplace, {1, 2}, 0, "_morv_stdgen_sample_laplace_inv"},
    {"logistic", morv_distr_logistic, {1, 2}, 0, "_morv_stdgen_sample_logistic_inv"},
    {"lomax", morv_distr_lomax, {2, 3}, 0, "_morv_stdgen_sample_lomax_inv"},
    {"pareto", morv_distr_pareto, {2, 3}, 0, "_morv_stdgen_sample_pareto_inv"},
    {"pareto_trunc", morv_distr_pareto, {1, 0.5}, 0, "_morv_stdgen_sample_pareto_inv", 2, 1e6},
    {"triangular", morv_distr_triangular, {0.3}, 0, "_morv_stdgen_sample_triangular_inv"},
    {"triangular_0", morv_distr_triangular, {0}, 0, "_morv_stdgen_sample_triangular_inv"},
    {"uniform", morv_distr_uniform, {-1, 3}, 0, "_morv_stdgen_sample_uniform_inv"},
    {"uniform_trunc", morv_distr_uniform, {-1, 3}, -1, "_morv_stdgen_sample_uniform_inv", 0, 0.5},
    {"weibull", morv_distr_weibull, {0.5, 2, 1}, 0, "_morv_stdgen_sample_weibull_inv"},
    {"weibull_3", morv_distr_weibull, {3}, 0, "_morv_stdgen_sample_weibull_inv"},
    {"burr_II", morv_distr_burr, {2, 3}, 0, "_morv_stdgen_sample_burr_inv"},
    {"burr_III", morv_distr_burr, {3, 2, 3}, 0, "_morv_stdgen_sample_burr_inv"},
    {"burr_XII", morv_distr_burr, {12, 2, 3}, 0, "_morv_stdgen_sample_burr_inv"},
    {"burr_XII_trunc", morv_distr_burr, {12, 2, 3}, -1, "_morv_stdgen_sample_burr_inv", 0, 1},
    {"burr_X", morv_distr_burr, {10, 0.5}, 0, "_morv_stdgen_sample_burr_inv"},
};

class CstdFit : public ::testing::TestWithParam<Case> {};

// Builds the distribution, a seeded uniform source and the generator for one row, checks which
// routine was picked, truncates if asked, then tests the fit.
TEST_P(CstdFit, MatchesDistributionFunction) {
  const Case &c = GetParam();
  // Declared before urng and gen, so it is destroyed after them; the generator is built from raw
  // pointers to both and goes first.
  auto distr = own(c.family(c.params.data(), static_cast<int>(c.params.size())));
  ASSERT_TRUE(distr);
  // Each case seeds its own source with the same value, so a result repeats and does not depend on
  // which other cases ran.
  auto urng = own(morvtest::mt_urng(20261221));
  auto gen = own(cstd_gen(distr.get(), c.variant, urng.get()));
  ASSERT_TRUE(gen);
  // A good fit alone would not show that the intended routine ran. A mismatch is recorded without
  // stopping, so the fit is still tested.
  EXPECT_EQ(routine_name(gen.get()), c.routine);
  if (std::isfinite(c.left) || std::isfinite(c.right)) {
    // Must come before sampling, and failure ends the case, since a fit on the uncut domain would
    // say nothing about the truncated one.
    ASSERT_EQ(morv_cstd_chg_truncated(gen.get(), c.left, c.right), MORV_OK);
  }
  const double pval = morv_test_chi2(gen.get(), 100, c.samplesize, 20, 0, nullptr);
  // A correct generator still falls below this bound about once in 1000 seeds, so changing the
  // seed can fail a row by chance. A NaN fails too, as the comparison is false.
  EXPECT_GT(pval, 1e-3);
}

// GoogleTest accepts only letters, digits and underscores in these names. The loop replaces dots
// alone, so gamma_0.04_gs becomes gamma_0p04_gs, but a label with a minus sign or space would be
// rejected.
INSTANTIATE_TEST_SUITE_P(Families, CstdFit, ::testing::ValuesIn(kCases), [](const auto &info) {
  std::string s = info.param.label;
  for (char &ch : s) {
    if (ch == '.') ch = 'p';
  }
  return s;
});

} // namespace
