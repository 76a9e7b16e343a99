#include "uninstall/uninstall_run.h"

#include <windows.h>

#include <cstdio>

#include "base/installer_state.h"
#include "base/module_path.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "engine/file_copy.h"
#include "engine/install_log.h"
#include "engine/replay_scope.h"
#include "uninstall/self_removal.h"

static constexpr char kUninstallList[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
static constexpr char kMakerKey[] = "SOFTWARE\\Vantrel Contentries";

// "%s - %s" of two 1024-character names, never cut: a cut name could be another package's.
static constexpr int kEntryNameSize = 2 * kNameSize + 4;
static constexpr int kEntryKeySize = kEntryNameSize + sizeof kUninstallList + 1;

bool FindUninstallerFolder(char* folder, size_t size) {
  HINSTANCE instance = installerState ? installerState->instance : nullptr;
  return ReadModuleFolder(instance, folder, size, nullptr, 0);
}

static void RemoveLoggedPath(const char* line, const ReplayScope* scope) {
  char path[kNameSize + kFolderSize];  // folder, "\" and a whole line: never cut
  if (!ReplayablePath(scope, line, path, sizeof path)) return;

  RemovePartFolderBeside(path);  // a killed run's, which no line names
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Trace("FOLDER: %s", path);
    if (!RemoveDirectoryA(path)) Trace("ERROR: could not remove folder");  // still holds files
  } else {
    DeleteFileA(path);
  }
}

static void RemoveLoggedLine(const char* line, void* scope) {
  RemoveLoggedPath(line, static_cast<const ReplayScope*>(scope));
}

int ReplayLogFile(const char* logPath, const char* folder) {
  ReplayScope scope;
  FindReplayScope(folder, &scope);
  return ReadLogLines(logPath, RemoveLoggedLine, &scope);
}

// The three removals in one registry view (KEY_WOW64_64KEY or KEY_WOW64_32KEY).
static void RemoveEntriesInView(const char* entryName, const char* entryKey, REGSAM view) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entryKey, 0, KEY_SET_VALUE | view, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, "DisplayName");
    RegDeleteValueA(key, "UninstallString");
    RegCloseKey(key);
  }
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallList, 0, KEY_ALL_ACCESS | view, &key) ==
      ERROR_SUCCESS) {
    RegDeleteKeyExA(key, entryName, view, 0);
    RegCloseKey(key);
  }
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMakerKey, 0, KEY_SET_VALUE | view, &key) ==
      ERROR_SUCCESS) {
    RegDeleteValueA(key, entryName);
    RegCloseKey(key);
  }
}

int RemoveRegistryEntries(const char* programName, const char* volumeName) {
  char entryName[kEntryNameSize];
  char entryKey[kEntryKeySize];
  TextFormat(entryName, sizeof entryName, "%s - %s", programName, volumeName);
  TextFormat(entryKey, sizeof entryKey, "%s\\%s", kUninstallList, entryName);
  // Whatever registered the package may have been a 32-bit program, whose
  // entries sit in the 32-bit view of the registry.
  RemoveEntriesInView(entryName, entryKey, KEY_WOW64_64KEY);
  RemoveEntriesInView(entryName, entryKey, KEY_WOW64_32KEY);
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
