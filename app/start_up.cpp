#include "app/start_up.h"

#include <commctrl.h>
#include <windows.h>

#include "app/setup_description.h"
#include "app/single_run.h"
#include "base/installer_state.h"
#include "base/module_path.h"
#include "base/report.h"
#include "base/run_log.h"
#include "base/system_library.h"
#include "base/text.h"
#include "base/texts.h"
#include "discovery/folders.h"
#include "discovery/installations.h"
#include "shell/paint.h"

int InitControlLibraries() {
  INITCOMMONCONTROLSEX controls = {};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_BAR_CLASSES;
  if (!InitCommonControlsEx(&controls))
    ReportError("%s", kTextNoCommonControls);
  LoadSystemLibrary("RICHED32.DLL");  // stays loaded: the terms page uses its "RichEdit" class
  return 1;
}

bool StartUp(HINSTANCE instance, char* executableName, size_t executableNameSize) {
  if (!NewInstallerState(instance)) {
    ReportError("%s", kTextNoStateRecord);
    Shutdown();
    return false;
  }

  // A module path that cannot be read whole, or a folder too long for the
  // record, would silently point elsewhere (the root of the drive): refuse it.
  char folder[kNameSize];
  bool whole = ReadModuleFolder(nullptr, folder, sizeof folder, executableName, executableNameSize);
  if (whole && !TextCopy(installerState->sourceFolder, folder)) {
    whole = false;
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
  }
  if (!whole) {
    char setupPath[kNameSize];
    TextFormat(setupPath, sizeof setupPath, "%s\\setup.vsf", folder);
    ReportError(kTextCouldNotOpenFile, setupPath);
    Shutdown();
    return false;
  }
  // Silently: the first run shows. A silent run never waits: a script learns at once.
  if (!ClaimSingleRun(installerState->sourceFolder, !silentRun)) return false;

  if (!ReadSetupDescription()) return false;

  InitControlLibraries();
  AddGlobalAtoms();
  CreateFontsAndColors();

  ComputeDefaultDestinationFolder();
  Trace("Installing From: %s", installerState->sourceFolder);
  Trace("Program Name: %s", executableName);
  Trace("Checking Zentaro Installations");
  ScanInstallations();

  TextFormat(installerState->helpPath, sizeof installerState->helpPath, "%s\\help\\index.html",
             installerState->sourceFolder);
  return true;
}

