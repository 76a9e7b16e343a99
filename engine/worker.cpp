#include "engine/worker.h"

#include <process.h>
#include <windows.h>

#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "discovery/folders.h"
#include "discovery/installations.h"
#include "engine/folder_copy.h"
#include "engine/rollback.h"

WorkerThreadStarter startWorkerThread = _beginthread;

// Set before the thread starts, cleared by the thread as its last act.
static std::atomic<int> workerRunning{0};

static void __cdecl WorkerThreadMain(void*) {
  RunInstallerWorker();
  workerRunning.store(0, std::memory_order_release);
}

int StartInstallerWorker() {
  Trace("Starting installer thread.");
  workerRunning.store(1);
  if (startWorkerThread(WorkerThreadMain, 0, nullptr) == static_cast<uintptr_t>(-1)) {
    workerRunning.store(0);
    // Nobody else would ever set workerDone: end the pass here so no page waits for ever.
    TextCopy(failureMessage, kMessageNoThread);
    EndPass(true);
    return 0;
  }
  return 1;
}

int StartCountingPass() {
  installerState->requiredBytes = 0;
  installerState->fileCount = 0;
  installFailed.store(0);
  countOnly.store(1);
  workerDone.store(0);
  return StartInstallerWorker();
}

int StartCopyingPass() {
  countOnly.store(0);
  installFailed.store(0);
  itemCount.store(0);
  workerDone.store(0);
  return StartInstallerWorker();
}

int InstallerWorkerRunning() { return workerRunning.load(std::memory_order_acquire); }

int EndInstallerWorker() {
  if (!InstallerWorkerRunning() || countOnly.load()) return 1;
  stopRequested.store(1);
  // The file being copied is finished first; there is no deadline for it.
  while (InstallerWorkerRunning()) Sleep(10);
  return 1;
}

void RunInstallerWorker() {
  char logPath[kNameSize];
  TextFormat(logPath, sizeof logPath, "%s\\install.log", installerState->sourceFolder);
  installLogFile = fopen(logPath, "a+");
  if (!installLogFile) {
    DWORD openError = GetLastError();
    EndPass(true);
    SetLastError(openError);  // the report carries the open's system text
    ReportError("%s", kTextLogUnwritable);
    return;
  }

  // A rollback closes the log and has already set installFailed and workerDone.
  // (The log, not installFailed, tells: the counting pass may start with a stale
  // installFailed, and must still end with workerDone.)
  InstallStyleSet("styles_studio", 1);
  if (!installLogFile) return;

  InstallStyleSet("styles_home", 0);  // finding nothing eligible is no failure
  if (installLogFile) {
    fclose(installLogFile);
    installLogFile = nullptr;
  }
  EndPass(false);
  if (countOnly.load()) countOnly.store(0);
}

static bool AnyEligibleInstallation() {
  for (const InstallationRecord& record : installationTable)
    if (record.buildNumber >= kFirstEligibleBuild) return true;
  return false;
}

int InstallStyleSet(const char* sourceFolderName, int studioRules) {
  char source[kNameSize];
  TextFormat(source, sizeof source, "%s\\%s", installerState->sourceFolder, sourceFolderName);

  if (!AnyEligibleInstallation()) {
    Trace("No 4.0 or later installs, skipping style installation");
    return 0;
  }

  if (installerState->commonDataCount != 0) {
    // An undeterminable shared folder stays empty, which the folder copy refuses (4016).
    char shared[kFolderSize];
    GetAppDataStyleFolder("Styles", shared);
    if (studioRules && installerState->studioCount != 0) {
      if (!CopyFolderContents(source, shared, kLabelStudioStyles)) return 0;
    } else if (installerState->homeCount != 0 || installerState->studioCount != 0) {
      if (!CopyFolderContents(source, shared, kLabelStyles)) return 0;
    }
  }

  const char* label = studioRules ? kLabelStudioStyles : kLabelStyles;
  for (const InstallationRecord& record : installationTable) {
    if (record.buildNumber < kFirstEligibleBuild || record.buildNumber >= kFirstSharedOnlyBuild)
      continue;
    if (studioRules && record.sku != kSkuStudio) continue;
    char destination[kNameSize];
    if (!TextFormat(destination, sizeof destination, "%sstyles", record.installFolder)) {
      UnwindInstaller("%s", kMessageInstallFiles);
      return 0;
    }
    if (!CopyFolderContents(source, destination, label)) return 0;
  }
  return 1;
}
