// The distribution object header and the continuous univariate kind.
#include <cmath>
#include <limits>
#include <string>

#include "methods/x_gen_int.h"
#include "support/morvel_test.h"

namespace {

using morvtest::WithReports;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The constant factor is left out, so the value at 0 is exactly 1. It also serves below wherever a
// test needs some function with this signature.
double normal_pdf(double x, const MORV_DISTR *) { return std::exp(-0.5 * x * x); }
double normal_logpdf(double x, const MORV_DISTR *) { return -0.5 * x * x; }
double normal_dlogpdf(double x, const MORV_DISTR *) { return -x; }
// Its peak at 5 lies away from the default center 0, so the mode search has to move to find it.
double shifted_pdf(double x, const MORV_DISTR *) { return std::exp(-0.5 * (x - 5) * (x - 5)); }
double zero_pdf(double, const MORV_DISTR *) { return 0.0; }

// Gives each test a fresh continuous object in d and frees whatever d points to at the end. A test
// that frees d itself must put another object in its place.
class Cont : public WithReports {
protected:
  MORV_DISTR *d = morv_distr_cont_new();
  void TearDown() override { morv_distr_free(d); }
};

TEST_F(Cont, FreshObjectDefaults) {
  EXPECT_STREQ(morv_distr_get_name(d), "unknown");
  EXPECT_EQ(morv_distr_get_dim(d), 1);
  EXPECT_EQ(morv_distr_get_type(d), MORV_DISTR_CONT);
  EXPECT_EQ(morv_distr_is_cont(d), 1);
  EXPECT_EQ(morv_distr_is_discr(d), 0);
  double l, r;
  morv_distr_cont_get_domain(d, &l, &r);
  EXPECT_EQ(l, -kInf);
  EXPECT_EQ(r, kInf);
  EXPECT_EQ(morv_distr_cont_get_center(d), 0.0);
  // No flag is set although domain, center and area already read as usable values: the flags mark
  // what was set or computed, not what has a default.
  EXPECT_EQ(d->set, 0u);
  EXPECT_EQ(d->data.cont.area, 1.0);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Cont, GenericCallsOnNullObjects) {
  EXPECT_EQ(morv_distr_is_cont(nullptr), 0);
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  // On a null object, getters return 0 or null and setters return the error code, so nothing is
  // dereferenced.
  EXPECT_EQ(morv_distr_get_dim(nullptr), 0);
  EXPECT_EQ(morv_distr_get_name(nullptr), nullptr);
  EXPECT_EQ(morv_distr_set_name(nullptr, "x"), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_set_extobj(nullptr, nullptr), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_get_extobj(nullptr), nullptr);
  EXPECT_EQ(morv_distr_clone(nullptr), nullptr);
  EXPECT_EQ(rec.last().objid, "Clone");
  // Freeing null does nothing, which lets cleanup code skip the check.
  morv_distr_free(nullptr);
}

TEST_F(Cont, CloneIsDeepButSharesExtobj) {
  int ext = 0;
  std::string name = "my density";
  morv_distr_set_name(d, name.c_str());
  name[0] = 'X'; // the object keeps its own copy
  morv_distr_set_extobj(d, &ext);
  morv_distr_cont_set_pdf(d, normal_pdf);
  const double vec[3] = {1, 2, 3};
  morv_distr_cont_set_pdfparams_vec(d, 2, vec, 3);
  MORV_DISTR *c = morv_distr_clone(d);
  // The source goes first, so the reads below would touch freed memory if the clone still pointed
  // into it. The new object is for TearDown.
  morv_distr_free(d);
  d = morv_distr_cont_new();
  EXPECT_STREQ(morv_distr_get_name(c), "my density");
  // The external object is the exception to the deep copy: the clone holds the same address, and
  // its lifetime stays with the caller.
  EXPECT_EQ(morv_distr_get_extobj(c), &ext);
  const double *pv;
  ASSERT_EQ(morv_distr_cont_get_pdfparams_vec(c, 2, &pv), 3);
  EXPECT_EQ(pv[2], 3.0);
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(0.0, c), 1.0);
  morv_distr_free(c);
}

