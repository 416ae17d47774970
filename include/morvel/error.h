/* Error codes, error handler and log stream. */
#ifndef MORVEL_ERROR_H
#define MORVEL_ERROR_H

#include <stdio.h>

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  MORV_OK = 0x00,
  MORV_ERR_DISTR_SET_FAILED = 0x11,
  MORV_ERR_DISTR_GET_FAILED = 0x12,
  MORV_ERR_DISTR_NUM_PARAMS = 0x13,
  MORV_ERR_DISTR_PARAM_DOMAIN = 0x14,
  MORV_ERR_DISTR_GEN_VARIANT = 0x15,
  MORV_ERR_DISTR_INCOMPLETE = 0x16,
  MORV_ERR_DISTR_UNKNOWN = 0x17,
  MORV_ERR_DISTR_INVALID = 0x18,
  MORV_ERR_DISTR_DATA_MISSING = 0x19,
  MORV_ERR_DISTR_NO_PROPERTY = 0x20,
  MORV_ERR_PAR_SET_FAILED = 0x21,
  MORV_ERR_PAR_VARIANT = 0x22,
  MORV_ERR_PAR_INVALID = 0x23,
  MORV_ERR_GEN_GENERIC = 0x31,
  MORV_ERR_GEN_DATA = 0x32,
  MORV_ERR_GEN_CONDITION = 0x33,
  MORV_ERR_GEN_INVALID = 0x34,
  MORV_ERR_GEN_SAMPLING = 0x35,
  MORV_ERR_GEN_NO_REINIT = 0x36,
  MORV_ERR_URNG_GENERIC = 0x41,
  MORV_ERR_URNG_MISSING = 0x42,
  MORV_ERR_STR_INVALID_STRING = 0x51,
  MORV_ERR_STR_UNKNOWN_KEYWORD = 0x52,
  MORV_ERR_STR_SYNTAX = 0x53,
  MORV_ERR_STR_INVALID_PARAM = 0x54,
  MORV_ERR_FSTR_SYNTAX = 0x55,
  MORV_ERR_FSTR_DERIV = 0x56,
  MORV_ERR_ARG_DOMAIN = 0x61,
  MORV_ERR_ROUNDOFF = 0x62,
  MORV_ERR_NO_MEMORY = 0x63,
  MORV_ERR_NULL_POINTER = 0x64,
  MORV_ERR_BAD_COOKIE = 0x65,
  MORV_ERR_GENERIC = 0x66,
  MORV_ERR_SILENT = 0x67,
  MORV_ERR_INFINITY = 0x68,
  MORV_ERR_NAN = 0x69,
  MORV_ERR_NOT_COMPILED = 0xa0,
  MORV_ERR_SHOULD_NOT_HAPPEN = 0xf0
};

int morv_get_errno(void);
void morv_reset_errno(void);
const char *morv_get_strerror(int errcode);

MORV_ERROR_HANDLER *morv_set_error_handler(MORV_ERROR_HANDLER *handler);
MORV_ERROR_HANDLER *morv_set_error_handler_off(void);

FILE *morv_set_stream(FILE *new_stream);
FILE *morv_get_stream(void);

int morv_set_default_debug(unsigned debug);
int morv_set_debug(MORV_PAR *par, unsigned debug);
int morv_chg_debug(MORV_GEN *gen, unsigned debug);

#ifdef __cplusplus
}
#endif

#endif
