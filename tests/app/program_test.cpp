// The real setup.exe, copied under different names beside a sample medium.
#include <gtest/gtest.h>

#include <string>

#include "kit/files.h"
#include "kit/processes.h"
#include "kit/wizard_run.h"

namespace {

// Applies to each whole process run; a wizard page gets half of it.
constexpr DWORD kRunTimeoutMs = 30000;

class Program : public ::testing::Test {
 protected:
  // Copies the built program into the medium folder under the given name, because the name decides
  // whether it asks to uninstall or runs the wizard.
  std::string Install(const std::string& name) {
    std::string exe = medium_ / name;
    EXPECT_TRUE(CopyTo(SetupExePath(), exe)) << LastErrorText();
    return exe;
  }
  TempFolder medium_;
};

TEST_F(Program, MissingSetupDescriptionIsReportedAndEndsWithoutWindow) {
  std::string exe = Install("setup.exe");
  // Set inside the watcher's callback while the error box is up; it must find no installer window
  // class open at that moment.
  bool windowWhileReporting = true;
  BoxWatcher watcher([&](const SeenBox&) {
    windowWhileReporting = FindWindowA("installWindowClass", nullptr) != nullptr;
    return IDOK;
  });
  ProcessResult run = RunProcess(exe, "", medium_.path(), kRunTimeoutMs);
  ASSERT_TRUE(run.started) << LastErrorText();
  ASSERT_TRUE(run.exited);
  // A missing setup.vsf still ends with exit code 0, after exactly one error box.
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
  // Words of another program's uninstall entry are ignored.
  for (const char* name : {"UNINSTALL.EXE", "Uninstall.Exe"}) {
    std::string exe = Install(name);
    BoxWatcher watcher(AlwaysPress(IDNO));
    // The second letter is 'N' only for UNINSTALL.EXE, so only Uninstall.Exe is given the foreign
    // /X words.
    const char* arguments = name[1] == 'N' ? "" : "/X \"C:\\Program Files\\x\"";
    ProcessResult run = RunProcess(exe, arguments, medium_.path(), kRunTimeoutMs);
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
  const std::string log = medium_ / "run.log";
  struct Case {
    const char* name;
    Ending ending;
    std::string arguments;  // words of others are ignored, and noted in a /LOG file
  } cases[] = {{"uninstall.exe.old", Ending::kCloseMessage, ""},
               {"uninstall2.exe", Ending::kCloseButton, "/X"},
               {"setup.exe", Ending::kCloseButton, "install /LOG=" + log + " -quiet"}};
  for (const Case& c : cases) {
    std::string exe = Install(c.name);
    BoxWatcher watcher(AlwaysPress(IDNO));
    WizardRun run(exe, c.arguments);
    HWND page = run.WaitPage("step1WindowClass", kRunTimeoutMs / 2);
    ASSERT_TRUE(page) << c.name << ": shows " << run.PageClass();
    // The new process settles its activation first.
    EXPECT_TRUE(PumpUntil([&] { return run.FocusCaption() == "Next"; }, 5000))
        << c.name << ": focus on " << run.FocusCaption();
    // The first case ends through a posted WM_CLOSE, the other two by clicking the page's Close
    // button.
    if (c.ending == Ending::kCloseMessage)
      PostMessageA(run.Window(), WM_CLOSE, 0, 0);
    else
      EXPECT_TRUE(run.Click(page, "Close")) << c.name;
    // Starts at 0xFFFF so that a wait which never writes the code cannot pass as exit code 0.
    DWORD code = 0xFFFF;
    ASSERT_TRUE(run.WaitExit(kRunTimeoutMs, &code)) << c.name;
    EXPECT_EQ(0u, code) << c.name;
    EXPECT_TRUE(watcher.Boxes().empty()) << c.name;
    // Only the WM_CLOSE ending is followed by ReleaseLeftAtoms, before the next copy runs.
    if (c.ending == Ending::kCloseMessage) ReleaseLeftAtoms();
    DeleteFileA(exe.c_str());
  }
  std::string bytes;
  ASSERT_TRUE(ReadBytes(log, &bytes));
  // Only the third case passes /LOG. Its unknown words, without the /LOG switch, are written as
  // one line.
  EXPECT_NE(std::string::npos, bytes.find(" Ignored: install -quiet\r\n")) << bytes;
}

}  // namespace
