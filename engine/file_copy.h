#pragma once
// One file copied so that a failure leaves its destination as it was: a name
// that did not exist is absent again, a file that existed keeps every byte.
// A copy that succeeds is a plain file (FILE_ATTRIBUTE_NORMAL only) with the
// source's last write time.
//
// A file that exists is replaced through a part file in a folder of its own
// inside the destination's folder (".vtcopy$\~vtcopy$.tmp"), moved over the
// file when whole. The folder copy removes that folder when it ends; a killed
// run leaves it behind, for the next folder copy, a rollback or the
// uninstaller to remove.
#include <cstddef>

// Copies source to destination, replacing an existing file unless mustBeNew.
// An existing destination that is read-only or hidden is refused, as the
// platform's copy refuses it: false with ERROR_ACCESS_DENIED, the file as it was.
// So is a destination, or a part folder, that is a link: the copy never writes,
// nor moves a part, through one. The destination's folder itself may be a link.
// True when the destination now holds the whole copy.
//
// With existed, *existed is on entry a guess whether destination exists (the
// folder copy guesses from the file before: a set copied again over itself finds
// every file there). When true, the replacement goes first, which takes a new
// name as well, and the create that would fail is saved. On return *existed
// tells whether destination existed, as far as the copy found out.
bool CopyFileWhole(const char* source, const char* destination, bool mustBeNew,
                   bool* existed = nullptr);

// Writes bytes as the whole new content of destination, through the part file
// as a replacement is made: the old content stays until the new one is whole.
// The part folder stays for the caller to remove (RemovePartFolder).
bool WriteFileWhole(const char* destination, const char* bytes, size_t length);

// Removes the part folder from folder (no trailing backslash) with the part
// file in it; anything else in that folder keeps it.
void RemovePartFolder(const char* folder);

// RemovePartFolder for the folder holding path, unless that folder was the last
// one cleared and nothing has been replaced since: the lines of a log, grouped
// by folder, then cost one removal per folder.
void RemovePartFolderBeside(const char* path);
