// The real setup.exe installs from one medium or two, through the wizard, from a
// read-only medium, or fails; the entry it leaves uninstalls what is left.
#include "e2e/e2e_fixture.h"
#include "kit/drive.h"
#include "registry_util.h"

namespace {

// Indexes media[]: the fixture's medium, a second temporary folder, the folder on the small drive,
// and a folder named in Cyrillic and Chinese.
enum Medium { kFirst, kSecond, kReadOnly, kScript };
struct Step {
  Medium medium;
  // a.fvh for "a"...; a capital: a folder stands where its copy goes; "#": the
  // uninstaller in the package's folder is held open, as Windows holds a running one.
  const char* styles;
  // A non-empty failure also makes the step expect exit code 3 instead of 0.
  const char* failure = "";  // the code a /LOG file ends with; "": exit code 0
};

TEST_F(EndToEnd, EveryInstallLeavesAnEntryThatUninstallsWhatIsLeft) {
  SmallDrive drive;
  TempFolder second, logs;
  const std::string media[] = {medium_.path(), second.path(), drive.Folder(),
                               logs / "Носитель 样式"};  // named in two other scripts
  // volume is written into setup.vsf as volumeName, and folder is the folder expected under
  // VantrelFolder().
  struct Case {
    const char* name;
    std::vector<Step> installs;
    std::string left;  // the styles installed in the end
    bool wizard = false;
    std::string volume = "Disc 2", folder = "Zentaro DuvuvUred - Disc 2";  // under Vantrel
  } cases[] = {
      {"silent", {{kFirst, "ab"}}, "ab"},
      {"wizard", {{kFirst, "ab"}}, "ab", true, "Disc 2\n"},
      {"two media", {{kFirst, "a"}, {kSecond, "ab"}}, "ab"},
      {"failed after another medium", {{kFirst, "a"}, {kSecond, "bC", "(4118)"}}, "a"},
      {"uninstaller running", {{kFirst, "a"}, {kSecond, "b#", "(4140)"}}, "a"},
      {"failed first", {{kFirst, "aB", "(4118)"}}, ""},
      {"read-only medium", {{kReadOnly, "ab"}}, "ab"},
      {"hostile volume", {{kFirst, "a"}}, "a", false, "x\\..\\..\\..\\Windows",
       "Zentaro DuvuvUred - x_.._.._.._Windows"},
      {"Хост 宿主", {{kScript, "ab"}}, "ab", false, "Диск 光盘", "Zentaro DuvuvUred - Диск 光盘"},
      {"Хост 宿主 failed", {{kScript, "a"}, {kScript, "bC", "(4118)"}}, "a", false, "Диск 光盘",
       "Zentaro DuvuvUred - Диск 光盘"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The read-only case is passed over only when the small drive isn't ready and Skipped reports
    // something.
    if (c.installs[0].medium == kReadOnly && !drive.ready() && drive.Skipped(c.name).size())
      continue;
    // Constructed once for each case, so the registry checks below see only what this case's
    // installs left.
    HostRegistry fresh;  // no host and no package but this case's
    const std::string styles = Host(c.name, kSkuStudio, 2500) + "styles";
    const std::string home = VantrelFolder() + "\\" + c.folder, exe = home + "\\uninstall.exe";
    std::string log;
    for (const Step& install : c.installs) {
      const std::string& medium = media[install.medium];
      // Every step rebuilds its medium from nothing, so two steps on the same medium don't share
      // sources.
      ASSERT_TRUE(RemoveTree(medium) && MakeFolder(medium) && LayOutMedium(medium));
      WriteBytes(medium + "\\setup.vsf", "volumeName=" + c.volume);
      MakeSource(medium + "\\styles_home", {});
      HANDLE held = INVALID_HANDLE_VALUE;
      // For styles "bC", b.fvh holds 1500 'b' bytes and c.fvh 1500 'C' bytes, and the capital also
      // makes a folder at styles\c.zts where the copy of c goes; that case expects "(4118)".
      for (const char* p = install.styles; *p; ++p) {
        std::string name(1, static_cast<char>(tolower(*p)));
        // Opened with FILE_SHARE_READ only, so other opens for writing or deleting uninstall.exe
        // are refused until the handle is closed after the run.
        if (*p == '#')
          held = CreateFileA(exe.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, 0, 0);
        else
          WriteBytes(MakeSource(medium + "\\styles_studio", {}) + "\\" + name + ".fvh",
                     std::string(1500, *p));
        if (isupper(*p))
          ASSERT_TRUE(MakeFolder(styles) && MakeFolder(styles + "\\" + name + ".zts"));
      }
      const std::string runLog = logs / "run.log";
      DeleteFileA(runLog.c_str());
      // The drive is read-only only while setup runs and is made writable again before the checks.
      if (install.medium == kReadOnly) ASSERT_TRUE(drive.ReadOnly(true));
      WizardRun run(medium + "\\setup.exe", c.wizard ? "" : "/S /LOG=" + runLog);
      HWND page = c.wizard ? Install(run, "step8WindowClass") : nullptr;
      DWORD code = 1;
      // code starts at 1, so a run that never exits also fails the exit-code check below.
      bool ended = (!c.wizard || run.Click(page, "Close")) && run.WaitExit(kExitTimeoutMs, &code);
      EXPECT_TRUE(ended) << "ended on " << run.PageClass();
      if (install.medium == kReadOnly) ASSERT_TRUE(drive.ReadOnly(false));
      if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
      EXPECT_EQ(install.failure[0] ? 3u : 0u, code);
      // Finding "" always succeeds, so a step that expects success only needs a readable log.
      EXPECT_TRUE(c.wizard || (ReadBytes(runLog, &log) && log.find(install.failure) != log.npos));
    }

    std::vector<std::string> left;
    std::string logged, key = "Zentaro DuvuvUred - " + c.volume;
    // For left "ab" this expects styles\a.zts and styles\b.zts, and install.log lines
    // "*<path>\r\n" for each, followed by "setup.vsf\r\n".
    for (char name : c.left) left.push_back(styles + "\\" + name + ".zts");
    for (const std::string& path : left) logged += "*" + path + "\r\n";
    EXPECT_EQ(left, FilesBelow(styles));
    // Backslashes in the volume become '_', so "x\..\..\..\Windows" gives the same name as the
    // expected folder "x_.._.._.._Windows".
    std::replace(key.begin(), key.end(), '\\', '_');
    const std::string entry = kUninstallList + "\\" + key, quoted = "\"" + exe + "\"";
    if (left.empty()) {  // nothing of the package, and nothing that says otherwise
      EXPECT_FALSE(FolderExists(home) || KeyExists(entry) || ValueExists(kMakerKey, key));
      continue;
    }
    std::string uninstaller, setup;
    EXPECT_TRUE(ReadBytes(home + "\\install.log", &log) && log == logged + "setup.vsf\r\n") << log;
    EXPECT_TRUE(ReadBytes(exe, &uninstaller) && ReadBytes(Exe(), &setup) && uninstaller == setup);
    EXPECT_EQ((std::vector<std::string>{"install.log", "setup.vsf", "uninstall.exe"}),
              ListNames(home));
    // DisplayName stops at the volume's first line feed, and a volume without one is kept whole.
    // EstimatedSize rounds KiB up: two 1500-byte styles give (3000 + 1023) / 1024 = 3.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"DisplayName", "Zentaro DuvuvUred - " + c.volume.substr(0, c.volume.find('\n'))},
             {"UninstallString", quoted}, {"QuietUninstallString", quoted + " /S"},
             {"DisplayIcon", exe + ",0"}, {"DisplayVersion", "0.0.0-dev"}, {"Publisher", "Vantrel"},
             {"InstallLocation", home}, {"NoModify", "1"}, {"NoRepair", "1"},
             {"EstimatedSize", std::to_string((left.size() * 1500 + 1023) / 1024)}})
      EXPECT_EQ(value, ValueText(entry, name)) << name;
    EXPECT_EQ(home, ValueText(kMakerKey, key));

    // As a script or a fleet tool uninstalls: the entry's own command line.
    std::string quiet = ValueText(entry, "QuietUninstallString");
    // quiet is "\"<exe>\" /S". end is the closing quote, so substr(1, end - 1) is the path, and
    // substr(end + 2) skips the quote and the space, leaving "/S".
    size_t end = quiet.find('"', 1);
    EXPECT_EQ(0u, RunProcess(quiet.substr(1, end - 1), quiet.substr(end + 2), "", kExitTimeoutMs)
                      .exitCode);
    // The check waits, pumping, until the whole Vantrel folder is gone, not only until the
    // uninstaller's process has ended.
    EXPECT_TRUE(PumpUntil([&] { return !FolderExists(VantrelFolder()); }, kExitTimeoutMs));
    EXPECT_EQ(std::vector<std::string>{}, FilesBelow(styles));
    EXPECT_FALSE(KeyExists(entry) || ValueExists(kMakerKey, key));
  }
}

}  // namespace
