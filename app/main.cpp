#include <windows.h>

#include "app/entry.h"
#include "base/system_library.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();  // before anything can load a library by name
  return RunInstaller(instance);
}
