#ifndef MORVEL_TDR_H
#define MORVEL_TDR_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
