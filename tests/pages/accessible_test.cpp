// What a screen reader in another process reads of every page.
#include <process.h>

#include "base/text.h"
#include "base/texts.h"
#include "kit/accessible_tree.h"
#include "pages/installing_page.h"
#include "pages_fixture.h"

namespace {

// The pass's worker thread, held so that a page that runs a pass stays while
// the client reads it.
HANDLE heldWorker = nullptr;

// A text of the program's name, with line breaks as the tree file writes them.
std::string Named(const char* format) {
  char text[kNameSize];
  TextFormat(text, sizeof text, format, kProgramName);
  return EscapedLines(text);
}

// Roles as the system names them; Wine gives every standard control the client role.
const std::string kText = "static text", kBar = "progress bar", kControl = "client";

using AccessiblePages = Wizard;

TEST_F(AccessiblePages, EachPageReadsAsItIsPainted) {
  // A subtitle: the page has a header band, its title and subtitle read first;
  // the buttons come last. A name "*" is not checked.
  const struct {
    int number;
    std::string heading, subtitle;
    std::vector<AccessibleNode> texts;
    std::vector<const char*> buttons;
  } pages[] = {
      {kPageWelcome, "Disc 2", "", {{kText, "Disc 2"}, {kText, kTextInvitation}},
       {"Help", "Next", "Close"}},
      {kPageTerms, kTitleTerms, Named(kSubtitleTerms), {{kControl, "*"}, {kText, kTextAgreement}},
       {"Help", "Back", "I Agree", "Close"}},
      {kPageSpaceCheck, kTitleSpaceCheck, kSubtitleSpaceCheck,
       {{kText, kTextPleaseWait}, {kText, Named(kTextCalculating)}},
       {"Help", "Back", "Next", "Close"}},
      {kPageReady, kTitleReady, Named(kSubtitleReady), {{kText, Named(kTextReady)}},
       {"Help", "Back", "Install Now", "Close"}},
      {kPageInstalling, kTitleInstalling, Named(kSubtitleInstalling),
       {{kText, "Installing Scenestyles\\nAurora"}, {kBar, "", "38%"},
        {kText, "Item 3 of 8 - 38% complete."}, {kText, kTextLargeFilesNote}},
       {"Help", "Cancel"}},
      {kPageComplete, kTitleComplete, Named(kSubtitleComplete),
       {{kText, Named(kTextInstalled)}, {kText, Named(kTextUsingTitle)},
        {kText, Named(kTextUsage)}},
       {"Help", "Close"}},
      {kPageError, kTitleError, kSubtitleError,
       {{kText, Named(kTextNotInstalled)}, {kText, Named(kTextNoEligibleHost)}}, {"Help", "Close"}},
  };
  ScanInstallations();  // nothing eligible: a pass that is let go ends at once
  TextCopy(state_->volumeName, "Disc 2");
  LoadLibraryA("RICHED32.DLL");  // the terms box's class, as the entry loads it
  Open();
  const SIZE size = PageSize();
  const RECT client = {0, 0, size.cx, size.cy}, bar = {79, 139, size.cx - 79, 157};
  startWorkerThread = [](void* security, unsigned stack, unsigned(__stdcall* body)(void*),
                         void* argument, unsigned, unsigned* id) {
    heldWorker = reinterpret_cast<HANDLE>(
        _beginthreadex(security, stack, body, argument, CREATE_SUSPENDED, id));
    return reinterpret_cast<uintptr_t>(heldWorker);
  };
  for (const auto& page : pages) {
    heldWorker = nullptr;
    page.number == kPageError ? ShowErrorPage(kTextNoEligibleHost) : ShowPage(page.number);
    if (page.number == kPageInstalling) {
      state_->fileCount = 8;
      itemCount = 3;
      SetStatusText(kTextStatusLine, "Scenestyles", "Aurora");
    }
    std::vector<AccessibleNode> expected = {{kControl, page.heading}};
    if (!page.subtitle.empty())
      expected.insert(expected.end(), {{kText, page.heading}, {kText, page.subtitle}});
    expected.insert(expected.end(), page.texts.begin(), page.texts.end());
    for (const char* caption : page.buttons) expected.push_back({kControl, caption});
    const char* leaveBy = page.number == kPageWelcome ? "Next" : nullptr;  // then asked once gone
    const auto tree = ReadAccessibleTree(CurrentPage(), medium_ / "tree.txt", leaveBy);
    ASSERT_EQ(expected.size(), tree.size()) << page.heading;
    EXPECT_TRUE(EqualRect(&tree[0].place, &client)) << page.heading;
    for (size_t i = 0; i < tree.size(); ++i) {
      const AccessibleNode& node = tree[i];
      EXPECT_EQ(expected[i].role, node.role) << page.heading << " " << i;
      EXPECT_EQ(expected[i].name == "*" ? node.name : expected[i].name, node.name) << page.heading;
      EXPECT_EQ(expected[i].value, node.value) << node.name;
      EXPECT_EQ("", node.faults) << node.name;  // a child id past the last, a parent
      RECT inside;
      EXPECT_TRUE(IntersectRect(&inside, &node.place, &client) && EqualRect(&inside, &node.place))
          << node.name << " is not within the client area";
      // Painted texts never share a pixel: each place is the text's own.
      for (size_t j = 0; j < i && node.role == kText; ++j)
        EXPECT_FALSE(tree[j].role == kText && IntersectRect(&inside, &node.place, &tree[j].place))
            << node.name << " overlaps " << tree[j].name;
      EXPECT_TRUE(node.role != kBar || EqualRect(&node.place, &bar)) << "the bar's frame";
    }
    if (heldWorker) {
      ResumeThread(heldWorker);
      ASSERT_TRUE(LeavePage(page.number));
    }
  }
  startWorkerThread = _beginthreadex;
}

}  // namespace
