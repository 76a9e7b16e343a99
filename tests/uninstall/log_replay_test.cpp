#include <gtest/gtest.h>

#include <string>

#include "kit/files.h"
#include "uninstall/uninstall_run.h"

namespace {

// A temporary uninstaller folder with its log; files are made on demand.
class LogReplay : public ::testing::Test {
 protected:
  std::string File(const std::string& name) {
    std::string path = folder_ / name;
    EXPECT_TRUE(WriteBytes(path, "data")) << path << " " << LastErrorText();
    return path;
  }
  std::string Folder(const std::string& name) {
    std::string path = folder_ / name;
    EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path << " " << LastErrorText();
    return path;
  }
  void Replay(const std::string& log) {
    ASSERT_TRUE(WriteBytes(folder_ / "install.log", log));
    EXPECT_EQ(1, ReplayLogFile((folder_ / "install.log").c_str(), folder_.path().c_str()));
  }
  TempFolder folder_;
};

TEST_F(LogReplay, EachLineRemovesWhatItNames) {
  std::string starred = File("starred.zts");
  File("relative.zts");
  std::string full = Folder("full");
  std::string inFull = File("full\\kept.zts");
  Folder("empty");
  std::string later = Folder("later");
  std::string inLater = File("later\\a.zts");
  std::string early = Folder("early");
  std::string inEarly = File("early\\a.zts");
  std::string last = File("last.zts");

  Replay("*" + starred + "\n" +
         "relative.zts\n" +
         "*" + full + "\n" +
         "empty\n" +
         "*" + folder_ / "missing.zts" + "\n" +
         "*" + inLater + "\n*" + later + "\n" +   // emptied first: removed
         "*" + early + "\n*" + inEarly + "\n" +   // still full when named: stays
         "*" + last);                             // no line feed: not acted upon

  EXPECT_FALSE(FileExists(starred));
  EXPECT_FALSE(FileExists(folder_ / "relative.zts"));
  EXPECT_TRUE(FolderExists(full));
  EXPECT_TRUE(FileExists(inFull));
  EXPECT_FALSE(FolderExists(folder_ / "empty"));
  EXPECT_FALSE(FolderExists(later));
  EXPECT_TRUE(FolderExists(early));
  EXPECT_FALSE(FileExists(inEarly));
  EXPECT_TRUE(FileExists(last));
  EXPECT_TRUE(FileExists(folder_ / "install.log")) << "the caller deletes the log";
}

// A run killed while it replaced a file left its part folder, which no line
// names: the folder of a line's file loses it, and nothing else of it.
TEST_F(LogReplay, PartFoldersLeftBesideLoggedFilesGo) {
  for (const char* folder : {"a", "b", "a\\.vtcopy$", "b\\.vtcopy$"}) Folder(folder);
  File("a\\.vtcopy$\\~vtcopy$.tmp");
  File("b\\.vtcopy$\\~vtcopy$.tmp");
  std::string someoneElses = File("b\\.vtcopy$\\notes.txt");
  Replay("a\\one.zts\na\\two.zts\nb\\one.zts\n");
  EXPECT_FALSE(FolderExists(folder_ / "a\\.vtcopy$"));
  EXPECT_FALSE(FileExists(folder_ / "b\\.vtcopy$\\~vtcopy$.tmp"));
  EXPECT_TRUE(FileExists(someoneElses));
}

TEST_F(LogReplay, LineEnds) {
  std::string crlf = File("crlf.zts");
  std::string lf = File("lf.zts");
  std::string crA = File("cr_a.zts");
  std::string crB = File("cr_b.zts");
  std::string twoCr = File("two_cr.zts");
  // A lone CR is text; of CR CR LF only the last pair ends the line.
  Replay("*" + crlf + "\r\n*" + lf + "\n*" + crA + "\r*" + crB + "\n*" + twoCr + "\r\r\n");
  EXPECT_FALSE(FileExists(crlf));
  EXPECT_FALSE(FileExists(lf));
  EXPECT_TRUE(FileExists(crA));
  EXPECT_TRUE(FileExists(crB));
  EXPECT_TRUE(FileExists(twoCr));
}

// Wherever the reader's buffer ends, a CR LF split by it still ends its line.
TEST_F(LogReplay, LineEndSplitByTheReadBuffer) {
  for (size_t boundary : {4096, 8192, 16384, 32768, 65536}) {
    std::string record = "*" + File("split.zts");
    Replay(std::string(boundary - 2 - record.size(), 'p') + "\n" + record + "\r\n");
    EXPECT_FALSE(FileExists(folder_ / "split.zts")) << "CR at byte " << boundary - 1;
  }
}

TEST_F(LogReplay, EmptyAndMissingLogs) {
  std::string kept = File("kept.zts");
  Replay("");
  Replay("\n\n*\n");
  EXPECT_TRUE(FileExists(kept));
  EXPECT_TRUE(FolderExists(folder_.path()))
      << "an empty line names the folder, which still holds files";
  EXPECT_EQ(0, ReplayLogFile((folder_ / "no.log").c_str(), folder_.path().c_str()));
}

TEST_F(LogReplay, BadBytesNeitherCrashNorStopTheReplay) {
  std::string beyond = File("beyond.zts");
  std::string cutAtNul = File("cut");
  // Its line below in the system's ANSI code page (an older run's), the name in UTF-8.
  std::string ff = File("ff\xC3\xBF.zts");
  std::string after = File("after.zts");
  std::string log;
  log += "*" + std::string(2000, 'x') + "\n";
  // The rest of an over-long line is dropped, never taken as a line of its own.
  log += std::string(1023, 'j') + "*" + beyond + "\n";
  log += std::string(1022, 'j') + "\r*" + beyond + "\r\n";
  // Cut at its NUL the line would name another file.
  log += "*" + cutAtNul + std::string(1, '\0') + ".zts\n";
  log += std::string(1, '\0') + "\n";
  log += "\x1A\n";  // end of file for a text stream, text here
  log += "ff\xFF.zts\n";
  log += "\xFF\xFF\xFF\n";
  log += "*" + after + "\n";
  log += std::string(3000, '\xFF');
  Replay(log);
  EXPECT_TRUE(FileExists(beyond));
  EXPECT_TRUE(FileExists(cutAtNul));
  EXPECT_FALSE(FileExists(ff));
  EXPECT_FALSE(FileExists(after));
}

TEST(UninstallerFolder, IsTheModulesFolder) {
  char folder[260];
  ASSERT_TRUE(FindUninstallerFolder(folder, sizeof folder));
  EXPECT_EQ(ModuleFolder(), folder);
  char tooSmall[4];
  SetLastError(0xdeadbeef);
  EXPECT_FALSE(FindUninstallerFolder(tooSmall, sizeof tooSmall));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE), GetLastError());
}

}  // namespace
