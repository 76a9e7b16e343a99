// Prints the version block of an executable as Windows reads it:
//   version_info <file.exe>
// one line per field: the fixed numbers, then the strings of the block
// "040904E4". The exit code is 1 when the file has no version block.
#include <windows.h>

#include <cstdio>
#include <vector>

static const char* Text(void* block, const char* name) {
  char path[128];
  snprintf(path, sizeof path, "\\StringFileInfo\\040904E4\\%s", name);
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block, path, &value, &length) || !value) return "(none)";
  return static_cast<const char*>(value);
}

static void PrintNumbers(const char* name, DWORD high, DWORD low) {
  printf("%s %u.%u.%u.%u\n", name, unsigned{HIWORD(high)}, unsigned{LOWORD(high)},
         unsigned{HIWORD(low)}, unsigned{LOWORD(low)});
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: version_info <file.exe>\n");
    return 2;
  }
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(argv[1], &handle);
  std::vector<char> block(size ? size : 1);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!size || !GetFileVersionInfoA(argv[1], 0, size, block.data()) ||
      !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) {
    fprintf(stderr, "no version block in %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  PrintNumbers("FILEVERSION", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
  PrintNumbers("PRODUCTVERSION", fixed->dwProductVersionMS, fixed->dwProductVersionLS);
  for (const char* name : {"FileVersion", "ProductVersion", "ProductName", "CompanyName",
                           "FileDescription", "OriginalFilename"})
    printf("%s %s\n", name, Text(block.data(), name));
  return 0;
}
