// EMPK: the law of the variates against the kernel mixture written here, with
// the window width computed here from the sample; the standard kernels, a
// caller's kernel generator, variance correction, mirroring, ties, uniforms 0
// and 1, clone, change calls, information text and the reports on bad input.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "emp/emp_test.h"

namespace {

using emptest::sample_distr;

class Empk : public morvtest::WithReports {};

double Phi(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.)); }

struct Kernel {
  const char *name;
  unsigned code;
  double alpha, variance;
  std::function<double(double)> cdf;
};

const std::vector<Kernel> &kernels() {
  static const std::vector<Kernel> k = {
      {"gaussian", MORV_KERNEL_GAUSSIAN, 0.7763884, 1., Phi},
      {"epanechnikov", MORV_KERNEL_EPANECHNIKOV, 1.718771928, 0.2,
       [](double x) {
         x = std::clamp(x, -1., 1.);
         return (2. + 3. * x - x * x * x) / 4.;
       }},
      {"boxcar", MORV_KERNEL_BOXCAR, 1.351, 1. / 3.,
       [](double x) { return std::clamp((x + 1.) / 2., 0., 1.); }},
      {"logistic", MORV_KERNEL_LOGISTIC, 0.434, M_PI * M_PI / 3.,
       [](double x) { return 1. / (1. + std::exp(-x)); }},
      // Student's t with 3 degrees of freedom
      {"student", MORV_KERNEL_STUDENT, 0.48263, 3.,
       [](double t) {
         const double s3 = std::sqrt(3.);
         return 0.5 + (t / (s3 * (1. + t * t / 3.)) + std::atan(t / s3)) / M_PI;
       }},
  };
  return k;
}

// The sample's statistics and the window width of the rule, computed apart
// from the library: two-pass moments, quartiles by the half-sample rule.
struct Stats {
  double mean, sd, iqr, h;
};

Stats stats(std::vector<double> x, double alpha, double smoothing = 1.) {
  std::sort(x.begin(), x.end());
  const int n = static_cast<int>(x.size());
  Stats s{};
  s.mean = std::accumulate(x.begin(), x.end(), 0.) / n;
  double ss = 0.;
  for (double v : x)
    ss += (v - s.mean) * (v - s.mean);
  s.sd = std::sqrt(ss / (n - 1));
  const int half = n / 2;
  if (half % 2 == 0) {
    const int q = half / 2;
    s.iqr = (x[n - q - 1] + x[n - q]) / 2. - (x[q - 1] + x[q]) / 2.;
  } else {
    const int q = (half + 1) / 2;
    s.iqr = x[n - q] - x[q - 1];
  }
  const double scale = s.iqr > 0 ? std::min(s.sd, s.iqr / 1.34) : s.sd;
  s.h = smoothing * alpha * 1.3637439 * scale / std::pow(n, 0.2);
  return s;
}

// (1/n) sum K((x - x_j)/h), K the kernel's distribution function
double mixture(const std::vector<double> &x, const Kernel &k, double h, double v) {
  double F = 0.;
  for (double xj : x)
    F += k.cdf((v - xj) / h);
  return F / static_cast<double>(x.size());
}

struct Gen {
  MORV_DISTR *distr = nullptr;
  MORV_URNG *urng = nullptr;
  MORV_GEN *gen = nullptr;
  ~Gen() {
    morv_free(gen);
    morv_distr_free(distr);
    morv_urng_free(urng);
  }
};

// an EMPK generator on the sample with the seeded stream generator; set
// changes the parameter object first
template <typename Set> void make(Gen &g, const std::vector<double> &x, Set set) {
  g.distr = sample_distr(x);
  g.urng = morv_urng_rngstream_seed_new("empk", 2024);
  MORV_PAR *par = morv_empk_new(g.distr);
  ASSERT_NE(par, nullptr);
  morv_set_urng(par, g.urng);
  set(par);
  g.gen = morv_init(par);
  ASSERT_NE(g.gen, nullptr);
}

void no_settings(MORV_PAR *) {}

