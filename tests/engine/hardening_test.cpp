// Faults of a real machine during a pass: a full disk under a copy or under the
// log, a damaged log, an old worker thread that has not ended yet.
#include <process.h>

#include <atomic>

#include <string>
#include <thread>
#include <vector>

#include "discovery/installations.h"
#include "engine/engine_fixture.h"
#include "engine/file_copy.h"
#include "engine/rollback.h"
#include "kit/drive.h"

namespace {

using Hardening = EngineTest;

// A copy that fails part-way because its disk fills leaves its destination as
// it was; one that succeeds replaces it (the part file's name is ordinary too).
TEST_F(Hardening, CopyIsWholeOrLeavesTheDestinationAsItWas) {
  SmallDrive drive;
  if (!drive.ready()) GTEST_SKIP() << drive.Skipped("CopyIsWholeOrLeavesTheDestinationAsItWas");
  std::string big = destination_ / "big.fvh";
  ASSERT_TRUE(WriteFileOfSize(big, 2 << 20, 7));
  std::string old(1 << 20, 'o');
  struct Case {
    const char* name;
    bool existed;
  } cases[] = {{"new.zts", false}, {"old.zts", true}, {"~vtcopy$.tmp", true}};
  for (const Case& c : cases) {
    std::string target = drive.Folder() + "\\" + c.name;
    if (c.existed) ASSERT_TRUE(WriteBytes(target, old));
    ASSERT_TRUE(drive.FillLeaving(1 << 20)) << LastErrorText();
    EXPECT_FALSE(CopyFileWhole(big.c_str(), target.c_str(), false)) << c.name;
    std::string now;
    EXPECT_EQ(c.existed, ReadBytes(target, &now)) << c.name;
    EXPECT_TRUE(!c.existed || now == old) << c.name << ": the old file must stay whole";
    EXPECT_EQ(c.existed ? std::vector<std::string>{c.name} : std::vector<std::string>{},
              ListNames(drive.Folder()))
        << c.name << ": nothing half-written may stay";
    drive.Unfill();
    std::string source, copy;
    ASSERT_TRUE(CopyFileWhole(big.c_str(), target.c_str(), false)) << c.name << LastErrorText();
    EXPECT_TRUE(ReadBytes(big, &source) && ReadBytes(target, &copy) && copy == source) << c.name;
    DeleteFileA(target.c_str());
  }
}

// Neither the source's nor a replaced file's read-only, hidden or system
// attribute stays (Wine shows no others); an existing read-only or hidden file
// is refused, as the platform's copy refuses it, though root under Wine could write it.
TEST_F(Hardening, NoCopyIsReadOnlyHiddenOrSystemNorReplacesAReadOnlyOrHiddenFile) {
  const DWORD shown = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  const DWORD cases[][2] = {{shown, 0},  // source, existing destination (0: none)
                            {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_SYSTEM},
                            {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_READONLY},
                            {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_HIDDEN}};
  std::string source = medium_ / "s.fvh", target = destination_ / "t.zts";
  // Either path first: the caller's guess whether the destination is there, right or wrong.
  for (const DWORD* c : cases)
    for (bool guess : {false, true}) {
      ASSERT_TRUE(WriteBytes(source, "new") && (!c[1] || WriteBytes(target, "old")));
      SetFileAttributesA(source.c_str(), c[0]);
      if (c[1]) SetFileAttributesA(target.c_str(), c[1]);
      bool refused = (c[1] & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)) != 0;
      SetLastError(0xdeadbeef);
      bool existed = guess;
      EXPECT_EQ(!refused, CopyFileWhole(source.c_str(), target.c_str(), false, &existed)) << c[1];
      if (refused) EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError()) << c[1];
      EXPECT_EQ(c[1] != 0, existed) << c[1] << " guessed " << guess;
      std::string now;
      ReadBytes(target, &now);
      EXPECT_EQ(refused ? "old" : "new", now) << c[1];
      EXPECT_EQ(refused ? c[1] : 0u, GetFileAttributesA(target.c_str()) & shown) << c[1];
      SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_NORMAL);
      SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(target.c_str());
    }
  // A link planted as the part folder. (A link to a file shows under Wine as that
  // file, not as a link; Windows reports it, and the copy refuses it alike.)
  TempFolder away;
  RemovePartFolder(destination_.path().c_str());  // as every folder copy ends
  std::string link = destination_ / ".vtcopy$";
  ASSERT_TRUE(WriteBytes(target, "old") &&
              RunUnix("ln -s " + UnixPath(away.path()) + " " + UnixPath(link)));
  SetLastError(0xdeadbeef);
  EXPECT_FALSE(CopyFileWhole(source.c_str(), target.c_str(), false));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_EQ(std::vector<std::string>{}, ListNames(away.path()));
  EXPECT_TRUE(RunUnix("rm -f " + UnixPath(link)));
}

