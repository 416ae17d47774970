// Scanner of the function parser: splits the preprocessed text into tokens.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "parser/fparse_int.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return c >= 'a' && c <= 'z'; }
bool is_relchar(char c) { return c == '!' || c == '<' || c == '=' || c == '>'; }

int scan_digits(const char *s, int pos) {
  while (is_digit(s[pos]))
    ++pos;
  return pos;
}

// Appends text to a report; bytes outside printable ASCII are written as \xNN
// so that the log never receives raw control or non-ASCII bytes.
void append_escaped(morv_textbuf *buf, const char *text, int len) {
  for (int i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      const char one[2] = {static_cast<char>(c), '\0'};
      _morv_textbuf_append_text(buf, one);
    } else {
      _morv_textbuf_append(buf, "\\x%02x", c);
    }
  }
}

void report_unknown(const fparse_pdata *p, int start, int end) {
  morv_textbuf *buf = _morv_textbuf_new();
  _morv_textbuf_append_text(buf, "unknown symbol '");
  append_escaped(buf, p->fstr + start, end - start);
  _morv_textbuf_append_text(buf, "': ");
  append_escaped(buf, p->fstr, start);
  _morv_textbuf_append_text(buf, "    ");
  append_escaped(buf, p->fstr + start, p->len_fstr - start);
  _morv_error(FPARSE_ID, MORV_ERR_FSTR_SYNTAX, buf->text);
  _morv_textbuf_free(buf);
}

char *copy_text(const char *s, int len) {
  char *c = static_cast<char *>(_morv_alloc(static_cast<size_t>(len) + 1));
  memcpy(c, s, static_cast<size_t>(len));
  c[len] = '\0';
  return c;
}

// Symbol of the user's identifier s[0..len): the variable, or the user
// function when "(" follows. One name of each is allowed; -1 for another.
int user_symbol(fparse_pdata *p, const char *s, int len, bool function) {
  char **known = function ? &p->function_name : &p->variable_name;
  if (*known == nullptr) {
    *known = copy_text(s, len);
  } else if (static_cast<int>(strlen(*known)) != len || strncmp(*known, s, len) != 0) {
    return -1;
  }
  return function ? S_UFUNCT : S_VAR;
}

// Reads the token at p->scanpos; returns its symbol (-1 if unknown) and
// advances the scan position behind it.
int next_symbol(fparse_pdata *p, char *scratch) {
  const char *s = p->fstr;
  const int start = p->scanpos;
  int pos = start;
  int symbol = -1;
  if (is_digit(s[pos]) || s[pos] == '.') {
    const int int_end = scan_digits(s, pos);
    pos = int_end;
    bool digits = pos > start;
    if (s[pos] == '.') {
      const int frac_end = scan_digits(s, pos + 1);
      digits = digits || frac_end > pos + 1;
      pos = frac_end;
    }
    // An exponent only when digits follow: "2e" is the number 2 followed by
    // the constant e (which the grammar refuses), not 2 with the letter lost.
    if (s[pos] == 'e') {
      int q = pos + 1;
      if (s[q] == '+' || s[q] == '-') ++q;
      if (is_digit(s[q])) pos = scan_digits(s, q);
    }
    symbol = digits ? S_UCONST : -1;
    if (!digits) pos = start + 1;
  } else if (is_relchar(s[pos])) {
    while (is_relchar(s[pos]))
      ++pos;
    memcpy(scratch, s + start, static_cast<size_t>(pos - start));
    scratch[pos - start] = '\0';
    symbol = _morv_fstr_find_symbol(scratch, S_ROS, S_NAS);
  } else if (is_letter(s[pos])) {
    while (is_letter(s[pos]) || is_digit(s[pos]) || s[pos] == '_')
      ++pos;
    memcpy(scratch, s + start, static_cast<size_t>(pos - start));
    scratch[pos - start] = '\0';
    symbol = _morv_fstr_find_symbol(scratch, S_ANS, S_END);
    if (symbol < 0) symbol = user_symbol(p, s + start, pos - start, s[pos] == '(');
  } else {
    scratch[0] = s[pos];
    scratch[1] = '\0';
    ++pos;
    symbol = _morv_fstr_find_symbol(scratch, S_NAS, S_ANS);
  }
  p->lastpos = start;
  p->scanpos = pos;
  return symbol;
}

} // namespace

extern "C" {

int _morv_fstr_tokenize(fparse_pdata *p) {
  const size_t len = static_cast<size_t>(p->len_fstr);
  p->token = static_cast<int *>(_morv_alloc(len * sizeof(int)));
  p->tpos = static_cast<char **>(_morv_alloc(len * sizeof(char *)));
  p->tstr = static_cast<char *>(_morv_alloc(2 * len + 1));
  char *scratch = static_cast<char *>(_morv_alloc(len + 1));
  char *w = p->tstr;
  p->n_tokens = 0;
  p->scanpos = 0;
  while (p->scanpos < p->len_fstr) {
    const int symbol = next_symbol(p, scratch);
    if (symbol < 0) {
      report_unknown(p, p->lastpos, p->scanpos);
      p->perrno = MORV_ERR_FSTR_SYNTAX;
      free(scratch);
      return p->perrno;
    }
    const int toklen = p->scanpos - p->lastpos;
    memcpy(w, p->fstr + p->lastpos, static_cast<size_t>(toklen));
    w[toklen] = '\0';
    p->token[p->n_tokens] = symbol;
    p->tpos[p->n_tokens] = w;
    ++p->n_tokens;
    w += toklen + 1;
  }
  free(scratch);
  return 0;
}

} // extern "C"
