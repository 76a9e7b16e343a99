/*
 * Drives the installer worker through its counting and copying passes on fixture hosts, and checks
 * where style files land, the counters and failure text it leaves, and the log it appends to. It
 * also checks how the worker reacts to a stop request and to a thread that cannot start. Each test
 * registers hosts with Host, rescans with ScanInstallations, then runs passes with RunPass: true
 * counts only, false copies. Counting must leave no folder behind, and copying must handle exactly
 * the number of items that counting predicted. The fixture's two one-file sources feed every test
 * but the stop test, which replaces them.
 */
#include "engine/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "discovery/installations.h"
#include "engine/engine_fixture.h"
#include "kit/messages.h"

namespace {

// Gives every test two sets, one file each: s from the studio set and h from the home set, whose
// .fvh sources appear as .zts in the destinations.
class Worker : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The contents are 6 and 5 bytes long, sizes that StudioAndHomeTogether adds up in
    // requiredBytes.
    Source("styles_studio", {{"s.fvh", "studio"}});
    Source("styles_home", {{"h.fvh", "home!"}});
  }
  // Host returns a path to which a folder name is appended directly, as the log lines in
  // StudioAndHomeTogether also show.
  std::vector<std::string> Own(const std::string& host) { return ListNames(host + "styles"); }
};

using Names = std::vector<std::string>;

// Each row pins one side of a build boundary for one edition. Builds 2436 to 2631 install into the
// host's own folder, 2632 to 2653 install nothing, and from 2654 both sets go to the shared
// folder. Below 2436 nothing is eligible. In its own folder a Studio host gets both sets, but a
// Home host gets only h.
TEST_F(Worker, RoutesEachFolderByEditionAndBuild) {
  struct Case {
    int sku;
    int build;
    Names own;
    Names shared;
  } cases[] = {
      {kSkuStudio, 2435, {}, {}},
      {kSkuStudio, 2436, {"h.zts", "s.zts"}, {}},
      {kSkuStudio, 2631, {"h.zts", "s.zts"}, {}},
      {kSkuStudio, 2632, {}, {}},
      {kSkuStudio, 2653, {}, {}},
      {kSkuStudio, 2654, {}, {"h.zts", "s.zts"}},
      {kSkuHome, 2435, {}, {}},
      {kSkuHome, 2436, {"h.zts"}, {}},
      {kSkuHome, 2631, {"h.zts"}, {}},
      {kSkuHome, 2632, {}, {}},
      {kSkuHome, 2653, {}, {}},
      {kSkuHome, 2654, {}, {"h.zts", "s.zts"}},  // studio styles too, as "Scenestyles"
  };
  // n gives each row its own host name, so no row sees a folder an earlier row made.
  int n = 0;
  for (const Case& c : cases) {
    // Scoped to the loop body, so each row starts from a new registry before Host adds its one
    // installation.
    HostRegistry fresh;
    std::string host = Host("h" + std::to_string(n++), c.sku, c.build);
    ScanInstallations();
    // Labels every failing expectation with its row, as the edition value, a slash and the build,
    // e.g. 2436.
    std::string what = std::to_string(c.sku) + "/" + std::to_string(c.build);

    ASSERT_TRUE(RunPass(true)) << what;
    EXPECT_EQ(0, installFailed.load()) << what;
    EXPECT_EQ(0, countOnly.load()) << what;
    // Counting must predict exactly what copying then handles, e.g. 2 for Studio at 2436 and 1 for
    // Home at 2436.
    int expected = static_cast<int>(c.own.size() + c.shared.size());
    EXPECT_EQ(expected, installerState->fileCount) << what;
    // A counting pass must not create the host's folder.
    EXPECT_FALSE(FolderExists(host + "styles")) << what;

    ASSERT_TRUE(RunPass(false)) << what;
    EXPECT_EQ(0, installFailed.load()) << what;
    EXPECT_EQ(expected, itemCount.load()) << what;
    EXPECT_EQ(c.own, Own(host)) << what;
    EXPECT_EQ(c.shared, ListNames(shared_.path())) << what;
    // Clears the shared folder, so the next row's shared check starts empty.
    RemoveTree(shared_.path());
  }
}

