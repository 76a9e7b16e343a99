#include "app/command_line.h"

#include <windows.h>

#include <cstring>

#include "base/text.h"

// The next blank-separated word of *cursor into word, double quotes taken off
// (a quoted part may hold blanks); *whole is false when it was cut to fit.
// False at the end.
static bool NextWord(const char** cursor, char* word, size_t size, bool* whole) {
  const char* p = *cursor;
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return false;
  size_t length = 0;
  bool quoted = false;
  *whole = true;
  for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
    if (*p == '"') {
      quoted = !quoted;
      continue;
    }
    if (length + 1 < size)
      word[length++] = *p;
    else
      *whole = false;
  }
  word[length] = '\0';
  *cursor = p;
  return true;
}

// Notes a word that is no switch of ours, for the run log (the note may be cut).
static void AddUnknown(CommandLine* out, const char* word) {
  out->unknown = true;
  if (out->unknownWords[0]) TextAppend(out->unknownWords, " ");
  TextAppend(out->unknownWords, word);
}

void ParseCommandLine(const char* arguments, CommandLine* out) {
  memset(out, 0, sizeof *out);
  char word[kNameSize];
  bool whole = true;
  const char* cursor = arguments ? arguments : "";
  while (NextWord(&cursor, word, sizeof word, &whole)) {
    const char* name = word + 1;
    if (word[0] != '/' && word[0] != '-') {
      AddUnknown(out, word);
    } else if (_stricmp(name, "S") == 0) {
      out->silent = true;
    } else if (strcmp(name, "?") == 0) {
      out->usage = true;
    } else if (_strnicmp(name, "LOG=", 4) == 0 && name[4]) {
      // A cut path would name another file: refuse it rather than log there.
      if (!whole || !TextCopy(out->logPath, name + 4)) {
        out->logTooLong = true;
        out->logPath[0] = '\0';
      }
    } else {
      AddUnknown(out, word);
    }
  }
}

const char* ProgramArguments() {
  const char* p = GetCommandLineA();
  // The program name: quoted as a whole, or up to the first blank.
  if (*p == '"') {
    for (++p; *p && *p != '"'; ++p) {
    }
    if (*p) ++p;
  } else {
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
  return p;
}
