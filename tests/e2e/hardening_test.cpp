// The real setup.exe when things go wrong around it: killed mid-pass, closed
// while a large file is copied, started twice (also while the first run rolls
// back), started from a very deep folder.
#include <windows.h>
#include <tlhelp32.h>

#include <future>
#include <set>

#include "app/single_run.h"
#include "base/texts.h"
#include "e2e_fixture.h"
#include "kit/drive.h"

namespace {

class Hardening : public EndToEnd {};

// Suspends (or resumes) every thread of the run but its window's: its pass is held.
void HoldPass(const WizardRun& run, bool hold) {
  DWORD process = GetProcessId(run.process()), spared = GetWindowThreadProcessId(run.Window(), 0);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry = {sizeof entry};
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != process || entry.th32ThreadID == spared) continue;
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
    if (thread) hold ? SuspendThread(thread) : ResumeThread(thread);
    if (thread) CloseHandle(thread);
  }
  CloseHandle(snapshot);
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

TEST_F(Hardening, KilledMidPassLeavesALogOfWholeLinesNamingEveryWholeCopy) {
  std::string styles = Host("studio", kSkuStudio, 2500) + "styles";
  std::string source = medium_ / "styles_studio";
  ASSERT_TRUE(MakeSampleSource(source, "s", 400, 1000, true));
  WizardRun run(Exe());
  ASSERT_TRUE(Install(run)) << "ended on " << run.PageClass();
  ASSERT_TRUE(PumpUntil([&] { return FileExists(styles + "\\s00080.zts"); }, kExitTimeoutMs));
  ASSERT_TRUE(TerminateProcess(run.process(), 9));
  WaitForSingleObject(run.process(), kExitTimeoutMs);
  ReleaseLeftAtoms();
  std::vector<std::string> present = FilesBelow(styles);
  ASSERT_LT(present.size(), 400u) << "killed mid-pass";

  // Whole records only: rebuilt from the paths they name, the log is the same.
  std::vector<std::string> logged = LoggedPaths();
  std::string records;
  for (const std::string& path : logged) {
    records += "*" + path + "\r\n";
    std::string copy, original;
    std::string name = path.substr(path.find_last_of('\\') + 1);
    ReadBytes(source + "\\" + name.substr(0, name.size() - 3) + "fvh", &original);
    EXPECT_TRUE(ReadBytes(path, &copy) && !copy.empty() && copy == original) << path;
  }
  EXPECT_EQ(records, LogBytes());
  std::string home;  // the package's log, which takes each record as it is made too
  ReadBytes(VantrelFolder() + "\\Zentaro DuvuvUred - Disc 2\\install.log", &home);
  EXPECT_EQ("setup.vsf\r\n" + records, home);
  std::set<std::string> named(logged.begin(), logged.end());
  int unnamed = 0;
  for (const std::string& path : present) unnamed += !named.count(path);
  EXPECT_LE(unnamed, 1) << present.size() << " files, " << logged.size() << " logged";
}

// A silent run killed mid-replacement leaves the old file whole and a part folder
// no log line names; the next pass removes it, and so does a rollback.
TEST_F(Hardening, KilledReplacementLeavesAPartThatTheNextPassOrARollbackRemoves) {
  std::string styles = Host("studio", kSkuStudio, 2500) + "styles";
  Host("home", kSkuHome, 2700);  // the shared folder is served before the studio's own
  std::string source = Source("styles_studio", {{"a.fvh", "a"}});
  constexpr DWORD kBig = 256 << 20;  // long enough to be caught mid-copy
  ASSERT_TRUE(WriteLargeFile(source + "\\big.fvh", kBig));
  std::string part = styles + "\\.vtcopy$\\~vtcopy$.tmp";
  for (bool rollback : {false, true}) {
    SCOPED_TRACE(rollback ? "rollback" : "next pass");
    ASSERT_TRUE(MakeFolder(styles) && WriteBytes(styles + "\\big.zts", "old"));
    WizardRun run(Exe(), "/S");
    ASSERT_TRUE(PumpUntil([&] { return FileExists(part); }, kExitTimeoutMs));
    TerminateProcess(run.process(), 9);
    WaitForSingleObject(run.process(), kExitTimeoutMs);
    ReleaseLeftAtoms();
    std::string old;
    EXPECT_TRUE(ReadBytes(styles + "\\big.zts", &old) && old == "old");
    ASSERT_TRUE(FileExists(part)) << "killed after the replacement, not during it";
    // A folder where the shared a.zts goes fails the pass before the studio's folder.
    std::string blocked = shared_.path() + "\\a.zts";
    if (rollback) ASSERT_TRUE(DeleteFileA(blocked.c_str()) && MakeFolder(blocked));
    ProcessResult next = RunProcess(Exe(), "/S", medium_.path(), kExitTimeoutMs);
    EXPECT_EQ(rollback ? 3u : 0u, next.exitCode);
    EXPECT_FALSE(FolderExists(styles + "\\.vtcopy$"));
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA((styles + "\\big.zts").c_str(), GetFileExInfoStandard, &data);
    EXPECT_EQ(rollback ? 0 : kBig, data.nFileSizeLow);
    RemoveTree(blocked);
  }
}