// Calls InstallStyleSet directly for one folder and checks the status text it posts. The rows show
// "for Studio" in the first line only when studioRules is 1 and a Studio installation exists. With
// only Home present, the studio folder gets the plain line. The second line names the item.
TEST_F(Worker, LabelsFollowTheRules) {
  struct Case {
    int studioBuild;  // 0: no Studio installation
    int homeBuild;    // 0: no Home installation
    const char* folder;
    int studioRules;
    const char* status;
  } cases[] = {
      {2500, 0, "styles_studio", 1, "Installing Scenestyles for Studio\ns"},
      {2500, 0, "styles_home", 0, "Installing Scenestyles\nh"},
      {2700, 0, "styles_studio", 1, "Installing Scenestyles for Studio\ns"},
      {0, 2700, "styles_studio", 1, "Installing Scenestyles\ns"},
      {2700, 2500, "styles_home", 0, "Installing Scenestyles\nh"},
  };
  for (const Case& c : cases) {
    HostRegistry fresh;
    if (c.studioBuild) Host("studio", kSkuStudio, c.studioBuild);
    if (c.homeBuild) Host("home", kSkuHome, c.homeBuild);
    ScanInstallations();
    // Without RunPass, the worker globals and the log must be prepared by hand before the direct
    // call; each row expects 1, against 0 when nothing is eligible.
    ResetWorkerGlobals();
    OpenLog();
    EXPECT_EQ(1, InstallStyleSet(c.folder, c.studioRules)) << c.status;
    EXPECT_EQ(c.status, Status());
  }
}

// Studio at 2700 is in the shared range and Home at 2500 is in the own range, so both sets go to
// the shared folder and h also goes to the Home host's folder.
TEST_F(Worker, StudioAndHomeTogether) {
  std::string studio = Host("studio", kSkuStudio, 2700);
  std::string home = Host("home", kSkuHome, 2500);
  ScanInstallations();
  // An earlier run's last record, cut off by a kill: it must not join the next record.
  WriteBytes(LogPath(), "*earlier.zts\r\n*cut off");
  ASSERT_TRUE(RunPass(true));
  EXPECT_EQ(3, installerState->fileCount);
  // 6 for "studio" plus 5 for "home!" twice, once for each destination of h.
  EXPECT_EQ(6 + 5 + 5, installerState->requiredBytes);
  ASSERT_TRUE(RunPass(false));
  EXPECT_EQ((Names{"h.zts", "s.zts"}), ListNames(shared_.path()));
  EXPECT_EQ((Names{"h.zts"}), Own(home));
  EXPECT_FALSE(FolderExists(studio + "styles"));
  // Appended, in copy order, each pass adding to earlier runs' lines.
  std::string log = "*" + shared_.path() + "\\s.zts\r\n*" + shared_.path() + "\\h.zts\r\n*" +
                    home + "styles\\h.zts\r\n";
  // The expected log keeps the complete earlier record and drops the unterminated "*cut off"
  // altogether.
  EXPECT_EQ("*earlier.zts\r\n" + log, LogBytes());
  ASSERT_TRUE(RunPass(false));
  // A second copying pass appends the same three lines again rather than rewriting the log.
  EXPECT_EQ("*earlier.zts\r\n" + log + log, LogBytes());
}

TEST_F(Worker, NothingEligibleEndsBothPassesAtOnce) {
  Host("old", kSkuStudio, 2435);
  ScanInstallations();
  ASSERT_TRUE(RunPass(true));
  EXPECT_EQ(0, installFailed.load());
  EXPECT_EQ(0, installerState->fileCount);
  EXPECT_TRUE(FileExists(LogPath()));  // created, empty, by the counting pass too
  EXPECT_EQ("", LogBytes());
  // Called directly, InstallStyleSet also returns 0 for the home set when no host is eligible.
  EXPECT_EQ(0, InstallStyleSet("styles_home", 0));
}

