/*
 * Tests CopyFolderContents in its two passes: with countOnly set it only counts files into
 * installerState->fileCount and sums their sizes into requiredBytes, and with countOnly clear it
 * creates the destination with its parents, copies each file under its installed name and writes a
 * "*path" line for it to the open install log. Every test opens the log with OpenLog before the
 * call; after a success the test closes installLogFile and clears it itself, while a failure
 * leaves it already null. A failure also sets failureMessage, installFailed and workerDone and
 * replays the log, so files named by earlier lines disappear. The last tests cover
 * CreateFolderWalk and CreateFolderPath.
 */
#include "engine/folder_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "discovery/installations.h"
#include "engine/engine_fixture.h"
#include "engine/worker.h"
#include "kit/messages.h"

namespace {

class FolderCopy : public EngineTest {
 protected:
  // The five files of the classic source folder; returns the folder.
  std::string MixedSource() {
    // Sizes 3, 5, 7, 11 and 13: ".hidden" is passed over in both passes, and "ix" is counted but
    // never copied or logged, so the counting pass expects four files and 3+5+7+13 = 28 bytes.
    return Source("styles_home", {{"a.fvh", "aaa"},
                                  {"B.FVH", "bbbbb"},
                                  {"readme.txt", "rrrrrrr"},
                                  {".hidden", "hhhhhhhhhhh"},
                                  {"ix", "iiiiiiiiiiiii"}});
  }
  // The state every failed call leaves: the log is already closed and null, so a test must not
  // call fclose after a failure.
  void ExpectFailed(const char* message) {
    EXPECT_STREQ(message, failureMessage);
    EXPECT_EQ(1, installFailed.load());
    EXPECT_EQ(1, workerDone.load());
    EXPECT_EQ(nullptr, installLogFile);
  }
};

TEST_F(FolderCopy, CountingPassCountsAndSizesWithoutTouchingAnything) {
  std::string source = MixedSource();
  std::string target = destination_ / "new";
  OpenLog();
  countOnly = 1;
  EXPECT_EQ(1, CopyFolderContents(source.c_str(), target.c_str(), "Scenestyles"));
  // The four are a.fvh, B.FVH, readme.txt and ix; the bytes below add the same four sizes.
  EXPECT_EQ(4, installerState->fileCount);  // .hidden is passed over, ix is counted
  EXPECT_EQ(3 + 5 + 7 + 13, installerState->requiredBytes);
  EXPECT_EQ(4, itemCount.load());
  // The status names the file listed last, shown as its installed name cut at its last dot,
  // because the counting pass leaves that line for the copying pass that follows.
  std::string last = InstalledName(ListNames(source).back());  // its line stays for the next pass
  EXPECT_EQ("Installing Scenestyles\n" + last.substr(0, last.rfind('.')), Status());
  EXPECT_FALSE(FolderExists(target));
  fclose(installLogFile);
  installLogFile = nullptr;
  // Nothing is written to the log in the counting pass.
  EXPECT_EQ("", LogBytes());
}

TEST_F(FolderCopy, CopyingPassRenamesCopiesAndLogsEachFile) {
  std::string source = MixedSource();
  std::string target = destination_ / "deep\\er\\styles";  // created with its parents
  OpenLog();
  ASSERT_EQ(1, CopyFolderContents(source.c_str(), target.c_str(), "Scenestyles"));
  fclose(installLogFile);
  installLogFile = nullptr;

  // Four items although only three files are copied: ix is counted as an item but is neither
  // copied nor logged.
  EXPECT_EQ(4, itemCount.load());
  EXPECT_EQ(0, installFailed.load());
  // workerDone stays 0 on success; only a failure ends the pass here.
  EXPECT_EQ(0, workerDone.load());
  std::string expectedLog;
  std::vector<std::string> listed = ListNames(source);
  for (const std::string& name : listed) {
    if (name == "ix") continue;
    // Each log line is "*", the full target path and "\r\n", in the order of the source listing.
    expectedLog += "*" + target + "\\" + InstalledName(name) + "\r\n";
  }
  EXPECT_EQ(expectedLog, LogBytes());
  std::vector<std::string> copied = ListNames(target);
  // The ".fvh" ending is replaced by a lower-case ".zts" whatever its case, the stem keeps its
  // case ("B.FVH" becomes "B.zts"), and other names are copied as they are.
  EXPECT_EQ((std::vector<std::string>{"a.zts", "B.zts", "readme.txt"}), copied);
  std::string bytes;
  ReadBytes(target + "\\B.zts", &bytes);
  EXPECT_EQ("bbbbb", bytes);
  std::string last = InstalledName(listed.back());
  EXPECT_EQ("Installing Scenestyles\n" + last.substr(0, last.rfind('.')), Status());
}

// A trailing "fvh" of any case becomes "zts" even without a dot ("abcfvh" becomes "abczts"). The
// status shows the installed name cut at its last dot, so "set.big.zts" shows "set.big", "x.fvhx"
// shows "x" and a name with no dot shows whole.
TEST_F(FolderCopy, NameAndDisplayRules) {
  struct Case {
    const char* name;
    const char* installedAs;
    const char* shownAs;
  } cases[] = {
      {"abcfvh", "abczts", "abczts"},   {"x.fvh", "x.zts", "x"},
      {"set.big.fvh", "set.big.zts", "set.big"}, {"a.FvH", "a.zts", "a"},
      {"fvh", "zts", "zts"},            {"ab", "ab", "ab"},
      {"x.fvhx", "x.fvhx", "x"},        {"ix.txt", "ix.txt", "ix"},
      {"IX", "IX", "IX"},  // only the exact name "ix" is skipped
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own source and target folder, so each listing holds exactly the one name
    // being checked.
    std::string source = Source("src" + std::to_string(n), {{c.name, "x"}});
    std::string target = destination_ / ("dst" + std::to_string(n++));
    OpenLog();
    ASSERT_EQ(1, CopyFolderContents(source.c_str(), target.c_str(), "Label"));
    fclose(installLogFile);
    installLogFile = nullptr;
    EXPECT_EQ(std::vector<std::string>{c.installedAs}, ListNames(target)) << c.name;
    EXPECT_EQ(std::string("Installing Label\n") + c.shownAs, Status()) << c.name;
  }
}

// A real pass replaces existing files, one named like the part file too, and
// ends with 4118, all undone, at one the platform's copy would refuse.
TEST_F(FolderCopy, ReplacesExistingFilesButNotReadOnlyOrHiddenOnes) {
  // A source file named like the part file "~vtcopy$.tmp" is copied like any other and must
  // replace an existing file of that name.
  Source("styles_studio", {{"a.fvh", "new a"}, {"b.fvh", "new b"}, {"~vtcopy$.tmp", "new t"}});
  int n = 0;
  // b.zts is given each attribute in turn; read-only and hidden make the pass fail.
  for (DWORD attributes : {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN}) {
    // A new registry and host per attribute give each run its own styles folder, and
    // ScanInstallations makes that host the target of the pass.
    HostRegistry fresh;
    ResetWorkerGlobals();
    std::string styles = Host("h" + std::to_string(n++), kSkuStudio, 2500) + "styles\\";
    ScanInstallations();
    ASSERT_TRUE(MakeFolder(styles) && WriteBytes(styles + "b.zts", "old b") &&
                WriteBytes(styles + "~vtcopy$.tmp", "old t"));
    SetFileAttributesA((styles + "b.zts").c_str(), attributes);
    // RunPass only reports that the pass started and ended; a refused copy shows in
    // failureMessage.
    ASSERT_TRUE(RunPass(false));
    bool refused = attributes != FILE_ATTRIBUTE_NORMAL;
    EXPECT_EQ(refused ? kCopyFailed : "", std::string(failureMessage)) << attributes;
    std::string a, b, t;
    ReadBytes(styles + "a.zts", &a), ReadBytes(styles + "b.zts", &b);
    ReadBytes(styles + "~vtcopy$.tmp", &t);
    // On a refusal a.zts, copied before b.zts, is rolled back, so reading it fails and leaves an
    // empty string, while the old b.zts and ~vtcopy$.tmp stay untouched.
    EXPECT_EQ(refused ? "|old b|old t" : "new a|new b|new t", a + "|" + b + "|" + t) << attributes;
    // The ".vtcopy$" part folder is gone after the pass, whether it succeeded or failed.
    EXPECT_FALSE(FolderExists(styles + ".vtcopy$")) << attributes;
    SetFileAttributesA((styles + "b.zts").c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// A source folder that does not exist returns 1 in both passes and counts, copies and logs
// nothing.
TEST_F(FolderCopy, MissingSourceFolderIsNothingToDo) {
  for (int counting = 0; counting < 2; ++counting) {
    countOnly = counting;
    OpenLog();
    std::string target = destination_ / "dst";
    EXPECT_EQ(1, CopyFolderContents((medium_ / "absent").c_str(), target.c_str(), "L"));
    EXPECT_EQ(0, installerState->fileCount);
    EXPECT_EQ(0, itemCount.load());
    EXPECT_EQ(0, installFailed.load());
    fclose(installLogFile);
    installLogFile = nullptr;
    EXPECT_EQ("", LogBytes());
  }
}

// An empty source or destination, or a null destination, returns 0 with code 4016 in either pass
// before any item is counted.
TEST_F(FolderCopy, EmptyArgumentsFailWith4016InBothPasses) {
  std::string source = MixedSource();
  std::string target = destination_ / "dst";
  struct Case {
    const char* source;
    const char* destination;
  } cases[] = {{source.c_str(), ""}, {"", target.c_str()}, {"", ""}, {source.c_str(), nullptr}};
  for (int counting = 0; counting < 2; ++counting) {
    for (const Case& c : cases) {
      // Each failure sets installFailed and workerDone and closes the log, so globals are reset
      // and the log is reopened for every case.
      ResetWorkerGlobals();
      countOnly = counting;
      OpenLog();
      EXPECT_EQ(0, CopyFolderContents(c.source, c.destination, "L"));
      ExpectFailed("The installer was unable to install the required files. (4016)");
      EXPECT_EQ(0, itemCount.load());
    }
  }
}

TEST_F(FolderCopy, FolderThatCannotBeCreatedFailsWith4963) {
  std::string source = MixedSource();
  // A plain file where a parent folder must go makes folder creation fail with 4963, naming the
  // whole target path, before any file is counted.
  WriteBytes(destination_ / "plain", "x");
  std::string target = destination_ / "plain\\styles";
  OpenLog();
  EXPECT_EQ(0, CopyFolderContents(source.c_str(), target.c_str(), "L"));
  ExpectFailed(("The installer was unable to create the folder " + target + ". (4963)").c_str());
  EXPECT_EQ(0, itemCount.load());
}

TEST_F(FolderCopy, CopyFailuresEndWith4118AndRollBack) {
  // f1 to f3 are copied and logged; the folder already standing at f4.zts makes the fourth copy
  // fail, and the failure replays the whole log.
  std::string source = Source("src", {{"f1.fvh", "1"}, {"f2.fvh", "2"}, {"f3.fvh", "3"},
                                      {"f4.fvh", "4"}});
  std::string target = destination_ / "dst";
  CreateDirectoryA(target.c_str(), nullptr);
  // A folder where the fourth file would go makes its copy fail for real.
  CreateDirectoryA((target + "\\f4.zts").c_str(), nullptr);
  WriteBytes(target + "\\f4.zts\\keep", "k");
  // An earlier run's file, logged in the same log.
  std::string earlier = destination_ / "earlier.zts";
  WriteBytes(earlier, "e");
  // A line from an earlier run in the same log is replayed as well, so earlier.zts is removed.
  WriteBytes(LogPath(), "*" + earlier + "\r\n");
  // A file named install.log in the destination is removed by the failure too.
  WriteBytes(destination_ / "install.log", "copy of the log");
  OpenLog();

  EXPECT_EQ(0, CopyFolderContents(source.c_str(), target.c_str(), "L"));
  ExpectFailed(kCopyFailed);
  // The failing fourth file is counted as an item as well.
  EXPECT_EQ(4, itemCount.load());
  EXPECT_FALSE(FileExists(earlier));
  for (const char* name : {"f1.zts", "f2.zts", "f3.zts"})
    EXPECT_FALSE(FileExists(target + "\\" + name)) << name;
  EXPECT_TRUE(FolderExists(target));  // folders stay
  // f4.zts was never logged, so its folder and the file inside it stay.
  EXPECT_TRUE(FileExists(target + "\\f4.zts\\keep"));
  // The replayed log stays beside the executable; the destination's copy goes.
  EXPECT_EQ("*" + earlier + "\r\n*" + target + "\\f1.zts\r\n*" + target + "\\f2.zts\r\n*" +
                target + "\\f3.zts\r\n",
            LogBytes());
  EXPECT_FALSE(FileExists(destination_ / "install.log"));
}

// A file standing at the target path itself is reported only when the first file is copied, with
// 4118 and not 4963, and the file stays.
TEST_F(FolderCopy, DestinationThatIsAFileFailsAtTheFirstCopy) {
  std::string source = Source("src", {{"a.fvh", "a"}});
  std::string target = destination_ / "file";
  WriteBytes(target, "x");
  OpenLog();
  EXPECT_EQ(0, CopyFolderContents(source.c_str(), target.c_str(), "L"));
  ExpectFailed(kCopyFailed);
  EXPECT_TRUE(FileExists(target));
}

// A subfolder counts as one file in the counting pass, and copying it makes the copying pass fail
// with 4118.
TEST_F(FolderCopy, SubFolderIsCountedAndFailsTheCopy) {
  std::string source = Source("src", {});
  CreateDirectoryA((source + "\\sub").c_str(), nullptr);
  countOnly = 1;
  OpenLog();
  EXPECT_EQ(1, CopyFolderContents(source.c_str(), (destination_ / "d").c_str(), "L"));
  EXPECT_EQ(1, installerState->fileCount);
  countOnly = 0;
  EXPECT_EQ(0, CopyFolderContents(source.c_str(), (destination_ / "d").c_str(), "L"));
  ExpectFailed(kCopyFailed);
}

TEST_F(FolderCopy, SizesOf2GiBAndMoreAddUpIn64Bits) {
  std::string source = Source("src", {{"small.fvh", "12345"}});
  // 2 GiB and 3 GiB + 7 bytes plus the 5-byte file add up to 5368709132 bytes, which does not fit
  // in 32 bits; only the counting pass runs, so nothing is copied.
  const LONGLONG sizes[] = {0x80000000LL, 0xC0000000LL + 7};
  int n = 0;
  for (LONGLONG size : sizes)
    ASSERT_TRUE(WriteLargeFile(source + "\\big" + std::to_string(n++) + ".fvh", size))
        << LastErrorText();
  countOnly = 1;
  OpenLog();
  ASSERT_EQ(1, CopyFolderContents(source.c_str(), (destination_ / "d").c_str(), "L"));
  EXPECT_EQ(3, installerState->fileCount);
  EXPECT_EQ(0x80000000LL + 0xC0000000LL + 7 + 5, installerState->requiredBytes);
}

TEST_F(FolderCopy, PathsThatDoNotFitFailWith4118AndRollBack) {
  std::string source = Source("src", {{"a.fvh", "a"}});
  std::string earlier = destination_ / "earlier.zts";
  // A destination path of 1022 characters still gives a log line that can be
  // replayed whole ("*" + path); one more character and the pass fails.
  for (size_t pathLength : {1022u, 1023u, 1024u, 5000u}) {
    ResetWorkerGlobals();
    WriteBytes(earlier, "e");
    // Each length starts with a fresh earlier file and a log naming it, so a failure's replay can
    // be seen as that file being gone.
    WriteBytes(LogPath(), "*" + earlier + "\n");
    // 3 characters for "C:\", pathLength - 9 for the folder and 6 for "\a.zts" give a file path of
    // exactly pathLength characters.
    std::string target = "C:\\" + std::string(pathLength - 3 - 6, 't');  // + "\a.zts"
    countOnly = 1;
    // Zeroed here so that the expected count of one file comes from this call alone.
    installerState->fileCount = 0;
    OpenLog();
    int result = CopyFolderContents(source.c_str(), target.c_str(), "L");
    if (pathLength == 1022) {
      EXPECT_EQ(1, result);
      EXPECT_EQ(1, installerState->fileCount);
      EXPECT_TRUE(FileExists(earlier));
    } else {
      EXPECT_EQ(0, result) << pathLength;
      ExpectFailed(kCopyFailed);
      // Even in the counting pass a path that does not fit fails and replays the log.
      EXPECT_FALSE(FileExists(earlier)) << pathLength;
    }
  }

  // A source folder too long for its listing pattern.
  ResetWorkerGlobals();
  // 1100 characters are more than the listing pattern holds, so the call fails with 4118.
  std::string longSource = "C:\\" + std::string(1100, 's');
  OpenLog();
  EXPECT_EQ(0, CopyFolderContents(longSource.c_str(), (destination_ / "d").c_str(), "L"));
  ExpectFailed(kCopyFailed);
}

TEST_F(FolderCopy, FolderWalkCreatesEveryLevel) {
  std::string path = destination_ / "one\\two\\three";
  // The second argument is passed as 0 in every call here.
  CreateFolderWalk(path.c_str(), 0);
  EXPECT_TRUE(FolderExists(path));
  CreateFolderWalk(path.c_str(), 0);  // existing folders pass quietly
  EXPECT_TRUE(FolderExists(path));

  // Too long for the walk's buffer: nothing at all is created.
  std::string tooLong = destination_ / ("walk\\" + std::string(300, 'w'));
  // The walk checks the length before creating anything, so even the first level "walk" is not
  // made.
  CreateFolderWalk(tooLong.c_str(), 0);
  EXPECT_FALSE(FolderExists(destination_ / "walk"));

  // The counting pass creates nothing.
  countOnly = 1;
  // CreateFolderPath makes nothing while countOnly is set, and the whole path once it is clear.
  CreateFolderPath((destination_ / "counted\\x").c_str());
  EXPECT_FALSE(FolderExists(destination_ / "counted"));
  countOnly = 0;
  CreateFolderPath((destination_ / "copied\\x").c_str());
  EXPECT_TRUE(FolderExists(destination_ / "copied\\x"));
}

TEST_F(FolderCopy, StopRequestEndsTheCopyingPassBeforeTheNextFile) {
  std::string source = Source("src", {{"a.fvh", "a"}, {"b.fvh", "b"}});
  std::string target = destination_ / "dst";
  stopRequested = 1;
  // The counting pass ignores stopRequested and counts both files.
  countOnly = 1;  // the counting pass changes nothing and runs to its end
  OpenLog();
  EXPECT_EQ(1, CopyFolderContents(source.c_str(), target.c_str(), "L"));
  EXPECT_EQ(2, installerState->fileCount);

  countOnly = 0;
  // The counting pass also raised itemCount, so it is zeroed to show that the copying pass handles
  // no item.
  itemCount = 0;
  std::string earlier = destination_ / "earlier.zts";
  WriteBytes(earlier, "e");
  // A line written straight to the open log is replayed when the stop fails the pass.
  fprintf(installLogFile, "*%s\n", earlier.c_str());
  EXPECT_EQ(0, CopyFolderContents(source.c_str(), target.c_str(), "L"));
  ExpectFailed("The installation was stopped before it was complete. (4130)");
  EXPECT_EQ(0, itemCount.load());
  EXPECT_TRUE(ListNames(target).empty());
  EXPECT_FALSE(FileExists(earlier));
}

}  // namespace
