/* m17n-type: types each line of standard input through an m17n input method, one key per
 * character, into a fresh input context, and prints on a line of its own what the user would
 * see: the committed text followed by what is still being composed. A key the input method
 * does not handle types its own character, as it does in an editor.
 *
 *   m17n-type LANGUAGE NAME < key-sequences
 *
 * Exit status: 0 done, 2 usage, 3 no such input method. */
#include <m17n.h>
#include <stdio.h>
#include <string.h>

enum { kLineMax = 4096 };

static void AppendChar(MText *text, int c) { mtext_cat_char(text, c); }

/* The m17n key symbol of a typed character. */
static MSymbol KeyOf(char c) {
  char name[2] = {c, '\0'};
  return c == ' ' ? msymbol("space") : msymbol(name);
}

static void Print(MText *text) {
  static unsigned char buffer[kLineMax * 8];
  const int length = mconv_encode_buffer(Mcoding_utf_8, text, buffer, (int)sizeof buffer - 1);
  if (length > 0) fwrite(buffer, 1, (size_t)length, stdout);
  fputc('\n', stdout);
}

static void TypeLine(MInputMethod *method, const char *keys) {
  MInputContext *context = minput_create_ic(method, NULL);
  MText *shown = mtext();
  for (const char *at = keys; *at != '\0'; ++at) {
    const MSymbol key = KeyOf(*at);
    if (minput_filter(context, key, NULL)) continue;
    MText *produced = mtext();
    const int handled = minput_lookup(context, key, NULL, produced);
    mtext_cat(shown, produced);
    m17n_object_unref(produced);
    if (handled < 0) AppendChar(shown, (unsigned char)*at);
  }
  if (context->preedit != NULL) mtext_cat(shown, context->preedit);
  Print(shown);
  m17n_object_unref(shown);
  minput_destroy_ic(context);
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fputs("usage: m17n-type LANGUAGE NAME < key-sequences\n", stderr);
    return 2;
  }
  M17N_INIT();
  MInputMethod *method = minput_open_im(msymbol(argv[1]), msymbol(argv[2]), NULL);
  if (method == NULL) {
    fprintf(stderr, "m17n-type: no input method %s-%s (is m17n-db installed?)\n", argv[1],
            argv[2]);
    M17N_FINI();
    return 3;
  }
  char line[kLineMax];
  while (fgets(line, sizeof line, stdin) != NULL) {
    line[strcspn(line, "\r\n")] = '\0';
    TypeLine(method, line);
  }
  minput_close_im(method);
  M17N_FINI();
  return 0;
}
