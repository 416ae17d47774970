#ifndef MORVEL_DAU_H
#define MORVEL_DAU_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
