/*
 * Holds the process-wide installer record and the window-property atoms. NewInstallerState must
 * run before any code reads installerState. Shutdown posts the quit message and leaves the record
 * allocated.
 */
#include "base/installer_state.h"

#include <cstdlib>

#include "base/text.h"

InstallerState* installerState = nullptr;
int quitting = 0;
ATOM windowAtom = 0;
ATOM tabChainAtom = 0;

InstallerState* NewInstallerState(HINSTANCE instance) {
  auto* state = static_cast<InstallerState*>(calloc(1, sizeof(InstallerState)));
  if (!state) return nullptr;
  state->instance = instance;
  TextCopy(state->programName, kProgramName);
  installerState = state;
  return state;
}

void AddGlobalAtoms() {
  windowAtom = GlobalAddAtomA("windowAtom");
  tabChainAtom = GlobalAddAtomA("tabChainAtom");
}

int Shutdown() {
  // The message loop reads this flag and stops translating messages once it is set.
  quitting = 1;
  GlobalDeleteAtom(windowAtom);
  GlobalDeleteAtom(tabChainAtom);
  // The record is deliberately kept: a running installer worker still reads it.
  PostQuitMessage(0);
  return 1;
}
