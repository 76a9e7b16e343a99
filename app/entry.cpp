#include "app/entry.h"

#include <commctrl.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "app/installer_state.h"
#include "app/report.h"
#include "app/setup_description.h"
#include "app/text.h"
#include "discovery/folders.h"
#include "discovery/installations.h"
#include "engine/worker.h"
#include "shell/installer_window.h"
#include "shell/paint.h"
#include "uninstall/uninstall_run.h"

InstallerState* installerState = nullptr;
int quitting = 0;
ATOM windowAtom = 0;
ATOM tabChainAtom = 0;

int Shutdown() {
  quitting = 1;
  GlobalDeleteAtom(windowAtom);
  GlobalDeleteAtom(tabChainAtom);
  // The record is deliberately kept: a running installer worker still reads it.
  PostQuitMessage(0);
  return 1;
}

bool SplitModulePath(char* path, char* executableName, size_t executableNameSize) {
  char* separator = nullptr;
  for (char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') separator = p;
  if (!separator) {
    TextCopy(executableName, executableNameSize, path);
    path[0] = '\0';
    return false;
  }
  TextCopy(executableName, executableNameSize, separator + 1);
  *separator = '\0';
  return true;
}

bool IsUninstallName(const char* executableName) {
  return _stricmp(executableName, "uninstall.exe") == 0;
}

bool IsQuitChord(const MSG& msg, bool altDown) {
  return msg.message == WM_SYSKEYDOWN && msg.wParam == 'X' && altDown;
}

int InitControlLibraries() {
  INITCOMMONCONTROLSEX controls = {};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_BAR_CLASSES;
  if (!InitCommonControlsEx(&controls))
    ReportError("Unable to initialize Windows common control library.  This software cannot be "
                "run with this installation of Windows.");
  LoadLibraryA("RICHED32.DLL");  // stays loaded: the terms page uses its "RichEdit" class
  return 1;
}

int RunMessageLoop() {
  MSG msg = {};
  // GetMessageA answers -1 on a broken call; treat it as the end, not a message.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (IsQuitChord(msg, (GetKeyState(VK_MENU) & 0x8000) != 0)) {
      Shutdown();
      continue;
    }
    if (!quitting && installerState && installerState->mainWindow &&
        msg.hwnd == installerState->mainWindow)
      TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}

// Start-up up to the mode choice. Returns false when the program must end at once.
static bool StartUp(HINSTANCE instance, char* executableName, size_t executableNameSize) {
  installerState = static_cast<InstallerState*>(calloc(1, sizeof(InstallerState)));
  if (!installerState) {
    ReportError("Could not allocate ifs");
    Shutdown();
    return false;
  }
  installerState->instance = instance;

  char modulePath[kNameSize];
  DWORD length = GetModuleFileNameA(nullptr, modulePath, sizeof modulePath);
  if (length == 0 || length >= sizeof modulePath) modulePath[0] = '\0';
  SplitModulePath(modulePath, executableName, executableNameSize);
  // A folder too long for the record would silently point elsewhere: refuse it.
  if (!TextCopy(installerState->sourceFolder, modulePath)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    ReportError("Could not open file %s\\setup.vsf", modulePath);
    Shutdown();
    return false;
  }

  TextCopy(installerState->programName, kProgramName);
  if (!ReadSetupDescription()) return false;

  InitControlLibraries();
  windowAtom = GlobalAddAtomA("windowAtom");
  tabChainAtom = GlobalAddAtomA("tabChainAtom");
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

static void AskAndUninstall() {
  char question[kNameSize];
  TextFormat(question, sizeof question, "Are you sure you want to uninstall %s - %s?",
             installerState->programName, installerState->volumeName);
  if (MessageBoxA(nullptr, question, "Uninstall", MB_YESNO) == IDYES)
    RunUninstall();  // ends with Shutdown
  else
    Shutdown();
}

int RunInstaller(HINSTANCE instance) {
  char executableName[kNameSize] = "";
  if (!StartUp(instance, executableName, sizeof executableName)) return 0;

  if (IsUninstallName(executableName)) {
    AskAndUninstall();
  } else {
    Trace("Starting Installation");
    // Without its window the install mode has no way for the user to act or to
    // quit, so end at once rather than wait in a loop no one can reach.
    if (!CreateInstallerWindow()) Shutdown();
  }
  int exitCode = RunMessageLoop();
  // However the loop ended (Close, Alt+X, the close box), a copying pass must not
  // be cut off mid-way: it stops at a file boundary and rolls back first.
  EndInstallerWorker();
  return exitCode;
}
