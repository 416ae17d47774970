// Central report, error handlers, error number and error messages.
//
// Threads: the error number is per thread, so that a thread reads the code of
// its own last report; the handler is one for the process, read and replaced
// atomically.
#include <atomic>

#include "utils/utils_int.h"

extern "C" {

// Turns a report into a call of the current handler, then stores the code as the calling thread's
// error number. The handler is the default one, which writes to the library's stream, the silent
// one, or one supplied by the caller. Replacing it hands back the previous handler, so a caller
// can restore it later. The default handler takes its text for a code from the same lookup that
// callers can use.
thread_local int _morv_errno = MORV_OK;

static void default_error_handler(const char *objid, const char *file, int line,
                                  const char *errortype, int errcode, const char *reason) {
  FILE *log = morv_get_stream();
  const char *id = objid ? objid : "MORVEL";
  fprintf(log, "%s: [%s] %s:%d - %s:\n", id, errortype, file, line, morv_get_strerror(errcode));
  if (reason && reason[0] != '\0') fprintf(log, "%s: ..>  %s\n", id, reason);
  // Pushes the message out at once, so that it does not stay in the buffer if the program crashes
  // next.
  fflush(log);
}

// Drops the message only: the error number is still set, because the report function does that
// itself.
static void silent_error_handler(const char *, const char *, int, const char *, int, const char *) {
}

// Never null: it starts with the default handler and both setters store a real function, so a
// report calls it without a test.
static std::atomic<MORV_ERROR_HANDLER *> current_handler{default_error_handler};

void _morv_error_report(const char *objid, const char *file, int line, const char *errortype,
                        int errcode, const char *reason) {
  // the handler sees the error number from before this report
  current_handler.load(std::memory_order_acquire)(objid, file, line, errortype, errcode, reason);
  // Stored last, so if the handler itself causes a report, the outer code wins. A handler that
  // leaves by a jump or exit never gets here.
  _morv_errno = errcode;
}

// A null handler brings back the default one. The exchange reads and replaces in one step, so two
// threads switching at once cannot both receive the same predecessor.
MORV_ERROR_HANDLER *morv_set_error_handler(MORV_ERROR_HANDLER *handler) {
  return current_handler.exchange(handler ? handler : default_error_handler,
                                  std::memory_order_acq_rel);
}

// Keep the returned pointer: passing it to morv_set_error_handler is the way back to a custom
// handler.
MORV_ERROR_HANDLER *morv_set_error_handler_off(void) {
  return current_handler.exchange(silent_error_handler, std::memory_order_acq_rel);
}

// Reading does not clear the number, so an old code remains after later calls that report nothing.
int morv_get_errno(void) { return _morv_errno; }

void morv_reset_errno(void) { _morv_errno = MORV_OK; }

// Returns string literals, never null: the caller must not free or change them.
const char *morv_get_strerror(int errcode) {
  switch (errcode) {
  case MORV_OK: return "(no error)";
  case MORV_ERR_DISTR_SET_FAILED: return "(distribution) set failed (invalid parameter)";
  case MORV_ERR_DISTR_GET_FAILED: return "(distribution) get failed (parameter not set)";
  case MORV_ERR_DISTR_NUM_PARAMS: return "(distribution) invalid number of parameters";
  case MORV_ERR_DISTR_PARAM_DOMAIN: return "(distribution) parameter out of domain";
  case MORV_ERR_DISTR_GEN_VARIANT: return "(distribution) invalid variant for special generator";
  case MORV_ERR_DISTR_INCOMPLETE:
    return "(distribution) incomplete distribution object, entry missing";
  case MORV_ERR_DISTR_UNKNOWN: return "(distribution) unknown distribution, cannot handle";
  case MORV_ERR_DISTR_INVALID: return "(distribution) invalid distribution object";
  case MORV_ERR_DISTR_DATA_MISSING: return "(distribution) data are missing (cannot execute)";
  case MORV_ERR_DISTR_NO_PROPERTY: return "(distribution) desired property does not exist";
  case MORV_ERR_PAR_SET_FAILED: return "(parameter) set failed, invalid parameter -> using default";
  case MORV_ERR_PAR_VARIANT: return "(parameter) invalid variant -> using default";
  case MORV_ERR_PAR_INVALID: return "(parameter) invalid parameter object";
  case MORV_ERR_GEN_GENERIC: return "(generator)";
  case MORV_ERR_GEN_DATA: return "(generator) (possible) invalid data";
  case MORV_ERR_GEN_CONDITION: return "(generator) condition for method violated";
  case MORV_ERR_GEN_INVALID: return "(generator) invalid generator object";
  case MORV_ERR_GEN_SAMPLING: return "(generator) sampling error";
  case MORV_ERR_GEN_NO_REINIT: return "(generator) reinit missing";
  case MORV_ERR_URNG_GENERIC: return "(URNG)";
  case MORV_ERR_URNG_MISSING: return "(URNG) missing functionality";
  case MORV_ERR_STR_INVALID_STRING: return "(parser) invalid string";
  case MORV_ERR_STR_UNKNOWN_KEYWORD: return "(parser) unknown keyword";
  case MORV_ERR_STR_SYNTAX: return "(parser) syntax error";
  case MORV_ERR_STR_INVALID_PARAM: return "(parser) invalid parameter";
  case MORV_ERR_FSTR_SYNTAX: return "(function parser) syntax error";
  case MORV_ERR_FSTR_DERIV: return "(function parser) cannot derivate function";
  case MORV_ERR_ARG_DOMAIN: return "argument out of domain";
  case MORV_ERR_ROUNDOFF: return "(serious) round-off error";
  case MORV_ERR_NO_MEMORY: return "virtual memory exhausted";
  case MORV_ERR_NULL_POINTER: return "invalid NULL pointer";
  case MORV_ERR_BAD_COOKIE: return "invalid cookie";
  case MORV_ERR_GENERIC: return "(generic error)";
  case MORV_ERR_SILENT: return "(silent error)";
  case MORV_ERR_INFINITY: return "invalid infinity occured";
  case MORV_ERR_NAN: return "NaN occured";
  case MORV_ERR_NOT_COMPILED: return "not available, recompile library";
  // Shares the text of the default branch, which also answers for codes without a case of their
  // own.
  case MORV_ERR_SHOULD_NOT_HAPPEN:
  default: return "error should not happen, report this!";
  }
}

} // extern "C"
