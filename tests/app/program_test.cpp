// The real setup.exe, copied under different names beside a sample medium.
#include <gtest/gtest.h>

#include <string>

#include "kit/files.h"
#include "kit/processes.h"
#include "kit/wizard_run.h"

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
  EXPECT_EQ("Error", watcher.Boxes()[0].caption);
  EXPECT_EQ("Could not open file " + medium_.path() + "\\setup.vsf\n" +
                SystemText(ERROR_FILE_NOT_FOUND),
            watcher.Boxes()[0].text);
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

enum class Ending { kCloseMessage, kCloseButton };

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
    WizardRun run(exe);
    HWND page = run.WaitPage("step1WindowClass", kRunTimeoutMs / 2);
    ASSERT_TRUE(page) << c.name << ": shows " << run.PageClass();
    Sleep(300);  // let the new process settle its activation
    EXPECT_EQ("Next", run.FocusCaption()) << c.name;
    if (c.ending == Ending::kCloseMessage)
      PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    else
      EXPECT_TRUE(run.Click(page, "Close")) << c.name;
    DWORD code = 0xFFFF;
    ASSERT_TRUE(run.WaitExit(kRunTimeoutMs, &code)) << c.name;
    EXPECT_EQ(0u, code) << c.name;
    EXPECT_TRUE(watcher.Boxes().empty()) << c.name;
    if (c.ending == Ending::kCloseMessage) ReleaseLeftAtoms();
    DeleteFileA(exe.c_str());
  }
}

}  // namespace
