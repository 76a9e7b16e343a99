// The control kit's buttons on real windows: Tab order, Enter, Escape, the
// mouse-move notice.
#include "shell/controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/canvas.h"
#include "kit/state.h"

namespace {

// Stands in for the standard button procedure to see which keys reach it.
std::vector<SeenMessage> classSeen;
// Saved in the fixture's constructor, before Spy replaces buttonClassProc, so that the spy and the
// destructor can reach the real procedure.
WNDPROC realButtonProc = nullptr;
// Records each message, then passes it to the saved procedure, so buttons behave as before while
// the test counts what got past ButtonProc.
LRESULT CALLBACK SpyClassProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  classSeen.push_back(SeenMessage{m, wp, lp});
  return CallWindowProcA(realButtonProc, w, m, wp, lp);
}

// Four buttons 90 pixels apart on a recording page, with a TabChain stored as a page property
// under tabChainAtom. chain_.controls points into entries_, so a test may clear an entry and the
// chain sees it; entries_ must not grow, because growing would move its storage.
class Kit : public ::testing::Test {
 protected:
  Kit() {
    ShowWindow(page_.handle(), SW_SHOWNORMAL);
    SetForegroundWindow(page_.handle());
    const char* captions[] = {"Help", "Back", "Next", "Close"};
    for (int i = 0; i < 4; ++i) buttons_[i] = CreateButton(page_.handle(), captions[i], 6 + 90 * i, 100, 80, 23, 0);
    entries_.assign(buttons_, buttons_ + 4);
    chain_.count = 4;
    chain_.controls = entries_.data();
    SetPropA(page_.handle(), MAKEINTATOM(tabChainAtom), &chain_);
    realButtonProc = buttonClassProc;
    classSeen.clear();
    // Drops the messages recorded while the buttons were made, so Seen reports only what each test
    // sends.
    page_.Clear();
  }
  // The property points at chain_, which dies with the fixture, so it is removed here;
  // buttonClassProc is put back even after Spy.
  ~Kit() override {
    buttonClassProc = realButtonProc;
    RemovePropA(page_.handle(), MAKEINTATOM(tabChainAtom));
  }
  void Spy() { buttonClassProc = SpyClassProc; }
  // Shift as GetKeyState sees it on this thread.
  static void HoldShift(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    // The high bit 0x80 on the VK_SHIFT entry makes GetKeyState report Shift down without a real
    // key press; tests clear it right after each send so that it does not carry into later cases.
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
  }
  static int Count(UINT message, WPARAM key) {
    int n = 0;
    // Each bool adds 0 or 1, so n counts the messages that match both the message and the key.
    for (const SeenMessage& m : classSeen) n += m.message == message && m.wParam == key;
    return n;
  }

  UiState state_;
  RecordingWindow page_{400, 200};
  HWND buttons_[4];
  std::vector<HWND> entries_;
  TabChain chain_;
  enum { kHelp, kBack, kNext, kClose };
};

TEST_F(Kit, ButtonIsOwnerDrawnSubclassedAndUsesTheTextFont) {
  HWND help = buttons_[kHelp];
  EXPECT_EQ(0x5000000Bu, static_cast<DWORD>(GetWindowLongPtrA(help, GWL_STYLE)) & 0xFFFF00FFu);
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(ButtonProc), GetWindowLongPtrA(help, GWLP_WNDPROC));
  EXPECT_EQ(reinterpret_cast<LRESULT>(state_->textFont), SendMessageA(help, WM_GETFONT, 0, 0));
  EXPECT_EQ("Help", TextOf(help));
  // 0x1234 is passed as a parent handle; creation fails, returns null and leaves buttonClassProc
  // as it was.
  EXPECT_EQ(nullptr, CreateButton(reinterpret_cast<HWND>(0x1234), "x", 0, 0, 1, 1, 0))
      << "no parent, no button";
  EXPECT_EQ(realButtonProc, buttonClassProc) << "a failed creation keeps the saved procedure";
}

TEST_F(Kit, TabSkipsDisabledButtonsBothWays) {
  EnableWindow(buttons_[kBack], FALSE);
  EnableWindow(buttons_[kNext], FALSE);
  struct Case {
    int from;
    bool shift;
    int to;
  } cases[] = {{kHelp, false, kClose}, {kClose, false, kHelp}, {kHelp, true, kClose},
               {kClose, true, kHelp}};
  for (const Case& c : cases) {
    SetFocus(buttons_[c.from]);
    HoldShift(c.shift);
    SendMessageA(buttons_[c.from], WM_KEYDOWN, VK_TAB, 1);
    HoldShift(false);
    EXPECT_EQ(buttons_[c.to], GetFocus()) << c.from << (c.shift ? " shift" : "");
  }
}

TEST_F(Kit, ShiftTabGoesBackTabGoesOn) {
  for (bool shift : {false, true}) {
    SetFocus(buttons_[kNext]);
    HoldShift(shift);
    SendMessageA(buttons_[kNext], WM_KEYDOWN, VK_TAB, 1);
    HoldShift(false);
    EXPECT_EQ(buttons_[shift ? kBack : kClose], GetFocus()) << shift;
  }
}

// MoveTabFocus with 0 walks forward and with 1 walks backward, wrapping from Close to Help and
// from Help to Close.
TEST_F(Kit, TabWalksTheWholeChainInOrder) {
  SetFocus(buttons_[kHelp]);
  for (int step : {kBack, kNext, kClose, kHelp}) {
    MoveTabFocus(GetFocus(), 0);
    EXPECT_EQ(buttons_[step], GetFocus()) << step;
  }
  for (int step : {kClose, kNext, kBack, kHelp}) {
    MoveTabFocus(GetFocus(), 1);
    EXPECT_EQ(buttons_[step], GetFocus()) << step;
  }
}

