// The painting kit on memory device contexts, read back pixel by pixel.
#include "shell/paint.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/canvas.h"
#include "kit/processes.h"
#include "kit/state.h"
#include "shell/controls.h"

namespace {

const COLORREF kBack = RGB(1, 2, 3);  // the canvas before painting

COLORREF Shadow() { return GetSysColor(COLOR_BTNSHADOW); }
COLORREF Highlight() { return GetSysColor(COLOR_BTNHIGHLIGHT); }
// Grey(level) gives an RGB colour with all three channels equal.
COLORREF Grey(int level) { return RGB(level, level, level); }

// Each channel moves most of the way towards 255: black becomes 188, RGB(192, 192, 192) becomes
// 238, and white stays white.
TEST(Tint, LightensEachChannelTowardsWhite) {
  struct Case {
    COLORREF face, tint;
  } cases[] = {
      {RGB(212, 208, 200), RGB(243, 242, 240)}, {RGB(236, 233, 216), RGB(250, 249, 244)},
      {RGB(192, 192, 192), RGB(238, 238, 238)}, {RGB(255, 255, 255), RGB(255, 255, 255)},
      {RGB(0, 0, 0), RGB(188, 188, 188)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tint, TintFaceColor(c.face)) << std::hex << c.face;
}

// Building UiState stores the tint of the current system button face and creates the three fonts
// the kit draws with; only height, weight and, for the title, face name are checked.
TEST(Tint, StartUpStoresTheTintOfTheSystemFace) {
  UiState state;
  EXPECT_EQ(TintFaceColor(GetSysColor(COLOR_BTNFACE)), state->faceTintColor);
  LOGFONTA font;
  ASSERT_TRUE(GetObjectA(state->titleFont, sizeof font, &font));
  EXPECT_EQ(18, font.lfHeight);
  EXPECT_EQ(FW_BOLD, font.lfWeight);
  EXPECT_STREQ("Arial", font.lfFaceName);
  ASSERT_TRUE(GetObjectA(state->strongFont, sizeof font, &font));
  EXPECT_EQ(14, font.lfHeight);
  EXPECT_EQ(FW_BOLD, font.lfWeight);
  ASSERT_TRUE(GetObjectA(state->textFont, sizeof font, &font));
  EXPECT_EQ(14, font.lfHeight);
  EXPECT_EQ(FW_NORMAL, font.lfWeight);
}

// Going from 255 to 128 over four rows steps by (128 - 255) / 4 = -31.75. The rows get 255,
// 223.25, 191.5 and 159.75, truncated to 255, 223, 191 and 159, so 128 itself never appears. Rows
// 0 and 5 lie outside the rectangle and keep the background.
TEST(Gradient, TopToBottomStepsAndNeverShowsTheLastColour) {
  Canvas canvas(3, 6);
  FillGradientRect(canvas.dc(), RECT{0, 1, 3, 5}, Grey(255), Grey(128), 0);
  int expected[] = {255, 223, 191, 159};
  for (int row = 0; row < 4; ++row)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Grey(expected[row]), canvas.At(x, 1 + row)) << row;
  EXPECT_EQ(kBack, canvas.At(1, 0));
  EXPECT_EQ(kBack, canvas.At(1, 5));
}

TEST(Gradient, LeftToRightRisingPerChannel) {
  Canvas canvas(4, 2);
  // The last argument picks the direction: 0 runs top to bottom, 1 runs left to right.
  FillGradientRect(canvas.dc(), RECT{0, 0, 4, 2}, RGB(0, 100, 255), RGB(128, 100, 0), 1);
  // Steps of 32, 0 and -63.75 per column, truncated.
  EXPECT_EQ(RGB(0, 100, 255), canvas.At(0, 1));
  EXPECT_EQ(RGB(32, 100, 191), canvas.At(1, 1));
  EXPECT_EQ(RGB(64, 100, 127), canvas.At(2, 1));
  // Blue in column 3 is 255 - 3 * 63.75 = 63.75, truncated to 63.
  EXPECT_EQ(RGB(96, 100, 63), canvas.At(3, 1));
}

// One rectangle has zero height and the other zero width; all 16 pixels must still show the
// background.
TEST(Gradient, EmptyRectanglePaintsNothing) {
  Canvas canvas(4, 4);
  FillGradientRect(canvas.dc(), RECT{0, 2, 4, 2}, Grey(0), Grey(255), 0);
  FillGradientRect(canvas.dc(), RECT{2, 0, 2, 4}, Grey(0), Grey(255), 1);
  EXPECT_TRUE(Empty(canvas.BoundsOf(Grey(0)))) << "nothing but the background";
  RECT back = canvas.BoundsOf(kBack);
  EXPECT_EQ(16, (back.right - back.left) * (back.bottom - back.top));
}

// After a gradient the stock NULL_BRUSH is current in the context, and FillSolidRect leaves it so
// too. The fill paints only its 1 x 1 rectangle, while (1, 0) keeps the gradient's first row,
// Grey(0).
TEST(Gradient, LeavesTheNullBrushSelected) {
  Canvas canvas(4, 4);
  FillGradientRect(canvas.dc(), RECT{0, 0, 4, 4}, Grey(0), Grey(255), 0);
  EXPECT_EQ(GetStockObject(NULL_BRUSH), GetCurrentObject(canvas.dc(), OBJ_BRUSH));
  FillSolidRect(canvas.dc(), RECT{0, 0, 1, 1}, Grey(7));
  EXPECT_EQ(GetStockObject(NULL_BRUSH), GetCurrentObject(canvas.dc(), OBJ_BRUSH));
  EXPECT_EQ(Grey(7), canvas.At(0, 0));
  EXPECT_EQ(Grey(0), canvas.At(1, 0)) << "a solid fill stays inside its rectangle";
}

// The rectangle's width picks the direction: width 3 gives a horizontal shadow row over a
// highlight row across x 2 to 4, and width 2 gives a vertical pair of columns down y 2 to 7.
// Nothing is drawn at or past the right or bottom edge, nor in the third row of the wide
// rectangle.
TEST(EtchedLine, ThreeWideIsHorizontalTwoWideIsVertical) {
  Canvas wide(10, 10);
  DrawEtchedLine(wide.dc(), RECT{2, 2, 5, 8});
  for (int x = 2; x < 5; ++x) {
    EXPECT_EQ(Shadow(), wide.At(x, 2));
    EXPECT_EQ(Highlight(), wide.At(x, 3));
    EXPECT_EQ(kBack, wide.At(x, 4));
  }
  EXPECT_EQ(kBack, wide.At(5, 2));

  Canvas narrow(10, 10);
  DrawEtchedLine(narrow.dc(), RECT{2, 2, 4, 8});
  for (int y = 2; y < 8; ++y) {
    EXPECT_EQ(Shadow(), narrow.At(2, y));
    EXPECT_EQ(Highlight(), narrow.At(3, y));
  }
  EXPECT_EQ(kBack, narrow.At(2, 8));
  EXPECT_EQ(kBack, narrow.At(4, 5));
}

// Shadow runs along top row 3 and left column 2. The highlight lies on row 13, just outside the
// exclusive bottom edge, but on column 11, just inside the exclusive right edge, so column 12 and
// rows 12 and 14 stay background.
TEST(SunkenBox, ShadowTopLeftHighlightBelowAndInsideRight) {
  Canvas canvas(20, 20);
  DrawSunkenBox(canvas.dc(), RECT{2, 3, 12, 13});
  for (int x = 2; x < 12; ++x) EXPECT_EQ(Shadow(), canvas.At(x, 3)) << x;
  for (int y = 4; y < 13; ++y) EXPECT_EQ(Shadow(), canvas.At(2, y)) << y;
  for (int x = 2; x < 12; ++x) EXPECT_EQ(Highlight(), canvas.At(x, 13)) << "row B itself";
  for (int y = 4; y < 13; ++y) EXPECT_EQ(Highlight(), canvas.At(11, y)) << "column R-1";
  EXPECT_EQ(kBack, canvas.At(12, 8));
  EXPECT_EQ(kBack, canvas.At(6, 12));
  EXPECT_EQ(kBack, canvas.At(6, 14));
}

// The three-pixel bands lie inside {2, 2, 18, 16}: rows 2–4 and 13–15, columns 2–4 and 15–17. The
// colour's bounds match the rectangle exactly, and the inside stays background.
TEST(ThickFrame, BandsInsideTheRectangle) {
  Canvas canvas(20, 20);
  DrawThickFrame(canvas.dc(), RECT{2, 2, 18, 16}, 3, Grey(40));
  RECT frame = canvas.BoundsOf(Grey(40));
  EXPECT_EQ(2, frame.left);
  EXPECT_EQ(2, frame.top);
  EXPECT_EQ(18, frame.right);
  EXPECT_EQ(16, frame.bottom);
  for (int i = 2; i < 5; ++i) {
    EXPECT_EQ(Grey(40), canvas.At(10, i)) << "top";
    EXPECT_EQ(Grey(40), canvas.At(10, 11 + i)) << "bottom";
    EXPECT_EQ(Grey(40), canvas.At(i, 9)) << "left";
    EXPECT_EQ(Grey(40), canvas.At(13 + i, 9)) << "right";
  }
  EXPECT_EQ(kBack, canvas.At(5, 5));
  EXPECT_EQ(kBack, canvas.At(14, 12));
}

// state_ is built before host_, as members go in declaration order; host_ is a 300 x 200 recording
// window that gives the painting routines a real HWND.
class Windows : public ::testing::Test {
 protected:
  UiState state_;
  RecordingWindow host_{300, 200};
};

// The control covers x 20–69 and y 30–69, and its frame lies at x 19 and 70 and at y 29 and 70.
// BoundsOf, with exclusive right and bottom, therefore gives 19, 29, 71, 71.
TEST_F(Windows, ControlFrameLiesOnePixelOutsideTheControl) {
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 20, 30, 50, 40, host_.handle(), nullptr,
                               nullptr, nullptr);
  Canvas canvas(300, 200);
  DrawControlFrame(canvas.dc(), child);
  RECT frame = canvas.BoundsOf(Shadow());
  EXPECT_EQ(19, frame.left);
  EXPECT_EQ(29, frame.top);
  EXPECT_EQ(71, frame.right);
  EXPECT_EQ(71, frame.bottom);
  EXPECT_EQ(kBack, canvas.At(20, 30)) << "the control's own surface is left alone";
  EXPECT_EQ(Shadow(), canvas.At(70, 70));
  DestroyWindow(child);
}

