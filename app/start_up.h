#pragma once
// Start-up: every step from the bare process up to the choice of mode, in the
// order the program takes them.
#include <windows.h>

#include <cstddef>

// The installer record, the module path, the claim on the medium (a second
// run from the same folder ends here without a word, having brought the first
// run forward; without /S it first waits for a first run that is ending),
// setup.vsf, the control libraries, the atoms, the fonts, the destination
// folder, the installation scan and the help path. executableName receives the
// executable's own file name. False when the program must end at once: a
// failure already reported (and Shutdown called), or a second run.
bool StartUp(HINSTANCE instance, char* executableName, size_t executableNameSize);

// Common controls (progress-bar classes) and the rich-edit library.
int InitControlLibraries();
