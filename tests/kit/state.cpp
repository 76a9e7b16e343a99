/*
 * Installs a scratch installer record and the two global atom values in place of the process-wide
 * ones for one owner's lifetime, and brings the worker globals and the installer window back to
 * rest between tests. ScratchState's initializers save the previous record and atoms before
 * NewInstallerState runs, and the destructor restores them. StartUi adds the atoms and fonts once
 * and sets uiStarted_, which tells the destructor whether there is anything of its own to delete.
 */
#include "kit/state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "discovery/folders.h"
#include "discovery/installations.h"
#include "engine/worker.h"
#include "kit/files.h"
#include "kit/processes.h"
#include "shell/installer_window.h"
#include "shell/paint.h"

HINSTANCE ProgramResources() {
  // Static, so setup.exe is mapped on the first call only and the same handle is returned for the
  // rest of the process.
  static HINSTANCE module =
      LoadLibraryExA(SetupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  return module;
}

ScratchState::ScratchState(HINSTANCE instance)
    : previous_(installerState),
      previousWindowAtom_(windowAtom),
      previousTabChainAtom_(tabChainAtom) {
  state_ = NewInstallerState(instance);
  // Cleared here and again at the end, so no test sees installations scanned by another.
  memset(installationTable, 0, sizeof installationTable);
}

ScratchState::~ScratchState() {
  // Fonts and atoms exist only if StartUi ran; without it there is nothing to delete.
  if (uiStarted_) {
    DeleteObject(state_->textFont);
    DeleteObject(state_->strongFont);
    DeleteObject(state_->titleFont);
    // Global atoms would outlive this process in the session.
    GlobalDeleteAtom(windowAtom);
    GlobalDeleteAtom(tabChainAtom);
  }
  windowAtom = previousWindowAtom_;
  tabChainAtom = previousTabChainAtom_;
  // The global goes back before the record is freed, so installerState never points at freed
  // memory.
  installerState = previous_;
  free(state_);
  memset(installationTable, 0, sizeof installationTable);
}

void ScratchState::UseMedium(const std::string& folder) {
  TextCopy(state_->sourceFolder, folder.c_str());
  TextFormat(state_->helpPath, sizeof state_->helpPath, "%s\\help\\index.html", folder.c_str());
  ComputeDefaultDestinationFolder();
}

void ScratchState::StartUi() {
  // A second call would add the atoms again and leak a second set of fonts.
  if (uiStarted_) return;
  uiStarted_ = true;
  AddGlobalAtoms();
  CreateFontsAndColors();
}

void ResetWorkerGlobals() {
  // The log is closed before the pointer is cleared, so its handle is not lost.
  if (installLogFile) fclose(installLogFile);
  installLogFile = nullptr;
  countOnly = 0;
  workerDone = 0;
  installFailed = 0;
  itemCount = 0;
  stopRequested = 0;
  failureMessage[0] = '\0';
  SetStatusText("%s", "");
}

HWND CurrentPage() { return InstallerInfo() ? InstallerInfo()->currentPage : nullptr; }

int CurrentPageNumber() { return InstallerInfo() ? InstallerInfo()->currentPageNumber : -1; }

void CloseInstallerWindow() {
  if (installerWindow) DestroyWindow(installerWindow);
  // Pumps this thread's messages for at most 60000 ms until no worker runs; the reset comes after,
  // so the flags are not cleared under a pass that is still going.
  PumpUntil([] { return !InstallerWorkerRunning(); }, 60000);
  ResetWorkerGlobals();
}
