/** @file
 * Error codes, the error number, the error handler and the log stream.
 *
 * Every failure and warning of the library goes to one report routine: it
 * calls the current error handler with the reporting object's identifier, the
 * source path and line, "error" or "warning", the code and a reason, and then
 * sets the error number of the calling thread to the code. The default handler writes two
 * lines to the log stream:
 * "<id>: [<type>] <file>:<line> - <message>:" and, for a non-empty reason,
 * "<id>: ..>  <reason>".
 */
#ifndef MORVEL_ERROR_H
#define MORVEL_ERROR_H

#include <stdio.h>

#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  /** Success; its message is "(no error)". */
  MORV_OK = 0x00,
  /** Error code; its message is "(distribution) set failed (invalid parameter)". */
  MORV_ERR_DISTR_SET_FAILED = 0x11,
  /** Error code; its message is "(distribution) get failed (parameter not set)". */
  MORV_ERR_DISTR_GET_FAILED = 0x12,
  /** Error code; its message is "(distribution) invalid number of parameters". */
  MORV_ERR_DISTR_NUM_PARAMS = 0x13,
  /** Error code; its message is "(distribution) parameter out of domain". */
  MORV_ERR_DISTR_PARAM_DOMAIN = 0x14,
  /** Error code; its message is "(distribution) invalid variant for special generator". */
  MORV_ERR_DISTR_GEN_VARIANT = 0x15,
  /** Error code; its message is "(distribution) incomplete distribution object, entry missing". */
  MORV_ERR_DISTR_INCOMPLETE = 0x16,
  /** Error code; its message is "(distribution) unknown distribution, cannot handle". */
  MORV_ERR_DISTR_UNKNOWN = 0x17,
  /** Error code; its message is "(distribution) invalid distribution object". */
  MORV_ERR_DISTR_INVALID = 0x18,
  /** Error code; its message is "(distribution) data are missing (cannot execute)". */
  MORV_ERR_DISTR_DATA_MISSING = 0x19,
  /** Error code; its message is "(distribution) desired property does not exist". */
  MORV_ERR_DISTR_NO_PROPERTY = 0x20,
  /** Error code; its message is "(parameter) set failed, invalid parameter -> using default". */
  MORV_ERR_PAR_SET_FAILED = 0x21,
  /** Error code; its message is "(parameter) invalid variant -> using default". */
  MORV_ERR_PAR_VARIANT = 0x22,
  /** Error code; its message is "(parameter) invalid parameter object". */
  MORV_ERR_PAR_INVALID = 0x23,
  /** Error code; its message is "(generator)". */
  MORV_ERR_GEN_GENERIC = 0x31,
  /** Error code; its message is "(generator) (possible) invalid data". */
  MORV_ERR_GEN_DATA = 0x32,
  /** Error code; its message is "(generator) condition for method violated". */
  MORV_ERR_GEN_CONDITION = 0x33,
  /** Error code; its message is "(generator) invalid generator object". */
  MORV_ERR_GEN_INVALID = 0x34,
  /** Error code; its message is "(generator) sampling error". */
  MORV_ERR_GEN_SAMPLING = 0x35,
  /** Error code; its message is "(generator) reinit missing". */
  MORV_ERR_GEN_NO_REINIT = 0x36,
  /** Error code; its message is "(URNG)". */
  MORV_ERR_URNG_GENERIC = 0x41,
  /** Error code; its message is "(URNG) missing functionality". */
  MORV_ERR_URNG_MISSING = 0x42,
  /** Error code; its message is "(parser) invalid string". */
  MORV_ERR_STR_INVALID_STRING = 0x51,
  /** Error code; its message is "(parser) unknown keyword". */
  MORV_ERR_STR_UNKNOWN_KEYWORD = 0x52,
  /** Error code; its message is "(parser) syntax error". */
  MORV_ERR_STR_SYNTAX = 0x53,
  /** Error code; its message is "(parser) invalid parameter". */
  MORV_ERR_STR_INVALID_PARAM = 0x54,
  /** Error code; its message is "(function parser) syntax error". */
  MORV_ERR_FSTR_SYNTAX = 0x55,
  /** Error code; its message is "(function parser) cannot derivate function". */
  MORV_ERR_FSTR_DERIV = 0x56,
  /** Error code; its message is "argument out of domain". */
  MORV_ERR_ARG_DOMAIN = 0x61,
  /** Error code; its message is "(serious) round-off error". */
  MORV_ERR_ROUNDOFF = 0x62,
  /** Error code; its message is "virtual memory exhausted". */
  MORV_ERR_NO_MEMORY = 0x63,
  /** Error code; its message is "invalid NULL pointer". */
  MORV_ERR_NULL_POINTER = 0x64,
  /** Error code; its message is "invalid cookie". */
  MORV_ERR_BAD_COOKIE = 0x65,
  /** Error code; its message is "(generic error)". */
  MORV_ERR_GENERIC = 0x66,
  /** Error code; its message is "(silent error)". */
  MORV_ERR_SILENT = 0x67,
  /** Error code; its message is "invalid infinity occured". */
  MORV_ERR_INFINITY = 0x68,
  /** Error code; its message is "NaN occured". */
  MORV_ERR_NAN = 0x69,
  /** Error code; its message is "not available, recompile library". */
  MORV_ERR_NOT_COMPILED = 0xa0,
  /** Error code; its message is "error should not happen, report this!". */
  MORV_ERR_SHOULD_NOT_HAPPEN = 0xf0
};

