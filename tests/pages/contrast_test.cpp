// High contrast, and the settings that change while the wizard is open.
#include "pages/installing_page.h"
#include "pages_fixture.h"

namespace {

// Wine cannot turn high contrast on (SPI_SETHIGHCONTRAST fails and
// SPI_GETHIGHCONTRAST always says off), so these tests set the record's
// highContrast, which the program otherwise takes from SPI_GETHIGHCONTRAST.
TEST_F(Wizard, UnderHighContrastTheTintsGiveWayToTheUsersColours) {
  state_->highContrast = 1;
  const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
  // A region of the page holds the window colour and the text colour only: no
  // picture, no tint (the invitation's grey). The canvas is the face colour
  // before the page paints.
  struct Case {
    int page;
    RECT region;
  } cases[] = {
      {kPageWelcome, {0, 0, 492, 270}},
      {kPageTerms, {0, 0, 492, 13}},  // the header band above its titles
  };
  for (const Case& c : cases) {
    Open();
    ShowPage(c.page);
    Canvas canvas(CurrentPage(), GetSysColor(COLOR_BTNFACE));
    int others = 0;
    for (LONG y = c.region.top; y < c.region.bottom; ++y)
      for (LONG x = c.region.left; x < c.region.right; ++x)
        others += canvas.At(x, y) != window && canvas.At(x, y) != text;
    EXPECT_EQ(0, others) << c.page;
    CloseInstallerWindow();
  }
  Open();
  ShowErrorPage("failed");
  Canvas error(CurrentPage());
  EXPECT_TRUE(Empty(error.BoundsOf(RGB(176, 6, 6)))) << "the red line";
  EXPECT_FALSE(Empty(error.BoundsOf(GetSysColor(COLOR_BTNTEXT), RECT{0, 140, 492, 164})));
  Canvas bar(400, 200);  // the highlight where filled, the window colour where empty
  PaintProgressBar(nullptr, bar.dc(), RECT{0, 0, 400, 200}, 1, 2);
  for (int x : {80, 140, 199}) EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), bar.At(x, 141)) << x;
  for (int x : {200, 260, 319}) EXPECT_EQ(window, bar.At(x, 155)) << x;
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

TEST_F(Wizard, DpiChangeTakesTheSuggestedRectangleAndNewFonts) {
  Open();
  ShowPage(kPageTerms);
  HFONT before = state_->textFont;
  RECT suggested = {100, 50, 600, 390}, frame;
  SendMessageA(installerWindow, WM_DPICHANGED, MAKEWPARAM(96, 96),
               reinterpret_cast<LPARAM>(&suggested));
  GetWindowRect(installerWindow, &frame);
  EXPECT_EQ(100, frame.left);
  EXPECT_EQ(50, frame.top);
  WindowInfo* info = Info();
  EXPECT_NE(before, state_->textFont);
  EXPECT_EQ(reinterpret_cast<LRESULT>(state_->textFont),
            SendMessageA(info->nextButton, WM_GETFONT, 0, 0));
  ExpectButtonBar({{info->helpButton, "Help", 6},
                   {info->backButton, "Back", -286},
                   {info->nextButton, "I Agree", -200},
                   {info->closeButton, "Close", -86}});
}

}  // namespace
