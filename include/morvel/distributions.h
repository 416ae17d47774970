#ifndef MORVEL_DISTRIBUTIONS_H
#define MORVEL_DISTRIBUTIONS_H

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
