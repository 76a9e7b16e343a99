// The space check page: the counting pass behind "Please Wait" and where it leads.
#include "kit/messages.h"
#include "pages/pass_timer.h"
#include "pages_fixture.h"

namespace {

class SpaceCheck : public Wizard {
 protected:
  // The two files hold 6 and 5 bytes. These give the 6 + 5 required bytes that the counting test
  // expects.
  void Sources() {
    Source("styles_studio", {{"s.fvh", "studio"}});
    Source("styles_home", {{"h.fvh", "home!"}});
  }
};

TEST_F(SpaceCheck, CountingPassDecidesTheNextPage) {
  struct Case {
    const char* name;
    int studioBuild;  // 0: none
    int homeBuild;    // 0: none
    bool sources;
    int page;
    const char* message;  // error page only
  } cases[] = {
      {"no installation", 0, 0, true, kPageError, kNoEligibleHost},
      {"only builds before 4.0", 2435, 2000, true, kPageError, kNoEligibleHost},
      {"only builds 2632 to 2653", 2632, 2653, true, kPageError, kNothingToInstall},
      {"empty source folders", 2500, 0, false, kPageError, kNothingToInstall},
      {"Studio 2500", 2500, 0, true, kPageReady, nullptr},
      {"Home 2700", 0, 2700, true, kPageReady, nullptr},
  };
  // One window serves all cases. Each case registers its hosts, rebuilds the sources, scans again
  // and shows the space check page afresh.
  Open();
  int n = 0;
  for (const Case& c : cases) {
    HostRegistry fresh;
    ++n;
    // The case number in each host's name keeps one case's hosts apart from another's.
    if (c.studioBuild) Host("s" + std::to_string(n), kSkuStudio, c.studioBuild);
    if (c.homeBuild) Host("h" + std::to_string(n), kSkuHome, c.homeBuild);
    RemoveTree(medium_ / "styles_studio");
    RemoveTree(medium_ / "styles_home");
    if (c.sources) Sources();
    ScanInstallations();
    ShowPage(kPageSpaceCheck);
    ASSERT_EQ("step4WindowClass", PageClassName()) << c.name;
    ASSERT_TRUE(LeavePage(kPageSpaceCheck)) << c.name;
    EXPECT_EQ(c.page, CurrentPageNumber()) << c.name;
    // countOnly must be back at 0 once the counting pass has led to either page.
    EXPECT_EQ(0, countOnly.load()) << c.name;
    if (c.message) {
      ASSERT_EQ("stepErrorWindowClass", PageClassName()) << c.name;
      EXPECT_STREQ(c.message, Info()->errorText) << c.name;
    } else {
      EXPECT_EQ("step6WindowClass", PageClassName()) << c.name;
    }
    // The shared_ folder is removed so that no case sees what the one before it left there.
    RemoveTree(shared_.path());
  }
}

TEST_F(SpaceCheck, EveryVisitCountsAgainFromZero) {
  Host("studio", kSkuStudio, 2500);
  Sources();
  ScanInstallations();
  Open();
  // These are preset to values unlike any count. The later checks then show that the pass resets
  // them rather than adding to them.
  state_->fileCount = 99;
  state_->requiredBytes = 12345;
  ShowPage(kPageTerms);
  HWND firstTerms = CurrentPage();
  SendMessageA(Info()->nextButton, BM_CLICK, 0, 0);  // I Agree
  ASSERT_EQ(kPageSpaceCheck, CurrentPageNumber());
  ASSERT_TRUE(LeavePage(kPageSpaceCheck));
  ASSERT_EQ(kPageReady, CurrentPageNumber());
  EXPECT_EQ(2, state_->fileCount);
  EXPECT_EQ(6 + 5, state_->requiredBytes);

  // Back from the ready page builds a new terms page, with a new window handle. Going forward
  // again runs a second counting pass.
  SendMessageA(Info()->backButton, BM_CLICK, 0, 0);
  ASSERT_EQ("step2WindowClass", PageClassName());
  EXPECT_NE(firstTerms, CurrentPage()) << "a fresh terms page";
  EXPECT_EQ(Info()->nextButton, GetFocus()) << "focus on I Agree";
  SendMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  ASSERT_EQ(kPageSpaceCheck, CurrentPageNumber());
  ASSERT_TRUE(LeavePage(kPageSpaceCheck));
  ASSERT_EQ(kPageReady, CurrentPageNumber());
  EXPECT_EQ(2, state_->fileCount) << "not added to the first pass's count";
  EXPECT_EQ(6 + 5, state_->requiredBytes);
  // The counting pass only counts, so no styles folder appears under the host.
  EXPECT_FALSE(FolderExists(hosts_ / "studio\\styles")) << "counting copies nothing";
}

TEST_F(SpaceCheck, LogThatCannotBeOpenedEndsOnTheErrorPage) {
  Host("studio", kSkuStudio, 2500);
  Sources();
  ScanInstallations();
  // A folder stands where the log file goes, so opening the log fails with access denied.
  CreateDirectoryA((medium_ / "install.log").c_str(), nullptr);  // a folder in the log's place
  // The watcher is set up before the window opens, so it can press OK on the box the pass shows.
  // That box's text ends with the system's text for the error.
  BoxWatcher watcher(AlwaysPress(IDOK));
  Open();
  ShowPage(kPageSpaceCheck);
  ASSERT_TRUE(LeavePage(kPageSpaceCheck));
  EXPECT_EQ(kPageError, CurrentPageNumber());
  EXPECT_STREQ(kLogNotOpened, Info()->errorText);
  ASSERT_TRUE(watcher.WaitForBoxes(1, 10000));
  EXPECT_EQ(kLogUnwritable + SystemText(ERROR_ACCESS_DENIED), watcher.Boxes()[0].text);
}

// Both pages that run a pass: without their timer nothing would end the pass.
TEST_F(SpaceCheck, PassPageWithoutItsTimerEndsOnTheErrorPage) {
  Host("studio", kSkuStudio, 2500);
  Sources();
  ScanInstallations();
  Open();
  // A timer setter that returns 0 stands for SetTimer failing. Each pass page must then go to the
  // error page with the 4001 message.
  setPassTimer = [](HWND, UINT_PTR, UINT, TIMERPROC) -> UINT_PTR { return 0; };
  for (int page : {kPageSpaceCheck, kPageInstalling}) {
    ShowPage(page);
    EXPECT_TRUE(LeavePage(page)) << page;
    ASSERT_EQ(kPageError, CurrentPageNumber()) << page;
    EXPECT_STREQ("The installer was unable to start the installation. (4001)", Info()->errorText);
  }
  // SetTimer is put back before the test ends, so later tests get a real timer.
  setPassTimer = SetTimer;
  EXPECT_FALSE(FolderExists(hosts_ / "studio\\styles")) << "no pass ran";
}

TEST_F(SpaceCheck, BackAndNextStayDisabledAndTabSkipsThem) {
  Open();
  // Back and Next are disabled and no button has the focus.
  ShowPage(kPageSpaceCheck);  // no messages are pumped: the page stays
  WindowInfo* info = Info();
  ExpectButtonBar({{info->helpButton, "Help", 6},
                   {info->backButton, "Back", -286, false},
                   {info->nextButton, "Next", -200, false},
                   {info->closeButton, "Close", -86}});
  for (int i = 0; i < 4; ++i)
    EXPECT_NE(info->tabChain.controls[i], GetFocus()) << "no button has the focus";
  SetFocus(info->helpButton);
  // Tab goes from Help straight to Close and then back to Help, skipping the disabled buttons.
  SendMessageA(info->helpButton, WM_KEYDOWN, VK_TAB, 1);
  EXPECT_EQ(info->closeButton, GetFocus());
  SendMessageA(info->closeButton, WM_KEYDOWN, VK_TAB, 1);
  EXPECT_EQ(info->helpButton, GetFocus());
  // Clicks on Back and Next are sent as WM_COMMAND to the page itself; the page stays as it is.
  SendMessageA(CurrentPage(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(info->nextButton));
  SendMessageA(CurrentPage(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(info->backButton));
  EXPECT_EQ(kPageSpaceCheck, CurrentPageNumber()) << "Back and Next do nothing";
  // Pumping lets the counting pass move the page on before the fixture closes the window.
  EXPECT_TRUE(LeavePage(kPageSpaceCheck));
}

TEST_F(SpaceCheck, PaintsPleaseWaitAndTheExplanationCentred) {
  Open();
  ShowPage(kPageSpaceCheck);
  SIZE size = PageSize();
  Canvas canvas(CurrentPage());
  const COLORREF black = RGB(0, 0, 0);
  EXPECT_EQ(RGB(255, 255, 255), canvas.At(300, 5)) << "header band";
  // "Please Wait" must be centred within 2 pixels and at least 12 pixels tall. The explanation
  // below must span more than 35 rows, which means two lines.
  RECT wait = canvas.BoundsOf(black, RECT{0, 96, size.cx, 124});
  ASSERT_FALSE(Empty(wait));
  EXPECT_GE(wait.top, 100);
  EXPECT_NEAR(size.cx - wait.right, wait.left, 2) << "centred";
  EXPECT_GE(wait.bottom - wait.top, 12) << "in the title font";
  RECT text = canvas.BoundsOf(black, RECT{0, 124, size.cx, 260});
  ASSERT_FALSE(Empty(text));
  EXPECT_LE(text.bottom, 250);
  EXPECT_NEAR(size.cx - text.right, text.left, 4);
  EXPECT_GT(text.bottom - text.top, 35) << "two lines apart";
  EXPECT_TRUE(LeavePage(kPageSpaceCheck));
}

}  // namespace
