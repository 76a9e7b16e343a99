/*
 * Wraps the Win32 calls that tests use: the test executable's folder and the setup.exe beside it,
 * whole-file reads and writes, recursive removal and unique temporary folders. It also runs child
 * processes with NUL standard handles and a time-out, pumps messages until a predicate holds, and
 * creates and deletes registry keys. BoxWatcher polls the session's visible top-level dialogs
 * every 20 ms on its own thread. It records each new one once a static text has appeared in it,
 * and clicks the button its policy returns.
 */
#include "kit/win_test.h"

#include <cstdio>

std::string ModuleFolder() {
  char path[MAX_PATH * 4];
  // The length returned does not count the terminator.
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, length);
  // Cuts at the last slash or backslash; with neither, substr(0, npos) keeps the whole path.
  return folder.substr(0, folder.find_last_of("\\/"));
}

std::string SetupExePath() { return ModuleFolder() + "\\setup.exe"; }

std::string LastErrorText() { return "code " + std::to_string(GetLastError()); }

bool WriteBytes(const std::string& path, const std::string& bytes) {
  // CREATE_ALWAYS truncates an existing file; a share mode of 0 keeps others out until the handle
  // is closed.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  // A short write counts as failure, even when WriteFile itself succeeded.
  return ok && written == bytes.size();
}

bool ReadBytes(const std::string& path, std::string* bytes) {
  // FILE_SHARE_WRITE lets a file be read while another process still holds it open for writing.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes->clear();
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes->append(chunk, got);
  CloseHandle(file);
  return true;
}

bool WriteLargeFile(const std::string& path, LONGLONG size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = size;
  // Moving the pointer past the end and calling SetEndOfFile extends the file without writing any
  // data.
  BOOL ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return ok;
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveTree(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // A path that does not exist counts as already removed.
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  // Clears read-only, which would otherwise make DeleteFileA or RemoveDirectoryA fail.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return DeleteFileA(path.c_str()) != 0;
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (listing != INVALID_HANDLE_VALUE) {
    do {
      std::string name = entry.cFileName;
      // Skipping these keeps the recursion from reaching the folder itself or its parent.
      if (name == "." || name == "..") continue;
      RemoveTree(path + "\\" + name);
    } while (FindNextFileA(listing, &entry));
    FindClose(listing);
  }
  // Only the removal of the folder itself decides the result.
  return RemoveDirectoryA(path.c_str()) != 0;
}

bool CopyTo(const std::string& from, const std::string& to) {
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

TempFolder::TempFolder() {
  char base[MAX_PATH];
  GetTempPathA(sizeof base, base);
  // Shared by every TempFolder in the process; together with the process id it keeps names apart
  // across test processes running at once.
  static std::atomic<unsigned> serial{0};
  for (;;) {
    char name[MAX_PATH * 2];
    // GetTempPathA returns the folder with a trailing backslash, so none is added.
    snprintf(name, sizeof name, "%sinst_test_%lu_%u", base, GetCurrentProcessId(), serial++);
    // If CreateDirectoryA fails, for example on a name left by an earlier run, the next serial is
    // tried.
    if (CreateDirectoryA(name, nullptr)) {
      path_ = name;
      return;
    }
  }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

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
    // Only the first non-empty Static text among the box's descendants is kept; later ones are
    // ignored.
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
  // Only visible boxes are collected, so one still being created is left for a later round.
  if (strcmp(cls, "#32770") == 0 && IsWindowVisible(window))
    reinterpret_cast<BoxScan*>(param)->boxes.push_back(window);
  return TRUE;
}

// A click on the box's own button, as a user would give it.
static void PressButton(HWND box, int button) {
  HWND control = GetDlgItem(box, button);
  // Sends with a 5000 ms limit and SMTO_ABORTIFHUNG, so a hung box cannot block the watcher;
  // without a control of that id, the click is posted as a WM_COMMAND instead.
  if (control)
    SendMessageTimeoutA(control, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  else
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

BoxWatcher::BoxWatcher(Policy policy) : policy_(std::move(policy)) {
  // thread_ is the last member declared, so the policy, flag, mutex and vectors are built before
  // Run reads them.
  thread_ = std::thread([this] { Run(); });
}

BoxWatcher::~BoxWatcher() {
  stop_ = true;
  // Run checks stop_ before each scan, so the join waits at most one round of scanning, answering
  // and 20 ms of sleep.
  thread_.join();
}

void BoxWatcher::Run() {
  while (!stop_) {
    BoxScan scan;
    EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&scan));
    for (HWND box : scan.boxes) {
      std::lock_guard<std::mutex> lock(mutex_);
      bool known = false;
      // answered_ keeps the handles already taken, so each box is recorded and answered only once.
      for (HWND seen : answered_) known = known || seen == box;
      if (known) continue;
      SeenBox seen;
      seen.caption = WindowText(box);
      EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&seen.text));
      if (seen.text.empty()) continue;  // not filled in yet: look again next round
      answered_.push_back(box);
      boxes_.push_back(seen);
      // The policy runs on the watcher thread with the mutex held, so Boxes and WaitForBoxes wait
      // until the click has been sent.
      int button = policy_(seen);
      if (button) PressButton(box, button);
    }
    Sleep(20);
  }
}

std::vector<SeenBox> BoxWatcher::Boxes() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy taken under the lock, so the caller never reads while the watcher appends.
  return boxes_;
}

bool BoxWatcher::WaitForBoxes(size_t n, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  // The unsigned subtraction still gives the elapsed time when GetTickCount wraps around.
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

ProcessResult RunProcess(const std::string& exe, const std::string& arguments,
                         const std::string& folder, DWORD timeoutMs) {
  ProcessResult result;
  // bInheritHandle is TRUE and CreateProcessA is asked to inherit handles, so the child receives
  // NUL as its standard handles.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
  PROCESS_INFORMATION process = {};
  // The exe is quoted so that a path with spaces stays one argument.
  std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
  // CreateProcessA may write into the command line, so it gets a writable copy with a terminator.
  std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back('\0');
  result.started = CreateProcessA(exe.c_str(), mutableLine.data(), nullptr, nullptr, TRUE, 0,
                                  nullptr, folder.empty() ? nullptr : folder.c_str(), &startup,
                                  &process) != 0;
  // Only the parent's copy is closed here; the child keeps the handle it inherited.
  CloseHandle(nul);
  if (!result.started) return result;
  if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    result.exited = true;
    GetExitCodeProcess(process.hProcess, &result.exitCode);
  } else {
    // Ends the process with exit code 99 and waits up to 5000 ms for it; exited stays false and
    // exitCode keeps its default.
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    // Drains everything queued before the predicate is tested.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    // Sleeps until new input arrives or 10 ms pass, so the predicate is checked at least that
    // often without spinning.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

bool DeleteRegistryTree(HKEY root, const std::string& subkey) {
  LONG status = RegDeleteTreeA(root, subkey.c_str());
  // A key that is already missing counts as deleted; RegDeleteKeyA then removes the key itself if
  // it remains.
  if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
    RegDeleteKeyA(root, subkey.c_str());
    HKEY probe;
    // The result comes from a probe: true only when the key can no longer be opened.
    if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &probe) == ERROR_SUCCESS) {
      RegCloseKey(probe);
      return false;
    }
    return true;
  }
  return false;
}

bool CreateRegistryKey(HKEY root, const std::string& subkey) {
  HKEY key;
  // An existing key is opened rather than refused, so the result is true in that case too.
  if (RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}
