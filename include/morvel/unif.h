/* UNIF: the uniform generator as a generator object. */
#ifndef MORVEL_UNIF_H
#define MORVEL_UNIF_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

MORV_PAR *morv_unif_new(const MORV_DISTR *dummy);

#ifdef __cplusplus
}
#endif

#endif
