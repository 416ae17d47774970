// Functions of a continuous distribution given as text: function trees,
// their evaluations as the object's functions, their derivatives and texts.
#include <cmath>
#include <limits>

#include "distr/distr_int.h"
#include "parser/fparse_int.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

#define DISTR distr->data.cont

using TreeField = fparse_node *morv_distr_cont::*;

// the tree fields, for the routines that treat all of them alike
constexpr TreeField kTrees[] = {&morv_distr_cont::pdf_tree,    &morv_distr_cont::dpdf_tree,
                                &morv_distr_cont::logpdf_tree, &morv_distr_cont::dlogpdf_tree,
                                &morv_distr_cont::cdf_tree,    &morv_distr_cont::logcdf_tree,
                                &morv_distr_cont::hr_tree};

// a missing tree evaluates to +infinity
double eval_tree(const fparse_node *tree, double x) {
  return tree ? _morv_fparse_eval(tree, x) : kInf;
}

double pdf_tree(double x, const MORV_DISTR *distr) { return eval_tree(DISTR.pdf_tree, x); }
double dpdf_tree(double x, const MORV_DISTR *distr) { return eval_tree(DISTR.dpdf_tree, x); }
double logpdf_tree(double x, const MORV_DISTR *distr) { return eval_tree(DISTR.logpdf_tree, x); }
double dlogpdf_tree(double x, const MORV_DISTR *distr) { return eval_tree(DISTR.dlogpdf_tree, x); }
double cdf_tree(double x, const MORV_DISTR *distr) { return eval_tree(DISTR.cdf_tree, x); }
double logcdf_tree(double x, const MORV_DISTR *distr) { return eval_tree(DISTR.logcdf_tree, x); }
double hr_tree(double x, const MORV_DISTR *distr) { return eval_tree(DISTR.hr_tree, x); }

// density, its derivative and the distribution function from the log-functions
double pdf_exp_logpdf(double x, const MORV_DISTR *distr) {
  return std::exp(eval_tree(DISTR.logpdf_tree, x));
}
double dpdf_exp_logpdf(double x, const MORV_DISTR *distr) {
  return std::exp(eval_tree(DISTR.logpdf_tree, x)) * eval_tree(DISTR.dlogpdf_tree, x);
}
double cdf_exp_logcdf(double x, const MORV_DISTR *distr) {
  return std::exp(eval_tree(DISTR.logcdf_tree, x));
}

void drop(fparse_node *&tree) {
  _morv_fparse_free(tree);
  tree = nullptr;
}

// Checks shared by the setters: null object or text, another kind.
int check(const MORV_DISTR *distr, const char *text) {
  if (distr == nullptr || text == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return MORV_ERR_DISTR_INVALID;
  }
  return MORV_OK;
}

// A density given as text before may be replaced: its four trees go, and
// with them the functions that evaluated them.
void drop_text_density(MORV_DISTR *distr) {
  if (DISTR.pdf_tree == nullptr && DISTR.logpdf_tree == nullptr) return;
  drop(DISTR.pdf_tree);
  drop(DISTR.dpdf_tree);
  drop(DISTR.logpdf_tree);
  drop(DISTR.dlogpdf_tree);
  DISTR.pdf = DISTR.dpdf = DISTR.logpdf = DISTR.dlogpdf = nullptr;
}

// The rest of a setter after its own checks: a refusal, a derived object
// (when refused for one), the derived part of the flags, then the parse.
// On MORV_OK *tree is the new tree.
int parse_into(MORV_DISTR *distr, const char *text, bool refused, const char *refusal,
               bool refuse_derived, fparse_node **tree) {
  if (refused) {
    _morv_warning(distr->name, MORV_ERR_DISTR_SET_FAILED, refusal);
    return MORV_ERR_DISTR_SET_FAILED;
  }
  if (refuse_derived && distr->base != nullptr) return MORV_ERR_DISTR_INVALID;
  distr->set &= ~MORV_DS_MASK_DERIVED;
  *tree = _morv_fparse_to_tree(text);
  if (*tree == nullptr) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "Syntax error in function string");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  return MORV_OK;
}

char *tree_text(const MORV_DISTR *distr, TreeField field, const char *function) {
  if (distr == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  if (distr->type != MORV_DISTR_CONT) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return nullptr;
  }
  const fparse_node *tree = DISTR.*field;
  if (tree == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  return _morv_fparse_to_string(tree, "x", function, 1);
}

} // namespace

