// The real setup.exe, copied under different names beside a sample medium.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "kit/win_test.h"

namespace {

constexpr DWORD kRunTimeoutMs = 30000;

class Program : public ::testing::Test {
 protected:
  std::string Install(const std::string& name) {
    std::string exe = medium_ / name;
    EXPECT_TRUE(CopyTo(SetupExePath(), exe)) << LastErrorText();
    return exe;
  }
  TempFolder medium_;
};

TEST_F(Program, MissingSetupDescriptionIsReportedAndEndsWithoutWindow) {
  std::string exe = Install("setup.exe");
  bool windowWhileReporting = true;
  BoxWatcher watcher([&](const SeenBox&) {
    windowWhileReporting = FindWindowA("installWindowClass", nullptr) != nullptr;
    return IDOK;
  });
  ProcessResult run = RunProcess(exe, "", medium_.path(), kRunTimeoutMs);
  ASSERT_TRUE(run.started) << LastErrorText();
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(0u, run.exitCode);
  ASSERT_EQ(1u, watcher.Boxes().size());
  SeenBox box = watcher.Boxes()[0];
  EXPECT_EQ("Error", box.caption);
  std::string expected = "Could not open file " + medium_.path() + "\\setup.vsf\n";
  EXPECT_EQ(expected, box.text.substr(0, expected.size()));
  EXPECT_GT(box.text.size(), expected.size()) << "the system text follows the line feed";
  EXPECT_FALSE(windowWhileReporting);
}

TEST_F(Program, UninstallNameAsksAndNoEndsWithExitCodeZero) {
  ASSERT_TRUE(WriteBytes(medium_ / "setup.vsf", "volumeName=Disc 2"));
  for (const char* name : {"UNINSTALL.EXE", "Uninstall.Exe"}) {
    std::string exe = Install(name);
    BoxWatcher watcher(AlwaysPress(IDNO));
    ProcessResult run = RunProcess(exe, "", medium_.path(), kRunTimeoutMs);
    ASSERT_TRUE(run.exited) << name;
    EXPECT_EQ(0u, run.exitCode) << name;
    ASSERT_EQ(1u, watcher.Boxes().size()) << name;
    EXPECT_EQ("Uninstall", watcher.Boxes()[0].caption);
    EXPECT_EQ("Are you sure you want to uninstall Zentaro DuvuvUred - Disc 2?",
              watcher.Boxes()[0].text);
    DeleteFileA(exe.c_str());
  }
}

// The installer's window of a running process, searched among top-level windows.
HWND WaitForInstallerWindow(DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
    HWND window = FindWindowA("installWindowClass", nullptr);
    if (window && IsWindowVisible(window)) return window;
    Sleep(50);
  }
  return nullptr;
}

BOOL CALLBACK FindCloseButton(HWND child, LPARAM param) {
  char text[64] = "", cls[64] = "";
  GetWindowTextA(child, text, sizeof text);
  GetClassNameA(child, cls, sizeof cls);
  if (_stricmp(cls, "Button") == 0 && strcmp(text, "Close") == 0) {
    *reinterpret_cast<HWND*>(param) = child;
    return FALSE;
  }
  return TRUE;
}

// Runs the installer under a name and ends it the given way from another thread.
enum class Ending { kCloseMessage, kCloseButton };
struct InstallRun {
  ProcessResult process;
  bool windowSeen = false;
  std::string pageClass;
  std::string focusCaption;  // of the control with the keyboard focus
};
InstallRun RunAndEnd(const std::string& exe, const std::string& folder, Ending ending) {
  InstallRun run;
  std::thread user([&] {
    HWND window = WaitForInstallerWindow(kRunTimeoutMs / 2);
    if (!window) return;
    run.windowSeen = true;
    HWND page = GetWindow(window, GW_CHILD);
    char cls[64] = "";
    GetClassNameA(page, cls, sizeof cls);
    run.pageClass = cls;
    Sleep(300);  // let the new process settle its activation
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    char caption[64] = "";
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) && thread.hwndFocus)
      GetWindowTextA(thread.hwndFocus, caption, sizeof caption);
    run.focusCaption = caption;
    if (ending == Ending::kCloseMessage) {
      PostMessageA(window, WM_CLOSE, 0, 0);
    } else {
      HWND close = nullptr;
      EnumChildWindows(window, FindCloseButton, reinterpret_cast<LPARAM>(&close));
      if (close) PostMessageA(close, BM_CLICK, 0, 0);
    }
  });
  run.process = RunProcess(exe, "", folder, kRunTimeoutMs);
  user.join();
  return run;
}

TEST_F(Program, OtherNamesRunTheWizardWhichEndsWithExitCodeZero) {
  ASSERT_TRUE(WriteBytes(medium_ / "setup.vsf", "volumeName=Disc 2"));
  struct Case {
    const char* name;
    Ending ending;
  } cases[] = {{"uninstall.exe.old", Ending::kCloseMessage},
               {"uninstall2.exe", Ending::kCloseButton},
               {"setup.exe", Ending::kCloseButton}};
  for (const Case& c : cases) {
    std::string exe = Install(c.name);
    BoxWatcher watcher(AlwaysPress(IDNO));
    InstallRun run = RunAndEnd(exe, medium_.path(), c.ending);
    EXPECT_TRUE(run.windowSeen) << c.name;
    EXPECT_EQ("step1WindowClass", run.pageClass) << c.name;
    EXPECT_EQ("Next", run.focusCaption) << c.name;
    ASSERT_TRUE(run.process.exited) << c.name;
    EXPECT_EQ(0u, run.process.exitCode) << c.name;
    EXPECT_TRUE(watcher.Boxes().empty()) << c.name;
    if (c.ending == Ending::kCloseMessage) {
      // The close box quits without Shutdown, so the process left its two global
      // atoms in the session: take its references back.
      GlobalDeleteAtom(GlobalFindAtomA("windowAtom"));
      GlobalDeleteAtom(GlobalFindAtomA("tabChainAtom"));
    }
    DeleteFileA(exe.c_str());
  }
}

}  // namespace
