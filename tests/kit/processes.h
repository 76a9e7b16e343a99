#pragma once
// Processes and windows on the real Win32 implementation: programs started with
// NUL standard handles, buttons found by caption, this thread's messages
// pumped, and message boxes read and answered by a watcher.
#include <windows.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Starts exe (a full path) with NUL standard handles in the given folder (its
// own when empty): a started process must not hold the caller's pipes open.
// The caller ends it with EndProcess. False when it could not be started.
bool StartProcess(const std::string& exe, const std::string& arguments, const std::string& folder,
                  PROCESS_INFORMATION* process);

// Waits up to timeoutMs for the process to exit; one still running then is
// terminated. Closes its handles. True, with the exit code, when it exited by itself.
bool EndProcess(PROCESS_INFORMATION* process, DWORD timeoutMs, DWORD* exitCode);

struct ProcessResult {
  bool started = false;
  bool exited = false;     // false: killed after the time-out
  DWORD exitCode = 0xFFFFFFFF;
};

// StartProcess, then EndProcess after at most timeoutMs.
ProcessResult RunProcess(const std::string& exe, const std::string& arguments,
                         const std::string& folder, DWORD timeoutMs);

// The child of parent (at any depth) of class "Button" with exactly that caption, or null.
HWND FindButton(HWND parent, const char* caption);
// Posts BM_CLICK to that button, so that a click which ends its process does
// not leave the caller waiting. False when there is no such button.
bool ClickButton(HWND parent, const char* caption);

// Real key input through the input queue, as a user's keys arrive: each key
// with true when it is released. True when every key went in.
bool SendKeys(std::initializer_list<std::pair<WORD, bool>> keys);

// Pumps this thread's messages until the predicate holds or the time runs out.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// A message box as the watcher saw it.
struct SeenBox {
  std::string caption;
  std::string text;
  HWND window = nullptr;  // the box, to answer it later when the policy left it open
  DWORD processId = 0;    // the process that shows it
};

// Watches every top-level dialog box of the session (class "#32770") on its own
// thread; each new box is recorded and answered with the button the policy picks
// (IDOK, IDYES, IDNO...; 0 leaves the box open). The policy has run by the time
// Boxes and WaitForBoxes count the box.
class BoxWatcher {
 public:
  using Policy = std::function<int(const SeenBox&)>;
  explicit BoxWatcher(Policy policy);
  ~BoxWatcher();
  std::vector<SeenBox> Boxes();
  // Waits until at least n boxes were seen; false on time-out.
  bool WaitForBoxes(size_t n, DWORD timeoutMs);

 private:
  void Run();
  Policy policy_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<SeenBox> boxes_;
  std::vector<HWND> answered_;
  std::thread thread_;
};

// Answers every box with the same button.
BoxWatcher::Policy AlwaysPress(int button);
