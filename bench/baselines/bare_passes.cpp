#include "bench/baselines/bare_passes.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

int BareSizedListing(const char* folder, uint64_t* bytes) {
  char pattern[1024];
  snprintf(pattern, sizeof pattern, "%s\\*.*", folder);
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA(pattern, &entry);
  if (listing == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    if (entry.cFileName[0] == '.') continue;
    char path[1024];
    snprintf(path, sizeof path, "%s\\%s", folder, entry.cFileName);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data))
      *bytes += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    ++count;
  } while (FindNextFileA(listing, &entry));
  FindClose(listing);
  return count;
}

int BareCopyLoop(const char* source, const char* destination, bool installedNames) {
  CreateDirectoryA(destination, nullptr);
  char pattern[1024];
  snprintf(pattern, sizeof pattern, "%s\\*.*", source);
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA(pattern, &entry);
  if (listing == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    if (entry.cFileName[0] == '.') continue;
    char from[1024], to[1024];
    snprintf(from, sizeof from, "%s\\%s", source, entry.cFileName);
    int length = snprintf(to, sizeof to, "%s\\%s", destination, entry.cFileName);
    if (installedNames && length >= 3 && length < static_cast<int>(sizeof to) &&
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

int BareDeleteLoop(const std::vector<std::string>& paths) {
  int count = 0;
  for (const std::string& path : paths) {
    if (!DeleteFileA(path.c_str())) return -1;
    ++count;
  }
  return count;
}
