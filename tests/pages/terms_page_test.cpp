// The terms-of-use page: license.txt in a read-only rich-edit box.
#include <richedit.h>

#include "pages_fixture.h"

namespace {

// Fixture for the terms page. ShowTerms loads the rich-edit library before Open and ShowPage(2),
// because without the "RichEdit" class the page makes no box at all, as the first test below
// checks.
class Terms : public Wizard {
 protected:
  // The rich-edit library, as the entry loads it at start-up.
  static void LoadRichEdit() { LoadLibraryA("RICHED32.DLL"); }
  // ASSERT_TRUE inside this void helper returns only from the helper, so a test that calls it
  // keeps running after a failed check here.
  void ShowTerms() {
    LoadRichEdit();
    Open();
    ShowPage(2);
    ASSERT_TRUE(Info());
    ASSERT_TRUE(Info()->termsBox);
  }
  // Reads the box's current text through TextOf, so it needs a page whose termsBox is set; every
  // caller reaches page 2 first.
  std::string Shown() { return TextOf(Info()->termsBox); }
};

// RICHED32.DLL, and with it the "RichEdit" class, stays for good once a test of
// this executable has loaded it; so this case runs in a process of its own:
// this executable again, with only this test.
TEST_F(Terms, WithoutTheRichEditClassThereIsNoBoxAndNoFrame) {
  // The full "Suite.Name" of this test serves as the child's --gtest_filter and tells whether this
  // process is that child.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  if (GetModuleHandleA("RICHED32.DLL")) {
    // In the child the filter equals this exact name, so a library still loaded there fails here
    // instead of starting yet another process.
    ASSERT_NE(name, GTEST_FLAG_GET(filter)) << "RICHED32.DLL is loaded in a process of its own";
    TempFolder out;
    std::string report = out / "alone.xml";
    // The child runs this same executable with only this test and writes an XML report into the
    // temporary folder, with 60000 as the wait limit.
    ProcessResult alone = RunProcess(ModulePath(), "--gtest_filter=" + name +
                                                       " --gtest_output=xml:" + report,
                                     out.path(), 60000);
    // The report is read before the checks so that each failure message can print it.
    std::string xml;
    ReadBytes(report, &xml);
    ASSERT_TRUE(alone.exited) << LastErrorText();
    EXPECT_EQ(0u, alone.exitCode) << xml;
    // A filter that matches nothing also exits with 0; this attribute pair shows that the test
    // really ran in the child and completed.
    EXPECT_NE(std::string::npos, xml.find("status=\"run\" result=\"completed\"")) << xml;
    return;
  }
  // Reached only in a process that never loaded RICHED32.DLL: page 2 then has no box, no shadow
  // frame corner at (19, 79) where the box's frame would start, and a Tab chain of the four
  // buttons only.
  Open();
  ShowPage(2);
  ASSERT_TRUE(Info());
  EXPECT_EQ(nullptr, Info()->termsBox);
  Canvas canvas(CurrentPage());
  EXPECT_NE(GetSysColor(COLOR_BTNSHADOW), canvas.At(19, 79));
  EXPECT_EQ(4, Info()->tabChain.count);
}

// Builds "term0 term1 term2 ..." until the text reaches size bytes, then cuts it to exactly size:
// Sample(12) is "term0 term1 " and Sample(8) is "term0 te". The output depends only on size, so
// Sample(40000) is the first 40000 bytes of Sample(40001).
std::string Sample(size_t size) {
  std::string text;
  for (size_t i = 0; text.size() < size; ++i) text += "term" + std::to_string(i) + ' ';
  text.resize(size);
  return text;
}

TEST_F(Terms, BoxShowsTheFileUpToItsLimit) {
  // Each case writes its file, shows page 2 and compares the box with the expected text: 40000
  // bytes are kept whole, one byte more is cut, and the text stops at an embedded NUL.
  struct Case {
    const char* name;
    std::string file;
    std::string shown;
    bool held = false;  // open in an editor meanwhile
  } cases[] = {
      {"short", "Terms of use.", "Terms of use."},
      {"exactly 40000 bytes", Sample(40000), Sample(40000)},
      {"40001 bytes", Sample(40001), Sample(40000)},
      {"NUL byte inside", std::string("before\0after", 12), "before"},
      {"empty", "", ""},
      {"held by an editor", "Terms of use.", "Terms of use.", true},
  };
  LoadRichEdit();
  for (const Case& c : cases) {
    // The file is rewritten before each ShowPage(2), which builds a fresh page that reads it
    // again.
    ASSERT_TRUE(WriteBytes(medium_ / "license.txt", c.file));
    const DWORD both = GENERIC_READ | GENERIC_WRITE, shared = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // In the held case the file stays open with read and write access and read and write sharing
    // while the page is built; the page must still show the whole text.
    HANDLE held = c.held ? CreateFileA((medium_ / "license.txt").c_str(), both, shared, nullptr,
                                       OPEN_EXISTING, 0, nullptr)
                         : INVALID_HANDLE_VALUE;
    ASSERT_EQ(c.held, held != INVALID_HANDLE_VALUE) << c.name << LastErrorText();
    // The window is opened once and kept for all cases; each ShowPage(2) replaces the page.
    if (!installerWindow) Open();
    ShowPage(2);
    // The handle is closed only after the page is built, so the file is open during the page's
    // read.
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    ASSERT_TRUE(Info() && Info()->termsBox) << c.name;
    std::string shown = Shown();
    // The lengths are compared on their own so that a failure shows the two sizes; EXPECT_TRUE on
    // the strings avoids printing up to 40000 bytes.
    EXPECT_EQ(c.shown.size(), shown.size()) << c.name;
    EXPECT_TRUE(c.shown == shown) << c.name;
  }
}

