/*
 * Tests the entry code: the uninstall mode chosen by the executable's name, the Alt+X quit chord,
 * the message loop under real keyboard input, and closing the installer window while a copying
 * pass runs. The loop tests feed a focused probe window that records key messages and posts a quit
 * with code 7 when F12 is released. A loop that answers 0 and sets quitting was therefore ended by
 * the chord. The closing test holds the worker thread open after its body and slows the window's
 * hide, so that another thread can check that the window still answers while EndWizard waits.
 */
#include "app/entry.h"

#include <gtest/gtest.h>
#include <process.h>

#include <string>
#include <thread>

#include "base/installer_state.h"
#include "base/report.h"
#include "discovery/installations.h"
#include "engine/worker.h"
#include "kit/canvas.h"
#include "kit/files.h"
#include "kit/medium.h"
#include "kit/processes.h"
#include "kit/state.h"
#include "pages/page_table.h"
#include "pages/pages.h"
#include "shell/installer_window.h"

namespace {

// Only the exact name, in any case, selects uninstall; an added suffix or character does not.
TEST(Mode, ChosenByTheExecutablesWholeName) {
  EXPECT_TRUE(IsUninstallName("uninstall.exe"));
  EXPECT_TRUE(IsUninstallName("UNINSTALL.EXE"));
  EXPECT_TRUE(IsUninstallName("Uninstall.Exe"));
  EXPECT_FALSE(IsUninstallName("uninstall.exe.old"));
  EXPECT_FALSE(IsUninstallName("uninstall2.exe"));
  EXPECT_FALSE(IsUninstallName("setup.exe"));
  EXPECT_FALSE(IsUninstallName(""));
}

// Only a WM_SYSKEYDOWN of 'X' counts, and only when the second argument is true.
TEST(QuitChord, IsAltXKeyDownOnly) {
  MSG msg = {};
  msg.message = WM_SYSKEYDOWN;
  msg.wParam = 'X';
  EXPECT_TRUE(IsQuitChord(msg, true));
  EXPECT_FALSE(IsQuitChord(msg, false));
  msg.wParam = 'Y';
  EXPECT_FALSE(IsQuitChord(msg, true));
  msg.message = WM_KEYDOWN;
  msg.wParam = 'X';
  EXPECT_FALSE(IsQuitChord(msg, true));
  msg.message = WM_SYSKEYUP;
  EXPECT_FALSE(IsQuitChord(msg, true));
}

// A focused window fed real key input through SendInput, so that GetKeyState in
// the loop reflects the keyboard as it would for a user.
struct KeyProbe {
  HWND window = nullptr;
  // Parallel to keys: entry i is the message that carried keys[i].
  std::vector<UINT> messages;
  std::vector<WPARAM> keys;
};
// Global because ProbeProc gets no context; it is null outside a test, so stray messages are not
// recorded.
KeyProbe* probe = nullptr;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (probe && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR)) {
    probe->messages.push_back(message);
    probe->keys.push_back(wParam);
  }
  if (message == WM_KEYUP && wParam == VK_F12) {  // the last key of every sequence
    // Code 7 tells this ending apart from the chord's, whose loop answers 0.
    PostQuitMessage(7);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class MessageLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestClass("keyProbeClass", ProbeProc);
    probe_.window = CreateWindowExA(0, "keyProbeClass", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    0, 0, 200, 100, nullptr, nullptr, GetModuleHandleA(nullptr),
                                    nullptr);
    ASSERT_NE(nullptr, probe_.window) << LastErrorText();
    probe = &probe_;
    // Focus must land before SendInput runs, or the keys would reach another window. The pump
    // waits up to 2 s for it.
    SetForegroundWindow(probe_.window);
    SetFocus(probe_.window);
    PumpUntil([&] { return GetFocus() == probe_.window; }, 2000);
    // Reset so that a chord in an earlier test cannot decide this one.
    quitting = 0;
  }
  void TearDown() override {
    probe = nullptr;
    DestroyWindow(probe_.window);
    quitting = 0;
  }
  // Sends the keys and F12 as an end marker, and runs the loop.
  int RunWith(std::initializer_list<std::pair<WORD, bool>> keys) {
    SendKeys(keys);
    SendKeys({{VK_F12, false}, {VK_F12, true}});
    // Waits up to 2 s until key input is queued, so the loop has the whole sequence to work
    // through.
    PumpUntilInputArrives();
    return RunMessageLoop();
  }
  void PumpUntilInputArrives() {
    DWORD start = GetTickCount();
    while (!GetQueueStatus(QS_KEY) && GetTickCount() - start < 2000) Sleep(10);
  }
  KeyProbe probe_;
};

// The chord ends the loop with 0 and sets quitting, and the Alt+X keydown never reaches the probe.
TEST_F(MessageLoop, AltXEndsTheLoopWithoutDispatching) {
  EXPECT_EQ(0, RunWith({{VK_MENU, false}, {'X', false}, {'X', true}, {VK_MENU, true}}));
  EXPECT_EQ(1, quitting);
  for (size_t i = 0; i < probe_.messages.size(); ++i)
    EXPECT_FALSE(probe_.messages[i] == WM_SYSKEYDOWN && probe_.keys[i] == 'X');
}

