/* Parameter and generator objects: method identifiers and the generic calls. */
#ifndef MORVEL_METHODS_H
#define MORVEL_METHODS_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* kind of generator: top byte of a method identifier */
#define MORV_METH_KIND_DISCR 0x01000000u
#define MORV_METH_KIND_CONT 0x02000000u
#define MORV_METH_KIND_CEMP 0x04000000u
#define MORV_METH_KIND_VEC 0x08000000u
#define MORV_METH_KIND_CVEMP 0x10000000u
#define MORV_METH_KIND_MATR 0x20000000u
#define MORV_METH_KIND_MASK 0xff000000u

#define MORV_METH_DARI 0x01000001u
#define MORV_METH_DAU 0x01000002u
#define MORV_METH_DGT 0x01000003u
#define MORV_METH_DSROU 0x01000004u
#define MORV_METH_DSS 0x01000005u
#define MORV_METH_DSTD 0x0100f200u
#define MORV_METH_DEXT 0x0100f500u
#define MORV_METH_AROU 0x02000100u
#define MORV_METH_HINV 0x02000200u
#define MORV_METH_HRB 0x02000300u
#define MORV_METH_HRD 0x02000400u
#define MORV_METH_HRI 0x02000500u
#define MORV_METH_NINV 0x02000600u
#define MORV_METH_NROU 0x02000700u
#define MORV_METH_ITDR 0x02000800u
#define MORV_METH_SROU 0x02000900u
#define MORV_METH_SSR 0x02000a00u
#define MORV_METH_TABL 0x02000b00u
#define MORV_METH_TDR 0x02000c00u
#define MORV_METH_ARS 0x02000d00u
#define MORV_METH_UNIF 0x02000e00u
#define MORV_METH_UTDR 0x02000f00u
#define MORV_METH_CSTD 0x0200f100u
#define MORV_METH_CEXT 0x0200f400u
#define MORV_METH_EMPK 0x04001100u
#define MORV_METH_EMPL 0x04001200u
#define MORV_METH_HIST 0x04001300u
#define MORV_METH_MVTDR 0x08010000u
#define MORV_METH_VNROU 0x08030000u
#define MORV_METH_NORTA 0x08050000u
#define MORV_METH_GIBBS 0x08060000u
#define MORV_METH_HITRO 0x08070000u
#define MORV_METH_MVSTD 0x0800f300u
#define MORV_METH_VEMPK 0x10010000u
#define MORV_METH_MCORR 0x20010000u
#define MORV_METH_AUTO 0x00a00000u

MORV_GEN *morv_init(MORV_PAR *par);
double morv_sample_cont(MORV_GEN *gen);
int morv_sample_discr(MORV_GEN *gen);
int morv_sample_vec(MORV_GEN *gen, double *vec);
int morv_sample_matr(MORV_GEN *gen, double *mat);
int morv_reinit(MORV_GEN *gen);
void morv_free(MORV_GEN *gen);
void morv_par_free(MORV_PAR *par);
MORV_GEN *morv_gen_clone(const MORV_GEN *gen);
const char *morv_gen_info(MORV_GEN *gen, int help);
int morv_get_dimension(const MORV_GEN *gen);
const char *morv_get_genid(const MORV_GEN *gen);
const MORV_DISTR *morv_get_distr(const MORV_GEN *gen);
int morv_set_use_distr_privatecopy(MORV_PAR *par, int use_privatecopy);

double morv_sample_urng(MORV_GEN *gen);
int morv_gen_sync(MORV_GEN *gen);
int morv_gen_seed(MORV_GEN *gen, unsigned long seed);
int morv_gen_anti(MORV_GEN *gen, int anti);
int morv_gen_reset(MORV_GEN *gen);
int morv_gen_nextsub(MORV_GEN *gen);
int morv_gen_resetsub(MORV_GEN *gen);

int morv_set_urng(MORV_PAR *par, MORV_URNG *urng);
int morv_set_urng_aux(MORV_PAR *par, MORV_URNG *urng_aux);
int morv_use_urng_aux_default(MORV_PAR *par);
MORV_URNG *morv_get_urng(MORV_GEN *gen);
MORV_URNG *morv_chg_urng(MORV_GEN *gen, MORV_URNG *urng);
MORV_URNG *morv_get_urng_aux(MORV_GEN *gen);
MORV_URNG *morv_chg_urng_aux(MORV_GEN *gen, MORV_URNG *urng_aux);
int morv_chgto_urng_aux_default(MORV_GEN *gen);

#ifdef __cplusplus
}
#endif

#endif
