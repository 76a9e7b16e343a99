#pragma once
// The installer's process-wide state for a test or a benchmark figure: a
// scratch installer record with start-up's steps taken on it, and the worker's
// globals back at rest.
#include <windows.h>

#include <string>

#include "base/installer_state.h"

// setup.exe loaded as a data file: the bitmaps and icons of the program.
HINSTANCE ProgramResources();

// A fresh record from NewInstallerState as the global for the owner's lifetime,
// with an empty installation table. At the end the record and what StartUi
// made go, and the previous record and atoms come back.
class ScratchState {
 public:
  explicit ScratchState(HINSTANCE instance = nullptr);
  ~ScratchState();
  ScratchState(const ScratchState&) = delete;
  ScratchState& operator=(const ScratchState&) = delete;
  InstallerState* operator->() const { return state_; }
  InstallerState* get() const { return state_; }

  // sourceFolder, helpPath and destinationFolder of the medium in folder, as start-up sets them.
  void UseMedium(const std::string& folder);
  // Start-up's steps before the first window: the two atoms, the fonts and the
  // tint (once). The control libraries are left to InitControlLibraries: it
  // loads the rich-edit library for the rest of the process.
  void StartUi();

 private:
  InstallerState* state_;
  InstallerState* previous_;
  ATOM previousWindowAtom_, previousTabChainAtom_;
  bool uiStarted_ = false;
};

// A scratch record over the program's resources, its medium set and the UI
// steps taken: what the windows and pages need.
class UiState : public ScratchState {
 public:
  explicit UiState(const std::string& medium = "") : ScratchState(ProgramResources()) {
    UseMedium(medium);
    StartUi();
  }
};

// Worker globals back to the idle state (flags clear, no log, empty texts).
void ResetWorkerGlobals();

// The page the installer window of this process shows and its ShowPage number
// (the error page's is 0); null and -1 while there is no window.
HWND CurrentPage();
int CurrentPageNumber();

// Destroys the installer window of this process, if there is one, and waits
// for a pass that a page started (it still reads the record); then the worker
// globals go back to rest.
void CloseInstallerWindow();
