/*
 * Runs uninstall mode. It finds the running module's folder, replays install.log from that folder
 * to delete what was installed, and then deletes the log and clears the registry entries. Only
 * when the log could be read does it show the completion box and start the self-removal script.
 * Shutdown follows in either case.
 */
#include "uninstall/uninstall_run.h"

#include <windows.h>

#include <cstdio>

#include "base/installer_state.h"
#include "base/module_path.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "engine/install_log.h"
#include "engine/registration.h"
#include "engine/replay_scope.h"
#include "uninstall/self_removal.h"

bool FindUninstallerFolder(char* folder, size_t size) {
  // When installerState is null, a null instance is passed on instead of dereferencing it.
  HINSTANCE instance = installerState ? installerState->instance : nullptr;
  return ReadModuleFolder(instance, folder, size, nullptr, 0);
}

int ReplayLogFile(const char* logPath, const char* folder) {
  ReplayScope scope;
  FindReplayScope(folder, &scope);
  return ReadLogLines(logPath, RemoveReplayedLine, &scope);
}

int ReplayInstallLog() {
  char folder[kFolderSize];
  char logPath[kNameSize];
  if (!FindUninstallerFolder(folder, sizeof folder)) {
    ReportError("%s", kTextLogUnreadable);
    return 0;
  }
  // This is stored before the replay so that the self-removal script later targets the uninstaller
  // in this folder.
  TextCopy(installerState->destinationFolder, folder);
  TextFormat(logPath, sizeof logPath, "%s\\install.log", folder);

  if (!ReplayLogFile(logPath, folder)) {
    ReportError("%s", kTextLogUnreadable);
    return 0;
  }
  // The log is removed and the registry cleaned only after the log could be read and replayed.
  DeleteFileA(logPath);
  RemoveRegistryEntries(installerState->programName, installerState->volumeName);
  return 1;
}

int RunUninstall() {
  // Without a log nothing was removed: claiming success would be false.
  if (ReplayInstallLog()) {
    char message[kNameSize + 64];
    TextFormat(message, sizeof message, kTextUninstalled, installerState->programName);
    MessageBoxA(nullptr, message, kCaptionComplete, MB_OK);
    // Only now: however long the box stayed open, the script's retries begin
    // as this process ends.
    WriteSelfRemovalScript();
  }
  // This is reached whether or not the replay succeeded.
  Shutdown();
  return 1;
}