// On a 200-high host the rule's shadow row is 167 and its highlight row is 168, that is height -
// 33 and height - 32, across the full width; these are the same rows the welcome page's rule uses.
TEST_F(Windows, PageFrameRuleSitsAboveTheButtonRow) {
  Canvas canvas(300, 200);
  PaintPageFrame(canvas.dc(), host_.handle());
  for (int x : {0, 150, 299}) {
    EXPECT_EQ(Shadow(), canvas.At(x, 167));
    EXPECT_EQ(Highlight(), canvas.At(x, 168));
    EXPECT_EQ(kBack, canvas.At(x, 166));
    EXPECT_EQ(kBack, canvas.At(x, 169));
  }
}

TEST_F(Windows, HeaderBandWithTextsRuleAndPicture) {
  Canvas canvas(300, 200);
  SetBkMode(canvas.dc(), TRANSPARENT);
  PaintHeaderBand(host_.handle(), canvas.dc(), "Title", "Subtitle");
  EXPECT_EQ(Grey(255), canvas.At(170, 5)) << "band left of the picture";
  EXPECT_EQ(Shadow(), canvas.At(5, 60));
  EXPECT_EQ(Highlight(), canvas.At(5, 61));
  EXPECT_EQ(kBack, canvas.At(5, 62));
  // The texts, black on white, start 20 pixels in.
  RECT text = canvas.BoundsOf(Grey(0));
  EXPECT_GE(text.left, 20);
  EXPECT_LE(text.left, 23);
  EXPECT_GE(text.top, 14);
  EXPECT_LT(text.bottom, 60);
  // The picture: 120 x 60 from the program's resources, flush right.
  Canvas picture(120, 60);
  // The 120 x 60 picture sits at x 180, which is 300 - 120, so it ends at the right edge; corner,
  // middle and edge samples must match the bitmap.
  ASSERT_TRUE(picture.DrawBitmap(ProgramResources(), "BITMAPTOPSRC"));
  for (int y : {0, 30, 59})
    for (int x : {0, 60, 119}) EXPECT_EQ(picture.At(x, y), canvas.At(180 + x, y)) << x << "," << y;
}

