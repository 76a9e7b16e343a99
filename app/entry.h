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
