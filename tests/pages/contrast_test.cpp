// High contrast, and the settings that change while the wizard is open.
#include "pages/installing_page.h"
#include "pages_fixture.h"

namespace {

// The user's colours, each unlike the others, for one test and put back whatever happens:
// Wine's default scheme has white and black for several, which hides a tint given the wrong one.
struct UsersColours {
  static constexpr int kWhich[] = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNTEXT, COLOR_HIGHLIGHT};
  COLORREF was[4];
  explicit UsersColours(const COLORREF (&set)[4]) {
    for (int i = 0; i < 4; ++i) was[i] = GetSysColor(kWhich[i]);
    SetSysColors(4, kWhich, set);
  }
  ~UsersColours() { SetSysColors(4, kWhich, was); }
};

// Wine cannot turn high contrast on (SPI_GETHIGHCONTRAST always says off): the
// record's flag, which the program otherwise takes from it, stands in.
TEST_F(Wizard, UnderHighContrastTheTintsGiveWayToTheUsersColours) {
  const COLORREF window = RGB(0, 0, 96), text = RGB(255, 255, 0), buttonText = RGB(0, 255, 255),
                 highlight = RGB(255, 0, 255), face = GetSysColor(COLOR_BTNFACE);
  UsersColours users({window, text, buttonText, highlight});
  state_->highContrast = 1;
  Open();
  // A region holds its ground, its ink and the smoothed edges between them only, some of each:
  // no picture, no tint (the invitation's grey, the red line), the face only where none is painted.
  const struct { int page; RECT region; COLORREF ground, ink; } regions[] = {
      {kPageWelcome, {0, 0, 492, 270}, window, text},      // the backdrop and both texts
      {kPageTerms, {0, 0, 492, 60}, window, text},         // the header band and its titles
      {kPageReady, {0, 120, 492, 220}, face, buttonText},  // a text on the page face
      {kPageError, {0, 140, 492, 224}, face, buttonText},  // the problem line, the message
  };
  for (const auto& r : regions) {
    r.page == kPageError ? ShowErrorPage("failed") : ShowPage(r.page);
    Canvas canvas(CurrentPage(), face);  // the page face before the page paints
    int others = 0;
    for (LONG y = r.region.top; y < r.region.bottom; ++y)
      for (LONG x = r.region.left; x < r.region.right; ++x)
        for (int s : {0, 8, 16}) {  // each channel between the ground's and the ink's
          const int c = canvas.At(x, y) >> s & 255;
          others += (c - int(r.ground >> s & 255)) * (c - int(r.ink >> s & 255)) > 0;
        }
    EXPECT_EQ(0, others) << r.page;
    EXPECT_EQ(r.ground, canvas.At(r.region.left, r.region.top)) << r.page;
    EXPECT_FALSE(Empty(canvas.BoundsOf(r.ink, r.region))) << r.page;
  }
  Canvas bar(400, 200);  // half filled: the highlight, then the window colour
  PaintProgressBar(nullptr, bar.dc(), RECT{0, 0, 400, 200}, 1, 2);
  for (int x : {80, 140, 199, 200, 260, 319})
    EXPECT_EQ(x < 200 ? highlight : window, bar.At(x, 148)) << x;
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
