// The installer window and the page switches, in this process.
#include "shell/installer_window.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/worker.h"
#include "kit/canvas.h"
#include "kit/files.h"
#include "kit/processes.h"
#include "kit/state.h"
#include "pages/page_table.h"
#include "pages/pages.h"
#include "shell/page_frame.h"

namespace {

// The buffer starts empty, so a window whose class cannot be read gives "".
std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

TEST(Centre, HalfTheFreeSpaceTruncatedTowardsZero) {
  struct Case {
    int sw, sh, ww, wh;
    LONG x, y;
  } cases[] = {
      {1024, 768, 500, 340, 262, 214},
      {1023, 767, 500, 340, 261, 213},
      {800, 600, 800, 600, 0, 0},
      {401, 300, 500, 340, -49, -20},
  };
  // Each position is (screen - window) / 2 with C++ integer division: (1024 - 500) / 2 = 262,
  // (1023 - 500) / 2 = 261, and (401 - 500) / 2 = -99 / 2 = -49, not -50. A window bigger than the
  // screen gets a negative position.
  for (const Case& c : cases) {
    POINT at = CenteredPosition(c.sw, c.sh, c.ww, c.wh);
    EXPECT_EQ(c.x, at.x) << c.sw << "x" << c.sh;
    EXPECT_EQ(c.y, at.y) << c.sw << "x" << c.sh;
  }
}

// medium_ is declared before state_, so it exists when state_'s initializer reads medium_.path();
// members are built in declaration order. The window is made in the constructor, and ok_ keeps
// CreateInstallerWindow's result for the first test.
class Shell : public ::testing::Test {
 protected:
  Shell() : state_(medium_.path()) {
    ok_ = CreateInstallerWindow(&wizardPages);
  }
  ~Shell() override { CloseInstallerWindow(); }  // page 4 starts a counting pass

