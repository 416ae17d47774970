// The distribution object: generic header and the calls valid for every kind.
#include <cstdlib>
#include <cstring>

#include "distr/distr_int.h"

extern "C" {

// Builds the header common to all kinds of distribution and handles its naming, copying, freeing
// and kind queries. Work specific to a kind runs through the object's destroy and clone pointers:
// the public free and clone calls dispatch to them, and the discrete routines come back to the
// header helpers here. A new object has type 0 and both pointers null, so the constructor of a
// kind must fill them in. The object owns name_str and base, while name may point to a literal.
MORV_DISTR *_morv_distr_generic_new(void) {
  auto *distr = static_cast<MORV_DISTR *>(_morv_alloc(sizeof(MORV_DISTR)));
  memset(static_cast<void *>(distr), 0, sizeof(MORV_DISTR));
  distr->type = 0;
  distr->id = MORV_DISTR_GENERIC;
  distr->dim = 1;
  distr->name = "unknown";
  distr->name_str = nullptr;
  distr->set = 0u;
  distr->extobj = nullptr;
  distr->base = nullptr;
  distr->destroy = nullptr;
  distr->clone = nullptr;
  return distr;
}

// Expects a clone that is already a bytewise copy. Without name_str, name keeps pointing at the
// same text as in the source.
void _morv_distr_clone_header(MORV_DISTR *clone, const MORV_DISTR *distr) {
  if (distr->name_str) {
    const size_t len = strlen(distr->name_str) + 1;
    clone->name_str = static_cast<char *>(_morv_alloc(len));
    memcpy(clone->name_str, distr->name_str, len);
    // Without this, name would still point into the source's buffer and dangle once the source is
    // freed or renamed.
    clone->name = clone->name_str;
  }
  // Each object destroys its own base, so the base is cloned through its own routine instead of
  // being shared.
  clone->base = distr->base ? distr->base->clone(distr->base) : nullptr;
}

// Frees the object itself, so a destroy routine must release the data of its kind before this
// call.
void _morv_distr_free_header(MORV_DISTR *distr) {
  if (distr->base) distr->base->destroy(distr->base);
  free(distr->name_str);
  free(distr);
}

int _morv_distr_check_kind(const MORV_DISTR *distr, unsigned type, const char *file, int line) {
  if (distr == nullptr) {
    // Passes on the caller's file and line, so the report points at the call being checked and not
    // at this helper.
    _morv_error_report(nullptr, file, line, "error", MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (distr->type != type) {
    _morv_error_report(distr->name, file, line, "warning", MORV_ERR_DISTR_INVALID, "");
    return MORV_ERR_DISTR_INVALID;
  }
  return MORV_OK;
}

double *_morv_distr_dup_array(const double *src, size_t n) {
  if (src == nullptr) return nullptr;
  auto *copy = static_cast<double *>(_morv_alloc(n * sizeof(double)));
  // A non-null source of length 0 still gets an allocation, but nothing is copied.
  if (n) memcpy(copy, src, n * sizeof(double));
  return copy;
}

void morv_distr_free(MORV_DISTR *distr) {
  // Null is ignored without a report; for any other object destroy is called unchecked and must be
  // set.
  if (distr) distr->destroy(distr);
}

MORV_DISTR *morv_distr_clone(const MORV_DISTR *distr) {
  if (distr == nullptr || distr->clone == nullptr) {
    _morv_error("Clone", MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  return distr->clone(distr);
}

int morv_distr_set_name(MORV_DISTR *distr, const char *name) {
  if (distr == nullptr || name == nullptr) {
    _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  const size_t len = strlen(name) + 1;
  distr->name_str = static_cast<char *>(_morv_realloc(distr->name_str, len));
  memcpy(distr->name_str, name, len);
  // The buffer may have moved in the reallocation, so name is pointed at it again.
  distr->name = distr->name_str;
  return MORV_OK;
}

// Returns from the enclosing function, with the value each caller picks for a null object.
#define CHECK_NULL_DISTR(distr, rval)                                                              \
  do {                                                                                             \
    if ((distr) == nullptr) {                                                                      \
      _morv_error(nullptr, MORV_ERR_NULL_POINTER, "");                                             \
      return rval;                                                                                 \
    }                                                                                              \
  } while (0)

const char *morv_distr_get_name(const MORV_DISTR *distr) {
  CHECK_NULL_DISTR(distr, nullptr);
  return distr->name;
}

int morv_distr_get_dim(const MORV_DISTR *distr) {
  CHECK_NULL_DISTR(distr, 0);
  return distr->dim;
}

unsigned int morv_distr_get_type(const MORV_DISTR *distr) {
  CHECK_NULL_DISTR(distr, 0u);
  return distr->type;
}

// Null and another kind both give 0, but only null is reported.
static int is_kind(const MORV_DISTR *distr, unsigned type) {
  CHECK_NULL_DISTR(distr, 0);
  return distr->type == type ? 1 : 0;
}

int morv_distr_is_cont(const MORV_DISTR *distr) { return is_kind(distr, MORV_DISTR_CONT); }
int morv_distr_is_cemp(const MORV_DISTR *distr) { return is_kind(distr, MORV_DISTR_CEMP); }
int morv_distr_is_discr(const MORV_DISTR *distr) { return is_kind(distr, MORV_DISTR_DISCR); }
int morv_distr_is_cvec(const MORV_DISTR *distr) { return is_kind(distr, MORV_DISTR_CVEC); }
int morv_distr_is_cvemp(const MORV_DISTR *distr) { return is_kind(distr, MORV_DISTR_CVEMP); }
int morv_distr_is_matr(const MORV_DISTR *distr) { return is_kind(distr, MORV_DISTR_MATR); }

int morv_distr_set_extobj(MORV_DISTR *distr, const void *extobj) {
  CHECK_NULL_DISTR(distr, MORV_ERR_NULL_POINTER);
  // Only the pointer is kept and the header never frees it, so the object behind it must outlive
  // its use here.
  distr->extobj = extobj;
  return MORV_OK;
}

const void *morv_distr_get_extobj(const MORV_DISTR *distr) {
  CHECK_NULL_DISTR(distr, nullptr);
  return distr->extobj;
}

} // extern "C"