TEST_F(Windows, HeaderBandWithoutPictureReportsAndStillDrawsTexts) {
  state_->instance = GetModuleHandleA(nullptr);  // no BITMAPTOPSRC here
  BoxWatcher watcher(AlwaysPress(IDOK));
  Canvas canvas(300, 200);
  // Without the bitmap, one "Error" box reports it, the texts are still drawn, and the band is
  // white even where the picture would sit.
  PaintHeaderBand(host_.handle(), canvas.dc(), "Title", "Subtitle");
  ASSERT_EQ(1u, watcher.Boxes().size());
  EXPECT_EQ("Error", watcher.Boxes()[0].caption);
  EXPECT_EQ(0u, watcher.Boxes()[0].text.find("Could not load image\n"));
  EXPECT_FALSE(Empty(canvas.BoundsOf(Grey(0))));
  EXPECT_EQ(Grey(255), canvas.At(290, 5));
}

// A repaint whose clip leaves the header out (the installing page's band from
// y 62 on) skips it whole: no picture is even loaded, so none can be missing.
TEST_F(Windows, HeaderBandOutsideTheClipIsSkipped) {
  state_->instance = GetModuleHandleA(nullptr);  // a load would report a missing picture
  BoxWatcher watcher(AlwaysPress(IDOK));
  Canvas canvas(300, 200);
  IntersectClipRect(canvas.dc(), 0, 62, 300, 200);
  PaintHeaderBand(host_.handle(), canvas.dc(), "Title", "Subtitle");
  SelectClipRgn(canvas.dc(), nullptr);
  EXPECT_TRUE(watcher.Boxes().empty());
  // Once the clip is removed, the canvas holds no white at all, so no part of the band was drawn.
  EXPECT_TRUE(Empty(canvas.BoundsOf(Grey(255))));
}

