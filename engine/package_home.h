#pragma once
// The package's home: the destination folder (installerState->destinationFolder),
// where Windows and the user find the package. A copying pass leaves there
// uninstall.exe (this executable's bytes), setup.vsf (naming the volume, which
// the uninstaller reads at start-up) and install.log, which names every file the
// package has installed and that is still there, from every pass of every medium
// of the same name, and "setup.vsf", a line relative to the home, so that the
// uninstaller deletes that too and its self-removal script finds the home empty.
// The package's registration (engine/registration.h) points there and tells the
// truth: where no file of the package is left, there is no home and no entry.
//
// Each step is whole or not at all: uninstall.exe, setup.vsf and the home's log
// are replaced through the part file (engine/file_copy.h), and every record of a
// copying pass reaches the home's log as it reaches the log of record.

// Copying pass, before its first file, with the home folder made and the log of
// record open: writes uninstall.exe and setup.vsf, opens the home's log
// (homeLogFile, unless it is the log of record), records setup.vsf in it and
// registers the package. Null when done; else the failure's message, for the
// caller's rollback.
const char* OpenPackageHome();

// After a copying pass that ended well, and after every rollback: closes
// homeLogFile and writes the home's log anew with the lines of the files still
// there, each once, the home's own files made whole again, and registers the
// package with their size. When no file of the package is left, the
// registration, the home's own files and the home (when empty) go instead.
void SettlePackageHome();
