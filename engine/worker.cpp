#include "engine/worker.h"

#include <process.h>
#include <windows.h>

#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "discovery/folders.h"
#include "discovery/installations.h"
#include "engine/folder_copy.h"
#include "engine/install_log.h"
#include "engine/package_home.h"
#include "engine/rollback.h"

WorkerThreadStarter startWorkerThread = _beginthreadex;

// The thread of the latest pass, until the next pass has waited for it, and
// whether that pass copies (countOnly is the worker's to clear). UI thread only.
static HANDLE workerThread = nullptr;
static bool workerCopies = false;

static unsigned __stdcall WorkerThreadMain(void*) {
  RunInstallerWorker();
  return 0;
}

// The thread of the previous pass has set workerDone but may still be on its last
// steps: it is waited for, so that two passes never overlap.
static void WaitForPreviousWorker() {
  if (!workerThread) return;
  WaitForSingleObject(workerThread, INFINITE);
  CloseHandle(workerThread);
  workerThread = nullptr;
}

int StartInstallerWorker() {
  Trace("Starting installer thread.");
  WaitForPreviousWorker();
  workerCopies = !countOnly.load();
  uintptr_t thread = startWorkerThread(nullptr, 0, WorkerThreadMain, nullptr, 0, nullptr);
  if (thread == 0) {
    // Nobody else would ever set workerDone: end the pass here so no page waits for ever.
    TextCopy(failureMessage, kMessageNoThread);
    EndPass(true);
    return 0;
  }
  workerThread = reinterpret_cast<HANDLE>(thread);
  return 1;
}

void PrepareCountingPass() {
  installerState->requiredBytes = 0;
  installerState->fileCount = 0;
  installFailed.store(0);
  countOnly.store(1);
  workerDone.store(0);
}

void PrepareCopyingPass() {
  countOnly.store(0);
  installFailed.store(0);
  itemCount.store(0);
  workerDone.store(0);
}

int StartCountingPass() {
  PrepareCountingPass();
  return StartInstallerWorker();
}

int StartCopyingPass() {
  PrepareCopyingPass();
  return StartInstallerWorker();
}

int InstallerWorkerRunning() {
  return workerThread && WaitForSingleObject(workerThread, 0) == WAIT_TIMEOUT;
}

void WaitForInstallerWorker() {
  if (workerThread) WaitForSingleObject(workerThread, INFINITE);
}

HANDLE StopInstallerWorker() {
  if (!InstallerWorkerRunning() || !workerCopies) return nullptr;
  // The file being copied is finished first; there is no deadline for it.
  stopRequested.store(1);
  return workerThread;
}

// The log of record of the pass. A home's log that is not there yet is an empty
// log: the counting pass writes nothing and a rollback reads the log anew by its
// path, so the null device stands in for it and the counting pass makes no home.
static FILE* OpenLogOfRecord(const char* path, bool copying) {
  if (logInHome && !copying && GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
    return fopen("NUL", "a+");
  return OpenInstallLog(path);
}

// Copying pass, before its first file, the home folder made: the package home's
// own files and the registration. False after the rollback of a failure.
static bool MakePackageHome() {
  const char* home = installerState->destinationFolder;
  DWORD attributes = home[0] ? GetFileAttributesA(home) : INVALID_FILE_ATTRIBUTES;
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    UnwindInstaller(kMessageCreateFolder, home);
    return false;
  }
  const char* failure = OpenPackageHome();
  if (failure) UnwindInstaller("%s", failure);
  return !failure;
}

void RunInstallerWorker() {
  bool copying = !countOnly.load();
  // The home first: it may hold the log of record.
  if (copying && installerState->destinationFolder[0])
    CreateFolderPath(installerState->destinationFolder);
  char logPath[kNameSize];
  installLogFile =
      InstallLogPath(logPath, sizeof logPath) ? OpenLogOfRecord(logPath, copying) : nullptr;
  if (!installLogFile) {
    DWORD openError = GetLastError();
    // Before workerDone: the error page and a silent run's log show it.
    TextCopy(failureMessage, kMessageLogOpen);
    EndPass(true);
    SetLastError(openError);  // the report carries the open's system text
    ReportError("%s", kTextLogUnwritable);
    return;
  }
  Trace("Install log: %s", logPath);
  if (copying && !MakePackageHome()) return;

  // A rollback closes the log and has already set installFailed and workerDone.
  // (The log, not installFailed, tells: the counting pass may start with a stale
  // installFailed, and must still end with workerDone.)
  InstallStyleSet("styles_studio", 1);
  if (!installLogFile) return;

  InstallStyleSet("styles_home", 0);  // finding nothing eligible is no failure
  // The end of the program came during the last file: the user quit before the
  // set was complete, so it goes like any other stopped pass.
  if (installLogFile && copying && stopRequested.load()) {
    UnwindInstaller("%s", kMessageStopped);
    return;
  }
  if (installLogFile) {
    fclose(installLogFile);
    installLogFile = nullptr;
    if (copying) SettlePackageHome();
  }
  // Cleared before workerDone: once a page sees the pass end, it may set up the
  // next one, which this thread must not touch any more.
  countOnly.store(0);
  EndPass(false);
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
