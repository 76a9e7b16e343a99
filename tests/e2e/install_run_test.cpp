// Whole runs of the real setup.exe through the wizard, to the complete page or
// the error page.
#include <set>

#include "e2e_fixture.h"
#include "kit/messages.h"

namespace {

// Fixture for whole wizard runs. TwoHosts fills studio_ and home_, and Routes builds its paths
// from studio_, so Routes gives usable paths only after TwoHosts has run.
class InstallRun : public EndToEnd {
 protected:
  // Studio build 2500 (its own styles folder) and Home build 2700 (the shared folder).
  void TwoHosts() {
    // Paths below an installation are formed by appending "styles" directly, so the folder that
    // Host returns is used as if it ends with its separator.
    studio_ = Host("studio", kSkuStudio, 2500);
    home_ = Host("home", kSkuHome, 2700);
    // Source names that the checks below rely on. Of these five, three are expected as copies: ix
    // is skipped in the expected set, and .hidden must show up neither in ListNames nor among the
    // installed files.
    std::string studioStyles = Source("styles_studio", {{"Aurora.fvh", "aurora"},
                             {"harbour.FVH", "harbour!"},
                             {"notes.txt", "notes"},
                             {"ix", "skipped"},
                             {".hidden", "hidden"}});
    // linenfvh has no dot before fvh and is still expected as a copy, so the home source counts
    // two files.
    Source("styles_home", {{"Chalk.fvh", "chalk"}, {"linenfvh", "linen"}});
    // A read-only, hidden source still gives a plain file.
    SetFileAttributesA((studioStyles + "\\notes.txt").c_str(),
                       FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  }
  // The destinations of each source folder, in the order the passes serve them.
  std::vector<std::pair<std::string, std::string>> Routes() const {
    return {{"styles_studio", shared_.path()},
            {"styles_studio", studio_ + "styles"},
            {"styles_home", shared_.path()},
            {"styles_home", studio_ + "styles"}};
  }
  // These stay empty until TwoHosts sets them.
  std::string studio_, home_;
};

TEST_F(InstallRun, StudioAndHomeEndOnTheCompletePageWithEveryFileLogged) {
  TwoHosts();
  BoxWatcher watcher(AlwaysPress(IDOK));
  WizardRun run(Exe());
  ASSERT_TRUE(run.started()) << LastErrorText();
  ASSERT_TRUE(Press(run, "step1WindowClass", "Next", "step2WindowClass"));
  ASSERT_TRUE(Press(run, "step2WindowClass", "I Agree", "step6WindowClass"));
  // The ready page must open with Install Now focused, so a plain Enter installs.
  EXPECT_EQ("Install Now", run.FocusCaption());
  HWND complete = Press(run, "step6WindowClass", "Install Now", "step8WindowClass");
  ASSERT_TRUE(complete) << "ended on " << run.PageClass();

  std::string log;
  std::set<std::string> expectedFiles;
  for (const auto& route : Routes()) {
    std::string source = medium_ / route.first;
    // The log comparison holds only if ListNames returns names in the same order the installer
    // copies them.
    for (const std::string& name : ListNames(source)) {  // the installer's own order
      if (name == "ix") continue;
      std::string destination = route.second + "\\" + InstalledName(name);
      log += "*" + destination + "\r\n";
      expectedFiles.insert(destination);
      std::string copied, original;
      EXPECT_TRUE(ReadBytes(destination, &copied)) << destination;
      ReadBytes(source + "\\" + name, &original);
      EXPECT_EQ(original, copied) << destination;
      // notes.txt was made read-only and hidden at its source, but every copy must come out with
      // none of these attributes.
      EXPECT_EQ(0u, GetFileAttributesA(destination.c_str()) &
                        (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
          << destination;
    }
  }
  EXPECT_EQ(log, LogBytes());
  std::vector<std::string> present = FilesBelow(shared_.path());
  for (const std::string& file : FilesBelow(studio_ + "styles")) present.push_back(file);
  EXPECT_EQ(expectedFiles, std::set<std::string>(present.begin(), present.end()))
      << "nothing else: no ix, no .hidden";
  // Five installed names, each going to two destinations (the shared folder and the studio's own
  // folder), gives 10.
  EXPECT_EQ(10u, present.size()) << "three studio and two home files, twice each";
  EXPECT_FALSE(FolderExists(home_ + "styles")) << "build 2700 is served by the shared folder";

  ASSERT_TRUE(run.Click(complete, "Close"));
  ExpectExitZero(run, "Close on the complete page");
  EXPECT_TRUE(watcher.Boxes().empty());
}

TEST_F(InstallRun, HostsWithoutAnythingToInstallEndOnTheErrorPage) {
  struct Case {
    const char* name;
    int studioBuild, homeBuild;
    const char* message;
  } cases[] = {
      {"no build from 2436 on", 2435, 1000, kNoEligibleHost},
      {"builds 2632 to 2653 only", 2632, 2653, kNothingToInstall},
  };
  Source("styles_studio", {{"a.fvh", "a"}});
  Source("styles_home", {{"b.fvh", "b"}});
  for (const Case& c : cases) {
    // Host names get an s or h prefix plus the case name, so the cases never share an installation
    // folder.
    HostRegistry fresh;
    std::string studio = Host(std::string("s") + c.name, kSkuStudio, c.studioBuild);
    std::string home = Host(std::string("h") + c.name, kSkuHome, c.homeBuild);
    BoxWatcher watcher(AlwaysPress(IDOK));
    WizardRun run(Exe());
    ASSERT_TRUE(Press(run, "step1WindowClass", "Next", "step2WindowClass")) << c.name;
    HWND error = Press(run, "step2WindowClass", "I Agree", "stepErrorWindowClass");
    ASSERT_TRUE(error) << c.name << ": ended on " << run.PageClass();
    EXPECT_EQ(c.message, run.ErrorText(error)) << c.name;
    // On the error page the focus must be on Close.
    EXPECT_EQ("Close", run.FocusCaption()) << c.name;
    EXPECT_FALSE(FolderExists(studio + "styles")) << c.name;
    EXPECT_FALSE(FolderExists(home + "styles")) << c.name;
    ASSERT_TRUE(run.Click(error, "Close"));
    ExpectExitZero(run, c.name);
    EXPECT_TRUE(watcher.Boxes().empty()) << c.name;
  }
}

TEST_F(InstallRun, FailingCopyEndsOnTheErrorPageWithThePassUndone) {
  TwoHosts();
  // A folder where the Studio installation's copy of notes.txt would go: the
  // copy fails after both studio styles went to the shared and the own folder.
  CreateDirectoryA((studio_ + "styles").c_str(), nullptr);
  // A folder cannot be overwritten by a file, so the copy to this path fails. This happens after
  // the shared folder has already received its copies.
  CreateDirectoryA((studio_ + "styles\\notes.txt").c_str(), nullptr);
  BoxWatcher watcher(AlwaysPress(IDOK));
  WizardRun run(Exe());
  ASSERT_TRUE(Press(run, "step1WindowClass", "Next", "step2WindowClass"));
  ASSERT_TRUE(Press(run, "step2WindowClass", "I Agree", "step6WindowClass"));
  HWND error = Press(run, "step6WindowClass", "Install Now", "stepErrorWindowClass");
  ASSERT_TRUE(error) << "ended on " << run.PageClass();
  EXPECT_EQ(kCopyFailed, run.ErrorText(error));

  std::vector<std::string> logged = LoggedPaths();
  // Three records for the shared folder's copies, plus at least one for the studio's own folder
  // before the failure.
  EXPECT_GE(logged.size(), 4u) << "the shared folder's three and at least one own copy";
  // Rollback must delete every path the log names, which leaves both destination folders empty.
  for (const std::string& path : logged) EXPECT_FALSE(FileExists(path)) << path;
  EXPECT_TRUE(FilesBelow(shared_.path()).empty());
  EXPECT_TRUE(FilesBelow(studio_ + "styles").empty());
  // No Chalk record means the styles_home route never started.
  EXPECT_EQ(std::string::npos, LogBytes().find("Chalk")) << "the home pass never ran";
  ASSERT_TRUE(run.Click(error, "Close"));
  ExpectExitZero(run, "Close on the error page");
  EXPECT_TRUE(watcher.Boxes().empty());
}

TEST_F(InstallRun, BackFromTheReadyPageCountsAgainAndInstallsOnce) {
  std::string studio = Host("studio", kSkuStudio, 2500);
  Source("styles_studio", {{"s.fvh", "s"}});
  Source("styles_home", {{"h.fvh", "h"}});
  WizardRun run(Exe());
  ASSERT_TRUE(Press(run, "step1WindowClass", "Next", "step2WindowClass"));
  HWND firstTerms = run.WaitPage("step2WindowClass");
  HWND firstReady = Press(run, "step2WindowClass", "I Agree", "step6WindowClass");
  ASSERT_TRUE(firstReady);
  HWND terms = Press(run, "step6WindowClass", "Back", "step2WindowClass");
  ASSERT_TRUE(terms);
  // A different window handle shows that Back built the terms page anew instead of showing the old
  // one again.
  EXPECT_NE(firstTerms, terms) << "a fresh terms page";
  EXPECT_EQ("I Agree", run.FocusCaption());
  HWND ready = Press(run, "step2WindowClass", "I Agree", "step6WindowClass");
  ASSERT_TRUE(ready);
  // Moving on must destroy the earlier ready page.
  EXPECT_FALSE(IsWindow(firstReady));
  HWND complete = Press(run, "step6WindowClass", "Install Now", "step8WindowClass");
  ASSERT_TRUE(complete) << "ended on " << run.PageClass();
  // With only a Studio installation, the expected log names just its own folder: s then h. A
  // single pair of records shows that neither counting pass wrote a record and that files were
  // copied once.
  EXPECT_EQ("*" + studio + "styles\\s.zts\r\n*" + studio + "styles\\h.zts\r\n", LogBytes())
      << "both counting passes logged nothing; the copying pass ran once";
  ASSERT_TRUE(run.Click(complete, "Close"));
  ExpectExitZero(run, "Close on the complete page");
}

}  // namespace
