/*
 * Tests UnwindInstaller, which ends a failed pass: it replays the install log beside the
 * executable, removing each file or empty folder that a line names, stores the formatted message
 * in failureMessage, sets installFailed and workerDone, and closes installLogFile. Lines starting
 * with "*" hold full paths, and other lines are read relative to the destination folder. Replay is
 * limited by ReplayScope to the destination, the shared style folder and hosts' styles folders;
 * FindReplayScope, ReadLogLines and RemoveReplayedLine are also driven directly, and lines left
 * alone are traced in the run log opened with OpenRunLog. The Rollback fixture's Unwind writes the
 * log, opens it as the worker does and unwinds.
 */
#include "engine/rollback.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "base/run_log.h"
#include "discovery/installations.h"
#include "engine/engine_fixture.h"
#include "engine/install_log.h"
#include "engine/replay_scope.h"
#include "engine/worker.h"
#include "kit/drive.h"
#include "kit/messages.h"

namespace {

class Rollback : public EngineTest {
 protected:
  // Writes the log's bytes, opens it as the worker does, and unwinds.
  int Unwind(const std::string& logBytes) {
    // The log bytes replace whatever an earlier test or pass left there.
    WriteBytes(LogPath(), logBytes);
    OpenLog();
    return UnwindInstaller("%s", "failed (1)");
  }
};

TEST_F(Rollback, ReplaysEveryLineOfTheLog) {
  std::string d = destination_.path();
  WriteBytes(d + "\\a.zts", "a");
  WriteBytes(d + "\\crlf.zts", "c");
  CreateDirectoryA((d + "\\empty").c_str(), nullptr);
  CreateDirectoryA((d + "\\full").c_str(), nullptr);
  WriteBytes(d + "\\full\\keep", "k");
  CreateDirectoryA((d + "\\sub").c_str(), nullptr);
  WriteBytes(d + "\\sub\\rel.zts", "r");
  std::string odd = d + "\\\xff\xe9.zts";  // bytes of the ANSI code page, 255 included
  ASSERT_TRUE(WriteBytes(odd, "o"));
  std::string afterLong = d + "\\afterlong.zts";
  WriteBytes(afterLong, "l");
  std::string hidden = d + "\\hidden.zts";  // behind 1023 characters of one long line
  WriteBytes(hidden, "h");
  WriteBytes(d + "\\unfinished.zts", "u");

  std::string log;
  // A line naming a missing file is passed over without failing the unwind.
  log += "*" + d + "\\gone.zts\n";  // no longer exists: nothing happens
  log += "*" + d + "\\a.zts\n";
  log += "*" + d + "\\crlf.zts\r\n";
  log += "*" + d + "\\empty\n";
  // A folder that still holds a file stays; only empty folders are removed.
  log += "*" + d + "\\full\n";
  log += "sub\\rel.zts\n";
  log += "*" + odd + "\n";
  // Only the first 1023 characters of a line are read and the rest up to its line end is dropped,
  // so the path of hidden.zts is never seen.
  log += "*" + std::string(1022, 'x') + "*" + hidden + "\n";  // the rest is dropped
  log += "*" + afterLong + "\n";
  std::string whole = log;
  // A last line with no line end is not replayed, and the log is cut back to the line end before
  // it.
  log += "*" + d + "\\unfinished.zts";
  EXPECT_EQ(1, Unwind(log));

  EXPECT_FALSE(FileExists(d + "\\a.zts"));
  EXPECT_FALSE(FileExists(d + "\\crlf.zts"));
  EXPECT_FALSE(FolderExists(d + "\\empty"));
  EXPECT_TRUE(FileExists(d + "\\full\\keep"));
  EXPECT_FALSE(FileExists(d + "\\sub\\rel.zts"));
  EXPECT_TRUE(FolderExists(d + "\\sub"));
  EXPECT_FALSE(FileExists(odd));
  EXPECT_TRUE(FileExists(hidden));
  EXPECT_FALSE(FileExists(afterLong));
  EXPECT_TRUE(FileExists(d + "\\unfinished.zts"));
  EXPECT_EQ(whole, LogBytes()) << "the log stays, cut back to its last line end";
}

// The log lies where anyone may write: only lines inside the destination, the
// shared style folder or a host's styles folder, however spelt, are replayed.
TEST_F(Rollback, ReplaysOnlyInsideTheInstalledFolders) {
  std::string d = destination_.path();
  std::string styles = Host("studio", kSkuStudio, 2500) + "styles";
  ScanInstallations();
  // "styles2" starts with the root's text, so a match must end at a path separator for this file
  // to be spared.
  std::string victim = styles + "2\\victim.txt";  // beside a root, sharing its prefix
  ASSERT_TRUE(MakeFolder(styles) && MakeFolder(styles + "2"));
  ASSERT_EQ(0, SHCreateDirectoryExA(nullptr, shared_.path().c_str(), nullptr));
  ASSERT_TRUE(WriteBytes(victim, "v"));
  std::string inside[] = {styles + "\\h.zts", shared_.path() + "\\s.zts", d + "\\a.zts",
                          d + "\\b.zts"};
  for (const std::string& path : inside) ASSERT_TRUE(WriteBytes(path, "i")) << path;
  std::string upper = d;
  // An upper-case spelling of the destination still matches it.
  CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
  std::vector<std::string> hostile = HostileLogLines(d, victim);
  std::string log;
  for (const std::string& line : hostile) log += line + "\n";
  // Covers a "." step, the root folder itself (removed once empty), a relative line with "/" and
  // "..", and the upper-case destination.
  log += "*" + styles + "\\.\\h.zts\n*" + styles + "\n*" + shared_.path() + "\\s.zts\n" +
         "sub/../a.zts\n*" + upper + "\\b.zts\n";
  std::string runLog = medium_ / "run.log";
  // With the run log open, each line left alone is traced as "NOT REPLAYED (outside the installed
  // folders): " followed by the line.
  ASSERT_TRUE(OpenRunLog(runLog.c_str(), "", "test"));
  EXPECT_EQ(1, Unwind(log));
  CloseRunLog(0);

  EXPECT_TRUE(FileExists(victim));
  for (const std::string& path : inside) EXPECT_FALSE(FileExists(path)) << path;
  EXPECT_FALSE(FolderExists(styles)) << "a host's emptied styles folder goes when named";
  std::string trace;
  ReadBytes(runLog, &trace);
  for (const std::string& line : hostile)
    EXPECT_NE(std::string::npos,
              trace.find("NOT REPLAYED (outside the installed folders): " + line + "\r\n"))
        << line << "\n" << trace;
}

// Every rule of the replay's scope on real files: a line removes its file, or
// leaves it and says so. Run again with a double-byte code page (TEST_CODE_PAGE).
TEST_F(Rollback, ReplayScopeRules) {
  // When TEST_CODE_PAGE is set, the run must use that ANSI code page, so the rows for it really
  // run.
  if (const char* codePage = getenv("TEST_CODE_PAGE")) ASSERT_EQ(atoi(codePage), GetACP());
  std::string t = destination_.path();
  TempFolder away;
  ASSERT_TRUE(MakeFolder(t + "\\d") && MakeFolder(t + "\\real"));
  ASSERT_TRUE(RunUnix("ln -s " + UnixPath(away.path()) + " " + UnixPath(t + "\\d\\out")));
  ASSERT_TRUE(RunUnix("ln -s " + UnixPath(t + "\\real") + " " + UnixPath(t + "\\root")));
  struct Row {
    UINT codePage;  // 0: any
    std::string root, file, line;
    bool goes;
  } rows[] = {
      {0, t + "\\d", t + "\\d\\0.zts", "0.zts", true},
      {0, t + "\\d", t + "\\d\\1.zts", "1.zts.", false},  // the system would trim it
      {0, t + "\\d", t + "\\d\\2.zts", "2.zts ", false},
      {0, t + "\\d", t + "\\d\\3.zts", "3.zts:x", false},
      {0, t.substr(0, 3), t + "\\d\\4.zts", "*" + t + "\\d\\4.zts", false},
      {0, t + "\\d\\..\\e", t + "\\e\\5.zts", "5.zts", true},
      {0, t + "\\d\\..\\e", t + "\\d\\6.zts", "*" + t + "\\d\\6.zts", false},
      {1252, t + "\\\xe9", t + "\\\xc9\\7.zts", "*" + t + "\\\xc9\\7.zts", true},
      {932, t + "\\\x83\x41", t + "\\\x83\x61\\8.zts", "*" + t + "\\\x83\x61\\8.zts", false},
      {0, t + "\\d", away / "9.zts", "*" + t + "\\d\\out\\9.zts", false},
      {0, t + "\\root", t + "\\real\\10.zts", "*" + t + "\\root\\10.zts", true},
  };
  std::string runLog = medium_ / "run.log";
  for (const Row& row : rows) {
    // Rows that need a code page other than the current one are skipped.
    if (row.codePage && row.codePage != GetACP()) continue;
    ASSERT_TRUE(MakeFolder(row.root) && MakeFolder(row.file.substr(0, row.file.rfind('\\'))) &&
                WriteBytes(row.file, "f") &&
                WriteBytes(LogPath(), row.line + "\n"))
        << row.line;
    ASSERT_TRUE(OpenRunLog(runLog.c_str(), "", "test"));
    ReplayScope scope;
    FindReplayScope(row.root.c_str(), &scope);
    ReadLogLines(LogPath().c_str(), RemoveReplayedLine, &scope);
    CloseRunLog(0);
    std::string trace;
    ReadBytes(runLog, &trace);
    EXPECT_EQ(row.goes, !FileExists(row.file)) << row.line;
    // A line left in place is traced ending in ": " + line + "\r\n"; a removed line leaves no such
    // trace.
    EXPECT_EQ(row.goes, trace.find(": " + row.line + "\r\n") == std::string::npos) << trace;
  }
}

TEST_F(Rollback, EmptyLineNamesTheDestinationFolder) {
  std::string d = destination_ / "product";
  TextCopy(installerState->destinationFolder, d.c_str());
  CreateDirectoryA(d.c_str(), nullptr);
  WriteBytes(d + "\\readme.txt", "kept");  // not the package's: the folder stays
  WriteBytes(d + "\\install.log", "x");  // names no file: the package has nothing left
  // An empty line names the destination folder: the install.log inside it is removed, but the
  // folder stays while readme.txt is still in it.
  EXPECT_EQ(1, Unwind("\n"));
  EXPECT_FALSE(FileExists(d + "\\install.log"));
  EXPECT_TRUE(FolderExists(d));  // it was not empty when the line was replayed

  // The unwind set the failure globals and closed the log, so they are reset before the second
  // unwind.
  ResetWorkerGlobals();
  DeleteFileA((d + "\\readme.txt").c_str());
  EXPECT_EQ(1, Unwind("\n"));
  EXPECT_FALSE(FolderExists(d));
}

TEST_F(Rollback, EndsThePassWithItsMessage) {
  // An empty log still ends the pass with the message and closes the log.
  EXPECT_EQ(1, Unwind(""));
  EXPECT_STREQ("failed (1)", failureMessage);
  EXPECT_EQ(1, installFailed.load());
  EXPECT_EQ(1, workerDone.load(std::memory_order_acquire));
  EXPECT_EQ(nullptr, installLogFile);

  struct Case {
    size_t length;
    size_t kept;
  } cases[] = {{1022, 1022}, {1023, 1023}, {1024, 1023}, {1500, 1023}, {20000, 1023}};
  for (const Case& c : cases) {
    ResetWorkerGlobals();
    OpenLog();
    std::string message(c.length, 'm');
    message[0] = 'A';
    UnwindInstaller("%s", message.c_str());
    EXPECT_EQ(message.substr(0, c.kept), failureMessage) << c.length;
  }

  ResetWorkerGlobals();
  OpenLog();
  // The message is built from the format and its arguments.
  UnwindInstaller("The installer was unable to create the folder %s. (4963)", "D:\\x");
  EXPECT_STREQ("The installer was unable to create the folder D:\\x. (4963)", failureMessage);
}

TEST_F(Rollback, WithoutAnOpenLogReportsAndStillEndsThePass) {
  std::string victim = destination_ / "victim.zts";
  WriteBytes(victim, "v");
  WriteBytes(LogPath(), "*" + victim + "\n");
  BoxWatcher watcher(AlwaysPress(IDOK));
  // Without OpenLog the log is not open: the unwind returns 0, shows an "Error" box that begins
  // with kLogUnreadable, replays nothing, and still records the message and ends the pass.
  EXPECT_EQ(0, UnwindInstaller("%s", "late (2)"));
  ASSERT_TRUE(watcher.WaitForBoxes(1, 10000));
  EXPECT_EQ("Error", watcher.Boxes()[0].caption);
  EXPECT_EQ(0u, watcher.Boxes()[0].text.find(kLogUnreadable))
      << watcher.Boxes()[0].text;
  EXPECT_STREQ("late (2)", failureMessage);
  EXPECT_EQ(1, installFailed.load());
  EXPECT_EQ(1, workerDone.load(std::memory_order_acquire));
  EXPECT_TRUE(FileExists(victim));
}

}  // namespace
