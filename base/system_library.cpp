#include "base/system_library.h"

#include "base/installer_state.h"
#include "base/text.h"

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

void RestrictDllSearch() {
  // Looked up: Windows 7 without its security update does not have it.
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryA("");
}

HMODULE LoadSystemLibrary(const char* name) {
  HMODULE library = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library) return library;
  // Systems without the search flag: the full path names the file itself.
  char path[kNameSize];
  UINT length = GetSystemDirectoryA(path, sizeof path);
  if (length == 0 || length >= sizeof path || !TextAppend(path, "\\") ||
      !TextAppend(path, name))
    return nullptr;
  return LoadLibraryA(path);
}
