/* The sample calls shared by the two empirical kinds. Reports name the
   including file as their source. */
#ifndef MORVEL_EMP_INT_H
#define MORVEL_EMP_INT_H

#include <stdlib.h>

#include "distr/distr_int.h"
#include "utils/read_data_int.h"

#ifdef __cplusplus

/* Replaces the sample by a copy of n observations of per_obs values each. */
inline int morv_emp_set_data(MORV_DISTR *distr, unsigned type, double *&sample, int &n_sample,
                             const double *values, int n, int per_obs) {
  if (const int rc = _morv_distr_check(distr, type)) return rc;
  if (values == nullptr) {
    _morv_error(distr->name, MORV_ERR_NULL_POINTER, "");
    return MORV_ERR_NULL_POINTER;
  }
  if (n <= 0) {
    _morv_error(nullptr, MORV_ERR_DISTR_SET_FAILED, "sample size");
    return MORV_ERR_DISTR_SET_FAILED;
  }
  free(sample);
  sample = _morv_distr_dup_array(values, static_cast<size_t>(n) * static_cast<size_t>(per_obs));
  n_sample = n;
  return MORV_OK;
}

/* Replaces the sample by the data lines of a file (per_obs values each); the
   sample stays when nothing was read. */
inline int morv_emp_read_data(MORV_DISTR *distr, unsigned type, double *&sample, int &n_sample,
                              const char *filename, int per_obs) {
  if (const int rc = _morv_distr_check(distr, type)) return rc;
  double *data;
  const int n = _morv_read_data(filename, per_obs, &data);
  if (n <= 0) return MORV_ERR_DISTR_DATA_MISSING; /* the reader has reported why */
  free(sample);
  sample = data;
  n_sample = n;
  return MORV_OK;
}

/* The sample and its number of observations (null and 0 after a report). */
inline int morv_emp_get_data(const MORV_DISTR *distr, unsigned type, const double *sample,
                             int n_sample, const double **out) {
  *out = nullptr;
  if (_morv_distr_check(distr, type) != MORV_OK) return 0;
  *out = sample;
  return n_sample;
}

#endif

#endif