// Its lowest row, the rule's highlight, still counts as the header.
TEST_F(Windows, HeaderBandRuleAloneInTheClipIsDrawn) {
  Canvas canvas(300, 200);
  // The clip is row 61 alone, so only the rule's highlight row can change.
  IntersectClipRect(canvas.dc(), 0, 61, 300, 62);
  PaintHeaderBand(host_.handle(), canvas.dc(), "Title", "Subtitle");
  SelectClipRgn(canvas.dc(), nullptr);
  EXPECT_EQ(Highlight(), canvas.At(5, 61));
  EXPECT_EQ(kBack, canvas.At(5, 60));
  EXPECT_EQ(kBack, canvas.At(5, 62));
}

// Owner-drawn buttons, painted as WM_DRAWITEM would ask.
class Buttons : public Windows {
 protected:
  HWND Make(const std::string& caption, int width = 80, int height = 23) {
    HWND button = CreateWindowExA(0, "BUTTON", caption.c_str(), WS_CHILD | BS_OWNERDRAW, 0, 0,
                                  width, height, host_.handle(), nullptr, nullptr, nullptr);
    made_.push_back(button);
    return button;
  }
  ~Buttons() override {
    for (HWND b : made_) DestroyWindow(b);
  }
  std::vector<HWND> made_;
};

// The face uses the same top-to-bottom gradient from highlight to shadow, checked on rows 2–21 of
// column 5. A one-pixel shadow outline runs round all four edges, with a highlight line inside it
// on row 1 and column 1. Centring is checked as left + right close to 80 and top + bottom close to
// 23.
TEST_F(Buttons, NormalGradientOutlineHighlightAndCentredCaption) {
  HWND button = Make("Next");
  Canvas canvas(80, 23);
  DrawOwnerButton(canvas.dc(), button, ODA_DRAWENTIRE, 0);
  Canvas gradient(80, 23);
  FillGradientRect(gradient.dc(), RECT{0, 0, 80, 23}, Highlight(), Shadow(), 0);
  for (int y = 2; y < 22; ++y) EXPECT_EQ(gradient.At(5, y), canvas.At(5, y)) << y;
  for (int x = 0; x < 80; ++x) {
    EXPECT_EQ(Shadow(), canvas.At(x, 0));
    EXPECT_EQ(Shadow(), canvas.At(x, 22));
  }
  for (int y = 0; y < 23; ++y) {
    EXPECT_EQ(Shadow(), canvas.At(0, y));
    EXPECT_EQ(Shadow(), canvas.At(79, y));
  }
  for (int x = 1; x < 79; ++x) EXPECT_EQ(Highlight(), canvas.At(x, 1)) << x;
  for (int y = 1; y < 22; ++y) EXPECT_EQ(Highlight(), canvas.At(1, y)) << y;
  RECT caption = canvas.BoundsOf(Grey(0));
  ASSERT_FALSE(Empty(caption));
  EXPECT_LE(abs((caption.left + caption.right) - 80), 2) << "centred across";
  EXPECT_LE(abs((caption.top + caption.bottom) - 23), 3) << "centred down";
  EXPECT_NE(Shadow(), canvas.At(3, 3)) << "no focus rectangle";
}

