/* The distribution object: kinds, flags and the generic calls. */
#ifndef MORVEL_DISTR_H
#define MORVEL_DISTR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* kinds */
#define MORV_DISTR_CONT 0x010u
#define MORV_DISTR_CEMP 0x011u
#define MORV_DISTR_DISCR 0x020u
#define MORV_DISTR_CVEC 0x110u
#define MORV_DISTR_CVEMP 0x111u
#define MORV_DISTR_MATR 0x210u

/* distribution identifiers of derived and generic objects */
#define MORV_DISTR_GENERIC 0x0u
#define MORV_DISTR_CORDER 0x10u
#define MORV_DISTR_CXTRANS 0x20u
#define MORV_DISTR_CONDI 0x30u

/* flags word: which properties are known */
#define MORV_DS_MODE 0x00000001u
#define MORV_DS_CENTER 0x00000002u
#define MORV_DS_PDFAREA 0x00000004u
#define MORV_DS_PMFSUM 0x00000008u
#define MORV_DS_MODE_APPROX 0x00000020u
#define MORV_DS_MASK_DERIVED 0x0000ffffu
#define MORV_DS_DOMAIN 0x00010000u
#define MORV_DS_DOMAINBOUNDED 0x00020000u
#define MORV_DS_STDDOMAIN 0x00040000u
#define MORV_DS_TRUNCATED 0x00080000u

void morv_distr_free(MORV_DISTR *distr);
MORV_DISTR *morv_distr_clone(const MORV_DISTR *distr);
int morv_distr_set_name(MORV_DISTR *distr, const char *name);
const char *morv_distr_get_name(const MORV_DISTR *distr);
int morv_distr_get_dim(const MORV_DISTR *distr);
unsigned int morv_distr_get_type(const MORV_DISTR *distr);
int morv_distr_is_cont(const MORV_DISTR *distr);
int morv_distr_is_cemp(const MORV_DISTR *distr);
int morv_distr_is_discr(const MORV_DISTR *distr);
int morv_distr_is_cvec(const MORV_DISTR *distr);
int morv_distr_is_cvemp(const MORV_DISTR *distr);
int morv_distr_is_matr(const MORV_DISTR *distr);
int morv_distr_set_extobj(MORV_DISTR *distr, const void *extobj);
const void *morv_distr_get_extobj(const MORV_DISTR *distr);

#ifdef __cplusplus
}
#endif

#endif
