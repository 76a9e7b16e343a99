// High contrast and the settings that change while the wizard is open.
#include "pages/installing_page.h"
#include "pages_fixture.h"
#include "shell/paint.h"

namespace {

constexpr COLORREF kUnpainted = RGB(1, 2, 3);  // a canvas before painting

// Wine cannot turn high contrast on (SPI_SETHIGHCONTRAST fails and
// SPI_GETHIGHCONTRAST always says off), so these tests set the record's
// highContrast, which the program otherwise takes from SPI_GETHIGHCONTRAST.
class Contrast : public Wizard {
 protected:
  void SetUp() override { state_->highContrast = 1; }
};

TEST_F(Contrast, TintsGiveWayToTheUsersSystemColours) {
  const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
  struct Case {
    int page;
    const char* what;
    RECT region;             // where to look, on the 96-DPI page
    COLORREF shown, gone;    // a colour that must be there, one that must not
  } cases[] = {
      {kPageWelcome, "welcome backdrop", {100, 50, 300, 150}, window, kUnpainted},
      {kPageWelcome, "invitation", {0, 229, 492, 262}, text, RGB(28, 28, 28)},
      {kPageTerms, "header band without its picture", {380, 0, 492, 58}, window, kUnpainted},
      {kPageError, "problem line", {0, 140, 492, 164}, GetSysColor(COLOR_BTNTEXT), RGB(176, 6, 6)},
  };
  for (const Case& c : cases) {
    Open();
    if (c.page == kPageError)
      ShowErrorPage("failed");
    else
      ShowPage(c.page);
    Canvas canvas(CurrentPage());
    RECT r = c.region;
    EXPECT_FALSE(Empty(canvas.BoundsOf(c.shown, r))) << c.what;
    EXPECT_TRUE(Empty(canvas.BoundsOf(c.gone, r))) << c.what;
    if (c.page != kPageError) {  // nothing but the window's colours, no picture
      int other = 0;
      for (LONG y = r.top; y < r.bottom; y += 4)
        for (LONG x = r.left; x < r.right; x += 4)
          other += canvas.At(x, y) != window && canvas.At(x, y) != text;
      EXPECT_EQ(0, other) << c.what;
    }
    CloseInstallerWindow();
  }
  // The bar: the highlight where filled, the window colour where empty.
  Canvas bar(400, 200);
  PaintProgressBar(nullptr, bar.dc(), RECT{0, 0, 400, 200}, 1, 2);
  for (int x : {80, 140, 199}) EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), bar.At(x, 141)) << x;
  for (int x : {200, 260, 319}) EXPECT_EQ(window, bar.At(x, 155)) << x;
}

TEST_F(Contrast, SettingAndColourChangesReadTheSystemAgainAndRepaint) {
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
  RECT suggested = {100, 50, 600, 390};
  SendMessageA(installerWindow, WM_DPICHANGED, MAKEWPARAM(96, 96),
               reinterpret_cast<LPARAM>(&suggested));
  RECT frame;
  GetWindowRect(installerWindow, &frame);
  EXPECT_EQ(suggested.left, frame.left);
  EXPECT_EQ(suggested.top, frame.top);
  EXPECT_EQ(500, frame.right - frame.left);
  WindowInfo* info = Info();
  EXPECT_NE(before, state_->textFont);
  for (HWND child : {info->helpButton, info->nextButton})
    EXPECT_EQ(reinterpret_cast<LRESULT>(state_->textFont), SendMessageA(child, WM_GETFONT, 0, 0));
  ExpectButtonBar({{info->helpButton, "Help", 6},
                   {info->backButton, "Back", -286},
                   {info->nextButton, "I Agree", -200},
                   {info->closeButton, "Close", -86}});
}

}  // namespace