TEST_F(Hardening, ClosingWhileCopyingHidesTheWindowAtOnceThenRollsBack) {
  std::string styles = Host("studio", kSkuStudio, 2500) + "styles";
  std::string source = Source("styles_studio", {{"a.fvh", "a"}, {"c.fvh", "c"}});
  ASSERT_TRUE(WriteLargeFile(source + "\\b.fvh", 1LL << 30)) << LastErrorText();
  for (bool altX : {true, false}) {
    const char* what = altX ? "Alt+X" : "close box";
    WizardRun run(Exe());
    ASSERT_TRUE(Install(run)) << what << ": ended on " << run.PageClass();
    ASSERT_TRUE(PumpUntil([&] { return FileExists(styles + "\\a.zts"); }, kExitTimeoutMs));
    HWND window = run.Window();
    HoldPass(run, true);  // however long Alt+X takes to reach the window
    ASSERT_TRUE(altX ? run.PressAltX() : PostMessageA(window, WM_CLOSE, 0, 0)) << what;
    bool hiddenWhileRunning = false;
    PumpUntil(
        [&] {
          bool hidden = !IsWindowVisible(window);
          bool running = WaitForSingleObject(run.process(), 0) == WAIT_TIMEOUT;
          hiddenWhileRunning = hidden && running;
          return hidden || !running;
        },
        kExitTimeoutMs);
    EXPECT_TRUE(hiddenWhileRunning) << what << ": the window stayed until the process ended";
    HoldPass(run, false);
    ExpectExitZero(run, what);
    if (!altX) ReleaseLeftAtoms();
    EXPECT_EQ(std::vector<std::string>{}, FilesBelow(styles)) << what << ": rolled back";
    DeleteFileA(LogPath().c_str());
  }
}

TEST_F(Hardening, SecondStartFromTheSameFolderFrontsTheFirstAndEndsQuietly) {
  ASSERT_TRUE(CopyTo(Exe(), medium_ / "uninstall.exe"));
  for (const char* name : {"setup.exe", "uninstall.exe"}) {
    bool uninstall = name[0] == 'u';
    BoxWatcher watcher(AlwaysPress(0));  // the uninstall question stays open meanwhile
    WizardRun first(medium_ / name);
    HWND page = uninstall ? nullptr : first.WaitPage("step1WindowClass");
    ASSERT_TRUE(uninstall ? watcher.WaitForBoxes(1, kExitTimeoutMs) : page != nullptr) << name;
    HWND front = uninstall ? watcher.Boxes()[0].window : first.Window();
    // Something else in front, for the second start to bring the first back.
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    ASSERT_EQ(other, GetForegroundWindow()) << name;

    WizardRun second(medium_ / name);
    size_t boxesOfFirst = uninstall ? 1 : 0;
    bool secondShowed = false;
    PumpUntil(
        [&] {
          HWND wizard = FindWindowA("installWindowClass", nullptr);
          secondShowed =
              (wizard && FindWindowExA(nullptr, wizard, "installWindowClass", nullptr)) ||
              watcher.Boxes().size() > boxesOfFirst;
          return secondShowed || WaitForSingleObject(second.process(), 0) == WAIT_OBJECT_0;
        },
        kExitTimeoutMs);
    // The activation reaches the first run's thread after the second has ended.
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == front; }, 10000))
        << name << ": the first run is not in front again";
    DestroyWindow(other);
    EXPECT_FALSE(secondShowed) << name << ": the second run showed a window of its own";
    if (secondShowed) continue;  // both runs are ended by their WizardRun
    ExpectExitZero(second, name);
    EXPECT_EQ(boxesOfFirst, watcher.Boxes().size()) << name;
    if (uninstall)
      SendMessageTimeoutA(GetDlgItem(front, IDNO), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
    else
      first.Click(page, "Close");
    ExpectExitZero(first, name);
  }
}

