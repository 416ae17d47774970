/* DAU: alias-urn method for discrete distributions. */
#ifndef MORVEL_DAU_H
#define MORVEL_DAU_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

MORV_PAR *morv_dau_new(const MORV_DISTR *distribution);
int morv_dau_set_urnfactor(MORV_PAR *par, double factor);

#ifdef __cplusplus
}
#endif

#endif