// The log beside the executable on a disk that fills after some records: the
// pass fails with its own code, everything it copied goes again, and the log
// keeps whole lines only.
TEST_F(Hardening, ARecordThatCannotBeWrittenFailsAndRollsBack) {
  SmallDrive drive;
  if (!drive.ready()) GTEST_SKIP() << drive.Skipped("ARecordThatCannotBeWrittenFailsAndRollsBack");
  state_.UseMedium(drive.Folder());
  std::string host = Host("studio", kSkuStudio, 2500);
  ScanInstallations();
  ASSERT_TRUE(MakeSampleSource(drive.Folder() + "\\styles_studio", "s", 120, 1, false));
  ASSERT_TRUE(drive.FillLeaving(4096)) << LastErrorText();  // about seventy records
  EXPECT_TRUE(RunPass(false));
  EXPECT_EQ(1, installFailed.load());
  EXPECT_STREQ("The installer was unable to record the installed files. (4120)", failureMessage);
  EXPECT_EQ(std::vector<std::string>{}, ListNames(host + "styles")) << "every copy went again";
  std::string log;
  ASSERT_TRUE(ReadBytes(drive.Folder() + "\\install.log", &log));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ("\r\n", log.substr(log.size() - 2)) << "no record cut off at the end";
}

// The log is read byte for byte: a Ctrl+Z does not end the replay, a NUL does
// not cut a path into another one.
TEST_F(Hardening, RollbackReadsOddBytesAsTheUninstallerDoes) {
  std::string d = destination_.path();
  std::string later = d + "\\later.zts", victim = d + "\\victim";
  WriteBytes(later, "l");
  WriteBytes(victim, "v");
  std::string log = "*" + victim + std::string(1, '\0') + ".zts\r\n" + "*" + d +
                    "\\odd\x1a.zts\r\n" + "*" + later + "\r\n";
  ASSERT_TRUE(WriteBytes(LogPath(), log));
  OpenLog();
  EXPECT_EQ(1, UnwindInstaller("%s", "x"));
  EXPECT_FALSE(FileExists(later)) << "the line after the Ctrl+Z byte is replayed";
  EXPECT_TRUE(FileExists(victim)) << "a line holding a NUL names nothing";
}

// A thread start that holds every worker thread until the test lets it go.
HANDLE heldThreads[4];
std::atomic<int> heldCount{0};
uintptr_t HeldThread(void* security, unsigned stack, unsigned(__stdcall* body)(void*),
                     void* argument, unsigned, unsigned* id) {
  uintptr_t thread = _beginthreadex(security, stack, body, argument, CREATE_SUSPENDED, id);
  if (thread) heldThreads[heldCount++] = reinterpret_cast<HANDLE>(thread);
  return thread;
}

// The previous pass's thread has set workerDone but not yet ended: the next pass
// waits for it, so that the old thread can never touch the new pass.
TEST_F(Hardening, ANewPassWaitsForThePreviousThread) {
  WorkerThreadStarter saved = startWorkerThread;
  startWorkerThread = HeldThread;
  heldCount = 0;
  ASSERT_EQ(1, StartCountingPass());
  std::thread next([] { StartCountingPass(); });
  EXPECT_FALSE(PumpUntil([] { return heldCount.load() == 2; }, 500))
      << "a second worker started while the first one's thread was held";
  ResumeThread(heldThreads[0]);
  next.join();
  ASSERT_EQ(2, heldCount.load());
  EXPECT_EQ(1, InstallerWorkerRunning()) << "the second pass is held, not ended";
  ResumeThread(heldThreads[1]);
  EXPECT_TRUE(PumpUntil([] { return !InstallerWorkerRunning(); }, 60000));
  startWorkerThread = saved;
}

}  // namespace
