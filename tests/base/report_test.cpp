#include "base/report.h"

#include <gtest/gtest.h>

#include <string>

#include "base/installer_state.h"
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
  ASSERT_TRUE(watcher.WaitForBoxes(3, 5000));
  auto boxes = watcher.Boxes();
  EXPECT_EQ("Error", boxes[0].caption);
  EXPECT_EQ("Could not open file C:\\x\\setup.vsf\n" + SystemText(ERROR_FILE_NOT_FOUND),
            boxes[0].text);
  EXPECT_EQ("first line\nsecond line\n" + SystemText(ERROR_ACCESS_DENIED), boxes[1].text);
  EXPECT_EQ("nothing failed\n" + SystemText(0), boxes[2].text);
}

TEST(ReportError, OverlongMessageIsCutToTheReportSize) {
  BoxWatcher watcher(AlwaysPress(IDOK));
  std::string huge(20000, 'm');
  SetLastError(ERROR_FILE_NOT_FOUND);
  ReportError("%s", huge.c_str());
  ASSERT_TRUE(watcher.WaitForBoxes(1, 5000));
  EXPECT_EQ(std::string(kReportSize - 1, 'm'), watcher.Boxes()[0].text);
}

}  // namespace
