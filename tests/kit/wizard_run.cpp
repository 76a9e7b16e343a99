/*
 * Drives a separate setup.exe process from outside. The constructor starts it, and each query
 * searches the top-level windows again for the installer window by class and owning process id, so
 * no window handle is kept between calls. A page is waited for by polling for a visible child of
 * its class, then pressed by caption. Pages are read through the installer thread's focus
 * information or through the page's record in the other process's memory. The destructor hands the
 * process to EndProcess with a zero time-out.
 */
#include "kit/wizard_run.h"

#include <cstddef>
#include <cstring>

#include "kit/processes.h"
#include "shell/page_frame.h"

WizardRun::WizardRun(const std::string& exe, const std::string& arguments) {
  StartProcess(exe, arguments, "", &process_);
}

WizardRun::~WizardRun() {
  DWORD code;
  // A zero time-out means a process that is still running is ended at once; the exit code is not
  // used.
  EndProcess(&process_, 0, &code);
}

struct WindowSearch {
  DWORD processId;
  HWND found;
};

static BOOL CALLBACK FindInstallerWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && strcmp(name, "installWindowClass") == 0) {
    search->found = window;
    // FALSE stops the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

HWND WizardRun::Window() const {
  WindowSearch search = {process_.dwProcessId, nullptr};
  // Without a process handle the start failed, and the search is skipped, giving null.
  if (process_.hProcess) EnumWindows(FindInstallerWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WizardRun::WaitPage(const char* className, DWORD timeoutMs) const {
  // Polls every 20 ms; if the process has exited, it returns null at once instead of waiting out
  // the time-out.
  for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(20)) {
    HWND window = Window();
    HWND page = window ? FindWindowExA(window, nullptr, className, nullptr) : nullptr;
    if (page && IsWindowVisible(page)) return page;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

std::string WizardRun::PageClass() const {
  HWND window = Window();
  // The first child in Z order is taken as the page on show.
  HWND page = window ? GetWindow(window, GW_CHILD) : nullptr;
  char name[64] = "";
  if (page) GetClassNameA(page, name, sizeof name);
  return name;
}

bool WizardRun::Click(HWND page, const char* caption) const { return ClickButton(page, caption); }

std::string WizardRun::FocusCaption() const {
  HWND window = Window();
  if (!window) return "";
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof thread;
  char caption[256] = "";
  // The focus is read from the installer's own GUI thread, because the focus window belongs to
  // another process's thread.
  if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) && thread.hwndFocus)
    GetWindowTextA(thread.hwndFocus, caption, sizeof caption);
  return caption;
}

std::string WizardRun::ErrorText(HWND page) const {
  // The page's record lives in the installer's memory; the property named by
  // the global atom "windowAtom" holds its address there.
  ATOM atom = GlobalFindAtomA("windowAtom");
  void* info = atom ? GetPropA(page, MAKEINTATOM(atom)) : nullptr;
  if (!info) return "<no record>";
  // The buffer has the size of the field; the terminator is set afterwards in case the field is
  // full.
  char text[sizeof(WindowInfo::errorText)] = "";
  SIZE_T got = 0;
  // offsetof gives the field's place inside the record, added to the record's address in the other
  // process.
  if (!ReadProcessMemory(process_.hProcess,
                         static_cast<char*>(info) + offsetof(WindowInfo, errorText), text,
                         sizeof text, &got))
    return "<unreadable>";
  text[sizeof text - 1] = '\0';
  return text;
}

bool WizardRun::PressAltX() const {
  HWND window = Window();
  if (!window) return false;
  SetForegroundWindow(window);
  // Waits up to 5000 ms for the window to reach the foreground, since the keys go through the
  // input queue to whichever window is in front.
  for (DWORD start = GetTickCount(); GetForegroundWindow() != window; Sleep(20))
    if (GetTickCount() - start > 5000) return false;
  // Alt down, X down, X up, Alt up: the order in which a user presses and releases Alt+X.
  return SendKeys({{VK_MENU, false}, {'X', false}, {'X', true}, {VK_MENU, true}});
}

bool WizardRun::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
  return EndProcess(&process_, timeoutMs, exitCode);
}

HWND Press(const WizardRun& run, const char* pageClass, const char* caption,
           const char* nextClass) {
  HWND page = run.WaitPage(pageClass);
  // If the page never shows, nothing is clicked and the result is null.
  if (!page || !run.Click(page, caption)) return nullptr;
  return run.WaitPage(nextClass);
}

HWND Install(const WizardRun& run, const char* arrival) {
  // Each step waits for the next page, and the chain stops at the first one that does not arrive.
  bool ready = Press(run, "step1WindowClass", "Next", "step2WindowClass") &&
               Press(run, "step2WindowClass", "I Agree", "step6WindowClass");
  return ready ? Press(run, "step6WindowClass", "Install Now", arrival) : nullptr;
}

void ReleaseLeftAtoms() {
  // Each call gives back one session-wide reference to the atom found by that name.
  GlobalDeleteAtom(GlobalFindAtomA("windowAtom"));
  GlobalDeleteAtom(GlobalFindAtomA("tabChainAtom"));
}
