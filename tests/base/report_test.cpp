/*
 * Tests shutdown, error reporting and the run log, all working on the shared installer record.
 * Shutdown must drop the global atoms and post a quit of code zero while leaving the record in
 * place. ReportError is observed through a watcher that presses OK on each message box and records
 * its caption and text. The run log test opens and closes the log many times while a second thread
 * traces, then checks the file's line structure.
 */
#include "base/report.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "base/installer_state.h"
#include "base/run_log.h"
#include "kit/files.h"
#include "kit/processes.h"
#include "kit/state.h"

namespace {

TEST(Shutdown, KeepsTheRecordAndPostsQuitZero) {
  ScratchState state;
  AddGlobalAtoms();
  EXPECT_EQ(1, Shutdown());
  EXPECT_EQ(1, quitting);
  EXPECT_EQ(state.get(), installerState) << "a running worker may still read the record";
  EXPECT_EQ(0, GlobalFindAtomA("windowAtom"));
  EXPECT_EQ(0, GlobalFindAtomA("tabChainAtom"));
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(0u, msg.wParam);
  // Shutdown sets the shared quitting flag; clearing it keeps later tests from starting as if a
  // shutdown were under way.
  quitting = 0;
}

TEST(ReportError, ShowsMessageLineFeedAndSystemText) {
  BoxWatcher watcher(AlwaysPress(IDOK));
  SetLastError(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(1, ReportError("Could not open file %s", "C:\\x\\setup.vsf"));
  SetLastError(ERROR_ACCESS_DENIED);
  ReportError("first line\nsecond line");
  SetLastError(0);
  ReportError("nothing failed");
  // The boxes come up asynchronously, so all three are awaited before any is read.
  ASSERT_TRUE(watcher.WaitForBoxes(3, 5000));
  auto boxes = watcher.Boxes();
  EXPECT_EQ("Error", boxes[0].caption);
  EXPECT_EQ("Could not open file C:\\x\\setup.vsf\n" + SystemText(ERROR_FILE_NOT_FOUND),
            boxes[0].text);
  EXPECT_EQ("first line\nsecond line\n" + SystemText(ERROR_ACCESS_DENIED), boxes[1].text);
  // Even with no error code set, a line feed and the system text for code 0 still follow the
  // message.
  EXPECT_EQ("nothing failed\n" + SystemText(0), boxes[2].text);
}

TEST(ReportError, OverlongMessageIsCutToTheReportSize) {
  BoxWatcher watcher(AlwaysPress(IDOK));
  std::string huge(20000, 'm');
  SetLastError(ERROR_FILE_NOT_FOUND);
  ReportError("%s", huge.c_str());
  ASSERT_TRUE(watcher.WaitForBoxes(1, 5000));
  // The 20000 characters are cut to kReportSize - 1, leaving room for the terminator, and the
  // system text that would follow is dropped entirely.
  EXPECT_EQ(std::string(kReportSize - 1, 'm'), watcher.Boxes()[0].text);
}

// Another thread traces all the while the log is opened and closed again: each
// run of the log still begins with its first line and ends with its exit code.
TEST(RunLog, OtherThreadsWriteOnlyBetweenTheFirstAndTheLastLine) {
  TempFolder temp;
  std::string path = temp / "run.log";
  std::atomic<bool> stop{false}, tracing{false};
  std::thread tracer([&] { for (tracing = true; !stop;) RunLogLine("trace"); });
  while (!tracing) Sleep(0);
  constexpr int kRuns = 200;
  for (int i = 0; i < kRuns; ++i) {
    ASSERT_TRUE(OpenRunLog(path.c_str(), "setup.exe", "install"));
    CloseRunLog(0);
  }
  stop = true;
  tracer.join();
  std::string bytes;
  ASSERT_TRUE(ReadBytes(path, &bytes));
  std::istringstream lines(bytes);
  int runs = 0, strays = 0;
  bool inRun = false;
  for (std::string line; std::getline(lines, line);) {
    bool first = line.find(" setup.exe (install)") != std::string::npos;
    if (first == inRun) ++strays;  // a first line within a run, or a line outside one
    if (first) ++runs;
    // The exit-code line is tested before inRun changes, so it still counts as inside its run and
    // only the line after it is outside.
    inRun = first || (inRun && line.find(" exit code 0") == std::string::npos);
  }
  EXPECT_EQ(kRuns, runs);
  EXPECT_EQ(0, strays);
}

}  // namespace