// Without the chord the loop runs on to F12's quit and answers 7, and both the plain X and the
// Alt+Y keydowns are dispatched.
TEST_F(MessageLoop, XAloneAndAltWithAnotherKeyAreDispatched) {
  EXPECT_EQ(7, RunWith({{'X', false}, {'X', true}, {VK_MENU, false}, {'Y', false}, {'Y', true},
                        {VK_MENU, true}}));
  EXPECT_EQ(0, quitting);
  bool sawX = false, sawAltY = false;
  for (size_t i = 0; i < probe_.messages.size(); ++i) {
    sawX = sawX || (probe_.messages[i] == WM_KEYDOWN && probe_.keys[i] == 'X');
    sawAltY = sawAltY || (probe_.messages[i] == WM_SYSKEYDOWN && probe_.keys[i] == 'Y');
  }
  EXPECT_TRUE(sawX);
  EXPECT_TRUE(sawAltY);
}

// The pass's thread outlives its body until the test lets it go: the program waits for it.
unsigned(__stdcall* heldBody)(void*) = nullptr;
// Manual-reset event that the other thread in the closing test sets once it has checked the
// window.
HANDLE letGo = nullptr;
// Runs the real pass body, then waits up to 60 s on letGo, so the worker thread stays alive after
// the pass has reported its end.
unsigned __stdcall HeldAtItsEnd(void* argument) {
  unsigned result = heldBody(argument);
  WaitForSingleObject(letGo, 60000);
  return result;
}
// Installed as startWorkerThread: it records the real body in heldBody and starts HeldAtItsEnd in
// its place with the same argument.
uintptr_t HoldAtItsEnd(void* security, unsigned stack, unsigned(__stdcall* body)(void*),
                       void* argument, unsigned flags, unsigned* id) {
  heldBody = body;
  return _beginthreadex(security, stack, HeldAtItsEnd, argument, flags, id);
}

// A hide lasting until the pass has ended, as without a window manager (seconds).
WNDPROC installerProc = nullptr;
// A hide (WM_SHOWWINDOW with wParam 0) blocks here until workerDone is set or 60 s pass, so the
// pass ends during the hide. Every other message goes straight to the saved procedure.
LRESULT CALLBACK SlowToHide(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (DWORD start = GetTickCount(); message == WM_SHOWWINDOW && !wParam && !workerDone.load() &&
                                     GetTickCount() - start < 60000;)
    Sleep(5);
  return CallWindowProcA(installerProc, window, message, wParam, lParam);
}

class Closing : public ::testing::Test, protected PassScene {
 protected:
  Closing() : state_(medium_.path()) { ResetWorkerGlobals(); }
  // Puts the real thread starter back and closes the window before the event handle is closed.
  ~Closing() override {
    startWorkerThread = _beginthreadex;
    CloseInstallerWindow();
    CloseHandle(letGo);
  }
  UiState state_;
};

TEST_F(Closing, StopsTheCopyingPassBeforeTheHideAndAnswersWhileWaiting) {
  std::string styles = Host("studio", kSkuStudio, 2500) + "styles";
  // The large file is the pass's last: asked to stop during it, the pass has no next file.
  std::string source = Source("styles_studio", {{"a.fvh", "a"}});
  // 1 << 30 bytes is 1 GiB, so the copy is still under way when EndWizard asks the pass to stop.
  ASSERT_TRUE(WriteLargeFile(source + "\\b.fvh", 1LL << 30)) << LastErrorText();
  Source("styles_home", {});
  ScanInstallations();
  letGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  startWorkerThread = HoldAtItsEnd;
  ASSERT_EQ(1, CreateInstallerWindow(&wizardPages));
  ShowPage(kPageInstalling);
  // a.zts appearing under styles shows that the pass has begun copying.
  ASSERT_TRUE(PumpUntil([&] { return FileExists(styles + "\\a.zts"); }, 60000));
  HWND window = installerWindow, page = CurrentPage();
  installerProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SlowToHide)));

  // Once the pass has ended: a tick of the page, then a message another program sends.
  bool answered = false;
  // Off the UI thread, this waits for the pass to end, posts a late timer tick to the page, and
  // sends WM_NULL with a 5 s limit. A nonzero answer means the UI thread kept handling messages
  // while it waited. Setting letGo afterwards lets the held worker thread finish.
  std::thread other([&] {
    PumpUntil([] { return workerDone.load() == 1; }, 60000);
    PostMessageA(page, WM_TIMER, kPassTimer, 0);
    DWORD_PTR result = 0;
    answered = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
    SetEvent(letGo);
  });
  EndWizard();
  other.join();
  EXPECT_TRUE(answered) << "the hidden window did not answer while its pass was waited for";
  EXPECT_EQ(page, CurrentPage()) << "the page moved on after the end";
  // KillTimer fails when the timer no longer exists, so false means the hide had already removed
  // it.
  EXPECT_FALSE(KillTimer(page, kPassTimer)) << "the page's timer outlived the hide";
  // The pass, stopped within its last file, counts as failed, and nothing it copied stays under
  // styles.
  EXPECT_EQ(1, installFailed.load()) << "the pass ended during the hide and was kept";
  EXPECT_EQ(std::vector<std::string>{}, ListNames(styles));
}

}  // namespace