TEST_F(Worker, LogThatCannotBeOpenedFailsThePass) {
  Host("studio", kSkuStudio, 2500);
  ScanInstallations();
  CreateDirectoryA(LogPath().c_str(), nullptr);  // a folder where the log should be
  // Answers each message box with OK and records its caption and text for the checks below.
  BoxWatcher watcher(AlwaysPress(IDOK));
  ASSERT_TRUE(RunPass(false));
  EXPECT_EQ(1, installFailed.load());
  ASSERT_TRUE(watcher.WaitForBoxes(1, 10000));
  EXPECT_EQ("Error", watcher.Boxes()[0].caption);
  EXPECT_EQ(kLogUnwritable + SystemText(ERROR_ACCESS_DENIED), watcher.Boxes()[0].text);
  EXPECT_EQ(0, itemCount.load());
  EXPECT_STREQ(kLogNotOpened, failureMessage);
}

TEST_F(Worker, FailedStudioPassSkipsTheHomePass) {
  std::string studio = Host("studio", kSkuStudio, 2500);
  ScanInstallations();
  CreateDirectoryA((studio + "styles").c_str(), nullptr);
  CreateDirectoryA((studio + "styles\\s.zts").c_str(), nullptr);  // the studio copy fails
  // A file listed in the log by an earlier run; its deletion shows that a failed pass also removes
  // what earlier runs' log entries list.
  std::string earlier = destination_ / "earlier.zts";
  WriteBytes(earlier, "e");
  WriteBytes(LogPath(), "*" + earlier + "\r\n");
  ASSERT_TRUE(RunPass(false));
  EXPECT_EQ(1, installFailed.load());
  EXPECT_STREQ(kCopyFailed, failureMessage);
  EXPECT_EQ(1, itemCount.load());  // the home pass would have added one
  EXPECT_FALSE(FileExists(studio + "styles\\h.zts"));
  EXPECT_FALSE(FileExists(earlier));
  // After the failure the log file handle is left null.
  EXPECT_EQ(nullptr, installLogFile);
}

TEST_F(Worker, StaleFailureFlagDoesNotStopACountingPass) {
  Host("studio", kSkuStudio, 2500);
  ScanInstallations();
  // Started by hand: StartCountingPass clears the flag, but the worker must
  // not depend on that.
  installFailed = 1;
  countOnly = 1;
  workerDone = 0;
  ASSERT_EQ(1, StartInstallerWorker());
  ASSERT_TRUE(WaitForPass());
  // Both files are counted although installFailed was 1 on entry, and countOnly is cleared again
  // by the end.
  EXPECT_EQ(2, installerState->fileCount);
  EXPECT_EQ(0, countOnly.load());
}

// Matches the signature of _beginthreadex and returns 0, which is that function's failure value.
uintptr_t NoThread(void*, unsigned, unsigned(__stdcall*)(void*), void*, unsigned, unsigned*) {
  return 0;
}

TEST_F(Worker, ThreadThatCannotStartEndsThePassFailed) {
  Host("studio", kSkuStudio, 2500);
  ScanInstallations();
  // Restored right after the pass so the following tests start real worker threads.
  WorkerThreadStarter saved = startWorkerThread;
  startWorkerThread = NoThread;
  EXPECT_FALSE(RunPass(false));
  startWorkerThread = saved;
  // workerDone reads 1 although no thread ever ran, and nothing was copied.
  EXPECT_EQ(1, workerDone.load(std::memory_order_acquire));
  EXPECT_EQ(1, installFailed.load());
  EXPECT_STREQ("The installer was unable to start the installation. (4001)", failureMessage);
  EXPECT_FALSE(FolderExists(hosts_ / "studio\\styles"));
}

