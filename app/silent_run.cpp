#include "app/silent_run.h"

#include "app/command_line.h"
#include "base/installer_state.h"
#include "base/run_log.h"
#include "base/texts.h"
#include "engine/worker.h"
#include "uninstall/self_removal.h"
#include "uninstall/uninstall_run.h"

// The pass has ended: whether it failed, its message in the run log if so.
static bool PassFailed() {
  if (!installFailed.load()) return false;
  if (failureMessage[0]) RunLogLine("%s", failureMessage);
  return true;
}

static int InstallSilently() {
  StartCountingPass();
  WaitForInstallerWorker();
  if (PassFailed()) return kExitPassFailed;
  // The space check's two outcomes that leave nothing to install.
  if (installerState->eligibleCount == 0) {
    RunLogLine("%s", kTextNoEligibleHost);
    return kExitNothingToDo;
  }
  if (installerState->fileCount == 0) {
    RunLogLine("%s", kTextNothingToInstall);
    return kExitNothingToDo;
  }
  StartCopyingPass();
  WaitForInstallerWorker();
  return PassFailed() ? kExitPassFailed : kExitDone;
}

int RunSilently(bool uninstallMode) {
  if (uninstallMode) {
    if (!ReplayInstallLog()) return kExitNotStarted;
    WriteSelfRemovalScript();
    return kExitDone;
  }
  return InstallSilently();
}
