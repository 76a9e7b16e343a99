#include "engine/package_home.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/code_page.h"
#include "base/installer_state.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "engine/file_copy.h"
#include "engine/install_log.h"
#include "engine/pass_state.h"
#include "engine/registration.h"

static constexpr char kUninstallerName[] = "uninstall.exe";
static constexpr char kSetupName[] = "setup.vsf";
static constexpr char kLogName[] = "install.log";

// home\name; false when it does not fit.
static bool HomePath(const char* name, char* path, size_t size) {
  return TextFormat(path, size, "%s\\%s", installerState->destinationFolder, name);
}

// uninstall.exe, and setup.vsf naming the volume this run installs (the
// uninstaller forms the registry names from it); with onlyMissing, only those
// that are not there.
static bool WriteOwnFiles(bool onlyMissing) {
  char self[kNameSize];
  char uninstaller[kNameSize];
  char setup[kNameSize];
  char description[kNameSize + 16];
  DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  bool written = length > 0 && length < sizeof self &&
                 HomePath(kUninstallerName, uninstaller, sizeof uninstaller) &&
                 HomePath(kSetupName, setup, sizeof setup) &&
                 TextFormat(description, sizeof description, "volumeName=%s",
                            installerState->volumeName);
  if (written && !(onlyMissing && GetFileAttributesA(uninstaller) != INVALID_FILE_ATTRIBUTES))
    written = CopyFileWhole(self, uninstaller, false);
  if (written && !(onlyMissing && GetFileAttributesA(setup) != INVALID_FILE_ATTRIBUTES))
    written = WriteFileWhole(setup, description, strlen(description));
  DWORD error = GetLastError();
  RemovePartFolder(installerState->destinationFolder);
  SetLastError(error);
  return written;
}

const char* OpenPackageHome() {
  if (!WriteOwnFiles(false)) {
    Trace("ERROR: could not write the uninstaller in %s (error %lu)",
          installerState->destinationFolder, GetLastError());
    return kMessageUninstallerInUse;
  }
  char log[kNameSize];
  if (!logInHome) {
    homeLogFile = HomePath(kLogName, log, sizeof log) ? OpenInstallLog(log) : nullptr;
    if (!homeLogFile) return kMessageLogOpen;
    Trace("Install log: %s", log);
  }
  if (!WriteLogLine(homeLogFile ? homeLogFile : installLogFile, kSetupName))
    return kMessageLogRecord;
  // The size of what this pass is about to install, until the pass settles the home.
  if (!RegisterPackage(installerState->programName, installerState->volumeName,
                       installerState->destinationFolder,
                       static_cast<uint64_t>(installerState->requiredBytes))) {
    Trace("ERROR: could not register the package (error %lu)", GetLastError());
    return kMessageNotRegistered;
  }
  return nullptr;
}

// The paths a home's log names, each a NUL-terminated piece of one block.
struct NamedFiles {
  char* text;
  size_t used, room;
  size_t* starts;
  size_t count, slots;
  bool whole;  // false when memory ran out: the list lacks some
};

template <typename T>
static bool Reserve(T** block, size_t* room, size_t need) {
  if (need <= *room) return true;
  size_t grown = *room ? *room : 1024;
  while (grown < need) grown *= 2;
  T* bigger = static_cast<T*>(realloc(*block, grown * sizeof(T)));
  if (!bigger) return false;
  *block = bigger;
  *room = grown;
  return true;
}

static void NoteFile(const char* line, void* context) {
  auto* files = static_cast<NamedFiles*>(context);
  char path[kNameSize + kFolderSize];  // the home, "\" and a whole line: never cut
  if (!LogLinePath(line, installerState->destinationFolder, path, sizeof path)) return;
  size_t length = strlen(path) + 1;
  if (!Reserve(&files->text, &files->room, files->used + length) ||
      !Reserve(&files->starts, &files->slots, files->count + 1)) {
    files->whole = false;
    return;
  }
  memcpy(files->text + files->used, path, length);
  files->starts[files->count++] = files->used;
  files->used += length;
}