TEST_F(Hardening, SecondStartWaitsForAFirstRunThatHidItsWindowToRollBack) {
  std::string source = Source("styles_studio", {{"a.fvh", "a"}});
  ASSERT_TRUE(WriteLargeFile(source + "\\b.fvh", 1LL << 30)) << LastErrorText();
  Host("studio", kSkuStudio, 2500);
  WizardRun first(Exe());
  ASSERT_TRUE(Install(first)) << "ended on " << first.PageClass();
  HoldPass(first, true);  // closed, it waits with its window hidden until let go
  ASSERT_TRUE(PostMessageA(first.Window(), WM_CLOSE, 0, 0));
  ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(first.Window()); }, kExitTimeoutMs));
  ASSERT_EQ(WAIT_TIMEOUT, WaitForSingleObject(first.process(), 0)) << "the pass ended unheld";
  EXPECT_EQ(1u, RunProcess(Exe(), "/S", medium_.path(), 20000).exitCode) << "silent: ends at once";
  BoxWatcher watcher(AlwaysPress(0));  // a notice stays until its wait ends
  endingRunWaitMs = 5000;              // past the notice, within a test's reach
  auto bounded = std::async(std::launch::async, ClaimSingleRun, medium_.path().c_str(), true);
  if (bounded.wait_for(std::chrono::minutes(1)) != std::future_status::ready) HoldPass(first, false);
  EXPECT_FALSE(bounded.get()) << "the wait outlasted its bound";
  ASSERT_EQ(1u, watcher.Boxes().size()) << "no notice while waiting";
  EXPECT_EQ(kTextStillClosing, watcher.Boxes()[0].text);
  EXPECT_FALSE(IsWindow(watcher.Boxes()[0].window)) << "the notice outlived its wait";
  WizardRun second(Exe());
  ASSERT_TRUE(watcher.WaitForBoxes(2, kExitTimeoutMs)) << "no notice from the second start";
  HoldPass(first, false);
  HWND page = second.WaitPage("step1WindowClass", kExitTimeoutMs);
  ASSERT_TRUE(page) << "the second start ended without a wizard";
  EXPECT_FALSE(IsWindow(watcher.Boxes()[1].window)) << "the notice stayed beside the wizard";
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(first.process(), 0)) << "two wizards at once";
  second.Click(page, "Close");
  ExpectExitZero(second, "second start");
  ExpectExitZero(first, "first start");
  ReleaseLeftAtoms();
}

TEST_F(Hardening, ModulePathLongerThanItsBufferIsRefused) {
  if (UnixPath(medium_.path()).empty())
    GTEST_SKIP() << "Wine only: a start from a folder this deep needs its Unix path";
  // Names of 200 characters below the medium until the executable's path passes
  // the program's buffer of 1,024; made and removed by their \\?\ names.
  std::vector<std::wstring> folders = {L"\\\\?\\" + Wide(medium_.path())};
  struct Removal {
    std::vector<std::wstring>& folders;
    ~Removal() {
      for (size_t i = folders.size() - 1; i > 0; --i) {
        DeleteFileW((folders[i] + L"\\setup.exe").c_str());
        RemoveDirectoryW(folders[i].c_str());
      }
    }
  } removal{folders};
  while (folders.back().size() < 1100) {
    folders.push_back(folders.back() + L"\\" + std::wstring(200, L'd'));
    ASSERT_TRUE(CreateDirectoryW(folders.back().c_str(), nullptr)) << LastErrorText();
  }
  std::wstring exe = folders.back() + L"\\setup.exe";
  ASSERT_TRUE(CopyFileW(Wide(Exe()).c_str(), exe.c_str(), FALSE)) << LastErrorText();
  std::string unixExe = UnixPath(std::string(exe.begin() + 4, exe.end()));  // without \\?\
  ASSERT_NE("", unixExe);
  std::string unixFolder = unixExe.substr(0, unixExe.rfind('/'));

  // CreateProcess cannot start a program in a folder this deep; a Unix shell in it can.
  HANDLE setup = nullptr;
  bool wizardWhileReporting = true;
  BoxWatcher watcher([&](const SeenBox& box) {
    setup = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, box.processId);
    wizardWhileReporting = FindWindowA("installWindowClass", nullptr) != nullptr;
    return IDOK;
  });
  PROCESS_INFORMATION shell;
  ASSERT_TRUE(StartProcess("Z:\\bin\\sh", "-c \"cd '" + unixFolder + "' && exec wine ./setup.exe\"",
                           "", &shell))
      << LastErrorText();
  ASSERT_TRUE(watcher.WaitForBoxes(1, kExitTimeoutMs));
  ASSERT_NE(nullptr, setup);
  DWORD code = 0xFFFF;
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(setup, kExitTimeoutMs));
  GetExitCodeProcess(setup, &code);
  CloseHandle(setup);
  EXPECT_EQ(0u, code);
  std::string cut(exe.begin() + 4, exe.begin() + 4 + 1023);  // what the buffer held
  cut.resize(cut.rfind('\\'));
  ASSERT_EQ(1u, watcher.Boxes().size());
  EXPECT_EQ("Could not open file " + cut + "\\setup.vsf\n" + SystemText(ERROR_FILENAME_EXCED_RANGE),
            watcher.Boxes()[0].text);
  EXPECT_FALSE(wizardWhileReporting);
}

}  // namespace