// Pressing reverses the gradient, putting the shadow at the top, keeps the inner highlight on row
// 1 and moves the caption one pixel right and down.
TEST_F(Buttons, PressedSwapsTheGradientAndShiftsTheCaption) {
  HWND button = Make("Next");
  Canvas normal(80, 23), pressed(80, 23);
  DrawOwnerButton(normal.dc(), button, ODA_DRAWENTIRE, 0);
  DrawOwnerButton(pressed.dc(), button, ODA_SELECT, ODS_SELECTED);
  Canvas gradient(80, 23);
  FillGradientRect(gradient.dc(), RECT{0, 0, 80, 23}, Shadow(), Highlight(), 0);
  for (int y = 2; y < 22; ++y) EXPECT_EQ(gradient.At(5, y), pressed.At(5, y)) << y;
  EXPECT_EQ(Highlight(), pressed.At(5, 1)) << "inner highlight also when pressed";
  RECT a = normal.BoundsOf(Grey(0)), b = pressed.BoundsOf(Grey(0));
  EXPECT_EQ(a.left + 1, b.left);
  EXPECT_EQ(a.top + 1, b.top);
}

// A disabled caption is drawn in COLOR_GRAYTEXT at the unpressed caption's place even when
// selected, over a white copy one pixel right and down, and the grey text colour stays set in the
// context afterwards. The face still follows the pressed state, as the green values at rows 3 and
// 19 show.
TEST_F(Buttons, DisabledCaptionIsEmbossedInPlacePressedOrNot) {
  HWND button = Make("Back");
  Canvas normal(80, 23), disabled(80, 23), both(80, 23);
  DrawOwnerButton(normal.dc(), button, ODA_DRAWENTIRE, 0);
  DrawOwnerButton(disabled.dc(), button, ODA_DRAWENTIRE, ODS_DISABLED);
  DrawOwnerButton(both.dc(), button, ODA_DRAWENTIRE, ODS_DISABLED | ODS_SELECTED);
  RECT text = normal.BoundsOf(Grey(0));
  COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  for (const Canvas* c : {&disabled, &both}) {
    EXPECT_TRUE(Empty(c->BoundsOf(Grey(0)))) << "no black caption";
    RECT g = c->BoundsOf(grey, RECT{2, 2, 78, 21});  // the outline may share the grey
    EXPECT_EQ(text.left, g.left);
    EXPECT_EQ(text.top, g.top);
    // The white copy lies one pixel down and right, under the grey one.
    RECT w = c->BoundsOf(Grey(255), RECT{2, 2, 78, 22});
    EXPECT_EQ(g.right + 1, w.right);
    EXPECT_EQ(g.bottom + 1, w.bottom);
    EXPECT_EQ(grey, GetTextColor(c->dc()));
  }
  EXPECT_LT(GetGValue(both.At(5, 3)), GetGValue(both.At(5, 19))) << "pressed: dark at the top";
  EXPECT_GT(GetGValue(disabled.At(5, 3)), GetGValue(disabled.At(5, 19)));
}

// The focus rectangle runs over x 3–77 and y 3–20 of an 80 x 23 button, three pixels in from each
// side (80 - 3 = 77, 23 - 3 = 20), whether the button is pressed or not.
TEST_F(Buttons, FocusRectangleThreePixelsInsidePressedOrNot) {
  HWND button = Make("");
  for (UINT extra : {0u, static_cast<UINT>(ODS_SELECTED)}) {
    Canvas canvas(80, 23);
    DrawOwnerButton(canvas.dc(), button, ODA_FOCUS, ODS_FOCUS | extra);
    for (int x = 3; x <= 77; ++x) {
      EXPECT_EQ(Shadow(), canvas.At(x, 3)) << x;
      EXPECT_EQ(Shadow(), canvas.At(x, 20)) << x;
    }
    for (int y = 3; y <= 20; ++y) {
      EXPECT_EQ(Shadow(), canvas.At(3, y)) << y;
      EXPECT_EQ(Shadow(), canvas.At(77, y)) << y;
    }
  }
}

