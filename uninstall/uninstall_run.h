#pragma once
// Uninstall mode: replays install.log beside the running executable, removes the
// product's registry entries and leaves the self-removal script running.
#include <cstddef>

// After the user's Yes: replays the log and, when it could, shows the
// completion message and then starts the self-removal script; ends the program
// through Shutdown. Returns 1.
int RunUninstall();

// Stores the uninstaller's folder in destinationFolder, deletes what the log
// names and the log itself, and cleans the registry (engine/registration.h).
// The caller starts the script. 0, after a report and without changing
// anything, when the log cannot be opened.
int ReplayInstallLog();

// The running module's folder (its path cut at the last "\", "/" or ":").
// False when the path or the folder does not fit.
bool FindUninstallerFolder(char* folder, size_t size);

// Deletes every path that a complete line of the log names, in file order,
// when ReplayablePath accepts it with folder as the destination (the base of
// relative lines); other lines are traced and passed over. 0 when the log
// cannot be opened.
int ReplayLogFile(const char* logPath, const char* folder);