  TempFolder medium_;
  UiState state_;
  int ok_;
};

TEST_F(Shell, OpensCentredFixedSizeOnTheWelcomePage) {
  ASSERT_EQ(1, ok_);
  HWND window = installerWindow;
  EXPECT_EQ(window, state_->mainWindow);
  EXPECT_EQ("installWindowClass", ClassOf(window));
  EXPECT_EQ("Vantrel Installer", TextOf(window));
  DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  EXPECT_EQ(0x02CF0000u | WS_VISIBLE, style & (0x02CF0000u | WS_VISIBLE)) << std::hex << style;
  RECT frame;
  GetWindowRect(window, &frame);
  ASSERT_EQ(1024, GetSystemMetrics(SM_CXSCREEN)) << "the test desktop is 1024 x 768";
  // 262 and 214 are the first Centre case: a 500 x 340 window on the 1024 x 768 desktop.
  EXPECT_EQ(262, frame.left);
  EXPECT_EQ(214, frame.top);
  EXPECT_EQ(500, frame.right - frame.left);
  EXPECT_EQ(340, frame.bottom - frame.top);
  // The opening page has the step1 class but reports number 0.
  EXPECT_EQ("step1WindowClass", ClassOf(CurrentPage()));
  EXPECT_EQ(0, CurrentPageNumber());
  EXPECT_TRUE(IsWindowVisible(CurrentPage()));
  EXPECT_EQ(PageInfo(CurrentPage())->nextButton, GetFocus()) << "Enter goes on at once";
  RECT page, client;
  GetClientRect(CurrentPage(), &page);
  GetClientRect(window, &client);
  // The page fills the window's client area.
  EXPECT_EQ(client.right, page.right);
  EXPECT_EQ(client.bottom, page.bottom);
}

TEST_F(Shell, DestroyedWindowIsForgotten) {
  HWND window = installerWindow;
  HWND page = CurrentPage();
  // Destroying the window clears installerWindow and the info record and destroys the page as its
  // child; a new window can still be made afterwards.
  DestroyWindow(window);
  EXPECT_EQ(nullptr, installerWindow);
  EXPECT_FALSE(IsWindow(page));
  EXPECT_EQ(nullptr, InstallerInfo());
  ShowPage(1);  // a late switch finds no record to write (it would crash)
  ShowErrorPage("lost");
  EXPECT_EQ(1, CreateInstallerWindow(&wizardPages)) << "a second window can be made";
  EXPECT_NE(nullptr, CurrentPage());
}

// WM_GETMINMAXINFO pins both the minimum and the maximum tracking size to 500 x 340, so even
// SetWindowPos to 800 x 600 leaves the window at its size.
TEST_F(Shell, CannotBeResized) {
  SetWindowPos(installerWindow, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER);
  RECT frame;
  GetWindowRect(installerWindow, &frame);
  EXPECT_EQ(500, frame.right - frame.left);
  EXPECT_EQ(340, frame.bottom - frame.top);
  MINMAXINFO limits = {};
  SendMessageA(installerWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(500, limits.ptMinTrackSize.x);
  EXPECT_EQ(340, limits.ptMinTrackSize.y);
  EXPECT_EQ(500, limits.ptMaxTrackSize.x);
  EXPECT_EQ(340, limits.ptMaxTrackSize.y);
}

// Each ShowPage destroys the current page and makes a new one, even for the same number.
TEST_F(Shell, SwitchingToTheSamePageTwiceMakesAFreshPage) {
  ShowPage(2);
  HWND first = CurrentPage();
  EXPECT_EQ("step2WindowClass", ClassOf(first));
  ShowPage(2);
  HWND second = CurrentPage();
  EXPECT_EQ("step2WindowClass", ClassOf(second));
  EXPECT_NE(first, second);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(2, CurrentPageNumber());
}

// For numbers with no page in the table the old page is still destroyed and the number is still
// recorded, leaving CurrentPage null.
TEST_F(Shell, NumberWithoutAPageLeavesNone) {
  HWND welcome = CurrentPage();
  for (int number : {3, 5, 9, -1}) {
    ShowPage(number);
    EXPECT_EQ(nullptr, CurrentPage()) << number;
    EXPECT_EQ(number, CurrentPageNumber());
  }
  EXPECT_FALSE(IsWindow(welcome));
  ShowPage(1);
  EXPECT_EQ("step1WindowClass", ClassOf(CurrentPage())) << "a page comes back after none";
}

TEST_F(Shell, ErrorPageIsNumberZeroAndKeepsACopyCutAt1023) {
  ShowPage(2);
  std::string message(2000, 'm');
  // 'L' at index 1022 is the last of the 1023 characters kept, so it shows where the cut falls;
  // the later change to message shows that the page holds its own copy.
  message[1022] = 'L';
  ShowErrorPage(message.c_str());
  message.assign(2000, 'x');  // the caller's buffer changes afterwards
  EXPECT_EQ(0, CurrentPageNumber());
  ASSERT_EQ("stepErrorWindowClass", ClassOf(CurrentPage()));
  const char* shown = PageInfo(CurrentPage())->errorText;
  EXPECT_EQ(1023u, strlen(shown));
  EXPECT_EQ('L', shown[1022]);
  EXPECT_EQ('m', shown[0]);
  WindowInfo* info = PageInfo(CurrentPage());
  EXPECT_EQ(info->closeButton, GetFocus());
  // The error page's chain has two entries, and the focus starts on Close; a null message gives an
  // empty text.
  EXPECT_EQ(2, info->tabChain.count);
  ShowErrorPage(nullptr);
  EXPECT_STREQ("", PageInfo(CurrentPage())->errorText);
}

// Next on the welcome page shows page 2, Back from there gives page 1 with the welcome class
// again, and Enter on the focused button acts like a click.
TEST_F(Shell, NextBackAndEnterWalkThePages) {
  WindowInfo* welcome = PageInfo(CurrentPage());
  SendMessageA(welcome->nextButton, BM_CLICK, 0, 0);
  ASSERT_EQ("step2WindowClass", ClassOf(CurrentPage()));
  EXPECT_EQ(2, CurrentPageNumber());
  WindowInfo* terms = PageInfo(CurrentPage());
  EXPECT_EQ(terms->nextButton, GetFocus());
  SendMessageA(terms->backButton, BM_CLICK, 0, 0);
  ASSERT_EQ("step1WindowClass", ClassOf(CurrentPage()));
  EXPECT_EQ(1, CurrentPageNumber());
  welcome = PageInfo(CurrentPage());
  EXPECT_EQ(welcome->nextButton, GetFocus()) << "a fresh welcome page, focus on Next";
  // Enter on the focused button: on to the terms page, then I Agree asks for page 4.
  SendMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  ASSERT_EQ("step2WindowClass", ClassOf(CurrentPage()));
  SendMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0x001C0001);
  EXPECT_EQ(4, CurrentPageNumber());
}

TEST_F(Shell, EscapeAndHelpLeaveThePageAsItIs) {
  BoxWatcher watcher(AlwaysPress(IDOK));  // whatever the shell says of a missing document
  HWND page = CurrentPage();
  WindowInfo* info = PageInfo(page);
  SendMessageA(info->nextButton, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  SendMessageA(info->helpButton, BM_CLICK, 0, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(0, BN_DOUBLECLICKED),
               reinterpret_cast<LPARAM>(info->nextButton));
  // Escape, a Help click and a double-click notice from Next leave the same page window and number
  // 0.
  EXPECT_EQ(page, CurrentPage());
  EXPECT_EQ(0, CurrentPageNumber());
}

TEST_F(Shell, MouseMoveReachesTheButtonsOfThePage) {
  WindowInfo* info = PageInfo(CurrentPage());
  // Seen by the buttons' own procedure chain: count through a spy on the saved slot.
  static int notices = 0;
  static WNDPROC real = nullptr;
  real = buttonClassProc;
  buttonClassProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == kMouseMoveNotice) ++notices;
    return CallWindowProcA(real, w, m, wp, lp);
  };
  notices = 0;
  SendMessageA(installerWindow, WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(6, notices) << "three buttons, each reached through the page and directly";
  notices = 0;
  SendMessageA(CurrentPage(), WM_MOUSEMOVE, 0, 0);
  // A move over the page alone reaches each of the three buttons once.
  EXPECT_EQ(3, notices);
  // EXPECT does not return, so this restore runs even after a failed count and later tests get the
  // real procedure.
  buttonClassProc = real;
  EXPECT_TRUE(info->helpButton);
}

}  // namespace
