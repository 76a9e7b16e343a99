/*
 * Splits a module path at its last "\", "/" or ":" into folder and file name, and builds on that
 * to read the running module's own path through GetModuleFileNameA, turning a cut path or a folder
 * too long for the caller's buffer into false with ERROR_FILENAME_EXCED_RANGE as the last error.
 */
#include "base/module_path.h"

#include "base/installer_state.h"
#include "base/text.h"

bool SplitModulePath(char* path, char* executableName, size_t executableNameSize) {
  char* separator = nullptr;
  for (char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') separator = p;
  // With no separator the whole text is the name and the folder is emptied, e.g. "setup.exe" gives
  // name "setup.exe" and folder "".
  if (!separator) {
    TextCopy(executableName, executableNameSize, path);
    path[0] = '\0';
    return false;
  }
  TextCopy(executableName, executableNameSize, separator + 1);
  *separator = '\0';
  return true;
}

bool ReadModuleFolder(HMODULE module, char* folder, size_t folderSize, char* name,
                      size_t nameSize) {
  char path[kNameSize];
  DWORD length = GetModuleFileNameA(module, path, sizeof path);
  // A path that fills the buffer was cut: its folder would be another one.
  bool whole = length > 0 && length < sizeof path;
  if (length >= sizeof path) {
    path[sizeof path - 1] = '\0';
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
  }
  if (length == 0) path[0] = '\0';
  DWORD error = GetLastError();
  char executableName[kNameSize];
  SplitModulePath(path, executableName, sizeof executableName);
  if (name) TextCopy(name, nameSize, executableName);
  // A folder cut by folderSize turns a whole read into false with ERROR_FILENAME_EXCED_RANGE,
  // while a read that already failed keeps the code saved above.
  if (!TextCopy(folder, folderSize, path) && whole) {
    whole = false;
    error = ERROR_FILENAME_EXCED_RANGE;
  }
  SetLastError(error);
  return whole;
}
