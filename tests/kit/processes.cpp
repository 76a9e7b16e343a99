/*
 * Drives other processes and their windows for the tests: starting and ending programs, finding
 * and clicking buttons, sending keys and pumping messages. StartProcess and EndProcess pair up
 * over one PROCESS_INFORMATION, which EndProcess closes and zeroes, and RunProcess chains the two.
 * BoxWatcher scans for visible dialog boxes on its own thread and shares what it saw with callers
 * through a mutex.
 */
#include "kit/processes.h"

#include <cstring>

bool StartProcess(const std::string& exe, const std::string& arguments, const std::string& folder,
                  PROCESS_INFORMATION* process) {
  // The NUL handle is made inheritable and CreateProcessA is told to inherit handles, so the child
  // gets NUL for all three standard handles; the caller's copy is closed once the child exists.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
  std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
  // With no folder given, the child runs in the folder of exe, that is, everything before its last
  // backslash.
  std::string in = folder.empty() ? exe.substr(0, exe.find_last_of('\\')) : folder;
  *process = PROCESS_INFORMATION{};
  // CreateProcessA may write into the command line, hence a mutable buffer rather than c_str().
  bool started = CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                in.c_str(), &startup, process) != 0;
  // The error is saved before CloseHandle, so the caller still sees why CreateProcessA failed.
  DWORD error = GetLastError();
  CloseHandle(nul);
  SetLastError(error);
  return started;
}

bool EndProcess(PROCESS_INFORMATION* process, DWORD timeoutMs, DWORD* exitCode) {
  // A zeroed structure, left by a failed start or an earlier EndProcess, has nothing to wait for.
  if (!process->hProcess) return false;
  bool exited = WaitForSingleObject(process->hProcess, timeoutMs) == WAIT_OBJECT_0;
  if (exited) {
    GetExitCodeProcess(process->hProcess, exitCode);
  } else {
    // A killed process leaves exitCode untouched; the wait gives the kill time to finish before
    // the handles close.
    TerminateProcess(process->hProcess, 99);
    WaitForSingleObject(process->hProcess, 5000);
  }
  CloseHandle(process->hThread);
  CloseHandle(process->hProcess);
  *process = PROCESS_INFORMATION{};
  return exited;
}

ProcessResult RunProcess(const std::string& exe, const std::string& arguments,
                         const std::string& folder, DWORD timeoutMs) {
  ProcessResult result;
  PROCESS_INFORMATION process;
  result.started = StartProcess(exe, arguments, folder, &process);
  if (result.started) result.exited = EndProcess(&process, timeoutMs, &result.exitCode);
  return result;
}

struct ButtonSearch {
  const char* caption;
  HWND found;
};

static BOOL CALLBACK FindButtonChild(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ButtonSearch*>(param);
  char name[64] = "", text[256] = "";
  GetClassNameA(child, name, sizeof name);
  GetWindowTextA(child, text, sizeof text);
  // The class name is compared case-insensitively and the caption exactly; returning FALSE ends
  // the enumeration at the first match.
  if (_stricmp(name, "Button") != 0 || strcmp(text, search->caption) != 0) return TRUE;
  search->found = child;
  return FALSE;
}

HWND FindButton(HWND parent, const char* caption) {
  ButtonSearch search = {caption, nullptr};
  if (parent) EnumChildWindows(parent, FindButtonChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool ClickButton(HWND parent, const char* caption) {
  HWND button = FindButton(parent, caption);
  return button && PostMessageA(button, BM_CLICK, 0, 0);
}

bool SendKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
  std::vector<INPUT> inputs;
  for (auto [key, up] : keys) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
  }
  // SendInput answers how many events it inserted, so a partial insert counts as failure.
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) ==
         inputs.size();
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    // Every waiting message is drained before each check of the predicate.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done()) return true;
    // The unsigned subtraction stays right when the tick count wraps.
    if (GetTickCount() - start >= timeoutMs) return false;
    // Sleeps at most 10 ms, waking early when new input arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

static std::string WindowText(HWND window) {
  char text[8192];
  int length = GetWindowTextA(window, text, sizeof text);
  return std::string(text, length > 0 ? length : 0);
}

static BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
  char cls[64];
  GetClassNameA(child, cls, sizeof cls);
  auto* text = reinterpret_cast<std::string*>(param);
  if (_stricmp(cls, "Static") == 0) {
    std::string t = WindowText(child);
    // Only the first non-empty Static text is kept; later ones are passed over.
    if (!t.empty() && text->empty()) *text = t;
  }
  return TRUE;
}

struct BoxScan {
  std::vector<HWND> boxes;
};

static BOOL CALLBACK CollectBoxes(HWND window, LPARAM param) {
  char cls[64];
  GetClassNameA(window, cls, sizeof cls);
  if (strcmp(cls, "#32770") == 0 && IsWindowVisible(window))
    reinterpret_cast<BoxScan*>(param)->boxes.push_back(window);
  return TRUE;
}

// A click on the box's own button, as a user would give it.
static void PressButton(HWND box, int button) {
  HWND control = GetDlgItem(box, button);
  // SMTO_ABORTIFHUNG and a 5 s limit keep a hung box from stalling the watcher; when there is no
  // control with that id, the command goes to the box itself.
  if (control)
    SendMessageTimeoutA(control, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  else
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

BoxWatcher::BoxWatcher(Policy policy) : policy_(std::move(policy)) {
  // The thread starts in the body, after every member is built, since Run reads those members;
  // thread_ is also declared last.
  thread_ = std::thread([this] { Run(); });
}

BoxWatcher::~BoxWatcher() {
  // Run sees the flag within one scan and a 20 ms sleep, so the join returns soon after.
  stop_ = true;
  thread_.join();
}

void BoxWatcher::Run() {
  while (!stop_) {
    BoxScan scan;
    EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&scan));
    for (HWND box : scan.boxes) {
      // The lock is held through the policy and the press, so Boxes and WaitForBoxes count a box
      // only after its policy has run.
      std::lock_guard<std::mutex> lock(mutex_);
      bool known = false;
      // A box that is still showing after it was handled is recorded and answered only once.
      for (HWND seen : answered_) known = known || seen == box;
      if (known) continue;
      SeenBox seen;
      seen.caption = WindowText(box);
      seen.window = box;
      GetWindowThreadProcessId(box, &seen.processId);
      EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&seen.text));
      if (seen.text.empty()) continue;  // not filled in yet: look again next round
      answered_.push_back(box);
      boxes_.push_back(seen);
      int button = policy_(seen);
      if (button) PressButton(box, button);
    }
    Sleep(20);
  }
}

std::vector<SeenBox> BoxWatcher::Boxes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_;
}

bool BoxWatcher::WaitForBoxes(size_t n, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (boxes_.size() >= n) return true;
    }
    Sleep(20);
  }
  return false;
}

BoxWatcher::Policy AlwaysPress(int button) {
  return [button](const SeenBox&) { return button; };
}

