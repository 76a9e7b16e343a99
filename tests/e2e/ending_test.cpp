// Ending the real setup.exe on every page: Close, Alt+X with real key input,
// and the close box, also while a pass runs.
#include <cstring>

#include "e2e_fixture.h"

namespace {

enum class Ending { kCloseButton, kAltX, kCloseBox };

const char* NameOf(Ending ending) {
  switch (ending) {
    case Ending::kCloseButton: return "Close";
    case Ending::kAltX: return "Alt+X";
    case Ending::kCloseBox: return "close box";
  }
  return "";
}

class Ends : public EndToEnd {
 protected:
  // One Studio installation of build 2500 and a file for each source folder.
  std::string SmallMedium() {
    std::string studio = Host("studio", kSkuStudio, 2500);
    Source("styles_studio", {{"s.fvh", "s"}});
    Source("styles_home", {{"h.fvh", "h"}});
    return studio;
  }
  // Installations and files enough for the counting pass to take a while
  // (every Studio installation of build 2500 lists both folders once).
  void SlowCountingMedium() {
    for (int i = 0; i < kInstallationTableSize; ++i)
      Host("h" + std::to_string(i), kSkuStudio, 2500);
    std::string studio = Source("styles_studio", {});
    std::string home = Source("styles_home", {});
    for (int i = 0; i < 2000; ++i) {
      WriteBytes(studio + "\\s" + std::to_string(i) + ".fvh", "s");
      WriteBytes(home + "\\h" + std::to_string(i) + ".fvh", "h");
    }
  }
  // A large file between two small ones: the copying pass is still copying it
  // when the end arrives. Returns the installation's styles folder.
  std::string SlowCopyingMedium() {
    std::string studio = Host("studio", kSkuStudio, 2500);
    std::string source = Source("styles_studio", {{"a.fvh", "a"}, {"c.fvh", "c"}});
    EXPECT_TRUE(WriteLargeFile(source + "\\b.fvh", 768LL << 20)) << LastErrorText();
    Source("styles_home", {{"h.fvh", "h"}});
    return studio + "styles";
  }
  // Ends the run the given way on the page shown.
  void End(WizardRun& run, HWND page, Ending ending) {
    switch (ending) {
      case Ending::kCloseButton:
        ASSERT_TRUE(run.Click(page, "Close"));
        break;
      case Ending::kAltX:
        ASSERT_TRUE(run.PressAltX());
        break;
      case Ending::kCloseBox:
        ASSERT_TRUE(PostMessageA(run.Window(), WM_CLOSE, 0, 0));
        break;
    }
  }
};

// The page of the given class, reached through the wizard's own buttons. The
// space check and installing pages move on by themselves; they are waited for
// only when they are the goal (their medium then keeps them up for a while).
HWND Reach(WizardRun& run, const char* pageClass) {
  auto goal = [pageClass](const char* name) { return strcmp(name, pageClass) == 0; };
  HWND page = run.WaitPage("step1WindowClass");
  if (!page || goal("step1WindowClass")) return page;
  if (!run.Click(page, "Next") || !(page = run.WaitPage("step2WindowClass"))) return nullptr;
  if (goal("step2WindowClass")) return page;
  if (!run.Click(page, "I Agree")) return nullptr;
  if (goal("step4WindowClass")) return run.WaitPage("step4WindowClass");
  if (!(page = run.WaitPage("step6WindowClass")) || goal("step6WindowClass")) return page;
  if (!run.Click(page, "Install Now")) return nullptr;
  if (goal("step7WindowClass")) return run.WaitPage("step7WindowClass");
  return run.WaitPage("step8WindowClass");
}

TEST_F(Ends, CloseAndAltXEndTheWizardOnEveryPageWithExitCodeZero) {
  std::string studio = SmallMedium();
  struct Case {
    const char* page;
    Ending ending;
  } cases[] = {
      {"step1WindowClass", Ending::kCloseButton}, {"step1WindowClass", Ending::kAltX},
      {"step2WindowClass", Ending::kCloseButton}, {"step2WindowClass", Ending::kAltX},
      {"step6WindowClass", Ending::kCloseButton}, {"step6WindowClass", Ending::kAltX},
      {"step8WindowClass", Ending::kCloseButton}, {"step8WindowClass", Ending::kAltX},
      {"step1WindowClass", Ending::kCloseBox},    {"step6WindowClass", Ending::kCloseBox},
  };
  for (const Case& c : cases) {
    std::string what = std::string(NameOf(c.ending)) + " on " + c.page;
    BoxWatcher watcher(AlwaysPress(IDOK));
    WizardRun run(Exe());
    HWND page = Reach(run, c.page);
    ASSERT_TRUE(page) << what << ": ended on " << run.PageClass();
    End(run, page, c.ending);
    ExpectExitZero(run, what);
    if (c.ending == Ending::kCloseBox) ReleaseLeftAtoms();
    EXPECT_TRUE(watcher.Boxes().empty()) << what;
    RemoveTree(studio + "styles");
  }
}

TEST_F(Ends, CloseAndAltXEndTheErrorPage) {
  Host("old", kSkuStudio, 2435);
  for (Ending ending : {Ending::kCloseButton, Ending::kAltX}) {
    WizardRun run(Exe());
    ASSERT_TRUE(Press(run, "step1WindowClass", "Next", "step2WindowClass"));
    HWND error = Press(run, "step2WindowClass", "I Agree", "stepErrorWindowClass");
    ASSERT_TRUE(error) << run.PageClass();
    End(run, error, ending);
    ExpectExitZero(run, NameOf(ending));
  }
}

TEST_F(Ends, CountingPassIsAbandonedByCloseAndAltX) {
  SlowCountingMedium();
  for (Ending ending : {Ending::kCloseButton, Ending::kAltX, Ending::kCloseBox}) {
    WizardRun run(Exe());
    HWND page = Reach(run, "step4WindowClass");
    ASSERT_TRUE(page) << NameOf(ending) << ": ended on " << run.PageClass();
    End(run, page, ending);
    ExpectExitZero(run, NameOf(ending));
    if (ending == Ending::kCloseBox) ReleaseLeftAtoms();
    EXPECT_FALSE(FolderExists(hosts_ / "h0\\styles")) << "counting creates nothing";
  }
}

TEST_F(Ends, CopyingPassIsStoppedAndRolledBackBeforeTheProcessEnds) {
  std::string styles = SlowCopyingMedium();
  for (Ending ending : {Ending::kAltX, Ending::kCloseBox}) {
    WizardRun run(Exe());
    HWND page = Reach(run, "step7WindowClass");
    ASSERT_TRUE(page) << NameOf(ending) << ": ended on " << run.PageClass();
    // a.zts is there: the large file is being copied now.
    for (DWORD start = GetTickCount(); !FileExists(styles + "\\a.zts"); Sleep(5))
      ASSERT_LT(GetTickCount() - start, 30000u) << NameOf(ending);
    End(run, page, ending);
    ExpectExitZero(run, NameOf(ending));
    if (ending == Ending::kCloseBox) ReleaseLeftAtoms();
    EXPECT_EQ(std::vector<std::string>{}, FilesBelow(styles))
        << NameOf(ending) << ": no file of the set, whole or half, is left";
    std::vector<std::string> logged = LoggedPaths();
    ASSERT_FALSE(logged.empty());
    for (const std::string& path : logged) EXPECT_FALSE(FileExists(path)) << path;
    EXPECT_EQ(std::string::npos, LogBytes().find("c.zts")) << "stopped before the next file";
    DeleteFileA((medium_ / "install.log").c_str());
  }
}

}  // namespace
