#include "uninstall/uninstall_run.h"

#include <windows.h>

#include <cstdio>

#include "base/installer_state.h"
#include "base/module_path.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "engine/install_log.h"
#include "uninstall/self_removal.h"

static constexpr char kUninstallList[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
static constexpr char kMakerKey[] = "SOFTWARE\\Vantrel Contentries";

// "%s - %s" of two 1024-character names, never cut: a cut name could be another package's.
static constexpr int kEntryNameSize = 2 * kNameSize + 4;
static constexpr int kEntryKeySize = kEntryNameSize + sizeof kUninstallList + 1;

bool FindUninstallerFolder(char* folder, size_t size) {
  char path[kNameSize];
  HINSTANCE instance = installerState ? installerState->instance : nullptr;
  DWORD length = GetModuleFileNameA(instance, path, sizeof path);
  if (length == 0) return false;
  if (length >= sizeof path) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  char name[kNameSize];
  SplitModulePath(path, name, sizeof name);
  if (!TextCopy(folder, size, path)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  return true;
}

static void RemoveLoggedPath(const char* line, const char* folder) {
  char path[kNameSize + kFolderSize];  // folder, "\" and a whole line: never cut
  if (!LogLinePath(line, folder, path, sizeof path)) return;

  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Trace("FOLDER: %s", path);
    if (!RemoveDirectoryA(path)) Trace("ERROR: could not remove folder");  // still holds files
  } else {
    DeleteFileA(path);
  }
}

int ReplayLogFile(const char* logPath, const char* folder) {
  // Binary, with CR LF taken apart by hand: a text stream would end the file at
  // the first Ctrl+Z byte, and only the real end of the file may end the replay.
  FILE* log = fopen(logPath, "rb");
  if (!log) return 0;

  char line[kNameSize];
  size_t length = 0;
  bool holdsNul = false;
  int c;
  while ((c = getc(log)) != EOF) {
    if (c == '\r') {
      int next = getc(log);
      if (next == '\n')
        c = '\n';
      else if (next != EOF)
        ungetc(next, log);
    }
    if (c == '\n') {
      line[length] = '\0';
      // The installer never logs a NUL; a path cut at one would name another file.
      if (!holdsNul) RemoveLoggedPath(line, folder);
      length = 0;
      holdsNul = false;
      continue;
    }
    if (length < sizeof line - 1) {  // the rest of an over-long line is dropped
      if (c == '\0') holdsNul = true;
      line[length++] = static_cast<char>(c);
    }
  }
  fclose(log);  // text after the last line feed is no complete line
  return 1;
}

int RemoveRegistryEntries(const char* programName, const char* volumeName) {
  char entryName[kEntryNameSize];
  char entryKey[kEntryKeySize];
  TextFormat(entryName, sizeof entryName, "%s - %s", programName, volumeName);
  TextFormat(entryKey, sizeof entryKey, "%s\\%s", kUninstallList, entryName);

  HKEY key;
  if (RegOpenKeyA(HKEY_LOCAL_MACHINE, entryKey, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, "DisplayName");
    RegDeleteValueA(key, "UninstallString");
    RegCloseKey(key);
  }
  if (RegOpenKeyA(HKEY_LOCAL_MACHINE, kUninstallList, &key) == ERROR_SUCCESS) {
    RegDeleteKeyA(key, entryName);
    RegCloseKey(key);
  }
  if (RegOpenKeyA(HKEY_LOCAL_MACHINE, kMakerKey, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, entryName);
    RegCloseKey(key);
  }
  return 1;
}

int ReplayInstallLog() {
  char folder[kFolderSize];
  char logPath[kNameSize];
  if (!FindUninstallerFolder(folder, sizeof folder)) {
    ReportError("%s", kTextLogUnreadable);
    return 0;
  }
  TextCopy(installerState->destinationFolder, folder);
  TextFormat(logPath, sizeof logPath, "%s\\install.log", folder);

  if (!ReplayLogFile(logPath, folder)) {
    ReportError("%s", kTextLogUnreadable);
    return 0;
  }
  DeleteFileA(logPath);
  RemoveRegistryEntries(installerState->programName, installerState->volumeName);
  WriteSelfRemovalScript();
  return 1;
}

int RunUninstall() {
  // Without a log nothing was removed: claiming success would be false.
  if (ReplayInstallLog()) {
    char message[kNameSize + 64];
    TextFormat(message, sizeof message, kTextUninstalled, installerState->programName);
    MessageBoxA(nullptr, message, kCaptionComplete, MB_OK);
  }
  Shutdown();
  return 1;
}