static int ComparePaths(const void* a, const void* b) {
  return ComparePathText(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
}

// A file directly in the home is the home's own, never one the package installed.
static bool InHome(const char* path) {
  const char* slash = strrchr(path, '\\');
  char folder[kNameSize];
  return slash && TextCopy(folder, sizeof folder, path) &&
         (folder[slash - path] = '\0', ComparePathText(folder, installerState->destinationFolder) == 0);
}

// The lines of the files still there, each once ("*" and the path, CR LF) into
// out, which holds files->used + 2 characters a file and a terminator; their
// count and size.
static size_t KeepPresentFiles(const NamedFiles* files, const char** sorted, char* out,
                               uint64_t* bytes) {
  size_t kept = 0;
  char* end = out;
  for (size_t i = 0; i < files->count; ++i) {
    const char* path = sorted[i];
    if ((i > 0 && ComparePathText(path, sorted[i - 1]) == 0) || InHome(path)) continue;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      continue;
    *bytes += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    size_t length = strlen(path);
    *end++ = '*';
    memcpy(end, path, length);
    end += length;
    *end++ = '\r';
    *end++ = '\n';
    ++kept;
  }
  *end = '\0';
  return kept;
}

// Nothing of the package is left: the entry first, so that no entry ever
// points to an uninstaller that has gone.
static void RemovePackageHome() {
  RemoveRegistryEntries(installerState->programName, installerState->volumeName);
  for (const char* name : {kUninstallerName, kSetupName, kLogName}) {
    char path[kNameSize];
    if (HomePath(name, path, sizeof path)) DeleteFileA(path);
  }
  RemovePartFolder(installerState->destinationFolder);
  RemoveDirectoryA(installerState->destinationFolder);
}

// Writes the log's new text with the home's own line last, and registers.
static void KeepPackageHome(char* text, size_t size, const char* log, uint64_t bytes) {
  TextAppend(text, size, kSetupName);
  TextAppend(text, size, "\r\n");
  // A rollback that replayed the home's log took its own files too.
  if (!WriteOwnFiles(true)) Trace("ERROR: the uninstaller is missing in %s", log);
  if (!WriteFileWhole(log, text, strlen(text)))
    Trace("ERROR: could not write %s anew (error %lu)", log, GetLastError());
  RemovePartFolder(installerState->destinationFolder);
  if (!RegisterPackage(installerState->programName, installerState->volumeName,
                       installerState->destinationFolder, bytes))
    Trace("ERROR: could not register the package (error %lu)", GetLastError());
}

void SettlePackageHome() {
  if (homeLogFile) fclose(homeLogFile);
  homeLogFile = nullptr;
  char log[kNameSize];
  if (!installerState->destinationFolder[0] || !HomePath(kLogName, log, sizeof log)) return;

  NamedFiles files = {};
  files.whole = true;
  bool read = ReadLogLines(log, NoteFile, &files) != 0;
  // A log that is there but cannot be read, or read whole, may name anything: it stays.
  if ((!read && GetFileAttributesA(log) != INVALID_FILE_ATTRIBUTES) || !files.whole) {
    Trace("ERROR: could not read %s; the package home is left as it is", log);
  } else {
    const char** sorted = static_cast<const char**>(malloc((files.count + 1) * sizeof(char*)));
    size_t size = files.used + 2 * files.count + sizeof kSetupName + 2;
    char* text = static_cast<char*>(malloc(size));
    if (sorted && text) {
      for (size_t i = 0; i < files.count; ++i) sorted[i] = files.text + files.starts[i];
      qsort(sorted, files.count, sizeof(char*), ComparePaths);
      uint64_t bytes = 0;
      if (KeepPresentFiles(&files, sorted, text, &bytes) == 0)
        RemovePackageHome();
      else
        KeepPackageHome(text, size, log, bytes);
    }
    free(sorted);
    free(text);
  }
  free(files.text);
  free(files.starts);
}
