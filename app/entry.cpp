#include "app/entry.h"

#include <windows.h>

#include <cstring>

#include "app/command_line.h"
#include "app/silent_run.h"
#include "app/single_run.h"
#include "app/start_up.h"
#include "base/code_page.h"
#include "base/installer_state.h"
#include "base/module_path.h"
#include "base/report.h"
#include "base/run_log.h"
#include "base/text.h"
#include "base/texts.h"
#include "engine/install_log.h"
#include "engine/worker.h"
#include "pages/page_table.h"
#include "pages/pass_timer.h"
#include "shell/installer_window.h"
#include "uninstall/uninstall_run.h"

bool IsUninstallName(const char* executableName) {
  return ComparePathText(executableName, "uninstall.exe") == 0;
}

bool IsQuitChord(const MSG& msg, bool altDown) {
  return msg.message == WM_SYSKEYDOWN && msg.wParam == 'X' && altDown;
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

static void AskAndUninstall() {
  char question[kNameSize];
  TextFormat(question, sizeof question, kTextUninstallQuestion, installerState->programName,
             installerState->volumeName);
  if (MessageBoxA(nullptr, question, kCaptionUninstall, MB_YESNO) == IDYES)
    RunUninstall();  // ends with Shutdown
  else
    Shutdown();
}

// The run log of /LOG, with the mode on its first line.
static void OpenRequestedRunLog(const CommandLine& commandLine) {
  if (!commandLine.logPath[0]) return;
  char folder[kNameSize];
  char name[kNameSize] = "";
  ReadModuleFolder(nullptr, folder, sizeof folder, name, sizeof name);
  char mode[64];
  TextFormat(mode, sizeof mode, "%s, %s", IsUninstallName(name) ? "uninstall" : "install",
             commandLine.silent ? "silent" : "wizard");
  OpenRunLog(commandLine.logPath, GetCommandLineA(), mode);
}

// The wizard, or the uninstall question; until the message loop ends.
static int RunWithWindows(bool uninstallMode) {
  if (uninstallMode) {
    AskAndUninstall();
  } else {
    Trace("Starting Installation");
    // Without its window the install mode has no way for the user to act or to
    // quit, so end at once rather than wait in a loop no one can reach.
    if (!CreateInstallerWindow(&wizardPages)) Shutdown();
  }
  int exitCode = RunMessageLoop();
  EndWizard();
  return exitCode;
}

// Waits for thread while this thread answers its messages: another program's
// SendMessage (a broadcast) must not hang until a rollback is done. Timers and
// input are dropped: a page's tick or key would move on to another page.
static void WaitAnswering(HANDLE thread) {
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {  // answers sent messages
      bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                   (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
      if (!input && msg.message != WM_TIMER && msg.message != WM_QUIT) DispatchMessageA(&msg);
    }
  }
}

void EndWizard() {
  // Asked before the window goes: hiding can take seconds, and a pass that
  // ended meanwhile would be kept although the user had quit.
  HANDLE pass = StopInstallerWorker();
  MarkRunEnding();
  if (InstallerWindowInfo* info = InstallerInfo()) StopPassTimer(info->currentPage);
  // The rollback may take minutes; the window goes at once rather than stand
  // there without reacting, where a user would end the process and with it the
  // rollback.
  if (installerState->mainWindow) ShowWindow(installerState->mainWindow, SW_HIDE);
  if (pass) WaitAnswering(pass);
}

int RunInstaller(HINSTANCE instance) {
  CommandLine commandLine;
  ParseCommandLine(ProgramArguments(), &commandLine);
  silentRun = commandLine.silent;
  OpenRequestedRunLog(commandLine);
  // Without /S, words of others' launchers are ignored; with /S nothing unclear runs.
  if (commandLine.usage || commandLine.logTooLong || (silentRun && commandLine.unknown)) {
    RunLogLine("%s", kTextSwitches);
    if (!silentRun) MessageBoxA(nullptr, kTextSwitches, kTextInstallerTitle, MB_OK);
    return CloseRunLog(kExitNotStarted);
  }
  if (commandLine.unknown) RunLogLine("Ignored: %s", commandLine.unknownWords);

  char executableName[kNameSize] = "";
  if (!StartUp(instance, executableName, sizeof executableName))
    return CloseRunLog(silentRun ? kExitNotStarted : 0);
  bool uninstallMode = IsUninstallName(executableName);
  if (!uninstallMode) ChooseInstallLog();
  int exitCode = silentRun ? RunSilently(uninstallMode) : RunWithWindows(uninstallMode);
  return CloseRunLog(exitCode);
}
