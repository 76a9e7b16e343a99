#include "engine/replay_scope.h"

#include <windows.h>

#include <cstring>

#include "base/code_page.h"
#include "base/report.h"
#include "base/text.h"
#include "discovery/folders.h"
#include "discovery/installations.h"
#include "engine/file_copy.h"
#include "engine/install_log.h"

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Writes raw in plain form into out: the drive "X:", then "\" and a name per
// component; the drive alone is "X:\". False for every other form (see
// ReplayablePath), and when out is too small.
static bool ResolvePath(const char* raw, char* out, size_t size) {
  char drive = static_cast<char>(raw[0] | 0x20);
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
  return strlen(root) > 3 && PathWithin(path, root);
}

// The root that admits path (root: room for kNameSize), or false.
static bool FindAdmittingRoot(const ReplayScope* scope, const char* path, char* root) {
  if (Within(path, scope->destination)) return TextCopy(root, kNameSize, scope->destination);
  if (Within(path, scope->shared)) return TextCopy(root, kNameSize, scope->shared);
  for (const InstallationRecord& record : installationTable) {
    if (record.sku == 0) continue;
    char raw[kNameSize];
    if (TextFormat(raw, sizeof raw, "%sstyles", record.installFolder) &&
        ResolvePath(raw, root, kNameSize) && Within(path, root))
      return true;
  }
  return false;
}

// The final path of an existing folder, every link followed.
static bool FinalPathOf(const char* path, char* out, size_t size) {
  HANDLE handle = CreateFileA(path, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD length = GetFinalPathNameByHandleA(handle, out, static_cast<DWORD>(size), 0);
  CloseHandle(handle);
  return length > 0 && length < size;
}

// The final path of folder, from last when it is the same folder.
static bool FinalFolder(ResolvedFolder* last, const char* folder, char* out, size_t size) {
  if (!last->folder[0] || ComparePathText(folder, last->folder) != 0) {
    if (!FinalPathOf(folder, last->final, sizeof last->final) || !TextCopy(last->folder, folder)) {
      last->folder[0] = '\0';
      return false;
    }
  }
  return TextCopy(out, size, last->final);
}

enum class OnDisk { kInside, kGone, kOutside };

// Where path's folder leads: inside root's own final path, or elsewhere.
static OnDisk LeadsInside(ReplayScope* scope, const char* path, const char* root) {
  char folder[kNameSize];
  const char* slash = strrchr(path, '\\');
  if (!TextCopy(folder, path)) return OnDisk::kOutside;
  folder[slash - path + (slash - path == 2)] = '\0';  // "X:\" keeps its separator
  char finalFolder[kNameSize];
  char finalPath[kNameSize];
  char finalRoot[kNameSize];
  if (!FinalFolder(&scope->lastFolder, folder, finalFolder, sizeof finalFolder))
    return OnDisk::kGone;
  if (!TextFormat(finalPath, sizeof finalPath, "%s\\%s", finalFolder, slash + 1) ||
      !FinalFolder(&scope->lastRoot, root, finalRoot, sizeof finalRoot))
    return OnDisk::kOutside;
  return PathWithin(finalPath, finalRoot) ? OnDisk::kInside : OnDisk::kOutside;
}

void FindReplayScope(const char* destinationFolder, ReplayScope* scope) {
  if (!ResolvePath(destinationFolder, scope->destination, sizeof scope->destination))
    scope->destination[0] = '\0';
  char shared[kFolderSize];
  if (!GetAppDataStyleFolder("Styles", shared) ||
      !ResolvePath(shared, scope->shared, sizeof scope->shared))
    scope->shared[0] = '\0';
  scope->lastFolder.folder[0] = '\0';
  scope->lastRoot.folder[0] = '\0';
}

bool ReplayablePath(ReplayScope* scope, const char* line, char* path, size_t size) {
  char raw[kNameSize + kNameSize];  // the destination, "\" and a whole line: never cut
  char root[kNameSize];
  if (!LogLinePath(line, scope->destination, raw, sizeof raw) || !ResolvePath(raw, path, size) ||
      !FindAdmittingRoot(scope, path, root)) {
    Trace("NOT REPLAYED (outside the installed folders): %s", line);
    return false;
  }
  OnDisk where = LeadsInside(scope, path, root);
  if (where == OnDisk::kOutside) Trace("NOT REPLAYED (a link leads elsewhere): %s", line);
  return where == OnDisk::kInside;
}

void RemoveReplayedLine(const char* line, void* scope) {
  char path[kNameSize + kFolderSize];  // folder, "\" and a whole line: never cut
  if (!ReplayablePath(static_cast<ReplayScope*>(scope), line, path, sizeof path)) return;
  RemovePartFolderBeside(path);  // a killed run's, which no line names
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Trace("FOLDER: %s", path);
    if (!RemoveDirectoryA(path)) Trace("ERROR: could not remove folder");  // still holds files
  } else {
    DeleteFileA(path);
  }
}
