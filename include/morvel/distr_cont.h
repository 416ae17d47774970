/* Continuous univariate distributions. */
#ifndef MORVEL_DISTR_CONT_H
#define MORVEL_DISTR_CONT_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

MORV_DISTR *morv_distr_cont_new(void);

int morv_distr_cont_set_pdf(MORV_DISTR *distr, MORV_CONT_FN *pdf);
int morv_distr_cont_set_dpdf(MORV_DISTR *distr, MORV_CONT_FN *dpdf);
int morv_distr_cont_set_cdf(MORV_DISTR *distr, MORV_CONT_FN *cdf);
int morv_distr_cont_set_hr(MORV_DISTR *distr, MORV_CONT_FN *hr);
int morv_distr_cont_set_logpdf(MORV_DISTR *distr, MORV_CONT_FN *logpdf);
int morv_distr_cont_set_dlogpdf(MORV_DISTR *distr, MORV_CONT_FN *dlogpdf);
int morv_distr_cont_set_logcdf(MORV_DISTR *distr, MORV_CONT_FN *logcdf);

MORV_CONT_FN *morv_distr_cont_get_pdf(const MORV_DISTR *distr);
MORV_CONT_FN *morv_distr_cont_get_dpdf(const MORV_DISTR *distr);
MORV_CONT_FN *morv_distr_cont_get_logpdf(const MORV_DISTR *distr);
MORV_CONT_FN *morv_distr_cont_get_dlogpdf(const MORV_DISTR *distr);
MORV_CONT_FN *morv_distr_cont_get_cdf(const MORV_DISTR *distr);
MORV_CONT_FN *morv_distr_cont_get_logcdf(const MORV_DISTR *distr);
MORV_CONT_FN *morv_distr_cont_get_hr(const MORV_DISTR *distr);

double morv_distr_cont_eval_pdf(double x, const MORV_DISTR *distr);
double morv_distr_cont_eval_dpdf(double x, const MORV_DISTR *distr);
double morv_distr_cont_eval_logpdf(double x, const MORV_DISTR *distr);
double morv_distr_cont_eval_dlogpdf(double x, const MORV_DISTR *distr);
double morv_distr_cont_eval_cdf(double x, const MORV_DISTR *distr);
double morv_distr_cont_eval_logcdf(double x, const MORV_DISTR *distr);
double morv_distr_cont_eval_hr(double x, const MORV_DISTR *distr);

int morv_distr_cont_set_pdfparams(MORV_DISTR *distr, const double *params, int n_params);
int morv_distr_cont_get_pdfparams(const MORV_DISTR *distr, const double **params);
int morv_distr_cont_set_pdfparams_vec(MORV_DISTR *distr, int par, const double *param_vec,
                                      int n_param_vec);
int morv_distr_cont_get_pdfparams_vec(const MORV_DISTR *distr, int par, const double **param_vec);

int morv_distr_cont_set_domain(MORV_DISTR *distr, double left, double right);
int morv_distr_cont_get_domain(const MORV_DISTR *distr, double *left, double *right);
int morv_distr_cont_get_truncated(const MORV_DISTR *distr, double *left, double *right);

int morv_distr_cont_set_mode(MORV_DISTR *distr, double mode);
int morv_distr_cont_upd_mode(MORV_DISTR *distr);
double morv_distr_cont_get_mode(MORV_DISTR *distr);
int morv_distr_cont_set_center(MORV_DISTR *distr, double center);
double morv_distr_cont_get_center(const MORV_DISTR *distr);
int morv_distr_cont_set_pdfarea(MORV_DISTR *distr, double area);
int morv_distr_cont_upd_pdfarea(MORV_DISTR *distr);
double morv_distr_cont_get_pdfarea(MORV_DISTR *distr);

#ifdef __cplusplus
}
#endif

#endif
