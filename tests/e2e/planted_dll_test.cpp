// setup.exe and uninstall.exe run elevated from a download folder that others
// can write into: DLLs placed beside them under the names of libraries that the
// program, or the system on its behalf, loads by name after start-up must never
// be the ones that run. Each planted copy of planted.dll leaves <path>.loaded.
#include "e2e_fixture.h"

namespace {

// Not version, uxtheme or msimg32: Wine's own user32 loads the first two
// before the program's first line runs, which Windows does not, and uxtheme
// takes msimg32 from the system folder whatever the program's search path.
const char* const kPlantedNames[] = {"riched32", "riched20", "msftedit", "dwmapi",
                                     "winmm",    "cryptbase", "userenv", "profapi"};

// Wine's loader takes its own library before one found on the search path,
// which Windows does not: while this lives, the program of that name prefers
// the one found for those names. In the prefix's registry, since WINEDLLOVERRIDES
// set here would not reach it: every Wine process takes that variable from the
// Unix environment that Wine was started with.
class NativeFirst {
 public:
  explicit NativeFirst(const std::string& exeName)
      : key_("Software\\Wine\\AppDefaults\\" + exeName) {
    for (const char* name : kPlantedNames)
      ok_ = ok_ && RegSetKeyValueA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), name,
                                   REG_SZ, "native,builtin", 15) == ERROR_SUCCESS;
  }
  ~NativeFirst() { DeleteRegistryTree(HKEY_CURRENT_USER, key_); }
  bool ok() const { return ok_; }

 private:
  std::string key_;
  bool ok_ = true;
};

class PlantedDlls : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    for (const char* name : kPlantedNames)
      ASSERT_TRUE(CopyTo(ModuleFolder() + "\\planted.dll", medium_ / name + ".dll"))
          << name << ": " << LastErrorText();
  }
  // The planted names that were loaded.
  std::vector<std::string> Loaded() const {
    std::vector<std::string> loaded;
    for (const char* name : kPlantedNames)
      if (FileExists(medium_ / name + ".dll.loaded")) loaded.push_back(name);
    return loaded;
  }
};

TEST_F(PlantedDlls, SetupShowsTheTermsWithNoneOfThemLoaded) {
  NativeFirst overrides("setup.exe");
  ASSERT_TRUE(overrides.ok());
  BoxWatcher watcher(AlwaysPress(IDOK));
  WizardRun run(Exe());
  ASSERT_TRUE(run.started()) << LastErrorText();
  HWND terms = Press(run, "step1WindowClass", "Next", "step2WindowClass");
  ASSERT_TRUE(terms) << "ended on " << run.PageClass();
  HWND box = FindWindowExA(terms, nullptr, "RichEdit", nullptr);
  char text[256] = "";
  if (box)
    SendMessageTimeoutA(box, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
  EXPECT_STREQ("Terms of use.", text) << "the terms box of the system's rich-edit library";
  ASSERT_TRUE(run.Click(terms, "Close"));
  ExpectExitZero(run, "Close on the terms page");
  EXPECT_EQ(std::vector<std::string>{}, Loaded());
  EXPECT_TRUE(watcher.Boxes().empty());
}

TEST_F(PlantedDlls, UninstallAsksWithNoneOfThemLoaded) {
  std::string exe = medium_ / "uninstall.exe";
  ASSERT_TRUE(CopyTo(Exe(), exe)) << LastErrorText();
  NativeFirst overrides("uninstall.exe");
  ASSERT_TRUE(overrides.ok());
  BoxWatcher watcher(AlwaysPress(IDNO));
  ProcessResult run = RunProcess(exe, "", "", kExitTimeoutMs);
  ASSERT_TRUE(run.exited) << "still running";
  EXPECT_EQ(0u, run.exitCode);
  ASSERT_EQ(1u, watcher.Boxes().size());
  EXPECT_EQ("Uninstall", watcher.Boxes()[0].caption);
  EXPECT_EQ(std::vector<std::string>{}, Loaded());
}

}  // namespace
