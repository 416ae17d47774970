#ifndef MORVEL_DISTR_STR_H
#define MORVEL_DISTR_STR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
