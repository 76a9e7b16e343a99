#pragma once
// Test support on the real Win32 implementation: temporary folders, files, the
// installer's own processes, and message boxes read and answered by a watcher.
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Folder of the running test executable (the build's bin folder, beside setup.exe).
std::string ModuleFolder();
std::string SetupExePath();

std::string LastErrorText();  // "code N" for assertion messages

bool WriteBytes(const std::string& path, const std::string& bytes);
bool ReadBytes(const std::string& path, std::string* bytes);
bool FileExists(const std::string& path);    // a file, not a folder
bool FolderExists(const std::string& path);
bool RemoveTree(const std::string& path);
// A file of the given size made by moving its end, so that it costs no time to
// write (Wine keeps it sparse) but as much to copy as any file of that size.
bool WriteLargeFile(const std::string& path, LONGLONG size);
bool CopyTo(const std::string& from, const std::string& to);

// A fresh folder under GetTempPathA, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

// A message box as the watcher saw it.
struct SeenBox {
  std::string caption;
  std::string text;
};

// Watches every top-level dialog box of the session (class "#32770") on its own
// thread; each new box is recorded and answered with the button the policy picks
// (IDOK, IDYES, IDNO...; 0 leaves the box open).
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

struct ProcessResult {
  bool started = false;
  bool exited = false;     // false: killed after the time-out
  DWORD exitCode = 0xFFFFFFFF;
};

// Starts exe (a full path) with NUL standard handles in the given folder and
// waits for it. A process still running at the time-out is terminated.
ProcessResult RunProcess(const std::string& exe, const std::string& arguments,
                         const std::string& folder, DWORD timeoutMs);

// Pumps this thread's messages until the predicate holds or the time runs out.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// Registry: deletes a key with everything below it; true when it is gone.
bool DeleteRegistryTree(HKEY root, const std::string& subkey);
bool CreateRegistryKey(HKEY root, const std::string& subkey);
