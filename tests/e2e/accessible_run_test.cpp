// A screen reader beside a real run of setup.exe: the events it is told of
// (an out-of-context hook in this process) and what the program loads for it.
#include "e2e_fixture.h"

#include <tlhelp32.h>
#include "kit/accessible_tree.h"

namespace {

struct SeenEvent {
  DWORD event;
  LONG object, child;
  std::string className, caption;
};
std::vector<SeenEvent> seenEvents;

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                          DWORD) {
  char className[64] = "", caption[64] = "";
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, caption, sizeof caption);  // another process's: no message is sent
  seenEvents.push_back({event, object, child, className, caption});
}

// Events of that kind from windows of that class (and caption, when given).
int Count(DWORD event, const char* className, LONG object, LONG child,
          const char* caption = nullptr) {
  int n = 0;
  for (const SeenEvent& e : seenEvents)
    n += e.event == event && e.className == className && e.object == object &&
         e.child == child && (!caption || e.caption == caption);
  return n;
}

bool ModuleLoaded(HANDLE process, const char* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetProcessId(process));
  MODULEENTRY32 module = {};
  module.dwSize = sizeof module;
  bool found = false;
  for (BOOL more = Module32First(snapshot, &module); more && !found;
       more = Module32Next(snapshot, &module))
    found = _stricmp(module.szModule, name) == 0;
  CloseHandle(snapshot);
  return found;
}

class AccessibleRun : public EndToEnd {
 protected:
  // Clicks the button and waits for the next page, handling this thread's
  // messages meanwhile: the hook's events arrive through them.
  HWND Next(const WizardRun& run, HWND page, const char* caption, const char* nextClass) {
    HWND next = nullptr;
    if (!run.Click(page, caption)) return nullptr;
    PumpUntil([&] {
      next = run.Window() ? FindWindowExA(run.Window(), nullptr, nextClass, nullptr) : nullptr;
      return next && IsWindowVisible(next);
    }, 60000);
    return next;
  }
};

TEST_F(AccessibleRun, OleaccComesWithTheFirstClientOnly) {
  WizardRun run(Exe());
  HWND welcome = run.WaitPage("step1WindowClass");
  ASSERT_TRUE(welcome) << LastErrorText();
  ASSERT_TRUE(ModuleLoaded(run.process(), "user32.dll")) << "the module list is readable";
  EXPECT_FALSE(ModuleLoaded(run.process(), "oleacc.dll")) << "loaded before any client asked";
  std::string file = medium_ / "tree.txt";
  ProcessResult driver = RunProcess(ModuleFolder() + "\\wizard_driver.exe",
                                    "tree step1WindowClass \"" + file + "\"", "", 30000);
  EXPECT_EQ(0u, driver.exitCode);
  EXPECT_EQ(6u, ReadAccessibleTree(file).size()) << "the page, two texts, three buttons";
  EXPECT_TRUE(ModuleLoaded(run.process(), "oleacc.dll"));
}

TEST_F(AccessibleRun, APassIsAnnouncedOnChangesOnlyAndEachPageOnArrival) {
  Host("studio", kSkuStudio, 2500);
  const std::string large(48 << 20, 'x');  // copies slow enough for many timer ticks each
  Source("styles_studio", {{"a.fvh", large}, {"b.fvh", large}});
  Source("styles_home", {{"c.fvh", large}});
  WizardRun run(Exe());
  HWND welcome = run.WaitPage("step1WindowClass");
  ASSERT_TRUE(welcome) << LastErrorText();
  seenEvents.clear();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_VALUECHANGE, nullptr,
                                       RecordEvent, GetProcessId(run.process()), 0,
                                       WINEVENT_OUTOFCONTEXT);
  ASSERT_TRUE(hook);
  HWND terms = Next(run, welcome, "Next", "step2WindowClass");
  HWND ready = terms ? Next(run, terms, "I Agree", "step6WindowClass") : nullptr;
  HWND complete = ready ? Next(run, ready, "Install Now", "step8WindowClass") : nullptr;
  PumpUntil([] { return false; }, 300);  // the last events still on their way
  UnhookWinEvent(hook);
  ASSERT_TRUE(complete) << "ended on " << run.PageClass();

  const int copies = static_cast<int>(LoggedPaths().size());
  ASSERT_EQ(3, copies) << "each style once, to the Studio installation's own folder";
  // The page's third child is the status, its fourth the bar (as the pages' table reads them).
  int values = Count(EVENT_OBJECT_VALUECHANGE, "step7WindowClass", OBJID_CLIENT, 4);
  int names = Count(EVENT_OBJECT_NAMECHANGE, "step7WindowClass", OBJID_CLIENT, 3);
  EXPECT_GE(values, 1) << "the bar's percentage";
  EXPECT_LE(values, copies) << "once per change, not per tick";
  EXPECT_GE(names, 1) << "the status line's file";
  EXPECT_LE(names, copies) << "once per file, not per tick";
  for (const char* page : {"step2WindowClass", "step6WindowClass", "step7WindowClass",
                           "step8WindowClass"})
    EXPECT_EQ(1, Count(EVENT_OBJECT_SHOW, page, OBJID_WINDOW, CHILDID_SELF)) << page;
  for (const char* button : {"I Agree", "Install Now", "Close"}) {
    EXPECT_EQ(1, Count(EVENT_OBJECT_FOCUS, "Button", OBJID_CLIENT, CHILDID_SELF, button))
        << button;
  }
  ASSERT_TRUE(run.Click(complete, "Close"));
  ExpectExitZero(run, "Close on the complete page");
}

}  // namespace
