#pragma once
// Program entry: start-up, the choice of mode and the message loop.
#include <windows.h>

// The body of WinMain; returns the exit code.
int RunInstaller(HINSTANCE instance);

// True when the executable's own name selects uninstall mode.
bool IsUninstallName(const char* executableName);

// Alt+X ends the program from every window of the thread.
bool IsQuitChord(const MSG& msg, bool altDown);

// Runs until the quit message; returns its exit code.
int RunMessageLoop();

// After the message loop of the wizard or the uninstall question, however it
// ended (Close, Alt+X, the close box): a copying pass is asked to stop and roll
// back, the window is hidden, and the pass is waited for while the thread keeps
// answering messages. Nothing is shown again.
void EndWizard();
