// The installing page: the copying pass, the counter line and the bar.
#include "pages/installing_page.h"

#include <climits>

#include "kit/messages.h"
#include "pages_fixture.h"

namespace {

constexpr COLORREF kLightGreen = RGB(202, 255, 202);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(Counter, PercentIsWholeWithHalvesGoingUp) {
  struct Case {
    int item, count, percent;
  } cases[] = {
      {0, 8, 0},     {1, 3, 33},   {2, 3, 67},     {3, 8, 38},          {1, 8, 13},
      {5, 8, 63},    {7, 8, 88},   {8, 8, 100},    {1, 200, 1},         {1, 400, 0},
      {199, 200, 100}, {397, 400, 99}, {0, 0, 0},  {1, 0, 0},           {-1, 5, 0},
      {INT_MAX - 1, INT_MAX, 100}, {INT_MAX / 2 + 1, INT_MAX, 50},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.percent, ProgressPercent(c.item, c.count)) << c.item << " of " << c.count;
}

TEST(Counter, LineNamesItemCountAndPercent) {
  struct Case {
    int item, count;
    const char* line;
  } cases[] = {
      {0, 3, "Item 0 of 3 - 0% complete."},
      {1, 3, "Item 1 of 3 - 33% complete."},
      {3, 8, "Item 3 of 8 - 38% complete."},
      {1, 8, "Item 1 of 8 - 13% complete."},
      {8, 8, "Item 8 of 8 - 100% complete."},
  };
  for (const Case& c : cases) {
    char line[64];
    EXPECT_TRUE(FormatCounterLine(line, sizeof line, c.item, c.count));
    EXPECT_STREQ(c.line, line);
  }
  char small[8];
  EXPECT_FALSE(FormatCounterLine(small, sizeof small, 1, 8));
  EXPECT_STREQ("Item 1 ", small);
}

TEST(Bar, FilledWidthIsTruncatedAndStaysInTheBar) {
  struct Case {
    int width, item, count, fill;
  } cases[] = {
      {332, 0, 8, 0},     {332, 1, 8, 41},  {332, 3, 8, 124}, {332, 1, 3, 110},
      {332, 2, 3, 221},   {332, 8, 8, 332}, {332, 9, 8, 332}, {332, 1, 0, 0},
      {0, 1, 2, 0},       {INT_MAX, INT_MAX - 1, INT_MAX, INT_MAX - 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.fill, ProgressFill(c.width, c.item, c.count))
        << c.width << ": " << c.item << " of " << c.count;
}

class BarPaint : public ::testing::Test {
 protected:
  static constexpr int kRight = 492;  // the page's client width
  // The bar of item of count, painted on a canvas of the page's size.
  void Paint(int item, int count) {
    PaintProgressBar(nullptr, canvas_.dc(), RECT{0, 0, kRight, 300}, item, count);
  }
  UiState state_;
  Canvas canvas_{kRight, 300};
};

TEST_F(BarPaint, FilledPartLightEdgeEmptyPartAndFrame) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  struct Case {
    int item, count, fill;
  } cases[] = {{0, 8, 0}, {1, 8, 41}, {3, 8, 124}, {8, 8, 332}};
  for (const Case& c : cases) {
    Paint(c.item, c.count);
    const RECT inside = {80, 140, kRight - 80, 156};
    // Frame one pixel outside the bar.
    EXPECT_EQ(shadow, canvas_.At(79, 139));
    EXPECT_EQ(shadow, canvas_.At(kRight - 80, 156));
    EXPECT_EQ(shadow, canvas_.At(79, 148));
    EXPECT_EQ(shadow, canvas_.At(kRight - 80, 148));
    // Empty part: the face colour on its top row, from the end of the filled part on.
    RECT empty = canvas_.BoundsOf(face, RECT{80, 140, kRight - 80, 141});
    if (c.fill == 332) {
      EXPECT_TRUE(Empty(canvas_.BoundsOf(face, inside))) << "no empty part at 100%";
    } else {
      EXPECT_EQ(80 + c.fill, empty.left) << c.item;
      EXPECT_EQ(kRight - 80, empty.right) << c.item;
    }
    RECT green = canvas_.BoundsOf(kLightGreen, inside);
    if (c.fill == 0) {
      EXPECT_TRUE(Empty(green)) << "no filled part at 0";
      continue;
    }
    EXPECT_EQ(80, green.left) << c.item;
    EXPECT_EQ(80 + c.fill, green.right) << c.item;
    // The light edge runs the bar's full height; the fill darkens downwards.
    for (int y = 140; y < 156; ++y) EXPECT_EQ(kLightGreen, canvas_.At(79 + c.fill, y)) << y;
    COLORREF low = canvas_.At(80, 155);
    EXPECT_LT(GetGValue(low), 170);
    EXPECT_GT(GetGValue(low), GetRValue(low));
  }
}

class Installing : public Wizard {
 protected:
  void StudioMedium() {
    studio_ = Host("studio", kSkuStudio, 2500);
    Source("styles_studio", {{"s.fvh", "studio"}});
    Source("styles_home", {{"h.fvh", "home!"}});
    ScanInstallations();
  }
  // The installing page with nothing eligible: the worker ends without touching
  // the counters, and the page stays until messages are pumped. Whether it ended.
  bool AfterAPassOfNothing() {
    ScanInstallations();
    Open();
    ShowPage(kPageInstalling);
    for (int i = 0; i < 6000 && InstallerWorkerRunning(); ++i) Sleep(10);
    return !InstallerWorkerRunning();
  }
  // The wizard from the space check page on to the installing page.
  void ToInstallingPage() {
    Open();
    ShowPage(kPageSpaceCheck);
    ASSERT_TRUE(LeavePage(kPageSpaceCheck));
    ASSERT_EQ(kPageReady, CurrentPageNumber());
    SendMessageA(Info()->nextButton, BM_CLICK, 0, 0);  // Install Now
    ASSERT_EQ(kPageInstalling, CurrentPageNumber());
    ASSERT_EQ("step7WindowClass", PageClassName());
  }
  std::string studio_;
};

TEST_F(Installing, CopyingPassEndsOnTheCompletePage) {
  StudioMedium();
  ToInstallingPage();
  WindowInfo* info = Info();
  EXPECT_EQ(nullptr, info->backButton);
  EXPECT_EQ(nullptr, info->nextButton);
  EXPECT_EQ(nullptr, info->closeButton);
  ExpectButtonBar({{info->helpButton, "Help", 6}, {info->cancelButton, "Cancel", -86, false}});

  ASSERT_TRUE(LeavePage(kPageInstalling));
  EXPECT_EQ(kPageComplete, CurrentPageNumber());
  EXPECT_EQ("step8WindowClass", PageClassName());
  EXPECT_EQ(2, itemCount.load());
  EXPECT_EQ((std::vector<std::string>{"h.zts", "s.zts"}), ListNames(studio_ + "styles"));
}

TEST_F(Installing, FailedCopyEndsOnTheErrorPageWithNothingLeft) {
  StudioMedium();
  CreateDirectoryA((studio_ + "styles").c_str(), nullptr);
  CreateDirectoryA((studio_ + "styles\\h.zts").c_str(), nullptr);  // the home copy fails
  ToInstallingPage();
  ASSERT_TRUE(LeavePage(kPageInstalling));
  EXPECT_EQ(kPageError, CurrentPageNumber());
  EXPECT_STREQ(kCopyFailed, Info()->errorText);
  EXPECT_FALSE(FileExists(studio_ + "styles\\s.zts")) << "rolled back";
}

TEST_F(Installing, CancelDoesNothingAndTabSkipsIt) {
  ScanInstallations();  // nothing eligible: the pass ends at once, copying nothing
  Open();
  ShowPage(kPageInstalling);
  WindowInfo* info = Info();
  HWND page = CurrentPage();
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(info->cancelButton));
  EXPECT_EQ(page, CurrentPage());
  SetFocus(info->helpButton);
  SendMessageA(info->helpButton, WM_KEYDOWN, VK_TAB, 1);
  EXPECT_EQ(info->helpButton, GetFocus());
  ASSERT_TRUE(LeavePage(kPageInstalling));
  EXPECT_EQ(kPageComplete, CurrentPageNumber());
}