TEST_F(Empk, EveryKernelGivesTheMixture) {
  const std::vector<double> x = emptest::gamma_sample(30, 17);
  for (const Kernel &k : kernels()) {
    SCOPED_TRACE(k.name);
    Gen g;
    const bool standard_default = k.code == MORV_KERNEL_GAUSSIAN;
    make(g, x, [&](MORV_PAR *p) {
      if (!standard_default) {
        ASSERT_EQ(morv_empk_set_kernel(p, k.code), MORV_OK);
      }
    });
    const Stats s = stats(x, k.alpha);
    EXPECT_NEAR(emptest::info_number(g.gen, "window width = "), s.h, 1e-5 * s.h);
    EXPECT_NE(std::string(morv_gen_info(g.gen, 0))
                  .find("(alpha=" +
                        [&] {
                          char b[32];
                          snprintf(b, sizeof b, "%g", k.alpha);
                          return std::string(b);
                        }() +
                        ")  [standard kernel]"),
              std::string::npos)
        << morv_gen_info(g.gen, 0);
    routest::expect_fit(
        routest::draw(g.gen, 200000), [&](double v) { return mixture(x, k, s.h, v); }, -INFINITY,
        INFINITY);
  }
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Empk, VarianceCorrectionRescalesAroundTheMean) {
  const std::vector<double> x = emptest::gamma_sample(30, 8);
  const Kernel &k = kernels()[0];
  Gen g;
  make(g, x, [](MORV_PAR *p) { morv_empk_set_varcor(p, 1); });
  const Stats s = stats(x, k.alpha);
  const double c = 1. / std::sqrt(1. + (s.h / s.sd) * (s.h / s.sd));
  EXPECT_NEAR(emptest::info_number(g.gen, "variance correction factor = "), c, 1e-5);
  routest::expect_fit(
      routest::draw(g.gen, 200000),
      [&](double v) { return mixture(x, k, s.h, (v - s.mean) / c + s.mean); }, -INFINITY, INFINITY);
  // the variance of the variates is c^2 (s^2 (n-1)/n + h^2): the sample's,
  // up to the factor (n-1)/n of its spread around the mean
  const std::vector<double> y = routest::draw(g.gen, 400000);
  const double m = std::accumulate(y.begin(), y.end(), 0.) / y.size();
  double var = 0.;
  for (double v : y)
    var += (v - m) * (v - m);
  const double n = static_cast<double>(x.size());
  const double want = c * std::sqrt(s.sd * s.sd * (n - 1) / n + s.h * s.h);
  EXPECT_NEAR(std::sqrt(var / (y.size() - 1)) / want, 1., 0.005);
  EXPECT_NEAR(want / s.sd, 1., 0.02);
  // switched off by the change call: the plain mixture again
  ASSERT_EQ(morv_empk_chg_varcor(g.gen, 0), MORV_OK);
  EXPECT_GT(morvtest::ks_pvalue(routest::draw(g.gen, 100000),
                                [&](double v) { return mixture(x, k, s.h, v); }),
            1e-4);
  EXPECT_EQ(rec.size(), 0u);
}

// Each standard kernel's variance enters the correction factor: the factor
// of the text against the one from the kernel's variance written here, and
// the variates against the rescaled mixture.
TEST_F(Empk, VarianceCorrectionUsesEachKernelsVariance) {
  const std::vector<double> x = emptest::gamma_sample(30, 12);
  for (const Kernel &k : kernels()) {
    SCOPED_TRACE(k.name);
    Gen g;
    make(g, x, [&](MORV_PAR *p) {
      ASSERT_EQ(morv_empk_set_kernel(p, k.code), MORV_OK);
      morv_empk_set_varcor(p, 1);
    });
    const Stats s = stats(x, k.alpha);
    const double r = s.h / s.sd;
    const double c = 1. / std::sqrt(1. + k.variance * r * r);
    EXPECT_NEAR(emptest::info_number(g.gen, "variance correction factor = "), c, 2e-6);
    EXPECT_GT(morvtest::ks_pvalue(
                  routest::draw(g.gen, 100000),
                  [&](double v) { return mixture(x, k, s.h, (v - s.mean) / c + s.mean); }),
              1e-4);
  }
  EXPECT_EQ(rec.size(), 0u);
}

