/*
 * Copies a folder's entries into a destination with nothing but CopyFileA and SetFileAttributesA,
 * answering the number of files copied or -1.
 */
#include "bench/baselines/bare_install.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

int BareInstallLoop(const char* source, const char* destination) {
  CreateDirectoryA(destination, nullptr);
  char pattern[1024];
  snprintf(pattern, sizeof pattern, "%s\\*.*", source);
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA(pattern, &entry);
  if (listing == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    // Skips "." and "..", and also any other name that starts with a dot.
    if (entry.cFileName[0] == '.') continue;
    char from[1024], to[1024];
    snprintf(from, sizeof from, "%s\\%s", source, entry.cFileName);
    int length = snprintf(to, sizeof to, "%s\\%s", destination, entry.cFileName);
    // Only a name that fit whole is renamed, compared without case: "a.fvh" ends as "a.zts".
    if (length >= 3 && length < static_cast<int>(sizeof to) &&
        _stricmp(to + length - 3, "fvh") == 0)
      memcpy(to + length - 3, "zts", 3);
    if (!CopyFileA(from, to, FALSE) || !SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL)) {
      count = -1;
      break;
    }
    ++count;
  } while (FindNextFileA(listing, &entry));
  FindClose(listing);
  return count;
}
