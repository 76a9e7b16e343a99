// A screen reader beside a real run of setup.exe: what the program loads for
// it and the events it is told of (an out-of-context hook in this process).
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
  BOOL more = Module32First(snapshot, &module);
  while (more && _stricmp(module.szModule, name) != 0) more = Module32Next(snapshot, &module);
  CloseHandle(snapshot);
  return more;
}

using AccessibleRun = EndToEnd;

TEST_F(AccessibleRun, OleaccComesWithTheFirstClientAndAPassIsAnnouncedOnChangesOnly) {
  Host("studio", kSkuStudio, 2500);
  const std::string large(48 << 20, 'x');  // copies slow enough for many timer ticks each
  Source("styles_studio", {{"a.fvh", large}, {"b.fvh", large}});
  Source("styles_home", {{"c.fvh", large}});
  WizardRun run(Exe());
  HWND page = run.WaitPage("step1WindowClass");
  ASSERT_TRUE(page) << LastErrorText();
  ASSERT_TRUE(ModuleLoaded(run.process(), "user32.dll")) << "the module list is readable";
  EXPECT_FALSE(ModuleLoaded(run.process(), "oleacc.dll")) << "loaded before any client asked";
  EXPECT_EQ(6u, ReadAccessibleTree(page, medium_ / "tree.txt").size());
  EXPECT_TRUE(ModuleLoaded(run.process(), "oleacc.dll"));

  seenEvents.clear();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_VALUECHANGE, nullptr,
                                       RecordEvent, GetProcessId(run.process()), 0,
                                       WINEVENT_OUTOFCONTEXT);
  ASSERT_TRUE(hook);
  // Each page waited for with this thread's messages pumped: the events arrive through them, late
  // on a busy machine, so each click waits for the last page's: a page gone has no class to read.
  for (const auto& [caption, nextClass, focus] :
       {std::tuple{"Next", "step2WindowClass", "I Agree"},
        {"I Agree", "step6WindowClass", "Install Now"},
        {"Install Now", "step8WindowClass", "Close"}}) {
    HWND next = nullptr;
    if (page && run.Click(page, caption))
      PumpUntil([&] {
        next = run.Window() ? FindWindowExA(run.Window(), nullptr, nextClass, nullptr) : nullptr;
        return next && Count(EVENT_OBJECT_SHOW, nextClass, OBJID_WINDOW, CHILDID_SELF) &&
               Count(EVENT_OBJECT_FOCUS, "Button", OBJID_CLIENT, CHILDID_SELF, focus);
      }, 60000);
    page = next;
  }
  PumpUntil([] { return false; }, 300);  // the last events still on their way
  UnhookWinEvent(hook);
  ASSERT_TRUE(page) << "ended on " << run.PageClass();

  const int copies = static_cast<int>(LoggedPaths().size());
  ASSERT_EQ(3, copies) << "each style once, to the Studio installation's own folder";
  // The status line's file and the bar's percentage (the page's third and fourth
  // child, as the pages' table reads them): once per change, not per tick.
  for (auto [event, child] : {std::pair<DWORD, LONG>{EVENT_OBJECT_NAMECHANGE, 3},
                              {EVENT_OBJECT_VALUECHANGE, 4}}) {
    int n = Count(event, "step7WindowClass", OBJID_CLIENT, child);
    EXPECT_TRUE(n >= 1 && n <= copies) << n << " events of child " << child;
  }
  for (const char* arriving : {"step2WindowClass", "step6WindowClass", "step7WindowClass",
                               "step8WindowClass"})
    EXPECT_EQ(1, Count(EVENT_OBJECT_SHOW, arriving, OBJID_WINDOW, CHILDID_SELF)) << arriving;
  for (const char* button : {"I Agree", "Install Now", "Close"}) {
    EXPECT_EQ(1, Count(EVENT_OBJECT_FOCUS, "Button", OBJID_CLIENT, CHILDID_SELF, button))
        << button;
  }
  ASSERT_TRUE(run.Click(page, "Close"));
  ExpectExitZero(run, "Close on the complete page");
}

}  // namespace