// A standard kernel chosen after a caller's generator replaces it: the text
// names the standard kernel and the variates follow it.
TEST_F(Empk, StandardKernelReplacesACallersGenerator) {
  const std::vector<double> x = emptest::gamma_sample(30, 14);
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_GEN *kg = morv_init(morv_cstd_new(normal));
  ASSERT_NE(kg, nullptr);
  const Kernel &boxcar = kernels()[2];
  Gen g;
  make(g, x, [&](MORV_PAR *p) {
    ASSERT_EQ(morv_empk_set_kernelgen(p, kg, 2., 0.), MORV_OK);
    ASSERT_EQ(morv_empk_set_kernel(p, boxcar.code), MORV_OK);
    morv_empk_set_varcor(p, 1); // the boxcar's variance is known
  });
  morv_free(kg);
  morv_distr_free(normal);
  const std::string info = morv_gen_info(g.gen, 0);
  EXPECT_NE(info.find("   kernel type = uniform  (alpha=1.351)  [standard kernel]\n"),
            std::string::npos)
      << info;
  EXPECT_NE(info.find("   variance correction factor = "), std::string::npos) << info;
  ASSERT_EQ(morv_empk_chg_varcor(g.gen, 0), MORV_OK);
  const Stats s = stats(x, boxcar.alpha);
  EXPECT_NEAR(emptest::info_number(g.gen, "window width = "), s.h, 1e-5 * s.h);
  routest::expect_fit(
      routest::draw(g.gen, 200000), [&](double v) { return mixture(x, boxcar, s.h, v); }, -INFINITY,
      INFINITY);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Empk, MirroringFoldsTheMassBelowZero) {
  // observations near 0: a good part of the kernel mass falls below it
  std::vector<double> x = emptest::gamma_sample(30, 9);
  for (double &v : x)
    v *= 0.2;
  const Kernel &k = kernels()[0];
  Gen g;
  make(g, x, [](MORV_PAR *p) { morv_empk_set_positive(p, 1); });
  const Stats s = stats(x, k.alpha);
  EXPECT_LT(mixture(x, k, s.h, 0.), 0.9); // there is mass to fold
  EXPECT_GT(mixture(x, k, s.h, 0.), 0.05);
  routest::expect_fit(
      routest::draw(g.gen, 200000),
      [&](double v) { return mixture(x, k, s.h, v) - mixture(x, k, s.h, -v); }, 0., INFINITY);
  EXPECT_NE(std::string(morv_gen_info(g.gen, 0))
                .find("   positive random variable only; use mirroring\n"),
            std::string::npos);
  EXPECT_NE(std::string(morv_gen_info(g.gen, 1))
                .find("   smoothing = 1   [default]\n   positive = on\n\n"),
            std::string::npos)
      << morv_gen_info(g.gen, 1);
  EXPECT_EQ(rec.size(), 0u);
}

// The quartiles of the rule for n = 8 and n = 6 decide the window width when
// the standard deviation is larger than IQR/1.34.
TEST_F(Empk, InterquartileRule) {
  struct Case {
    std::vector<double> x;
    double iqr; // by hand
  };
  const std::vector<Case> cases = {
      {{6., 100., 0., 2., 5., 1., 4., 3.}, (5. + 6.) / 2. - (1. + 2.) / 2.}, // n = 8
      {{100., 3., 0., 4., 1., 2.}, 4. - 1.},                                 // n = 6
  };
  for (const Case &c : cases) {
    Gen g;
    make(g, c.x, no_settings);
    const double h = 0.7763884 * 1.3637439 * (c.iqr / 1.34) / std::pow(c.x.size(), 0.2);
    EXPECT_NEAR(emptest::info_number(g.gen, "window width = "), h, 1e-5 * h);
    EXPECT_NEAR(emptest::info_number(g.gen, "(opt = "), h, 1e-5 * h);
  }
}

// Over half of the observations tied: the interquartile range is 0, and the
// standard deviation alone gives the window width, so the variates are
// smoothed (not only the observed values).
TEST_F(Empk, TiedSampleIsStillSmoothed) {
  const std::vector<double> x = {1., 1., 1., 1., 1., 1., 1., 1., 4., 9.};
  ASSERT_EQ(stats(x, 1.).iqr, 0.);
  Gen g;
  make(g, x, no_settings);
  const Stats s = stats(x, kernels()[0].alpha);
  EXPECT_GT(s.h, 0.);
  EXPECT_NEAR(emptest::info_number(g.gen, "window width = "), s.h, 1e-5 * s.h);
  EXPECT_GT(morvtest::ks_pvalue(routest::draw(g.gen, 100000),
                                [&](double v) { return mixture(x, kernels()[0], s.h, v); }),
            1e-4);
}

// A sample of equal values: window width 0, correction factor 1, every
// variate the value (no NaN).
TEST_F(Empk, EqualValuesGiveTheValue) {
  const std::vector<double> x = {2.5, 2.5, 2.5};
  Gen g;
  make(g, x, [](MORV_PAR *p) { morv_empk_set_varcor(p, 1); });
  EXPECT_EQ(emptest::info_number(g.gen, "window width = "), 0.);
  EXPECT_EQ(emptest::info_number(g.gen, "variance correction factor = "), 1.);
  for (double v : routest::draw(g.gen, 1000))
    ASSERT_EQ(v, 2.5);
  EXPECT_EQ(rec.size(), 0u);
}

