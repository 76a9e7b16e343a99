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

enum class BareCopy {
  kNew,        // CreateFileA CREATE_NEW, the bytes, the write time, a plain file by name
  kReplace,    // the same into destination\.part\copy.tmp, then MoveFileExA over the file
  kOverwrite,  // CopyFileA over the file, then a plain file by name: the plain way
};

// Creates destination and copies every entry of source\*.* whose name does not
// begin with "." into it the given way. Returns the number copied, or -1 when
// one failed. With installedNames each copy takes its installed name (a last
// "fvh" becomes "zts").
int BareCopyLoop(const char* source, const char* destination, BareCopy how,
                 bool installedNames = false);

// DeleteFileA on every path; with askFirst, each path's attributes are asked
// first (a folder would be removed, not deleted). Returns the number deleted, or
// -1 when one failed.
int BareDeleteLoop(const std::vector<std::string>& paths, bool askFirst);
