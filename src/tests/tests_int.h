/* Shared routines of the diagnostic tools. */
#ifndef MORVEL_TESTS_INT_H
#define MORVEL_TESTS_INT_H

#include <stdio.h>

#include "methods/x_gen_int.h"

#ifdef __cplusplus
extern "C" {
#endif

/* printf to the caller's stream; a null stream means the standard output */
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void _morv_test_print(FILE *out, const char *format, ...);

#ifdef __cplusplus
}
#endif

#endif
