// Prints the version block of an executable as Windows reads it, on one line:
//   version_info <file.exe>  ->  FILEVERSION PRODUCTVERSION FileVersion ProductVersion
// the strings from the block "040904E4". The exit code is 1 without a version block.
#include <windows.h>

#include <cstdio>
#include <vector>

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
  if (!size || !GetFileVersionInfoA(argv[1], 0, size, block.data()) ||
      !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length)) {
    fprintf(stderr, "usage: version_info <file.exe> with a version block (error %lu)\n",
            GetLastError());
    return 1;
  }
  const DWORD numbers[] = {fixed->dwFileVersionMS, fixed->dwFileVersionLS,
                           fixed->dwProductVersionMS, fixed->dwProductVersionLS};
  for (int i = 0; i < 4; i += 2)
    printf("%u.%u.%u.%u ", unsigned{HIWORD(numbers[i])}, unsigned{LOWORD(numbers[i])},
           unsigned{HIWORD(numbers[i + 1])}, unsigned{LOWORD(numbers[i + 1])});
  printf("%s %s\n", Text(block.data(), "\\StringFileInfo\\040904E4\\FileVersion"),
         Text(block.data(), "\\StringFileInfo\\040904E4\\ProductVersion"));
  return 0;
}
