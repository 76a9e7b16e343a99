// What a screen reader in another process reads of every page.
#include <process.h>

#include "base/text.h"
#include "base/texts.h"
#include "kit/accessible_tree.h"
#include "pages/installing_page.h"
#include "pages_fixture.h"

namespace {

// Holds the pass's worker thread, so that a page that runs a pass stays while
// the client reads it.
HANDLE heldWorker = nullptr;
uintptr_t HoldWorker(void* security, unsigned stack, unsigned(__stdcall* body)(void*),
                     void* argument, unsigned, unsigned* id) {
  uintptr_t thread = _beginthreadex(security, stack, body, argument, CREATE_SUSPENDED, id);
  heldWorker = reinterpret_cast<HANDLE>(thread);
  return thread;
}

// A text of the program's name, with line breaks as the tree file writes them.
std::string Named(const char* format) {
  char text[kNameSize];
  TextFormat(text, sizeof text, format, kProgramName);
  return EscapedLines(text);
}

// Roles as the system names them; Wine gives every standard control the client role.
const std::string kText = "static text", kBar = "progress bar", kControl = "client";

struct Child {
  std::string role;
  std::string name;  // "*": not checked
  std::string value = "";
};

class AccessiblePages : public Wizard {
 protected:
  // The tree that wizard_driver, another process, reads of the page shown; this
  // thread answers the page's messages meanwhile.
  std::vector<AccessibleNode> ReadTree() {
    std::string file = medium_ / "tree.txt";
    char name[64] = "";
    GetClassNameA(CurrentPage(), name, sizeof name);
    PROCESS_INFORMATION driver;
    if (!StartProcess(ModuleFolder() + "\\wizard_driver.exe",
                      std::string("tree ") + name + " \"" + file + "\"", "", &driver))
      return {};
    PumpUntil([&] { return WaitForSingleObject(driver.hProcess, 0) == WAIT_OBJECT_0; }, 30000);
    DWORD code;
    EndProcess(&driver, 0, &code);
    return ReadAccessibleTree(file);
  }
};

TEST_F(AccessiblePages, EachPageReadsAsItIsPainted) {
  const std::string header[][2] = {
      {kTitleTerms, Named(kSubtitleTerms)},       {kTitleSpaceCheck, kSubtitleSpaceCheck},
      {kTitleReady, Named(kSubtitleReady)},       {kTitleInstalling, Named(kSubtitleInstalling)},
      {kTitleComplete, Named(kSubtitleComplete)}, {kTitleError, kSubtitleError},
  };
  struct Page {
    int number;
    const std::string* header;  // null: the page has no header band
    std::string heading;
    std::vector<Child> children;  // after the header's title and subtitle
  } pages[] = {
      {kPageWelcome, nullptr, "Disc 2",
       {{kText, "Disc 2"}, {kText, kTextInvitation}, {kControl, "Help"}, {kControl, "Next"},
        {kControl, "Close"}}},
      {kPageTerms, header[0], kTitleTerms,
       {{kControl, "*"}, {kText, kTextAgreement}, {kControl, "Help"}, {kControl, "Back"},
        {kControl, "I Agree"}, {kControl, "Close"}}},
      {kPageSpaceCheck, header[1], kTitleSpaceCheck,
       {{kText, kTextPleaseWait}, {kText, Named(kTextCalculating)}, {kControl, "Help"},
        {kControl, "Back"}, {kControl, "Next"}, {kControl, "Close"}}},
      {kPageReady, header[2], kTitleReady,
       {{kText, Named(kTextReady)}, {kControl, "Help"}, {kControl, "Back"},
        {kControl, "Install Now"}, {kControl, "Close"}}},
      {kPageInstalling, header[3], kTitleInstalling,
       {{kText, "Installing Scenestyles\\nAurora"}, {kBar, "", "38%"},
        {kText, "Item 3 of 8 - 38% complete."}, {kText, kTextLargeFilesNote},
        {kControl, "Help"}, {kControl, "Cancel"}}},
      {kPageComplete, header[4], kTitleComplete,
       {{kText, Named(kTextInstalled)}, {kText, Named(kTextUsingTitle)},
        {kText, Named(kTextUsage)}, {kControl, "Help"}, {kControl, "Close"}}},
      {kPageError, header[5], kTitleError,
       {{kText, Named(kTextNotInstalled)}, {kText, Named(kTextNoEligibleHost)},
        {kControl, "Help"}, {kControl, "Close"}}},
  };
  ScanInstallations();  // nothing eligible: a pass that is let go ends at once
  TextCopy(state_->volumeName, "Disc 2");
  LoadLibraryA("RICHED32.DLL");  // the terms box's class, as the entry loads it
  Open();
  const SIZE size = PageSize();
  WorkerThreadStarter saved = startWorkerThread;
  startWorkerThread = HoldWorker;
  for (const Page& page : pages) {
    heldWorker = nullptr;
    if (page.number == kPageError)
      ShowErrorPage(kTextNoEligibleHost);
    else
      ShowPage(page.number);
    if (page.number == kPageInstalling) {
      state_->fileCount = 8;
      itemCount = 3;
      SetStatusText(kTextStatusLine, "Scenestyles", "Aurora");
    }
    std::vector<AccessibleNode> tree = ReadTree();
    std::vector<Child> expected;
    if (page.header) expected = {{kText, page.header[0]}, {kText, page.header[1]}};
    expected.insert(expected.end(), page.children.begin(), page.children.end());
    ASSERT_EQ(expected.size() + 1, tree.size()) << page.heading;
    EXPECT_EQ("client", tree[0].role);
    EXPECT_EQ(page.heading, tree[0].name);
    const RECT client = {0, 0, size.cx, size.cy}, bar = {79, 139, size.cx - 79, 157};
    EXPECT_TRUE(EqualRect(&tree[0].place, &client)) << page.heading;
    for (size_t i = 0; i < expected.size(); ++i) {
      const AccessibleNode& node = tree[i + 1];
      EXPECT_EQ(expected[i].role, node.role) << page.heading << " " << i;
      if (expected[i].name != "*") {
        EXPECT_EQ(expected[i].name, node.name) << page.heading;
      }
      EXPECT_EQ(expected[i].value, node.value) << node.name;
      RECT inside = {};
      IntersectRect(&inside, &node.place, &client);
      EXPECT_TRUE(EqualRect(&inside, &node.place) && !IsRectEmpty(&node.place))
          << node.name << " at " << node.place.left << "," << node.place.top << ","
          << node.place.right << "," << node.place.bottom;
      // Painted texts never share a pixel: each place is the text's own.
      for (size_t j = 1; j < i + 1; ++j) {
        if (node.role == kText && tree[j].role == kText) {
          EXPECT_FALSE(IntersectRect(&inside, &node.place, &tree[j].place))
              << node.name << " overlaps " << tree[j].name;
        }
      }
      if (node.role == kBar) {
        EXPECT_TRUE(EqualRect(&node.place, &bar)) << "the bar's frame";
      }
    }
    if (heldWorker) {
      ResumeThread(heldWorker);
      ASSERT_TRUE(LeavePage(page.number));
    }
  }
  startWorkerThread = saved;
}

}  // namespace
