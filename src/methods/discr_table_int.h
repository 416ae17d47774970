/* Pieces shared by the table methods for discrete distributions with a finite
   probability vector (DGT, DAU). Header-only so that reports name the file of
   the method that uses them. */
#ifndef MORVEL_DISCR_TABLE_INT_H
#define MORVEL_DISCR_TABLE_INT_H

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "methods/x_gen_int.h"

namespace {

// Constructor checks: the distribution must be discrete and have a PV or a
// mass function from which one can be tabulated at initialisation.
inline bool discr_table_check_distr(const MORV_DISTR *distr, const char *name) {
  if (distr == nullptr) {
    _morv_error(name, MORV_ERR_NULL_POINTER, "");
    return false;
  }
  if (distr->type != MORV_DISTR_DISCR) {
    _morv_error(name, MORV_ERR_DISTR_INVALID, "");
    return false;
  }
  const struct morv_distr_discr &d = distr->data.discr;
  if (d.pv == nullptr || d.n_pv <= 0) {
    const unsigned span = static_cast<unsigned>(d.domain[1]) - static_cast<unsigned>(d.domain[0]);
    if (d.pmf != nullptr &&
        (span < 100000u || ((distr->set & MORV_DS_PMFSUM) && d.domain[0] != INT_MIN))) {
      _morv_warning(name, MORV_ERR_DISTR_INCOMPLETE, "PV. Try to compute it.");
    } else {
      _morv_error(name, MORV_ERR_DISTR_INCOMPLETE, "PV");
      return false;
    }
  }
  return true;
}

// Setter preamble: a parameter object of the given method. Returns MORV_OK,
// or the code of the error it reported.
inline int discr_table_check_par(const MORV_PAR *par, unsigned method, const char *name) {
  return _morv_par_check(par, method, name);
}

// The PV of the generator's distribution, tabulated from its mass function
// when missing. Returns its length, or 0 after a report.
inline int discr_table_get_pv(MORV_GEN *gen, const double **pv) {
  struct morv_distr_discr &d = gen->distr->data.discr;
  if (d.pv == nullptr || d.n_pv <= 0) {
    if (morv_distr_discr_make_pv(gen->distr) <= 0) {
      _morv_error(gen->genid, MORV_ERR_DISTR_INCOMPLETE, "PV");
      return 0;
    }
  }
  *pv = d.pv;
  return d.n_pv;
}

// true for an entry that is a probability: not negative, not NaN, finite
inline bool discr_table_entry_ok(double p) { return (p >= 0.0) & (p <= 1.7976931348623157e308); }

// Reports the first entry of the PV that is not a probability, against the
// generator; for use once a pass over the vector found one.
inline int discr_table_report_entry(const MORV_GEN *gen, const double *pv, int n) {
  for (int i = 0; i < n; ++i) {
    if (pv[i] < 0.0) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "probability < 0");
      return MORV_ERR_GEN_DATA;
    }
    if (!std::isfinite(pv[i])) {
      _morv_error(gen->genid, MORV_ERR_GEN_DATA, "probability not finite");
      return MORV_ERR_GEN_DATA;
    }
  }
  return MORV_OK;
}

// Checks the sum of a PV whose entries passed discr_table_check_entry.
inline int discr_table_check_sum(const MORV_GEN *gen, double sum) {
  if (!std::isfinite(sum)) {
    _morv_error(gen->genid, MORV_ERR_GEN_DATA, "sum of probabilities not finite");
    return MORV_ERR_GEN_DATA;
  }
  return MORV_OK;
}

// The two arrays of a table method share one block: nd doubles followed by
// ni ints. It lives in the generator's room when it fits there, else in a
// block of its own. (Re)places the block that starts at d and points i behind
// the doubles; callers rewrite both arrays afterwards.
inline void discr_table_alloc(MORV_GEN *gen, double *&d, size_t nd, int *&i, size_t ni) {
  const size_t bytes = nd * sizeof(double) + ni * sizeof(int);
  size_t room_size;
  void *room = _morv_gen_room(gen, &room_size);
  const bool in_room = room != nullptr && d == room;
  if (bytes <= room_size) {
    if (!in_room) free(d);
    d = static_cast<double *>(room);
  } else if (in_room) {
    d = static_cast<double *>(_morv_alloc(bytes));
  } else {
    d = static_cast<double *>(_morv_realloc(d, bytes));
  }
  i = reinterpret_cast<int *>(d + nd);
}

// Frees such a block unless it lives in the generator's room.
inline void discr_table_free(const MORV_GEN *gen, double *d) {
  size_t room_size;
  if (d != _morv_gen_room(gen, &room_size) || d == nullptr) free(d);
}

// Own copy of such a block for a clone (which has no room); null for none.
inline void discr_table_copy(const double *src, size_t nd, size_t ni, double *&d, int *&i) {
  d = nullptr;
  i = nullptr;
  if (src == nullptr) return;
  const size_t bytes = nd * sizeof(double) + ni * sizeof(int);
  d = static_cast<double *>(_morv_alloc(bytes));
  memcpy(d, src, bytes);
  i = reinterpret_cast<int *>(d + nd);
}

// Distribution block of the information text.
inline void discr_table_info_distr(const MORV_GEN *gen) {
  morv_textbuf *info = gen->info_text;
  const struct morv_distr_discr &d = gen->distr->data.discr;
  _morv_textbuf_append(info, "distribution:\n");
  _morv_distr_info_typename(gen);
  const long long length = static_cast<long long>(d.domain[1]) - d.domain[0] + 1;
  _morv_textbuf_append(info, "   functions = PV  [length=%lld%s]\n", length,
                       d.pmf ? ", created from PMF" : "");
  _morv_textbuf_append(info, "   domain    = (%d, %d)\n", d.domain[0], d.domain[1]);
  _morv_textbuf_append(info, "\n");
}

} // namespace

#endif
