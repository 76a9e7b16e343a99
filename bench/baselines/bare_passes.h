#pragma once
// The bare platform work of the passes, and nothing else: what the installer's
// passes are measured against.
#include <cstdint>
#include <string>
#include <vector>

// Lists folder\*.* with FindFirstFileA/FindNextFileA and asks the size of every
// entry whose name does not begin with "." (GetFileAttributesExA). Returns the
// number of entries sized and adds their sizes to *bytes.
int BareSizedListing(const char* folder, uint64_t* bytes);

// Creates destination and copies every entry of source\*.* whose name does not
// begin with "." into it with CopyFileA, overwriting, then makes each copy a
// plain file (SetFileAttributesA FILE_ATTRIBUTE_NORMAL): the platform work the
// installer does per file. Returns the number of files copied, or -1 when a copy
// failed. With installedNames each copy takes its installed name (a last "fvh"
// becomes "zts"), as `setup.exe /S` is measured against.
int BareCopyLoop(const char* source, const char* destination, bool installedNames = false);

// DeleteFileA on every path. Returns the number deleted, or -1 when one failed.
int BareDeleteLoop(const std::vector<std::string>& paths);
