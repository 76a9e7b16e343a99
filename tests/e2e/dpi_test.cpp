// The real setup.exe at 144 DPI beside 96: every button, text and picture 1.5
// times as large at 1.5 times its place. Under Wine the DPI is the prefix's
// LogPixels, read by each new process.
#include <cstdlib>
#include <memory>
#include <vector>

#include "e2e_fixture.h"
#include "kit/canvas.h"

namespace {

bool SetLogPixels(DWORD dpi) {
  return RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", REG_DWORD,
                         &dpi, sizeof dpi) == ERROR_SUCCESS;
}

// A page as it stands on the screen: its size, its child windows' places and its pixels.
struct Shown {
  SIZE page, window;
  std::vector<RECT> children;
  std::shared_ptr<Canvas> pixels;
};

Shown Read(HWND page) {
  RECT client, frame;
  GetClientRect(page, &client);
  GetWindowRect(GetParent(page), &frame);
  Shown shown = {{client.right, client.bottom}, {frame.right - frame.left, frame.bottom - frame.top}};
  for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    shown.children.push_back(r);
  }
  POINT origin = {0, 0};
  ClientToScreen(page, &origin);
  HDC screen = GetDC(nullptr);
  for (int i = 0; i < 20; ++i) {  // until two readings agree: the page has painted
    Sleep(300);
    auto now = std::make_shared<Canvas>(client.right, client.bottom);
    BitBlt(now->dc(), 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
    bool settled = shown.pixels && now->SameAs(*shown.pixels);
    shown.pixels = now;
    if (settled) break;
  }
  ReleaseDC(nullptr, screen);
  return shown;
}

// The welcome and the terms page of one run.
std::vector<Shown> ReadPages(const std::string& exe) {
  std::vector<Shown> pages;
  WizardRun run(exe);
  if (HWND welcome = run.WaitPage("step1WindowClass")) pages.push_back(Read(welcome));
  if (HWND terms = Press(run, "step1WindowClass", "Next", "step2WindowClass")) {
    pages.push_back(Read(terms));
    DWORD code;
    if (run.Click(terms, "Close")) run.WaitExit(kExitTimeoutMs, &code);  // its atoms go with it
  }
  return pages;
}

// Bounds of the pixels in region that are (or, with other, are not) the colour.
RECT Bounds(const Canvas& canvas, COLORREF colour, const RECT& region, bool other) {
  if (!other) return canvas.BoundsOf(colour, region);
  RECT b = {region.right, region.bottom, region.left, region.top};
  for (LONG y = region.top; y < region.bottom; ++y)
    for (LONG x = region.left; x < region.right; ++x)
      if (canvas.At(x, y) != colour)
        b = RECT{std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
                 std::max(b.bottom, y + 1)};
  return b;
}

// a (on a page a long) and b (on one of length lb) stand at the same place at
// 1.5 times, counted from the near edge or from the far one. Wine's frame does
// not grow by exactly half, so the 144-DPI page is a pixel or two larger.
void ExpectHalfAgain(LONG a, LONG la, LONG b, LONG lb, LONG slack, const char* what) {
  LONG fromNear = MulDiv(a, 3, 2) - b, fromFar = MulDiv(a - la, 3, 2) - (b - lb);
  EXPECT_LE(std::min(std::abs(fromNear), std::abs(fromFar)), slack)
      << what << ": " << a << " of " << la << " at 96 DPI, " << b << " of " << lb << " at 144";
}

TEST_F(EndToEnd, At144DpiEverythingIsHalfAgainAsLargeAtHalfAgainItsPlace) {
  std::vector<Shown> small = ReadPages(Exe()), large;
  ASSERT_TRUE(SetLogPixels(144)) << LastErrorText();
  large = ReadPages(Exe());  // nothing in between may return: 96 must come back
  ASSERT_TRUE(SetLogPixels(96)) << LastErrorText();
  ASSERT_EQ(2u, small.size());
  ASSERT_EQ(2u, large.size());
  EXPECT_EQ(750, large[0].window.cx);
  EXPECT_EQ(510, large[0].window.cy);

  // What is painted: a colour (or anything but it) in a region of the 96-DPI
  // page; right and bottom count from the far edges when 0 or less, left and
  // top when below 0. A text's free end follows its hinted glyphs: an eighth of slack.
  const COLORREF face = GetSysColor(COLOR_BTNFACE), black = RGB(0, 0, 0);
  struct Ink {
    int page;
    const char* what;
    COLORREF colour;
    bool other, picture;
    RECT region;
  } inks[] = {
      {0, "welcome picture", face, true, true, {0, 0, 0, -34}},
      {0, "volume name", black, false, false, {0, 200, 0, 229}},
      {0, "invitation", RGB(28, 28, 28), false, false, {0, 229, 0, 264}},
      {1, "header title", black, false, false, {0, 0, -120, 32}},
      {1, "header subtitle", black, false, false, {0, 32, -120, 58}},
      {1, "header picture", RGB(255, 255, 255), true, true, {-120, 0, 0, 60}},
      {1, "agreement", black, false, false, {0, -60, 0, -34}},
  };
  for (const Ink& ink : inks) {
    RECT found[2];
    for (int k = 0; k < 2; ++k) {
      const Shown& s = (k ? large : small)[ink.page];
      auto at = [&](LONG v, bool end, LONG length) {
        LONG scaled = MulDiv(v, 2 + k, 2);
        return v < 0 || (v == 0 && end) ? length + scaled : scaled;
      };
      const RECT& r = ink.region;
      found[k] = Bounds(*s.pixels, ink.colour,
                        RECT{at(r.left, false, s.page.cx), at(r.top, false, s.page.cy),
                             at(r.right, true, s.page.cx), at(r.bottom, true, s.page.cy)},
                        ink.other);
    }
    const RECT &a = found[0], &b = found[1];
    ASSERT_FALSE(Empty(a)) << ink.what;
    const SIZE sa = small[ink.page].page, sb = large[ink.page].page;
    const LONG free = ink.picture ? 3 : 3 + (a.right - a.left) / 8;
    const bool rightAligned = a.left > sa.cx / 2;
    ExpectHalfAgain(a.left, sa.cx, b.left, sb.cx, rightAligned ? free : 3, ink.what);
    ExpectHalfAgain(a.right, sa.cx, b.right, sb.cx, rightAligned ? 3 : free, ink.what);
    ExpectHalfAgain(a.top, sa.cy, b.top, sb.cy, 3, ink.what);
    ExpectHalfAgain(a.bottom, sa.cy, b.bottom, sb.cy, 3, ink.what);
  }
  // The buttons and the terms box, within a pixel.
  for (size_t p = 0; p < 2; ++p) {
    const SIZE sa = small[p].page, sb = large[p].page;
    ASSERT_EQ(small[p].children.size(), large[p].children.size());
    for (size_t i = 0; i < small[p].children.size(); ++i) {
      const RECT &a = small[p].children[i], &b = large[p].children[i];
      std::string what = "page " + std::to_string(p) + " child " + std::to_string(i);
      ExpectHalfAgain(a.left, sa.cx, b.left, sb.cx, 1, what.c_str());
      ExpectHalfAgain(a.top, sa.cy, b.top, sb.cy, 1, what.c_str());
      ExpectHalfAgain(a.right, sa.cx, b.right, sb.cx, 1, what.c_str());
      ExpectHalfAgain(a.bottom, sa.cy, b.bottom, sb.cy, 1, what.c_str());
    }
  }
}

}  // namespace
