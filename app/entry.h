#pragma once
// Program entry: start-up steps, mode choice, the message loop and the way out.
#include <windows.h>

#include <cstddef>

// The body of WinMain; returns the exit code.
int RunInstaller(HINSTANCE instance);

// The common way out: sets quitting, deletes the atoms, posts the quit message.
int Shutdown();

// Common controls (progress-bar classes) and the rich-edit library.
int InitControlLibraries();

// Splits a module path in place at its last "\", "/" or ":": path keeps the
// folder, executableName receives the rest. False when there is no separator.
bool SplitModulePath(char* path, char* executableName, size_t executableNameSize);

// True when the executable's own name selects uninstall mode.
bool IsUninstallName(const char* executableName);

// Alt+X ends the program from every window of the thread.
bool IsQuitChord(const MSG& msg, bool altDown);

// Runs until the quit message; returns its exit code.
int RunMessageLoop();
