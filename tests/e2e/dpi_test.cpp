// The real setup.exe at 144 DPI beside the same pages at 96: the window, every
// button, text and picture 1.5 times as large at 1.5 times its place. Under
// Wine the DPI is the prefix's LogPixels, read by each new process.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "kit/canvas.h"

namespace {

// Sets the prefix's DPI for the processes started from now on; puts 96 back
// when it goes, also when a check failed.
class LogPixels {
 public:
  explicit LogPixels(DWORD dpi) { ok_ = Set(dpi); }
  ~LogPixels() { Set(96); }
  bool ok() const { return ok_; }

 private:
  static bool Set(DWORD dpi) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
      return false;
    bool set = RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<BYTE*>(&dpi),
                              sizeof dpi) == ERROR_SUCCESS;
    RegCloseKey(key);
    return set;
  }
  bool ok_;
};

// A page as it stands on the screen: the window's outer size, the page's
// client size, the places of its child windows (page coordinates, in order)
// and its pixels.
struct Shown {
  SIZE window = {}, page = {};
  std::vector<RECT> children;
  std::unique_ptr<Canvas> pixels;
};

RECT Rect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

// The page's pixels once two readings 300 ms apart agree (it has painted).
std::unique_ptr<Canvas> Photograph(HWND page, SIZE size) {
  POINT origin = {0, 0};
  ClientToScreen(page, &origin);
  HDC screen = GetDC(nullptr);
  std::unique_ptr<Canvas> last;
  for (int i = 0; i < 20; ++i) {
    Sleep(300);
    auto now = std::make_unique<Canvas>(size.cx, size.cy);
    BitBlt(now->dc(), 0, 0, size.cx, size.cy, screen, origin.x, origin.y, SRCCOPY);
    bool settled = last && now->SameAs(*last);
    last = std::move(now);
    if (settled) break;
  }
  ReleaseDC(nullptr, screen);
  return last;
}

Shown Read(HWND page) {
  Shown shown;
  RECT frame = Rect(GetParent(page)), client = {};
  GetClientRect(page, &client);
  shown.window = SIZE{frame.right - frame.left, frame.bottom - frame.top};
  shown.page = SIZE{client.right, client.bottom};
  for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r = Rect(child);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    shown.children.push_back(r);
  }
  shown.pixels = Photograph(page, shown.page);
  return shown;
}

// The welcome and the terms page of one run at the prefix's DPI now.
std::vector<Shown> ReadPages(const std::string& exe) {
  std::vector<Shown> pages;
  WizardRun run(exe);
  HWND welcome = run.WaitPage("step1WindowClass");
  if (!welcome) return pages;
  pages.push_back(Read(welcome));
  HWND terms = Press(run, "step1WindowClass", "Next", "step2WindowClass");
  if (!terms) return pages;
  pages.push_back(Read(terms));
  run.Click(terms, "Close");
  DWORD code;
  run.WaitExit(kExitTimeoutMs, &code);
  return pages;
}

// Bounds of the pixels in region that are (or, with other, are not) the colour.
RECT Bounds(const Canvas& canvas, COLORREF colour, const RECT& region, bool other) {
  if (!other) return canvas.BoundsOf(colour, region);
  RECT b = {region.right, region.bottom, region.left, region.top};
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x)
      if (canvas.At(x, y) != colour) {
        b = RECT{std::min<LONG>(b.left, x), std::min<LONG>(b.top, y),
                 std::max<LONG>(b.right, x + 1), std::max<LONG>(b.bottom, y + 1)};
      }
  return b;
}

LONG Half(LONG n) { return MulDiv(n, 3, 2); }

// b on a page of size sb stands where a on a page of size sa does, at 1.5
// times its distance from the near edge or from the far one, as the layout
// anchors it. Wine's window frame does not grow by exactly half at 144 DPI, so
// the page is a pixel or two larger than 1.5 times, and what stands at the far
// edge moves with it.
void ExpectHalfAgain(LONG a, LONG sa, LONG b, LONG sb, LONG slack, const std::string& what) {
  LONG fromNear = Half(a) - b, fromFar = Half(a - sa) - (b - sb);
  EXPECT_LE(std::min(std::abs(fromNear), std::abs(fromFar)), slack)
      << what << ": " << a << " of " << sa << " at 96 DPI, " << b << " of " << sb << " at 144";
}