TEST_F(Installing, PaintsStatusCounterBarAndNote) {
  SetStatusText("Installing Scenestyles\n%s", "from the counting pass");
  ASSERT_TRUE(AfterAPassOfNothing());
  SIZE size = PageSize();
  struct Case {
    int item, count, fill;
  } cases[] = {{0, 8, 0}, {3, 8, 124}, {8, 8, 332}};
  for (const Case& c : cases) {
    itemCount = c.item;
    state_->fileCount = c.count;
    Canvas canvas(CurrentPage());
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(300, 5)) << "header band";
    RECT status = canvas.BoundsOf(kBlack, RECT{0, 96, size.cx, 134});
    ASSERT_FALSE(Empty(status));
    EXPECT_GE(status.left, 80);
    EXPECT_LE(status.left, 83) << "left-aligned";
    EXPECT_GE(status.top, 100);
    EXPECT_GT(status.bottom - status.top, 20) << "two lines: label and file";
    RECT counter = canvas.BoundsOf(kBlack, RECT{0, 158, size.cx, 182});
    ASSERT_FALSE(Empty(counter));
    EXPECT_GE(counter.top, 160);
    EXPECT_LE(counter.bottom, 180);
    EXPECT_LE(counter.left, 83);
    RECT green = canvas.BoundsOf(kLightGreen, RECT{80, 140, size.cx - 80, 156});
    EXPECT_EQ(c.fill ? 80 + c.fill : 0, green.right) << c.item;
    RECT note = canvas.BoundsOf(kBlack, RECT{0, 190, size.cx, size.cy - 34});
    ASSERT_FALSE(Empty(note));
    EXPECT_GE(note.left, 20);
    EXPECT_LE(note.right, size.cx - 20);
    EXPECT_GE(note.top, 197);
    EXPECT_LE(note.bottom, size.cy - 45);
    EXPECT_GT(note.bottom - note.top, 30) << "wrapped over several lines";
    // Texts are drawn on the face colour over a cleared rectangle.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), canvas.At(size.cx - 2, 120));
  }
  ASSERT_TRUE(LeavePage(kPageInstalling));
  EXPECT_EQ(kPageComplete, CurrentPageNumber());
}

