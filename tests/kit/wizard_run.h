#pragma once
// Drives the real setup.exe from outside, as a user would (the end-to-end tests
// and the memory figure of the benchmarks): finds its windows by
// class, presses buttons by caption (BM_CLICK), types Alt+X with real key input
// and reads what the pages hold. The process is always ended: at the end of the
// test it is terminated if it is still running.
#include <windows.h>

#include <string>

class WizardRun {
 public:
  // Starts exe in its own folder with NUL standard handles.
  explicit WizardRun(const std::string& exe, const std::string& arguments = "");
  ~WizardRun();
  WizardRun(const WizardRun&) = delete;
  WizardRun& operator=(const WizardRun&) = delete;

  bool started() const { return process_.hProcess != nullptr; }
  HANDLE process() const { return process_.hProcess; }
  // The process's InstallerWindow, or null.
  HWND Window() const;
  // Waits until the page window of that class is shown (null on time-out).
  HWND WaitPage(const char* className, DWORD timeoutMs = 30000) const;
  // The class of the page shown now ("" when none).
  std::string PageClass() const;
  // Presses the page's button with that caption; false when there is none.
  bool Click(HWND page, const char* caption) const;
  // Caption of the control that has the keyboard focus in the wizard.
  std::string FocusCaption() const;
  // The message an error page shows, read from the page's record.
  std::string ErrorText(HWND page) const;
  // Alt+X through the keyboard input queue, with the wizard in the foreground.
  bool PressAltX() const;
  // Waits for the process to end; false on time-out (it is then terminated).
  bool WaitExit(DWORD timeoutMs, DWORD* exitCode);

 private:
  PROCESS_INFORMATION process_ = {};
};

// Goes from one page to the next with a button; the next page, or null.
HWND Press(const WizardRun& run, const char* pageClass, const char* caption,
           const char* nextClass);

// Next, I Agree and Install Now: the installing page, where the copying pass has
// begun, or the arrival page given (a short pass is over before it shows); or null.
HWND Install(const WizardRun& run, const char* arrival = "step7WindowClass");

// A wizard ended by its close box quits without the way out that gives back its
// two global atoms, which would outlive it in the session: takes its references back.
void ReleaseLeftAtoms();
