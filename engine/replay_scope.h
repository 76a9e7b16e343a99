#pragma once
// Which install-log lines a replay may act upon, and the replay's removal. The
// log lies beside the executable, often in a download folder anyone may write
// to, while rollback and the uninstaller run elevated: a line is replayed only
// when the path it names lies inside a folder this program installs into, by
// its text and, every link resolved, on disk.
#include <cstddef>

#include "base/installer_state.h"

// The folders a replay may delete in, in plain form (see ReplayablePath), found
// once before the replay; empty when unknown. The styles folders of the
// installation table are read from the table line by line. The last folder and
// root resolved on disk are kept with their final paths for the next line,
// which most often lies in the same folder.
struct ResolvedFolder {
  char folder[kNameSize];  // empty: none yet
  char final[kNameSize];
};
struct ReplayScope {
  char destination[kNameSize];  // the base of relative lines
  char shared[kNameSize];       // the shared style folder
  ResolvedFolder lastFolder;
  ResolvedFolder lastRoot;
};

// Fills scope from the destination folder and the shared style folder.
void FindReplayScope(const char* destinationFolder, ReplayScope* scope);

// The path one log line names (after "*" as it stands, else the destination
// folder + "\" + line) in plain form: "/" read as "\", runs of separators, "."
// and ".." resolved. True when it lies inside, or is, the destination folder,
// the shared style folder or the styles folder of an installation found at
// start-up (the root that admits it; a whole drive is never one), and when its
// folder, every link resolved, lies inside that root's own final path (a root
// that is itself a link, a host moved to another drive behind a junction, stays
// allowed). The last name is not followed: a line naming a link removes the link.
// False, after a trace, for anything else: device and namespace forms (\\?\,
// \\.\), UNC paths, paths without a drive, ".." above the drive, a name that the
// system would trim (a last "." or blank) or read as a stream (":"), paths that
// do not fit, and a folder that a link takes elsewhere. False without a trace
// when the folder is not there (nothing to remove).
bool ReplayablePath(ReplayScope* scope, const char* line, char* path, size_t size);

// A visitor for ReadLogLines (scope: a ReplayScope): deletes the file that one
// line names, or removes the folder when it is empty, when ReplayablePath
// accepts the line; with it a killed run's part folder beside it.
void RemoveReplayedLine(const char* line, void* scope);