// Ticks sent by hand with the pass held open. Before each, a marker colour is
// drawn over the band straight on the window: what the tick draws replaces it,
// and must be what changed only, as a whole repaint draws it.
TEST_F(Installing, TickRepaintsOnlyWhatChangedAsAWholeRepaintWould) {
  ASSERT_TRUE(AfterAPassOfNothing());
  HWND page = CurrentPage();
  const LONG r = PageSize().cx;
  const RECT band = {0, 62, r, 220};
  constexpr COLORREF kMarker = RGB(1, 2, 3);
  workerDone = 0;
  state_->fileCount = 8;
  SendMessageA(page, WM_TIMER, kPassTimer, 0);
  struct Case {
    int item, count;
    const char *file, *paintedBefore;  // the status at the tick; one a WM_PAINT drew before it
    RECT box, barPart;                 // of what the tick drew, and of its part in the bar
  } cases[] = {
      {0, 8, nullptr, nullptr, {}, {}},
      {1, 1000, nullptr, nullptr, {80, 160, r, 180}, {}},
      {3, 8, nullptr, nullptr, {80, 140, r, 180}, {80, 140, 204, 156}},
      {4, 8, nullptr, nullptr, {80, 140, r, 180}, {203, 140, 246, 156}},  // old light edge
      {4, 8, "b.fvh", nullptr, {80, 100, r, 130}, {}},
      {4, 8, "b.fvh", "c.fvh", {80, 100, r, 130}, {}},  // b again over the paint's c
      {2, 8, nullptr, nullptr, {80, 140, r, 180}, {162, 140, 246, 156}},
  };
  for (const Case& c : cases) {
    itemCount = c.item;
    state_->fileCount = c.count;
    if (c.paintedBefore) {
      SetStatusText("Installing Scenestyles\n%s", c.paintedBefore);
      RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    if (c.file) SetStatusText("Installing Scenestyles\n%s", c.file);
    Canvas drawn(r, band.bottom, kMarker);
    HDC dc = GetDC(page);
    BitBlt(dc, 0, band.top, r, band.bottom - band.top, drawn.dc(), 0, band.top, SRCCOPY);
    SendMessageA(page, WM_TIMER, kPassTimer, 0);
    BitBlt(drawn.dc(), 0, 0, r, band.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(page, dc);
    Canvas whole(page);  // after the tick: what the page takes as shown stays
    bool asWhole = true;  // where the marker has gone
    for (LONG y = band.top; y < band.bottom; ++y)
      for (LONG x = 0; x < r; ++x)
        asWhole = asWhole && (drawn.At(x, y) == kMarker || drawn.At(x, y) == whole.At(x, y));
    RECT box = drawn.BoundsOf(kMarker, band, true);
    RECT barPart = drawn.BoundsOf(kMarker, RECT{0, 140, r, 156}, true);
    EXPECT_TRUE(EqualRect(&c.box, &box)) << c.item << ": " << box.left << " " << box.top;
    EXPECT_TRUE(EqualRect(&c.barPart, &barPart)) << c.item << ": " << barPart.left;
    EXPECT_TRUE(asWhole) << c.item;
  }
  workerDone = 1;
  ASSERT_TRUE(LeavePage(kPageInstalling));
}

// The page's own DC keeps the text font from tick to tick; fonts made again at
// another DPI must still free the old ones.
TEST_F(Installing, DpiChangeDuringThePassFreesTheFontsTheTicksUsed) {
  ASSERT_TRUE(AfterAPassOfNothing());
  workerDone = 0;
  SendMessageA(CurrentPage(), WM_TIMER, kPassTimer, 0);
  HFONT before = state_->textFont;
  RECT suggested = {100, 50, 600, 390};
  SendMessageA(installerWindow, WM_DPICHANGED, MAKEWPARAM(96, 96),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(0u, GetObjectType(before)) << "still selected, so never deleted";
  workerDone = 1;
  ASSERT_TRUE(LeavePage(kPageInstalling));
}

TEST_F(Installing, RepaintsEveryTickLeakNothing) {
  ScanInstallations();
  Open();
  ShowPage(kPageComplete);  // registers the class and loads its picture once
  ShowPage(kPageInstalling);
  Canvas canvas(CurrentPage());
  for (int i = 0; i < 6000 && InstallerWorkerRunning(); ++i) Sleep(10);
  canvas.Paint(CurrentPage());
  GdiObjectMeasure();
  DWORD before = GdiObjectMeasure();
  for (int i = 0; i < 300; ++i) {
    itemCount = i % 9;
    state_->fileCount = 8;
    canvas.Paint(CurrentPage());
  }
  EXPECT_EQ(before, GdiObjectMeasure());
  ASSERT_TRUE(LeavePage(kPageInstalling));
}

}  // namespace
