#include "engine/file_copy.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "base/code_page.h"
#include "base/installer_state.h"
#include "base/text.h"

// Read and written at a time; allocated on first use and kept for the process.
static constexpr DWORD kCopyChunk = 1 << 20;
static char* copyBuffer = nullptr;

// The copy of a file that exists is made in a folder of its own inside the
// destination's folder and then moved over it, so that the file stays whole
// until the copy is. A name beginning with "." is never a destination's (the
// folder copy passes such names over), and the folder copy is flat, so neither
// name can be a file the pass installs.
static constexpr char kPartFolderName[] = ".vtcopy$";
static constexpr char kPartName[] = "~vtcopy$.tmp";

// The folder whose part folder was removed last, for RemovePartFolderBeside;
// emptied by every replacement, which may make a part folder again.
static char clearedFolder[kNameSize];

// The folder whose part folder was last checked for a planted link: a folder
// copy's replacements share the check, and its end clears it.
static char checkedFolder[kNameSize];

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

// folder\.vtcopy$, and with withPart its part file; false when it does not fit.
static bool PartPathIn(const char* folder, bool withPart, char* path, size_t size) {
  return TextFormat(path, size, "%s\\%s%s%s", folder, kPartFolderName, withPart ? "\\" : "",
                    withPart ? kPartName : "");
}

// The folder part of path (everything before its last backslash); false when
// there is none or it does not fit.
static bool FolderOf(const char* path, char* folder, size_t size) {
  const char* slash = strrchr(path, '\\');
  if (!slash || static_cast<size_t>(slash - path) >= size) return false;
  memcpy(folder, path, slash - path);
  folder[slash - path] = '\0';
  return true;
}

// Refuses (ERROR_ACCESS_DENIED) a part folder that is a link, which would take
// the part, and the move, somewhere else; once per folder until it is removed.
static bool CheckPartFolder(const char* folder, const char* partFolder) {
  if (checkedFolder[0] && ComparePathText(folder, checkedFolder) == 0) return true;
  DWORD attributes = GetFileAttributesA(partFolder);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return TextCopy(checkedFolder, folder);
}

void RemovePartFolder(const char* folder) {
  checkedFolder[0] = '\0';  // a part folder made after this one is checked anew
  char path[kNameSize];
  if (!PartPathIn(folder, false, path, sizeof path)) return;
  if (RemoveDirectoryA(path)) return;  // empty or absent (most often), one call does
  char part[kNameSize];
  if (!PartPathIn(folder, true, part, sizeof part)) return;
  // Only the part's own name: whatever else someone put there is not ours to delete.
  if (DeleteFileA(part)) RemoveDirectoryA(path);
}

void RemovePartFolderBeside(const char* path) {
  char folder[kNameSize];
  if (!FolderOf(path, folder, sizeof folder) || ComparePathText(folder, clearedFolder) == 0) return;
  RemovePartFolder(folder);
  TextCopy(clearedFolder, folder);
}

// Creates the part file for destination (its folder's part folder made when
// needed); its path in part. INVALID_HANDLE_VALUE when it cannot be made.
static HANDLE CreatePart(const char* destination, char* part, size_t size) {
  char folder[kNameSize];
  char partFolder[kNameSize];
  if (!FolderOf(destination, folder, sizeof folder) ||
      !PartPathIn(folder, false, partFolder, sizeof partFolder) ||
      !PartPathIn(folder, true, part, size)) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return INVALID_HANDLE_VALUE;
  }
  if (!CheckPartFolder(folder, partFolder)) return INVALID_HANDLE_VALUE;
  // Made by the first replacement of a folder copy and kept to its end, or left
  // by a killed run (its part is simply written over); made again when it has gone.
  clearedFolder[0] = '\0';
  HANDLE file = CreateFileA(part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PATH_NOT_FOUND &&
      CreateDirectoryA(partFolder, nullptr))
    file = CreateFileA(part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  return file;
}

// Moves the whole part over destination; the part goes when it cannot.
static bool MovePartOver(const char* part, const char* destination) {
  if (MoveFileExA(part, destination, MOVEFILE_REPLACE_EXISTING)) return true;
  DWORD error = GetLastError();
  DeleteFileA(part);
  SetLastError(error);
  return false;
}

static bool ReplaceExistingFile(HANDLE source, const char* destination, bool* existed) {
  // The platform's copy refuses these; the move below would not (nor, for root,
  // would anything under Wine), so the refusal is made here. A link at the name
  // (Windows reports the link itself) is no file of ours to replace.
  DWORD attributes = GetFileAttributesA(destination);
  if (existed) *existed = attributes != INVALID_FILE_ATTRIBUTES;
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                     FILE_ATTRIBUTE_REPARSE_POINT))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  char part[kNameSize];
  HANDLE file = CreatePart(destination, part, sizeof part);
  return file != INVALID_HANDLE_VALUE && FillNewFile(file, part, source) &&
         MovePartOver(part, destination);
}

bool WriteFileWhole(const char* destination, const char* bytes, size_t length) {
  char part[kNameSize];
  HANDLE file = CreatePart(destination, part, sizeof part);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = length <= MAXDWORD &&
            WriteFile(file, bytes, static_cast<DWORD>(length), &put, nullptr) && put == length;
  DWORD error = GetLastError();
  CloseHandle(file);
  if (!ok) {
    DeleteFileA(part);
    SetLastError(error);
    return false;
  }
  return MovePartOver(part, destination);
}

bool CopyFileWhole(const char* source, const char* destination, bool mustBeNew, bool* existed) {
  HANDLE from = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (from == INVALID_HANDLE_VALUE) return false;
  bool ok;
  if (existed && *existed && !mustBeNew) {
    ok = ReplaceExistingFile(from, destination, existed);
  } else {
    // The cheap path: a new name is written in place, since nothing is lost when a
    // file this call created is deleted again. Only a name that exists costs more.
    // A link at the name counts as a file there, never followed to create its target.
    HANDLE file = CreateFileA(destination, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      if (existed) *existed = false;
      ok = FillNewFile(file, destination, from);
    } else {
      DWORD error = GetLastError();
      bool exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
      if (existed) *existed = exists;
      ok = exists && !mustBeNew && ReplaceExistingFile(from, destination, nullptr);
      if (!exists || mustBeNew) SetLastError(error);
    }
  }
  DWORD error = GetLastError();
  CloseHandle(from);
  SetLastError(error);
  return ok;
}
