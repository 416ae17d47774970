/* DGT: guide table method for discrete distributions (inversion). */
#ifndef MORVEL_DGT_H
#define MORVEL_DGT_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

MORV_PAR *morv_dgt_new(const MORV_DISTR *distribution);
int morv_dgt_set_guidefactor(MORV_PAR *par, double factor);
int morv_dgt_set_variant(MORV_PAR *par, unsigned variant);

#ifdef __cplusplus
}
#endif

#endif
