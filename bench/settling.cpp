/*
 * Settles disk and file cache before a timed run: FlushFiles flushes each file of one folder,
 * SettleDisk writes, flushes and deletes a small file, WarmMemory writes and deletes a scratch
 * file of the given size, and SettleBeforeRun runs those two in order.
 */
#include "bench/settling.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "kit/files.h"

bool FlushFiles(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE listing = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    // In a do-while, continue still reaches FindNextFileA, so skipped subfolders do not stall the
    // listing.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::string path = folder + "\\" + entry.cFileName;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      ok = false;
      // An unopenable file makes the result false, but the rest are still flushed.
      continue;
    }
    if (!FlushFileBuffers(file)) ok = false;
    CloseHandle(file);
  } while (FindNextFileA(listing, &entry));
  FindClose(listing);
  return ok;
}

bool SettleDisk(const std::string& folder) {
  std::string path = folder + "\\~settle.tmp";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, "settle", 6, &written, nullptr) && written == 6 &&
            FlushFileBuffers(file);
  CloseHandle(file);
  // Deletes even after a failed write or flush.
  return DeleteFileA(path.c_str()) && ok;
}

bool WarmMemory(const std::string& folder, uint64_t bytes) {
  std::string path = folder + "\\~warm.tmp";
  bool ok = WriteFileOfSize(path, bytes, 0);
  return DeleteFileA(path.c_str()) && ok;
}

bool SettleBeforeRun(const std::string& folder, uint64_t bytes) {
  return SettleDisk(folder) && WarmMemory(folder, bytes);
}
