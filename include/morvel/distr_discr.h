/* Discrete univariate distributions. */
#ifndef MORVEL_DISTR_DISCR_H
#define MORVEL_DISTR_DISCR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

MORV_DISTR *morv_distr_discr_new(void);

int morv_distr_discr_set_pv(MORV_DISTR *distr, const double *pv, int n_pv);
int morv_distr_discr_make_pv(MORV_DISTR *distr);
int morv_distr_discr_get_pv(const MORV_DISTR *distr, const double **pv);
double morv_distr_discr_eval_pv(int k, const MORV_DISTR *distr);

int morv_distr_discr_set_pmf(MORV_DISTR *distr, MORV_DISCR_FN *pmf);
int morv_distr_discr_set_cdf(MORV_DISTR *distr, MORV_DISCR_FN *cdf);
MORV_DISCR_FN *morv_distr_discr_get_pmf(const MORV_DISTR *distr);
MORV_DISCR_FN *morv_distr_discr_get_cdf(const MORV_DISTR *distr);
double morv_distr_discr_eval_pmf(int k, const MORV_DISTR *distr);
double morv_distr_discr_eval_cdf(int k, const MORV_DISTR *distr);

int morv_distr_discr_set_pmfparams(MORV_DISTR *distr, const double *params, int n_params);
int morv_distr_discr_get_pmfparams(const MORV_DISTR *distr, const double **params);

int morv_distr_discr_set_domain(MORV_DISTR *distr, int left, int right);
int morv_distr_discr_get_domain(const MORV_DISTR *distr, int *left, int *right);

int morv_distr_discr_set_mode(MORV_DISTR *distr, int mode);
int morv_distr_discr_upd_mode(MORV_DISTR *distr);
int morv_distr_discr_get_mode(MORV_DISTR *distr);
int morv_distr_discr_set_pmfsum(MORV_DISTR *distr, double sum);
int morv_distr_discr_upd_pmfsum(MORV_DISTR *distr);
double morv_distr_discr_get_pmfsum(MORV_DISTR *distr);

#ifdef __cplusplus
}
#endif

#endif
