// Prints an executable's version as Windows reads it from the version block:
//   version_info <file.exe>  ->  FILEVERSION FileVersion ProductVersion (block 040904E4)
#include <windows.h>

#include <cstdio>
#include <vector>

// Returns the string that VerQueryValueA finds at a sub-block path, or "(none)" when the query
// fails, so a block without FileVersion or ProductVersion strings still prints one line.
static const char* Text(void* block, const char* path) {
  void* value = nullptr;
  UINT length = 0;
  return VerQueryValueA(block, path, &value, &length) ? static_cast<const char*>(value) : "(none)";
}

int main(int argc, char** argv) {
  DWORD size = argc == 2 ? GetFileVersionInfoSizeA(argv[1], nullptr) : 0;
  std::vector<char> block(size + 1);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // A wrong argument count, a file without version info, or a block with no root fixed-info
  // structure all end here with exit code 1.
  if (!size || !GetFileVersionInfoA(argv[1], 0, size, block.data()) ||
      !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length)) {
    fprintf(stderr, "usage: version_info <file.exe> with a version block\n");
    return 1;
  }
  // Each 32-bit field holds two 16-bit parts, high word first: dwFileVersionMS 0x00010002 and
  // dwFileVersionLS 0x00030004 print 1.2.3.4.
  printf("%u.%u.%u.%u %s %s\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
         unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
         unsigned{LOWORD(fixed->dwFileVersionLS)},
         Text(block.data(), "\\StringFileInfo\\040904E4\\FileVersion"),
         Text(block.data(), "\\StringFileInfo\\040904E4\\ProductVersion"));
  return 0;
}
