// The welcome page: picture, volume name, invitation, three buttons.
#include "pages_fixture.h"

namespace {

// The volume name is black and the invitation a near-black grey, so BoundsOf finds each text by
// its own colour even though their search bands, y 205–230 and 228–262, overlap.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kInvitation = RGB(28, 28, 28);

class Welcome : public Wizard {
 protected:
  // snprintf cuts an over-long name to the buffer and always ends it with NUL; the name is stored
  // before Open so that the page created there draws it.
  void OpenWith(const char* volumeName) {
    snprintf(state_->volumeName, sizeof state_->volumeName, "%s", volumeName);
    Open();
  }
};

TEST_F(Welcome, ButtonsTabChainAndFocus) {
  OpenWith("Disc 2");
  WindowInfo* info = Info();
  // The welcome page has no Back button, so its bar and its Tab chain hold three buttons.
  EXPECT_EQ(nullptr, info->backButton);
  ExpectButtonBar({{info->helpButton, "Help", 6},
                   {info->nextButton, "Next", -200},
                   {info->closeButton, "Close", -86}});
  EXPECT_EQ(info->nextButton, GetFocus());
  // Tab: Next, Close, Help, Next.
  for (HWND expected : {info->closeButton, info->helpButton, info->nextButton}) {
    // Each Tab goes to whichever window has the focus now, so the loop follows the chain one step
    // at a time.
    SendMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(expected, GetFocus());
  }
  EXPECT_EQ("Vantrel Contentry Installer", TextOf(CurrentPage()));
  // Only these bits are required; the page may carry others.
  const LONG_PTR style = WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE;
  EXPECT_EQ(style, GetWindowLongPtrA(CurrentPage(), GWL_STYLE) & style);
}

TEST_F(Welcome, PictureFillsThePageAboveTheRule) {
  OpenWith("");
  SIZE size = PageSize();
  Canvas canvas(CurrentPage());
  // The bitmap is drawn at its own 492 x 280 size. Sampled points down to size.cy - 35 must match
  // it, the rule takes rows size.cy - 33 and size.cy - 32, and row size.cy - 34 keeps the canvas
  // background RGB(1, 2, 3).
  Canvas picture(492, 280);
  ASSERT_TRUE(picture.DrawBitmap(ProgramResources(), "BITMAPSETUPSRC"));
  for (int y : {0, 100, static_cast<int>(size.cy) - 35})
    for (int x : {0, 250, static_cast<int>(size.cx) - 1})
      EXPECT_EQ(picture.At(x, y), canvas.At(x, y)) << x << "," << y;
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), canvas.At(50, size.cy - 33));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), canvas.At(50, size.cy - 32));
  EXPECT_EQ(RGB(1, 2, 3), canvas.At(50, size.cy - 34)) << "the picture stops above the rule";
}

TEST_F(Welcome, VolumeNameAndInvitationRightAligned) {
  struct Case {
    const char* volume;
    bool drawn;
  } cases[] = {{"Disc 2", true}, {"Disc 2\n", true}, {"", false}};
  for (const Case& c : cases) {
    OpenWith(c.volume);
    SIZE size = PageSize();
    Canvas canvas(CurrentPage());
    RECT name = canvas.BoundsOf(kBlack, RECT{0, 205, size.cx, 230});
    if (c.drawn) {
      ASSERT_FALSE(Empty(name)) << c.volume;
      EXPECT_GE(name.top, 210);
      EXPECT_LE(name.right, size.cx - 20);
      EXPECT_GE(name.right, size.cx - 24) << "right-aligned";
      EXPECT_LE(name.bottom - name.top, 18) << "one line";
    } else {
      EXPECT_TRUE(Empty(name)) << "an empty volume name leaves its band empty";
    }
    RECT invitation = canvas.BoundsOf(kInvitation, RECT{0, 228, size.cx, 262});
    ASSERT_FALSE(Empty(invitation));
    EXPECT_GE(invitation.top, 230);
    EXPECT_LE(invitation.bottom, 260);
    EXPECT_LE(invitation.right, size.cx - 20);
    EXPECT_GE(invitation.right, size.cx - 24);
    EXPECT_GT(invitation.right - invitation.left, 100);
    // Each case destroys the window, so the next OpenWith builds a new one with the new name.
    DestroyWindow(installerWindow);
  }
}

TEST_F(Welcome, LongVolumeNameIsCutAtTheLeftEdge) {
  // Two hundred W's are wider than the page, so the right-aligned name keeps its right end and is
  // cut at x 0.
  OpenWith(std::string(200, 'W').c_str());
  SIZE size = PageSize();
  Canvas canvas(CurrentPage());
  RECT name = canvas.BoundsOf(kBlack, RECT{0, 205, size.cx, 230});
  EXPECT_EQ(0, name.left);
  EXPECT_GE(name.right, size.cx - 24);
}

TEST_F(Welcome, PagePaintingLeaksNothing) {
  OpenWith("Disc 2");
  Canvas canvas(CurrentPage());
  ShowPage(2);  // registers the terms page class (its brush lives on) and warms the box up
  canvas.Paint(CurrentPage());
  ShowPage(1);
  // The warm-up paints and the trip to page 2 create the objects that stay alive before the count
  // is taken. The final switch to page 2 and back destroys the welcome page, so an unchanged count
  // shows that its objects go with it.
  GdiObjectMeasure();
  DWORD before = GdiObjectMeasure();
  for (int i = 0; i < 200; ++i) {
    canvas.Paint(CurrentPage());
    RedrawWindow(CurrentPage(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  ShowPage(2);
  for (int i = 0; i < 200; ++i) canvas.Paint(CurrentPage());
  ShowPage(1);
  EXPECT_EQ(before, GdiObjectMeasure()) << "the picture goes with its page";
}

}  // namespace