// A uniform number 1 (or 0) from a caller's generator picks the last (the
// first) observation: the boxcar kernel at 0.5 adds 0.
TEST_F(Empk, UniformsAtTheEndsStayInTheSample) {
  const std::vector<double> x = {4., -3., 7., 1.};
  MORV_DISTR *d = sample_distr(x);
  for (double u : {0., 1.}) {
    emptest::AltUrng alt(u, 0.5); // the index first, then the kernel
    MORV_PAR *par = morv_empk_new(d);
    morv_set_urng(par, alt.urng);
    morv_empk_set_kernel(par, MORV_KERNEL_BOXCAR);
    MORV_GEN *gen = morv_init(par);
    ASSERT_NE(gen, nullptr);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(morv_sample_cont(gen), u == 0. ? -3. : 7.);
    morv_free(gen);
  }
  morv_distr_free(d);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Empk, CallersKernelGeneratorIsCloned) {
  const std::vector<double> x = emptest::gamma_sample(30, 4);
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_GEN *kg = morv_init(morv_cstd_new(normal));
  ASSERT_NE(kg, nullptr);
  Gen g;
  make(g, x,
       [kg](MORV_PAR *p) { ASSERT_EQ(morv_empk_set_kernelgen(p, kg, 0.7763884, 1.), MORV_OK); });
  morv_free(kg); // the generator has its own clone
  morv_distr_free(normal);
  const std::string info = morv_gen_info(g.gen, 1);
  EXPECT_NE(info.find("   kernel type = normal  (alpha=0.776388)  [kernel generator set]\n"),
            std::string::npos)
      << info;
  const Stats s = stats(x, 0.7763884);
  routest::expect_fit(
      routest::draw(g.gen, 200000), [&](double v) { return mixture(x, kernels()[0], s.h, v); },
      -INFINITY, INFINITY);

  // the clone has its own kernel generator and sample; it goes on with the
  // same numbers as its source
  emptest::expect_clone_continues(g.gen, g.urng, 1000);
  emptest::expect_bulk_equals_single(g.gen, g.urng, 2000);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Empk, ChangeCalls) {
  const std::vector<double> x = emptest::gamma_sample(30, 6);
  Gen g;
  make(g, x, no_settings);
  const double opt = emptest::info_number(g.gen, "(opt = ");
  ASSERT_EQ(morv_empk_chg_smoothing(g.gen, 2.), MORV_OK);
  EXPECT_NEAR(emptest::info_number(g.gen, "window width = "), 2. * opt, 1e-5 * opt);
  EXPECT_EQ(emptest::info_number(g.gen, "smoothing factor = "), 2.);
  EXPECT_NE(std::string(morv_gen_info(g.gen, 1)).find("   smoothing = 2   \n"), std::string::npos);
  const Stats s = stats(x, 0.7763884, 2.);
  EXPECT_GT(morvtest::ks_pvalue(routest::draw(g.gen, 100000),
                                [&](double v) { return mixture(x, kernels()[0], s.h, v); }),
            1e-4);
  // refused values leave it as it was
  for (double bad : {-1., double(NAN), double(INFINITY)}) {
    rec.clear();
    EXPECT_EQ(morv_empk_chg_smoothing(g.gen, bad), MORV_ERR_PAR_SET_FAILED);
    EXPECT_EQ(rec.last().type, "warning");
    EXPECT_EQ(emptest::info_number(g.gen, "smoothing factor = "), 2.);
  }
  ASSERT_EQ(morv_empk_chg_varcor(g.gen, 1), MORV_OK);
  EXPECT_NE(std::string(morv_gen_info(g.gen, 1)).find("   varcor = on\n"), std::string::npos);
  // the correction factor follows the changed window width
  const double c = 1. / std::sqrt(1. + (s.h / s.sd) * (s.h / s.sd));
  EXPECT_NEAR(emptest::info_number(g.gen, "variance correction factor = "), c, 1e-5);

  // without the kernel's variance there is no variance correction
  MORV_DISTR *uni = morv_distr_uniform(nullptr, 0);
  MORV_GEN *kg = morv_init(morv_cstd_new(uni));
  Gen h;
  make(h, x, [kg](MORV_PAR *p) {
    morv_empk_set_kernelgen(p, kg, 1., 0.);
    morv_empk_set_varcor(p, 1);
    morv_empk_set_beta(p, 2.);
  });
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "variance correction disabled"));
  rec.clear();
  EXPECT_EQ(morv_empk_chg_varcor(h.gen, 1), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "variance correction disabled"));
  const std::string info = morv_gen_info(h.gen, 1);
  EXPECT_NE(info.find("   no variance correction\n"), std::string::npos) << info;
  EXPECT_NE(info.find("   smoothing = 1   [default]\n   beta = 2\n"), std::string::npos);
  morv_free(kg);
  morv_distr_free(uni);
}

