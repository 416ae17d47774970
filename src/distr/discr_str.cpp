// Mass function and distribution function of a discrete distribution given
// as text: function trees, their evaluations and their texts.
#include "distr/distr_int.h"
#include "parser/fparse_int.h"

namespace {

// Lets a discrete distribution take its mass function or distribution function from formula text.
// A setter parses the text into a tree, keeps the tree in the object and installs a small
// evaluator in the matching function pointer, so code that calls through the pointer needs no
// special case for text. The object owns its trees, which is why cloning duplicates them and
// destruction frees them. The getters turn a stored tree back into text.
#define DISTR distr->data.discr

using TreeField = fparse_node *morv_distr_discr::*;

// a missing tree evaluates to 0; k is the formula's variable
double eval_tree(const fparse_node *tree, int k) {
  return tree ? _morv_fparse_eval(tree, static_cast<double>(k)) : 0.0;
}
// Reads the tree from the object passed in, so a clone evaluates its own copy although it shares
// this function pointer with its source.
double pmf_tree(int k, const MORV_DISTR *distr) { return eval_tree(DISTR.pmf_tree, k); }
double cdf_tree(int k, const MORV_DISTR *distr) { return eval_tree(DISTR.cdf_tree, k); }

bool check(const MORV_DISTR *distr) {
  if (distr == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return false;
  }
  if (distr->type != MORV_DISTR_DISCR) {
    _morv_warning(distr->name, MORV_ERR_DISTR_INVALID, "");
    return false;
  }
  return true;
}

// checks of the setters: null object or text, another kind
int check_set(const MORV_DISTR *distr, const char *text) {
  // check() has already reported the problem; this only picks the code that matches it.
  if (!check(distr)) return distr ? MORV_ERR_DISTR_INVALID : MORV_ERR_NULL_POINTER;
  if (text == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  return MORV_OK;
}

// Shared part of both setters after the PV check.
int set_text(MORV_DISTR *distr, const char *text, MORV_DISCR_FN *morv_distr_discr::*fn,
             TreeField field, MORV_DISCR_FN *eval, const char *refusal) {
  // Refuses a function set from code as well as one set from text. A successful call sets tree and
  // pointer together, so this also keeps an earlier tree from being overwritten and leaked.
  if (DISTR.*fn != nullptr) {
    _morv_warning(distr->name, MORV_ERR_DISTR_SET_FAILED, refusal);
    return MORV_ERR_DISTR_SET_FAILED;
  }
  if (distr->base != nullptr) return MORV_ERR_DISTR_DATA_MISSING;
  // Cleared before parsing, so a syntax error drops these flags too; the function pointer then
  // stays null and a later call can try again.
  distr->set &= ~MORV_DS_MASK_DERIVED;
  DISTR.*field = _morv_fparse_to_tree(text);
  if (DISTR.*field == nullptr) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "Syntax error in function string");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  DISTR.*fn = eval;
  return MORV_OK;
}

char *tree_text(const MORV_DISTR *distr, TreeField field, const char *function) {
  if (!check(distr)) return nullptr;
  if (DISTR.*field == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  return _morv_fparse_to_string(DISTR.*field, "x", function, 1);
}

} // namespace

extern "C" {

void _morv_distr_discr_free_trees(MORV_DISTR *distr) {
  _morv_fparse_free(DISTR.pmf_tree);
  _morv_fparse_free(DISTR.cdf_tree);
  DISTR.pmf_tree = DISTR.cdf_tree = nullptr;
}

// Expects a clone that is still a bytewise copy, with fields pointing at the source's trees. Each
// is replaced by a duplicate, otherwise both objects would free the same tree.
void _morv_distr_discr_clone_trees(MORV_DISTR *clone) {
  clone->data.discr.pmf_tree = _morv_fparse_clone(clone->data.discr.pmf_tree);
  clone->data.discr.cdf_tree = _morv_fparse_clone(clone->data.discr.cdf_tree);
}

int morv_distr_discr_set_pmfstr(MORV_DISTR *distr, const char *pmfstr) {
  const int rc = check_set(distr, pmfstr);
  if (rc != MORV_OK) return rc;
  // The vector is kept and the call refused, whereas morv_distr_discr_set_pmf drops it with a
  // warning and continues.
  if (DISTR.pv != nullptr || DISTR.n_pv > 0) {
    _morv_error(distr->name, MORV_ERR_DISTR_SET_FAILED, "PV given, cannot set PMF");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  return set_text(distr, pmfstr, &morv_distr_discr::pmf, &morv_distr_discr::pmf_tree, pmf_tree,
                  "Overwriting of PMF not allowed");
}

int morv_distr_discr_set_cdfstr(MORV_DISTR *distr, const char *cdfstr) {
  const int rc = check_set(distr, cdfstr);
  if (rc != MORV_OK) return rc;
  return set_text(distr, cdfstr, &morv_distr_discr::cdf, &morv_distr_discr::cdf_tree, cdf_tree,
                  "Overwriting of CDF not allowed");
}

char *morv_distr_discr_get_pmfstr(const MORV_DISTR *distr) {
  return tree_text(distr, &morv_distr_discr::pmf_tree, "PMF");
}

char *morv_distr_discr_get_cdfstr(const MORV_DISTR *distr) {
  return tree_text(distr, &morv_distr_discr::cdf_tree, "CDF");
}

} // extern "C"
