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

/* 1 for discrete, continuous and empirical univariate generators, else 0 */
int _morv_test_is_univariate(const MORV_GEN *gen);
/* 1 for continuous and empirical multivariate generators, else 0 */
int _morv_test_is_vector(const MORV_GEN *gen);
/* one draw of a univariate generator; discrete values as doubles */
double _morv_test_draw_univariate(MORV_GEN *gen);

#ifdef __cplusplus
}
#endif

#endif
