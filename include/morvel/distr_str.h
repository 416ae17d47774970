/* Functions of continuous and discrete distributions given as text: a formula
   in the variable x, such as "exp(-x^2/2)". The getters return a newly
   allocated text that the caller frees. */
#ifndef MORVEL_DISTR_STR_H
#define MORVEL_DISTR_STR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

int morv_distr_cont_set_pdfstr(MORV_DISTR *distr, const char *pdfstr);
int morv_distr_cont_set_logpdfstr(MORV_DISTR *distr, const char *logpdfstr);
int morv_distr_cont_set_cdfstr(MORV_DISTR *distr, const char *cdfstr);
int morv_distr_cont_set_logcdfstr(MORV_DISTR *distr, const char *logcdfstr);
int morv_distr_cont_set_hrstr(MORV_DISTR *distr, const char *hrstr);

char *morv_distr_cont_get_pdfstr(const MORV_DISTR *distr);
char *morv_distr_cont_get_dpdfstr(const MORV_DISTR *distr);
char *morv_distr_cont_get_logpdfstr(const MORV_DISTR *distr);
char *morv_distr_cont_get_dlogpdfstr(const MORV_DISTR *distr);
char *morv_distr_cont_get_cdfstr(const MORV_DISTR *distr);
char *morv_distr_cont_get_logcdfstr(const MORV_DISTR *distr);
char *morv_distr_cont_get_hrstr(const MORV_DISTR *distr);

int morv_distr_discr_set_pmfstr(MORV_DISTR *distr, const char *pmfstr);
int morv_distr_discr_set_cdfstr(MORV_DISTR *distr, const char *cdfstr);
char *morv_distr_discr_get_pmfstr(const MORV_DISTR *distr);
char *morv_distr_discr_get_cdfstr(const MORV_DISTR *distr);

#ifdef __cplusplus
}
#endif

#endif
