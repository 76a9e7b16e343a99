// setup.exe and uninstall.exe run elevated from a download folder that others
// can write into: DLLs placed beside them under the names of libraries that the
// program, or the system on its behalf, loads by name after start-up must never
// be the ones that run. Each planted copy of planted.dll leaves <path>.loaded.
#include <memory>

#include "e2e_fixture.h"

namespace {

// Not version, uxtheme or msimg32: Wine's own user32 loads them (msimg32
// through uxtheme) before the program's first line runs, which Windows does not.
const char* const kPlantedNames[] = {"riched32", "riched20", "msftedit", "dwmapi",
                                     "winmm",    "cryptbase", "userenv", "profapi"};

// While it lives, the processes this one starts have Wine's loader prefer a DLL
// found on the search path to its own for those names, as Windows does.
class NativeFirst {
 public:
  NativeFirst() {
    char value[2048] = "";
    DWORD length = GetEnvironmentVariableA("WINEDLLOVERRIDES", value, sizeof value);
    had_ = length > 0 && length < sizeof value;
    if (had_) old_ = value;
    std::string names;
    for (const char* name : kPlantedNames) names += std::string(names.empty() ? "" : ",") + name;
    SetEnvironmentVariableA("WINEDLLOVERRIDES",
                            ((had_ ? old_ + ";" : "") + names + "=n,b").c_str());
  }
  ~NativeFirst() { SetEnvironmentVariableA("WINEDLLOVERRIDES", had_ ? old_.c_str() : nullptr); }

 private:
  bool had_;
  std::string old_;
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
  BoxWatcher watcher(AlwaysPress(IDOK));
  std::unique_ptr<WizardRun> run;
  {
    NativeFirst overrides;
    run = std::make_unique<WizardRun>(Exe());
  }
  ASSERT_TRUE(run->started()) << LastErrorText();
  HWND terms = Press(*run, "step1WindowClass", "Next", "step2WindowClass");
  ASSERT_TRUE(terms) << "ended on " << run->PageClass();
  HWND box = FindWindowExA(terms, nullptr, "RichEdit", nullptr);
  char text[256] = "";
  if (box)
    SendMessageTimeoutA(box, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
  EXPECT_STREQ("Terms of use.", text) << "the terms box of the system's rich-edit library";
  ASSERT_TRUE(run->Click(terms, "Close"));
  ExpectExitZero(*run, "Close on the terms page");
  EXPECT_EQ(std::vector<std::string>{}, Loaded());
  EXPECT_TRUE(watcher.Boxes().empty());
}

TEST_F(PlantedDlls, UninstallAsksWithNoneOfThemLoaded) {
  std::string exe = medium_ / "uninstall.exe";
  ASSERT_TRUE(CopyTo(Exe(), exe)) << LastErrorText();
  BoxWatcher watcher(AlwaysPress(IDNO));
  PROCESS_INFORMATION process;
  {
    NativeFirst overrides;
    ASSERT_TRUE(StartProcess(exe, "", "", &process)) << LastErrorText();
  }
  DWORD code = 0xFFFF;
  ASSERT_TRUE(EndProcess(&process, kExitTimeoutMs, &code)) << "still running";
  EXPECT_EQ(0u, code);
  ASSERT_EQ(1u, watcher.Boxes().size());
  EXPECT_EQ("Uninstall", watcher.Boxes()[0].caption);
  EXPECT_EQ(std::vector<std::string>{}, Loaded());
}

}  // namespace
