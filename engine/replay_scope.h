#pragma once
// Which install-log lines a replay may act upon. The log lies beside the
// executable, often in a download folder anyone may write to, while rollback
// and the uninstaller run elevated: a line is replayed only when the path it
// names lies inside a folder this program installs into.
#include <cstddef>

#include "base/installer_state.h"

// The folders a replay may delete in, in plain form (see ReplayablePath), found
// once before the replay; empty when unknown. The styles folders of the
// installation table are read from the table line by line.
struct ReplayScope {
  char destination[kNameSize];  // the base of relative lines
  char shared[kNameSize];       // the shared style folder
};

// Fills scope from the destination folder and the shared style folder.
void FindReplayScope(const char* destinationFolder, ReplayScope* scope);

// The path one log line names (after "*" as it stands, else the destination
// folder + "\" + line) in plain form: "/" read as "\", runs of separators, "."
// and ".." resolved. True when it lies inside, or is, the destination folder,
// the shared style folder or the styles folder of an installation found at
// start-up; a whole drive is never such a folder. False, after a trace, for
// anything else: device and namespace forms (\\?\, \\.\), UNC paths, paths
// without a drive, ".." above the drive, a name that the system would trim (a
// last "." or blank) or read as a stream (":"), and paths that do not fit.
bool ReplayablePath(const ReplayScope* scope, const char* line, char* path, size_t size);
