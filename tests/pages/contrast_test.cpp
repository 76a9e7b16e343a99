// High contrast, and the settings that change while the wizard is open.
#include "pages/installing_page.h"
#include "pages_fixture.h"

namespace {

// Wine cannot turn high contrast on (SPI_GETHIGHCONTRAST always says off): the
// record's flag, which the program otherwise takes from it, stands in.
TEST_F(Wizard, UnderHighContrastTheTintsGiveWayToTheUsersColours) {
  state_->highContrast = 1;
  const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
  Open();
  // Only the window and the text colour: no picture, no tint (the invitation's
  // grey), no page face (the canvas's colour before the page paints).
  for (auto [page, region] : {std::pair{kPageWelcome, RECT{0, 0, 492, 270}},
                              std::pair{kPageTerms, RECT{0, 0, 492, 13}}}) {  // the header band
    ShowPage(page);
    Canvas canvas(CurrentPage(), GetSysColor(COLOR_BTNFACE));
    int others = 0;
    for (LONG y = region.top; y < region.bottom; ++y)
      for (LONG x = region.left; x < region.right; ++x)
        others += canvas.At(x, y) != window && canvas.At(x, y) != text;
    EXPECT_EQ(0, others) << page;
  }
  ShowErrorPage("failed");
  Canvas error(CurrentPage());
  EXPECT_TRUE(Empty(error.BoundsOf(RGB(176, 6, 6)))) << "the red line";
  EXPECT_FALSE(Empty(error.BoundsOf(GetSysColor(COLOR_BTNTEXT), RECT{0, 140, 492, 164})));
  Canvas bar(400, 200);  // half filled: the highlight, then the window colour
  PaintProgressBar(nullptr, bar.dc(), RECT{0, 0, 400, 200}, 1, 2);
  for (int x : {80, 140, 199, 200, 260, 319})
    EXPECT_EQ(x < 200 ? GetSysColor(COLOR_HIGHLIGHT) : window, bar.At(x, 148)) << x;
}

TEST_F(Wizard, SettingAndColourChangesReadTheSystemAgainAndRepaint) {
  Open();
  for (UINT message : {WM_SYSCOLORCHANGE, WM_SETTINGCHANGE}) {
    state_->highContrast = 1;
    ValidateRect(CurrentPage(), nullptr);
    SendMessageA(installerWindow, message, 0, 0);
    EXPECT_EQ(0, state_->highContrast) << message << ": Wine's is always off";
    RECT dirty;
    EXPECT_TRUE(GetUpdateRect(CurrentPage(), &dirty, FALSE)) << message;
  }
}

// The suggested rectangle is clamped to the window's size, so only the page's
// WM_SIZE sent by hand gives the buttons the new fonts.
TEST_F(Wizard, DpiChangeTakesTheSuggestedRectangleAndNewFonts) {
  Open();
  ShowPage(kPageTerms);
  HFONT before = state_->textFont;
  RECT suggested = {100, 50, 600, 390}, frame;
  SendMessageA(installerWindow, WM_DPICHANGED, MAKEWPARAM(96, 96),
               reinterpret_cast<LPARAM>(&suggested));
  GetWindowRect(installerWindow, &frame);
  EXPECT_TRUE(frame.left == 100 && frame.top == 50) << frame.left << ", " << frame.top;
  WindowInfo* info = Info();
  EXPECT_NE(before, state_->textFont);
  EXPECT_EQ(reinterpret_cast<LRESULT>(state_->textFont),
            SendMessageA(info->nextButton, WM_GETFONT, 0, 0));
  EXPECT_EQ(PageSize().cx - 200, PlaceOf(info->nextButton).left);
  EXPECT_EQ(PageSize().cy - 27, PlaceOf(info->nextButton).top);
}

}  // namespace