TEST_F(Empk, BadInputIsRefused) {
  MORV_DISTR *d = morv_distr_cemp_new();
  const double one = 1.;
  morv_distr_cemp_set_data(d, &one, 1);
  EXPECT_EQ(morv_empk_new(d), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INCOMPLETE, "number of observed sample"));
  const double x[] = {1., 2., 4.};
  morv_distr_cemp_set_data(d, x, 3);

  // a second kernel, an unknown one, a kernel after a standard one
  MORV_PAR *par = morv_empk_new(d);
  ASSERT_NE(par, nullptr);
  rec.clear();
  EXPECT_EQ(morv_empk_set_kernel(par, 0x0777u), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "Unknown kernel. make it manually"));
  ASSERT_EQ(morv_empk_set_kernel(par, MORV_KERNEL_EPANECHNIKOV), MORV_OK);
  rec.clear();
  EXPECT_EQ(morv_empk_set_kernel(par, MORV_KERNEL_BOXCAR), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "Cannot overwrite kernel"));
  MORV_DISTR *normal = morv_distr_normal(nullptr, 0);
  MORV_GEN *kg = morv_init(morv_cstd_new(normal));
  rec.clear();
  EXPECT_EQ(morv_empk_set_kernelgen(par, kg, 1., 1.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "Cannot overwrite kernel"));
  // bad constants are refused with warnings
  rec.clear();
  EXPECT_EQ(morv_empk_set_beta(par, 0.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_empk_set_beta(par, NAN), MORV_ERR_PAR_SET_FAILED);
  EXPECT_EQ(morv_empk_set_smoothing(par, -0.5), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "beta <= 0"));
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "smoothing factor < 0"));
  morv_par_free(par); // frees the kernel generator made by the setter

  // a discrete kernel generator, alpha <= 0, another method's object
  const double pv[] = {0.5, 0.5};
  MORV_DISTR *discr = morv_distr_discr_new();
  morv_distr_discr_set_pv(discr, pv, 2);
  MORV_GEN *dg = morv_init(morv_dgt_new(discr));
  ASSERT_NE(dg, nullptr);
  par = morv_empk_new(d);
  rec.clear();
  EXPECT_EQ(morv_empk_set_kernelgen(par, dg, 1., 1.), MORV_ERR_DISTR_INVALID);
  EXPECT_TRUE(rec.has(MORV_ERR_DISTR_INVALID));
  EXPECT_EQ(morv_empk_set_kernelgen(par, kg, 0., 1.), MORV_ERR_PAR_SET_FAILED);
  EXPECT_TRUE(rec.has(MORV_ERR_PAR_SET_FAILED, "alpha <= 0"));
  EXPECT_EQ(morv_empk_set_kernelgen(par, nullptr, 1., 1.), MORV_ERR_NULL_POINTER);
  morv_par_free(par);
  MORV_PAR *empl = morv_empl_new(d);
  rec.clear();
  EXPECT_EQ(morv_empk_set_smoothing(empl, 1.), MORV_ERR_PAR_INVALID);
  EXPECT_EQ(morv_empk_chg_smoothing(nullptr, 1.), MORV_ERR_NULL_POINTER);
  morv_par_free(empl);

  // observations beyond the range of the window width, and not a number
  const double wide[] = {-1.7e308, 1.7e308, 0.};
  morv_distr_cemp_set_data(d, wide, 3);
  rec.clear();
  EXPECT_EQ(morv_init(morv_empk_new(d)), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "window width not finite"));
  const double nan[] = {1., NAN, 3.};
  morv_distr_cemp_set_data(d, nan, 3);
  rec.clear();
  EXPECT_EQ(morv_init(morv_empk_new(d)), nullptr);
  EXPECT_TRUE(rec.has(MORV_ERR_GEN_DATA, "observation not finite"));

  morv_free(kg);
  morv_free(dg);
  morv_distr_free(normal);
  morv_distr_free(discr);
  morv_distr_free(d);
}

} // namespace
