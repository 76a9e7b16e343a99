#include "engine/rollback.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "base/installer_state.h"
#include "base/report.h"
#include "base/text.h"
#include "base/texts.h"
#include "engine/install_log.h"
#include "engine/package_home.h"
#include "engine/pass_state.h"
#include "engine/replay_scope.h"

static constexpr size_t kScratchSize = 12192;

static void ComposeFailureMessage(const char* format, va_list args) {
  char* scratch = static_cast<char*>(malloc(kScratchSize));
  if (!scratch) {
    TextCopy(failureMessage, kMessageProblem);
    return;
  }
  TextFormatV(scratch, kScratchSize, format, args);
  TextCopy(failureMessage, scratch);  // its first 1023 characters
  free(scratch);
}

int UnwindInstaller(const char* format, ...) {
  va_list args;
  va_start(args, format);
  ComposeFailureMessage(format, args);
  va_end(args);
  Trace("UNWIND INSTALLER: %s", failureMessage);

  if (!installLogFile) {
    ReportError("%s", kTextLogUnreadable);
    // The pass is over all the same: the waiting page must not wait for ever.
    EndPass(true);
    return 0;
  }

  // Every line, earlier runs' included, read anew as the uninstaller reads it;
  // a record cut off by a full disk is dropped first.
  fclose(installLogFile);
  installLogFile = nullptr;
  char logPath[kNameSize];
  if (InstallLogPath(logPath, sizeof logPath)) {
    CutLogToWholeLines(logPath);
    ReplayScope scope;
    FindReplayScope(installerState->destinationFolder, &scope);
    ReadLogLines(logPath, RemoveReplayedLine, &scope);
  }

  SettlePackageHome();  // what the replay took no longer counts as installed

  EndPass(true);
  return 1;
}
