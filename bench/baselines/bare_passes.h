#pragma once
// The bare platform work of the passes, and nothing else: what the passes are measured against.
#include <cstdint>
#include <string>
#include <vector>

// Lists folder\*.*, sizing each entry not beginning with "." by name: how many, sizes to *bytes.
int BareSizedListing(const char* folder, uint64_t* bytes);

enum class BareCopy {
  kNew,        // CREATE_NEW, the bytes, the write time, then a plain file by name
  kReplace,    // unless read-only or hidden, the same into a part file moved over the file
  kOverwrite,  // the plain way: CopyFileA over the file, then a plain file by name
};

// Copies each entry of source\*.* not beginning with "." into destination (made) under its
// installed name (a last "fvh" as "zts"), as the passes name it: the number copied, or -1.
int BareCopyLoop(const char* source, const char* destination, BareCopy how);

// DeleteFileA on each path (half 1 or 2: every other), askFirst after its attributes: how many, or -1.
int BareDeleteLoop(const std::vector<std::string>& paths, bool askFirst, int half);
