// The real setup.exe at 144 DPI beside 96 (under Wine the prefix's LogPixels,
// read by each new process): everything 1.5 times as large at 1.5 times its place.
#include <memory>

#include "e2e_fixture.h"
#include "kit/accessible_tree.h"
#include "kit/canvas.h"

namespace {

bool SetLogPixels(DWORD dpi) {
  return RegSetKeyValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", REG_DWORD,
                         &dpi, sizeof dpi) == ERROR_SUCCESS;
}

// A colour (for a picture: anything but it) in a region of the 96-DPI page;
// right and bottom count from the far edge when 0 or less, left and top below 0.
struct Ink {
  int page;
  const char* what;
  COLORREF colour;
  bool picture;
  RECT region;
};

// A child window (within a pixel), an ink's bounds or a text as read (within 3;
// a text's free end follows its hinted glyphs: an eighth more).
struct Thing {
  std::string what;
  RECT at;
  SIZE page;
  LONG slack;
  bool text;
};

// Every thing on each page a run rests on, to the complete page or else the error page, at
// halves/2 times 96 DPI once painted (two screen readings agree); the outer window's size.
SIZE ReadPages(const std::string& exe, int halves, const std::vector<Ink>& inks,
               std::vector<Thing>* things, bool installs) {
  WizardRun run(exe);
  const std::string tree = exe.substr(0, exe.find_last_of('\\') + 1) + "tree.txt";
  const char* classes[] = {"step1WindowClass", "step2WindowClass",
                           installs ? "step6WindowClass" : "stepErrorWindowClass",
                           "step8WindowClass"}, *buttons[] = {"", "Next", "I Agree", "Install Now"};
  HWND page = run.WaitPage(classes[0]);
  RECT frame = {};
  GetWindowRect(run.Window(), &frame);
  for (int n = 0; n < (installs ? 4 : 3) && page; ++n) {
    if (n && !(page = Press(run, classes[n - 1], buttons[n], classes[n]))) break;
    RECT client = {};
    GetClientRect(page, &client);
    const SIZE size = {client.right, client.bottom};
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(child, &r);
      MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
      things->push_back({"child " + TextOf(child).substr(0, 12), r, size, 1, false});
    }
    POINT origin = {0, 0};
    ClientToScreen(page, &origin);
    std::unique_ptr<Canvas> last, now;
    for (int i = 0; i < 20 && !(last && now->SameAs(*last)); ++i) {
      Sleep(300);
      last = std::move(now);
      now = std::make_unique<Canvas>(size.cx, size.cy);
      HDC screen = GetDC(nullptr);
      BitBlt(now->dc(), 0, 0, size.cx, size.cy, screen, origin.x, origin.y, SRCCOPY);
      ReleaseDC(nullptr, screen);
    }
    auto at = [halves](LONG v, bool end, LONG length) {
      return v < 0 || (v == 0 && end) ? length + MulDiv(v, halves, 2) : MulDiv(v, halves, 2);
    };
    for (const Ink& ink : inks) {
      if (ink.page != n) continue;
      const RECT& r = ink.region;
      const RECT region = {at(r.left, false, size.cx), at(r.top, false, size.cy),
                           at(r.right, true, size.cx), at(r.bottom, true, size.cy)};
      RECT b = {region.right, region.bottom, region.left, region.top};  // empty until widened
      for (LONG y = region.top; y < region.bottom; ++y)
        for (LONG x = region.left; x < region.right; ++x)
          if ((now->At(x, y) == ink.colour) != ink.picture)
            b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
                 std::max(b.bottom, y + 1)};
      things->push_back({ink.what, b, size, 3, !ink.picture});
    }
    for (const AccessibleNode& node : ReadAccessibleTree(page, tree))
      if (node.role == "static text")
        things->push_back({"read " + node.name, node.place, size, 3, true});
  }
  DWORD code;  // closed, it takes its atoms with it
  if (page && run.Click(page, "Close")) run.WaitExit(kExitTimeoutMs, &code);
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// a (on a page la long) and b (on one lb long) stand at the same place at 1.5
// times, counted from the near edge or from the far one: Wine's frame does not
// grow by exactly half, so the 144-DPI page is a pixel or two larger.
void ExpectHalfAgain(LONG a, LONG la, LONG b, LONG lb, LONG slack, const std::string& what) {
  LONG fromNear = MulDiv(a, 3, 2) - b, fromFar = MulDiv(a - la, 3, 2) - (b - lb);
  EXPECT_LE(std::min(std::abs(fromNear), std::abs(fromFar)), slack)
      << what << ": " << a << " of " << la << " at 96 DPI, " << b << " of " << lb << " at 144";
}

TEST_F(EndToEnd, At144DpiEverythingIsHalfAgainAsLargeAtHalfAgainItsPlace) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), black = RGB(0, 0, 0);
  const std::vector<Ink> inks = {
      {0, "welcome picture", face, true, {0, 0, 0, -34}},
      {0, "volume name", black, false, {0, 200, 0, 229}},
      {0, "invitation", RGB(28, 28, 28), false, {0, 229, 0, 264}},
      {1, "header title", black, false, {0, 0, -120, 32}},
      {1, "header subtitle", black, false, {0, 32, -120, 58}},
      {1, "header picture", RGB(255, 255, 255), true, {-120, 0, 0, 60}},
      {1, "agreement", black, false, {0, -60, 0, -34}},
      {3, "complete picture", face, true, {0, 120, 235, -40}},
  };
  std::vector<Thing> small, large;
  SIZE window = {};
  for (bool installs : {false, true}) {  // without a host the pass ends on the error page
    if (installs) Host("studio", kSkuStudio, 2500);
    if (installs) Source("styles_studio", {{"a.fvh", "a"}});
    ReadPages(Exe(), 2, inks, &small, installs);
    ASSERT_TRUE(SetLogPixels(144)) << LastErrorText();
    window = ReadPages(Exe(), 3, inks, &large, installs);  // nothing in between may return
    ASSERT_TRUE(SetLogPixels(96)) << LastErrorText();
  }
  EXPECT_TRUE(window.cx == 750 && window.cy == 510) << window.cx << " x " << window.cy;
  ASSERT_EQ(61u, small.size()) << "2 runs: 22 buttons, 2 terms boxes, 15 inks, 22 texts as read";
  ASSERT_EQ(small.size(), large.size());
  for (size_t i = 0; i < small.size(); ++i) {
    const Thing &a = small[i], &b = large[i];
    ASSERT_FALSE(Empty(a.at)) << a.what;
    const LONG s = a.slack, free = s + (a.text ? (a.at.right - a.at.left) / 8 : 0);
    const bool atRight = a.at.left > a.page.cx / 2;  // its free end is its left
    const bool centred = std::abs(a.at.left + a.at.right - a.page.cx) <= 1;  // both ends free
    const LONG left = atRight || centred ? free : s, right = atRight && !centred ? s : free;
    ExpectHalfAgain(a.at.left, a.page.cx, b.at.left, b.page.cx, left, a.what);
    ExpectHalfAgain(a.at.right, a.page.cx, b.at.right, b.page.cx, right, a.what);
    ExpectHalfAgain(a.at.top, a.page.cy, b.at.top, b.page.cy, s, a.what);
    ExpectHalfAgain(a.at.bottom, a.page.cy, b.at.bottom, b.page.cy, s, a.what);
  }
}

}  // namespace
