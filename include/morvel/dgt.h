#ifndef MORVEL_DGT_H
#define MORVEL_DGT_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