TEST_F(EndToEnd, At144DpiEverythingIsHalfAgainAsLargeAtHalfAgainItsPlace) {
  std::vector<Shown> at96 = ReadPages(Exe());
  std::vector<Shown> at144;
  {
    LogPixels dpi(144);
    ASSERT_TRUE(dpi.ok()) << LastErrorText();
    at144 = ReadPages(Exe());
  }
  ASSERT_EQ(2u, at96.size());
  ASSERT_EQ(2u, at144.size());
  EXPECT_EQ(750, at144[0].window.cx);
  EXPECT_EQ(510, at144[0].window.cy);

  // What is painted, by page: a colour (or anything but it) within a region of
  // the 96-DPI page; right and bottom count from the page's far edges when negative.
  const COLORREF face = GetSysColor(COLOR_BTNFACE), black = RGB(0, 0, 0);
  struct Ink {
    int page;
    const char* what;
    COLORREF colour;
    bool other;
    RECT region;
    bool picture;  // all four edges follow; a text's free end follows its font's width
  } inks[] = {
      {0, "welcome picture", face, true, {0, 0, 0, -34}, true},
      {0, "volume name", black, false, {0, 200, 0, 229}},
      {0, "invitation", RGB(28, 28, 28), false, {0, 229, 0, 264}},
      {1, "header title", black, false, {0, 0, -120, 32}},
      {1, "header subtitle", black, false, {0, 32, -120, 58}},
      {1, "header picture", RGB(255, 255, 255), true, {-120, 0, 0, 60}, true},
      {1, "agreement", black, false, {0, -60, 0, -34}},
  };
  for (const Ink& ink : inks) {
    const Shown& small = at96[ink.page];
    const Shown& large = at144[ink.page];
    auto place = [&](const Shown& shown, int halves) {
      auto at = [halves](LONG v, bool end, LONG size) {
        return v < 0 || (v == 0 && end) ? size + MulDiv(v, halves, 2) : MulDiv(v, halves, 2);
      };
      const RECT& r = ink.region;
      return RECT{at(r.left, false, shown.page.cx), at(r.top, false, shown.page.cy),
                  at(r.right, true, shown.page.cx), at(r.bottom, true, shown.page.cy)};
    };
    RECT a = Bounds(*small.pixels, ink.colour, place(small, 2), ink.other);
    RECT b = Bounds(*large.pixels, ink.colour, place(large, 3), ink.other);
    ASSERT_FALSE(Empty(a)) << ink.what;
    const LONG w = small.page.cx, h = small.page.cy, W = large.page.cx, H = large.page.cy;
    // Hinted glyph widths do not scale exactly: a text's free end may stray by an eighth.
    const LONG free = ink.picture ? 3 : 3 + (a.right - a.left) / 8;
    const bool rightAligned = a.left > w / 2;
    ExpectHalfAgain(a.left, w, b.left, W, rightAligned ? free : 3, ink.what);
    ExpectHalfAgain(a.right, w, b.right, W, rightAligned ? 3 : free, ink.what);
    ExpectHalfAgain(a.top, h, b.top, H, 3, ink.what);
    ExpectHalfAgain(a.bottom, h, b.bottom, H, 3, ink.what);
  }

  // Buttons and the terms box: sizes and places within a pixel.
  for (size_t p = 0; p < 2; ++p) {
    const Shown& small = at96[p];
    const Shown& large = at144[p];
    const LONG w = small.page.cx, h = small.page.cy, W = large.page.cx, H = large.page.cy;
    EXPECT_NEAR(Half(w), W, 2);
    EXPECT_NEAR(Half(h), H, 2);
    ASSERT_EQ(small.children.size(), large.children.size());
    for (size_t i = 0; i < small.children.size(); ++i) {
      const RECT& a = small.children[i];
      const RECT& b = large.children[i];
      std::string what = "page " + std::to_string(p) + ", child " + std::to_string(i);
      ExpectHalfAgain(a.left, w, b.left, W, 1, what);
      ExpectHalfAgain(a.top, h, b.top, H, 1, what);
      ExpectHalfAgain(a.right, w, b.right, W, 1, what);
      ExpectHalfAgain(a.bottom, h, b.bottom, H, 1, what);
    }
  }
}

}  // namespace