TEST_F(Worker, StatusTextIsNeverSeenHalfWritten) {
  // Four texts of different lengths, one of them empty, so that a copy mixing two writes would
  // match none of them.
  const std::string texts[] = {"Installing Scenestyles\n" + std::string(900, 'a'),
                               "Installing Scenestyles for Studio\nb", "",
                               std::string(1023, 'c')};
  SetStatusText("%s", texts[0].c_str());
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; !stop.load(); ++i) SetStatusText("%s", texts[i % 4].c_str());
  });
  std::set<std::string> seen;
  int torn = 0;
  // Each of 200000 copies must equal one of the four texts exactly; any other result counts as
  // torn.
  for (int i = 0; i < 200000; ++i) {
    char copy[kStatusTextSize];
    CopyStatusText(copy, sizeof copy);
    bool known = false;
    for (const std::string& t : texts) known = known || t == copy;
    if (!known) ++torn;
    seen.insert(copy);
  }
  stop = true;
  writer.join();
  EXPECT_EQ(0, torn);
  EXPECT_GT(seen.size(), 1u);  // the writer really ran alongside

  char small[8];
  SetStatusText("%s", texts[0].c_str());
  CopyStatusText(small, sizeof small);  // cut to the caller's buffer and terminated
  // An 8-byte buffer receives 7 characters and the terminator.
  EXPECT_EQ(7u, strlen(small));
}

// Waits, without a deadline that matters, until the worker has handled n items.
bool ReachItem(int n) {
  // Also stops waiting once the worker has ended, so a pass that finished early shows up in the
  // caller's next check rather than as a 60-second timeout.
  return PumpUntil([n] { return itemCount.load() >= n || !InstallerWorkerRunning(); }, 60000);
}

// Item 2 is the large file, so the stop arrives while it is being copied. The worker finishes and
// logs that file, stops before c, then removes the whole set.
TEST_F(Worker, EndingTheProgramRollsACopyingPassBackAtAFileBoundary) {
  std::string studio = Host("studio", kSkuStudio, 2500);
  ScanInstallations();
  // Listed in name order: a small file, then one large enough to be still
  // copying when the end is asked for, then one that must never be copied.
  RemoveTree(medium_ / "styles_studio");
  RemoveTree(medium_ / "styles_home");
  std::string source = Source("styles_studio", {{"a.fvh", "a"}, {"c.fvh", "c"}});
  // 512LL << 20 is 536,870,912 bytes.
  ASSERT_TRUE(WriteLargeFile(source + "\\b.fvh", 512LL << 20)) << LastErrorText();
  Source("styles_home", {{"h.fvh", "h"}});
  ASSERT_EQ(1, StartCopyingPass());
  ASSERT_TRUE(ReachItem(2));
  ASSERT_TRUE(InstallerWorkerRunning()) << "the pass ended before the test could end it";

  // For a copying pass this returns the worker thread to wait on; the next test shows nullptr when
  // there is no pass or only a counting pass.
  HANDLE thread = StopInstallerWorker();
  ASSERT_NE(nullptr, thread);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 60000));
  EXPECT_EQ(1, workerDone.load(std::memory_order_acquire));
  EXPECT_EQ(1, installFailed.load());
  EXPECT_STREQ("The installation was stopped before it was complete. (4130)", failureMessage);
  EXPECT_EQ(2, itemCount.load()) << "stopped before the next file";
  EXPECT_EQ(Names{}, Own(studio)) << "no file of the set, whole or half, is left";
  std::string log = LogBytes();
  EXPECT_NE(std::string::npos, log.find("b.zts")) << "the large file was finished and logged";
  EXPECT_EQ(std::string::npos, log.find("c.zts"));
}

TEST_F(Worker, EndingTheProgramLeavesACountingPassAlone) {
  Host("studio", kSkuStudio, 2500);
  ScanInstallations();
  EXPECT_EQ(nullptr, StopInstallerWorker()) << "no pass at all";
  EXPECT_EQ(0, stopRequested.load());

  ASSERT_TRUE(RunPass(true));
  // Waits for the first worker to end before another counting pass is started.
  PumpUntil([] { return !InstallerWorkerRunning(); }, 60000);
  ASSERT_EQ(1, StartCountingPass());
  EXPECT_EQ(nullptr, StopInstallerWorker()) << "nothing to wait for";
  EXPECT_EQ(0, stopRequested.load()) << "a counting pass is not asked to stop";
  ASSERT_TRUE(PumpUntil([] { return !InstallerWorkerRunning(); }, 60000));
  EXPECT_EQ(0, installFailed.load());
  EXPECT_EQ(2, installerState->fileCount) << "it ran to its end";
  EXPECT_FALSE(FolderExists(hosts_ / "studio\\styles"));
}

}  // namespace
