// Entry points of the function parser: text to tree and tree to text.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "parser/fparse_int.h"

namespace {

bool is_blank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Copy of the text without white space, in lower case, with single quotes
// made double quotes. Returns its length.
int preprocess(const char *text, size_t len, char *out) {
  int n = 0;
  for (size_t i = 0; i < len; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (is_blank(c)) continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c == '\'') c = '"';
    out[n++] = static_cast<char>(c);
  }
  out[n] = '\0';
  return n;
}

void free_pdata(fparse_pdata *p) {
  free(p->fstr);
  free(p->token);
  free(p->tpos);
  free(p->tstr);
  free(p->variable_name);
  free(p->function_name);
}

} // namespace

extern "C" {

fparse_node *_morv_fparse_to_tree(const char *text) {
  if (text == nullptr) {
    _morv_error(FPARSE_ID, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  const size_t len = strlen(text);
  // the token buffer takes twice the text; keep every size within int
  if (len > INT_MAX / 4) {
    _morv_error(FPARSE_ID, MORV_ERR_STR_INVALID_STRING, "string too long");
    return nullptr;
  }
  fparse_pdata p{};
  p.fstr = static_cast<char *>(_morv_alloc(len + 1));
  p.len_fstr = preprocess(text, len, p.fstr);
  if (p.len_fstr == 0) {
    _morv_error(FPARSE_ID, MORV_ERR_STR_INVALID_STRING, "empty string");
    free_pdata(&p);
    return nullptr;
  }
  fparse_node *root = nullptr;
  if (_morv_fstr_tokenize(&p) == 0) root = _morv_fstr_parse(&p);
  free_pdata(&p);
  return root;
}

char *_morv_fparse_to_string(const fparse_node *root, const char *variable, const char *function,
                             int spaces) {
  if (root == nullptr) {
    _morv_error(FPARSE_ID, MORV_ERR_NULL_POINTER, "");
    return nullptr;
  }
  morv_textbuf *out = _morv_textbuf_new();
  _morv_fstr_node2string(out, root, variable ? variable : "x", function ? function : "f", spaces);
  char *text = out->text;
  out->text = nullptr;
  _morv_textbuf_free(out);
  return text;
}

} // extern "C"
