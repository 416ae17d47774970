// Growable, always terminated text buffer for information texts and messages.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "utils/utils_int.h"

namespace {
// Builds text by appending at length, after reserve has made room for the new characters and the
// terminator. A new buffer has null text until its first append.
constexpr int kGrowStep = 128;
constexpr int kMaxAppend = 1024; // longest output of one formatted append

// Capacity grows in steps of 128: a first formatted append needs 0 + 1024 + 1 = 1025 bytes and
// gets 1152.
void reserve(morv_textbuf *buf, long needed) {
  if (buf->capacity >= needed) return;
  while (buf->capacity < needed)
    buf->capacity += kGrowStep;
  buf->text = static_cast<char *>(_morv_realloc(buf->text, static_cast<size_t>(buf->capacity)));
}
} // namespace

extern "C" {

morv_textbuf *_morv_textbuf_new(void) {
  auto *buf = static_cast<morv_textbuf *>(_morv_alloc(sizeof(morv_textbuf)));
  buf->text = nullptr;
  buf->length = 0;
  buf->capacity = 0;
  return buf;
}

void _morv_textbuf_append(morv_textbuf *buf, const char *format, ...) {
  reserve(buf, static_cast<long>(buf->length) + kMaxAppend + 1);
  va_list ap;
  va_start(ap, format);
  int written = vsnprintf(buf->text + buf->length, kMaxAppend + 1, format, ap);
  va_end(ap);
  if (written < 0) written = 0;
  // vsnprintf returns the uncut length: 1500 must become 1024, or length would run past the text
  // written.
  if (written > kMaxAppend) written = kMaxAppend; // longer output is cut
  buf->length += written;
  buf->text[buf->length] = '\0';
}

void _morv_textbuf_append_text(morv_textbuf *buf, const char *text) {
  const long len = static_cast<long>(strlen(text));
  reserve(buf, buf->length + len + 1);
  // The extra byte copies the terminator. text must not point into this buffer, which reserve may
  // have moved.
  memcpy(buf->text + buf->length, text, static_cast<size_t>(len) + 1);
  buf->length += static_cast<int>(len);
}

void _morv_textbuf_clear(morv_textbuf *buf) {
  if (buf->text == nullptr) return;
  buf->length = 0;
  buf->text[0] = '\0';
}

void _morv_textbuf_free(morv_textbuf *buf) {
  if (buf == nullptr) return;
  free(buf->text);
  free(buf);
}

} // extern "C"
