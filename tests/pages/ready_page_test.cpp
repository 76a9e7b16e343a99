// The ready page: "Install Now" or back to the terms.
#include "pages_fixture.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

class Ready : public Wizard {};

TEST_F(Ready, ButtonsFocusAndWhereTheyLead) {
  ScanInstallations();  // nothing eligible: the copying pass copies nothing
  // With nothing eligible, Install Now leads to a pass that ends at once on the complete page.
  LoadLibraryA("RICHED32.DLL");
  Open();
  ShowPage(kPageReady);
  WindowInfo* info = Info();
  // Back and Install Now sit 6 pixels apart (-286 + 80 = -206). Close stands apart at 86 pixels
  // from the right edge.
  ExpectButtonBar({{info->helpButton, "Help", 6},
                   {info->backButton, "Back", -286},
                   {info->nextButton, "Install Now", -200},
                   {info->closeButton, "Close", -86}});
  EXPECT_EQ(info->nextButton, GetFocus());

  SendMessageA(info->backButton, BM_CLICK, 0, 0);
  EXPECT_EQ(kPageTerms, CurrentPageNumber());
  EXPECT_EQ(Info()->nextButton, GetFocus()) << "the fresh terms page has I Agree focused";

  ShowPage(kPageReady);
  // The lParam gives a repeat count of 1 and the Enter scan code 0x1C. It is sent to the focused
  // button, which is Install Now.
  SendMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0x001C0001);  // Enter: Install Now
  EXPECT_EQ(kPageInstalling, CurrentPageNumber());
  ASSERT_TRUE(LeavePage(kPageInstalling));
  EXPECT_EQ(kPageComplete, CurrentPageNumber());
}

TEST_F(Ready, BodyTextIsCentredAndNeverWrapped) {
  Open();
  ShowPage(kPageReady);
  SIZE size = PageSize();
  Canvas shortName(CurrentPage());
  RECT body = shortName.BoundsOf(kBlack, RECT{0, 110, size.cx, 230});
  ASSERT_FALSE(Empty(body));
  EXPECT_GE(body.top, 120);
  EXPECT_LE(body.bottom, 220);
  // The body must be centred within 2 pixels. The second sentence must start more than 20 pixels
  // below the first.
  EXPECT_NEAR(size.cx - body.right, body.left, 2);
  RECT click = shortName.BoundsOf(kBlack, RECT{0, 140, size.cx, 230});
  EXPECT_GT(click.top, body.top + 20) << "a blank line between the two sentences";

  // A name of 150 W's is wider than the page. Its line is centred and cut at both edges rather
  // than wrapped, so the second sentence stays where it was.
  snprintf(state_->programName, sizeof state_->programName, "%s", std::string(150, 'W').c_str());
  Canvas longName(CurrentPage());
  RECT first = longName.BoundsOf(kBlack, RECT{0, 118, size.cx, 136});
  EXPECT_EQ(0, first.left) << "cut at the left edge";
  EXPECT_EQ(size.cx, first.right) << "cut at the right edge";
  RECT rest = longName.BoundsOf(kBlack, RECT{0, 136, size.cx, 230});
  EXPECT_EQ(click.top, rest.top) << "the name's line was not wrapped";
  EXPECT_EQ(click.left, rest.left);
  // The header's subtitle carries the name too.
  EXPECT_FALSE(Empty(longName.BoundsOf(kBlack, RECT{size.cx - 150, 32, size.cx - 120, 50})));
}

}  // namespace
