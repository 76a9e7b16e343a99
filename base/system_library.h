#pragma once
// Libraries come from the system folder only. The program runs with
// administrator rights, usually from a download folder that other programs can
// write into: a DLL placed there under a name that is loaded by name must never
// be the one that runs.
#include <windows.h>

// The first thing the program does: every later load by name, the program's own
// and those that system DLLs make on its behalf, searches the system folder only,
// and the current folder is taken out of the search.
void RestrictDllSearch();

// Loads the named library of the system folder, never one from elsewhere. Null
// when it cannot be loaded.
HMODULE LoadSystemLibrary(const char* name);
