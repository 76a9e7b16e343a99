#include "engine/replay_scope.h"

#include <cstring>

#include "base/report.h"
#include "base/text.h"
#include "discovery/folders.h"
#include "discovery/installations.h"
#include "engine/install_log.h"

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Letter case without the locale: a folding the file system does not share
// could take a folder outside for one inside.
static char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Writes raw in plain form into out: the drive "X:", then "\" and a name per
// component; the drive alone is "X:\". False for every other form (see
// ReplayablePath), and when out is too small.
static bool ResolvePath(const char* raw, char* out, size_t size) {
  char drive = AsciiLower(raw[0]);
  if (drive < 'a' || drive > 'z' || raw[1] != ':' || !IsSeparator(raw[2]) || size < 4) return false;
  out[0] = raw[0];
  out[1] = ':';
  size_t length = 2;
  const char* p = raw + 2;
  while (*p) {
    while (IsSeparator(*p)) ++p;
    const char* name = p;
    while (*p && !IsSeparator(*p)) ++p;
    size_t n = static_cast<size_t>(p - name);
    if (n == 0 || (n == 1 && name[0] == '.')) continue;
    if (n == 2 && name[0] == '.' && name[1] == '.') {
      if (length == 2) return false;  // above the drive's root
      while (out[--length] != '\\') {
      }
      continue;
    }
    if (name[n - 1] == '.' || name[n - 1] == ' ' || memchr(name, ':', n)) return false;
    if (length + 1 + n >= size) return false;
    out[length++] = '\\';
    memcpy(out + length, name, n);
    length += n;
  }
  if (length == 2) out[length++] = '\\';
  out[length] = '\0';
  return true;
}

// True when path is root or lies under it. A whole drive ("X:\") is no root.
static bool Within(const char* path, const char* root) {
  size_t n = strlen(root);
  if (n <= 3) return false;
  for (size_t i = 0; i < n; ++i)
    if (AsciiLower(path[i]) != AsciiLower(root[i])) return false;
  return path[n] == '\0' || path[n] == '\\';
}

static bool WithinHostStyles(const char* path) {
  for (const InstallationRecord& record : installationTable) {
    if (record.sku == 0) continue;
    char raw[kNameSize];
    char styles[kNameSize];
    if (TextFormat(raw, sizeof raw, "%sstyles", record.installFolder) &&
        ResolvePath(raw, styles, sizeof styles) && Within(path, styles))
      return true;
  }
  return false;
}

void FindReplayScope(const char* destinationFolder, ReplayScope* scope) {
  if (!ResolvePath(destinationFolder, scope->destination, sizeof scope->destination))
    scope->destination[0] = '\0';
  char shared[kFolderSize];
  if (!GetAppDataStyleFolder("Styles", shared) ||
      !ResolvePath(shared, scope->shared, sizeof scope->shared))
    scope->shared[0] = '\0';
}

bool ReplayablePath(const ReplayScope* scope, const char* line, char* path, size_t size) {
  char raw[kNameSize + kNameSize];  // the destination, "\" and a whole line: never cut
  bool inside = LogLinePath(line, scope->destination, raw, sizeof raw) &&
                ResolvePath(raw, path, size) &&
                (Within(path, scope->destination) || Within(path, scope->shared) ||
                 WithinHostStyles(path));
  if (!inside) Trace("NOT REPLAYED (outside the installed folders): %s", line);
  return inside;
}