// Nothing writes license.txt before the first ShowTerms, so the box starts empty. Then the file is
// opened with share mode 0, so no other open succeeds while that handle lives, and the rebuilt
// page again shows nothing; I Agree still moves on to page 4.
TEST_F(Terms, MissingOrLockedFileGivesAnEmptyBoxAndAWorkingPage) {
  ShowTerms();
  EXPECT_EQ("", Shown()) << "no license.txt";
  ASSERT_TRUE(WriteBytes(medium_ / "license.txt", "locked terms"));
  HANDLE lock = CreateFileA((medium_ / "license.txt").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, lock);
  ShowPage(2);
  EXPECT_EQ("", Shown()) << "held open without sharing";
  CloseHandle(lock);
  SendMessageA(Info()->nextButton, BM_CLICK, 0, 0);
  EXPECT_EQ(4, InstallerInfo()->currentPageNumber) << "I Agree works all the same";
}

TEST_F(Terms, BoxIsReadOnlyScrollingAndOutOfTheTabChain) {
  std::string terms = Sample(5000);  // more than the box can show at once
  ASSERT_TRUE(WriteBytes(medium_ / "license.txt", terms));
  ShowTerms();
  WindowInfo* info = Info();
  HWND box = info->termsBox;
  char name[32];
  GetClassNameA(box, name, sizeof name);
  // CharUpperA upper-cases the name in place, so the class check ignores case.
  EXPECT_STREQ("RICHEDIT", CharUpperA(name));
  // The box keeps its read-only state as an option of its own.
  DWORD style = static_cast<DWORD>(GetWindowLongPtrA(box, GWL_STYLE));
  // Only the mask's bits are compared, so the box may carry further style bits.
  EXPECT_EQ(0x50200044u, style & 0x50200044u) << std::hex << style;
  EXPECT_TRUE(SendMessageA(box, EM_GETOPTIONS, 0, 0) & ECO_READONLY);
  // A typed character sent straight to the box must leave its text as it was.
  SendMessageA(box, WM_CHAR, 'x', 0);
  EXPECT_TRUE(terms == Shown()) << "accepts no editing";
  // Windows keeps a box's default limit of 32767 characters; the page raises it
  // so that a 40000-byte file goes in whole there too.
  EXPECT_GE(SendMessageA(box, EM_GETLIMITTEXT, 0, 0), 40000);

  // The chain holds the four buttons only and focus starts on Next; Tab from each of them, Help
  // through Close, must never land on the box.
  ASSERT_EQ(4, info->tabChain.count);
  HWND expected[] = {info->helpButton, info->backButton, info->nextButton, info->closeButton};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i], info->tabChain.controls[i]) << i;
  EXPECT_EQ(info->nextButton, GetFocus());
  for (HWND from : expected) {
    SetFocus(from);
    SendMessageA(from, WM_KEYDOWN, VK_TAB, 1);
    EXPECT_NE(box, GetFocus());
  }
}

TEST_F(Terms, LayoutOfButtonsAndBox) {
  ShowTerms();
  SIZE size = PageSize();
  WindowInfo* info = Info();
  ExpectButtonBar({{info->helpButton, "Help", 6},
                   {info->backButton, "Back", -286},
                   {info->nextButton, "I Agree", -200},
                   {info->closeButton, "Close", -86}});
  // The box keeps a 20-pixel margin on each side and starts at y 80. Its right edge is 20 +
  // size.cx - 40 = size.cx - 20 and its bottom is 80 + size.cy - 145 = size.cy - 65, the points
  // where the painting test below expects the frame's shadow.
  RECT box = PlaceOf(info->termsBox);
  EXPECT_EQ(20, box.left);
  EXPECT_EQ(80, box.top);
  EXPECT_EQ(size.cx - 40, box.right - box.left);
  EXPECT_EQ(size.cy - 145, box.bottom - box.top);
}

TEST_F(Terms, PaintsHeaderFrameAroundTheBoxAndTheAgreementLine) {
  ShowTerms();
  SIZE size = PageSize();
  Canvas canvas(CurrentPage());
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(RGB(255, 255, 255), canvas.At(300, 5)) << "header band";
  EXPECT_EQ(shadow, canvas.At(5, 60));
  EXPECT_EQ(shadow, canvas.At(19, 79)) << "frame corner outside the box";
  EXPECT_EQ(shadow, canvas.At(size.cx - 20, size.cy - 65));
  EXPECT_EQ(shadow, canvas.At(100, size.cy - 33)) << "rule above the buttons";
  // The agreement text is found as black pixels in the band between the frame's bottom and the
  // rule at size.cy - 33; it must start 20 to 23 pixels in, level with the box.
  RECT agreement = canvas.BoundsOf(RGB(0, 0, 0), RECT{0, size.cy - 64, size.cx, size.cy - 34});
  EXPECT_GE(agreement.left, 20);
  EXPECT_LE(agreement.left, 23);
  EXPECT_GE(agreement.top, size.cy - 55);
  EXPECT_LE(agreement.bottom, size.cy - 35);
}

}  // namespace
