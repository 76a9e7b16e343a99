#include "engine/folder_copy.h"

#include <windows.h>

#include <cstring>

#include "base/code_page.h"
#include "base/installer_state.h"
#include "base/report.h"
#include "base/system_library.h"
#include "base/text.h"
#include "base/texts.h"
#include "engine/file_copy.h"
#include "engine/install_log.h"
#include "engine/pass_state.h"
#include "engine/rollback.h"

// A destination path longer than this would give a log record ("*" + path) that
// the readers cannot replay whole.
static constexpr size_t kLoggablePathLength = kNameSize - 2;

using CreateDirectoryExFunction = int(WINAPI*)(HWND, const char*, const SECURITY_ATTRIBUTES*);
static bool shellFolderCreatorTried = false;
static CreateDirectoryExFunction shellFolderCreator = nullptr;

void CreateFolderWalk(const char* path, int depth) {
  char walk[kFolderSize];
  if (!TextCopy(walk, path)) return;  // a cut path would create folders nobody asked for

  char* separator = walk - 1;
  for (int i = 0; i <= depth; ++i) {
    separator = strchr(separator + 1, '\\');
    if (!separator) {
      CreateDirectoryA(walk, nullptr);
      return;
    }
  }
  char saved = separator[1];
  separator[1] = '\0';
  CreateDirectoryA(walk, nullptr);  // existing folders and the drive root fail quietly
  separator[1] = saved;
  CreateFolderWalk(walk, depth + 1);
}

void CreateFolderPath(const char* path) {
  if (countOnly.load()) return;
  if (!shellFolderCreatorTried) {
    shellFolderCreatorTried = true;
    HMODULE shell = LoadSystemLibrary("shell32.dll");  // never freed
    if (shell)
      shellFolderCreator = reinterpret_cast<CreateDirectoryExFunction>(
          reinterpret_cast<void*>(GetProcAddress(shell, "SHCreateDirectoryExA")));
  }
  if (shellFolderCreator) {
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, FALSE};
    shellFolderCreator(nullptr, path, &security);
  } else {
    CreateFolderWalk(path, 0);
  }
}

// Whether the folder copy's previous file was there already: its next one most
// likely is too (CopyFileWhole).
static bool lastDestinationExisted = false;

int InstallFile(const char* name, const char* sourcePath, const char* destinationPath,
                BOOL failIfExists) {
  if (countOnly.load()) {
    // The full 64-bit size: a file of 2 GiB or more must not count negative. (The
    // runtime's _stati64 asks the same and costs a microsecond more a file.)
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(sourcePath, GetFileExInfoStandard, &data))
      installerState->requiredBytes += static_cast<int64_t>(
          (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    ++installerState->fileCount;
    return 1;
  }

  if (strcmp(name, "ix") == 0) return 1;
  if (!CopyFileWhole(sourcePath, destinationPath, failIfExists, &lastDestinationExisted)) return 0;
  // A copy the log does not name would outlive every rollback and uninstall.
  if ((installLogFile && !WriteLogRecord(installLogFile, destinationPath)) ||
      (homeLogFile && !WriteLogRecord(homeLogFile, destinationPath))) {
    DeleteFileA(destinationPath);
    return kRecordNotWritten;
  }
  return 1;
}

// "fvh" at the end of a name, in any case, becomes "zts"; nothing else changes.
static void MakeDestinationName(const char* name, char* out, size_t size) {
  TextCopy(out, size, name);
  size_t length = strlen(out);
  if (length < 3) return;
  char* last = out + length - 3;
  // Whole characters only: in a double-byte code page the "f" may be a second byte.
  const char* p = out;
  while (p < last) p += CharacterBytes(p);
  if (p == last && ComparePathText(last, "fvh") == 0) memcpy(last, "zts", 3);
}

// The destination name cut at its last ".".
static void MakeDisplayName(const char* destinationName, char* out, size_t size) {
  TextCopy(out, size, destinationName);
  char* dot = strrchr(out, '.');
  if (dot) *dot = '\0';
}

// The listed entry's paths; false when either does not fit its buffer.
static bool ComposePaths(const char* source, const char* destination, const char* name,
                         const char* destinationName, char* sourcePath, char* destinationPath) {
  // Joined, not formatted: this runs for every file of both passes.
  return TextCopy(sourcePath, kNameSize, source) && TextAppend(sourcePath, kNameSize, "\\") &&
         TextAppend(sourcePath, kNameSize, name) &&
         TextCopy(destinationPath, kNameSize, destination) &&
         TextAppend(destinationPath, kNameSize, "\\") &&
         TextAppend(destinationPath, kNameSize, destinationName) &&
         strlen(destinationPath) <= kLoggablePathLength;
}

// Handles every listed entry of source. Null when all were handled, else the
// failure message of the entry that ended the copy.
static const char* HandleListing(HANDLE listing, WIN32_FIND_DATAA* entry, const char* source,
                                 const char* destination, const char* label, bool copying) {
  char displayName[MAX_PATH] = "";
  const char* failure = nullptr;
  do {
    const char* name = entry->cFileName;
    if (name[0] == '.') continue;
    if (copying && stopRequested.load()) return kMessageStopped;

    char destinationName[MAX_PATH];
    MakeDestinationName(name, destinationName, sizeof destinationName);
    MakeDisplayName(destinationName, displayName, sizeof displayName);
    if (copying) SetStatusText(kTextStatusLine, label, displayName);
    itemCount.fetch_add(1);

    char sourcePath[kNameSize];
    char destinationPath[kNameSize];
    int installed = ComposePaths(source, destination, name, destinationName, sourcePath,
                                 destinationPath)
                        ? InstallFile(name, sourcePath, destinationPath, FALSE)
                        : 0;
    if (installed == kRecordNotWritten) return kMessageLogRecord;
    if (installed != 1) failure = kMessageInstallFiles;
  } while (!failure && FindNextFileA(listing, entry));
  // Nobody shows the counting pass's lines as they change, only the last one, which the installing
  // page shows until the copying pass reaches its first file: only that one is formatted.
  if (!copying && displayName[0]) SetStatusText(kTextStatusLine, label, displayName);
  return failure;
}

int CopyFolderContents(const char* source, const char* destination, const char* label) {
  if (!destination || !destination[0] || !source || !source[0]) {
    Trace("FAILED: CopyFolderContents did not get a source or destination folder");
    UnwindInstaller("%s", kMessageNoFolders);
    return 0;
  }

  bool copying = !countOnly.load();
  lastDestinationExisted = false;
  if (copying) {
    CreateFolderPath(destination);
    if (GetFileAttributesA(destination) == INVALID_FILE_ATTRIBUTES) {
      UnwindInstaller(kMessageCreateFolder, destination);
      return 0;
    }
  }

  char pattern[kNameSize];
  if (!TextFormat(pattern, sizeof pattern, "%s\\*.*", source)) {
    UnwindInstaller("%s", kMessageInstallFiles);
    return 0;
  }
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA(pattern, &entry);
  const char* failure = nullptr;  // and none without a source folder: nothing to install
  if (listing != INVALID_HANDLE_VALUE) {
    failure = HandleListing(listing, &entry, source, destination, label, copying);
    FindClose(listing);
  }
  // The part folder of this copy's replacements goes with it, and so does one
  // that a killed run left here.
  if (copying) RemovePartFolder(destination);
  if (failure) {
    UnwindInstaller("%s", failure);
    return 0;
  }
  return 1;
}