/**
 * The error number of the calling thread: the code of the last error or
 * warning that a call in this thread reported (successful calls do not reset
 * it).
 * @return the code, MORV_OK when nothing was reported since the start or the
 *         last morv_reset_errno().
 */
int morv_get_errno(void);

/** Sets the error number of the calling thread back to MORV_OK. */
void morv_reset_errno(void);

/**
 * The message of an error code, as the default handler prints it.
 * @param errcode an error code.
 * @return a static text (not to be freed); unknown codes give
 *         "error should not happen, report this!".
 */
const char *morv_get_strerror(int errcode);

/**
 * Installs an error handler that receives every report from now on, from
 * every thread, before the error number is set. A handler that may be called
 * from several threads at once must be safe for that.
 * @param handler the new handler; null restores the default handler, which
 *                writes to the log stream (morv_set_stream()).
 * @return the handler that was installed before.
 */
MORV_ERROR_HANDLER *morv_set_error_handler(MORV_ERROR_HANDLER *handler);

/**
 * Silences the reports: installs a handler that does nothing. The error
 * number is still set by every report.
 * @return the handler that was installed before (pass it to
 *         morv_set_error_handler() to restore it).
 */
MORV_ERROR_HANDLER *morv_set_error_handler_off(void);

/**
 * Sets the log stream of the default error handler.
 * @param new_stream an open stream; the library writes to it but never closes
 *                   it, so it must stay open while reports may come.
 * @return the previous log stream (null when none had been set or asked for
 *         yet, which means the standard error stream); null after the error
 *         MORV_ERR_NULL_POINTER (identifier "MORVEL") for a null stream, which
 *         leaves the log stream unchanged.
 */
FILE *morv_set_stream(FILE *new_stream);

/**
 * The log stream of the default error handler.
 * @return the stream set by morv_set_stream(), or the standard error stream.
 */
FILE *morv_get_stream(void);

/**
 * Sets the debugging flags that new parameter objects take. Debugging output
 * is not built into the library; the flags are only stored.
 * @param debug the flags.
 * @return MORV_OK.
 */
int morv_set_default_debug(unsigned debug);

/**
 * Debugging flags of a parameter object: debugging output is not built into
 * the library, so this only warns "debugging not enabled"
 * (MORV_ERR_NOT_COMPILED, identifier "DEBUG").
 * @param par   a parameter object (not used).
 * @param debug the flags (not used).
 * @return MORV_ERR_NOT_COMPILED.
 */
int morv_set_debug(MORV_PAR *par, unsigned debug);

/**
 * Debugging flags of a generator: debugging output is not built into the
 * library, so this only warns "debugging not enabled"
 * (MORV_ERR_NOT_COMPILED, identifier "DEBUG").
 * @param gen   a generator (not used).
 * @param debug the flags (not used).
 * @return MORV_ERR_NOT_COMPILED.
 */
int morv_chg_debug(MORV_GEN *gen, unsigned debug);

#ifdef __cplusplus
}
#endif

#endif
