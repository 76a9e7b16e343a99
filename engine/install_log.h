#pragma once
// install.log beside the executable: one line per installed file, "*" + the
// destination path, written through a text stream (so CR LF on disk). A line
// without "*" is a path relative to a folder the reader names; this program
// never writes one, but the readers (rollback, the uninstaller) accept it. A
// line must stay below kNameSize characters to be replayed whole.
#include <cstddef>

// The path one log line names: after "*" as it stands, else folder\line.
// False when it does not fit path (a cut path would name something else).
bool LogLinePath(const char* line, const char* folder, char* path, size_t size);
