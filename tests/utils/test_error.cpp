// Error reporting, log stream, identifiers, allocation and text buffers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/morvel_test.h"
#include "utils/utils_int.h"

// Under the address sanitizer an impossible allocation must fail with null, as
// it does with the plain allocator, so that the library's own report runs.
extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// Reads the whole stream from its start. The rewind is needed because the position stands after
// the last write, and because a stream open for update needs a repositioning call between writing
// and reading. Reading stops at the first fread that returns 0.
std::string read_all(FILE *f) {
  std::string s;
  rewind(f);
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

// Points the log stream at a temporary file for the lifetime of the object.
struct LogCapture {
  // Members are initialised in the order they are declared, so the temporary file exists before
  // the next line hands it to the library. Swapping the two lines would pass an uninitialised
  // pointer.
  FILE *file = tmpfile();
  FILE *previous = morv_set_stream(file);
  // The library gets its former stream back before the file is closed; in the other order it would
  // hold a closed stream for a moment. A former null is replaced by stderr, since morv_set_stream
  // refuses null and would leave the temporary file installed.
  ~LogCapture() {
    morv_set_stream(previous ? previous : stderr);
    fclose(file);
  }
  std::string text() { return read_all(file); }
};

// Messages are compared character by character, so any change of wording in the library must be
// repeated here. The last rows show the fallback: MORV_FAILURE and numbers without an entry of
// their own, even negative ones, share the text of MORV_ERR_SHOULD_NOT_HAPPEN.
TEST(ErrorMessages, EveryCodeHasItsMessage) {
  const struct {
    int code;
    const char *msg;
  } cases[] = {
      {MORV_OK, "(no error)"},
      {MORV_ERR_DISTR_SET_FAILED, "(distribution) set failed (invalid parameter)"},
      {MORV_ERR_DISTR_INCOMPLETE, "(distribution) incomplete distribution object, entry missing"},
      {MORV_ERR_DISTR_NO_PROPERTY, "(distribution) desired property does not exist"},
      {MORV_ERR_PAR_SET_FAILED, "(parameter) set failed, invalid parameter -> using default"},
      {MORV_ERR_GEN_GENERIC, "(generator)"},
      {MORV_ERR_GEN_NO_REINIT, "(generator) reinit missing"},
      {MORV_ERR_URNG_MISSING, "(URNG) missing functionality"},
      {MORV_ERR_FSTR_DERIV, "(function parser) cannot derivate function"},
      {MORV_ERR_NO_MEMORY, "virtual memory exhausted"},
      {MORV_ERR_INFINITY, "invalid infinity occured"},
      {MORV_ERR_NAN, "NaN occured"},
      {MORV_ERR_NOT_COMPILED, "not available, recompile library"},
      {MORV_ERR_SHOULD_NOT_HAPPEN, "error should not happen, report this!"},
      {MORV_FAILURE, "error should not happen, report this!"},
      {0x37, "error should not happen, report this!"},
      {-5, "error should not happen, report this!"},
  };
  for (const auto &c : cases) EXPECT_STREQ(morv_get_strerror(c.code), c.msg) << c.code;
}

TEST(ErrorReport, DefaultHandlerWritesOneOrTwoLines) {
  LogCapture log;
  // With an identifier and a reason the report takes two lines, the second repeating the
  // identifier before the reason. The next two calls pass a null identifier, which is printed as
  // MORVEL, and an empty or null reason, which drops the second line.
  _morv_error_report("TDR.001", "src/methods/tdr_init", 42, "error", MORV_ERR_GEN_DATA,
                     "bad construction points.");
  _morv_error_report(nullptr, "src/utils/x", 7, "warning", MORV_ERR_NULL_POINTER, "");
  _morv_error_report(nullptr, "src/utils/x", 8, "warning", MORV_ERR_NULL_POINTER, nullptr);
  EXPECT_EQ(log.text(), "TDR.001: [error] src/methods/tdr_init:42 - (generator) (possible) invalid "
                        "data:\n"
                        "TDR.001: ..>  bad construction points.\n"
                        "MORVEL: [warning] src/utils/x:7 - invalid NULL pointer:\n"
                        "MORVEL: [warning] src/utils/x:8 - invalid NULL pointer:\n");
  // The error number is that of the latest report: MORV_ERR_GEN_DATA from the first call has been
  // overwritten. It stays set until morv_reset_errno is called.
  EXPECT_EQ(morv_get_errno(), MORV_ERR_NULL_POINTER);
  morv_reset_errno();
  EXPECT_EQ(morv_get_errno(), MORV_OK);
}

// Kept at namespace scope because the handler signature has no argument through which a test could
// pass its own data.
int errno_seen_by_handler = -1;
void peeking_handler(const char *, const char *, int, const char *, int, const char *) {
  errno_seen_by_handler = morv_get_errno();
}

TEST(ErrorReport, HandlerRunsBeforeErrnoIsSetAndCanBeRestored) {
  // The error number outlives a single test, so it is cleared first; otherwise the handler could
  // see the code of an earlier report.
  morv_reset_errno();
  MORV_ERROR_HANDLER *before = morv_set_error_handler(peeking_handler);
  _morv_error("X", MORV_ERR_GENERIC, "");
  EXPECT_EQ(errno_seen_by_handler, MORV_OK);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_GENERIC);
  // The setter returns the handler it replaces, so this one call puts the old handler back and
  // also proves that peeking_handler was the one installed.
  EXPECT_EQ(morv_set_error_handler(before), peeking_handler);
}

