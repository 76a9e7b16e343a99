#include "engine/worker.h"

#include <process.h>
#include <windows.h>

#include <cstdarg>

#include "app/report.h"
#include "app/text.h"
#include "discovery/folders.h"
#include "discovery/installations.h"
#include "engine/folder_copy.h"
#include "engine/rollback.h"

std::atomic<int> countOnly{0};
std::atomic<int> workerDone{0};
std::atomic<int> installFailed{0};
std::atomic<int> itemCount{0};
std::atomic<int> stopRequested{0};
char failureMessage[kNameSize];
FILE* installLogFile = nullptr;
WorkerThreadStarter startWorkerThread = _beginthread;

// Set before the thread starts, cleared by the thread as its last act.
static std::atomic<int> workerRunning{0};

static char statusText[kStatusTextSize];
// A slim lock: std::mutex would pull most of the C++ runtime into setup.exe.
static SRWLOCK statusTextLock = SRWLOCK_INIT;

void SetStatusText(const char* format, ...) {
  // Formatted outside the lock, so the UI thread waits only for the copy.
  char text[kStatusTextSize];
  va_list args;
  va_start(args, format);
  TextFormatV(text, sizeof text, format, args);
  va_end(args);
  AcquireSRWLockExclusive(&statusTextLock);
  TextCopy(statusText, text);
  ReleaseSRWLockExclusive(&statusTextLock);
}

void CopyStatusText(char* out, size_t size) {
  AcquireSRWLockShared(&statusTextLock);
  TextCopy(out, size, statusText);
  ReleaseSRWLockShared(&statusTextLock);
}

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
    TextCopy(failureMessage, "The installer was unable to start the installation.");
    installFailed.store(1);
    workerDone.store(1, std::memory_order_release);
    return 0;
  }
  return 1;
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
    installFailed.store(1);
    workerDone.store(1, std::memory_order_release);
    SetLastError(openError);  // the report carries the open's system text
    ReportError("Could not open log file for writing");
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
  workerDone.store(1, std::memory_order_release);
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
      if (!CopyFolderContents(source, shared, "Scenestyles for Studio")) return 0;
    } else if (installerState->homeCount != 0 || installerState->studioCount != 0) {
      if (!CopyFolderContents(source, shared, "Scenestyles")) return 0;
    }
  }

  const char* label = studioRules ? "Scenestyles for Studio" : "Scenestyles";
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
