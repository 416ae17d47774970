/* Internal frame shared by every source file: the central report, generator
   identifiers, allocation that never fails, and the growable text buffer. */
#ifndef MORVEL_UTILS_INT_H
#define MORVEL_UTILS_INT_H

#include <stddef.h>

#include <morvel.h>

/* Each source file is compiled with its own library path without extension
   (the build sets it); reports name it as their source. */
#ifndef MORV_SRCPATH
#define MORV_SRCPATH "src/unknown"
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* the error number, one per thread */
#ifdef __cplusplus
extern thread_local int _morv_errno;
#else
extern _Thread_local int _morv_errno;
#endif

void _morv_error_report(const char *objid, const char *file, int line, const char *errortype,
                        int errcode, const char *reason);

char *_morv_make_genid(const char *gentype);
/* writes the next identifier for gentype into buf (strlen(gentype) + 5 bytes) */
char *_morv_write_genid(char *buf, const char *gentype);

void *_morv_alloc(size_t size);
void *_morv_realloc(void *ptr, size_t size);

typedef struct morv_textbuf {
  char *text;   /* owned, null until the first append */
  int length;   /* characters in use, without the terminator */
  int capacity; /* bytes allocated */
} morv_textbuf;

morv_textbuf *_morv_textbuf_new(void);
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void _morv_textbuf_append(morv_textbuf *buf, const char *format, ...);
void _morv_textbuf_append_text(morv_textbuf *buf, const char *text);
void _morv_textbuf_clear(morv_textbuf *buf);
void _morv_textbuf_free(morv_textbuf *buf);

/* default debugging flags copied into every new parameter object */
extern unsigned _morv_default_debugflags;

#ifdef __cplusplus
}
#endif

#define _morv_error(objid, code, reason)                                                           \
  _morv_error_report((objid), MORV_SRCPATH, __LINE__, "error", (code), (reason))
#define _morv_warning(objid, code, reason)                                                         \
  _morv_error_report((objid), MORV_SRCPATH, __LINE__, "warning", (code), (reason))

#endif