TEST_F(Buttons, EmptyCaptionDrawsNoText) {
  HWND button = Make("");
  Canvas canvas(80, 23);
  DrawOwnerButton(canvas.dc(), button, ODA_DRAWENTIRE, 0);
  // Each row from 2 to 20 must be one colour across x 2 to 78, so no caption pixel differs from
  // the face.
  for (int y = 2; y < 21; ++y)
    for (int x = 2; x < 79; ++x) ASSERT_EQ(canvas.At(5, y), canvas.At(x, y)) << x << "," << y;
}

TEST_F(Buttons, CaptionIsCutAt255Characters) {
  // The two captions share their first 255 characters; the longer one's 45 extra W's must not
  // show, so the two drawings match pixel for pixel.
  std::string kept = std::string(200, 'i') + std::string(55, '.');
  HWND whole = Make(kept + std::string(45, 'W'), 400);
  HWND cut = Make(kept, 400);
  Canvas a(400, 23), b(400, 23);
  DrawOwnerButton(a.dc(), whole, ODA_DRAWENTIRE, 0);
  DrawOwnerButton(b.dc(), cut, ODA_DRAWENTIRE, 0);
  EXPECT_FALSE(Empty(a.BoundsOf(Grey(0))));
  EXPECT_TRUE(a.SameAs(b));
}

TEST_F(Buttons, RestoresTheFontItSelected) {
  HWND button = Make("Help");
  Canvas canvas(80, 23);
  // The font selected for the caption is put back after drawing, even with the focus drawn, while
  // the pen left current is the stock black pen.
  HGDIOBJ before = GetCurrentObject(canvas.dc(), OBJ_FONT);
  DrawOwnerButton(canvas.dc(), button, ODA_DRAWENTIRE, ODS_FOCUS);
  EXPECT_EQ(before, GetCurrentObject(canvas.dc(), OBJ_FONT));
  EXPECT_EQ(GetStockObject(BLACK_PEN), GetCurrentObject(canvas.dc(), OBJ_PEN));
}

TEST_F(Buttons, AThousandPaintsOfEveryRoutineLeakNoGdiObject) {
  HWND button = Make("Install Now");
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 20, 30, 50, 40, host_.handle(), nullptr,
                               nullptr, nullptr);
  Canvas canvas(300, 200);
  BoxWatcher watcher(AlwaysPress(IDOK));  // a leak may end in failure reports
  // Each pass calls every routine and switches the button state by parity. The first ten passes
  // are checked with ASSERT, so an early leak stops the test before the remaining 990 passes.
  auto paintAll = [&](int i) {
    DrawOwnerButton(canvas.dc(), button, ODA_DRAWENTIRE,
                    i % 2 ? ODS_FOCUS | ODS_SELECTED : ODS_DISABLED);
    FillGradientRect(canvas.dc(), RECT{0, 0, 30, 30}, Grey(0), Grey(255), i % 2);
    FillSolidRect(canvas.dc(), RECT{0, 0, 3, 3}, Grey(9));
    DrawControlFrame(canvas.dc(), child);
    DrawThickFrame(canvas.dc(), RECT{0, 0, 30, 30}, 2, Grey(5));
    DrawSunkenBox(canvas.dc(), RECT{0, 0, 30, 30});
    DrawEtchedLine(canvas.dc(), RECT{0, 0, 30, 2});
    PaintPageFrame(canvas.dc(), host_.handle());
    PaintHeaderBand(host_.handle(), canvas.dc(), "Title", "Subtitle");
  };
  GdiObjectMeasure();  // settles the handle table
  DWORD before = GdiObjectMeasure();
  for (int i = 0; i < 10; ++i) paintAll(i);
  ASSERT_EQ(before, GdiObjectMeasure()) << "leak within the first ten paints";
  for (int i = 10; i < 1000; ++i) paintAll(i);
  EXPECT_EQ(before, GdiObjectMeasure());
  DestroyWindow(child);
}

}  // namespace