TEST(ErrorReport, SilentHandlerStillSetsErrnoAndNullRestoresDefault) {
  LogCapture log;
  // Switching reports off only replaces the handler. The refused call below still returns its code
  // and sets the error number, while the captured log stays empty.
  MORV_ERROR_HANDLER *before = morv_set_error_handler_off();
  EXPECT_EQ(morv_set_debug(nullptr, 3u), MORV_ERR_NOT_COMPILED);
  EXPECT_EQ(morv_get_errno(), MORV_ERR_NOT_COMPILED);
  EXPECT_EQ(log.text(), "");
  // Null selects the default handler, which writes to the stream held by the capture, so the next
  // refused call does leave text.
  morv_set_error_handler(nullptr);
  EXPECT_EQ(morv_chg_debug(nullptr, 3u), MORV_ERR_NOT_COMPILED);
  const std::string text = log.text();
  // The report is matched in two pieces, before and after the source line number, so the test does
  // not depend on where in src/utils/debug the call stands.
  EXPECT_NE(text.find("DEBUG: [warning] src/utils/debug:"), std::string::npos) << text;
  EXPECT_NE(text.find(" - not available, recompile library:\nDEBUG: ..>  debugging not enabled\n"),
            std::string::npos)
      << text;
  morv_set_error_handler(before);
}

using StreamReports = morvtest::WithReports;

TEST_F(StreamReports, SetStreamWithNullIsRefused) {
  // Remembered so that the refused call can be shown to leave the stream as it was, besides
  // returning null and making exactly one report.
  FILE *current = morv_get_stream();
  EXPECT_EQ(morv_set_stream(nullptr), nullptr);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec.last().objid, "MORVEL");
  EXPECT_EQ(rec.last().code, MORV_ERR_NULL_POINTER);
  EXPECT_EQ(rec.last().file, "src/utils/stream");
  EXPECT_EQ(morv_get_stream(), current);
  EXPECT_EQ(morv_set_default_debug(0u), MORV_OK);
  EXPECT_EQ(_morv_default_debugflags, 0u);
  // The default flags are a global that outlasts the test, so they are left at 1 and not at the 0
  // stored above.
  morv_set_default_debug(1u);
}

TEST(GenId, CounterRunsOverAllNamesAndWraps) {
  char *a = _morv_make_genid("TDR");
  char *b = _morv_make_genid("DGT");
  // Both identifiers draw from one counter although their names differ, so the numbers follow each
  // other: after TDR.041 comes DGT.042, and after 999 comes 000. The length of 7 is three letters,
  // the dot and three digits.
  const int first = atoi(strchr(a, '.') + 1);
  EXPECT_EQ(strncmp(a, "TDR.", 4), 0);
  EXPECT_EQ(strlen(a), 7u);
  EXPECT_EQ(atoi(strchr(b, '.') + 1), (first + 1) % 1000);
  // The caller owns each identifier and releases it with free.
  free(a);
  free(b);
  // after at most 1000 more identifiers the counter has passed ".000"
  bool wrapped = false;
  // The counter runs modulo 1000, so 1000 calls in a row meet each number once, wherever the
  // counter stood at the start.
  for (int i = 0; i < 1000; ++i) {
    char *id = _morv_make_genid("X");
    wrapped |= strcmp(id, "X.000") == 0;
    free(id);
  }
  EXPECT_TRUE(wrapped);
}

TEST(TextBuf, GrowsInStepsAndStaysTerminated) {
  morv_textbuf *buf = _morv_textbuf_new();
  EXPECT_EQ(buf->text, nullptr);
  _morv_textbuf_clear(buf); // no characters yet: unchanged
  EXPECT_EQ(buf->text, nullptr);
  size_t total = 0;
  // Mixes plain and formatted appends. The 500 even steps add 2 characters each and the odd ones
  // 2, 3 or 4, in all 1000 + 10 + 135 + 1800 = 2945, so the buffer has to grow many times past its
  // step of 128.
  for (int i = 0; i < 1000; ++i) {
    if (i % 2) {
      _morv_textbuf_append(buf, "%d;", i);
      total += std::to_string(i).size() + 1;
    } else {
      _morv_textbuf_append_text(buf, "ab");
      total += 2;
    }
    ASSERT_EQ(static_cast<size_t>(buf->length), total);
    // The stored length leaves out the terminating null and must agree with strlen after each
    // append, not just at the end.
    ASSERT_EQ(strlen(buf->text), total);
    ASSERT_EQ(buf->capacity % 128, 0);
  }
  const int capacity = buf->capacity;
  // Clearing empties the text but keeps the memory, so the capacity must not change.
  _morv_textbuf_clear(buf);
  EXPECT_EQ(buf->length, 0);
  EXPECT_STREQ(buf->text, "");
  EXPECT_EQ(buf->capacity, capacity);
  // one formatted append yields at most 1024 characters
  std::string longtext(3000, 'x');
  _morv_textbuf_append(buf, "%s", longtext.c_str());
  EXPECT_EQ(buf->length, 1024);
  _morv_textbuf_free(buf);
  _morv_textbuf_free(nullptr);
}

TEST(Alloc, ExhaustedMemoryReportsAndExits) {
  // The statement runs in a child process, so the exit with code 1 does not end the test program.
  // The pattern is matched against the child's stderr, which is why the log stream is pointed
  // there first. Half the range of size_t is more than an allocator can deliver.
  EXPECT_EXIT(
      {
        morv_set_stream(stderr);
        void *p = _morv_alloc(static_cast<size_t>(-1) / 2);
        (void)p;
      },
      ::testing::ExitedWithCode(1),
      "MORVEL: \\[error\\] src/utils/umalloc:[0-9]+ - virtual memory exhausted:");
}

} // namespace
