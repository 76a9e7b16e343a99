#include "engine/file_copy.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "base/installer_state.h"
#include "base/text.h"

// Read and written at a time; allocated on first use and kept for the process.
static constexpr DWORD kCopyChunk = 1 << 20;
static char* copyBuffer = nullptr;

// The copy of a file that exists is made under this name in the same folder and
// then moved over it, so that the file stays whole until the copy is.
static constexpr char kPartName[] = "~vtcopy$.tmp";

static bool CopyBytes(HANDLE from, HANDLE to) {
  if (!copyBuffer) copyBuffer = static_cast<char*>(malloc(kCopyChunk));
  if (!copyBuffer) return false;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(from, copyBuffer, kCopyChunk, &got, nullptr)) return false;
    if (got == 0) return true;
    DWORD put = 0;
    if (!WriteFile(to, copyBuffer, got, &put, nullptr) || put != got) return false;
  }
}

// Fills the file just created at path from source, gives it the source's write
// time and exactly FILE_ATTRIBUTE_NORMAL, and deletes it again when anything fails.
static bool FillNewFile(HANDLE file, const char* path, HANDLE source) {
  FILETIME written;
  bool ok = CopyBytes(source, file) && GetFileTime(source, nullptr, nullptr, &written) &&
            SetFileTime(file, nullptr, nullptr, &written);
  DWORD error = GetLastError();
  CloseHandle(file);
  // By name once the file is closed: set on the open handle, Wine keeps the
  // archive bit that every new file has.
  if (ok && !SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL)) {
    ok = false;
    error = GetLastError();
  }
  if (!ok) {
    DeleteFileA(path);
    SetLastError(error);
  }
  return ok;
}

// The part name beside destination; false when it does not fit.
static bool PartPathFor(const char* destination, char* part, size_t size) {
  if (!TextCopy(part, size, destination)) return false;
  char* slash = strrchr(part, '\\');
  if (slash) slash[1] = '\0';
  return TextAppend(part, size, kPartName);
}

static bool ReplaceExistingFile(HANDLE source, const char* destination) {
  char part[kNameSize];
  if (!PartPathFor(destination, part, sizeof part)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  HANDLE file = CreateFileA(part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE || !FillNewFile(file, part, source)) return false;
  if (MoveFileExA(part, destination, MOVEFILE_REPLACE_EXISTING)) return true;
  DWORD error = GetLastError();
  DeleteFileA(part);
  SetLastError(error);
  return false;
}

bool CopyFileWhole(const char* source, const char* destination, bool mustBeNew) {
  HANDLE from = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (from == INVALID_HANDLE_VALUE) return false;
  // The cheap path: a new name is written in place, since nothing is lost when a
  // file this call created is deleted again. Only a name that exists costs more.
  HANDLE file = CreateFileA(destination, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok;
  if (file != INVALID_HANDLE_VALUE) {
    ok = FillNewFile(file, destination, from);
  } else {
    DWORD error = GetLastError();
    bool exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    ok = exists && !mustBeNew && ReplaceExistingFile(from, destination);
    if (!exists || mustBeNew) SetLastError(error);
  }
  DWORD error = GetLastError();
  CloseHandle(from);
  SetLastError(error);
  return ok;
}
