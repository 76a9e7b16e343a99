#pragma once
// The batch script left in the Windows folder that deletes the uninstaller once
// its process has ended, then the uninstaller's folder (and the maker's above it)
// when empty, then itself. It tries the uninstaller kScriptDeleteTries times,
// pausing a second before each retry with ping: a program in the system folder,
// not a command of cmd, that waits without using the processor. cmd reads a batch
// file in the console's code page, so the script's first command sets that to the
// code page its paths are written in (the process's: UTF-8 where the system
// honours the manifest).
#include <cstddef>

constexpr int kScriptSize = 16384;  // twenty-five lines and four paths, each possibly doubled
// How often the script tries to delete the uninstaller, a second apart. It is
// started as the uninstaller ends, so this bounds only a lock that outlives the
// process (a scan, a share without delete rights).
constexpr int kScriptDeleteTries = 30;

// Writes a path for a batch line: every "%" doubled, since cmd expands percent
// signs even inside quotation marks. False when it had to be cut.
bool EscapeScriptPath(char* out, size_t size, const char* path);

// The script's exact bytes (CR LF line ends, an empty last line) for the given
// paths, each written quoted, giving up on the uninstaller after deleteTries
// tries (kScriptDeleteTries). When the uninstaller's folder lies in a folder
// named Vantrel (Program Files\Vantrel), that goes too once empty. False when the
// buffer is too small.
bool FormatSelfRemovalScript(char* script, size_t size, const char* uninstallerPath,
                             const char* windowsFolder, const char* uninstallerFolder,
                             const char* scriptPath, int deleteTries);

// The short (8.3) form of path, or the path itself when the volume has none.
void ShortOrLongPath(char* out, size_t size, const char* path);

// Writes unvtms.bat into the Windows folder for the uninstaller in
// destinationFolder and starts it hidden. 1 done, 3 the script could not be
// written (reported when it could not be opened, traced when a write failed;
// nothing is started then).
int WriteSelfRemovalScript();
