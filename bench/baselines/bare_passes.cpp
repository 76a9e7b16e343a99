/*
 * Baseline loops written with bare Win32 calls: a sized listing, three ways of copying a folder's
 * files, and a delete loop. BareCopyLoop picks its per-file copy by BareCopy. For kReplace it
 * makes a part folder before the loop and removes it afterwards.
 */
#include "bench/baselines/bare_passes.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

int BareSizedListing(const char* folder, uint64_t* bytes) {
  char path[1024];
  snprintf(path, sizeof path, "%s\\*.*", folder);
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA(path, &entry);
  if (listing == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    if (entry.cFileName[0] == '.') continue;
    snprintf(path, sizeof path, "%s\\%s", folder, entry.cFileName);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &data))
      *bytes += (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    ++count;
  } while (FindNextFileA(listing, &entry));
  FindClose(listing);
  return count;
}

static bool CopyBytes(const char* from, const char* to, DWORD disposition) {
  // Static, so the megabyte is not on the stack; every call shares it.
  static char buffer[1 << 20];
  HANDLE source = CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (source == INVALID_HANDLE_VALUE) return false;
  HANDLE file = CreateFileA(to, GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr);
  bool ok = file != INVALID_HANDLE_VALUE;
  // got starts at 1 only to enter the loop; a read of 0 bytes is the end of the file and stops it.
  for (DWORD got = 1; ok && got;) {
    DWORD put = 0;
    ok = ReadFile(source, buffer, sizeof buffer, &got, nullptr) &&
         (!got || (WriteFile(file, buffer, got, &put, nullptr) && put == got));
  }
  FILETIME written;
  // The source's last-write time is carried over to the copy.
  ok = ok && GetFileTime(source, nullptr, nullptr, &written) &&
       SetFileTime(file, nullptr, nullptr, &written);
  // Both handles are closed before the attributes are set by name.
  CloseHandle(file), CloseHandle(source);
  return ok && SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL);
}

// A replacement leaves these alone, as the installer does.
constexpr DWORD kRefused = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;

int BareCopyLoop(const char* source, const char* destination, BareCopy how) {
  CreateDirectoryA(destination, nullptr);
  char pattern[1024], part[1024], temporary[1024];
  // The installer's own names: under Wine a name with "~" may be a short one, looked up as such.
  snprintf(part, sizeof part, "%s\\.vtcopy$", destination);
  snprintf(temporary, sizeof temporary, "%s\\~vtcopy$.tmp", part);
  if (how == BareCopy::kReplace) CreateDirectoryA(part, nullptr);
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
    if (length >= 3 && length < static_cast<int>(sizeof to) &&
        _stricmp(to + length - 3, "fvh") == 0)
      memcpy(to + length - 3, "zts", 3);
    // kReplace writes the temporary file and moves it over the target, so the target changes in
    // one step.
    bool ok = how == BareCopy::kNew ? CopyBytes(from, to, CREATE_NEW)
              : how == BareCopy::kReplace
                  ? !(GetFileAttributesA(to) & kRefused) &&
                        CopyBytes(from, temporary, CREATE_ALWAYS) &&
                        MoveFileExA(temporary, to, MOVEFILE_REPLACE_EXISTING)
                  : CopyFileA(from, to, FALSE) && SetFileAttributesA(to, FILE_ATTRIBUTE_NORMAL);
    // The first failure makes count -1, which also ends the loop.
    count = ok ? count + 1 : -1;
  } while (count >= 0 && FindNextFileA(listing, &entry));
  FindClose(listing);
  if (how == BareCopy::kReplace) RemoveDirectoryA(part);
  return count;
}

int BareDeleteLoop(const std::vector<std::string>& paths, bool askFirst, int half) {
  int deleted = 0;
  // Starts at index 1 when half is 2, else 0, and steps by 2 for any nonzero half: five paths with
  // half 2 delete indices 1 and 3 and return 2.
  for (size_t i = half == 2; i < paths.size(); i += half ? 2 : 1, ++deleted) {
    // askFirst reads the attributes before deleting and answers -1 for a folder.
    if (askFirst && (GetFileAttributesA(paths[i].c_str()) & FILE_ATTRIBUTE_DIRECTORY)) return -1;
    if (!DeleteFileA(paths[i].c_str())) return -1;
  }
  return deleted;
}