extern "C" {

void _morv_distr_cont_free_trees(MORV_DISTR *distr) {
  for (TreeField field : kTrees)
    drop(DISTR.*field);
}

void _morv_distr_cont_clone_trees(MORV_DISTR *clone) {
  for (TreeField field : kTrees)
    clone->data.cont.*field = _morv_fparse_clone(clone->data.cont.*field);
}

int morv_distr_cont_set_pdfstr(MORV_DISTR *distr, const char *pdfstr) {
  int rc = check(distr, pdfstr);
  if (rc != MORV_OK) return rc;
  drop_text_density(distr);
  rc = parse_into(distr, pdfstr, DISTR.pdf != nullptr, "Overwriting of PDF not allowed", true,
                  &DISTR.pdf_tree);
  if (rc != MORV_OK) return rc;
  DISTR.pdf = pdf_tree;
  // the derivative routine reports when there is none; the density stays
  DISTR.dpdf_tree = _morv_fparse_derivative(DISTR.pdf_tree);
  if (DISTR.dpdf_tree == nullptr) return MORV_ERR_DISTR_DATA_MISSING;
  DISTR.dpdf = dpdf_tree;
  return MORV_OK;
}

int morv_distr_cont_set_logpdfstr(MORV_DISTR *distr, const char *logpdfstr) {
  int rc = check(distr, logpdfstr);
  if (rc != MORV_OK) return rc;
  drop_text_density(distr);
  rc = parse_into(distr, logpdfstr, DISTR.pdf != nullptr || DISTR.logpdf != nullptr,
                  "Overwriting of logPDF not allowed", true, &DISTR.logpdf_tree);
  if (rc != MORV_OK) return rc;
  DISTR.logpdf = logpdf_tree;
  DISTR.pdf = pdf_exp_logpdf;
  DISTR.dlogpdf_tree = _morv_fparse_derivative(DISTR.logpdf_tree);
  if (DISTR.dlogpdf_tree == nullptr) return MORV_ERR_DISTR_DATA_MISSING;
  DISTR.dlogpdf = dlogpdf_tree;
  DISTR.dpdf = dpdf_exp_logpdf;
  return MORV_OK;
}

int morv_distr_cont_set_cdfstr(MORV_DISTR *distr, const char *cdfstr) {
  int rc = check(distr, cdfstr);
  if (rc != MORV_OK) return rc;
  rc = parse_into(distr, cdfstr, DISTR.cdf != nullptr, "Overwriting of CDF not allowed", false,
                  &DISTR.cdf_tree);
  if (rc != MORV_OK) return rc;
  DISTR.cdf = cdf_tree;
  // the density and its derivative follow unless they were given as text;
  // a missing derivative is no failure here
  if (DISTR.pdf_tree == nullptr) {
    DISTR.pdf_tree = _morv_fparse_derivative(DISTR.cdf_tree);
    if (DISTR.pdf_tree != nullptr) DISTR.pdf = pdf_tree;
  }
  if (DISTR.dpdf_tree == nullptr && DISTR.pdf_tree != nullptr) {
    DISTR.dpdf_tree = _morv_fparse_derivative(DISTR.pdf_tree);
    if (DISTR.dpdf_tree != nullptr) DISTR.dpdf = dpdf_tree;
  }
  return MORV_OK;
}

int morv_distr_cont_set_logcdfstr(MORV_DISTR *distr, const char *logcdfstr) {
  int rc = check(distr, logcdfstr);
  if (rc != MORV_OK) return rc;
  rc = parse_into(distr, logcdfstr, DISTR.cdf != nullptr || DISTR.logcdf != nullptr,
                  "Overwriting of logCDF not allowed", false, &DISTR.logcdf_tree);
  if (rc != MORV_OK) return rc;
  DISTR.logcdf = logcdf_tree;
  DISTR.cdf = cdf_exp_logcdf;
  return MORV_OK;
}

int morv_distr_cont_set_hrstr(MORV_DISTR *distr, const char *hrstr) {
  int rc = check(distr, hrstr);
  if (rc != MORV_OK) return rc;
  rc = parse_into(distr, hrstr, DISTR.hr != nullptr, "Overwriting of HR not allowed", false,
                  &DISTR.hr_tree);
  if (rc != MORV_OK) return rc;
  DISTR.hr = hr_tree;
  return MORV_OK;
}

char *morv_distr_cont_get_pdfstr(const MORV_DISTR *distr) {
  return tree_text(distr, &morv_distr_cont::pdf_tree, "PDF");
}
char *morv_distr_cont_get_dpdfstr(const MORV_DISTR *distr) {
  return tree_text(distr, &morv_distr_cont::dpdf_tree, "dPDF");
}
char *morv_distr_cont_get_logpdfstr(const MORV_DISTR *distr) {
  return tree_text(distr, &morv_distr_cont::logpdf_tree, "logPDF");
}
char *morv_distr_cont_get_dlogpdfstr(const MORV_DISTR *distr) {
  return tree_text(distr, &morv_distr_cont::dlogpdf_tree, "dlogPDF");
}
char *morv_distr_cont_get_cdfstr(const MORV_DISTR *distr) {
  return tree_text(distr, &morv_distr_cont::cdf_tree, "CDF");
}
char *morv_distr_cont_get_logcdfstr(const MORV_DISTR *distr) {
  return tree_text(distr, &morv_distr_cont::logcdf_tree, "logCDF");
}
char *morv_distr_cont_get_hrstr(const MORV_DISTR *distr) {
  return tree_text(distr, &morv_distr_cont::hr_tree, "HR");
}

} // extern "C"
