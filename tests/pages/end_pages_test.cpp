// The complete and the error page: the two ends of a run.
#include "pages_fixture.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
// The red of the line drawn above the error message; the error tests look it up by this exact
// value.
constexpr COLORREF kProblemRed = RGB(176, 6, 6);

// Neither end page has Back or Next. ExpectButtonBar also checks that Help and then Close are the
// whole Tab chain, in that order.
TEST_F(Wizard, BothEndPagesOfferHelpAndCloseWithCloseFocused) {
  Open();
  for (int page : {kPageComplete, kPageError}) {
    // The error page is reached only through ShowErrorPage with a message; the complete page is
    // reached through ShowPage.
    if (page == kPageComplete)
      ShowPage(page);
    else
      ShowErrorPage("failed");
    WindowInfo* info = Info();
    EXPECT_EQ(nullptr, info->backButton);
    EXPECT_EQ(nullptr, info->nextButton);
    ExpectButtonBar({{info->helpButton, "Help", 6}, {info->closeButton, "Close", -86}});
    EXPECT_EQ(info->closeButton, GetFocus()) << page;
  }
}

TEST_F(Wizard, CompletePageShowsPictureBoxAndTexts) {
  Open();
  ShowPage(kPageComplete);
  ASSERT_EQ("step8WindowClass", PageClassName());
  SIZE size = PageSize();
  Canvas canvas(CurrentPage());

  // The picture is drawn from the program's resources at its own size, 184 x 125. It is then
  // compared at nine points with the page, where it sits at offset (30, 130).
  Canvas picture(184, 125);
  ASSERT_TRUE(picture.DrawBitmap(ProgramResources(), "BITMAPUSESRC"));
  for (int y : {0, 60, 124})
    for (int x : {0, 90, 182})
      EXPECT_EQ(picture.At(x, y), canvas.At(30 + x, 130 + y)) << x << "," << y;

  // The sunken frame sits one pixel around the picture. It has shadow on row 129 and column 29,
  // and highlight on row 255 (130 + 125) and on column 213.
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  EXPECT_EQ(shadow, canvas.At(100, 129));
  EXPECT_EQ(shadow, canvas.At(29, 200));
  EXPECT_EQ(highlight, canvas.At(100, 255));
  EXPECT_EQ(highlight, canvas.At(213, 200)) << "over the picture's last column";

  // The heading is looked for as black ink in the band from 80 to 118. Its left and right margins
  // may differ by at most 3 pixels.
  RECT done = canvas.BoundsOf(kBlack, RECT{0, 80, size.cx, 118});
  ASSERT_FALSE(Empty(done));
  EXPECT_GE(done.top, 86);
  EXPECT_LE(done.bottom, 110);
  EXPECT_NEAR(size.cx - done.right, done.left, 3) << "centred";
  // The usage text is looked for right of the picture box and above the button bar. The bar starts
  // 34 pixels above the page's foot.
  RECT usage = canvas.BoundsOf(kBlack, RECT{232, 126, size.cx, size.cy - 34});
  ASSERT_FALSE(Empty(usage));
  EXPECT_GE(usage.left, 240);
  EXPECT_LE(usage.right, size.cx - 30);
  EXPECT_GE(usage.top, 130);
  EXPECT_LE(usage.bottom, size.cy - 46);
  // "Using ..." and the four lines of the usage text, a blank line among them.
  int inkRows = 0, blankRun = 0, longestBlank = 0;
  // Each row is checked for black ink. The longest run of rows without ink is kept.
  for (int y = usage.top; y < usage.bottom; ++y) {
    bool ink = !Empty(canvas.BoundsOf(kBlack, RECT{240, y, size.cx - 30, y + 1}));
    inkRows += ink;
    blankRun = ink ? 0 : blankRun + 1;
    if (blankRun > longestBlank) longestBlank = blankRun;
  }
  // More than 5 * 14 rows means room for five lines of about 14 pixels each. A blank run of at
  // least 14 rows means one whole empty line.
  EXPECT_GT(usage.bottom - usage.top, 5 * 14);
  EXPECT_GE(longestBlank, 14) << "the blank line before the Help hint";
}

TEST_F(Wizard, CompletePictureGoesWithItsPage) {
  Open();
  ShowPage(kPageComplete);
  Canvas canvas(CurrentPage());
  ShowPage(kPageWelcome);
  // The first measure is dropped, and only the second is the baseline. Twenty visits, each with a
  // paint, must leave the GDI object count as it was.
  GdiObjectMeasure();
  DWORD before = GdiObjectMeasure();
  for (int i = 0; i < 20; ++i) {
    ShowPage(kPageComplete);
    canvas.Paint(CurrentPage());
    ShowPage(kPageWelcome);
  }
  EXPECT_EQ(before, GdiObjectMeasure());
}

TEST_F(Wizard, ErrorPageCentresEachLineOfTheMessageUnderTheRedLine) {
  Open();
  // The two lines differ in length, so centring each line on its own can be told apart from
  // centring the block.
  ShowErrorPage("short\nA much longer second line of the message");
  SIZE size = PageSize();
  Canvas canvas(CurrentPage());
  RECT red = canvas.BoundsOf(kProblemRed, RECT{0, 130, size.cx, 170});
  ASSERT_FALSE(Empty(red));
  EXPECT_GE(red.top, 140);
  EXPECT_LE(red.bottom, 164);
  EXPECT_NEAR(size.cx - red.right, red.left, 3);
  COLORREF text = GetSysColor(COLOR_BTNTEXT);
  RECT first = canvas.BoundsOf(text, RECT{0, 164, size.cx, 179});
  RECT second = canvas.BoundsOf(text, RECT{0, 179, size.cx, 196});
  ASSERT_FALSE(Empty(first));
  ASSERT_FALSE(Empty(second));
  EXPECT_LT(first.right - first.left, second.right - second.left);
  EXPECT_NEAR(size.cx - first.right, first.left, 3);
  EXPECT_NEAR(size.cx - second.right, second.left, 3);
}

TEST_F(Wizard, ErrorMessageIsCutBelowItsBoxAndAnEmptyOneLeavesItBlank) {
  Open();
  // Twelve lines are more than the box holds. The text must stop at row 224 but reach past 210.
  ShowErrorPage("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
  SIZE size = PageSize();
  Canvas canvas(CurrentPage());
  COLORREF text = GetSysColor(COLOR_BTNTEXT);
  RECT lines = canvas.BoundsOf(text, RECT{0, 164, size.cx, size.cy - 34});
  ASSERT_FALSE(Empty(lines));
  EXPECT_LE(lines.bottom, 224);
  EXPECT_GT(lines.bottom, 210) << "the box is filled to its end";

  // An empty message leaves the message box blank, but the red line is still drawn.
  ShowErrorPage("");
  Canvas blank(CurrentPage());
  EXPECT_TRUE(Empty(blank.BoundsOf(text, RECT{0, 164, size.cx, 224})));
  EXPECT_FALSE(Empty(blank.BoundsOf(kProblemRed, RECT{0, 140, size.cx, 164})));
}

}  // namespace