TEST_F(Cont, FunctionSettersRefuseOverwriting) {
  // Setting the log-density also installs a density computed from it, which is why the plain
  // setter on the next line is refused.
  EXPECT_EQ(morv_distr_cont_set_logpdf(d, normal_logpdf), MORV_OK);
  EXPECT_EQ(morv_distr_cont_set_pdf(d, normal_pdf), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of PDF not allowed");
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_EQ(morv_distr_cont_set_logpdf(d, normal_logpdf), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of logPDF not allowed");
  // The installed density is the exponential of the log-density: -0.5 * 1.5^2 = -1.125.
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_pdf(1.5, d), std::exp(-1.125));
  EXPECT_EQ(morv_distr_cont_set_dlogpdf(d, normal_dlogpdf), MORV_OK);
  // Chain rule: the derivative of the density is the density times the derivative of its
  // logarithm, here -1.5.
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_dpdf(1.5, d), -1.5 * std::exp(-1.125));
  EXPECT_EQ(morv_distr_cont_set_dpdf(d, normal_pdf), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of dPDF not allowed");
  EXPECT_EQ(morv_distr_cont_set_cdf(d, normal_pdf), MORV_OK);
  // The block works in the other direction too: an existing CDF keeps a logCDF from being set.
  EXPECT_EQ(morv_distr_cont_set_logcdf(d, normal_pdf), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of logCDF not allowed");
  EXPECT_EQ(morv_distr_cont_set_hr(d, normal_pdf), MORV_OK);
  EXPECT_EQ(morv_distr_cont_set_hr(d, normal_pdf), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "Overwriting of HR not allowed");
  // null arguments and the wrong kind
  rec.clear();
  EXPECT_EQ(morv_distr_cont_set_pdf(nullptr, normal_pdf), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_cont_set_pdf(d, nullptr), MORV_ERR_NULL_POINTER);
  // The object exists and only the function is null, so the report carries the object's default
  // name.
  EXPECT_EQ(rec.last().objid, "unknown");
  MORV_DISTR *other = morv_distr_cont_new();
  // Only the tag is changed, which is enough for the checks of the kind. It is put back before the
  // free, so that the object is released as what it really is.
  other->type = MORV_DISTR_DISCR; // seen as another kind
  EXPECT_EQ(morv_distr_cont_set_pdf(other, normal_pdf), MORV_ERR_DISTR_INVALID);
  EXPECT_EQ(rec.last().type, "warning");
  EXPECT_TRUE(std::isinf(morv_distr_cont_eval_pdf(0.0, other)));
  EXPECT_EQ(morv_distr_cont_get_pdf(other), nullptr);
  other->type = MORV_DISTR_CONT;
  morv_distr_free(other);
}

TEST_F(Cont, LogWrappersReportAMissingFunction) {
  // a density made from the log-density keeps working only while it exists
  morv_distr_cont_set_logcdf(d, normal_logpdf);
  // normal_logpdf stands in for a log-CDF; at -1 it gives -0.5.
  EXPECT_DOUBLE_EQ(morv_distr_cont_eval_cdf(-1.0, d), std::exp(-0.5));
  // Removes the log function behind the setter's back. The CDF made from it stays installed and
  // must notice that its source is gone.
  d->data.cont.logcdf = nullptr;
  rec.clear();
  EXPECT_TRUE(std::isinf(morv_distr_cont_eval_cdf(-1.0, d)));
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_TRUE(std::isinf(morv_distr_cont_eval_hr(1.0, d)));
  EXPECT_EQ(rec.last().code, MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_EQ(morv_distr_cont_get_hr(d), nullptr);
}

TEST_F(Cont, ParameterChecks) {
  const double p[6] = {1, 2, 3, 4, 5, 6};
  // Five parameters are the limit, so six are refused before any is stored.
  EXPECT_EQ(morv_distr_cont_set_pdfparams(d, p, 6), MORV_ERR_DISTR_NUM_PARAMS);
  EXPECT_EQ(rec.last().objid, "(null)");
  EXPECT_EQ(morv_distr_cont_set_pdfparams(d, nullptr, 2), MORV_ERR_NULL_POINTER);
  EXPECT_EQ(morv_distr_cont_set_pdfparams(d, p, 3), MORV_OK);
  const double *got;
  ASSERT_EQ(morv_distr_cont_get_pdfparams(d, &got), 3);
  EXPECT_EQ(got[2], 3.0);
  // Null with length 0 removes the parameters, while null with a positive length, as above, is an
  // error.
  EXPECT_EQ(morv_distr_cont_set_pdfparams(d, nullptr, 0), MORV_OK);
  EXPECT_EQ(morv_distr_cont_get_pdfparams(d, &got), 0);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(morv_distr_cont_set_pdfparams_vec(d, 5, p, 2), MORV_ERR_DISTR_NUM_PARAMS);
  EXPECT_EQ(rec.last().reason, "invalid parameter position");
  // On failure the getter also sets the pointer to null, so the caller is not left with the one
  // from an earlier call.
  EXPECT_EQ(morv_distr_cont_get_pdfparams_vec(d, -1, &got), 0);
  EXPECT_EQ(got, nullptr);
  morv_distr_cont_set_pdfparams_vec(d, 0, p, 4);
  morv_distr_cont_set_pdfparams_vec(d, 0, nullptr, 0);
  EXPECT_EQ(morv_distr_cont_get_pdfparams_vec(d, 0, &got), 0);
}

TEST_F(Cont, DomainMovesTheModeOfARestriction) {
  morv_distr_cont_set_mode(d, 2.0);
  // The new interval lies inside the old domain, so it counts as a restriction and the mode 2 is
  // moved to the nearest end, 1.
  EXPECT_EQ(morv_distr_cont_set_domain(d, 0.0, 1.0), MORV_OK);
  EXPECT_EQ(morv_distr_cont_get_mode(d), 1.0);
  EXPECT_TRUE(d->set & MORV_DS_MODE);
  EXPECT_TRUE(d->set & MORV_DS_DOMAIN);
  // an interval that is not inside the old domain leaves the mode alone
  morv_distr_cont_set_domain(d, 0.5, 3.0);
  morv_distr_cont_set_mode(d, 0.7);
  // (0, 1) is not contained in (0.5, 3), so this is a new domain and not a restriction. The mode
  // 0.7 stays.
  morv_distr_cont_set_domain(d, 0.0, 1.0);
  EXPECT_EQ(morv_distr_cont_get_mode(d), 0.7);
  // An empty interval is refused and (0, 1) stays in force, as the mode check and the truncated
  // domain below confirm.
  EXPECT_EQ(morv_distr_cont_set_domain(d, 1.0, 1.0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "domain, left >= right");
  EXPECT_EQ(morv_distr_cont_set_mode(d, 4.0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "mode not in domain");
  // the truncated domain is the domain until a method truncates
  double l, r;
  morv_distr_cont_get_truncated(d, &l, &r);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(r, 1.0);
  // Acts as a method would: it writes the bound and raises the flag. Without the flag the getter
  // keeps returning the domain.
  d->data.cont.trunc[0] = 0.25;
  d->set |= MORV_DS_TRUNCATED;
  morv_distr_cont_get_truncated(d, &l, &r);
  EXPECT_EQ(l, 0.25);
}

TEST_F(Cont, NumericalModeSearch) {
  morv_distr_cont_set_pdf(d, shifted_pdf);
  // The getter starts the search, as no mode is set, and stores the result. The extra flag marks
  // it as approximate.
  const double mode = morv_distr_cont_get_mode(d);
  EXPECT_NEAR(mode, 5.0, 1e-6);
  EXPECT_TRUE(d->set & MORV_DS_MODE);
  EXPECT_TRUE(d->set & MORV_DS_MODE_APPROX);
  // Without a center of its own the object offers the mode; an explicit center then takes
  // precedence.
  EXPECT_EQ(morv_distr_cont_get_center(d), mode);
  morv_distr_cont_set_center(d, 1.0);
  EXPECT_EQ(morv_distr_cont_get_center(d), 1.0);
  EXPECT_EQ(rec.size(), 0u);
}

TEST_F(Cont, ModeWithoutDensityReportsThreeTimes) {
  EXPECT_TRUE(std::isinf(morv_distr_cont_get_mode(d)));
  // One request passes through three layers, and each adds its report: the search, the update and
  // the getter.
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec.reports()[0].reason, "PDF required for finding mode numerically");
  EXPECT_EQ(rec.reports()[0].code, MORV_ERR_DISTR_GET_FAILED);
  EXPECT_EQ(rec.reports()[1].code, MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_EQ(rec.reports()[1].reason, "");
  EXPECT_EQ(rec.reports()[2].reason, "mode");
  // a density that is zero everywhere has no mode
  rec.clear();
  morv_distr_cont_set_pdf(d, zero_pdf);
  // The search finds no positive value to climb from, so the update fails and the mode flag stays
  // off.
  EXPECT_EQ(morv_distr_cont_upd_mode(d), MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_FALSE(d->set & MORV_DS_MODE);
}

// An update routine writes its result straight into the object and leaves the flag to its caller.
int area_two(MORV_DISTR *distr) {
  distr->data.cont.area = 2.0;
  return MORV_OK;
}
// Returns MORV_OK with an unusable value, so the caller has to check the number as well as the
// return code.
int area_bad(MORV_DISTR *distr) {
  distr->data.cont.area = -1.0;
  return MORV_OK;
}

TEST_F(Cont, AreaFromRoutineOrReported) {
  EXPECT_TRUE(std::isinf(morv_distr_cont_get_pdfarea(d)));
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec.reports()[0].code, MORV_ERR_DISTR_DATA_MISSING);
  EXPECT_EQ(rec.reports()[1].reason, "area");
  EXPECT_EQ(morv_distr_cont_set_pdfarea(d, 0.0), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "pdf area <= 0");
  d->data.cont.upd_pdfarea = area_bad;
  EXPECT_EQ(morv_distr_cont_upd_pdfarea(d), MORV_ERR_DISTR_SET_FAILED);
  EXPECT_EQ(rec.last().reason, "upd area <= 0");
  // The rejected -1 does not stay behind: the area is back at its default 1.
  EXPECT_EQ(d->data.cont.area, 1.0);
  d->data.cont.upd_pdfarea = area_two;
  // The failed update left the area flag off, so the getter runs the new routine.
  EXPECT_EQ(morv_distr_cont_get_pdfarea(d), 2.0);
  // changing a function clears the derived flags, not the domain flags
  morv_distr_cont_set_domain(d, 0, 1);
  morv_distr_cont_set_pdf(d, normal_pdf);
  // Compares the whole flag word, which proves that the area flag is gone and that the domain flag
  // survived.
  EXPECT_EQ(d->set, MORV_DS_DOMAIN);
}

TEST_F(Cont, GeneratorWithoutPrivateCopyUsesCallersObject) {
  // Builds the parameter object by hand, without a sampling method, so that just the common part
  // of generator creation and release is tested.
  MORV_PAR *par = _morv_par_create(8);
  par->distr = d;
  par->use_privatecopy = 1;
  MORV_GEN *own = _morv_gen_create(par, 8);
  EXPECT_NE(own->distr, d);
  own->genid = _morv_make_genid("TEST");
  // The same parameter object serves twice; the setting is read when each generator is created.
  morv_set_use_distr_privatecopy(par, 0);
  MORV_GEN *borrowed = _morv_gen_create(par, 8);
  borrowed->genid = _morv_make_genid("TEST");
  EXPECT_EQ(morv_get_distr(borrowed), d);
  _morv_gen_free_common(own);
  _morv_gen_free_common(borrowed); // must not free d
  _morv_par_free(par);
  // Reading d after both releases shows that the borrowing generator left it alone.
  EXPECT_STREQ(morv_distr_get_name(d), "unknown");
}

TEST_F(Cont, InfoBlockOfANonStandardDistribution) {
  MORV_PAR *par = _morv_par_create(8);
  par->distr = d;
  MORV_GEN *gen = _morv_gen_create(par, 8);
  gen->info_text = _morv_textbuf_new();
  _morv_distr_info_typename(gen);
  EXPECT_STREQ(gen->info_text->text,
               "   name      = unknown\n   type      = continuous univariate distribution\n");
  // a standard distribution lists its parameters and the marker
  _morv_textbuf_clear(gen->info_text);
  // A nonzero id makes the printer treat the object as a standard distribution, which adds the
  // parameter list and the marker.
  gen->distr->id = 0x101u;
  gen->distr->name = "normal";
  const double p[2] = {1, 2};
  morv_distr_cont_set_pdfparams(gen->distr, p, 2);
  _morv_distr_info_typename(gen);
  EXPECT_STREQ(gen->info_text->text, "   name      = normal (1,2)  [MORVEL standard distribution]\n"
                                     "   type      = continuous univariate distribution\n");
  _morv_textbuf_clear(gen->info_text);
  _morv_distr_info_vector(gen, p, 2);
  // The printers append to the buffer. A vector of length 0 adds nothing, not even brackets, so
  // the text remains that of the call before.
  _morv_distr_info_vector(gen, p, 0);
  EXPECT_STREQ(gen->info_text->text, "(1, 2)");
  _morv_gen_free_common(gen);
  _morv_par_free(par);
}

} // namespace

namespace {

TEST(DistrInfo, DomainLineOfAMultivariateDistribution) {
  // a multivariate object is faked on a continuous one: only the header,
  // the dimension and the rectangle are read
  MORV_PAR *par = _morv_par_create(8);
  par->distr = morv_distr_cont_new();
  // The generator borrows the object, so the test itself has to free it at the end.
  par->use_privatecopy = 0;
  MORV_GEN *gen = _morv_gen_create(par, 8);
  gen->info_text = _morv_textbuf_new();
  MORV_DISTR *d = gen->distr;
  d->dim = 2;
  // Lower and upper bound in pairs, one pair per coordinate: (0, 1) and (-2, 3.5).
  double rect[4] = {0, 1, -2, 3.5};
  _morv_distr_info_domain(gen);
  EXPECT_STREQ(gen->info_text->text, "   domain    = (-inf,inf)^2  [unbounded]\n");
  _morv_textbuf_clear(gen->info_text);
  d->type = MORV_DISTR_CVEC;
  d->data.cvec.domainrect = rect;
  d->set |= MORV_DS_DOMAINBOUNDED;
  _morv_distr_info_domain(gen);
  EXPECT_STREQ(gen->info_text->text, "   domain    = (0,1) x (-2,3.5)  [rectangular]\n");
  d->type = MORV_DISTR_CONT;
  d->dim = 1;
  // rect is a local array, so its address must be out of the object before the object is freed.
  // The type is restored first for the same reason: the release goes by it.
  d->data.cvec.domainrect = nullptr;
  _morv_textbuf_free(gen->info_text);
  // Clearing the pointer keeps the common release below from finding a buffer that is already
  // gone.
  gen->info_text = nullptr;
  morv_distr_free(d);
  _morv_gen_free_common(gen);
  _morv_par_free(par);
}

} // namespace