// A hidden but enabled button is still a stop, while a null entry is skipped, so Tab from Back
// lands on Close.
TEST_F(Kit, HiddenButEnabledIsNotSkippedEmptyEntriesAre) {
  ShowWindow(buttons_[kBack], SW_HIDE);
  entries_[kNext] = nullptr;
  SetFocus(buttons_[kHelp]);
  MoveTabFocus(buttons_[kHelp], 0);
  EXPECT_EQ(buttons_[kBack], GetFocus());
  MoveTabFocus(buttons_[kBack], 0);
  EXPECT_EQ(buttons_[kClose], GetFocus());
}

// With every other button disabled, Tab leaves the focus on Help and sends it one EM_SETSEL with
// wParam 0; ButtonProc keeps Tab to itself.
TEST_F(Kit, AloneInItsChainTheButtonKeepsTheFocusAndIsSelectedAgain) {
  for (int i : {kBack, kNext, kClose}) EnableWindow(buttons_[i], FALSE);
  SetFocus(buttons_[kHelp]);
  Spy();
  SendMessageA(buttons_[kHelp], WM_KEYDOWN, VK_TAB, 1);
  EXPECT_EQ(buttons_[kHelp], GetFocus());
  EXPECT_EQ(1, Count(EM_SETSEL, 0));
  EXPECT_EQ(0, Count(WM_KEYDOWN, VK_TAB)) << "the class procedure never sees Tab";
}

// A button missing from the chain, or a page with no chain property, leaves the focus where it
// was.
TEST_F(Kit, NoChainOrNotInTheChainLeavesTheFocus) {
  HWND stranger = CreateButton(page_.handle(), "x", 0, 0, 10, 10, 0);
  SetFocus(stranger);
  MoveTabFocus(stranger, 0);
  EXPECT_EQ(stranger, GetFocus());
  RemovePropA(page_.handle(), MAKEINTATOM(tabChainAtom));
  SetFocus(buttons_[kHelp]);
  MoveTabFocus(buttons_[kHelp], 0);
  EXPECT_EQ(buttons_[kHelp], GetFocus());
}

// Enter becomes one BN_CLICKED WM_COMMAND at the page, whose lParam is the button, and the key
// itself is not passed on to the page.
TEST_F(Kit, EnterGivesExactlyOneClickAndNoKeyAtThePage) {
  SetFocus(buttons_[kNext]);
  SendMessageA(buttons_[kNext], WM_KEYDOWN, VK_RETURN, 0x001C0001);
  std::vector<SeenMessage> commands = page_.Seen(WM_COMMAND);
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(BN_CLICKED, HIWORD(commands[0].wParam));
  EXPECT_EQ(reinterpret_cast<LPARAM>(buttons_[kNext]), commands[0].lParam);
  EXPECT_TRUE(page_.Seen(WM_KEYDOWN).empty());
}

// Escape reaches the page with its wParam and lParam as sent; it neither reaches the class
// procedure nor clicks the button.
TEST_F(Kit, EscapeGoesToThePageNotToTheClassProcedure) {
  SetFocus(buttons_[kHelp]);
  Spy();
  SendMessageA(buttons_[kHelp], WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  std::vector<SeenMessage> keys = page_.Seen(WM_KEYDOWN);
  ASSERT_EQ(1u, keys.size());
  EXPECT_EQ(static_cast<WPARAM>(VK_ESCAPE), keys[0].wParam);
  EXPECT_EQ(0x00010001, keys[0].lParam);
  EXPECT_EQ(0, Count(WM_KEYDOWN, VK_ESCAPE));
  EXPECT_TRUE(page_.Seen(WM_COMMAND).empty());
}

TEST_F(Kit, OtherKeysReachTheClassProcedureAndAreTranslated) {
  SetFocus(buttons_[kHelp]);
  Spy();
  SendMessageA(buttons_[kHelp], WM_KEYDOWN, 'A', 0x001E0001);
  EXPECT_EQ(1, Count(WM_KEYDOWN, 'A'));
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, buttons_[kHelp], WM_CHAR, WM_CHAR, PM_REMOVE))
      << "the button makes its own character message";
}

// EnumChildWindows calls BroadcastMouseMove for every descendant. The grandchild gets the notice
// once from that walk and once more through its parent, so a window n levels down gets n notices,
// and the page, which is not its own descendant, gets none. The callback returns TRUE so that
// enumeration goes on.
TEST_F(Kit, MouseMoveNoticeReachesEveryDescendant) {
  HWND child = MakeRecordingChild(page_.handle(), 0, 0, 50, 50);
  HWND grandchild = MakeRecordingChild(child, 0, 0, 20, 20);
  page_.Clear();
  EnumChildWindows(page_.handle(), BroadcastMouseMove, 0);
  EXPECT_EQ(1u, SeenBy(child, kMouseMoveNotice).size());
  EXPECT_EQ(2u, SeenBy(grandchild, kMouseMoveNotice).size()) << "once per level above it";
  EXPECT_TRUE(SeenBy(page_.handle(), kMouseMoveNotice).empty());
  EXPECT_EQ(TRUE, BroadcastMouseMove(child, 0));
  DestroyWindow(child);
}

}  // namespace
